/*
 * Supplies the lexer and the parse tables with which the tree-sitter runtime reads HTTP request
 * files, and hands them out as one TSLanguage through tree_sitter_http. For the parse state on top
 * of its stack, the runtime takes a lexer state from ts_lex_modes, calls ts_lex for a token, and
 * looks that token up in ts_parse_table or ts_small_parse_table to get an index into
 * ts_parse_actions. The action found there shifts the token or reduces stack entries to a node,
 * whose fields come from the field map tables. The tables refer to one another by bare numbers, so
 * a change to a symbol, state or offset must be carried through all of them.
 */
#include "tree_sitter/parser.h"

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

/* ABI number of the table layout. The runtime compares it with the range it supports when a
   language is set on a parser, and refuses a language outside that range, so it has to agree with
   the parser.h in use. */
#define LANGUAGE_VERSION 14
/* Parse states run from 0 to 88. This is the length of ts_lex_modes and ts_primary_state_ids. The
   cases in ts_lex are a separate numbering that runs to 101, so the same number in both means
   nothing. */
#define STATE_COUNT 89
/* States 0 and 1 have full rows in ts_parse_table. From state 2 on, rows are packed in
   ts_small_parse_table, and SMALL_STATE subtracts this count to find the slot in the offset map:
   state 2 uses slot 0. */
#define LARGE_STATE_COUNT 2
/* 22 terminals plus 20 nonterminals. It is also the width of a full parse table row, because the
   row is indexed directly by symbol id. */
#define SYMBOL_COUNT 42
#define ALIAS_COUNT 0
/* Ids below 22 are terminals and ids from 22 on are nonterminals. The runtime uses this border to
   tell whether a table cell is an action index or a goto state, so terminals must keep the low
   ids. */
#define TOKEN_COUNT 22
/* With no external tokens, the language needs no scanner callbacks, and every token comes from
   ts_lex. */
#define EXTERNAL_TOKEN_COUNT 0
#define FIELD_COUNT 6
/* Length of the longest production, a request reduced from seven children in REDUCE(sym_request,
   7, 0, 5). It is the row width of ts_alias_sequences. */
#define MAX_ALIAS_SEQUENCE_LENGTH 7
/* Production ids 0 to 9 are the last argument of REDUCE. Id 0 is used for productions that give no
   field names to their children. */
#define PRODUCTION_ID_COUNT 10

/* Symbol ids start at 1 because 0 is ts_builtin_sym_end from the tree-sitter header. The values
   serve as indexes into the name, map and metadata arrays and into full parse table rows, so
   renumbering one entry shifts the meaning of all that data. */
enum ts_symbol_identifiers {
  sym_separator = 1,
  sym_comment = 2,
  anon_sym_AT = 3,
  anon_sym_EQ = 4,
  sym_identifier = 5,
  aux_sym_query_continuation_token1 = 6,
  /* This id also stands for the other three tokens shown as "text": ts_symbol_map folds them into
     it. */
  sym__url_rest = 7,
  sym_method = 8,
  sym__url_text = 9,
  sym_http_version = 10,
  anon_sym_COLON = 11,
  sym_header_name = 12,
  sym__value_text = 13,
  anon_sym_LBRACE_LBRACE = 14,
  anon_sym_RBRACE_RBRACE = 15,
  sym__body_line = 16,
  aux_sym_external_body_token1 = 17,
  sym_path = 18,
  sym_response_handler = 19,
  /* One token id for two spellings: the lexer accepts both ">>" and ">>!" under it, so the node
     name alone does not tell them apart; the source text does. */
  aux_sym_response_redirect_token1 = 20,
  sym__newline = 21,
  /* First nonterminal. Its value equals TOKEN_COUNT, and from here on symbols are made by REDUCE
     actions, never by ts_lex. */
  sym_document = 22,
  sym__section = 23,
  sym__preamble_line = 24,
  sym__last = 25,
  sym_variable_declaration = 26,
  sym_request = 27,
  sym_query_continuation = 28,
  sym_target_url = 29,
  sym_header = 30,
  sym_value = 31,
  sym_variable = 32,
  sym_body = 33,
  sym_external_body = 34,
  sym_response_redirect = 35,
  /* From here on the symbols are helpers for repetition. Each is reduced from two children at a
     time as a list grows, and the metadata hides them from the finished tree. */
  aux_sym_document_repeat1 = 36,
  aux_sym__section_repeat1 = 37,
  aux_sym_request_repeat1 = 38,
  aux_sym_target_url_repeat1 = 39,
  aux_sym_value_repeat1 = 40,
  aux_sym_body_repeat1 = 41,
};

/* Names are not unique. Four tokens are called "text", because the lexer needs separate rules for
   text in a query, a URL, a header value and a body line, while a reader of the tree needs just
   one kind of node. */
static const char * const ts_symbol_names[] = {
  [ts_builtin_sym_end] = "end",
  [sym_separator] = "separator",
  [sym_comment] = "comment",
  [anon_sym_AT] = "@",
  [anon_sym_EQ] = "=",
  [sym_identifier] = "identifier",
  [aux_sym_query_continuation_token1] = "query_separator",
  [sym__url_rest] = "text",
  [sym_method] = "method",
  [sym__url_text] = "text",
  [sym_http_version] = "http_version",
  [anon_sym_COLON] = ":",
  [sym_header_name] = "header_name",
  [sym__value_text] = "text",
  [anon_sym_LBRACE_LBRACE] = "{{",
  [anon_sym_RBRACE_RBRACE] = "}}",
  [sym__body_line] = "text",
  [aux_sym_external_body_token1] = "<",
  [sym_path] = "path",
  [sym_response_handler] = "response_handler",
  [aux_sym_response_redirect_token1] = ">>",
  [sym__newline] = "_newline",
  [sym_document] = "document",
  [sym__section] = "_section",
  [sym__preamble_line] = "_preamble_line",
  [sym__last] = "_last",
  [sym_variable_declaration] = "variable_declaration",
  [sym_request] = "request",
  [sym_query_continuation] = "query_continuation",
  [sym_target_url] = "target_url",
  [sym_header] = "header",
  [sym_value] = "value",
  [sym_variable] = "variable",
  [sym_body] = "body",
  [sym_external_body] = "external_body",
  [sym_response_redirect] = "response_redirect",
  [aux_sym_document_repeat1] = "document_repeat1",
  [aux_sym__section_repeat1] = "_section_repeat1",
  [aux_sym_request_repeat1] = "request_repeat1",
  [aux_sym_target_url_repeat1] = "target_url_repeat1",
  [aux_sym_value_repeat1] = "value_repeat1",
  [aux_sym_body_repeat1] = "body_repeat1",
};

/* Maps each internal id to the id shown to users of the tree. Most entries map to themselves, but
   sym__url_text, sym__value_text and sym__body_line map to sym__url_rest, so that a query for
   "text" matches all four through one id. Symbols with the same name and metadata must share a
   public id here. */
static const TSSymbol ts_symbol_map[] = {
  [ts_builtin_sym_end] = ts_builtin_sym_end,
  [sym_separator] = sym_separator,
  [sym_comment] = sym_comment,
  [anon_sym_AT] = anon_sym_AT,
  [anon_sym_EQ] = anon_sym_EQ,
  [sym_identifier] = sym_identifier,
  [aux_sym_query_continuation_token1] = aux_sym_query_continuation_token1,
  [sym__url_rest] = sym__url_rest,
  [sym_method] = sym_method,
  [sym__url_text] = sym__url_rest,
  [sym_http_version] = sym_http_version,
  [anon_sym_COLON] = anon_sym_COLON,
  [sym_header_name] = sym_header_name,
  [sym__value_text] = sym__url_rest,
  [anon_sym_LBRACE_LBRACE] = anon_sym_LBRACE_LBRACE,
  [anon_sym_RBRACE_RBRACE] = anon_sym_RBRACE_RBRACE,
  [sym__body_line] = sym__url_rest,
  [aux_sym_external_body_token1] = aux_sym_external_body_token1,
  [sym_path] = sym_path,
  [sym_response_handler] = sym_response_handler,
  [aux_sym_response_redirect_token1] = aux_sym_response_redirect_token1,
  [sym__newline] = sym__newline,
  [sym_document] = sym_document,
  [sym__section] = sym__section,
  [sym__preamble_line] = sym__preamble_line,
  [sym__last] = sym__last,
  [sym_variable_declaration] = sym_variable_declaration,
  [sym_request] = sym_request,
  [sym_query_continuation] = sym_query_continuation,
  [sym_target_url] = sym_target_url,
  [sym_header] = sym_header,
  [sym_value] = sym_value,
  [sym_variable] = sym_variable,
  [sym_body] = sym_body,
  [sym_external_body] = sym_external_body,
  [sym_response_redirect] = sym_response_redirect,
  [aux_sym_document_repeat1] = aux_sym_document_repeat1,
  [aux_sym__section_repeat1] = aux_sym__section_repeat1,
  [aux_sym_request_repeat1] = aux_sym_request_repeat1,
  [aux_sym_target_url_repeat1] = aux_sym_target_url_repeat1,
  [aux_sym_value_repeat1] = aux_sym_value_repeat1,
  [aux_sym_body_repeat1] = aux_sym_body_repeat1,
};

/* Decides how each symbol appears in the tree. A symbol that is not visible gets no node of its
   own, and its children show up under the nearest visible parent. Visible but unnamed symbols are
   punctuation such as "{{" or "<". For example, _section is hidden, so a request inside it appears
   directly below document. */
