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

// A C++ file of at least `lines` lines: one short commented template function after another.
inline std::string cpp_functions_text(std::size_t lines) {
    std::string out = "#include <vector>\n\nnamespace demo {\n\n";
    for (std::size_t n = 0; n < lines; n += 12)
        out += "// Adds the values of a vector, skipping negative ones.\ntemplate <class T>\nT sum_positive_" +
               std::to_string(n) +
               "(const std::vector<T>& v) {\n    T total{};\n    for (const auto& x : v) {\n"
               "        if (x < 0) continue;\n        total += x * 2 + 1;\n    }\n    return total;  // \"done\"\n}\n\n";
    return out + "}  // namespace demo\n";
}

// Markdown of at least `bytes` bytes: headings, emphasis, code, links, quotes, lists, task boxes
// and a small table, repeated.
inline std::string markdown_notes_text(std::size_t bytes) {
    std::string s = "# Notes\n\n";
    for (int i = 0; s.size() < bytes; ++i)
        s += "## Part " + std::to_string(i) + "\n\nSome *text* with `code` and a [link](https://example.com/" +
             std::to_string(i) + ").\n> quoted **bold** text\n\n- item one\n- [ ] task two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n";
    return s;
}

}  // namespace nembra::bench
