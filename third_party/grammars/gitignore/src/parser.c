/*
 * Holds the tables and the lexer with which the tree-sitter runtime parses ignore patterns into
 * comments, patterns and bracket expressions. For the current parse state the runtime takes a
 * lexer state from ts_lex_modes, lets ts_lex cut one token and looks that token up in the dense or
 * the small parse table. There it finds an index into ts_parse_actions, which tells it to shift or
 * to reduce; the symbol and alias tables decide how the nodes appear. The tables refer to one
 * another by bare numbers, so they work only as one consistent set.
 */
#include "tree_sitter/parser.h"

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

/* The layout version of the tables, which the runtime checks when the language is given to a
   parser; it has to agree with the structure filled in at the end. */
#define LANGUAGE_VERSION 14
#define STATE_COUNT 28
/* States below this number have a full row in ts_parse_table. The others are found through
   SMALL_STATE(n), which subtracts this count, so state 3 is the first entry of the small map. */
#define LARGE_STATE_COUNT 3
#define SYMBOL_COUNT 26
#define ALIAS_COUNT 0
/* Symbols 0 to 16 are tokens, 17 to 25 nonterminals. The boundary decides how a table cell is
   read: as an action index for a token, as the next state for a nonterminal. */
#define TOKEN_COUNT 17
#define EXTERNAL_TOKEN_COUNT 0
#define FIELD_COUNT 0
/* The longest production has five children: `[`, the negation, a literal `]`, the members and the
   closing `]`. This is also the row width of ts_alias_sequences. */
#define MAX_ALIAS_SEQUENCE_LENGTH 5
#define PRODUCTION_ID_COUNT 3

/* These values index the tables below, tokens first and nonterminals from sym_document on; 0
   belongs to ts_builtin_sym_end. The repeat symbols at the end are the lists that the parser
   builds up step by step for repeated lines, pieces and bracket members. */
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
  sym__line = 18,
  sym_pattern = 19,
  sym__piece = 20,
  sym_bracket_expression = 21,
  sym__bracket_member = 22,
  aux_sym_document_repeat1 = 23,
  aux_sym_pattern_repeat1 = 24,
  aux_sym_bracket_expression_repeat1 = 25,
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
  [sym__line] = "_line",
  [sym_pattern] = "pattern",
  [sym__piece] = "_piece",
  [sym_bracket_expression] = "bracket_expression",
  [sym__bracket_member] = "_bracket_member",
  [aux_sym_document_repeat1] = "document_repeat1",
  [aux_sym_pattern_repeat1] = "pattern_repeat1",
  [aux_sym_bracket_expression_repeat1] = "bracket_expression_repeat1",
};

/* Maps a symbol to the one that users of the tree see. Just one entry differs from its index: the
   escape inside brackets becomes sym_escape_sequence, so a query for that name matches escapes in
   both places although the lexer keeps two tokens. */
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
  [sym__line] = sym__line,
  [sym_pattern] = sym_pattern,
  [sym__piece] = sym__piece,
  [sym_bracket_expression] = sym_bracket_expression,
  [sym__bracket_member] = sym__bracket_member,
  [aux_sym_document_repeat1] = aux_sym_document_repeat1,
  [aux_sym_pattern_repeat1] = aux_sym_pattern_repeat1,
  [aux_sym_bracket_expression_repeat1] = aux_sym_bracket_expression_repeat1,
};

