#include "tree_sitter/parser.h"

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

#define LANGUAGE_VERSION 14
#define STATE_COUNT 24
#define LARGE_STATE_COUNT 8
#define SYMBOL_COUNT 25
#define ALIAS_COUNT 0
#define TOKEN_COUNT 17
#define EXTERNAL_TOKEN_COUNT 0
#define FIELD_COUNT 0
#define MAX_ALIAS_SEQUENCE_LENGTH 5
#define PRODUCTION_ID_COUNT 3

enum ts_symbol_identifiers {
  sym_comment = 1,
  sym_negation = 2,
  sym_pattern_text = 3,
  sym_directory_separator = 4,
  sym_wildcard = 5,
  sym_globstar = 6,
  sym_any_char = 7,
  sym_escape_sequence = 8,
  anon_sym_LBRACK = 9,
  aux_sym_bracket_expression_token1 = 10,
  anon_sym_RBRACK = 11,
  aux_sym__bracket_member_token1 = 12,
  aux_sym__bracket_member_token2 = 13,
  sym_bracket_range = 14,
  sym_character_class = 15,
  sym__newline = 16,
  sym_document = 17,
  sym_pattern = 18,
  sym__piece = 19,
  sym_bracket_expression = 20,
  sym__bracket_member = 21,
  aux_sym_document_repeat1 = 22,
  aux_sym_pattern_repeat1 = 23,
  aux_sym_bracket_expression_repeat1 = 24,
};

static const char * const ts_symbol_names[] = {
  [ts_builtin_sym_end] = "end",
  [sym_comment] = "comment",
  [sym_negation] = "negation",
  [sym_pattern_text] = "pattern_text",
  [sym_directory_separator] = "directory_separator",
  [sym_wildcard] = "wildcard",
  [sym_globstar] = "globstar",
  [sym_any_char] = "any_char",
  [sym_escape_sequence] = "escape_sequence",
  [anon_sym_LBRACK] = "[",
  [aux_sym_bracket_expression_token1] = "bracket_negation",
  [anon_sym_RBRACK] = "]",
  [aux_sym__bracket_member_token1] = "escape_sequence",
  [aux_sym__bracket_member_token2] = "bracket_char",
  [sym_bracket_range] = "bracket_range",
  [sym_character_class] = "character_class",
  [sym__newline] = "_newline",
  [sym_document] = "document",
  [sym_pattern] = "pattern",
  [sym__piece] = "_piece",
  [sym_bracket_expression] = "bracket_expression",
  [sym__bracket_member] = "_bracket_member",
  [aux_sym_document_repeat1] = "document_repeat1",
  [aux_sym_pattern_repeat1] = "pattern_repeat1",
  [aux_sym_bracket_expression_repeat1] = "bracket_expression_repeat1",
};

static const TSSymbol ts_symbol_map[] = {
  [ts_builtin_sym_end] = ts_builtin_sym_end,
  [sym_comment] = sym_comment,
  [sym_negation] = sym_negation,
  [sym_pattern_text] = sym_pattern_text,
  [sym_directory_separator] = sym_directory_separator,
  [sym_wildcard] = sym_wildcard,
  [sym_globstar] = sym_globstar,
  [sym_any_char] = sym_any_char,
  [sym_escape_sequence] = sym_escape_sequence,
  [anon_sym_LBRACK] = anon_sym_LBRACK,
  [aux_sym_bracket_expression_token1] = aux_sym_bracket_expression_token1,
  [anon_sym_RBRACK] = anon_sym_RBRACK,
  [aux_sym__bracket_member_token1] = sym_escape_sequence,
  [aux_sym__bracket_member_token2] = aux_sym__bracket_member_token2,
  [sym_bracket_range] = sym_bracket_range,
  [sym_character_class] = sym_character_class,
  [sym__newline] = sym__newline,
  [sym_document] = sym_document,
  [sym_pattern] = sym_pattern,
  [sym__piece] = sym__piece,
  [sym_bracket_expression] = sym_bracket_expression,
  [sym__bracket_member] = sym__bracket_member,
  [aux_sym_document_repeat1] = aux_sym_document_repeat1,
  [aux_sym_pattern_repeat1] = aux_sym_pattern_repeat1,
  [aux_sym_bracket_expression_repeat1] = aux_sym_bracket_expression_repeat1,
};