static const TSSymbolMetadata ts_symbol_metadata[] = {
  [ts_builtin_sym_end] = {
    .visible = false,
    .named = true,
  },
  [sym_separator] = {
    .visible = true,
    .named = true,
  },
  [sym_comment] = {
    .visible = true,
    .named = true,
  },
  [anon_sym_AT] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_EQ] = {
    .visible = true,
    .named = false,
  },
  [sym_identifier] = {
    .visible = true,
    .named = true,
  },
  [aux_sym_query_continuation_token1] = {
    .visible = true,
    .named = true,
  },
  [sym__url_rest] = {
    .visible = true,
    .named = true,
  },
  [sym_method] = {
    .visible = true,
    .named = true,
  },
  [sym__url_text] = {
    .visible = true,
    .named = true,
  },
  [sym_http_version] = {
    .visible = true,
    .named = true,
  },
  [anon_sym_COLON] = {
    .visible = true,
    .named = false,
  },
  [sym_header_name] = {
    .visible = true,
    .named = true,
  },
  [sym__value_text] = {
    .visible = true,
    .named = true,
  },
  [anon_sym_LBRACE_LBRACE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_RBRACE_RBRACE] = {
    .visible = true,
    .named = false,
  },
  [sym__body_line] = {
    .visible = true,
    .named = true,
  },
  [aux_sym_external_body_token1] = {
    .visible = true,
    .named = false,
  },
  [sym_path] = {
    .visible = true,
    .named = true,
  },
  [sym_response_handler] = {
    .visible = true,
    .named = true,
  },
  [aux_sym_response_redirect_token1] = {
    .visible = true,
    .named = false,
  },
  [sym__newline] = {
    .visible = false,
    .named = true,
  },
  [sym_document] = {
    .visible = true,
    .named = true,
  },
  [sym__section] = {
    .visible = false,
    .named = true,
  },
  [sym__preamble_line] = {
    .visible = false,
    .named = true,
  },
  [sym__last] = {
    .visible = false,
    .named = true,
  },
  [sym_variable_declaration] = {
    .visible = true,
    .named = true,
  },
  [sym_request] = {
    .visible = true,
    .named = true,
  },
  [sym_query_continuation] = {
    .visible = true,
    .named = true,
  },
  [sym_target_url] = {
    .visible = true,
    .named = true,
  },
  [sym_header] = {
    .visible = true,
    .named = true,
  },
  [sym_value] = {
    .visible = true,
    .named = true,
  },
  [sym_variable] = {
    .visible = true,
    .named = true,
  },
  [sym_body] = {
    .visible = true,
    .named = true,
  },
  [sym_external_body] = {
    .visible = true,
    .named = true,
  },
  [sym_response_redirect] = {
    .visible = true,
    .named = true,
  },
  [aux_sym_document_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym__section_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_request_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_target_url_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_value_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_body_repeat1] = {
    .visible = false,
    .named = false,
  },
};

/* Field ids start at 1, since 0 means "no field". They follow the alphabetical order of the field
   names, which ts_field_names repeats. */
enum ts_field_identifiers {
  field_method = 1,
  field_name = 2,
  field_path = 3,
  field_url = 4,
  field_value = 5,
  field_version = 6,
};

/* Holds FIELD_COUNT + 1 entries, because slot 0 is the unused "no field" id and has no name. */
static const char * const ts_field_names[] = {
  [0] = NULL,
  [field_method] = "method",
  [field_name] = "name",
  [field_path] = "path",
  [field_url] = "url",
  [field_value] = "value",
  [field_version] = "version",
};

/* For each production id, gives the start and length of its run in ts_field_map_entries.
   Production 5 has index 6 and length 3, so it owns entries 6, 7 and 8: method, url and version.
   Slot 0 is not listed and is therefore zero, which means an empty run. */
static const TSFieldMapSlice ts_field_map_slices[PRODUCTION_ID_COUNT] = {
  [1] = {.index = 0, .length = 1},
  [2] = {.index = 1, .length = 2},
  [3] = {.index = 3, .length = 2},
  [4] = {.index = 5, .length = 1},
  [5] = {.index = 6, .length = 3},
  [6] = {.index = 9, .length = 2},
  [7] = {.index = 11, .length = 1},
  [8] = {.index = 12, .length = 1},
  [9] = {.index = 13, .length = 2},
};

/* Each entry pairs a field with the position of a child, counted from 0 in the production.
   Production 6, a variable declaration with a value, has four children: "@", identifier, "=" and
   value. Its entries put name at child 1 and value at child 3. Production 9, a header with a
   value, has the name at child 0 and the value at child 2, with the colon between them. */
static const TSFieldMapEntry ts_field_map_entries[] = {
  [0] =
    {field_url, 0},
  [1] =
    {field_method, 0},
    {field_url, 1},
  [3] =
    {field_url, 0},
    {field_version, 1},
  [5] =
    {field_name, 1},
  [6] =
    {field_method, 0},
    {field_url, 1},
    {field_version, 2},
  [9] =
    {field_name, 1},
    {field_value, 3},
  [11] =
    {field_name, 0},
  [12] =
    {field_path, 1},
  [13] =
    {field_name, 0},
    {field_value, 2},
};

/* The rows are all zero: no production renames a child. The shared "text" name comes from
   ts_symbol_names, not from here. */
static const TSSymbol ts_alias_sequences[PRODUCTION_ID_COUNT][MAX_ALIAS_SEQUENCE_LENGTH] = {
  [0] = {0},
};

/* A list that ends at a zero symbol. The zero comes first, so no nonterminal has aliases. */
static const uint16_t ts_non_terminal_alias_map[] = {
  0,
};

/* Groups parse states that do the same work but differ in what may follow. A state that maps to
   itself is the primary one. States 65, 73 and 75 all wait for what comes after "{{": 65 inside a
   URL, 73 and 75 inside a value. They share primary state 65, yet lead to different successors, so
   they cannot simply be merged in the parse table. */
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
  [28] = 28,
  [29] = 29,
  [30] = 30,
  [31] = 31,
  [32] = 32,
  [33] = 33,
  [34] = 34,
  [35] = 25,
  [36] = 36,
  [37] = 37,
  [38] = 38,
  [39] = 33,
  [40] = 34,
  [41] = 29,
  [42] = 30,
  [43] = 43,
  [44] = 44,
  [45] = 45,
  [46] = 46,
  [47] = 47,
  [48] = 48,
  [49] = 49,
  [50] = 50,
  [51] = 34,
  [52] = 52,
  [53] = 53,
  [54] = 54,
  [55] = 55,
  [56] = 56,
  [57] = 57,
  [58] = 58,
  [59] = 59,
  [60] = 60,
  [61] = 33,
  [62] = 31,
  [63] = 63,
  [64] = 64,
  [65] = 65,
  [66] = 66,
  [67] = 67,
  [68] = 68,
  [69] = 69,
  [70] = 70,
  [71] = 71,
  [72] = 72,
  [73] = 65,
  [74] = 74,
  [75] = 65,
  [76] = 76,
  [77] = 77,
  [78] = 78,
  [79] = 79,
  [80] = 80,
  [81] = 81,
  [82] = 82,
  [83] = 83,
  [84] = 79,
  [85] = 81,
  [86] = 82,
  [87] = 82,
  [88] = 83,
};

/* Characters allowed in a header name, as inclusive ranges. They must stay sorted and must not
   overlap, because set_contains searches them by halving. The range from '^' to 'z' also takes in
   '_' and the backquote. The colon is absent, which is what ends a name, and '#' and '/' are
   absent, which keeps comments apart. The length 9 is written out at each call, so adding a range
   means changing those calls too. */
static TSCharacterRange sym_header_name_character_set_1[] = {
  {'!', '!'}, {'$', '\''}, {'*', '+'}, {'-', '.'}, {'0', '9'}, {'A', 'Z'}, {'^', 'z'}, {'|', '|'},
  {'~', '~'},
};

/* Reads one token, starting in the given lexer state. ACCEPT_TOKEN records a symbol and marks the
   token's end at the current position, but the scan may go on. If later cases accept nothing, the
   last mark stands, so the longest accepted text wins. The result is false when no case on the
   path accepted. The order of tests within a case matters, since the first that matches jumps
   away. */
