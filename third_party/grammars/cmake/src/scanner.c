// Bracket arguments `[==[ ... ]==]` and bracket comments `#[[ ... ]]`: the closing bracket repeats
// the opening's run of `=`, which a regular expression cannot count. And the text of a quoted
// argument, which must take `#` and blanks as they are instead of as a comment or white space.
#include "tree_sitter/parser.h"

enum TokenType { BRACKET_ARGUMENT, BRACKET_COMMENT, QUOTED_TEXT };

void *tree_sitter_cmake_external_scanner_create(void) { return 0; }
void tree_sitter_cmake_external_scanner_destroy(void *payload) { (void)payload; }
unsigned tree_sitter_cmake_external_scanner_serialize(void *payload, char *buffer) {
  (void)payload;
  (void)buffer;
  return 0;
}
void tree_sitter_cmake_external_scanner_deserialize(void *payload, const char *buffer, unsigned length) {
  (void)payload;
  (void)buffer;
  (void)length;
}

// At `[`: reads `[`, a run of `=`, `[`, then everything up to `]`, the same run, `]`. False when the
// opening is not a bracket or the text ends first.
static bool scan_bracket(TSLexer *lexer) {
  if (lexer->lookahead != '[') return false;
  lexer->advance(lexer, false);
  unsigned level = 0;
  while (lexer->lookahead == '=') {
    ++level;
    lexer->advance(lexer, false);
  }
  if (lexer->lookahead != '[') return false;
  lexer->advance(lexer, false);
  while (!lexer->eof(lexer)) {
    if (lexer->lookahead != ']') {
      lexer->advance(lexer, false);
      continue;
    }
    lexer->advance(lexer, false);
    unsigned run = 0;
    while (lexer->lookahead == '=' && run < level) {
      ++run;
      lexer->advance(lexer, false);
    }
    if (run == level && lexer->lookahead == ']') {
      lexer->advance(lexer, false);
      return true;
    }
  }
  return false;
}

// True when the text at the lexer continues with `word` (consuming what matched).
static bool accept_word(TSLexer *lexer, const char *word) {
  for (; *word; ++word) {
    if (lexer->lookahead != *word) return false;
    lexer->advance(lexer, false);
  }
  return true;
}

// Quoted-argument text up to `"`, `\` or a `$` that opens `${`, `$ENV{`, `$CACHE{` or `$<` (those
// are the grammar's). A `$` that opens none of them is text. The end is marked after each piece
// of text, so a reference read ahead stays outside.
static bool scan_quoted_text(TSLexer *lexer) {
  bool any = false;
  while (!lexer->eof(lexer)) {
    int32_t c = lexer->lookahead;
    if (c == '"' || c == '\\') break;
    lexer->advance(lexer, false);
    if (c == '$') {
      c = lexer->lookahead;
      if (c == '{' || c == '<') break;
      if ((c == 'E' && accept_word(lexer, "ENV{")) || (c == 'C' && accept_word(lexer, "CACHE{"))) break;
    }
    lexer->mark_end(lexer);
    any = true;
  }
  if (!any) return false;
  lexer->result_symbol = QUOTED_TEXT;
  return true;
}

bool tree_sitter_cmake_external_scanner_scan(void *payload, TSLexer *lexer, const bool *valid_symbols) {
  (void)payload;
  // Inside a quoted argument only its text is valid; all three at once means error recovery.
  if (valid_symbols[QUOTED_TEXT] && !valid_symbols[BRACKET_ARGUMENT]) return scan_quoted_text(lexer);
  while (lexer->lookahead == ' ' || lexer->lookahead == '\t' || lexer->lookahead == '\r' ||
         lexer->lookahead == '\n' || lexer->lookahead == '\f' || lexer->lookahead == 0xFEFF)
    lexer->advance(lexer, true);
  if (lexer->lookahead == '#' && valid_symbols[BRACKET_COMMENT]) {
    lexer->advance(lexer, false);
    if (scan_bracket(lexer)) {
      lexer->result_symbol = BRACKET_COMMENT;
      return true;
    }
    return false;  // a line comment, left to the grammar
  }
  if (lexer->lookahead == '[' && valid_symbols[BRACKET_ARGUMENT] && scan_bracket(lexer)) {
    lexer->result_symbol = BRACKET_ARGUMENT;
    return true;
  }
  return false;
}