static const TSSymbolMetadata ts_symbol_metadata[] = {
  [ts_builtin_sym_end] = {
    .visible = false,
    .named = true,
  },
  [sym_comment] = {
    .visible = true,
    .named = true,
  },
  [sym_negation] = {
    .visible = true,
    .named = true,
  },
  [sym_pattern_text] = {
    .visible = true,
    .named = true,
  },
  [sym_directory_separator] = {
    .visible = true,
    .named = true,
  },
  [sym_wildcard] = {
    .visible = true,
    .named = true,
  },
  [sym_globstar] = {
    .visible = true,
    .named = true,
  },
  [sym_any_char] = {
    .visible = true,
    .named = true,
  },
  [sym_escape_sequence] = {
    .visible = true,
    .named = true,
  },
  [anon_sym_LBRACK] = {
    .visible = true,
    .named = false,
  },
  [aux_sym_bracket_expression_token1] = {
    .visible = true,
    .named = true,
  },
  [anon_sym_RBRACK] = {
    .visible = true,
    .named = false,
  },
  [aux_sym__bracket_member_token1] = {
    .visible = true,
    .named = true,
  },
  [aux_sym__bracket_member_token2] = {
    .visible = true,
    .named = true,
  },
  [sym_bracket_range] = {
    .visible = true,
    .named = true,
  },
  [sym_character_class] = {
    .visible = true,
    .named = true,
  },
  [sym__newline] = {
    .visible = false,
    .named = true,
  },
  [sym_document] = {
    .visible = true,
    .named = true,
  },
  [sym_pattern] = {
    .visible = true,
    .named = true,
  },
  [sym__piece] = {
    .visible = false,
    .named = true,
  },
  [sym_bracket_expression] = {
    .visible = true,
    .named = true,
  },
  [sym__bracket_member] = {
    .visible = false,
    .named = true,
  },
  [aux_sym_document_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_pattern_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_bracket_expression_repeat1] = {
    .visible = false,
    .named = false,
  },
};

static const TSSymbol ts_alias_sequences[PRODUCTION_ID_COUNT][MAX_ALIAS_SEQUENCE_LENGTH] = {
  [0] = {0},
  [1] = {
    [1] = aux_sym__bracket_member_token2,
  },
  [2] = {
    [2] = aux_sym__bracket_member_token2,
  },
};

static const uint16_t ts_non_terminal_alias_map[] = {
  0,
};

static const TSStateId ts_primary_state_ids[STATE_COUNT] = {
  [0] = 0,
  [1] = 1,
  [2] = 2,
  [3] = 3,
  [4] = 4,
  [5] = 5,
  [6] = 6,
  [7] = 7,
  [8] = 8,
  [9] = 9,
  [10] = 10,
  [11] = 11,
  [12] = 12,
  [13] = 13,
  [14] = 14,
  [15] = 15,
  [16] = 16,
  [17] = 17,
  [18] = 18,
  [19] = 19,
  [20] = 20,
  [21] = 21,
  [22] = 22,
  [23] = 23,
};

