#pragma once
// The texts several benchmarks draw, so that their figures stay comparable.

#include <string>

namespace nembra {

// 800 lines of C++ with long lines, strings, numbers, comments and tabs.
inline std::string highlighted_cpp_bench_text() {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "    for (std::size_t index_" + std::to_string(i) +
                " = 0; index < limit; ++index) { total += compute(values[index], \"label\", 0x" +
                std::to_string(i) + "); }  // running sum of the values\n\tif (flag) return;\n";
    return text;
}

// A minified script: one 5 MB line of short statements.
inline std::string minified_line() {
    std::string s;
    for (std::size_t i = 0; s.size() < 5'000'000; ++i)
        s += "var a" + std::to_string(i) + "=function(b,c){return b*" + std::to_string(i) + "+c.k" +
             std::to_string(i % 97) + "};";
    return s;
}

}  // namespace nembra
