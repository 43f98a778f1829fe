#pragma once
// A text of `n` lines "line 0" ... "line n-1", without a final line break: a text to scroll
// through whose lines say where they are.

#include <string>

namespace nembra::app::testing {

inline std::string numbered_lines(int n) {
    std::string text;
    for (int k = 0; k < n; ++k) text += "line " + std::to_string(k) + (k + 1 < n ? "\n" : "");
    return text;
}

}  // namespace nembra::app::testing