static bool ts_lex(TSLexer *lexer, TSStateId state) {
  /* Declares result, skip, eof and lookahead and sets up the label that ADVANCE and SKIP jump back
     to. What follows it therefore runs again after each character. */
  START_LEXER();
  /* lookahead is 0 at the end of input and also for a NUL character, so the end has to be asked
     for separately. It is read anew on each pass because the position has moved. */
  eof = lexer->eof(lexer);
  /* The entry number comes from ts_lex_modes. Other cases are reached by ADVANCE or SKIP from an
     entry case, and what they may assume is the text read on the way there. */
  switch (state) {
    /* Broadest entry state. It serves the recovery state 0 and also parse states where the
       expected tokens cannot be confused, such as those waiting for ":" or "=" or for the end of a
       line. */
    case 0:
      if (eof) ADVANCE(35);
      /* Pairs of character and next state, tried before the ranges below. That order counts: '&',
         '/' and '}' also lie inside those ranges and would otherwise start a header name. */
      ADVANCE_MAP(
        '\n', 101,
        '\r', 1,
        '#', 42,
        '&', 50,
        '/', 10,
        ':', 73,
        '<', 13,
        '=', 48,
        '>', 12,
        '?', 50,
        '@', 46,
        '{', 18,
        '}', 21,
      );
      /* SKIP drops the character and starts the token after it, so blanks do not become part of
         the token's text. The byte order mark 0xfeff is treated as a blank here. */
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(0);
      if (lookahead == '!' ||
          ('$' <= lookahead && lookahead <= '\'') ||
          lookahead == '*' ||
          lookahead == '+' ||
          ('-' <= lookahead && lookahead <= '9') ||
          lookahead == '^' ||
          lookahead == '`' ||
          ('|' <= lookahead && lookahead <= '~')) ADVANCE(75);
      /* A capital letter starts a method here, although it could also start a header name. Parse
         states that expect header names use lexer states 4 and 27, which have no method rule. */
      if (('A' <= lookahead && lookahead <= 'Z')) ADVANCE(55);
      if (('_' <= lookahead && lookahead <= 'z')) ADVANCE(74);
      END_STATE();
    /* A carriage return counts only as the first half of a line break, so "\r\n" gives one newline
       token. After a lone '\r' nothing is accepted here, and an earlier mark, if there is one,
       stands. */
    case 1:
      if (lookahead == '\n') ADVANCE(101);
      END_STATE();
    /* Entry for a header-style value that can end only at a line break, as in a variable
       declaration that is followed by more lines. Unlike state 30 it looks for neither the end of
       input nor a "###" separator. */
    case 2:
      if (lookahead == '\n') ADVANCE(101);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '{') ADVANCE(80);
      if (lookahead == 0xfeff) ADVANCE(77);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(2);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(81);
      END_STATE();
    /* Blanks inside a path. This state accepts nothing, so blanks count only if more path text
       follows them: in "my file.json" the blank is kept, while the blanks after "file.json" at the
       end of a line are left out. */
    case 3:
      if (lookahead == 0x0b) ADVANCE(24);
      if (lookahead == 0xfeff) ADVANCE(96);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(3);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(97);
      END_STATE();
    /* Entry for parse state 26, which has just taken a newline and must be followed by a header, a
       query continuation, a comment, a handler or a redirect. Newline and end of input are
       therefore not tried. */
    case 4:
      if (lookahead == '#') ADVANCE(45);
      if (lookahead == '&') ADVANCE(50);
      if (lookahead == '/') ADVANCE(10);
      if (lookahead == '>') ADVANCE(12);
      if (lookahead == '?') ADVANCE(50);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(4);
      if (set_contains(sym_header_name_character_set_1, 9, lookahead)) ADVANCE(75);
      END_STATE();
    /* Third '#' of a separator. Together with state 6 it makes sure that one or two '#' characters
       are not taken for a separator in places where comments are not expected. */
    case 5:
      if (lookahead == '#') ADVANCE(39);
      END_STATE();
    /* Second '#' of a separator, after the first one was read by state 32 or 33. */
    case 6:
      if (lookahead == '#') ADVANCE(5);
      END_STATE();
    /* Only "{%" opens a response handler, so a '{' that is followed by anything else is rejected
       here. */
    case 7:
      if (lookahead == '%') ADVANCE(9);
      END_STATE();
    /* A '%' was just read inside a handler, and '}' now closes it. A further '%' stays in this
       state, so "%%}" closes the handler as well; any other character goes back to state 9. */
    case 8:
      if (lookahead == '%') ADVANCE(8);
      if (lookahead == '}') ADVANCE(98);
      if (lookahead != 0) ADVANCE(9);
      END_STATE();
    /* Body of a response handler. Line breaks are accepted like other characters, so a handler can
       span many lines. At the end of input lookahead is 0 and the scan stops without accepting, so
       an unclosed handler is not a handler token. */
    case 9:
      if (lookahead == '%') ADVANCE(8);
      if (lookahead != 0) ADVANCE(9);
      END_STATE();
    /* A second '/' makes a line comment. A single one is no token in the states that lead here. */
    case 10:
      if (lookahead == '/') ADVANCE(45);
      END_STATE();
    /* Last fixed character of "HTTP/". At least one digit must follow in state 26 before a version
       is accepted. */
    case 11:
      if (lookahead == '/') ADVANCE(26);
      END_STATE();
    /* After '>', the next character decides: a second '>' makes a redirect, while '{' or blanks
       followed by '{' lead to a handler. */
    case 12:
      if (lookahead == '>') ADVANCE(100);
      if (lookahead == '{') ADVANCE(7);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(17);
      END_STATE();
    /* After '<', a blank is required, either directly or after '@'. So "< a.json" and "<@ a.json"
       start an external body. */
    case 13:
      if (lookahead == '@') ADVANCE(23);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(95);
      END_STATE();
    case 14:
      if (lookahead == 'P') ADVANCE(11);
      END_STATE();
    case 15:
      if (lookahead == 'T') ADVANCE(14);
      END_STATE();
    /* States 16, 15, 14 and 11 read the rest of "HTTP/" one character at a time after the 'H'.
       They accept nothing, so a partial match such as "HTT" yields no token. */
    case 16:
      if (lookahead == 'T') ADVANCE(15);
      END_STATE();
    /* Skips over blanks between '>' and '{'. They are taken with ADVANCE, so they belong to the
       handler token. */
    case 17:
      if (lookahead == '{') ADVANCE(7);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(17);
      END_STATE();
    /* Single braces are not tokens here; only "{{" is. */
    case 18:
      if (lookahead == '{') ADVANCE(82);
      END_STATE();
    /* Entry for parse state 36, directly after a method, where a URL has to follow. Newline, end
       of input and separators are not tried, and '@' cannot be the first character, though it may
       appear later in the text. */
    case 19:
      if (lookahead == '{') ADVANCE(66);
      if (lookahead == 0xfeff) ADVANCE(62);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(19);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != '@') ADVANCE(69);
      END_STATE();
    /* Entry for the inside of "{{ }}" and for the name after '@'. An identifier starts with a
       letter or '_'; digits, '-' and '.' are allowed only from the second character on. */
    case 20:
      if (lookahead == '}') ADVANCE(21);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(20);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(49);
      END_STATE();
    case 21:
      if (lookahead == '}') ADVANCE(83);
      END_STATE();
    /* Entry for a path after "<" or ">>". Leading blanks are skipped here, in contrast to state 3,
       which has to carry inner blanks along in case more path text follows. */
    case 22:
      if (lookahead == 0xfeff) ADVANCE(96);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(22);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(97);
      END_STATE();
    /* "<@" has been read. Without a blank after it, this is not the start of an external body. */
    case 23:
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(95);
      END_STATE();
    /* Same role as state 3, entered after ordinary path text: blanks are held back from the token
       until a further character shows that the path goes on. */
    case 24:
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(97);
      END_STATE();
    /* The digit after the dot in a version. If it is missing, the mark set before the dot stands,
       and "HTTP/1." gives the token "HTTP/1". */
    case 25:
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(70);
      END_STATE();
    case 26:
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(72);
      END_STATE();
    /* Entry for the start of a line in the header part of a request. A newline found here is an
       empty line, and the parse table uses it to move on to the body. Header names are tested
       last, after the characters that have a special meaning. */
    case 27:
      if (eof) ADVANCE(35);
      if (lookahead == '\n') ADVANCE(101);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(42);
      if (lookahead == '&') ADVANCE(50);
      if (lookahead == '/') ADVANCE(10);
      if (lookahead == '>') ADVANCE(12);
      if (lookahead == '?') ADVANCE(50);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(27);
      if (set_contains(sym_header_name_character_set_1, 9, lookahead)) ADVANCE(75);
      END_STATE();
    /* Entry for the start of a section line, where a comment, separator, declaration, method or
       bare URL may stand. The generic URL test comes last and takes whatever the tests above it
       did not claim. */
    case 28:
      if (eof) ADVANCE(35);
      if (lookahead == '\n') ADVANCE(101);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(43);
      /* A '/' is ambiguous here: "/users" is a URL and "//users" a comment. State 60 settles it
         with the next character. */
      if (lookahead == '/') ADVANCE(60);
      if (lookahead == '@') ADVANCE(46);
      if (lookahead == '{') ADVANCE(66);
      if (lookahead == 0xfeff) ADVANCE(56);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(28);
      /* Capitals are tried as a method before the generic URL test, so "GET" at the start of a
         line becomes a method and not URL text. */
      if (('A' <= lookahead && lookahead <= 'Z')) ADVANCE(55);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(69);
      END_STATE();
    /* Entry for body lines. Blanks go to state 84 with ADVANCE and are not skipped, so the
       indentation of a body line stays part of its text. */
    case 29:
      if (eof) ADVANCE(35);
      ADVANCE_MAP(
        '\n', 101,
        '\r', 1,
        '#', 86,
        '<', 91,
        '>', 90,
        '\t', 84,
        '\f', 84,
        ' ', 84,
        0xfeff, 84,
      );
      /* Whatever is not special at this point starts ordinary body text, even a vertical tab. Only
         0, which also stands for the end of input, is left out. */
      if (lookahead != 0) ADVANCE(94);
      END_STATE();
    /* Entry for a header value, or a declared value that may be the last thing in a section.
       Leading blanks are skipped, so in "Accept: a" the value starts at "a". End of input, newline
       or "###" ends the value, which may then be empty. */
    case 30:
      if (eof) ADVANCE(35);
      if (lookahead == '\n') ADVANCE(101);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(79);
      if (lookahead == '{') ADVANCE(80);
      if (lookahead == 0xfeff) ADVANCE(76);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(30);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(81);
      END_STATE();
    /* Entry while a URL may still continue or be followed by an HTTP version. Both can begin with
       'H', so 'H' takes its own path through states that accept URL text and a version side by
       side. */
    case 31:
      if (eof) ADVANCE(35);
      if (lookahead == '\n') ADVANCE(101);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(59);
      if (lookahead == 'H') ADVANCE(65);
      if (lookahead == '{') ADVANCE(66);
      if (lookahead == 0xfeff) ADVANCE(58);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(31);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != '@') ADVANCE(69);
      END_STATE();
    /* Entry once the URL is complete: only a version, a newline, a separator or the end can
       follow. Anything else yields no token. */
    case 32:
      if (eof) ADVANCE(35);
      if (lookahead == '\n') ADVANCE(101);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(6);
      if (lookahead == 'H') ADVANCE(16);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(32);
      END_STATE();
    /* Not an entry state; it is reached from state 34 after a blank. By then query text is no
       longer possible, and only a newline, a separator or the end is accepted. */
    case 33:
      if (eof) ADVANCE(35);
      if (lookahead == '\n') ADVANCE(101);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(6);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(33);
      END_STATE();
    /* Entry directly after '?' or '&'. Query text must follow at once, because a blank moves to
       state 33, which has no text rule. A '?' that stands alone on its line is still a valid query
       continuation. */
    case 34:
      if (eof) ADVANCE(35);
      if (lookahead == '\n') ADVANCE(101);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(53);
      if (lookahead == 0xfeff) ADVANCE(51);
      /* SKIP goes to 33 and not back to 34. Looping here would let text after a blank be read as
         part of the query. */
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(33);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(54);
      END_STATE();
    /* Accepts the end of input as a token of its own, which the parser needs in order to reduce
       the last open nodes. */
    case 35:
      ACCEPT_TOKEN(ts_builtin_sym_end);
      END_STATE();
    /* Separator found where a value was expected. The branches to 36 and 39 both go on to the end
       of the line, so the whole line forms the token. */
    case 36:
      ACCEPT_TOKEN(sym_separator);
      if (lookahead == '{') ADVANCE(39);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(36);
      END_STATE();
    /* Separator found where query text was expected. Blanks lead to state 39 and other characters
       stay here, with the same result: the token runs to the end of the line. */
    case 37:
      ACCEPT_TOKEN(sym_separator);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(39);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(37);
      END_STATE();
    /* Separator found at the start of a section line or where URL text was expected. As in state
       37, both branches keep accepting to the end of the line. */
    case 38:
      ACCEPT_TOKEN(sym_separator);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '{') ADVANCE(39);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(38);
      END_STATE();
    /* Common tail of the separator states. The line break is not consumed, so a newline token
       follows the separator. */
    case 39:
      ACCEPT_TOKEN(sym_separator);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(39);
      END_STATE();
    /* "##" so far. One more '#' turns the comment into a separator, while any other character
       makes it a comment for good: "## x" is a comment and "### x" a separator. */
    case 40:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '#') ADVANCE(39);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(45);
      END_STATE();
    /* "##" at the start of a section line. It makes the same decision as state 40. */
    case 41:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '#') ADVANCE(38);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '{') ADVANCE(45);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(44);
      END_STATE();
    /* A single '#', already a complete comment by itself. The path 42, 40, 39 reads "###" and
       changes the accepted symbol from comment to separator on the third character. */
    case 42:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '#') ADVANCE(40);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(45);
      END_STATE();
    /* The same decision as state 42, entered from state 28. The characters that could not continue
       a URL token are listed apart, but they also lead to a comment. */
    case 43:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '#') ADVANCE(41);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '{') ADVANCE(45);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(44);
      END_STATE();
    /* Comment text, reached after '#' or after "//". It accepts up to the end of the line, just as
       state 45 does. */
    case 44:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '{') ADVANCE(45);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(44);
      END_STATE();
    case 45:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(45);
      END_STATE();
    /* '@' as the start of a variable declaration. It is accepted alone, and the name is read by a
       separate call in lexer state 20. */
    case 46:
      ACCEPT_TOKEN(anon_sym_AT);
      END_STATE();
    case 47:
      ACCEPT_TOKEN(anon_sym_AT);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    case 48:
      ACCEPT_TOKEN(anon_sym_EQ);
      END_STATE();
    /* Takes letters, digits, '_', '-' and '.', so "base-url.v2" is one identifier. A blank or '}'
       ends it, which is why "{{host}}" splits into three tokens. */
    case 49:
      ACCEPT_TOKEN(sym_identifier);
      if (lookahead == '-' ||
          lookahead == '.' ||
          ('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(49);
      END_STATE();
    /* Either '?' or '&'. The parse table does not tell them apart, so a line may start with '&'
       even if no '?' came before it. */
    case 50:
      ACCEPT_TOKEN(aux_sym_query_continuation_token1);
      END_STATE();
    case 51:
      ACCEPT_TOKEN(sym__url_rest);
      if (lookahead == '#') ADVANCE(53);
      if (lookahead == 0xfeff) ADVANCE(51);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(54);
      END_STATE();
    /* "##" where query text was expected. A third '#' gives a separator, so "###" ends the request
       and is not read as text. */
    case 52:
      ACCEPT_TOKEN(sym__url_rest);
      if (lookahead == '#') ADVANCE(37);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(54);
      END_STATE();
    case 53:
      ACCEPT_TOKEN(sym__url_rest);
      if (lookahead == '#') ADVANCE(52);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(54);
      END_STATE();
    /* Query text runs to the next blank or line break. '{' is not a stop character here, unlike in
       state 69, so "id={{x}}" stays one text token and holds no variable node. */
    case 54:
      ACCEPT_TOKEN(sym__url_rest);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(54);
      END_STATE();
    /* Any run of capital letters is a method; there is no list of known ones. The run ends at the
       first other character, so "GET" is accepted and the blank after it is left for the next
       call. */
    case 55:
      ACCEPT_TOKEN(sym_method);
      if (('A' <= lookahead && lookahead <= 'Z')) ADVANCE(55);
      END_STATE();
    case 56:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '#') ADVANCE(43);
      if (lookahead == '/') ADVANCE(60);
      if (lookahead == '@') ADVANCE(47);
      if (lookahead == '{') ADVANCE(66);
      if (lookahead == 0xfeff) ADVANCE(56);
      if (('A' <= lookahead && lookahead <= 'Z')) ADVANCE(55);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(69);
      END_STATE();
    /* "##" where URL text may stand. A third '#' makes a separator, anything else that is not a
       blank or '{' continues the URL. */
    case 57:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '#') ADVANCE(38);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    case 58:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '#') ADVANCE(59);
      if (lookahead == '@') ADVANCE(69);
      if (lookahead == 'H') ADVANCE(65);
      if (lookahead == '{') ADVANCE(66);
      if (lookahead == 0xfeff) ADVANCE(58);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(69);
      END_STATE();
    /* A single '#' is valid URL text. The test for "###" applies only at the start of a token,
       since state 69 passes over '#' like any other character. */
    case 59:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '#') ADVANCE(57);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    /* A '/' that starts a section line. A second '/' switches to a comment, and other characters
       go on as URL text. A "//" further inside a URL is not affected, because state 69 has no such
       test. */
    case 60:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '/') ADVANCE(44);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    /* "HTTP" was read where a URL may continue. With '/' the version path goes on; with another
       character the text falls back to plain URL text, so "HTTPS" is a URL. */
    case 61:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '/') ADVANCE(67);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    case 62:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '@') ADVANCE(69);
      if (lookahead == '{') ADVANCE(66);
      if (lookahead == 0xfeff) ADVANCE(62);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(69);
      END_STATE();
    /* Together with states 65, 64 and 61, this state accepts URL text at every step, so leaving
       the "HTTP/" path early loses nothing: "HTML" takes 'H' and 'T' on this path and ends as one
       text token. */
    case 63:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == 'P') ADVANCE(61);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    case 64:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == 'T') ADVANCE(63);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    case 65:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == 'T') ADVANCE(64);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    /* A single '{' is a text token of one character, and a second one replaces it by "{{". There
       is no branch to state 69, so text after a lone '{' is read as a token of its own. */
    case 66:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '{') ADVANCE(82);
      END_STATE();
    /* "HTTP/" so far. A digit changes the token to a version, while other characters keep it as
       URL text. */
    case 67:
      ACCEPT_TOKEN(sym__url_text);
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(71);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    /* "HTTP/1." so far. With a digit the version is complete. Without one the longer text is
       accepted as URL text, which replaces the shorter version match from state 71. */
    case 68:
      ACCEPT_TOKEN(sym__url_text);
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(70);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    /* Main loop for URL text. It stops at blanks, line breaks and '{'. Stopping at '{' lets
       variables be cut out: "/a/{{id}}/b" gives the text "/a/", then "{{", an identifier and "}}",
       then the text "/b". */
    case 69:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(69);
      END_STATE();
    /* Full version with a digit on both sides of the dot. Nothing further is consumed, so each
       part is a single digit. */
    case 70:
      ACCEPT_TOKEN(sym_http_version);
      END_STATE();
    /* A version without a dot, such as "HTTP/2", is already complete. A dot goes to state 68,
       where the text may still turn out to be a URL. */
    case 71:
      ACCEPT_TOKEN(sym_http_version);
      if (lookahead == '.') ADVANCE(68);
      END_STATE();
    /* Same as state 71, but entered from state 32, where URL text is no longer possible. The dot
       therefore leads to state 25, which accepts only a digit. */
    case 72:
      ACCEPT_TOKEN(sym_http_version);
      if (lookahead == '.') ADVANCE(25);
      END_STATE();
    case 73:
      ACCEPT_TOKEN(anon_sym_COLON);
      END_STATE();
    /* Header name that began with a lower case letter or '_', reached from entry state 0. The
       characters that an identifier could not contain move on to state 75, but both states accept
       the same symbol. */
    case 74:
      ACCEPT_TOKEN(sym_header_name);
      if (lookahead == '!' ||
          ('$' <= lookahead && lookahead <= '\'') ||
          lookahead == '*' ||
          lookahead == '+' ||
          lookahead == '^' ||
          lookahead == '`' ||
          lookahead == '|' ||
          lookahead == '~') ADVANCE(75);
      if (lookahead == '-' ||
          lookahead == '.' ||
          ('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          ('_' <= lookahead && lookahead <= 'z')) ADVANCE(74);
      END_STATE();
    /* Loops over the allowed set. In "Accept: a" it stops at ':', which the next call accepts as
       its own token. */
    case 75:
      ACCEPT_TOKEN(sym_header_name);
      if (set_contains(sym_header_name_character_set_1, 9, lookahead)) ADVANCE(75);
      END_STATE();
    /* A byte order mark at the start of a value. Further marks and blanks stay here, and '{' or
       '#' are still checked, so variables and separators are found after it too. */
    case 76:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == 0x0b) ADVANCE(81);
      if (lookahead == '#') ADVANCE(79);
      if (lookahead == '{') ADVANCE(80);
      if (lookahead == 0xfeff) ADVANCE(76);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(76);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(81);
      END_STATE();
    case 77:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == 0x0b) ADVANCE(81);
      if (lookahead == '{') ADVANCE(80);
      if (lookahead == 0xfeff) ADVANCE(77);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(77);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(81);
      END_STATE();
    /* "##" at the start of a value. Only a third '#' makes it a separator, so a value such as
       "##a" remains text. */
    case 78:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == '#') ADVANCE(36);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '{') ADVANCE(81);
      END_STATE();
    /* '#' at the start of a value. There are no comments inside values, so "#fff" is kept whole as
       text. */
    case 79:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == '#') ADVANCE(78);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '{') ADVANCE(81);
      END_STATE();
    /* A lone '{' in a value is text, and "{{" opens a variable. As in state 66, the text after a
       lone '{' forms a separate token. */
    case 80:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == '{') ADVANCE(82);
      END_STATE();
    /* Value text includes blanks and ends at a line break or '{'. "Bearer {{token}}" gives the
       text "Bearer " with its blank, then the variable. Blanks at the end of the line stay in the
       text as well. */
    case 81:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '{') ADVANCE(81);
      END_STATE();
    /* Accepting "{{" makes the parser shift to a state that uses lexer state 20, so what follows
       is read as an identifier and no longer as text. */
    case 82:
      ACCEPT_TOKEN(anon_sym_LBRACE_LBRACE);
      END_STATE();
    case 83:
      ACCEPT_TOKEN(anon_sym_RBRACE_RBRACE);
      END_STATE();
    /* Only blanks so far in a body line. The special characters are still checked, so an indented
       "###", "<" or ">" works as it does in the first column. */
    case 84:
      ACCEPT_TOKEN(sym__body_line);
      /* A line of blanks that ends in a line break becomes one newline token that covers the
         blanks. If the input ends first, the blanks are accepted as body text. */
      ADVANCE_MAP(
        '\n', 101,
        '\r', 1,
        '#', 86,
        '<', 91,
        '>', 90,
        '\t', 84,
        '\f', 84,
        ' ', 84,
        0xfeff, 84,
      );
      if (lookahead != 0) ADVANCE(94);
      END_STATE();
    /* "##" in a body line. A third '#' ends the body with a separator; otherwise the line is
       ordinary text. */
    case 85:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '#') ADVANCE(39);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(94);
      END_STATE();
    /* There are no comments in a body, so a line such as "# title" is body text. Only "###" has a
       meaning here. */
    case 86:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '#') ADVANCE(85);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(94);
      END_STATE();
    /* ">" and "{" were read in a body, with or without blanks between them. Only '%' continues
       towards a handler; other text makes the line ordinary body text. */
    case 87:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '%') ADVANCE(89);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(94);
      END_STATE();
    /* A '%' inside a possible handler in a body, with '}' closing it. As long as the scan is on
       the first line, the text read so far is also accepted as a body line. */
    case 88:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '%') ADVANCE(88);
      if (lookahead == '}') ADVANCE(98);
      /* Leaving the first line leads to a state that accepts nothing. The mark stays at the end of
         that line, so if "%}" never comes, the token is just the first line as body text. */
      if (lookahead == '\n' ||
          lookahead == '\r') ADVANCE(9);
      if (lookahead != 0) ADVANCE(89);
      END_STATE();
    /* Inside a possible handler, first line only. It accepts body text as a fallback, while states
       8 and 9 carry the search for "%}" over the following lines. */
    case 89:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '%') ADVANCE(88);
      if (lookahead == '\n' ||
          lookahead == '\r') ADVANCE(9);
      if (lookahead != 0) ADVANCE(89);
      END_STATE();
    /* '>' in a body line may start a redirect, a handler or plain text. Each path accepts body
       text until the special form is complete, so "> quoted" stays text. */
    case 90:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '>') ADVANCE(100);
      if (lookahead == '{') ADVANCE(87);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(92);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(94);
      END_STATE();
    /* '<' starts an external body only if a blank or "@ " follows. Markup such as "<div>" goes to
       state 94 and is kept as body text. */
    case 91:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '@') ADVANCE(93);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(95);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(94);
      END_STATE();
    /* Blanks after '>' in a body. A '{' may still open a handler, and any other character makes
       the line text. */
    case 92:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '{') ADVANCE(87);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(92);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(94);
      END_STATE();
    /* "<@" in a body. With a blank it becomes the external body token, and with anything else, as
       in "<@x", it is text. */
    case 93:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(95);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(94);
      END_STATE();
    /* The rest of a body line. The line break is left out, so the parser sees body text and
       newline as separate tokens. */
    case 94:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(94);
      END_STATE();
    /* The token includes the blank after '<' or "<@". Further blanks before the path are skipped
       by state 22. */
    case 95:
      ACCEPT_TOKEN(aux_sym_external_body_token1);
      END_STATE();
    /* A byte order mark at the start of a path. It accepts a path and otherwise branches as state
       3 does. */
    case 96:
      ACCEPT_TOKEN(sym_path);
      if (lookahead == 0x0b) ADVANCE(24);
      if (lookahead == 0xfeff) ADVANCE(96);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(3);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(97);
      END_STATE();
    /* Path text. A blank leads to state 24, which accepts nothing, so the mark stays behind the
       last character that is not a blank. */
    case 97:
      ACCEPT_TOKEN(sym_path);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(97);
      END_STATE();
    /* The whole handler, from '>' to "%}", is one token. The script inside it is not parsed
       further. */
    case 98:
      ACCEPT_TOKEN(sym_response_handler);
      END_STATE();
    case 99:
      ACCEPT_TOKEN(aux_sym_response_redirect_token1);
      END_STATE();
    /* ">>" is complete here, and a '!' directly after it is taken into the same token. The path is
       read by a later call. */
    case 100:
      ACCEPT_TOKEN(aux_sym_response_redirect_token1);
      if (lookahead == '!') ADVANCE(99);
      END_STATE();
    /* A line break is a real token and is not skipped, because the grammar depends on lines: an
       empty line separates headers from the body. */
    case 101:
      ACCEPT_TOKEN(sym__newline);
      END_STATE();
    /* Covers state numbers that have no case. The parse states in ts_lex_modes name only existing
       cases. */
    default:
      return false;
  }
}