static bool ts_lex(TSLexer *lexer, TSStateId state) {
  START_LEXER();
  eof = lexer->eof(lexer);
  switch (state) {
    case 0:
      if (eof) ADVANCE(12);
      ADVANCE_MAP(
        '\n', 36,
        '\r', 1,
        '!', 15,
        '#', 14,
        '*', 19,
        '/', 18,
        '?', 21,
        '[', 23,
        '\\', 2,
        ']', 26,
        '^', 24,
      );
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(0);
      END_STATE();
    case 1:
      if (lookahead == '\n') ADVANCE(36);
      END_STATE();
    case 2:
      if (lookahead == '\r') ADVANCE(27);
      if (lookahead != 0 &&
          lookahead != '\n') ADVANCE(22);
      END_STATE();
    case 3:
      if (lookahead == ':') ADVANCE(6);
      if (('a' <= lookahead && lookahead <= 'z')) ADVANCE(3);
      END_STATE();
    case 4:
      ADVANCE_MAP(
        '[', 29,
        '\\', 10,
        ']', 26,
        '!', 25,
        '^', 25,
        '\t', 30,
        '\f', 30,
        ' ', 30,
        0xfeff, 30,
      );
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\f' &&
          lookahead != '\r') ADVANCE(28);
      END_STATE();
    case 5:
      if (lookahead == '[') ADVANCE(29);
      if (lookahead == '\\') ADVANCE(10);
      if (lookahead == ']') ADVANCE(26);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) ADVANCE(31);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\f' &&
          lookahead != '\r') ADVANCE(28);
      END_STATE();
    case 6:
      if (lookahead == ']') ADVANCE(35);
      END_STATE();
    case 7:
      if (('a' <= lookahead && lookahead <= 'z')) ADVANCE(3);
      END_STATE();
    case 8:
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '\\' &&
          lookahead != ']') ADVANCE(33);
      END_STATE();
    case 9:
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(22);
      END_STATE();
    case 10:
      if (lookahead != 0 &&
          lookahead != '\n') ADVANCE(27);
      END_STATE();
    case 11:
      if (eof) ADVANCE(12);
      ADVANCE_MAP(
        '\n', 36,
        '\r', 1,
        '!', 15,
        '#', 13,
        '*', 19,
        '/', 18,
        '?', 21,
        '[', 23,
        '\\', 9,
        0xfeff, 16,
      );
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(11);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(17);
      END_STATE();
    case 12:
      ACCEPT_TOKEN(ts_builtin_sym_end);
      END_STATE();
    case 13:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '*' ||
          lookahead == '/' ||
          lookahead == '?' ||
          lookahead == '[' ||
          lookahead == '\\') ADVANCE(14);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(13);
      END_STATE();
    case 14:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(14);
      END_STATE();
    case 15:
      ACCEPT_TOKEN(sym_negation);
      END_STATE();
    case 16:
      ACCEPT_TOKEN(sym_pattern_text);
      if (lookahead == '!') ADVANCE(15);
      if (lookahead == '#') ADVANCE(13);
      if (lookahead == 0xfeff) ADVANCE(16);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '!' &&
          lookahead != '*' &&
          lookahead != '/' &&
          lookahead != '?' &&
          lookahead != '[' &&
          lookahead != '\\') ADVANCE(17);
      END_STATE();
    case 17:
      ACCEPT_TOKEN(sym_pattern_text);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '*' &&
          lookahead != '/' &&
          lookahead != '?' &&
          lookahead != '[' &&
          lookahead != '\\') ADVANCE(17);
      END_STATE();
    case 18:
      ACCEPT_TOKEN(sym_directory_separator);
      END_STATE();
    case 19:
      ACCEPT_TOKEN(sym_wildcard);
      if (lookahead == '*') ADVANCE(20);
      END_STATE();
    case 20:
      ACCEPT_TOKEN(sym_globstar);
      END_STATE();
    case 21:
      ACCEPT_TOKEN(sym_any_char);
      END_STATE();
    case 22:
      ACCEPT_TOKEN(sym_escape_sequence);
      END_STATE();
    case 23:
      ACCEPT_TOKEN(anon_sym_LBRACK);
      END_STATE();
    case 24:
      ACCEPT_TOKEN(aux_sym_bracket_expression_token1);
      END_STATE();
    case 25:
      ACCEPT_TOKEN(aux_sym_bracket_expression_token1);
      if (lookahead == '-') ADVANCE(8);
      END_STATE();
    case 26:
      ACCEPT_TOKEN(anon_sym_RBRACK);
      END_STATE();
    case 27:
      ACCEPT_TOKEN(aux_sym__bracket_member_token1);
      END_STATE();
    case 28:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      if (lookahead == '-') ADVANCE(8);
      END_STATE();
    case 29:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      if (lookahead == '-') ADVANCE(8);
      if (lookahead == ':') ADVANCE(7);
      END_STATE();
    case 30:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      ADVANCE_MAP(
        '-', 32,
        '[', 29,
        '!', 25,
        '^', 25,
        '\t', 30,
        '\f', 30,
        ' ', 30,
        0xfeff, 30,
      );
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\f' &&
          lookahead != '\r' &&
          (lookahead < '[' || '^' < lookahead)) ADVANCE(28);
      END_STATE();
    case 31:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      if (lookahead == '-') ADVANCE(32);
      if (lookahead == '[') ADVANCE(29);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) ADVANCE(31);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\f' &&
          lookahead != '\r' &&
          (lookahead < '[' || ']' < lookahead)) ADVANCE(28);
      END_STATE();
    case 32:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      if (lookahead == '-') ADVANCE(34);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '\\' &&
          lookahead != ']') ADVANCE(33);
      END_STATE();
    case 33:
      ACCEPT_TOKEN(sym_bracket_range);
      END_STATE();
    case 34:
      ACCEPT_TOKEN(sym_bracket_range);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '\\' &&
          lookahead != ']') ADVANCE(33);
      END_STATE();
    case 35:
      ACCEPT_TOKEN(sym_character_class);
      END_STATE();
    case 36:
      ACCEPT_TOKEN(sym__newline);
      END_STATE();
    default:
      return false;
  }
}