/* A hidden symbol gives no node of its own, and its children appear directly under the parent: a
   pattern holds its pieces with no _piece or pattern_repeat1 between them. `[` and `]` are visible
   but unnamed, so a walk over named children passes them by. */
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
  [sym__line] = {
    .visible = false,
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

/* Renames children by position, with one row per production id. In `[]a]` the first `]` is a
   member and not the end, so the expression is reduced with id 1, whose row turns child 1 into a
   bracket_char. In `[!]a]` the negation comes first, the literal `]` is child 2, and id 2 applies.
   Row 0 renames nothing. */
static const TSSymbol ts_alias_sequences[PRODUCTION_ID_COUNT][MAX_ALIAS_SEQUENCE_LENGTH] = {
  [0] = {0},
  [1] = {
    [1] = aux_sym__bracket_member_token2,
  },
  [2] = {
    [2] = aux_sym__bracket_member_token2,
  },
};

/* Holds just the closing 0: the child that gets renamed is a token, so no nonterminal has aliases
   to list. */
static const uint16_t ts_non_terminal_alias_map[] = {
  0,
};

/* Maps a state to the first one with the same core. No state here duplicates another, so each
   stands for itself. */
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
  [24] = 24,
  [25] = 25,
  [26] = 26,
  [27] = 27,
};

/* A state machine run once per token. ADVANCE consumes a character and jumps to another state,
   SKIP does the same but leaves the character out of the token, ACCEPT_TOKEN notes the symbol and
   marks the token's end, and END_STATE returns whether something was accepted. Reading may go on
   past an accepted point; when the longer match fails, the last marked end stands. So `a-]` inside
   brackets gives the token `a`, although the `-` was read as well. */
