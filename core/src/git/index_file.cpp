/*
 * Turns the bytes of a Git index into a GitIndex and back. walk_layout makes the one
 * bounds-checked pass over header, entries and extension blocks; the scan uses the signatures it
 * collected, and the decoder reads fields at the positions it recorded without checking bounds
 * again. The encoder writes the same layout from the struct and compares the new entry positions
 * with those the decoder stored, which settles whether an "IEOT" block can be carried over.
 */
#include "core/src/git/index_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/src/digest.hpp"

namespace nembra::core {
namespace {

constexpr std::size_t kTrailer = 20;
// Ten 4-byte stat fields (40), the 20-byte id and the 2-byte flags: 62 bytes come before the path
// or the extended flags.
constexpr std::size_t kFixedEntry = 62;

// Does no bounds check: the caller must know that four bytes exist at `at`. Going through unsigned
// char keeps bytes above 0x7F from being sign-extended into the higher bits.
std::uint32_t be32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}
std::uint16_t be16(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at + i])); };
    return static_cast<std::uint16_t>((u(0) << 8) | u(1));
}
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xFF));
}

// A digest of any other length leaves the id zero, which the decoder reports as a mismatch because
// it compares only non-zero trailers.
GitObjectId sha1_of(std::string_view bytes) {
    GitObjectId id{};
    const std::string digest = platform::digest_of(platform::DigestKind::Sha1, bytes);
    if (digest.size() == id.size()) std::memcpy(id.data(), digest.data(), id.size());
    return id;
}

// Git's offset varint: big-endian groups of seven bits, each continuation adding one.
struct Varint {
    std::uint64_t value = 0;
    std::size_t end = 0;  // position after its last byte
    bool complete = false;
};
// Reads nothing at or past `limit`, and leaves `complete` false when the bytes run out or the
// value grows too large. For example, 0x81 0x2C gives 1, then ((1 + 1) << 7) | 44 = 300.
Varint read_varint(std::string_view b, std::size_t at, std::size_t limit) {
    Varint v;
    std::size_t p = at;
    if (p >= limit) return v;
    unsigned char c = static_cast<unsigned char>(b[p++]);
    v.value = c & 127;
    while (c & 128) {
        // Up to this bound, adding one and shifting by seven still fits in 64 bits.
        if (p >= limit || v.value > (UINT64_MAX >> 8)) return v;
        c = static_cast<unsigned char>(b[p++]);
        v.value = ((v.value + 1) << 7) | (c & 127);
    }
    v.end = p;
    v.complete = true;
    return v;
}
// Fills the buffer from its end, since the lowest seven bits go last. The decrement before each
// higher group undoes the one that read_varint adds: 300 leaves 44 in the last byte, then 2 - 1 =
// 1 with the continuation bit, so 0x81 0x2C.
void put_varint(std::string& out, std::uint64_t value) {
    unsigned char buf[16];
    std::size_t pos = sizeof buf - 1;
    buf[pos] = value & 127;
    while (value >>= 7) buf[--pos] = static_cast<unsigned char>(128 | (--value & 127));
    out.append(reinterpret_cast<const char*>(buf + pos), sizeof buf - pos);
}

// Signatures come from the file and may hold any bytes; replacing those from 0x80 up with U+FFFD
// keeps the texts built from them valid UTF-8.
std::string lossy_signature(std::string_view sig) {
    std::string out;
    for (unsigned char c : sig) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else out += "\xEF\xBF\xBD";
    }
    return out;
}

// One walk over the layout, shared by the scan and the decoder. `entry` sees each entry's
// start, its path start and end (for v4: the suffix), and the varint's value.
struct LayoutEntry {
    std::size_t start = 0, path_start = 0, path_end = 0;
    // How many bytes to drop from the end of the previous path; stays 0 before v4.
    std::uint64_t strip = 0;
};
struct Layout {
    std::uint32_t version = 0;
    std::vector<LayoutEntry> entries;
    // The header takes 12 bytes, so an index without entries ends its entries here.
    std::size_t entries_end = 12;
    std::vector<std::pair<std::size_t, std::string>> extensions;  // header position, signature
};

