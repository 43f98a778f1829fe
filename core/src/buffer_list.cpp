/*
 * Answers questions about the list of open buffers without changing it. The functions that take
 * indices keep the caller's order and skip an index past the end of the list. Labels for pickers
 * pass through display_text so that they are valid UTF-8, while the paths given back keep their
 * raw bytes. Paths of modified buffers come from the read that filled the buffer, or else from
 * normalized_buffer_path.
 */
#include "core/src/buffer_list.hpp"

#include <system_error>

#include "core/src/path_display.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

// Path bytes as text to show: ill-formed UTF-8 becomes U+FFFD.
std::string display_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        // Only a one-byte replacement result on a byte of 0x80 or above counts as ill-formed; a
        // U+FFFD really present in the text takes three bytes and is copied unchanged.
        const DecodedCodePoint d = decode_utf8(bytes, i);
        if (d.code_point == kReplacementCharacter && d.length == 1 &&
            static_cast<unsigned char>(bytes[i]) >= 0x80)
            append_utf8(out, kReplacementCharacter);
        else
            out.append(bytes.substr(i, d.length));
        i += d.length;
    }
    return out;
}

std::string label_for(const Buffer& buffer) {
    const char* const modified = buffer.modified ? " [+]" : "";
    if (!buffer.path) return std::string("[No Name]") + modified;
    const std::filesystem::path shown = strip_verbatim_prefix(*buffer.path);
    const std::filesystem::path name = shown.filename();
    // A path such as "/" has no file name, so the whole path stands in for it. A modified
    // "/tmp/a.txt" gives "a.txt [+]  /tmp/a.txt".
    const std::string name_text = display_text(platform::path_text(name.empty() ? shown : name));
    return name_text + modified + "  " + display_text(platform::path_text(shown));
}

}  // namespace

std::vector<std::filesystem::path> collect_buffer_paths(std::span<const std::size_t> indices,
                                                        std::span<const Buffer> buffers) {
    std::vector<std::filesystem::path> out;
    for (std::size_t i : indices)
        if (i < buffers.size() && buffers[i].path) out.push_back(*buffers[i].path);
    return out;
}

std::vector<OpenBufferEntry> open_buffer_file_entries(std::span<const std::size_t> indices,
                                                      std::span<const Buffer> buffers) {
    std::vector<OpenBufferEntry> out;
    for (std::size_t i : indices) {
        if (i >= buffers.size()) continue;
        const Buffer& b = buffers[i];
        // A buffer without a path still gets an entry, with an empty path, so the id is what tells
        // such entries apart.
        out.push_back({b.id(), b.path.value_or(std::filesystem::path{}), label_for(b)});
    }
    return out;
}

std::vector<std::filesystem::path> modified_buffer_paths(std::span<const Buffer> buffers) {
    std::vector<std::filesystem::path> out;
    for (const Buffer& b : buffers) {
        if (!b.modified) continue;
        // This path was resolved when the file was read, so it needs no further file-system call;
        // the other branch asks the disk.
        if (b.disk_identity && b.disk_path)
            out.push_back(*b.disk_path);
        else if (b.path)
            out.push_back(normalized_buffer_path(*b.path));
    }
    return out;
}

std::vector<std::size_t> buffers_with_file_name(std::span<const Buffer> buffers,
                                                const std::optional<std::filesystem::path>& name) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        const auto& path = buffers[i].path;
        const std::filesystem::path file = path ? path->filename() : std::filesystem::path{};
        // An empty file name covers both a missing path and one like "dir/". The comparison is of
        // native bytes, so "A.txt" does not match "a.txt".
        const bool matches = file.empty() ? !name.has_value()
                                          : name.has_value() && file.native() == name->native();
        if (matches) out.push_back(i);
    }
    return out;
}

std::filesystem::path normalized_buffer_path(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports a missing file through `ec` instead of throwing; the path
    // then comes back as given, perhaps still relative.
    std::filesystem::path canonical = std::filesystem::canonical(path, ec);
    return strip_verbatim_prefix(ec ? path : canonical);
}

}  // namespace nembra::core