static bool ts_lex(TSLexer *lexer, TSStateId state) {
  START_LEXER();
  /* Evaluated again after each move, because the jumps lead back above this line. At the end of
     input the lookahead is 0, which is why the wide character tests below exclude 0: without that
     they would accept the end as one more character. */
  eof = lexer->eof(lexer);
  switch (state) {
    /* Serves error recovery and the parse states after a complete line. It yields no plain text,
       bracket characters, ranges or classes, in agreement with row 0 of ts_parse_table, which has
       no cells for them. */
    case 0:
      if (eof) ADVANCE(13);
      ADVANCE_MAP(
        '\n', 38,
        '\r', 1,
        '!', 16,
        '#', 15,
        '*', 21,
        '/', 20,
        '?', 23,
        '[', 25,
        '\\', 2,
        ']', 28,
        '^', 26,
      );
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(0);
      END_STATE();
    /* After a carriage return. Nothing has been accepted yet, so CR LF becomes one newline token
       and a lone CR gives no token. */
    case 1:
      if (lookahead == '\n') ADVANCE(38);
      END_STATE();
    /* The first matching test jumps away, so the order counts: CR also passes the second test, but
       the first has already sent it to the bracket escape. */
    case 2:
      if (lookahead == '\r') ADVANCE(29);
      if (lookahead != 0 &&
          lookahead != '\n') ADVANCE(24);
      END_STATE();
    /* Letters of a class name; state 7 has taken the first, so the name is never empty.
       `[:alpha:]` runs through 31, 7, then 3 for the letters, 6 at the second colon and 37 at `]`.
       The name is not compared with a list, so `[:abc:]` passes too. */
    case 3:
      if (lookahead == ':') ADVANCE(6);
      if (('a' <= lookahead && lookahead <= 'z')) ADVANCE(3);
      END_STATE();
    /* Directly after the opening `[`, the place where `!` and `^` negate. The map is tried before
       the wide test, which would otherwise take both as ordinary characters. */
    case 4:
      ADVANCE_MAP(
        '[', 31,
        '\\', 10,
        ']', 28,
        '!', 27,
        '^', 27,
        '\t', 32,
        '\f', 32,
        ' ', 32,
        0xfeff, 32,
      );
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\f' &&
          lookahead != '\r') ADVANCE(30);
      END_STATE();
    /* Further on inside the brackets. `!` and `^` have no test of their own here and fall to the
       last one, so in `[a!]` the `!` is a bracket_char. */
    case 5:
      if (lookahead == '[') ADVANCE(31);
      if (lookahead == '\\') ADVANCE(10);
      if (lookahead == ']') ADVANCE(28);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) ADVANCE(33);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\f' &&
          lookahead != '\r') ADVANCE(30);
      END_STATE();
    case 6:
      if (lookahead == ']') ADVANCE(37);
      END_STATE();
    case 7:
      if (('a' <= lookahead && lookahead <= 'z')) ADVANCE(3);
      END_STATE();
    /* After a character and `-`, one more character completes a range. Before `]`, a backslash or
       a line end there is no range: the token ends before the `-`, which is then read again as the
       next token. `[a-]` therefore has the two members `a` and `-`. */
    case 8:
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '\\' &&
          lookahead != ']') ADVANCE(35);
      END_STATE();
    /* An escape outside brackets never takes in a line end: a backslash before CR or LF gives no
       token. */
    case 9:
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(24);
      END_STATE();
    /* The escape inside brackets excludes LF but, unlike state 9, accepts CR. */
    case 10:
      if (lookahead != 0 &&
          lookahead != '\n') ADVANCE(29);
      END_STATE();
    /* The start of a line, for parse states 1 and 2: here `!` negates and `#` opens a comment.
       Blanks before them are skipped, so an indented `#` opens a comment as well. */
    case 11:
      if (eof) ADVANCE(13);
      ADVANCE_MAP(
        '\n', 38,
        '\r', 1,
        '!', 16,
        '#', 14,
        '*', 21,
        '/', 20,
        '?', 23,
        '[', 25,
        '\\', 9,
        0xfeff, 17,
      );
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(11);
      /* Leaves out the codes 9 to 13, tab to CR. A space lies above CR and would pass as text, so
         the skip has to come before this test. */
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(19);
      END_STATE();
    /* Inside a pattern, where `!` and `#` are plain text: `!#x` is a negation and the text `#x`,
       and `!!x` has one negation and the text `!x`. Blanks between pieces are skipped, so `a b`
       becomes two texts. */
    case 12:
      if (eof) ADVANCE(13);
      ADVANCE_MAP(
        '\n', 38,
        '\r', 1,
        '*', 21,
        '/', 20,
        '?', 23,
        '[', 25,
        '\\', 9,
        0xfeff, 18,
        '!', 19,
        '#', 19,
      );
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(12);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(19);
      END_STATE();
    case 13:
      ACCEPT_TOKEN(ts_builtin_sym_end);
      END_STATE();
    /* States 14 and 15 accept the same thing, the rest of the line. Both stop before CR or LF,
       which is left for the newline token that separates the lines. */
    case 14:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '*' ||
          lookahead == '/' ||
          lookahead == '?' ||
          lookahead == '[' ||
          lookahead == '\\') ADVANCE(15);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(14);
      END_STATE();
    case 15:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(15);
      END_STATE();
    case 16:
      ACCEPT_TOKEN(sym_negation);
      END_STATE();
    /* U+FEFF at the start of a line. It is consumed and not skipped, so it belongs to the token,
       yet `!` and `#` after it keep their line-start meaning: the mark and `#x` form one comment.
       By itself, or before plain text, it counts as pattern text. */
    case 17:
      ACCEPT_TOKEN(sym_pattern_text);
      if (lookahead == '!') ADVANCE(16);
      if (lookahead == '#') ADVANCE(14);
      if (lookahead == 0xfeff) ADVANCE(17);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '!' &&
          lookahead != '*' &&
          lookahead != '/' &&
          lookahead != '?' &&
          lookahead != '[' &&
          lookahead != '\\') ADVANCE(19);
      END_STATE();
    /* The same mark inside a pattern; `!` and `#` after it merely continue the text. */
    case 18:
      ACCEPT_TOKEN(sym_pattern_text);
      if (lookahead == 0xfeff) ADVANCE(18);
      if (lookahead == '!' ||
          lookahead == '#') ADVANCE(19);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '!' &&
          lookahead != '*' &&
          lookahead != '/' &&
          lookahead != '?' &&
          lookahead != '[' &&
          lookahead != '\\') ADVANCE(19);
      END_STATE();
    /* Runs up to a blank, a line end or a character with a meaning of its own: `foo*.txt` is cut
       into `foo`, a wildcard and `.txt`. */
    case 19:
      ACCEPT_TOKEN(sym_pattern_text);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '*' &&
          lookahead != '/' &&
          lookahead != '?' &&
          lookahead != '[' &&
          lookahead != '\\') ADVANCE(19);
      END_STATE();
    case 20:
      ACCEPT_TOKEN(sym_directory_separator);
      END_STATE();
    /* A second star turns the wildcard into a globstar. State 22 reads no further, so `***` is a
       globstar followed by a wildcard. */
    case 21:
      ACCEPT_TOKEN(sym_wildcard);
      if (lookahead == '*') ADVANCE(22);
      END_STATE();
    case 22:
      ACCEPT_TOKEN(sym_globstar);
      END_STATE();
    case 23:
      ACCEPT_TOKEN(sym_any_char);
      END_STATE();
    case 24:
      ACCEPT_TOKEN(sym_escape_sequence);
      END_STATE();
    case 25:
      ACCEPT_TOKEN(anon_sym_LBRACK);
      END_STATE();
    case 26:
      ACCEPT_TOKEN(aux_sym_bracket_expression_token1);
      END_STATE();
    /* A negation, unless `-` and an end character follow, for the longer match wins: `[!-a]` holds
       the range `!-a`, while `[!-]` is a negation with the member `-`. */
    case 27:
      ACCEPT_TOKEN(aux_sym_bracket_expression_token1);
      if (lookahead == '-') ADVANCE(8);
      END_STATE();
    case 28:
      ACCEPT_TOKEN(anon_sym_RBRACK);
      END_STATE();
    case 29:
      ACCEPT_TOKEN(aux_sym__bracket_member_token1);
      END_STATE();
    case 30:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      if (lookahead == '-') ADVANCE(8);
      END_STATE();
    /* A `[` inside brackets is a character by itself, the start of a range before `-`, or the
       start of a class before `:`. If the class is not completed, the end marked here stands: in
       `[[:a]` the members are `[`, `:` and `a`. */
    case 31:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      if (lookahead == '-') ADVANCE(8);
      if (lookahead == ':') ADVANCE(7);
      END_STATE();
    /* Blanks directly after the opening `[`. A blank is a valid character, but the token grows
       when more follows: in `[ a]` the space and the `a` form one bracket_char, and in `[ !a]` the
       negation takes in the space. Before `]` or a backslash the blanks stand as a token of their
       own. */
    case 32:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      ADVANCE_MAP(
        '-', 34,
        '[', 31,
        '!', 27,
        '^', 27,
        '\t', 32,
        '\f', 32,
        ' ', 32,
        0xfeff, 32,
      );
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\f' &&
          lookahead != '\r' &&
          (lookahead < '[' || '^' < lookahead)) ADVANCE(30);
      END_STATE();
    /* The same for blanks later in the brackets, without the moves to negation: the last test
       leaves out `[`, the backslash and `]`, so `!` and `^` pass it as ordinary characters. */
    case 33:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      if (lookahead == '-') ADVANCE(34);
      if (lookahead == '[') ADVANCE(31);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) ADVANCE(33);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\f' &&
          lookahead != '\r' &&
          (lookahead < '[' || ']' < lookahead)) ADVANCE(30);
      END_STATE();
    /* Blanks and a `-`. This may be all, as before `]`, or the start of a range: ` -z` runs from
       the space to `z`. A second `-` leads to state 36, which accepts ` --` as a range but goes on
       to ` --z` when another character follows. */
    case 34:
      ACCEPT_TOKEN(aux_sym__bracket_member_token2);
      if (lookahead == '-') ADVANCE(36);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '\\' &&
          lookahead != ']') ADVANCE(35);
      END_STATE();
    case 35:
      ACCEPT_TOKEN(sym_bracket_range);
      END_STATE();
    case 36:
      ACCEPT_TOKEN(sym_bracket_range);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '\\' &&
          lookahead != ']') ADVANCE(35);
      END_STATE();
    case 37:
      ACCEPT_TOKEN(sym_character_class);
      END_STATE();
    case 38:
      ACCEPT_TOKEN(sym__newline);
      END_STATE();
    default:
      return false;
  }
}