std::expected<Layout, std::string> walk_layout(std::string_view b) {
    const std::size_t len = b.size();
    // 12 header bytes and a 20-byte trailer are the least a file can have; this also keeps the
    // subtraction of the trailer below from wrapping.
    if (len < 32 || b.substr(0, 4) != "DIRC") return std::unexpected("Git index has an invalid header or trailer");
    Layout layout;
    layout.version = be32(b, 4);
    if (layout.version < 2 || layout.version > 4)
        return std::unexpected(fmt::format("Git index version {} is unsupported", layout.version));
    const std::size_t e = len - kTrailer;
    const std::uint32_t count = be32(b, 8);
    std::size_t p = 12;
    // The count is only a claim by the file, so the reservation is capped by how many entries
    // could fit: with 980 bytes before the trailer, at most 15.
    layout.entries.reserve(std::min<std::size_t>(count, e / kFixedEntry));
    for (std::uint32_t i = 0; i < count; ++i) {
        LayoutEntry entry{p, 0, 0, 0};
        if (p + kFixedEntry > e) return std::unexpected("Git index entry is truncated");
        const std::uint16_t flags = be16(b, p + 60);
        std::size_t path_offset = kFixedEntry;
        if (flags & kIndexExtended) {
            if (p + kFixedEntry + 2 > e) return std::unexpected("Git index extended flags are truncated");
            path_offset += 2;
        }
        const std::size_t path_start = p + path_offset;
        if (layout.version < 4) {
            // The length field has 12 bits. Its highest value, 4095, stands for that length or
            // more, so the real end must then be found by the NUL.
            std::size_t n = flags & kIndexNameMask;
            if (n < kIndexNameMask) {
                // Equality fails too, because at least one NUL has to follow the path.
                if (path_start + n >= e) return std::unexpected("Git index path is truncated");
            } else {
                const void* nul = std::memchr(b.data() + path_start, 0, e - path_start);
                if (nul == nullptr) return std::unexpected("Git index path is unterminated");
                n = static_cast<const char*>(nul) - (b.data() + path_start);
            }
            entry.path_start = path_start;
            entry.path_end = path_start + n;
            // Rounds the entry up to a multiple of eight with one to eight NULs: a 5-byte path
            // gives 62 + 5 + 8 = 75, cut to 72, and a 10-byte path gives exactly 80.
            // encode_git_index must use the same formula.
            const std::size_t next = p + ((path_offset + n + 8) & ~std::size_t{7});
            if (next > e) return std::unexpected("Git index entry padding is truncated");
            p = next;
        } else {
            Varint strip = read_varint(b, path_start, e);
            if (!strip.complete) return std::unexpected("Git index v4 path delta is truncated");
            const void* nul = std::memchr(b.data() + strip.end, 0, e - strip.end);
            if (nul == nullptr) return std::unexpected("Git index v4 path is unterminated");
            // Only recorded here: the walk keeps no paths, so the decoder checks it against the
            // previous path's length.
            entry.strip = strip.value;
            entry.path_start = strip.end;
            entry.path_end = static_cast<const char*>(nul) - b.data();
            // v4 entries have no padding; the next one starts right after the NUL.
            p = entry.path_end + 1;
        }
        layout.entries.push_back(entry);
    }
    layout.entries_end = p;
    while (p < e) {
        if (p + 8 > e) return std::unexpected("Git index extension header is truncated");
        std::string sig(b.substr(p, 4));
        // Held in 64 bits so that adding a size near 4 GiB to the position cannot wrap past the
        // check.
        const std::uint64_t size = be32(b, p + 4);
        if (p + 8 + size > e) return std::unexpected(fmt::format("Git index extension {} is truncated", lossy_signature(sig)));
        layout.extensions.emplace_back(p, std::move(sig));
        p += 8 + size;
    }
    return layout;
}