static const TSLexMode ts_lex_modes[STATE_COUNT] = {
  [0] = {.lex_state = 0},
  [1] = {.lex_state = 11},
  [2] = {.lex_state = 11},
  [3] = {.lex_state = 11},
  [4] = {.lex_state = 11},
  [5] = {.lex_state = 11},
  [6] = {.lex_state = 11},
  [7] = {.lex_state = 11},
  [8] = {.lex_state = 11},
  [9] = {.lex_state = 11},
  [10] = {.lex_state = 11},
  [11] = {.lex_state = 11},
  [12] = {.lex_state = 11},
  [13] = {.lex_state = 11},
  [14] = {.lex_state = 4},
  [15] = {.lex_state = 5},
  [16] = {.lex_state = 5},
  [17] = {.lex_state = 5},
  [18] = {.lex_state = 5},
  [19] = {.lex_state = 5},
  [20] = {.lex_state = 5},
  [21] = {.lex_state = 5},
  [22] = {.lex_state = 5},
  [23] = {.lex_state = 0},
};

static const uint16_t ts_parse_table[LARGE_STATE_COUNT][SYMBOL_COUNT] = {
  [0] = {
    [ts_builtin_sym_end] = ACTIONS(1),
    [sym_comment] = ACTIONS(1),
    [sym_negation] = ACTIONS(1),
    [sym_directory_separator] = ACTIONS(1),
    [sym_wildcard] = ACTIONS(1),
    [sym_globstar] = ACTIONS(1),
    [sym_any_char] = ACTIONS(1),
    [sym_escape_sequence] = ACTIONS(1),
    [anon_sym_LBRACK] = ACTIONS(1),
    [aux_sym_bracket_expression_token1] = ACTIONS(1),
    [anon_sym_RBRACK] = ACTIONS(1),
    [aux_sym__bracket_member_token1] = ACTIONS(1),
    [sym__newline] = ACTIONS(1),
  },
  [1] = {
    [sym_document] = STATE(23),
    [sym_pattern] = STATE(2),
    [sym__piece] = STATE(4),
    [sym_bracket_expression] = STATE(4),
    [aux_sym_document_repeat1] = STATE(2),
    [aux_sym_pattern_repeat1] = STATE(4),
    [ts_builtin_sym_end] = ACTIONS(3),
    [sym_comment] = ACTIONS(5),
    [sym_negation] = ACTIONS(7),
    [sym_pattern_text] = ACTIONS(9),
    [sym_directory_separator] = ACTIONS(9),
    [sym_wildcard] = ACTIONS(9),
    [sym_globstar] = ACTIONS(9),
    [sym_any_char] = ACTIONS(9),
    [sym_escape_sequence] = ACTIONS(9),
    [anon_sym_LBRACK] = ACTIONS(11),
    [sym__newline] = ACTIONS(5),
  },
  [2] = {
    [sym_pattern] = STATE(3),
    [sym__piece] = STATE(4),
    [sym_bracket_expression] = STATE(4),
    [aux_sym_document_repeat1] = STATE(3),
    [aux_sym_pattern_repeat1] = STATE(4),
    [ts_builtin_sym_end] = ACTIONS(13),
    [sym_comment] = ACTIONS(15),
    [sym_negation] = ACTIONS(7),
    [sym_pattern_text] = ACTIONS(9),
    [sym_directory_separator] = ACTIONS(9),
    [sym_wildcard] = ACTIONS(9),
    [sym_globstar] = ACTIONS(9),
    [sym_any_char] = ACTIONS(9),
    [sym_escape_sequence] = ACTIONS(9),
    [anon_sym_LBRACK] = ACTIONS(11),
    [sym__newline] = ACTIONS(15),
  },
  [3] = {
    [sym_pattern] = STATE(3),
    [sym__piece] = STATE(4),
    [sym_bracket_expression] = STATE(4),
    [aux_sym_document_repeat1] = STATE(3),
    [aux_sym_pattern_repeat1] = STATE(4),
    [ts_builtin_sym_end] = ACTIONS(17),
    [sym_comment] = ACTIONS(19),
    [sym_negation] = ACTIONS(22),
    [sym_pattern_text] = ACTIONS(25),
    [sym_directory_separator] = ACTIONS(25),
    [sym_wildcard] = ACTIONS(25),
    [sym_globstar] = ACTIONS(25),
    [sym_any_char] = ACTIONS(25),
    [sym_escape_sequence] = ACTIONS(25),
    [anon_sym_LBRACK] = ACTIONS(28),
    [sym__newline] = ACTIONS(19),
  },
  [4] = {
    [sym__piece] = STATE(7),
    [sym_bracket_expression] = STATE(7),
    [aux_sym_pattern_repeat1] = STATE(7),
    [ts_builtin_sym_end] = ACTIONS(31),
    [sym_comment] = ACTIONS(33),
    [sym_negation] = ACTIONS(33),
    [sym_pattern_text] = ACTIONS(35),
    [sym_directory_separator] = ACTIONS(35),
    [sym_wildcard] = ACTIONS(35),
    [sym_globstar] = ACTIONS(35),
    [sym_any_char] = ACTIONS(35),
    [sym_escape_sequence] = ACTIONS(35),
    [anon_sym_LBRACK] = ACTIONS(11),
    [sym__newline] = ACTIONS(33),
  },
  [5] = {
    [sym__piece] = STATE(6),
    [sym_bracket_expression] = STATE(6),
    [aux_sym_pattern_repeat1] = STATE(6),
    [ts_builtin_sym_end] = ACTIONS(31),
    [sym_comment] = ACTIONS(33),
    [sym_negation] = ACTIONS(33),
    [sym_pattern_text] = ACTIONS(37),
    [sym_directory_separator] = ACTIONS(37),
    [sym_wildcard] = ACTIONS(37),
    [sym_globstar] = ACTIONS(37),
    [sym_any_char] = ACTIONS(37),
    [sym_escape_sequence] = ACTIONS(37),
    [anon_sym_LBRACK] = ACTIONS(11),
    [sym__newline] = ACTIONS(33),
  },
  [6] = {
    [sym__piece] = STATE(7),
    [sym_bracket_expression] = STATE(7),
    [aux_sym_pattern_repeat1] = STATE(7),
    [ts_builtin_sym_end] = ACTIONS(39),
    [sym_comment] = ACTIONS(41),
    [sym_negation] = ACTIONS(41),
    [sym_pattern_text] = ACTIONS(35),
    [sym_directory_separator] = ACTIONS(35),
    [sym_wildcard] = ACTIONS(35),
    [sym_globstar] = ACTIONS(35),
    [sym_any_char] = ACTIONS(35),
    [sym_escape_sequence] = ACTIONS(35),
    [anon_sym_LBRACK] = ACTIONS(11),
    [sym__newline] = ACTIONS(41),
  },
  [7] = {
    [sym__piece] = STATE(7),
    [sym_bracket_expression] = STATE(7),
    [aux_sym_pattern_repeat1] = STATE(7),
    [ts_builtin_sym_end] = ACTIONS(43),
    [sym_comment] = ACTIONS(45),
    [sym_negation] = ACTIONS(45),
    [sym_pattern_text] = ACTIONS(47),
    [sym_directory_separator] = ACTIONS(47),
    [sym_wildcard] = ACTIONS(47),
    [sym_globstar] = ACTIONS(47),
    [sym_any_char] = ACTIONS(47),
    [sym_escape_sequence] = ACTIONS(47),
    [anon_sym_LBRACK] = ACTIONS(50),
    [sym__newline] = ACTIONS(45),
  },
};