/* Chooses the lexer state for a parse state: 11 at a line start, 12 inside a pattern, 4 directly
   after `[`, 5 in the rest of the brackets and 0 once a line is complete. This choice settles what
   `!` means: a negation from 11 and 4, an ordinary character from 12 and 5. */
static const TSLexMode ts_lex_modes[STATE_COUNT] = {
  [0] = {.lex_state = 0},
  [1] = {.lex_state = 11},
  [2] = {.lex_state = 11},
  [3] = {.lex_state = 12},
  [4] = {.lex_state = 12},
  [5] = {.lex_state = 12},
  [6] = {.lex_state = 12},
  [7] = {.lex_state = 12},
  [8] = {.lex_state = 12},
  [9] = {.lex_state = 12},
  [10] = {.lex_state = 12},
  [11] = {.lex_state = 12},
  [12] = {.lex_state = 12},
  [13] = {.lex_state = 4},
  [14] = {.lex_state = 5},
  [15] = {.lex_state = 5},
  [16] = {.lex_state = 5},
  [17] = {.lex_state = 5},
  [18] = {.lex_state = 5},
  [19] = {.lex_state = 5},
  [20] = {.lex_state = 5},
  [21] = {.lex_state = 5},
  [22] = {.lex_state = 0},
  [23] = {.lex_state = 0},
  [24] = {.lex_state = 0},
  [25] = {.lex_state = 0},
  [26] = {.lex_state = 0},
  [27] = {.lex_state = 0},
};