/* Chooses the lexer entry state for each parse state, which is how the same characters can mean
   different things. After a method, parse state 36 uses lexer state 19 and reads URL text; after
   the empty line, parse state 8 uses lexer state 29 and reads body lines. The entry case must be
   able to produce all tokens for which the parse state has actions, otherwise those actions cannot
   be reached. */
static const TSLexMode ts_lex_modes[STATE_COUNT] = {
  [0] = {.lex_state = 0},
  [1] = {.lex_state = 28},
  [2] = {.lex_state = 28},
  [3] = {.lex_state = 28},
  [4] = {.lex_state = 27},
  [5] = {.lex_state = 28},
  [6] = {.lex_state = 27},
  [7] = {.lex_state = 27},
  [8] = {.lex_state = 29},
  [9] = {.lex_state = 27},
  [10] = {.lex_state = 27},
  [11] = {.lex_state = 29},
  [12] = {.lex_state = 29},
  [13] = {.lex_state = 27},
  [14] = {.lex_state = 29},
  [15] = {.lex_state = 27},
  [16] = {.lex_state = 27},
  [17] = {.lex_state = 29},
  [18] = {.lex_state = 29},
  [19] = {.lex_state = 29},
  [20] = {.lex_state = 29},
  [21] = {.lex_state = 29},
  [22] = {.lex_state = 29},
  [23] = {.lex_state = 30},
  [24] = {.lex_state = 31},
  [25] = {.lex_state = 30},
  [26] = {.lex_state = 4},
  [27] = {.lex_state = 28},
  [28] = {.lex_state = 31},
  [29] = {.lex_state = 30},
  [30] = {.lex_state = 30},
  [31] = {.lex_state = 29},
  [32] = {.lex_state = 29},
  [33] = {.lex_state = 31},
  [34] = {.lex_state = 31},
  [35] = {.lex_state = 2},
  [36] = {.lex_state = 19},
  [37] = {.lex_state = 32},
  [38] = {.lex_state = 32},
  [39] = {.lex_state = 30},
  [40] = {.lex_state = 30},
  [41] = {.lex_state = 2},
  [42] = {.lex_state = 2},
  [43] = {.lex_state = 0},
  [44] = {.lex_state = 0},
  [45] = {.lex_state = 0},
  [46] = {.lex_state = 0},
  [47] = {.lex_state = 0},
  [48] = {.lex_state = 0},
  [49] = {.lex_state = 0},
  [50] = {.lex_state = 34},
  [51] = {.lex_state = 2},
  [52] = {.lex_state = 0},
  [53] = {.lex_state = 0},
  [54] = {.lex_state = 0},
  [55] = {.lex_state = 0},
  [56] = {.lex_state = 0},
  [57] = {.lex_state = 0},
  [58] = {.lex_state = 0},
  [59] = {.lex_state = 0},
  [60] = {.lex_state = 0},
  [61] = {.lex_state = 2},
  [62] = {.lex_state = 0},
  [63] = {.lex_state = 0},
  [64] = {.lex_state = 0},
  [65] = {.lex_state = 20},
  [66] = {.lex_state = 0},
  [67] = {.lex_state = 0},
  [68] = {.lex_state = 0},
  [69] = {.lex_state = 0},
  [70] = {.lex_state = 0},
  [71] = {.lex_state = 0},
  [72] = {.lex_state = 0},
  [73] = {.lex_state = 20},
  [74] = {.lex_state = 0},
  [75] = {.lex_state = 20},
  [76] = {.lex_state = 0},
  [77] = {.lex_state = 22},
  [78] = {.lex_state = 0},
  [79] = {.lex_state = 0},
  [80] = {.lex_state = 0},
  [81] = {.lex_state = 22},
  [82] = {.lex_state = 0},
  [83] = {.lex_state = 20},
  [84] = {.lex_state = 0},
  [85] = {.lex_state = 22},
  [86] = {.lex_state = 0},
  [87] = {.lex_state = 0},
  [88] = {.lex_state = 20},
};