static const uint16_t ts_small_parse_table[] = {
  [0] = 2,
    ACTIONS(53), 1,
      ts_builtin_sym_end,
    ACTIONS(55), 10,
      sym_comment,
      sym_negation,
      sym_pattern_text,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [16] = 2,
    ACTIONS(57), 1,
      ts_builtin_sym_end,
    ACTIONS(59), 10,
      sym_comment,
      sym_negation,
      sym_pattern_text,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [32] = 2,
    ACTIONS(61), 1,
      ts_builtin_sym_end,
    ACTIONS(63), 10,
      sym_comment,
      sym_negation,
      sym_pattern_text,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [48] = 2,
    ACTIONS(65), 1,
      ts_builtin_sym_end,
    ACTIONS(67), 10,
      sym_comment,
      sym_negation,
      sym_pattern_text,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [64] = 2,
    ACTIONS(69), 1,
      ts_builtin_sym_end,
    ACTIONS(71), 10,
      sym_comment,
      sym_negation,
      sym_pattern_text,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [80] = 2,
    ACTIONS(73), 1,
      ts_builtin_sym_end,
    ACTIONS(75), 10,
      sym_comment,
      sym_negation,
      sym_pattern_text,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [96] = 4,
    ACTIONS(77), 1,
      aux_sym_bracket_expression_token1,
    ACTIONS(79), 1,
      anon_sym_RBRACK,
    STATE(17), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(81), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [113] = 3,
    ACTIONS(83), 1,
      anon_sym_RBRACK,
    STATE(19), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(85), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [127] = 3,
    ACTIONS(87), 1,
      anon_sym_RBRACK,
    STATE(18), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(89), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [141] = 3,
    ACTIONS(91), 1,
      anon_sym_RBRACK,
    STATE(20), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(93), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [155] = 3,
    ACTIONS(95), 1,
      anon_sym_RBRACK,
    STATE(20), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(93), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [169] = 3,
    ACTIONS(97), 1,
      anon_sym_RBRACK,
    STATE(20), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(93), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [183] = 3,
    ACTIONS(99), 1,
      anon_sym_RBRACK,
    STATE(20), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(101), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [197] = 3,
    ACTIONS(104), 1,
      anon_sym_RBRACK,
    STATE(22), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(106), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [211] = 3,
    ACTIONS(108), 1,
      anon_sym_RBRACK,
    STATE(20), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(93), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [225] = 1,
    ACTIONS(110), 1,
      ts_builtin_sym_end,
};