/* Full rows for states 0 to 2. ACTIONS(n) is an index into ts_parse_actions, STATE(n) the state
   entered after a reduction to that nonterminal, and an omitted cell is 0, no action. State 1 is
   the start, state 2 follows a newline. From state 1 a comment shifts to 23, the state a finished
   pattern leads to, so both are followed in the same way. In state 2 another newline or the end
   reduces the newline alone, which is how blank lines get through. */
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
    [sym_document] = STATE(27),
    [sym__line] = STATE(23),
    [sym_pattern] = STATE(23),
    [sym__piece] = STATE(3),
    [sym_bracket_expression] = STATE(3),
    [aux_sym_document_repeat1] = STATE(22),
    [aux_sym_pattern_repeat1] = STATE(3),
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
    [sym__newline] = ACTIONS(13),
  },
  [2] = {
    [sym__line] = STATE(26),
    [sym_pattern] = STATE(26),
    [sym__piece] = STATE(3),
    [sym_bracket_expression] = STATE(3),
    [aux_sym_pattern_repeat1] = STATE(3),
    [ts_builtin_sym_end] = ACTIONS(15),
    [sym_comment] = ACTIONS(17),
    [sym_negation] = ACTIONS(7),
    [sym_pattern_text] = ACTIONS(9),
    [sym_directory_separator] = ACTIONS(9),
    [sym_wildcard] = ACTIONS(9),
    [sym_globstar] = ACTIONS(9),
    [sym_any_char] = ACTIONS(9),
    [sym_escape_sequence] = ACTIONS(9),
    [anon_sym_LBRACK] = ACTIONS(11),
    [sym__newline] = ACTIONS(19),
  },
};

/* The other states as groups: first the number of groups, then for each its value, the count of
   symbols sharing it and those symbols. State 3 needs 1 for the number, 3 for each of four groups
   with one symbol, 5 for STATE(6) and 7 for ACTIONS(25): 25 values, so state 4 begins at 25. State
   4 follows a negation and can reduce at once, so a lone `!` is a whole pattern. */