/* Full rows, indexed by state and symbol. For terminals the cell is an index into
   ts_parse_actions, for nonterminals it is the state to enter after a reduction. Cells that are
   not listed are 0, which selects the empty action list and means a syntax error. Row 0 is the
   recovery state: its listed tokens all map to RECOVER. Row 1 is the start state: a method takes
   ACTIONS(11), which shifts to state 36, and a finished document goes to state 78. */
static const uint16_t ts_parse_table[LARGE_STATE_COUNT][SYMBOL_COUNT] = {
  [0] = {
    [ts_builtin_sym_end] = ACTIONS(1),
    [sym_separator] = ACTIONS(1),
    [sym_comment] = ACTIONS(1),
    [anon_sym_AT] = ACTIONS(1),
    [anon_sym_EQ] = ACTIONS(1),
    [sym_identifier] = ACTIONS(1),
    [aux_sym_query_continuation_token1] = ACTIONS(1),
    [sym_method] = ACTIONS(1),
    [anon_sym_COLON] = ACTIONS(1),
    [sym_header_name] = ACTIONS(1),
    [anon_sym_LBRACE_LBRACE] = ACTIONS(1),
    [anon_sym_RBRACE_RBRACE] = ACTIONS(1),
    [aux_sym_external_body_token1] = ACTIONS(1),
    [sym_response_handler] = ACTIONS(1),
    [aux_sym_response_redirect_token1] = ACTIONS(1),
    [sym__newline] = ACTIONS(1),
  },
  [1] = {
    [sym_document] = STATE(78),
    [sym__section] = STATE(57),
    [sym__preamble_line] = STATE(3),
    [sym__last] = STATE(57),
    [sym_variable_declaration] = STATE(52),
    [sym_request] = STATE(57),
    [sym_target_url] = STATE(37),
    [sym_variable] = STATE(28),
    [aux_sym_document_repeat1] = STATE(59),
    [aux_sym__section_repeat1] = STATE(3),
    [aux_sym_target_url_repeat1] = STATE(28),
    [ts_builtin_sym_end] = ACTIONS(3),
    [sym_separator] = ACTIONS(5),
    [sym_comment] = ACTIONS(7),
    [anon_sym_AT] = ACTIONS(9),
    [sym_method] = ACTIONS(11),
    [sym__url_text] = ACTIONS(13),
    [anon_sym_LBRACE_LBRACE] = ACTIONS(15),
    [sym__newline] = ACTIONS(17),
  },
};

/* Packed rows for states 2 to 88. A row starts with its number of groups; each group is a value, a
   symbol count and that many symbols, and the value applies to each of them. State 76 at offset
   1141 reads 1, ACTIONS(291), 1, anon_sym_COLON: after a header name only a colon is valid, and it
   shifts to state 23. ACTIONS and STATE values share the same slots, and the symbol id tells which
   is meant. A wrong count would shift the reading of the rest of the row. */
