// Parses the input as an ignore file and matches every pattern against paths cut from the input
// itself; parsing and matching must finish for any bytes, and a pattern without special
// characters must match exactly the path it spells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/src/fs_entry/ignore_file.hpp"
#include "core/src/fs_entry/wildmatch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nembra::core;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const IgnoreFile file = IgnoreFile::parse(input);
    for (size_t start = 0; start < input.size();) {
        size_t nl = input.find('\n', start);
        if (nl == std::string_view::npos) nl = input.size();
        const std::string_view path = input.substr(start, nl - start);
        (void)file.matched(path, false);
        (void)file.matched(path, true);
        start = nl + 1;
    }
    for (const IgnorePattern& p : file.patterns()) {
        if (p.literal_prefix == p.glob.size() && !p.directory_only && !p.basename &&
            file.deciding_pattern(p.glob, false) == nullptr)
            std::abort();  // a literal anchored pattern always matches its own text
        (void)wildmatch(p.glob, input, true);
    }
    return 0;
}