static const uint16_t ts_small_parse_table[] = {
  [0] = 6,
    ACTIONS(11), 1,
      anon_sym_LBRACK,
    ACTIONS(21), 1,
      ts_builtin_sym_end,
    ACTIONS(23), 1,
      sym_pattern_text,
    ACTIONS(27), 1,
      sym__newline,
    STATE(6), 3,
      sym__piece,
      sym_bracket_expression,
      aux_sym_pattern_repeat1,
    ACTIONS(25), 5,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
  [25] = 6,
    ACTIONS(11), 1,
      anon_sym_LBRACK,
    ACTIONS(21), 1,
      ts_builtin_sym_end,
    ACTIONS(27), 1,
      sym__newline,
    ACTIONS(29), 1,
      sym_pattern_text,
    STATE(5), 3,
      sym__piece,
      sym_bracket_expression,
      aux_sym_pattern_repeat1,
    ACTIONS(31), 5,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
  [50] = 6,
    ACTIONS(11), 1,
      anon_sym_LBRACK,
    ACTIONS(23), 1,
      sym_pattern_text,
    ACTIONS(33), 1,
      ts_builtin_sym_end,
    ACTIONS(35), 1,
      sym__newline,
    STATE(6), 3,
      sym__piece,
      sym_bracket_expression,
      aux_sym_pattern_repeat1,
    ACTIONS(25), 5,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
  [75] = 6,
    ACTIONS(37), 1,
      ts_builtin_sym_end,
    ACTIONS(39), 1,
      sym_pattern_text,
    ACTIONS(45), 1,
      anon_sym_LBRACK,
    ACTIONS(48), 1,
      sym__newline,
    STATE(6), 3,
      sym__piece,
      sym_bracket_expression,
      aux_sym_pattern_repeat1,
    ACTIONS(42), 5,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
  [100] = 2,
    ACTIONS(50), 2,
      ts_builtin_sym_end,
      sym_pattern_text,
    ACTIONS(52), 7,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [114] = 2,
    ACTIONS(54), 2,
      ts_builtin_sym_end,
      sym_pattern_text,
    ACTIONS(56), 7,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [128] = 2,
    ACTIONS(58), 2,
      ts_builtin_sym_end,
      sym_pattern_text,
    ACTIONS(60), 7,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [142] = 2,
    ACTIONS(62), 2,
      ts_builtin_sym_end,
      sym_pattern_text,
    ACTIONS(64), 7,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [156] = 2,
    ACTIONS(66), 2,
      ts_builtin_sym_end,
      sym_pattern_text,
    ACTIONS(68), 7,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [170] = 2,
    ACTIONS(70), 2,
      ts_builtin_sym_end,
      sym_pattern_text,
    ACTIONS(72), 7,
      sym_directory_separator,
      sym_wildcard,
      sym_globstar,
      sym_any_char,
      sym_escape_sequence,
      anon_sym_LBRACK,
      sym__newline,
  [184] = 4,
    ACTIONS(74), 1,
      aux_sym_bracket_expression_token1,
    ACTIONS(76), 1,
      anon_sym_RBRACK,
    STATE(16), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(78), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [201] = 3,
    ACTIONS(80), 1,
      anon_sym_RBRACK,
    STATE(17), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(82), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [215] = 3,
    ACTIONS(84), 1,
      anon_sym_RBRACK,
    STATE(21), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(86), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [229] = 3,
    ACTIONS(88), 1,
      anon_sym_RBRACK,
    STATE(19), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(90), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [243] = 3,
    ACTIONS(92), 1,
      anon_sym_RBRACK,
    STATE(19), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(90), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [257] = 3,
    ACTIONS(94), 1,
      anon_sym_RBRACK,
    STATE(19), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(90), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [271] = 3,
    ACTIONS(96), 1,
      anon_sym_RBRACK,
    STATE(19), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(98), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [285] = 3,
    ACTIONS(101), 1,
      anon_sym_RBRACK,
    STATE(18), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(103), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [299] = 3,
    ACTIONS(105), 1,
      anon_sym_RBRACK,
    STATE(19), 2,
      sym__bracket_member,
      aux_sym_bracket_expression_repeat1,
    ACTIONS(90), 4,
      aux_sym__bracket_member_token1,
      aux_sym__bracket_member_token2,
      sym_bracket_range,
      sym_character_class,
  [313] = 3,
    ACTIONS(107), 1,
      ts_builtin_sym_end,
    ACTIONS(109), 1,
      sym__newline,
    STATE(24), 1,
      aux_sym_document_repeat1,
  [323] = 3,
    ACTIONS(107), 1,
      ts_builtin_sym_end,
    ACTIONS(109), 1,
      sym__newline,
    STATE(25), 1,
      aux_sym_document_repeat1,
  [333] = 3,
    ACTIONS(111), 1,
      ts_builtin_sym_end,
    ACTIONS(113), 1,
      sym__newline,
    STATE(24), 1,
      aux_sym_document_repeat1,
  [343] = 3,
    ACTIONS(109), 1,
      sym__newline,
    ACTIONS(116), 1,
      ts_builtin_sym_end,
    STATE(24), 1,
      aux_sym_document_repeat1,
  [353] = 1,
    ACTIONS(111), 2,
      ts_builtin_sym_end,
      sym__newline,
  [358] = 1,
    ACTIONS(118), 1,
      ts_builtin_sym_end,
};