// Strict order: two entries with the same path and stage are not before each other, so the decoder
// refuses duplicates along with unsorted entries.
bool entry_before(const GitIndexEntry& a, const GitIndexEntry& b) {
    if (a.path != b.path) return a.path < b.path;
    return a.stage() < b.stage();
}

}  // namespace

// Judges structure alone: checksum, entry order and v4 path deltas are left to decode_git_index. A
// signature that occurs twice is listed twice.
std::expected<IndexExtensionScan, std::string> scan_git_index_extensions(std::string_view bytes) {
    auto layout = walk_layout(bytes);
    if (!layout) return std::unexpected(layout.error());
    std::vector<std::string> unsupported;
    for (const auto& [at, sig] : layout->extensions)
        if (sig != "TREE" && sig != "EOIE" && sig != "IEOT" && sig != "sdir") unsupported.push_back(lossy_signature(sig));
    if (unsupported.empty()) return IndexExtensionsSupported{};
    return unsupported;
}

std::expected<GitIndex, std::string> decode_git_index(std::string_view b) {
    auto layout = walk_layout(b);
    if (!layout) return std::unexpected(layout.error());
    GitIndex index;
    index.version = layout->version;
    GitObjectId trailer{};
    std::memcpy(trailer.data(), b.data() + b.size() - kTrailer, kTrailer);
    if (trailer != GitObjectId{}) {
        if (sha1_of(b.substr(0, b.size() - kTrailer)) != trailer) return std::unexpected("Git index checksum does not match");
        index.checksum = trailer;
    }
    index.entries.reserve(layout->entries.size());
    index.entry_offsets.reserve(layout->entries.size());
    // The full path of the entry before, needed only to rebuild v4 paths.
    std::string previous;
    for (const auto& at : layout->entries) {
        GitIndexEntry entry;
        for (std::size_t i = 0; i < 10; ++i) entry.stat[i] = be32(b, at.start + 4 * i);
        std::memcpy(entry.id.data(), b.data() + at.start + 40, 20);
        entry.flags = be16(b, at.start + 60);
        if (entry.flags & kIndexExtended) entry.extended_flags = be16(b, at.start + 62);
        std::string_view stored = b.substr(at.path_start, at.path_end - at.path_start);
        if (index.version == 4) {
            // Without this check the subtraction below would wrap. With "src/a.cpp" before it, a
            // strip of 5 and the suffix "b.cpp" give "src/b.cpp".
            if (at.strip > previous.size()) return std::unexpected("Git index v4 path delta is larger than the previous path");
            entry.path = previous.substr(0, previous.size() - at.strip);
            entry.path += stored;
            previous = entry.path;
        } else {
            entry.path = std::string(stored);
        }
        // A split index stores the entries that replace shared ones without a name.
        if (!entry.path.empty() && !index.entries.empty() && !index.entries.back().path.empty() &&
            !entry_before(index.entries.back(), entry))
            return std::unexpected(fmt::format("Git index entries are out of order at '{}'", entry.path));
        index.entry_offsets.push_back(static_cast<std::uint32_t>(at.start));
        index.entries.push_back(std::move(entry));
    }
    index.entries_end = static_cast<std::uint32_t>(layout->entries_end);
    for (const auto& [at, sig] : layout->extensions) {
        const std::uint32_t size = be32(b, at + 4);
        index.extensions.push_back({sig, std::string(b.substr(at + 8, size))});
    }
    return index;
}

void clear_git_index_entry_stat(GitIndexEntry& entry) {
    // Saved first, because the mode sits in the array that the next line zeroes.
    const std::uint32_t mode = entry.mode();
    entry.stat = {};
    entry.stat[6] = mode;
}

