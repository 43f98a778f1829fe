// Bracket arguments `[==[ ... ]==]` and bracket comments `#[[ ... ]]`: the closing bracket repeats
// the opening's run of `=`, which a regular expression cannot count.
#include "tree_sitter/parser.h"

enum TokenType { BRACKET_ARGUMENT, BRACKET_COMMENT };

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

bool tree_sitter_cmake_external_scanner_scan(void *payload, TSLexer *lexer, const bool *valid_symbols) {
  (void)payload;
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