/* Where each state's groups begin in ts_small_parse_table. A value added or dropped there moves
   all later offsets: state 7 takes 1 + 4 + 9 = 14 values, so state 8 is at 114. */
static const uint32_t ts_small_parse_table_map[] = {
  [SMALL_STATE(3)] = 0,
  [SMALL_STATE(4)] = 25,
  [SMALL_STATE(5)] = 50,
  [SMALL_STATE(6)] = 75,
  [SMALL_STATE(7)] = 100,
  [SMALL_STATE(8)] = 114,
  [SMALL_STATE(9)] = 128,
  [SMALL_STATE(10)] = 142,
  [SMALL_STATE(11)] = 156,
  [SMALL_STATE(12)] = 170,
  [SMALL_STATE(13)] = 184,
  [SMALL_STATE(14)] = 201,
  [SMALL_STATE(15)] = 215,
  [SMALL_STATE(16)] = 229,
  [SMALL_STATE(17)] = 243,
  [SMALL_STATE(18)] = 257,
  [SMALL_STATE(19)] = 271,
  [SMALL_STATE(20)] = 285,
  [SMALL_STATE(21)] = 299,
  [SMALL_STATE(22)] = 313,
  [SMALL_STATE(23)] = 323,
  [SMALL_STATE(24)] = 333,
  [SMALL_STATE(25)] = 343,
  [SMALL_STATE(26)] = 353,
  [SMALL_STATE(27)] = 358,
};

/* An index names a header that counts the actions after it; with two actions it fills three
   places, so 42 follows 39. Entry 0 has none and means an error. `reusable` tells whether a token
   kept from an earlier parse may serve here. REDUCE gives symbol, child count, precedence and
   production id. Beside a SHIFT_REPEAT the runtime takes the reduction, building lists from the
   left: `a*b` goes from state 1 to 3 and 6, and at `b` the two pieces become one list, back in
   state 3. */
