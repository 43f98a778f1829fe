#pragma once
// Large texts for the speed benchmarks, made at run time so that no large file is committed.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/src/utf8_check.hpp"

namespace nembra::bench {

// A C++ header of at least `bytes` bytes: the system's C++ and C headers, in name order, glued
// together (files that are not UTF-8 are skipped). Real code with its macros and templates,
// unlike generated text.
inline std::string system_header_text(std::size_t bytes) {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {"/usr/include/c++/12/bits", "/usr/include/c++/12", "/usr/include"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.is_regular_file(ec)) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::string out;
    for (const auto& f : files) {
        if (out.size() >= bytes) break;
        std::ifstream in(f, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (core::first_utf8_error(text)) continue;
        out += text;
        if (!out.empty() && out.back() != '\n') out += '\n';
    }
    return out;
}

}  // namespace nembra::bench
