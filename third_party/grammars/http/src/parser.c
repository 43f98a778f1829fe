#include "tree_sitter/parser.h"

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

#define LANGUAGE_VERSION 14
#define STATE_COUNT 87
#define LARGE_STATE_COUNT 2
#define SYMBOL_COUNT 39
#define ALIAS_COUNT 0
#define TOKEN_COUNT 20
#define EXTERNAL_TOKEN_COUNT 0
#define FIELD_COUNT 6
#define MAX_ALIAS_SEQUENCE_LENGTH 7
#define PRODUCTION_ID_COUNT 10

enum ts_symbol_identifiers {
  sym_separator = 1,
  sym_comment = 2,
  anon_sym_AT = 3,
  anon_sym_EQ = 4,
  sym_identifier = 5,
  sym_method = 6,
  sym__url_text = 7,
  sym_http_version = 8,
  anon_sym_COLON = 9,
  sym_header_name = 10,
  sym__value_text = 11,
  anon_sym_LBRACE_LBRACE = 12,
  anon_sym_RBRACE_RBRACE = 13,
  sym__body_line = 14,
  aux_sym_external_body_token1 = 15,
  sym_path = 16,
  sym_response_handler = 17,
  aux_sym_response_redirect_token1 = 18,
  sym__newline = 19,
  sym_document = 20,
  sym__section = 21,
  sym__preamble_line = 22,
  sym__last = 23,
  sym_variable_declaration = 24,
  sym_request = 25,
  sym_target_url = 26,
  sym_header = 27,
  sym_value = 28,
  sym_variable = 29,
  sym_body = 30,
  sym_external_body = 31,
  sym_response_redirect = 32,
  aux_sym_document_repeat1 = 33,
  aux_sym__section_repeat1 = 34,
  aux_sym_request_repeat1 = 35,
  aux_sym_target_url_repeat1 = 36,
  aux_sym_value_repeat1 = 37,
  aux_sym_body_repeat1 = 38,
};