// Relies on the sort order, which puts all stages of a path side by side. An unknown path gives an
// empty span; the span points into `index.entries` and dies when that vector reallocates.
std::span<const GitIndexEntry> git_index_entries_of(const GitIndex& index, std::string_view path) {
    auto first = std::find_if(index.entries.begin(), index.entries.end(),
                              [&](const GitIndexEntry& e) { return e.path == path; });
    auto last = std::find_if(first, index.entries.end(), [&](const GitIndexEntry& e) { return e.path != path; });
    return {first, last};
}

// Returns null when there is no such entry. The pointer is into the vector, so adding or removing
// entries can invalidate it.
GitIndexEntry* git_index_entry_at_stage(GitIndex& index, std::string_view path, int stage) {
    for (auto& e : index.entries)
        if (e.path == path && e.stage() == stage) return &e;
    return nullptr;
}

// Writes the entries in the order they stand, without sorting or checking them, so a caller that
// inserts one must keep path and stage order.
std::string encode_git_index(const GitIndex& index, bool hashed) {
    std::string out = "DIRC";
    put32(out, index.version);
    put32(out, static_cast<std::uint32_t>(index.entries.size()));
    std::vector<std::uint32_t> offsets;
    offsets.reserve(index.entries.size());
    std::string_view previous;
    for (const auto& entry : index.entries) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        const std::size_t start = out.size();
        for (std::uint32_t v : entry.stat) put32(out, v);
        out.append(reinterpret_cast<const char*>(entry.id.data()), entry.id.size());
        // The length bits are derived from the path again, so a changed path needs no update of
        // `flags`; lengths from 4095 up all store 4095.
        const auto name_len = static_cast<std::uint16_t>(std::min<std::size_t>(entry.path.size(), kIndexNameMask));
        put16(out, static_cast<std::uint16_t>((entry.flags & ~kIndexNameMask) | name_len));
        if (entry.flags & kIndexExtended) put16(out, entry.extended_flags);
        if (index.version == 4) {
            std::size_t common = 0;
            while (common < previous.size() && common < entry.path.size() && previous[common] == entry.path[common]) ++common;
            // After "src/a.cpp", the path "src/b.cpp" shares 4 bytes, so this writes 9 - 4 = 5 and
            // then the suffix "b.cpp".
            put_varint(out, previous.size() - common);
            out.append(entry.path, common);
            out.push_back('\0');
            previous = entry.path;
        } else {
            out += entry.path;
            const std::size_t path_offset = (entry.flags & kIndexExtended) ? kFixedEntry + 2 : kFixedEntry;
            const std::size_t size = (path_offset + entry.path.size() + 8) & ~std::size_t{7};
            out.append(start + size - out.size(), '\0');
        }
    }
    const auto entries_end = static_cast<std::uint32_t>(out.size());
    // Both must match, as a table of entry positions is wrong as soon as one entry moves or the
    // block of entries changes length.
    const bool offsets_kept = offsets == index.entry_offsets && entries_end == index.entries_end;
    bool end_marker = false;
    std::string headers;  // what the end-of-entries marker hashes
    for (const auto& ext : index.extensions) {
        // The old data is dropped and the marker written after the loop, since its hash covers the
        // headers of the extensions actually written.
        if (ext.signature == "EOIE") {
            end_marker = true;
            continue;
        }
        if (ext.signature == "IEOT" && !offsets_kept) continue;
        const std::size_t at = out.size();
        out += ext.signature;
        put32(out, static_cast<std::uint32_t>(ext.data.size()));
        // Signature and size only, not the data; this counts on a signature of exactly four bytes.
        headers.append(out, at, 8);
        out += ext.data;
    }
    if (end_marker) {
        out += "EOIE";
        // A 4-byte offset of the end of the entries plus a 20-byte SHA-1.
        put32(out, 24);
        put32(out, entries_end);
        GitObjectId digest = sha1_of(headers);
        out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    }
    if (hashed) {
        GitObjectId digest = sha1_of(out);
        out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    } else {
        out.append(kTrailer, '\0');
    }
    return out;
}

}  // namespace nembra::core
