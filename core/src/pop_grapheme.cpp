/*
 * Shortens the string in place to the grapheme boundary found before its end.
 */
#include "core/src/pop_grapheme.hpp"

#include "core/src/grapheme.hpp"

namespace nembra::core {

void pop_grapheme(std::string& text) {
    text.resize(prev_grapheme_boundary(TextChunks(std::string_view(text)), text.size()));
}

}  // namespace nembra::core