static const char * const ts_symbol_names[] = {
  [ts_builtin_sym_end] = "end",
  [sym_separator] = "separator",
  [sym_comment] = "comment",
  [anon_sym_AT] = "@",
  [anon_sym_EQ] = "=",
  [sym_identifier] = "identifier",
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

static const TSSymbol ts_symbol_map[] = {
  [ts_builtin_sym_end] = ts_builtin_sym_end,
  [sym_separator] = sym_separator,
  [sym_comment] = sym_comment,
  [anon_sym_AT] = anon_sym_AT,
  [anon_sym_EQ] = anon_sym_EQ,
  [sym_identifier] = sym_identifier,
  [sym_method] = sym_method,
  [sym__url_text] = sym__url_text,
  [sym_http_version] = sym_http_version,
  [anon_sym_COLON] = anon_sym_COLON,
  [sym_header_name] = sym_header_name,
  [sym__value_text] = sym__url_text,
  [anon_sym_LBRACE_LBRACE] = anon_sym_LBRACE_LBRACE,
  [anon_sym_RBRACE_RBRACE] = anon_sym_RBRACE_RBRACE,
  [sym__body_line] = sym__url_text,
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

enum ts_field_identifiers {
  field_method = 1,
  field_name = 2,
  field_path = 3,
  field_url = 4,
  field_value = 5,
  field_version = 6,
};

static const char * const ts_field_names[] = {
  [0] = NULL,
  [field_method] = "method",
  [field_name] = "name",
  [field_path] = "path",
  [field_url] = "url",
  [field_value] = "value",
  [field_version] = "version",
};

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

static const TSSymbol ts_alias_sequences[PRODUCTION_ID_COUNT][MAX_ALIAS_SEQUENCE_LENGTH] = {
  [0] = {0},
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
  [35] = 26,
  [36] = 36,
  [37] = 37,
  [38] = 38,
  [39] = 34,
  [40] = 33,
  [41] = 28,
  [42] = 29,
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
  [59] = 30,
  [60] = 33,
  [61] = 61,
  [62] = 62,
  [63] = 63,
  [64] = 64,
  [65] = 65,
  [66] = 66,
  [67] = 67,
  [68] = 68,
  [69] = 69,
  [70] = 70,
  [71] = 67,
  [72] = 67,
  [73] = 73,
  [74] = 74,
  [75] = 75,
  [76] = 76,
  [77] = 77,
  [78] = 78,
  [79] = 79,
  [80] = 80,
  [81] = 81,
  [82] = 77,
  [83] = 78,
  [84] = 76,
  [85] = 76,
  [86] = 79,
};

static TSCharacterRange sym_header_name_character_set_1[] = {
  {'!', '!'}, {'$', '\''}, {'*', '+'}, {'-', '.'}, {'0', '9'}, {'A', 'Z'}, {'^', 'z'}, {'|', '|'},
  {'~', '~'},
};

static bool ts_lex(TSLexer *lexer, TSStateId state) {
  START_LEXER();
  eof = lexer->eof(lexer);
  switch (state) {
    case 0:
      if (eof) ADVANCE(33);
      ADVANCE_MAP(
        '\n', 93,
        '\r', 1,
        '#', 39,
        '/', 10,
        ':', 65,
        '<', 13,
        '=', 45,
        '>', 12,
        '@', 43,
        '{', 18,
        '}', 21,
      );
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
          ('|' <= lookahead && lookahead <= '~')) ADVANCE(67);
      if (('A' <= lookahead && lookahead <= 'Z')) ADVANCE(47);
      if (('_' <= lookahead && lookahead <= 'z')) ADVANCE(66);
      END_STATE();
    case 1:
      if (lookahead == '\n') ADVANCE(93);
      END_STATE();
    case 2:
      if (lookahead == '\n') ADVANCE(93);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '{') ADVANCE(72);
      if (lookahead == 0xfeff) ADVANCE(69);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(2);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(73);
      END_STATE();
    case 3:
      if (lookahead == 0x0b) ADVANCE(24);
      if (lookahead == 0xfeff) ADVANCE(88);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(3);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(89);
      END_STATE();
    case 4:
      if (lookahead == '#') ADVANCE(42);
      if (lookahead == '/') ADVANCE(10);
      if (lookahead == '>') ADVANCE(12);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(4);
      if (set_contains(sym_header_name_character_set_1, 9, lookahead)) ADVANCE(67);
      END_STATE();
    case 5:
      if (lookahead == '#') ADVANCE(36);
      END_STATE();
    case 6:
      if (lookahead == '#') ADVANCE(5);
      END_STATE();
    case 7:
      if (lookahead == '%') ADVANCE(9);
      END_STATE();
    case 8:
      if (lookahead == '%') ADVANCE(8);
      if (lookahead == '}') ADVANCE(90);
      if (lookahead != 0) ADVANCE(9);
      END_STATE();
    case 9:
      if (lookahead == '%') ADVANCE(8);
      if (lookahead != 0) ADVANCE(9);
      END_STATE();
    case 10:
      if (lookahead == '/') ADVANCE(42);
      END_STATE();
    case 11:
      if (lookahead == '/') ADVANCE(26);
      END_STATE();
    case 12:
      if (lookahead == '>') ADVANCE(92);
      if (lookahead == '{') ADVANCE(7);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(17);
      END_STATE();
    case 13:
      if (lookahead == '@') ADVANCE(23);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(87);
      END_STATE();
    case 14:
      if (lookahead == 'P') ADVANCE(11);
      END_STATE();
    case 15:
      if (lookahead == 'T') ADVANCE(14);
      END_STATE();
    case 16:
      if (lookahead == 'T') ADVANCE(15);
      END_STATE();
    case 17:
      if (lookahead == '{') ADVANCE(7);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(17);
      END_STATE();
    case 18:
      if (lookahead == '{') ADVANCE(74);
      END_STATE();
    case 19:
      if (lookahead == '{') ADVANCE(58);
      if (lookahead == 0xfeff) ADVANCE(54);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(19);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != '@') ADVANCE(61);
      END_STATE();
    case 20:
      if (lookahead == '}') ADVANCE(21);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(20);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(46);
      END_STATE();
    case 21:
      if (lookahead == '}') ADVANCE(75);
      END_STATE();
    case 22:
      if (lookahead == 0xfeff) ADVANCE(88);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(22);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(89);
      END_STATE();
    case 23:
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(87);
      END_STATE();
    case 24:
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(89);
      END_STATE();
    case 25:
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(62);
      END_STATE();
    case 26:
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(64);
      END_STATE();
    case 27:
      if (eof) ADVANCE(33);
      if (lookahead == '\n') ADVANCE(93);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(39);
      if (lookahead == '/') ADVANCE(10);
      if (lookahead == '>') ADVANCE(12);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(27);
      if (set_contains(sym_header_name_character_set_1, 9, lookahead)) ADVANCE(67);
      END_STATE();
    case 28:
      if (eof) ADVANCE(33);
      if (lookahead == '\n') ADVANCE(93);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(40);
      if (lookahead == '/') ADVANCE(52);
      if (lookahead == '@') ADVANCE(43);
      if (lookahead == '{') ADVANCE(58);
      if (lookahead == 0xfeff) ADVANCE(48);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(28);
      if (('A' <= lookahead && lookahead <= 'Z')) ADVANCE(47);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(61);
      END_STATE();
    case 29:
      if (eof) ADVANCE(33);
      ADVANCE_MAP(
        '\n', 93,
        '\r', 1,
        '#', 78,
        '<', 83,
        '>', 82,
        '\t', 76,
        '\f', 76,
        ' ', 76,
        0xfeff, 76,
      );
      if (lookahead != 0) ADVANCE(86);
      END_STATE();
    case 30:
      if (eof) ADVANCE(33);
      if (lookahead == '\n') ADVANCE(93);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(51);
      if (lookahead == 'H') ADVANCE(57);
      if (lookahead == '{') ADVANCE(58);
      if (lookahead == 0xfeff) ADVANCE(50);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(30);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != '@') ADVANCE(61);
      END_STATE();
    case 31:
      if (eof) ADVANCE(33);
      if (lookahead == '\n') ADVANCE(93);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(71);
      if (lookahead == '{') ADVANCE(72);
      if (lookahead == 0xfeff) ADVANCE(68);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') SKIP(31);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(73);
      END_STATE();
    case 32:
      if (eof) ADVANCE(33);
      if (lookahead == '\n') ADVANCE(93);
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == '#') ADVANCE(6);
      if (lookahead == 'H') ADVANCE(16);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(32);
      END_STATE();
    case 33:
      ACCEPT_TOKEN(ts_builtin_sym_end);
      END_STATE();
    case 34:
      ACCEPT_TOKEN(sym_separator);
      if (lookahead == '{') ADVANCE(36);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(34);
      END_STATE();
    case 35:
      ACCEPT_TOKEN(sym_separator);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '{') ADVANCE(36);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(35);
      END_STATE();
    case 36:
      ACCEPT_TOKEN(sym_separator);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(36);
      END_STATE();
    case 37:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '#') ADVANCE(36);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(42);
      END_STATE();
    case 38:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '#') ADVANCE(35);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '{') ADVANCE(42);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(41);
      END_STATE();
    case 39:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '#') ADVANCE(37);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(42);
      END_STATE();
    case 40:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '#') ADVANCE(38);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '{') ADVANCE(42);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(41);
      END_STATE();
    case 41:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == '{') ADVANCE(42);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(41);
      END_STATE();
    case 42:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(42);
      END_STATE();
    case 43:
      ACCEPT_TOKEN(anon_sym_AT);
      END_STATE();
    case 44:
      ACCEPT_TOKEN(anon_sym_AT);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 45:
      ACCEPT_TOKEN(anon_sym_EQ);
      END_STATE();
    case 46:
      ACCEPT_TOKEN(sym_identifier);
      if (lookahead == '-' ||
          lookahead == '.' ||
          ('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(46);
      END_STATE();
    case 47:
      ACCEPT_TOKEN(sym_method);
      if (('A' <= lookahead && lookahead <= 'Z')) ADVANCE(47);
      END_STATE();
    case 48:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '#') ADVANCE(40);
      if (lookahead == '/') ADVANCE(52);
      if (lookahead == '@') ADVANCE(44);
      if (lookahead == '{') ADVANCE(58);
      if (lookahead == 0xfeff) ADVANCE(48);
      if (('A' <= lookahead && lookahead <= 'Z')) ADVANCE(47);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(61);
      END_STATE();
    case 49:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '#') ADVANCE(35);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 50:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '#') ADVANCE(51);
      if (lookahead == '@') ADVANCE(61);
      if (lookahead == 'H') ADVANCE(57);
      if (lookahead == '{') ADVANCE(58);
      if (lookahead == 0xfeff) ADVANCE(50);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(61);
      END_STATE();
    case 51:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '#') ADVANCE(49);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 52:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '/') ADVANCE(41);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 53:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '/') ADVANCE(59);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 54:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '@') ADVANCE(61);
      if (lookahead == '{') ADVANCE(58);
      if (lookahead == 0xfeff) ADVANCE(54);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ') ADVANCE(61);
      END_STATE();
    case 55:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == 'P') ADVANCE(53);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 56:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == 'T') ADVANCE(55);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 57:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == 'T') ADVANCE(56);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 58:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead == '{') ADVANCE(74);
      END_STATE();
    case 59:
      ACCEPT_TOKEN(sym__url_text);
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(63);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 60:
      ACCEPT_TOKEN(sym__url_text);
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(62);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 61:
      ACCEPT_TOKEN(sym__url_text);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != ' ' &&
          lookahead != '{') ADVANCE(61);
      END_STATE();
    case 62:
      ACCEPT_TOKEN(sym_http_version);
      END_STATE();
    case 63:
      ACCEPT_TOKEN(sym_http_version);
      if (lookahead == '.') ADVANCE(60);
      END_STATE();
    case 64:
      ACCEPT_TOKEN(sym_http_version);
      if (lookahead == '.') ADVANCE(25);
      END_STATE();
    case 65:
      ACCEPT_TOKEN(anon_sym_COLON);
      END_STATE();
    case 66:
      ACCEPT_TOKEN(sym_header_name);
      if (lookahead == '!' ||
          ('$' <= lookahead && lookahead <= '\'') ||
          lookahead == '*' ||
          lookahead == '+' ||
          lookahead == '^' ||
          lookahead == '`' ||
          lookahead == '|' ||
          lookahead == '~') ADVANCE(67);
      if (lookahead == '-' ||
          lookahead == '.' ||
          ('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          ('_' <= lookahead && lookahead <= 'z')) ADVANCE(66);
      END_STATE();
    case 67:
      ACCEPT_TOKEN(sym_header_name);
      if (set_contains(sym_header_name_character_set_1, 9, lookahead)) ADVANCE(67);
      END_STATE();
    case 68:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == 0x0b) ADVANCE(73);
      if (lookahead == '#') ADVANCE(71);
      if (lookahead == '{') ADVANCE(72);
      if (lookahead == 0xfeff) ADVANCE(68);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(68);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(73);
      END_STATE();
    case 69:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == 0x0b) ADVANCE(73);
      if (lookahead == '{') ADVANCE(72);
      if (lookahead == 0xfeff) ADVANCE(69);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(69);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(73);
      END_STATE();
    case 70:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == '#') ADVANCE(34);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '{') ADVANCE(73);
      END_STATE();
    case 71:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == '#') ADVANCE(70);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '{') ADVANCE(73);
      END_STATE();
    case 72:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead == '{') ADVANCE(74);
      END_STATE();
    case 73:
      ACCEPT_TOKEN(sym__value_text);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '{') ADVANCE(73);
      END_STATE();
    case 74:
      ACCEPT_TOKEN(anon_sym_LBRACE_LBRACE);
      END_STATE();
    case 75:
      ACCEPT_TOKEN(anon_sym_RBRACE_RBRACE);
      END_STATE();
    case 76:
      ACCEPT_TOKEN(sym__body_line);
      ADVANCE_MAP(
        '\n', 93,
        '\r', 1,
        '#', 78,
        '<', 83,
        '>', 82,
        '\t', 76,
        '\f', 76,
        ' ', 76,
        0xfeff, 76,
      );
      if (lookahead != 0) ADVANCE(86);
      END_STATE();
    case 77:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '#') ADVANCE(36);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(86);
      END_STATE();
    case 78:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '#') ADVANCE(77);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(86);
      END_STATE();
    case 79:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '%') ADVANCE(81);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(86);
      END_STATE();
    case 80:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '%') ADVANCE(80);
      if (lookahead == '}') ADVANCE(90);
      if (lookahead == '\n' ||
          lookahead == '\r') ADVANCE(9);
      if (lookahead != 0) ADVANCE(81);
      END_STATE();
    case 81:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '%') ADVANCE(80);
      if (lookahead == '\n' ||
          lookahead == '\r') ADVANCE(9);
      if (lookahead != 0) ADVANCE(81);
      END_STATE();
    case 82:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '>') ADVANCE(92);
      if (lookahead == '{') ADVANCE(79);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(84);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(86);
      END_STATE();
    case 83:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '@') ADVANCE(85);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(87);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(86);
      END_STATE();
    case 84:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '{') ADVANCE(79);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(84);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(86);
      END_STATE();
    case 85:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(87);
      if (lookahead != 0 &&
          lookahead != '\t' &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(86);
      END_STATE();
    case 86:
      ACCEPT_TOKEN(sym__body_line);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(86);
      END_STATE();
    case 87:
      ACCEPT_TOKEN(aux_sym_external_body_token1);
      END_STATE();
    case 88:
      ACCEPT_TOKEN(sym_path);
      if (lookahead == 0x0b) ADVANCE(24);
      if (lookahead == 0xfeff) ADVANCE(88);
      if (lookahead == '\t' ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(3);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(89);
      END_STATE();
    case 89:
      ACCEPT_TOKEN(sym_path);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(89);
      END_STATE();
    case 90:
      ACCEPT_TOKEN(sym_response_handler);
      END_STATE();
    case 91:
      ACCEPT_TOKEN(aux_sym_response_redirect_token1);
      END_STATE();
    case 92:
      ACCEPT_TOKEN(aux_sym_response_redirect_token1);
      if (lookahead == '!') ADVANCE(91);
      END_STATE();
    case 93:
      ACCEPT_TOKEN(sym__newline);
      END_STATE();
    default:
      return false;
  }
}

