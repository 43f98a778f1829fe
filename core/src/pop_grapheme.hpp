#pragma once
// Backspace in a one-line text field (the command line, picker queries): the last user-perceived
// character goes, whole, so a combining mark or an emoji sequence never leaves a fragment.

#include <string>

namespace nembra::core {

// Removes the last extended grapheme cluster; nothing for an empty text.
void pop_grapheme(std::string& text);

}  // namespace nembra::core