static const TSParseActionEntry ts_parse_actions[] = {
  [0] = {.entry = {.count = 0, .reusable = false}},
  [1] = {.entry = {.count = 1, .reusable = false}}, RECOVER(),
  [3] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 0, 0, 0),
  [5] = {.entry = {.count = 1, .reusable = false}}, SHIFT(23),
  [7] = {.entry = {.count = 1, .reusable = false}}, SHIFT(4),
  [9] = {.entry = {.count = 1, .reusable = false}}, SHIFT(3),
  [11] = {.entry = {.count = 1, .reusable = false}}, SHIFT(13),
  [13] = {.entry = {.count = 1, .reusable = false}}, SHIFT(2),
  [15] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 1, 0, 0),
  [17] = {.entry = {.count = 1, .reusable = false}}, SHIFT(26),
  [19] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_document_repeat1, 1, 0, 0),
  [21] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_pattern, 1, 0, 0),
  [23] = {.entry = {.count = 1, .reusable = true}}, SHIFT(6),
  [25] = {.entry = {.count = 1, .reusable = false}}, SHIFT(6),
  [27] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_pattern, 1, 0, 0),
  [29] = {.entry = {.count = 1, .reusable = true}}, SHIFT(5),
  [31] = {.entry = {.count = 1, .reusable = false}}, SHIFT(5),
  [33] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_pattern, 2, 0, 0),
  [35] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_pattern, 2, 0, 0),
  [37] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0),
  [39] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0), SHIFT_REPEAT(6),
  [42] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0), SHIFT_REPEAT(6),
  [45] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0), SHIFT_REPEAT(13),
  [48] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_pattern_repeat1, 2, 0, 0),
  [50] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 4, 0, 1),
  [52] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 4, 0, 1),
  [54] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 3, 0, 1),
  [56] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 3, 0, 1),
  [58] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 3, 0, 0),
  [60] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 3, 0, 0),
  [62] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 4, 0, 0),
  [64] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 4, 0, 0),
  [66] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 4, 0, 2),
  [68] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 4, 0, 2),
  [70] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_bracket_expression, 5, 0, 2),
  [72] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_bracket_expression, 5, 0, 2),
  [74] = {.entry = {.count = 1, .reusable = false}}, SHIFT(15),
  [76] = {.entry = {.count = 1, .reusable = false}}, SHIFT(14),
  [78] = {.entry = {.count = 1, .reusable = false}}, SHIFT(16),
  [80] = {.entry = {.count = 1, .reusable = false}}, SHIFT(8),
  [82] = {.entry = {.count = 1, .reusable = false}}, SHIFT(17),
  [84] = {.entry = {.count = 1, .reusable = false}}, SHIFT(20),
  [86] = {.entry = {.count = 1, .reusable = false}}, SHIFT(21),
  [88] = {.entry = {.count = 1, .reusable = false}}, SHIFT(9),
  [90] = {.entry = {.count = 1, .reusable = false}}, SHIFT(19),
  [92] = {.entry = {.count = 1, .reusable = false}}, SHIFT(7),
  [94] = {.entry = {.count = 1, .reusable = false}}, SHIFT(12),
  [96] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_bracket_expression_repeat1, 2, 0, 0),
  [98] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_bracket_expression_repeat1, 2, 0, 0), SHIFT_REPEAT(19),
  [101] = {.entry = {.count = 1, .reusable = false}}, SHIFT(11),
  [103] = {.entry = {.count = 1, .reusable = false}}, SHIFT(18),
  [105] = {.entry = {.count = 1, .reusable = false}}, SHIFT(10),
  [107] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 1, 0, 0),
  [109] = {.entry = {.count = 1, .reusable = true}}, SHIFT(2),
  [111] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0),
  [113] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0), SHIFT_REPEAT(2),
  [116] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 2, 0, 0),
  [118] = {.entry = {.count = 1, .reusable = true}},  ACCEPT_INPUT(),
};

#ifdef __cplusplus
extern "C" {
#endif
#ifdef TREE_SITTER_HIDE_SYMBOLS
#define TS_PUBLIC
#elif defined(_WIN32)
/* Puts the function into the export table when this is built as a DLL. */
#define TS_PUBLIC __declspec(dllexport)
#else
/* Keeps the function exported even where the build hides symbols by default. */
#define TS_PUBLIC __attribute__((visibility("default")))
#endif

/* Returns the description of the grammar to be set on a parser. It is static and constant, so
   repeated calls give the same pointer, which stays valid while the code is loaded and is not to
   be freed. */
TS_PUBLIC const TSLanguage *tree_sitter_gitignore(void) {
  /* The two-dimensional tables are passed by their first element, and the runtime finds the rows
     from symbol_count and max_alias_sequence_length, so these must equal the declared widths.
     Members not named here are zero, which stands for no external scanner and no keyword lexer. */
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