static const TSLexMode ts_lex_modes[STATE_COUNT] = {
  [0] = {.lex_state = 0},
  [1] = {.lex_state = 28},
  [2] = {.lex_state = 28},
  [3] = {.lex_state = 28},
  [4] = {.lex_state = 28},
  [5] = {.lex_state = 29},
  [6] = {.lex_state = 29},
  [7] = {.lex_state = 29},
  [8] = {.lex_state = 29},
  [9] = {.lex_state = 29},
  [10] = {.lex_state = 29},
  [11] = {.lex_state = 29},
  [12] = {.lex_state = 29},
  [13] = {.lex_state = 29},
  [14] = {.lex_state = 29},
  [15] = {.lex_state = 27},
  [16] = {.lex_state = 27},
  [17] = {.lex_state = 27},
  [18] = {.lex_state = 27},
  [19] = {.lex_state = 27},
  [20] = {.lex_state = 27},
  [21] = {.lex_state = 27},
  [22] = {.lex_state = 27},
  [23] = {.lex_state = 30},
  [24] = {.lex_state = 31},
  [25] = {.lex_state = 30},
  [26] = {.lex_state = 31},
  [27] = {.lex_state = 28},
  [28] = {.lex_state = 31},
  [29] = {.lex_state = 31},
  [30] = {.lex_state = 29},
  [31] = {.lex_state = 29},
  [32] = {.lex_state = 4},
  [33] = {.lex_state = 30},
  [34] = {.lex_state = 30},
  [35] = {.lex_state = 2},
  [36] = {.lex_state = 19},
  [37] = {.lex_state = 32},
  [38] = {.lex_state = 32},
  [39] = {.lex_state = 31},
  [40] = {.lex_state = 31},
  [41] = {.lex_state = 2},
  [42] = {.lex_state = 2},
  [43] = {.lex_state = 0},
  [44] = {.lex_state = 0},
  [45] = {.lex_state = 0},
  [46] = {.lex_state = 0},
  [47] = {.lex_state = 0},
  [48] = {.lex_state = 0},
  [49] = {.lex_state = 0},
  [50] = {.lex_state = 0},
  [51] = {.lex_state = 2},
  [52] = {.lex_state = 0},
  [53] = {.lex_state = 0},
  [54] = {.lex_state = 0},
  [55] = {.lex_state = 0},
  [56] = {.lex_state = 0},
  [57] = {.lex_state = 0},
  [58] = {.lex_state = 0},
  [59] = {.lex_state = 0},
  [60] = {.lex_state = 2},
  [61] = {.lex_state = 0},
  [62] = {.lex_state = 0},
  [63] = {.lex_state = 0},
  [64] = {.lex_state = 0},
  [65] = {.lex_state = 0},
  [66] = {.lex_state = 0},
  [67] = {.lex_state = 20},
  [68] = {.lex_state = 0},
  [69] = {.lex_state = 0},
  [70] = {.lex_state = 0},
  [71] = {.lex_state = 20},
  [72] = {.lex_state = 20},
  [73] = {.lex_state = 0},
  [74] = {.lex_state = 0},
  [75] = {.lex_state = 22},
  [76] = {.lex_state = 0},
  [77] = {.lex_state = 0},
  [78] = {.lex_state = 22},
  [79] = {.lex_state = 20},
  [80] = {.lex_state = 0},
  [81] = {.lex_state = 0},
  [82] = {.lex_state = 0},
  [83] = {.lex_state = 22},
  [84] = {.lex_state = 0},
  [85] = {.lex_state = 0},
  [86] = {.lex_state = 20},
};