static const uint32_t ts_small_parse_table_map[] = {
  [SMALL_STATE(8)] = 0,
  [SMALL_STATE(9)] = 16,
  [SMALL_STATE(10)] = 32,
  [SMALL_STATE(11)] = 48,
  [SMALL_STATE(12)] = 64,
  [SMALL_STATE(13)] = 80,
  [SMALL_STATE(14)] = 96,
  [SMALL_STATE(15)] = 113,
  [SMALL_STATE(16)] = 127,
  [SMALL_STATE(17)] = 141,
  [SMALL_STATE(18)] = 155,
  [SMALL_STATE(19)] = 169,
  [SMALL_STATE(20)] = 183,
  [SMALL_STATE(21)] = 197,
  [SMALL_STATE(22)] = 211,
  [SMALL_STATE(23)] = 225,
};

static const TSParseActionEntry ts_parse_actions[] = {
  [0] = {.entry = {.count = 0, .reusable = false}},
  [1] = {.entry = {.count = 1, .reusable = false}}, RECOVER(),
  [3] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 0, 0, 0),
  [5] = {.entry = {.count = 1, .reusable = false}}, SHIFT(2),
  [7] = {.entry = {.count = 1, .reusable = false}}, SHIFT(5),
  [9] = {.entry = {.count = 1, .reusable = false}}, SHIFT(4),
  [11] = {.entry = {.count = 1, .reusable = false}}, SHIFT(14),
  [13] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 1, 0, 0),
  [15] = {.entry = {.count = 1, .reusable = false}}, SHIFT(3),
  [17] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0),
  [19] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0), SHIFT_REPEAT(3),
  [22] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0), SHIFT_REPEAT(5),
  [25] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0), SHIFT_REPEAT(4),
  [28] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0), SHIFT_REPEAT(14),
  [31] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_pattern, 1, 0, 0),
  [33] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_pattern, 1, 0, 0),
  [35] = {.entry = {.count = 1, .reusable = false}}, SHIFT(7),
  [37] = {.entry = {.count = 1, .reusable = false}}, SHIFT(6),
  [39] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_pattern, 2, 0, 0),
  [41] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_pattern, 2, 0, 0),
  [43] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0),
  [45] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0),
  [47] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0), SHIFT_REPEAT(7),
  [50] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0), SHIFT_REPEAT(14),
  [53] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 4, 0, 2),
  [55] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 4, 0, 2),
  [57] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 3, 0, 0),
  [59] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 3, 0, 0),
  [61] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 3, 0, 1),
  [63] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 3, 0, 1),
  [65] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 4, 0, 0),
  [67] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 4, 0, 0),
  [69] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 4, 0, 1),
  [71] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 4, 0, 1),
  [73] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 5, 0, 2),
  [75] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 5, 0, 2),
  [77] = {.entry = {.count = 1, .reusable = false}}, SHIFT(15),
  [79] = {.entry = {.count = 1, .reusable = false}}, SHIFT(16),
  [81] = {.entry = {.count = 1, .reusable = false}}, SHIFT(17),
  [83] = {.entry = {.count = 1, .reusable = false}}, SHIFT(21),
  [85] = {.entry = {.count = 1, .reusable = false}}, SHIFT(19),
  [87] = {.entry = {.count = 1, .reusable = false}}, SHIFT(10),
  [89] = {.entry = {.count = 1, .reusable = false}}, SHIFT(18),
  [91] = {.entry = {.count = 1, .reusable = false}}, SHIFT(9),
  [93] = {.entry = {.count = 1, .reusable = false}}, SHIFT(20),
  [95] = {.entry = {.count = 1, .reusable = false}}, SHIFT(12),
  [97] = {.entry = {.count = 1, .reusable = false}}, SHIFT(11),
  [99] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_bracket_expression_repeat1, 2, 0, 0),
  [101] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_bracket_expression_repeat1, 2, 0, 0), SHIFT_REPEAT(20),
  [104] = {.entry = {.count = 1, .reusable = false}}, SHIFT(8),
  [106] = {.entry = {.count = 1, .reusable = false}}, SHIFT(22),
  [108] = {.entry = {.count = 1, .reusable = false}}, SHIFT(13),
  [110] = {.entry = {.count = 1, .reusable = true}},  ACCEPT_INPUT(),
};

