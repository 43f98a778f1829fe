// Decodes the input as a Git index. An index that decodes passes the structural scan staging
// runs first, is written back (with and without its checksum) to bytes that decode to the same
// entries and extensions (but the two that describe the bytes), and writing that again gives the same bytes. Its named entries are
// sorted and each path's slice holds that path alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/git/index_file.hpp"

namespace {

using namespace nembra::core;

// The end-of-entries marker and the entry offset table describe the bytes written, so they are
// made anew; every other extension is carried as it was.
std::vector<GitIndexExtension> carried(const GitIndex& index) {
    std::vector<GitIndexExtension> out;
    for (const GitIndexExtension& e : index.extensions)
        if (e.signature != "EOIE" && e.signature != "IEOT") out.push_back(e);
    return out;
}

// The name length in the flags is written as the path's own (Git reads a long name to its NUL
// and so takes a file whose flags say "long" for a short name).
std::vector<GitIndexEntry> named(const GitIndex& index) {
    std::vector<GitIndexEntry> out = index.entries;
    for (GitIndexEntry& e : out) e.flags &= static_cast<std::uint16_t>(~kIndexNameMask);
    return out;
}

bool same_content(const GitIndex& a, const GitIndex& b) {
    return a.version == b.version && named(a) == named(b) && carried(a) == carried(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto scan = scan_git_index_extensions(bytes);
    const auto index = decode_git_index(bytes);
    if (!index) {
        if (index.error().empty()) std::abort();
        return 0;
    }
    if (!scan) std::abort();
    if (index->entry_offsets.size() != index->entries.size() || index->entries_end > bytes.size()) std::abort();
    // Nameless entries (a split index's) stand anywhere, and the lookup by path is not for them.
    const bool nameless = std::ranges::any_of(index->entries, [](const GitIndexEntry& e) { return e.path.empty(); });
    for (std::size_t i = 0; i < index->entries.size(); ++i) {
        const GitIndexEntry& e = index->entries[i];
        if (e.path.empty()) continue;  // a split index's entry that replaces a shared one
        if (i > 0 && !index->entries[i - 1].path.empty()) {
            const GitIndexEntry& p = index->entries[i - 1];
            if (p.path > e.path || (p.path == e.path && p.stage() >= e.stage())) std::abort();
        }
        if (nameless) continue;
        const auto slice = git_index_entries_of(*index, e.path);
        if (slice.empty() || slice.data() > &e || &e >= slice.data() + slice.size()) std::abort();
        for (const GitIndexEntry& same : slice)
            if (same.path != e.path) std::abort();
    }
    for (bool hashed : {true, false}) {
        const std::string written = encode_git_index(*index, hashed);
        const auto back = decode_git_index(written);
        if (!back || !same_content(*back, *index) || back->checksum.has_value() != hashed) std::abort();
        if (!scan_git_index_extensions(written)) std::abort();
        if (encode_git_index(*back, hashed) != written) std::abort();
    }
    return 0;
}
