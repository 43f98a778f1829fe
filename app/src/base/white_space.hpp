#pragma once
// Trimming and splitting typed text at Unicode White_Space (the Ex command line, aliases).
// Ill-formed bytes count as ordinary characters and are kept.

#include <string_view>
#include <vector>

namespace nembra::app {

std::string_view trim_white_space(std::string_view text);

// The pieces between runs of white space; no empty pieces.
std::vector<std::string_view> split_white_space(std::string_view text);

}  // namespace nembra::app
