/*
 * Converts between paths and `file` URIs by scanning bytes. Encoding turns backslashes into
 * slashes and escapes whatever `unreserved` refuses. Decoding checks the scheme, cuts off query,
 * fragment and host, then undoes the escapes. UTF-8 is checked only on the decoded bytes, since
 * one character can span several escapes.
 */
#include "core/src/lsp/file_uri.hpp"

#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

bool unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == ':';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// RFC 3986 scheme: a letter, then letters, digits, "+", "-", ".".
bool valid_scheme(std::string_view s) {
    if (s.empty() || !is_ascii_letter(s[0])) return false;
    for (char c : s)
        if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

std::string file_uri_from_path(const std::filesystem::path& path) {
    std::string text = platform::path_text(path);
    // Bytes that are not UTF-8 are percent-encoded like any other byte, so the URI stays valid
    // and names exactly this file.
    std::string encoded;
    encoded.reserve(text.size() + 8);
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        // The unsigned cast keeps `c >> 4` within the digit table for bytes above 0x7F: 0xC3 gives
        // 12 and 3, written "%C3".
        auto c = static_cast<unsigned char>(ch == '\\' ? '/' : ch);
        if (unreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return (encoded.starts_with('/') ? "file://" : "file:///") + encoded;
}

std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri) {
    size_t colon = uri.find(':');
    if (colon == std::string_view::npos || !valid_scheme(uri.substr(0, colon))) return std::nullopt;
    std::string_view scheme = uri.substr(0, colon);
    if (scheme.size() != 4) return std::nullopt;
    // Setting bit 0x20 lowers ASCII capitals: 'F' (0x46) becomes 'f' (0x66), so "FILE" passes.
    for (size_t i = 0; i < 4; ++i)
        if ((scheme[i] | 0x20) != "file"[i]) return std::nullopt;
    std::string_view rest = uri.substr(colon + 1);
    // Cut before decoding, so that an escaped "%23" or "%3F" stays part of the path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        // Drops the host: "host/a" leaves "/a", and a host with no slash after it leaves an empty
        // path.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    std::string decoded;
    decoded.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            decoded += rest[i];
            continue;
        }
        if (i + 2 >= rest.size()) return std::nullopt;  // a cut escape: not a valid URI
        int hi = hex_value(rest[i + 1]);
        int lo = hex_value(rest[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        decoded += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (first_utf8_error(decoded)) return std::nullopt;
    // The size check comes first, so that the indexes below it exist.
    if (decoded.size() > 2 && decoded[0] == '/' && decoded[2] == ':' && is_ascii_letter(decoded[1]))
        decoded.erase(0, 1);
    return platform::text_path(decoded);
}

}  // namespace nembra::core