static const uint16_t ts_small_parse_table[] = {
  [0] = 13,
    ACTIONS(7), 1,
      sym_comment,
    ACTIONS(9), 1,
      anon_sym_AT,
    ACTIONS(11), 1,
      sym_method,
    ACTIONS(13), 1,
      sym__url_text,
    ACTIONS(15), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(17), 1,
      sym__newline,
    ACTIONS(19), 1,
      ts_builtin_sym_end,
    ACTIONS(21), 1,
      sym_separator,
    STATE(37), 1,
      sym_target_url,
    STATE(52), 1,
      sym_variable_declaration,
    STATE(3), 2,
      sym__preamble_line,
      aux_sym__section_repeat1,
    STATE(28), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
    STATE(69), 3,
      sym__section,
      sym__last,
      sym_request,
  [44] = 13,
    ACTIONS(7), 1,
      sym_comment,
    ACTIONS(9), 1,
      anon_sym_AT,
    ACTIONS(11), 1,
      sym_method,
    ACTIONS(13), 1,
      sym__url_text,
    ACTIONS(15), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(23), 1,
      ts_builtin_sym_end,
    ACTIONS(25), 1,
      sym_separator,
    ACTIONS(27), 1,
      sym__newline,
    STATE(37), 1,
      sym_target_url,
    STATE(52), 1,
      sym_variable_declaration,
    STATE(5), 2,
      sym__preamble_line,
      aux_sym__section_repeat1,
    STATE(28), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
    STATE(71), 2,
      sym__last,
      sym_request,
  [87] = 8,
    ACTIONS(31), 1,
      sym_comment,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(37), 1,
      sym_response_handler,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(41), 1,
      sym__newline,
    ACTIONS(29), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [115] = 7,
    ACTIONS(43), 1,
      ts_builtin_sym_end,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(50), 1,
      anon_sym_AT,
    ACTIONS(53), 1,
      sym__newline,
    STATE(80), 1,
      sym_variable_declaration,
    STATE(5), 2,
      sym__preamble_line,
      aux_sym__section_repeat1,
    ACTIONS(45), 4,
      sym_separator,
      sym_method,
      sym__url_text,
      anon_sym_LBRACE_LBRACE,
  [141] = 8,
    ACTIONS(31), 1,
      sym_comment,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(37), 1,
      sym_response_handler,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(58), 1,
      sym__newline,
    ACTIONS(56), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [169] = 8,
    ACTIONS(31), 1,
      sym_comment,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(37), 1,
      sym_response_handler,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(62), 1,
      sym__newline,
    ACTIONS(60), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [197] = 7,
    ACTIONS(64), 1,
      ts_builtin_sym_end,
    ACTIONS(66), 1,
      sym_separator,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    STATE(70), 1,
      sym_body,
    ACTIONS(68), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(22), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [223] = 8,
    ACTIONS(31), 1,
      sym_comment,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(37), 1,
      sym_response_handler,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(74), 1,
      sym__newline,
    ACTIONS(64), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [251] = 8,
    ACTIONS(31), 1,
      sym_comment,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(37), 1,
      sym_response_handler,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(78), 1,
      sym__newline,
    ACTIONS(76), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [279] = 7,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(80), 1,
      ts_builtin_sym_end,
    ACTIONS(82), 1,
      sym_separator,
    STATE(72), 1,
      sym_body,
    ACTIONS(68), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(22), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [305] = 7,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(84), 1,
      ts_builtin_sym_end,
    ACTIONS(86), 1,
      sym_separator,
    STATE(74), 1,
      sym_body,
    ACTIONS(68), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(22), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [331] = 8,
    ACTIONS(31), 1,
      sym_comment,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(37), 1,
      sym_response_handler,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(88), 1,
      sym__newline,
    ACTIONS(80), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [359] = 7,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(90), 1,
      ts_builtin_sym_end,
    ACTIONS(92), 1,
      sym_separator,
    STATE(63), 1,
      sym_body,
    ACTIONS(68), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(22), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [385] = 8,
    ACTIONS(31), 1,
      sym_comment,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(37), 1,
      sym_response_handler,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(94), 1,
      sym__newline,
    ACTIONS(84), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [413] = 8,
    ACTIONS(31), 1,
      sym_comment,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(37), 1,
      sym_response_handler,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(98), 1,
      sym__newline,
    ACTIONS(96), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [441] = 7,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(100), 1,
      ts_builtin_sym_end,
    ACTIONS(102), 1,
      sym_separator,
    STATE(68), 1,
      sym_body,
    ACTIONS(68), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(22), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [467] = 7,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(104), 1,
      ts_builtin_sym_end,
    ACTIONS(106), 1,
      sym_separator,
    STATE(67), 1,
      sym_body,
    ACTIONS(68), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(22), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [493] = 7,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(96), 1,
      ts_builtin_sym_end,
    ACTIONS(108), 1,
      sym_separator,
    STATE(66), 1,
      sym_body,
    ACTIONS(68), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(22), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [519] = 7,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(110), 1,
      ts_builtin_sym_end,
    ACTIONS(112), 1,
      sym_separator,
    STATE(64), 1,
      sym_body,
    ACTIONS(68), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(22), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [545] = 6,
    ACTIONS(114), 1,
      ts_builtin_sym_end,
    ACTIONS(116), 1,
      sym_separator,
    ACTIONS(121), 1,
      aux_sym_external_body_token1,
    ACTIONS(124), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(118), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(21), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [568] = 6,
    ACTIONS(70), 1,
      aux_sym_external_body_token1,
    ACTIONS(72), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(127), 1,
      ts_builtin_sym_end,
    ACTIONS(129), 1,
      sym_separator,
    ACTIONS(131), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(21), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [591] = 6,
    ACTIONS(133), 1,
      ts_builtin_sym_end,
    ACTIONS(137), 1,
      sym__value_text,
    ACTIONS(139), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(55), 1,
      sym_value,
    ACTIONS(135), 2,
      sym_separator,
      sym__newline,
    STATE(29), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [612] = 5,
    ACTIONS(141), 1,
      ts_builtin_sym_end,
    ACTIONS(145), 1,
      sym__url_text,
    ACTIONS(148), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(24), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
    ACTIONS(143), 3,
      sym_separator,
      sym_http_version,
      sym__newline,
  [631] = 6,
    ACTIONS(137), 1,
      sym__value_text,
    ACTIONS(139), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(151), 1,
      ts_builtin_sym_end,
    STATE(56), 1,
      sym_value,
    ACTIONS(153), 2,
      sym_separator,
      sym__newline,
    STATE(29), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [652] = 5,
    ACTIONS(33), 1,
      aux_sym_query_continuation_token1,
    ACTIONS(35), 1,
      sym_header_name,
    ACTIONS(39), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(37), 2,
      sym_comment,
      sym_response_handler,
    STATE(53), 3,
      sym_query_continuation,
      sym_header,
      sym_response_redirect,
  [671] = 2,
    ACTIONS(155), 1,
      ts_builtin_sym_end,
    ACTIONS(157), 7,
      sym_separator,
      sym_comment,
      anon_sym_AT,
      sym_method,
      sym__url_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [684] = 5,
    ACTIONS(15), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(159), 1,
      ts_builtin_sym_end,
    ACTIONS(163), 1,
      sym__url_text,
    STATE(24), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
    ACTIONS(161), 3,
      sym_separator,
      sym_http_version,
      sym__newline,
  [703] = 5,
    ACTIONS(139), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(165), 1,
      ts_builtin_sym_end,
    ACTIONS(169), 1,
      sym__value_text,
    ACTIONS(167), 2,
      sym_separator,
      sym__newline,
    STATE(30), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [721] = 5,
    ACTIONS(171), 1,
      ts_builtin_sym_end,
    ACTIONS(175), 1,
      sym__value_text,
    ACTIONS(178), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(173), 2,
      sym_separator,
      sym__newline,
    STATE(30), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [739] = 2,
    ACTIONS(181), 1,
      ts_builtin_sym_end,
    ACTIONS(183), 6,
      sym_separator,
      sym__body_line,
      aux_sym_external_body_token1,
      sym_response_handler,
      aux_sym_response_redirect_token1,
      sym__newline,
  [751] = 2,
    ACTIONS(185), 1,
      ts_builtin_sym_end,
    ACTIONS(187), 6,
      sym_separator,
      sym__body_line,
      aux_sym_external_body_token1,
      sym_response_handler,
      aux_sym_response_redirect_token1,
      sym__newline,
  [763] = 2,
    ACTIONS(189), 1,
      ts_builtin_sym_end,
    ACTIONS(191), 5,
      sym_separator,
      sym__url_text,
      sym_http_version,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [774] = 2,
    ACTIONS(193), 1,
      ts_builtin_sym_end,
    ACTIONS(195), 5,
      sym_separator,
      sym__url_text,
      sym_http_version,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [785] = 5,
    ACTIONS(153), 1,
      sym__newline,
    ACTIONS(197), 1,
      sym__value_text,
    ACTIONS(199), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(56), 1,
      sym_value,
    STATE(41), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [802] = 4,
    ACTIONS(13), 1,
      sym__url_text,
    ACTIONS(15), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(38), 1,
      sym_target_url,
    STATE(28), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
  [816] = 4,
    ACTIONS(203), 1,
      sym_http_version,
    ACTIONS(205), 1,
      sym__newline,
    STATE(45), 1,
      aux_sym_request_repeat1,
    ACTIONS(201), 2,
      ts_builtin_sym_end,
      sym_separator,
  [830] = 4,
    ACTIONS(209), 1,
      sym_http_version,
    ACTIONS(211), 1,
      sym__newline,
    STATE(48), 1,
      aux_sym_request_repeat1,
    ACTIONS(207), 2,
      ts_builtin_sym_end,
      sym_separator,
  [844] = 2,
    ACTIONS(189), 1,
      ts_builtin_sym_end,
    ACTIONS(191), 4,
      sym_separator,
      sym__value_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [854] = 2,
    ACTIONS(193), 1,
      ts_builtin_sym_end,
    ACTIONS(195), 4,
      sym_separator,
      sym__value_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [864] = 4,
    ACTIONS(167), 1,
      sym__newline,
    ACTIONS(199), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(213), 1,
      sym__value_text,
    STATE(42), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [878] = 4,
    ACTIONS(173), 1,
      sym__newline,
    ACTIONS(215), 1,
      sym__value_text,
    ACTIONS(218), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(42), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [892] = 3,
    ACTIONS(223), 1,
      sym__newline,
    STATE(47), 1,
      aux_sym_request_repeat1,
    ACTIONS(221), 2,
      ts_builtin_sym_end,
      sym_separator,
  [903] = 3,
    ACTIONS(227), 1,
      sym__newline,
    STATE(44), 1,
      aux_sym_request_repeat1,
    ACTIONS(225), 2,
      ts_builtin_sym_end,
      sym_separator,
  [914] = 3,
    ACTIONS(230), 1,
      sym__newline,
    STATE(44), 1,
      aux_sym_request_repeat1,
    ACTIONS(29), 2,
      ts_builtin_sym_end,
      sym_separator,
  [925] = 3,
    ACTIONS(232), 1,
      sym__newline,
    STATE(44), 1,
      aux_sym_request_repeat1,
    ACTIONS(76), 2,
      ts_builtin_sym_end,
      sym_separator,
  [936] = 3,
    ACTIONS(234), 1,
      sym__newline,
    STATE(44), 1,
      aux_sym_request_repeat1,
    ACTIONS(60), 2,
      ts_builtin_sym_end,
      sym_separator,
  [947] = 3,
    ACTIONS(236), 1,
      sym__newline,
    STATE(44), 1,
      aux_sym_request_repeat1,
    ACTIONS(56), 2,
      ts_builtin_sym_end,
      sym_separator,
  [958] = 3,
    ACTIONS(240), 1,
      sym__newline,
    STATE(46), 1,
      aux_sym_request_repeat1,
    ACTIONS(238), 2,
      ts_builtin_sym_end,
      sym_separator,
  [969] = 3,
    ACTIONS(242), 1,
      ts_builtin_sym_end,
    ACTIONS(246), 1,
      sym__url_rest,
    ACTIONS(244), 2,
      sym_separator,
      sym__newline,
  [980] = 1,
    ACTIONS(195), 3,
      sym__value_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [986] = 2,
    ACTIONS(250), 1,
      sym__newline,
    ACTIONS(248), 2,
      ts_builtin_sym_end,
      sym_separator,
  [994] = 1,
    ACTIONS(225), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [1000] = 3,
    ACTIONS(252), 1,
      ts_builtin_sym_end,
    ACTIONS(254), 1,
      sym_separator,
    STATE(54), 1,
      aux_sym_document_repeat1,
  [1010] = 1,
    ACTIONS(257), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [1016] = 1,
    ACTIONS(259), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [1022] = 3,
    ACTIONS(261), 1,
      ts_builtin_sym_end,
    ACTIONS(263), 1,
      sym_separator,
    STATE(58), 1,
      aux_sym_document_repeat1,
  [1032] = 3,
    ACTIONS(263), 1,
      sym_separator,
    ACTIONS(265), 1,
      ts_builtin_sym_end,
    STATE(54), 1,
      aux_sym_document_repeat1,
  [1042] = 3,
    ACTIONS(261), 1,
      ts_builtin_sym_end,
    ACTIONS(263), 1,
      sym_separator,
    STATE(54), 1,
      aux_sym_document_repeat1,
  [1052] = 1,
    ACTIONS(267), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [1058] = 1,
    ACTIONS(191), 3,
      sym__value_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [1064] = 1,
    ACTIONS(181), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [1070] = 1,
    ACTIONS(269), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1075] = 1,
    ACTIONS(271), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1080] = 2,
    ACTIONS(273), 1,
      sym_identifier,
    ACTIONS(275), 1,
      anon_sym_RBRACE_RBRACE,
  [1087] = 1,
    ACTIONS(110), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1092] = 1,
    ACTIONS(277), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1097] = 1,
    ACTIONS(279), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1102] = 1,
    ACTIONS(252), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1107] = 1,
    ACTIONS(90), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1112] = 1,
    ACTIONS(281), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1117] = 1,
    ACTIONS(100), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1122] = 2,
    ACTIONS(283), 1,
      sym_identifier,
    ACTIONS(285), 1,
      anon_sym_RBRACE_RBRACE,
  [1129] = 1,
    ACTIONS(104), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1134] = 2,
    ACTIONS(287), 1,
      sym_identifier,
    ACTIONS(289), 1,
      anon_sym_RBRACE_RBRACE,
  [1141] = 1,
    ACTIONS(291), 1,
      anon_sym_COLON,
  [1145] = 1,
    ACTIONS(293), 1,
      sym_path,
  [1149] = 1,
    ACTIONS(295), 1,
      ts_builtin_sym_end,
  [1153] = 1,
    ACTIONS(297), 1,
      anon_sym_EQ,
  [1157] = 1,
    ACTIONS(250), 1,
      sym__newline,
  [1161] = 1,
    ACTIONS(299), 1,
      sym_path,
  [1165] = 1,
    ACTIONS(301), 1,
      anon_sym_RBRACE_RBRACE,
  [1169] = 1,
    ACTIONS(303), 1,
      sym_identifier,
  [1173] = 1,
    ACTIONS(305), 1,
      anon_sym_EQ,
  [1177] = 1,
    ACTIONS(307), 1,
      sym_path,
  [1181] = 1,
    ACTIONS(309), 1,
      anon_sym_RBRACE_RBRACE,
  [1185] = 1,
    ACTIONS(311), 1,
      anon_sym_RBRACE_RBRACE,
  [1189] = 1,
    ACTIONS(313), 1,
      sym_identifier,
};