#ifdef __cplusplus
extern "C" {
#endif
#ifdef TREE_SITTER_HIDE_SYMBOLS
#define TS_PUBLIC
#elif defined(_WIN32)
#define TS_PUBLIC __declspec(dllexport)
#else
#define TS_PUBLIC __attribute__((visibility("default")))
#endif

TS_PUBLIC const TSLanguage *tree_sitter_gitignore(void) {
  static const TSLanguage language = {
    .version = LANGUAGE_VERSION,
    .symbol_count = SYMBOL_COUNT,
    .alias_count = ALIAS_COUNT,
    .token_count = TOKEN_COUNT,
    .external_token_count = EXTERNAL_TOKEN_COUNT,
    .state_count = STATE_COUNT,
    .large_state_count = LARGE_STATE_COUNT,
    .production_id_count = PRODUCTION_ID_COUNT,
    .field_count = FIELD_COUNT,
    .max_alias_sequence_length = MAX_ALIAS_SEQUENCE_LENGTH,
    .parse_table = &ts_parse_table[0][0],
    .small_parse_table = ts_small_parse_table,
    .small_parse_table_map = ts_small_parse_table_map,
    .parse_actions = ts_parse_actions,
    .symbol_names = ts_symbol_names,
    .symbol_metadata = ts_symbol_metadata,
    .public_symbol_map = ts_symbol_map,
    .alias_map = ts_non_terminal_alias_map,
    .alias_sequences = &ts_alias_sequences[0][0],
    .lex_modes = ts_lex_modes,
    .lex_fn = ts_lex,
    .primary_state_ids = ts_primary_state_ids,
  };
  return &language;
}
#ifdef __cplusplus
}
#endif