static const uint16_t ts_parse_table[LARGE_STATE_COUNT][SYMBOL_COUNT] = {
  [0] = {
    [ts_builtin_sym_end] = ACTIONS(1),
    [sym_separator] = ACTIONS(1),
    [sym_comment] = ACTIONS(1),
    [anon_sym_AT] = ACTIONS(1),
    [anon_sym_EQ] = ACTIONS(1),
    [sym_identifier] = ACTIONS(1),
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
    [sym_document] = STATE(80),
    [sym__section] = STATE(53),
    [sym__preamble_line] = STATE(3),
    [sym__last] = STATE(53),
    [sym_variable_declaration] = STATE(54),
    [sym_request] = STATE(53),
    [sym_target_url] = STATE(38),
    [sym_variable] = STATE(25),
    [aux_sym_document_repeat1] = STATE(50),
    [aux_sym__section_repeat1] = STATE(3),
    [aux_sym_target_url_repeat1] = STATE(25),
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
    STATE(38), 1,
      sym_target_url,
    STATE(54), 1,
      sym_variable_declaration,
    STATE(3), 2,
      sym__preamble_line,
      aux_sym__section_repeat1,
    STATE(25), 2,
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
    STATE(38), 1,
      sym_target_url,
    STATE(54), 1,
      sym_variable_declaration,
    STATE(4), 2,
      sym__preamble_line,
      aux_sym__section_repeat1,
    STATE(25), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
    STATE(73), 2,
      sym__last,
      sym_request,
  [87] = 7,
    ACTIONS(29), 1,
      ts_builtin_sym_end,
    ACTIONS(33), 1,
      sym_comment,
    ACTIONS(36), 1,
      anon_sym_AT,
    ACTIONS(39), 1,
      sym__newline,
    STATE(81), 1,
      sym_variable_declaration,
    STATE(4), 2,
      sym__preamble_line,
      aux_sym__section_repeat1,
    ACTIONS(31), 4,
      sym_separator,
      sym_method,
      sym__url_text,
      anon_sym_LBRACE_LBRACE,
  [113] = 7,
    ACTIONS(42), 1,
      ts_builtin_sym_end,
    ACTIONS(44), 1,
      sym_separator,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    STATE(62), 1,
      sym_body,
    ACTIONS(46), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(13), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [139] = 7,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(52), 1,
      ts_builtin_sym_end,
    ACTIONS(54), 1,
      sym_separator,
    STATE(70), 1,
      sym_body,
    ACTIONS(46), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(13), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [165] = 7,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(56), 1,
      ts_builtin_sym_end,
    ACTIONS(58), 1,
      sym_separator,
    STATE(66), 1,
      sym_body,
    ACTIONS(46), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(13), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [191] = 7,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(60), 1,
      ts_builtin_sym_end,
    ACTIONS(62), 1,
      sym_separator,
    STATE(68), 1,
      sym_body,
    ACTIONS(46), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(13), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [217] = 7,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(64), 1,
      ts_builtin_sym_end,
    ACTIONS(66), 1,
      sym_separator,
    STATE(61), 1,
      sym_body,
    ACTIONS(46), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(13), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [243] = 7,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(68), 1,
      ts_builtin_sym_end,
    ACTIONS(70), 1,
      sym_separator,
    STATE(64), 1,
      sym_body,
    ACTIONS(46), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(13), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [269] = 7,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(72), 1,
      ts_builtin_sym_end,
    ACTIONS(74), 1,
      sym_separator,
    STATE(63), 1,
      sym_body,
    ACTIONS(46), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(13), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [295] = 7,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(76), 1,
      ts_builtin_sym_end,
    ACTIONS(78), 1,
      sym_separator,
    STATE(65), 1,
      sym_body,
    ACTIONS(46), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(13), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [321] = 6,
    ACTIONS(48), 1,
      aux_sym_external_body_token1,
    ACTIONS(50), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(80), 1,
      ts_builtin_sym_end,
    ACTIONS(82), 1,
      sym_separator,
    ACTIONS(84), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(14), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [344] = 6,
    ACTIONS(86), 1,
      ts_builtin_sym_end,
    ACTIONS(88), 1,
      sym_separator,
    ACTIONS(93), 1,
      aux_sym_external_body_token1,
    ACTIONS(96), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(90), 3,
      sym__body_line,
      sym_response_handler,
      sym__newline,
    STATE(14), 3,
      sym_external_body,
      sym_response_redirect,
      aux_sym_body_repeat1,
  [367] = 7,
    ACTIONS(99), 1,
      sym_comment,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(103), 1,
      sym_response_handler,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(107), 1,
      sym__newline,
    ACTIONS(52), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [391] = 7,
    ACTIONS(99), 1,
      sym_comment,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(103), 1,
      sym_response_handler,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(109), 1,
      sym__newline,
    ACTIONS(42), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [415] = 7,
    ACTIONS(99), 1,
      sym_comment,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(103), 1,
      sym_response_handler,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(111), 1,
      sym__newline,
    ACTIONS(60), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [439] = 7,
    ACTIONS(99), 1,
      sym_comment,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(103), 1,
      sym_response_handler,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(115), 1,
      sym__newline,
    ACTIONS(113), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [463] = 7,
    ACTIONS(99), 1,
      sym_comment,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(103), 1,
      sym_response_handler,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(119), 1,
      sym__newline,
    ACTIONS(117), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [487] = 7,
    ACTIONS(99), 1,
      sym_comment,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(103), 1,
      sym_response_handler,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(123), 1,
      sym__newline,
    ACTIONS(121), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [511] = 7,
    ACTIONS(99), 1,
      sym_comment,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(103), 1,
      sym_response_handler,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(127), 1,
      sym__newline,
    ACTIONS(125), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [535] = 7,
    ACTIONS(99), 1,
      sym_comment,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(103), 1,
      sym_response_handler,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(129), 1,
      sym__newline,
    ACTIONS(64), 2,
      ts_builtin_sym_end,
      sym_separator,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [559] = 5,
    ACTIONS(131), 1,
      ts_builtin_sym_end,
    ACTIONS(135), 1,
      sym__url_text,
    ACTIONS(138), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(23), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
    ACTIONS(133), 3,
      sym_separator,
      sym_http_version,
      sym__newline,
  [578] = 6,
    ACTIONS(141), 1,
      ts_builtin_sym_end,
    ACTIONS(145), 1,
      sym__value_text,
    ACTIONS(147), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(56), 1,
      sym_value,
    ACTIONS(143), 2,
      sym_separator,
      sym__newline,
    STATE(28), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [599] = 5,
    ACTIONS(15), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(149), 1,
      ts_builtin_sym_end,
    ACTIONS(153), 1,
      sym__url_text,
    STATE(23), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
    ACTIONS(151), 3,
      sym_separator,
      sym_http_version,
      sym__newline,
  [618] = 6,
    ACTIONS(145), 1,
      sym__value_text,
    ACTIONS(147), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(155), 1,
      ts_builtin_sym_end,
    STATE(57), 1,
      sym_value,
    ACTIONS(157), 2,
      sym_separator,
      sym__newline,
    STATE(28), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [639] = 2,
    ACTIONS(159), 1,
      ts_builtin_sym_end,
    ACTIONS(161), 7,
      sym_separator,
      sym_comment,
      anon_sym_AT,
      sym_method,
      sym__url_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [652] = 5,
    ACTIONS(147), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(163), 1,
      ts_builtin_sym_end,
    ACTIONS(167), 1,
      sym__value_text,
    ACTIONS(165), 2,
      sym_separator,
      sym__newline,
    STATE(29), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [670] = 5,
    ACTIONS(169), 1,
      ts_builtin_sym_end,
    ACTIONS(173), 1,
      sym__value_text,
    ACTIONS(176), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(171), 2,
      sym_separator,
      sym__newline,
    STATE(29), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [688] = 2,
    ACTIONS(179), 1,
      ts_builtin_sym_end,
    ACTIONS(181), 6,
      sym_separator,
      sym__body_line,
      aux_sym_external_body_token1,
      sym_response_handler,
      aux_sym_response_redirect_token1,
      sym__newline,
  [700] = 2,
    ACTIONS(183), 1,
      ts_builtin_sym_end,
    ACTIONS(185), 6,
      sym_separator,
      sym__body_line,
      aux_sym_external_body_token1,
      sym_response_handler,
      aux_sym_response_redirect_token1,
      sym__newline,
  [712] = 4,
    ACTIONS(101), 1,
      sym_header_name,
    ACTIONS(105), 1,
      aux_sym_response_redirect_token1,
    ACTIONS(103), 2,
      sym_comment,
      sym_response_handler,
    STATE(55), 2,
      sym_header,
      sym_response_redirect,
  [727] = 2,
    ACTIONS(187), 1,
      ts_builtin_sym_end,
    ACTIONS(189), 5,
      sym_separator,
      sym__url_text,
      sym_http_version,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [738] = 2,
    ACTIONS(191), 1,
      ts_builtin_sym_end,
    ACTIONS(193), 5,
      sym_separator,
      sym__url_text,
      sym_http_version,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [749] = 5,
    ACTIONS(157), 1,
      sym__newline,
    ACTIONS(195), 1,
      sym__value_text,
    ACTIONS(197), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(57), 1,
      sym_value,
    STATE(41), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [766] = 4,
    ACTIONS(13), 1,
      sym__url_text,
    ACTIONS(15), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(37), 1,
      sym_target_url,
    STATE(25), 2,
      sym_variable,
      aux_sym_target_url_repeat1,
  [780] = 4,
    ACTIONS(201), 1,
      sym_http_version,
    ACTIONS(203), 1,
      sym__newline,
    STATE(46), 1,
      aux_sym_request_repeat1,
    ACTIONS(199), 2,
      ts_builtin_sym_end,
      sym_separator,
  [794] = 4,
    ACTIONS(207), 1,
      sym_http_version,
    ACTIONS(209), 1,
      sym__newline,
    STATE(44), 1,
      aux_sym_request_repeat1,
    ACTIONS(205), 2,
      ts_builtin_sym_end,
      sym_separator,
  [808] = 2,
    ACTIONS(191), 1,
      ts_builtin_sym_end,
    ACTIONS(193), 4,
      sym_separator,
      sym__value_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [818] = 2,
    ACTIONS(187), 1,
      ts_builtin_sym_end,
    ACTIONS(189), 4,
      sym_separator,
      sym__value_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [828] = 4,
    ACTIONS(165), 1,
      sym__newline,
    ACTIONS(197), 1,
      anon_sym_LBRACE_LBRACE,
    ACTIONS(211), 1,
      sym__value_text,
    STATE(42), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [842] = 4,
    ACTIONS(171), 1,
      sym__newline,
    ACTIONS(213), 1,
      sym__value_text,
    ACTIONS(216), 1,
      anon_sym_LBRACE_LBRACE,
    STATE(42), 2,
      sym_variable,
      aux_sym_value_repeat1,
  [856] = 3,
    ACTIONS(219), 1,
      sym__newline,
    STATE(48), 1,
      aux_sym_request_repeat1,
    ACTIONS(113), 2,
      ts_builtin_sym_end,
      sym_separator,
  [867] = 3,
    ACTIONS(221), 1,
      sym__newline,
    STATE(48), 1,
      aux_sym_request_repeat1,
    ACTIONS(117), 2,
      ts_builtin_sym_end,
      sym_separator,
  [878] = 3,
    ACTIONS(225), 1,
      sym__newline,
    STATE(43), 1,
      aux_sym_request_repeat1,
    ACTIONS(223), 2,
      ts_builtin_sym_end,
      sym_separator,
  [889] = 3,
    ACTIONS(227), 1,
      sym__newline,
    STATE(48), 1,
      aux_sym_request_repeat1,
    ACTIONS(125), 2,
      ts_builtin_sym_end,
      sym_separator,
  [900] = 3,
    ACTIONS(229), 1,
      sym__newline,
    STATE(48), 1,
      aux_sym_request_repeat1,
    ACTIONS(121), 2,
      ts_builtin_sym_end,
      sym_separator,
  [911] = 3,
    ACTIONS(233), 1,
      sym__newline,
    STATE(48), 1,
      aux_sym_request_repeat1,
    ACTIONS(231), 2,
      ts_builtin_sym_end,
      sym_separator,
  [922] = 3,
    ACTIONS(238), 1,
      sym__newline,
    STATE(47), 1,
      aux_sym_request_repeat1,
    ACTIONS(236), 2,
      ts_builtin_sym_end,
      sym_separator,
  [933] = 3,
    ACTIONS(240), 1,
      ts_builtin_sym_end,
    ACTIONS(242), 1,
      sym_separator,
    STATE(52), 1,
      aux_sym_document_repeat1,
  [943] = 1,
    ACTIONS(193), 3,
      sym__value_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [949] = 3,
    ACTIONS(244), 1,
      ts_builtin_sym_end,
    ACTIONS(246), 1,
      sym_separator,
    STATE(52), 1,
      aux_sym_document_repeat1,
  [959] = 3,
    ACTIONS(240), 1,
      ts_builtin_sym_end,
    ACTIONS(242), 1,
      sym_separator,
    STATE(58), 1,
      aux_sym_document_repeat1,
  [969] = 2,
    ACTIONS(251), 1,
      sym__newline,
    ACTIONS(249), 2,
      ts_builtin_sym_end,
      sym_separator,
  [977] = 1,
    ACTIONS(231), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [983] = 1,
    ACTIONS(253), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [989] = 1,
    ACTIONS(255), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [995] = 3,
    ACTIONS(242), 1,
      sym_separator,
    ACTIONS(257), 1,
      ts_builtin_sym_end,
    STATE(52), 1,
      aux_sym_document_repeat1,
  [1005] = 1,
    ACTIONS(179), 3,
      ts_builtin_sym_end,
      sym_separator,
      sym__newline,
  [1011] = 1,
    ACTIONS(189), 3,
      sym__value_text,
      anon_sym_LBRACE_LBRACE,
      sym__newline,
  [1017] = 1,
    ACTIONS(56), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1022] = 1,
    ACTIONS(68), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1027] = 1,
    ACTIONS(259), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1032] = 1,
    ACTIONS(261), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1037] = 1,
    ACTIONS(263), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1042] = 1,
    ACTIONS(265), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1047] = 2,
    ACTIONS(267), 1,
      sym_identifier,
    ACTIONS(269), 1,
      anon_sym_RBRACE_RBRACE,
  [1054] = 1,
    ACTIONS(76), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1059] = 1,
    ACTIONS(244), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1064] = 1,
    ACTIONS(72), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1069] = 2,
    ACTIONS(271), 1,
      sym_identifier,
    ACTIONS(273), 1,
      anon_sym_RBRACE_RBRACE,
  [1076] = 2,
    ACTIONS(275), 1,
      sym_identifier,
    ACTIONS(277), 1,
      anon_sym_RBRACE_RBRACE,
  [1083] = 1,
    ACTIONS(279), 2,
      ts_builtin_sym_end,
      sym_separator,
  [1088] = 1,
    ACTIONS(281), 1,
      anon_sym_COLON,
  [1092] = 1,
    ACTIONS(283), 1,
      sym_path,
  [1096] = 1,
    ACTIONS(285), 1,
      anon_sym_RBRACE_RBRACE,
  [1100] = 1,
    ACTIONS(287), 1,
      anon_sym_EQ,
  [1104] = 1,
    ACTIONS(289), 1,
      sym_path,
  [1108] = 1,
    ACTIONS(291), 1,
      sym_identifier,
  [1112] = 1,
    ACTIONS(293), 1,
      ts_builtin_sym_end,
  [1116] = 1,
    ACTIONS(251), 1,
      sym__newline,
  [1120] = 1,
    ACTIONS(295), 1,
      anon_sym_EQ,
  [1124] = 1,
    ACTIONS(297), 1,
      sym_path,
  [1128] = 1,
    ACTIONS(299), 1,
      anon_sym_RBRACE_RBRACE,
  [1132] = 1,
    ACTIONS(301), 1,
      anon_sym_RBRACE_RBRACE,
  [1136] = 1,
    ACTIONS(303), 1,
      sym_identifier,
};