/* Start offset of each packed row. Offsets follow from the row sizes: state 2 has 13 groups with
   17 symbols, so it takes 1 + 13 * 2 + 17 = 44 slots, and state 3 starts at 44. Adding one symbol
   to a row moves the offsets of the rows after it. */
static const uint32_t ts_small_parse_table_map[] = {
  [SMALL_STATE(2)] = 0,
  [SMALL_STATE(3)] = 44,
  [SMALL_STATE(4)] = 87,
  [SMALL_STATE(5)] = 115,
  [SMALL_STATE(6)] = 141,
  [SMALL_STATE(7)] = 169,
  [SMALL_STATE(8)] = 197,
  [SMALL_STATE(9)] = 223,
  [SMALL_STATE(10)] = 251,
  [SMALL_STATE(11)] = 279,
  [SMALL_STATE(12)] = 305,
  [SMALL_STATE(13)] = 331,
  [SMALL_STATE(14)] = 359,
  [SMALL_STATE(15)] = 385,
  [SMALL_STATE(16)] = 413,
  [SMALL_STATE(17)] = 441,
  [SMALL_STATE(18)] = 467,
  [SMALL_STATE(19)] = 493,
  [SMALL_STATE(20)] = 519,
  [SMALL_STATE(21)] = 545,
  [SMALL_STATE(22)] = 568,
  [SMALL_STATE(23)] = 591,
  [SMALL_STATE(24)] = 612,
  [SMALL_STATE(25)] = 631,
  [SMALL_STATE(26)] = 652,
  [SMALL_STATE(27)] = 671,
  [SMALL_STATE(28)] = 684,
  [SMALL_STATE(29)] = 703,
  [SMALL_STATE(30)] = 721,
  [SMALL_STATE(31)] = 739,
  [SMALL_STATE(32)] = 751,
  [SMALL_STATE(33)] = 763,
  [SMALL_STATE(34)] = 774,
  [SMALL_STATE(35)] = 785,
  [SMALL_STATE(36)] = 802,
  [SMALL_STATE(37)] = 816,
  [SMALL_STATE(38)] = 830,
  [SMALL_STATE(39)] = 844,
  [SMALL_STATE(40)] = 854,
  [SMALL_STATE(41)] = 864,
  [SMALL_STATE(42)] = 878,
  [SMALL_STATE(43)] = 892,
  [SMALL_STATE(44)] = 903,
  [SMALL_STATE(45)] = 914,
  [SMALL_STATE(46)] = 925,
  [SMALL_STATE(47)] = 936,
  [SMALL_STATE(48)] = 947,
  [SMALL_STATE(49)] = 958,
  [SMALL_STATE(50)] = 969,
  [SMALL_STATE(51)] = 980,
  [SMALL_STATE(52)] = 986,
  [SMALL_STATE(53)] = 994,
  [SMALL_STATE(54)] = 1000,
  [SMALL_STATE(55)] = 1010,
  [SMALL_STATE(56)] = 1016,
  [SMALL_STATE(57)] = 1022,
  [SMALL_STATE(58)] = 1032,
  [SMALL_STATE(59)] = 1042,
  [SMALL_STATE(60)] = 1052,
  [SMALL_STATE(61)] = 1058,
  [SMALL_STATE(62)] = 1064,
  [SMALL_STATE(63)] = 1070,
  [SMALL_STATE(64)] = 1075,
  [SMALL_STATE(65)] = 1080,
  [SMALL_STATE(66)] = 1087,
  [SMALL_STATE(67)] = 1092,
  [SMALL_STATE(68)] = 1097,
  [SMALL_STATE(69)] = 1102,
  [SMALL_STATE(70)] = 1107,
  [SMALL_STATE(71)] = 1112,
  [SMALL_STATE(72)] = 1117,
  [SMALL_STATE(73)] = 1122,
  [SMALL_STATE(74)] = 1129,
  [SMALL_STATE(75)] = 1134,
  [SMALL_STATE(76)] = 1141,
  [SMALL_STATE(77)] = 1145,
  [SMALL_STATE(78)] = 1149,
  [SMALL_STATE(79)] = 1153,
  [SMALL_STATE(80)] = 1157,
  [SMALL_STATE(81)] = 1161,
  [SMALL_STATE(82)] = 1165,
  [SMALL_STATE(83)] = 1169,
  [SMALL_STATE(84)] = 1173,
  [SMALL_STATE(85)] = 1177,
  [SMALL_STATE(86)] = 1181,
  [SMALL_STATE(87)] = 1185,
  [SMALL_STATE(88)] = 1189,
};

/* Lists of actions, each a header with a count followed by that many actions; the index in
   brackets is what ACTIONS refers to. REDUCE takes the symbol, the number of children, a dynamic
   precedence and the production id. For "GET /a HTTP/1.1" the parser shifts the method to state 36
   and the text to 28, reduces target_url and enters 38, shifts the version to 49, then uses
   REDUCE(sym_request, 3, 0, 5), whose fields are method, url and version. Where SHIFT_REPEAT
   stands beside a REDUCE, the reduce folds two list parts into one. */
