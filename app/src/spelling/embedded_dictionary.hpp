#pragma once
// The American English dictionary built into the program: an affix text and a word list in
// the Hunspell formats, exactly as the dictionary package ships them.

#include <string_view>

namespace nembra::app {

std::string_view embedded_affix_text();
std::string_view embedded_word_list();

}  // namespace nembra::app