static const uint32_t ts_small_parse_table_map[] = {
  [SMALL_STATE(2)] = 0,
  [SMALL_STATE(3)] = 44,
  [SMALL_STATE(4)] = 87,
  [SMALL_STATE(5)] = 113,
  [SMALL_STATE(6)] = 139,
  [SMALL_STATE(7)] = 165,
  [SMALL_STATE(8)] = 191,
  [SMALL_STATE(9)] = 217,
  [SMALL_STATE(10)] = 243,
  [SMALL_STATE(11)] = 269,
  [SMALL_STATE(12)] = 295,
  [SMALL_STATE(13)] = 321,
  [SMALL_STATE(14)] = 344,
  [SMALL_STATE(15)] = 367,
  [SMALL_STATE(16)] = 391,
  [SMALL_STATE(17)] = 415,
  [SMALL_STATE(18)] = 439,
  [SMALL_STATE(19)] = 463,
  [SMALL_STATE(20)] = 487,
  [SMALL_STATE(21)] = 511,
  [SMALL_STATE(22)] = 535,
  [SMALL_STATE(23)] = 559,
  [SMALL_STATE(24)] = 578,
  [SMALL_STATE(25)] = 599,
  [SMALL_STATE(26)] = 618,
  [SMALL_STATE(27)] = 639,
  [SMALL_STATE(28)] = 652,
  [SMALL_STATE(29)] = 670,
  [SMALL_STATE(30)] = 688,
  [SMALL_STATE(31)] = 700,
  [SMALL_STATE(32)] = 712,
  [SMALL_STATE(33)] = 727,
  [SMALL_STATE(34)] = 738,
  [SMALL_STATE(35)] = 749,
  [SMALL_STATE(36)] = 766,
  [SMALL_STATE(37)] = 780,
  [SMALL_STATE(38)] = 794,
  [SMALL_STATE(39)] = 808,
  [SMALL_STATE(40)] = 818,
  [SMALL_STATE(41)] = 828,
  [SMALL_STATE(42)] = 842,
  [SMALL_STATE(43)] = 856,
  [SMALL_STATE(44)] = 867,
  [SMALL_STATE(45)] = 878,
  [SMALL_STATE(46)] = 889,
  [SMALL_STATE(47)] = 900,
  [SMALL_STATE(48)] = 911,
  [SMALL_STATE(49)] = 922,
  [SMALL_STATE(50)] = 933,
  [SMALL_STATE(51)] = 943,
  [SMALL_STATE(52)] = 949,
  [SMALL_STATE(53)] = 959,
  [SMALL_STATE(54)] = 969,
  [SMALL_STATE(55)] = 977,
  [SMALL_STATE(56)] = 983,
  [SMALL_STATE(57)] = 989,
  [SMALL_STATE(58)] = 995,
  [SMALL_STATE(59)] = 1005,
  [SMALL_STATE(60)] = 1011,
  [SMALL_STATE(61)] = 1017,
  [SMALL_STATE(62)] = 1022,
  [SMALL_STATE(63)] = 1027,
  [SMALL_STATE(64)] = 1032,
  [SMALL_STATE(65)] = 1037,
  [SMALL_STATE(66)] = 1042,
  [SMALL_STATE(67)] = 1047,
  [SMALL_STATE(68)] = 1054,
  [SMALL_STATE(69)] = 1059,
  [SMALL_STATE(70)] = 1064,
  [SMALL_STATE(71)] = 1069,
  [SMALL_STATE(72)] = 1076,
  [SMALL_STATE(73)] = 1083,
  [SMALL_STATE(74)] = 1088,
  [SMALL_STATE(75)] = 1092,
  [SMALL_STATE(76)] = 1096,
  [SMALL_STATE(77)] = 1100,
  [SMALL_STATE(78)] = 1104,
  [SMALL_STATE(79)] = 1108,
  [SMALL_STATE(80)] = 1112,
  [SMALL_STATE(81)] = 1116,
  [SMALL_STATE(82)] = 1120,
  [SMALL_STATE(83)] = 1124,
  [SMALL_STATE(84)] = 1128,
  [SMALL_STATE(85)] = 1132,
  [SMALL_STATE(86)] = 1136,
};