static const TSParseActionEntry ts_parse_actions[] = {
  [0] = {.entry = {.count = 0, .reusable = false}},
  [1] = {.entry = {.count = 1, .reusable = false}}, RECOVER(),
  [3] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 0, 0, 0),
  [5] = {.entry = {.count = 1, .reusable = false}}, SHIFT(2),
  [7] = {.entry = {.count = 1, .reusable = false}}, SHIFT(52),
  [9] = {.entry = {.count = 1, .reusable = false}}, SHIFT(83),
  [11] = {.entry = {.count = 1, .reusable = false}}, SHIFT(36),
  [13] = {.entry = {.count = 1, .reusable = false}}, SHIFT(28),
  [15] = {.entry = {.count = 1, .reusable = false}}, SHIFT(65),
  [17] = {.entry = {.count = 1, .reusable = false}}, SHIFT(3),
  [19] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 1, 0, 0),
  [21] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_document_repeat1, 1, 0, 0),
  [23] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym__section, 1, 0, 0),
  [25] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym__section, 1, 0, 0),
  [27] = {.entry = {.count = 1, .reusable = false}}, SHIFT(5),
  [29] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 2, 0, 1),
  [31] = {.entry = {.count = 1, .reusable = false}}, SHIFT(53),
  [33] = {.entry = {.count = 1, .reusable = true}}, SHIFT(50),
  [35] = {.entry = {.count = 1, .reusable = false}}, SHIFT(76),
  [37] = {.entry = {.count = 1, .reusable = true}}, SHIFT(53),
  [39] = {.entry = {.count = 1, .reusable = true}}, SHIFT(81),
  [41] = {.entry = {.count = 1, .reusable = true}}, SHIFT(8),
  [43] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0),
  [45] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0),
  [47] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0), SHIFT_REPEAT(80),
  [50] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0), SHIFT_REPEAT(88),
  [53] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0), SHIFT_REPEAT(5),
  [56] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 3, 0, 2),
  [58] = {.entry = {.count = 1, .reusable = true}}, SHIFT(11),
  [60] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 3, 0, 3),
  [62] = {.entry = {.count = 1, .reusable = true}}, SHIFT(12),
  [64] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 3, 0, 1),
  [66] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 3, 0, 1),
  [68] = {.entry = {.count = 1, .reusable = false}}, SHIFT(22),
  [70] = {.entry = {.count = 1, .reusable = false}}, SHIFT(77),
  [72] = {.entry = {.count = 1, .reusable = false}}, SHIFT(85),
  [74] = {.entry = {.count = 1, .reusable = true}}, SHIFT(14),
  [76] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 4, 0, 5),
  [78] = {.entry = {.count = 1, .reusable = true}}, SHIFT(19),
  [80] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 4, 0, 2),
  [82] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 4, 0, 2),
  [84] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 4, 0, 3),
  [86] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 4, 0, 3),
  [88] = {.entry = {.count = 1, .reusable = true}}, SHIFT(17),
  [90] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 4, 0, 1),
  [92] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 4, 0, 1),
  [94] = {.entry = {.count = 1, .reusable = true}}, SHIFT(18),
  [96] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 5, 0, 5),
  [98] = {.entry = {.count = 1, .reusable = true}}, SHIFT(20),
  [100] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 5, 0, 2),
  [102] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 5, 0, 2),
  [104] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 5, 0, 3),
  [106] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 5, 0, 3),
  [108] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 5, 0, 5),
  [110] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 6, 0, 5),
  [112] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 6, 0, 5),
  [114] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0),
  [116] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0),
  [118] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0), SHIFT_REPEAT(21),
  [121] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0), SHIFT_REPEAT(77),
  [124] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0), SHIFT_REPEAT(85),
  [127] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_body, 1, 0, 0),
  [129] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_body, 1, 0, 0),
  [131] = {.entry = {.count = 1, .reusable = false}}, SHIFT(21),
  [133] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_header, 2, 0, 7),
  [135] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_header, 2, 0, 7),
  [137] = {.entry = {.count = 1, .reusable = false}}, SHIFT(29),
  [139] = {.entry = {.count = 1, .reusable = false}}, SHIFT(73),
  [141] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_target_url_repeat1, 2, 0, 0),
  [143] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_target_url_repeat1, 2, 0, 0),
  [145] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_target_url_repeat1, 2, 0, 0), SHIFT_REPEAT(24),
  [148] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_target_url_repeat1, 2, 0, 0), SHIFT_REPEAT(65),
  [151] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_variable_declaration, 3, 0, 4),
  [153] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_variable_declaration, 3, 0, 4),
  [155] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym__preamble_line, 2, 0, 0),
  [157] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym__preamble_line, 2, 0, 0),
  [159] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_target_url, 1, 0, 0),
  [161] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_target_url, 1, 0, 0),
  [163] = {.entry = {.count = 1, .reusable = false}}, SHIFT(24),
  [165] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_value, 1, 0, 0),
  [167] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_value, 1, 0, 0),
  [169] = {.entry = {.count = 1, .reusable = false}}, SHIFT(30),
  [171] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0),
  [173] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0),
  [175] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0), SHIFT_REPEAT(30),
  [178] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0), SHIFT_REPEAT(73),
  [181] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_response_redirect, 2, 0, 8),
  [183] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_response_redirect, 2, 0, 8),
  [185] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_external_body, 2, 0, 8),
  [187] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_external_body, 2, 0, 8),
  [189] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_variable, 2, 0, 0),
  [191] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_variable, 2, 0, 0),
  [193] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_variable, 3, 0, 4),
  [195] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_variable, 3, 0, 4),
  [197] = {.entry = {.count = 1, .reusable = false}}, SHIFT(41),
  [199] = {.entry = {.count = 1, .reusable = false}}, SHIFT(75),
  [201] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 1, 0, 1),
  [203] = {.entry = {.count = 1, .reusable = true}}, SHIFT(43),
  [205] = {.entry = {.count = 1, .reusable = true}}, SHIFT(4),
  [207] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 2, 0, 2),
  [209] = {.entry = {.count = 1, .reusable = true}}, SHIFT(49),
  [211] = {.entry = {.count = 1, .reusable = true}}, SHIFT(6),
  [213] = {.entry = {.count = 1, .reusable = false}}, SHIFT(42),
  [215] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0), SHIFT_REPEAT(42),
  [218] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0), SHIFT_REPEAT(75),
  [221] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 2, 0, 3),
  [223] = {.entry = {.count = 1, .reusable = true}}, SHIFT(7),
  [225] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_request_repeat1, 2, 0, 0),
  [227] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_request_repeat1, 2, 0, 0), SHIFT_REPEAT(26),
  [230] = {.entry = {.count = 1, .reusable = true}}, SHIFT(9),
  [232] = {.entry = {.count = 1, .reusable = true}}, SHIFT(16),
  [234] = {.entry = {.count = 1, .reusable = true}}, SHIFT(15),
  [236] = {.entry = {.count = 1, .reusable = true}}, SHIFT(13),
  [238] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 3, 0, 5),
  [240] = {.entry = {.count = 1, .reusable = true}}, SHIFT(10),
  [242] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_query_continuation, 1, 0, 0),
  [244] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_query_continuation, 1, 0, 0),
  [246] = {.entry = {.count = 1, .reusable = false}}, SHIFT(60),
  [248] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym__last, 1, 0, 0),
  [250] = {.entry = {.count = 1, .reusable = true}}, SHIFT(27),
  [252] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0),
  [254] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0), SHIFT_REPEAT(2),
  [257] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_header, 3, 0, 9),
  [259] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_variable_declaration, 4, 0, 6),
  [261] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 1, 0, 0),
  [263] = {.entry = {.count = 1, .reusable = true}}, SHIFT(2),
  [265] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 2, 0, 0),
  [267] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_query_continuation, 2, 0, 0),
  [269] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 5, 0, 1),
  [271] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 7, 0, 5),
  [273] = {.entry = {.count = 1, .reusable = true}}, SHIFT(82),
  [275] = {.entry = {.count = 1, .reusable = true}}, SHIFT(33),
  [277] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 6, 0, 3),
  [279] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 6, 0, 2),
  [281] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym__section, 2, 0, 0),
  [283] = {.entry = {.count = 1, .reusable = true}}, SHIFT(86),
  [285] = {.entry = {.count = 1, .reusable = true}}, SHIFT(39),
  [287] = {.entry = {.count = 1, .reusable = true}}, SHIFT(87),
  [289] = {.entry = {.count = 1, .reusable = true}}, SHIFT(61),
  [291] = {.entry = {.count = 1, .reusable = true}}, SHIFT(23),
  [293] = {.entry = {.count = 1, .reusable = true}}, SHIFT(32),
  [295] = {.entry = {.count = 1, .reusable = true}},  ACCEPT_INPUT(),
  [297] = {.entry = {.count = 1, .reusable = true}}, SHIFT(25),
  [299] = {.entry = {.count = 1, .reusable = true}}, SHIFT(62),
  [301] = {.entry = {.count = 1, .reusable = true}}, SHIFT(34),
  [303] = {.entry = {.count = 1, .reusable = true}}, SHIFT(79),
  [305] = {.entry = {.count = 1, .reusable = true}}, SHIFT(35),
  [307] = {.entry = {.count = 1, .reusable = true}}, SHIFT(31),
  [309] = {.entry = {.count = 1, .reusable = true}}, SHIFT(40),
  [311] = {.entry = {.count = 1, .reusable = true}}, SHIFT(51),
  [313] = {.entry = {.count = 1, .reusable = true}}, SHIFT(84),
};

#ifdef __cplusplus
extern "C" {
#endif
#ifdef TREE_SITTER_HIDE_SYMBOLS
#define TS_PUBLIC
#elif defined(_WIN32)
/* On Windows a DLL exports only marked functions, so the entry point carries the mark itself. With
   TREE_SITTER_HIDE_SYMBOLS defined, TS_PUBLIC is empty instead, for builds that link the parser in
   statically. */
#define TS_PUBLIC __declspec(dllexport)
#else
/* Keeps the entry point visible in a shared library even when the build hides symbols by default.
   The tables are static and can be reached only through the returned structure. */
#define TS_PUBLIC __attribute__((visibility("default")))
#endif

/* Entry point, with C linkage so that it can be looked up by its plain name from C, C++ or a
   loader. It takes no arguments and does no work beyond returning the address of constant data, so
   repeated calls give the same pointer. */
TS_PUBLIC const TSLanguage *tree_sitter_http(void) {
  /* Static storage lets the structure outlive the call. The two-dimensional tables are passed as
     pointers to their first element, and the runtime finds a row from symbol_count or
     max_alias_sequence_length, so those values must match the declared row widths. */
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
    .field_names = ts_field_names,
    .field_map_slices = ts_field_map_slices,
    .field_map_entries = ts_field_map_entries,
    .symbol_metadata = ts_symbol_metadata,
    .public_symbol_map = ts_symbol_map,
    .alias_map = ts_non_terminal_alias_map,
    .alias_sequences = &ts_alias_sequences[0][0],
    .lex_modes = ts_lex_modes,
    .lex_fn = ts_lex,
    .primary_state_ids = ts_primary_state_ids,
  };
  /* The caller does not own this object and must not free it. If the parser was loaded as a shared
     library, the pointer is valid only while that library stays loaded. */
  return &language;
}
#ifdef __cplusplus
}
#endif
