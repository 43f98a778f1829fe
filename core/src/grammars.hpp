#pragma once
// The tree-sitter grammar behind each language.

#include <string_view>

#include "core/src/language.hpp"

struct TSLanguage;

namespace nembra::core {

// The grammar a language parses with (Env uses bash; Markdown gives its block grammar), or
// nullptr for plain text.
const TSLanguage* grammar_for(Language language);

// The Markdown inline grammar, parsed over the inline ranges of the block tree.
const TSLanguage* markdown_inline_grammar();

// A grammar by its entry-point name without the `tree_sitter_` prefix ("rust", "tsx",
// "markdown_inline", ...), or nullptr when no such grammar is linked.
const TSLanguage* grammar_by_name(std::string_view name);

}  // namespace nembra::core