static const TSParseActionEntry ts_parse_actions[] = {
  [0] = {.entry = {.count = 0, .reusable = false}},
  [1] = {.entry = {.count = 1, .reusable = false}}, RECOVER(),
  [3] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 0, 0, 0),
  [5] = {.entry = {.count = 1, .reusable = false}}, SHIFT(2),
  [7] = {.entry = {.count = 1, .reusable = false}}, SHIFT(54),
  [9] = {.entry = {.count = 1, .reusable = false}}, SHIFT(79),
  [11] = {.entry = {.count = 1, .reusable = false}}, SHIFT(36),
  [13] = {.entry = {.count = 1, .reusable = false}}, SHIFT(25),
  [15] = {.entry = {.count = 1, .reusable = false}}, SHIFT(67),
  [17] = {.entry = {.count = 1, .reusable = false}}, SHIFT(3),
  [19] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 1, 0, 0),
  [21] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_document_repeat1, 1, 0, 0),
  [23] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym__section, 1, 0, 0),
  [25] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym__section, 1, 0, 0),
  [27] = {.entry = {.count = 1, .reusable = false}}, SHIFT(4),
  [29] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0),
  [31] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0),
  [33] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0), SHIFT_REPEAT(81),
  [36] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0), SHIFT_REPEAT(86),
  [39] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym__section_repeat1, 2, 0, 0), SHIFT_REPEAT(4),
  [42] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 3, 0, 1),
  [44] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 3, 0, 1),
  [46] = {.entry = {.count = 1, .reusable = false}}, SHIFT(13),
  [48] = {.entry = {.count = 1, .reusable = false}}, SHIFT(75),
  [50] = {.entry = {.count = 1, .reusable = false}}, SHIFT(83),
  [52] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 4, 0, 2),
  [54] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 4, 0, 2),
  [56] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 6, 0, 5),
  [58] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 6, 0, 5),
  [60] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 4, 0, 3),
  [62] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 4, 0, 3),
  [64] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 5, 0, 5),
  [66] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 5, 0, 5),
  [68] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 4, 0, 1),
  [70] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 4, 0, 1),
  [72] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 5, 0, 2),
  [74] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 5, 0, 2),
  [76] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 5, 0, 3),
  [78] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_request, 5, 0, 3),
  [80] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_body, 1, 0, 0),
  [82] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_body, 1, 0, 0),
  [84] = {.entry = {.count = 1, .reusable = false}}, SHIFT(14),
  [86] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0),
  [88] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0),
  [90] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0), SHIFT_REPEAT(14),
  [93] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0), SHIFT_REPEAT(75),
  [96] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_body_repeat1, 2, 0, 0), SHIFT_REPEAT(83),
  [99] = {.entry = {.count = 1, .reusable = false}}, SHIFT(55),
  [101] = {.entry = {.count = 1, .reusable = true}}, SHIFT(74),
  [103] = {.entry = {.count = 1, .reusable = true}}, SHIFT(55),
  [105] = {.entry = {.count = 1, .reusable = true}}, SHIFT(78),
  [107] = {.entry = {.count = 1, .reusable = true}}, SHIFT(11),
  [109] = {.entry = {.count = 1, .reusable = true}}, SHIFT(10),
  [111] = {.entry = {.count = 1, .reusable = true}}, SHIFT(12),
  [113] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 4, 0, 5),
  [115] = {.entry = {.count = 1, .reusable = true}}, SHIFT(9),
  [117] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 2, 0, 1),
  [119] = {.entry = {.count = 1, .reusable = true}}, SHIFT(5),
  [121] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 3, 0, 3),
  [123] = {.entry = {.count = 1, .reusable = true}}, SHIFT(8),
  [125] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 3, 0, 2),
  [127] = {.entry = {.count = 1, .reusable = true}}, SHIFT(6),
  [129] = {.entry = {.count = 1, .reusable = true}}, SHIFT(7),
  [131] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_target_url_repeat1, 2, 0, 0),
  [133] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_target_url_repeat1, 2, 0, 0),
  [135] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_target_url_repeat1, 2, 0, 0), SHIFT_REPEAT(23),
  [138] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_target_url_repeat1, 2, 0, 0), SHIFT_REPEAT(67),
  [141] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_header, 2, 0, 7),
  [143] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_header, 2, 0, 7),
  [145] = {.entry = {.count = 1, .reusable = false}}, SHIFT(28),
  [147] = {.entry = {.count = 1, .reusable = false}}, SHIFT(71),
  [149] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_target_url, 1, 0, 0),
  [151] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_target_url, 1, 0, 0),
  [153] = {.entry = {.count = 1, .reusable = false}}, SHIFT(23),
  [155] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_variable_declaration, 3, 0, 4),
  [157] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_variable_declaration, 3, 0, 4),
  [159] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym__preamble_line, 2, 0, 0),
  [161] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym__preamble_line, 2, 0, 0),
  [163] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_value, 1, 0, 0),
  [165] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_value, 1, 0, 0),
  [167] = {.entry = {.count = 1, .reusable = false}}, SHIFT(29),
  [169] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0),
  [171] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0),
  [173] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0), SHIFT_REPEAT(29),
  [176] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0), SHIFT_REPEAT(71),
  [179] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_response_redirect, 2, 0, 8),
  [181] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_response_redirect, 2, 0, 8),
  [183] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_external_body, 2, 0, 8),
  [185] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_external_body, 2, 0, 8),
  [187] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_variable, 2, 0, 0),
  [189] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_variable, 2, 0, 0),
  [191] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_variable, 3, 0, 4),
  [193] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_variable, 3, 0, 4),
  [195] = {.entry = {.count = 1, .reusable = false}}, SHIFT(41),
  [197] = {.entry = {.count = 1, .reusable = false}}, SHIFT(72),
  [199] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 2, 0, 2),
  [201] = {.entry = {.count = 1, .reusable = true}}, SHIFT(45),
  [203] = {.entry = {.count = 1, .reusable = true}}, SHIFT(21),
  [205] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 1, 0, 1),
  [207] = {.entry = {.count = 1, .reusable = true}}, SHIFT(49),
  [209] = {.entry = {.count = 1, .reusable = true}}, SHIFT(19),
  [211] = {.entry = {.count = 1, .reusable = false}}, SHIFT(42),
  [213] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0), SHIFT_REPEAT(42),
  [216] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_value_repeat1, 2, 0, 0), SHIFT_REPEAT(72),
  [219] = {.entry = {.count = 1, .reusable = true}}, SHIFT(22),
  [221] = {.entry = {.count = 1, .reusable = true}}, SHIFT(16),
  [223] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 3, 0, 5),
  [225] = {.entry = {.count = 1, .reusable = true}}, SHIFT(18),
  [227] = {.entry = {.count = 1, .reusable = true}}, SHIFT(15),
  [229] = {.entry = {.count = 1, .reusable = true}}, SHIFT(17),
  [231] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_request_repeat1, 2, 0, 0),
  [233] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_request_repeat1, 2, 0, 0), SHIFT_REPEAT(32),
  [236] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 2, 0, 3),
  [238] = {.entry = {.count = 1, .reusable = true}}, SHIFT(20),
  [240] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 1, 0, 0),
  [242] = {.entry = {.count = 1, .reusable = true}}, SHIFT(2),
  [244] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0),
  [246] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_document_repeat1, 2, 0, 0), SHIFT_REPEAT(2),
  [249] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym__last, 1, 0, 0),
  [251] = {.entry = {.count = 1, .reusable = true}}, SHIFT(27),
  [253] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_header, 3, 0, 9),
  [255] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_variable_declaration, 4, 0, 6),
  [257] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_document, 2, 0, 0),
  [259] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 6, 0, 2),
  [261] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 5, 0, 1),
  [263] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 6, 0, 3),
  [265] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_request, 7, 0, 5),
  [267] = {.entry = {.count = 1, .reusable = true}}, SHIFT(76),
  [269] = {.entry = {.count = 1, .reusable = true}}, SHIFT(33),
  [271] = {.entry = {.count = 1, .reusable = true}}, SHIFT(84),
  [273] = {.entry = {.count = 1, .reusable = true}}, SHIFT(40),
  [275] = {.entry = {.count = 1, .reusable = true}}, SHIFT(85),
  [277] = {.entry = {.count = 1, .reusable = true}}, SHIFT(60),
  [279] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym__section, 2, 0, 0),
  [281] = {.entry = {.count = 1, .reusable = true}}, SHIFT(24),
  [283] = {.entry = {.count = 1, .reusable = true}}, SHIFT(31),
  [285] = {.entry = {.count = 1, .reusable = true}}, SHIFT(34),
  [287] = {.entry = {.count = 1, .reusable = true}}, SHIFT(26),
  [289] = {.entry = {.count = 1, .reusable = true}}, SHIFT(59),
  [291] = {.entry = {.count = 1, .reusable = true}}, SHIFT(77),
  [293] = {.entry = {.count = 1, .reusable = true}},  ACCEPT_INPUT(),
  [295] = {.entry = {.count = 1, .reusable = true}}, SHIFT(35),
  [297] = {.entry = {.count = 1, .reusable = true}}, SHIFT(30),
  [299] = {.entry = {.count = 1, .reusable = true}}, SHIFT(39),
  [301] = {.entry = {.count = 1, .reusable = true}}, SHIFT(51),
  [303] = {.entry = {.count = 1, .reusable = true}}, SHIFT(82),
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

TS_PUBLIC const TSLanguage *tree_sitter_http(void) {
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
  return &language;
}
#ifdef __cplusplus
}
#endif
