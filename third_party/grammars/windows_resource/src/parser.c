#include "tree_sitter/parser.h"

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

#define LANGUAGE_VERSION 14
#define STATE_COUNT 129
#define LARGE_STATE_COUNT 70
#define SYMBOL_COUNT 274
#define ALIAS_COUNT 0
#define TOKEN_COUNT 244
#define EXTERNAL_TOKEN_COUNT 0
#define FIELD_COUNT 8
#define MAX_ALIAS_SEQUENCE_LENGTH 6
#define PRODUCTION_ID_COUNT 9

enum ts_symbol_identifiers {
  sym_identifier = 1,
  anon_sym_ACCELERATORS = 2,
  anon_sym_accelerators = 3,
  anon_sym_Accelerators = 4,
  anon_sym_ANICURSOR = 5,
  anon_sym_anicursor = 6,
  anon_sym_Anicursor = 7,
  anon_sym_ANIICON = 8,
  anon_sym_aniicon = 9,
  anon_sym_Aniicon = 10,
  anon_sym_BITMAP = 11,
  anon_sym_bitmap = 12,
  anon_sym_Bitmap = 13,
  anon_sym_CURSOR = 14,
  anon_sym_cursor = 15,
  anon_sym_Cursor = 16,
  anon_sym_DIALOG = 17,
  anon_sym_dialog = 18,
  anon_sym_Dialog = 19,
  anon_sym_DIALOGEX = 20,
  anon_sym_dialogex = 21,
  anon_sym_Dialogex = 22,
  anon_sym_DLGINCLUDE = 23,
  anon_sym_dlginclude = 24,
  anon_sym_Dlginclude = 25,
  anon_sym_DLGINIT = 26,
  anon_sym_dlginit = 27,
  anon_sym_Dlginit = 28,
  anon_sym_FONT = 29,
  anon_sym_font = 30,
  anon_sym_Font = 31,
  anon_sym_HTML = 32,
  anon_sym_html = 33,
  anon_sym_Html = 34,
  anon_sym_ICON = 35,
  anon_sym_icon = 36,
  anon_sym_Icon = 37,
  anon_sym_MENU = 38,
  anon_sym_menu = 39,
  anon_sym_Menu = 40,
  anon_sym_MENUEX = 41,
  anon_sym_menuex = 42,
  anon_sym_Menuex = 43,
  anon_sym_MESSAGETABLE = 44,
  anon_sym_messagetable = 45,
  anon_sym_Messagetable = 46,
  anon_sym_PLUGPLAY = 47,
  anon_sym_plugplay = 48,
  anon_sym_Plugplay = 49,
  anon_sym_RCDATA = 50,
  anon_sym_rcdata = 51,
  anon_sym_Rcdata = 52,
  anon_sym_TEXTINCLUDE = 53,
  anon_sym_textinclude = 54,
  anon_sym_Textinclude = 55,
  anon_sym_TOOLBAR = 56,
  anon_sym_toolbar = 57,
  anon_sym_Toolbar = 58,
  anon_sym_VERSIONINFO = 59,
  anon_sym_versioninfo = 60,
  anon_sym_Versioninfo = 61,
  anon_sym_VXD = 62,
  anon_sym_vxd = 63,
  anon_sym_Vxd = 64,
  anon_sym_PRELOAD = 65,
  anon_sym_preload = 66,
  anon_sym_Preload = 67,
  anon_sym_LOADONCALL = 68,
  anon_sym_loadoncall = 69,
  anon_sym_Loadoncall = 70,
  anon_sym_FIXED = 71,
  anon_sym_fixed = 72,
  anon_sym_Fixed = 73,
  anon_sym_MOVEABLE = 74,
  anon_sym_moveable = 75,
  anon_sym_Moveable = 76,
  anon_sym_DISCARDABLE = 77,
  anon_sym_discardable = 78,
  anon_sym_Discardable = 79,
  anon_sym_PURE = 80,
  anon_sym_pure = 81,
  anon_sym_Pure = 82,
  anon_sym_IMPURE = 83,
  anon_sym_impure = 84,
  anon_sym_Impure = 85,
  anon_sym_SHARED = 86,
  anon_sym_shared = 87,
  anon_sym_Shared = 88,
  anon_sym_NONSHARED = 89,
  anon_sym_nonshared = 90,
  anon_sym_Nonshared = 91,
  anon_sym_STRINGTABLE = 92,
  anon_sym_stringtable = 93,
  anon_sym_Stringtable = 94,
  anon_sym_LANGUAGE = 95,
  anon_sym_language = 96,
  anon_sym_Language = 97,
  anon_sym_VERSION = 98,
  anon_sym_version = 99,
  anon_sym_Version = 100,
  anon_sym_CHARACTERISTICS = 101,
  anon_sym_characteristics = 102,
  anon_sym_Characteristics = 103,
  anon_sym_CAPTION = 104,
  anon_sym_caption = 105,
  anon_sym_Caption = 106,
  anon_sym_CLASS = 107,
  anon_sym_class = 108,
  anon_sym_Class = 109,
  anon_sym_EXSTYLE = 110,
  anon_sym_exstyle = 111,
  anon_sym_Exstyle = 112,
  anon_sym_STYLE = 113,
  anon_sym_style = 114,
  anon_sym_Style = 115,
  anon_sym_FILEVERSION = 116,
  anon_sym_fileversion = 117,
  anon_sym_Fileversion = 118,
  anon_sym_PRODUCTVERSION = 119,
  anon_sym_productversion = 120,
  anon_sym_Productversion = 121,
  anon_sym_FILEFLAGSMASK = 122,
  anon_sym_fileflagsmask = 123,
  anon_sym_Fileflagsmask = 124,
  anon_sym_FILEFLAGS = 125,
  anon_sym_fileflags = 126,
  anon_sym_Fileflags = 127,
  anon_sym_FILEOS = 128,
  anon_sym_fileos = 129,
  anon_sym_Fileos = 130,
  anon_sym_FILETYPE = 131,
  anon_sym_filetype = 132,
  anon_sym_Filetype = 133,
  anon_sym_FILESUBTYPE = 134,
  anon_sym_filesubtype = 135,
  anon_sym_Filesubtype = 136,
  anon_sym_BEGIN = 137,
  anon_sym_begin = 138,
  anon_sym_Begin = 139,
  anon_sym_LBRACE = 140,
  anon_sym_END = 141,
  anon_sym_end = 142,
  anon_sym_End = 143,
  anon_sym_RBRACE = 144,
  anon_sym_AUTO3STATE = 145,
  anon_sym_auto3state = 146,
  anon_sym_Auto3state = 147,
  anon_sym_AUTOCHECKBOX = 148,
  anon_sym_autocheckbox = 149,
  anon_sym_Autocheckbox = 150,
  anon_sym_AUTORADIOBUTTON = 151,
  anon_sym_autoradiobutton = 152,
  anon_sym_Autoradiobutton = 153,
  anon_sym_BLOCK = 154,
  anon_sym_block = 155,
  anon_sym_Block = 156,
  anon_sym_BUTTON = 157,
  anon_sym_button = 158,
  anon_sym_Button = 159,
  anon_sym_CHECKBOX = 160,
  anon_sym_checkbox = 161,
  anon_sym_Checkbox = 162,
  anon_sym_COMBOBOX = 163,
  anon_sym_combobox = 164,
  anon_sym_Combobox = 165,
  anon_sym_CONTROL = 166,
  anon_sym_control = 167,
  anon_sym_Control = 168,
  anon_sym_CTEXT = 169,
  anon_sym_ctext = 170,
  anon_sym_Ctext = 171,
  anon_sym_DEFPUSHBUTTON = 172,
  anon_sym_defpushbutton = 173,
  anon_sym_Defpushbutton = 174,
  anon_sym_EDITTEXT = 175,
  anon_sym_edittext = 176,
  anon_sym_Edittext = 177,
  anon_sym_GROUPBOX = 178,
  anon_sym_groupbox = 179,
  anon_sym_Groupbox = 180,
  anon_sym_LISTBOX = 181,
  anon_sym_listbox = 182,
  anon_sym_Listbox = 183,
  anon_sym_LTEXT = 184,
  anon_sym_ltext = 185,
  anon_sym_Ltext = 186,
  anon_sym_MENUITEM = 187,
  anon_sym_menuitem = 188,
  anon_sym_Menuitem = 189,
  anon_sym_POPUP = 190,
  anon_sym_popup = 191,
  anon_sym_Popup = 192,
  anon_sym_PUSHBOX = 193,
  anon_sym_pushbox = 194,
  anon_sym_Pushbox = 195,
  anon_sym_PUSHBUTTON = 196,
  anon_sym_pushbutton = 197,
  anon_sym_Pushbutton = 198,
  anon_sym_RADIOBUTTON = 199,
  anon_sym_radiobutton = 200,
  anon_sym_Radiobutton = 201,
  anon_sym_RTEXT = 202,
  anon_sym_rtext = 203,
  anon_sym_Rtext = 204,
  anon_sym_SCROLLBAR = 205,
  anon_sym_scrollbar = 206,
  anon_sym_Scrollbar = 207,
  anon_sym_STATE3 = 208,
  anon_sym_state3 = 209,
  anon_sym_State3 = 210,
  anon_sym_VALUE = 211,
  anon_sym_value = 212,
  anon_sym_Value = 213,
  anon_sym_COMMA = 214,
  anon_sym_SEPARATOR = 215,
  anon_sym_separator = 216,
  anon_sym_Separator = 217,
  anon_sym_DASH = 218,
  anon_sym_TILDE = 219,
  anon_sym_PLUS = 220,
  anon_sym_NOT = 221,
  anon_sym_not = 222,
  anon_sym_Not = 223,
  anon_sym_PIPE = 224,
  anon_sym_AMP = 225,
  anon_sym_STAR = 226,
  anon_sym_SLASH = 227,
  anon_sym_LPAREN = 228,
  anon_sym_RPAREN = 229,
  sym_number_literal = 230,
  sym_file_name = 231,
  anon_sym_DQUOTE = 232,
  anon_sym_L_DQUOTE = 233,
  anon_sym_l_DQUOTE = 234,
  aux_sym_string_literal_token1 = 235,
  anon_sym_DQUOTE2 = 236,
  sym_escape_sequence = 237,
  sym_comment = 238,
  aux_sym_preproc_include_token1 = 239,
  sym_system_lib_string = 240,
  aux_sym_preproc_define_token1 = 241,
  aux_sym_preproc_directive_token1 = 242,
  sym_preproc_arg = 243,
  sym_source_file = 244,
  sym__top_level = 245,
  sym_resource_declaration = 246,
  sym_resource_identifier = 247,
  sym_resource_type = 248,
  sym_resource_attribute = 249,
  sym_string_table = 250,
  sym_language_statement = 251,
  sym_version_statement = 252,
  sym_characteristics_statement = 253,
  sym_header_statement = 254,
  sym_block = 255,
  sym_statement = 256,
  sym_arguments = 257,
  sym__expression = 258,
  sym_unary_expression = 259,
  sym_binary_expression = 260,
  sym_parenthesized_expression = 261,
  sym_string_literal = 262,
  sym__preproc = 263,
  sym_preproc_include = 264,
  sym_preproc_define = 265,
  sym_preproc_directive = 266,
  aux_sym_source_file_repeat1 = 267,
  aux_sym_resource_declaration_repeat1 = 268,
  aux_sym_resource_declaration_repeat2 = 269,
  aux_sym_string_table_repeat1 = 270,
  aux_sym_block_repeat1 = 271,
  aux_sym_arguments_repeat1 = 272,
  aux_sym_string_literal_repeat1 = 273,
};

static const char * const ts_symbol_names[] = {
  [ts_builtin_sym_end] = "end",
  [sym_identifier] = "identifier",
  [anon_sym_ACCELERATORS] = "ACCELERATORS",
  [anon_sym_accelerators] = "ACCELERATORS",
  [anon_sym_Accelerators] = "ACCELERATORS",
  [anon_sym_ANICURSOR] = "ANICURSOR",
  [anon_sym_anicursor] = "ANICURSOR",
  [anon_sym_Anicursor] = "ANICURSOR",
  [anon_sym_ANIICON] = "ANIICON",
  [anon_sym_aniicon] = "ANIICON",
  [anon_sym_Aniicon] = "ANIICON",
  [anon_sym_BITMAP] = "BITMAP",
  [anon_sym_bitmap] = "BITMAP",
  [anon_sym_Bitmap] = "BITMAP",
  [anon_sym_CURSOR] = "CURSOR",
  [anon_sym_cursor] = "CURSOR",
  [anon_sym_Cursor] = "CURSOR",
  [anon_sym_DIALOG] = "DIALOG",
  [anon_sym_dialog] = "DIALOG",
  [anon_sym_Dialog] = "DIALOG",
  [anon_sym_DIALOGEX] = "DIALOGEX",
  [anon_sym_dialogex] = "DIALOGEX",
  [anon_sym_Dialogex] = "DIALOGEX",
  [anon_sym_DLGINCLUDE] = "DLGINCLUDE",
  [anon_sym_dlginclude] = "DLGINCLUDE",
  [anon_sym_Dlginclude] = "DLGINCLUDE",
  [anon_sym_DLGINIT] = "DLGINIT",
  [anon_sym_dlginit] = "DLGINIT",
  [anon_sym_Dlginit] = "DLGINIT",
  [anon_sym_FONT] = "FONT",
  [anon_sym_font] = "FONT",
  [anon_sym_Font] = "FONT",
  [anon_sym_HTML] = "HTML",
  [anon_sym_html] = "HTML",
  [anon_sym_Html] = "HTML",
  [anon_sym_ICON] = "ICON",
  [anon_sym_icon] = "ICON",
  [anon_sym_Icon] = "ICON",
  [anon_sym_MENU] = "MENU",
  [anon_sym_menu] = "MENU",
  [anon_sym_Menu] = "MENU",
  [anon_sym_MENUEX] = "MENUEX",
  [anon_sym_menuex] = "MENUEX",
  [anon_sym_Menuex] = "MENUEX",
  [anon_sym_MESSAGETABLE] = "MESSAGETABLE",
  [anon_sym_messagetable] = "MESSAGETABLE",
  [anon_sym_Messagetable] = "MESSAGETABLE",
  [anon_sym_PLUGPLAY] = "PLUGPLAY",
  [anon_sym_plugplay] = "PLUGPLAY",
  [anon_sym_Plugplay] = "PLUGPLAY",
  [anon_sym_RCDATA] = "RCDATA",
  [anon_sym_rcdata] = "RCDATA",
  [anon_sym_Rcdata] = "RCDATA",
  [anon_sym_TEXTINCLUDE] = "TEXTINCLUDE",
  [anon_sym_textinclude] = "TEXTINCLUDE",
  [anon_sym_Textinclude] = "TEXTINCLUDE",
  [anon_sym_TOOLBAR] = "TOOLBAR",
  [anon_sym_toolbar] = "TOOLBAR",
  [anon_sym_Toolbar] = "TOOLBAR",
  [anon_sym_VERSIONINFO] = "VERSIONINFO",
  [anon_sym_versioninfo] = "VERSIONINFO",
  [anon_sym_Versioninfo] = "VERSIONINFO",
  [anon_sym_VXD] = "VXD",
  [anon_sym_vxd] = "VXD",
  [anon_sym_Vxd] = "VXD",
  [anon_sym_PRELOAD] = "PRELOAD",
  [anon_sym_preload] = "PRELOAD",
  [anon_sym_Preload] = "PRELOAD",
  [anon_sym_LOADONCALL] = "LOADONCALL",
  [anon_sym_loadoncall] = "LOADONCALL",
  [anon_sym_Loadoncall] = "LOADONCALL",
  [anon_sym_FIXED] = "FIXED",
  [anon_sym_fixed] = "FIXED",
  [anon_sym_Fixed] = "FIXED",
  [anon_sym_MOVEABLE] = "MOVEABLE",
  [anon_sym_moveable] = "MOVEABLE",
  [anon_sym_Moveable] = "MOVEABLE",
  [anon_sym_DISCARDABLE] = "DISCARDABLE",
  [anon_sym_discardable] = "DISCARDABLE",
  [anon_sym_Discardable] = "DISCARDABLE",
  [anon_sym_PURE] = "PURE",
  [anon_sym_pure] = "PURE",
  [anon_sym_Pure] = "PURE",
  [anon_sym_IMPURE] = "IMPURE",
  [anon_sym_impure] = "IMPURE",
  [anon_sym_Impure] = "IMPURE",
  [anon_sym_SHARED] = "SHARED",
  [anon_sym_shared] = "SHARED",
  [anon_sym_Shared] = "SHARED",
  [anon_sym_NONSHARED] = "NONSHARED",
  [anon_sym_nonshared] = "NONSHARED",
  [anon_sym_Nonshared] = "NONSHARED",
  [anon_sym_STRINGTABLE] = "STRINGTABLE",
  [anon_sym_stringtable] = "STRINGTABLE",
  [anon_sym_Stringtable] = "STRINGTABLE",
  [anon_sym_LANGUAGE] = "LANGUAGE",
  [anon_sym_language] = "LANGUAGE",
  [anon_sym_Language] = "LANGUAGE",
  [anon_sym_VERSION] = "VERSION",
  [anon_sym_version] = "VERSION",
  [anon_sym_Version] = "VERSION",
  [anon_sym_CHARACTERISTICS] = "CHARACTERISTICS",
  [anon_sym_characteristics] = "CHARACTERISTICS",
  [anon_sym_Characteristics] = "CHARACTERISTICS",
  [anon_sym_CAPTION] = "CAPTION",
  [anon_sym_caption] = "CAPTION",
  [anon_sym_Caption] = "CAPTION",
  [anon_sym_CLASS] = "CLASS",
  [anon_sym_class] = "CLASS",
  [anon_sym_Class] = "CLASS",
  [anon_sym_EXSTYLE] = "EXSTYLE",
  [anon_sym_exstyle] = "EXSTYLE",
  [anon_sym_Exstyle] = "EXSTYLE",
  [anon_sym_STYLE] = "STYLE",
  [anon_sym_style] = "STYLE",
  [anon_sym_Style] = "STYLE",
  [anon_sym_FILEVERSION] = "FILEVERSION",
  [anon_sym_fileversion] = "FILEVERSION",
  [anon_sym_Fileversion] = "FILEVERSION",
  [anon_sym_PRODUCTVERSION] = "PRODUCTVERSION",
  [anon_sym_productversion] = "PRODUCTVERSION",
  [anon_sym_Productversion] = "PRODUCTVERSION",
  [anon_sym_FILEFLAGSMASK] = "FILEFLAGSMASK",
  [anon_sym_fileflagsmask] = "FILEFLAGSMASK",
  [anon_sym_Fileflagsmask] = "FILEFLAGSMASK",
  [anon_sym_FILEFLAGS] = "FILEFLAGS",
  [anon_sym_fileflags] = "FILEFLAGS",
  [anon_sym_Fileflags] = "FILEFLAGS",
  [anon_sym_FILEOS] = "FILEOS",
  [anon_sym_fileos] = "FILEOS",
  [anon_sym_Fileos] = "FILEOS",
  [anon_sym_FILETYPE] = "FILETYPE",
  [anon_sym_filetype] = "FILETYPE",
  [anon_sym_Filetype] = "FILETYPE",
  [anon_sym_FILESUBTYPE] = "FILESUBTYPE",
  [anon_sym_filesubtype] = "FILESUBTYPE",
  [anon_sym_Filesubtype] = "FILESUBTYPE",
  [anon_sym_BEGIN] = "BEGIN",
  [anon_sym_begin] = "BEGIN",
  [anon_sym_Begin] = "BEGIN",
  [anon_sym_LBRACE] = "{",
  [anon_sym_END] = "END",
  [anon_sym_end] = "END",
  [anon_sym_End] = "END",
  [anon_sym_RBRACE] = "}",
  [anon_sym_AUTO3STATE] = "AUTO3STATE",
  [anon_sym_auto3state] = "AUTO3STATE",
  [anon_sym_Auto3state] = "AUTO3STATE",
  [anon_sym_AUTOCHECKBOX] = "AUTOCHECKBOX",
  [anon_sym_autocheckbox] = "AUTOCHECKBOX",
  [anon_sym_Autocheckbox] = "AUTOCHECKBOX",
  [anon_sym_AUTORADIOBUTTON] = "AUTORADIOBUTTON",
  [anon_sym_autoradiobutton] = "AUTORADIOBUTTON",
  [anon_sym_Autoradiobutton] = "AUTORADIOBUTTON",
  [anon_sym_BLOCK] = "BLOCK",
  [anon_sym_block] = "BLOCK",
  [anon_sym_Block] = "BLOCK",
  [anon_sym_BUTTON] = "BUTTON",
  [anon_sym_button] = "BUTTON",
  [anon_sym_Button] = "BUTTON",
  [anon_sym_CHECKBOX] = "CHECKBOX",
  [anon_sym_checkbox] = "CHECKBOX",
  [anon_sym_Checkbox] = "CHECKBOX",
  [anon_sym_COMBOBOX] = "COMBOBOX",
  [anon_sym_combobox] = "COMBOBOX",
  [anon_sym_Combobox] = "COMBOBOX",
  [anon_sym_CONTROL] = "CONTROL",
  [anon_sym_control] = "CONTROL",
  [anon_sym_Control] = "CONTROL",
  [anon_sym_CTEXT] = "CTEXT",
  [anon_sym_ctext] = "CTEXT",
  [anon_sym_Ctext] = "CTEXT",
  [anon_sym_DEFPUSHBUTTON] = "DEFPUSHBUTTON",
  [anon_sym_defpushbutton] = "DEFPUSHBUTTON",
  [anon_sym_Defpushbutton] = "DEFPUSHBUTTON",
  [anon_sym_EDITTEXT] = "EDITTEXT",
  [anon_sym_edittext] = "EDITTEXT",
  [anon_sym_Edittext] = "EDITTEXT",
  [anon_sym_GROUPBOX] = "GROUPBOX",
  [anon_sym_groupbox] = "GROUPBOX",
  [anon_sym_Groupbox] = "GROUPBOX",
  [anon_sym_LISTBOX] = "LISTBOX",
  [anon_sym_listbox] = "LISTBOX",
  [anon_sym_Listbox] = "LISTBOX",
  [anon_sym_LTEXT] = "LTEXT",
  [anon_sym_ltext] = "LTEXT",
  [anon_sym_Ltext] = "LTEXT",
  [anon_sym_MENUITEM] = "MENUITEM",
  [anon_sym_menuitem] = "MENUITEM",
  [anon_sym_Menuitem] = "MENUITEM",
  [anon_sym_POPUP] = "POPUP",
  [anon_sym_popup] = "POPUP",
  [anon_sym_Popup] = "POPUP",
  [anon_sym_PUSHBOX] = "PUSHBOX",
  [anon_sym_pushbox] = "PUSHBOX",
  [anon_sym_Pushbox] = "PUSHBOX",
  [anon_sym_PUSHBUTTON] = "PUSHBUTTON",
  [anon_sym_pushbutton] = "PUSHBUTTON",
  [anon_sym_Pushbutton] = "PUSHBUTTON",
  [anon_sym_RADIOBUTTON] = "RADIOBUTTON",
  [anon_sym_radiobutton] = "RADIOBUTTON",
  [anon_sym_Radiobutton] = "RADIOBUTTON",
  [anon_sym_RTEXT] = "RTEXT",
  [anon_sym_rtext] = "RTEXT",
  [anon_sym_Rtext] = "RTEXT",
  [anon_sym_SCROLLBAR] = "SCROLLBAR",
  [anon_sym_scrollbar] = "SCROLLBAR",
  [anon_sym_Scrollbar] = "SCROLLBAR",
  [anon_sym_STATE3] = "STATE3",
  [anon_sym_state3] = "STATE3",
  [anon_sym_State3] = "STATE3",
  [anon_sym_VALUE] = "VALUE",
  [anon_sym_value] = "VALUE",
  [anon_sym_Value] = "VALUE",
  [anon_sym_COMMA] = ",",
  [anon_sym_SEPARATOR] = "SEPARATOR",
  [anon_sym_separator] = "SEPARATOR",
  [anon_sym_Separator] = "SEPARATOR",
  [anon_sym_DASH] = "-",
  [anon_sym_TILDE] = "~",
  [anon_sym_PLUS] = "+",
  [anon_sym_NOT] = "NOT",
  [anon_sym_not] = "NOT",
  [anon_sym_Not] = "NOT",
  [anon_sym_PIPE] = "|",
  [anon_sym_AMP] = "&",
  [anon_sym_STAR] = "*",
  [anon_sym_SLASH] = "/",
  [anon_sym_LPAREN] = "(",
  [anon_sym_RPAREN] = ")",
  [sym_number_literal] = "number_literal",
  [sym_file_name] = "file_name",
  [anon_sym_DQUOTE] = "\"",
  [anon_sym_L_DQUOTE] = "L\"",
  [anon_sym_l_DQUOTE] = "l\"",
  [aux_sym_string_literal_token1] = "string_content",
  [anon_sym_DQUOTE2] = "\"",
  [sym_escape_sequence] = "escape_sequence",
  [sym_comment] = "comment",
  [aux_sym_preproc_include_token1] = "#include",
  [sym_system_lib_string] = "system_lib_string",
  [aux_sym_preproc_define_token1] = "#define",
  [aux_sym_preproc_directive_token1] = "directive_name",
  [sym_preproc_arg] = "preproc_arg",
  [sym_source_file] = "source_file",
  [sym__top_level] = "_top_level",
  [sym_resource_declaration] = "resource_declaration",
  [sym_resource_identifier] = "resource_identifier",
  [sym_resource_type] = "resource_type",
  [sym_resource_attribute] = "resource_attribute",
  [sym_string_table] = "string_table",
  [sym_language_statement] = "language_statement",
  [sym_version_statement] = "version_statement",
  [sym_characteristics_statement] = "characteristics_statement",
  [sym_header_statement] = "header_statement",
  [sym_block] = "block",
  [sym_statement] = "statement",
  [sym_arguments] = "arguments",
  [sym__expression] = "_expression",
  [sym_unary_expression] = "unary_expression",
  [sym_binary_expression] = "binary_expression",
  [sym_parenthesized_expression] = "parenthesized_expression",
  [sym_string_literal] = "string_literal",
  [sym__preproc] = "_preproc",
  [sym_preproc_include] = "preproc_include",
  [sym_preproc_define] = "preproc_define",
  [sym_preproc_directive] = "preproc_directive",
  [aux_sym_source_file_repeat1] = "source_file_repeat1",
  [aux_sym_resource_declaration_repeat1] = "resource_declaration_repeat1",
  [aux_sym_resource_declaration_repeat2] = "resource_declaration_repeat2",
  [aux_sym_string_table_repeat1] = "string_table_repeat1",
  [aux_sym_block_repeat1] = "block_repeat1",
  [aux_sym_arguments_repeat1] = "arguments_repeat1",
  [aux_sym_string_literal_repeat1] = "string_literal_repeat1",
};

static const TSSymbol ts_symbol_map[] = {
  [ts_builtin_sym_end] = ts_builtin_sym_end,
  [sym_identifier] = sym_identifier,
  [anon_sym_ACCELERATORS] = anon_sym_ACCELERATORS,
  [anon_sym_accelerators] = anon_sym_ACCELERATORS,
  [anon_sym_Accelerators] = anon_sym_ACCELERATORS,
  [anon_sym_ANICURSOR] = anon_sym_ANICURSOR,
  [anon_sym_anicursor] = anon_sym_ANICURSOR,
  [anon_sym_Anicursor] = anon_sym_ANICURSOR,
  [anon_sym_ANIICON] = anon_sym_ANIICON,
  [anon_sym_aniicon] = anon_sym_ANIICON,
  [anon_sym_Aniicon] = anon_sym_ANIICON,
  [anon_sym_BITMAP] = anon_sym_BITMAP,
  [anon_sym_bitmap] = anon_sym_BITMAP,
  [anon_sym_Bitmap] = anon_sym_BITMAP,
  [anon_sym_CURSOR] = anon_sym_CURSOR,
  [anon_sym_cursor] = anon_sym_CURSOR,
  [anon_sym_Cursor] = anon_sym_CURSOR,
  [anon_sym_DIALOG] = anon_sym_DIALOG,
  [anon_sym_dialog] = anon_sym_DIALOG,
  [anon_sym_Dialog] = anon_sym_DIALOG,
  [anon_sym_DIALOGEX] = anon_sym_DIALOGEX,
  [anon_sym_dialogex] = anon_sym_DIALOGEX,
  [anon_sym_Dialogex] = anon_sym_DIALOGEX,
  [anon_sym_DLGINCLUDE] = anon_sym_DLGINCLUDE,
  [anon_sym_dlginclude] = anon_sym_DLGINCLUDE,
  [anon_sym_Dlginclude] = anon_sym_DLGINCLUDE,
  [anon_sym_DLGINIT] = anon_sym_DLGINIT,
  [anon_sym_dlginit] = anon_sym_DLGINIT,
  [anon_sym_Dlginit] = anon_sym_DLGINIT,
  [anon_sym_FONT] = anon_sym_FONT,
  [anon_sym_font] = anon_sym_FONT,
  [anon_sym_Font] = anon_sym_FONT,
  [anon_sym_HTML] = anon_sym_HTML,
  [anon_sym_html] = anon_sym_HTML,
  [anon_sym_Html] = anon_sym_HTML,
  [anon_sym_ICON] = anon_sym_ICON,
  [anon_sym_icon] = anon_sym_ICON,
  [anon_sym_Icon] = anon_sym_ICON,
  [anon_sym_MENU] = anon_sym_MENU,
  [anon_sym_menu] = anon_sym_MENU,
  [anon_sym_Menu] = anon_sym_MENU,
  [anon_sym_MENUEX] = anon_sym_MENUEX,
  [anon_sym_menuex] = anon_sym_MENUEX,
  [anon_sym_Menuex] = anon_sym_MENUEX,
  [anon_sym_MESSAGETABLE] = anon_sym_MESSAGETABLE,
  [anon_sym_messagetable] = anon_sym_MESSAGETABLE,
  [anon_sym_Messagetable] = anon_sym_MESSAGETABLE,
  [anon_sym_PLUGPLAY] = anon_sym_PLUGPLAY,
  [anon_sym_plugplay] = anon_sym_PLUGPLAY,
  [anon_sym_Plugplay] = anon_sym_PLUGPLAY,
  [anon_sym_RCDATA] = anon_sym_RCDATA,
  [anon_sym_rcdata] = anon_sym_RCDATA,
  [anon_sym_Rcdata] = anon_sym_RCDATA,
  [anon_sym_TEXTINCLUDE] = anon_sym_TEXTINCLUDE,
  [anon_sym_textinclude] = anon_sym_TEXTINCLUDE,
  [anon_sym_Textinclude] = anon_sym_TEXTINCLUDE,
  [anon_sym_TOOLBAR] = anon_sym_TOOLBAR,
  [anon_sym_toolbar] = anon_sym_TOOLBAR,
  [anon_sym_Toolbar] = anon_sym_TOOLBAR,
  [anon_sym_VERSIONINFO] = anon_sym_VERSIONINFO,
  [anon_sym_versioninfo] = anon_sym_VERSIONINFO,
  [anon_sym_Versioninfo] = anon_sym_VERSIONINFO,
  [anon_sym_VXD] = anon_sym_VXD,
  [anon_sym_vxd] = anon_sym_VXD,
  [anon_sym_Vxd] = anon_sym_VXD,
  [anon_sym_PRELOAD] = anon_sym_PRELOAD,
  [anon_sym_preload] = anon_sym_PRELOAD,
  [anon_sym_Preload] = anon_sym_PRELOAD,
  [anon_sym_LOADONCALL] = anon_sym_LOADONCALL,
  [anon_sym_loadoncall] = anon_sym_LOADONCALL,
  [anon_sym_Loadoncall] = anon_sym_LOADONCALL,
  [anon_sym_FIXED] = anon_sym_FIXED,
  [anon_sym_fixed] = anon_sym_FIXED,
  [anon_sym_Fixed] = anon_sym_FIXED,
  [anon_sym_MOVEABLE] = anon_sym_MOVEABLE,
  [anon_sym_moveable] = anon_sym_MOVEABLE,
  [anon_sym_Moveable] = anon_sym_MOVEABLE,
  [anon_sym_DISCARDABLE] = anon_sym_DISCARDABLE,
  [anon_sym_discardable] = anon_sym_DISCARDABLE,
  [anon_sym_Discardable] = anon_sym_DISCARDABLE,
  [anon_sym_PURE] = anon_sym_PURE,
  [anon_sym_pure] = anon_sym_PURE,
  [anon_sym_Pure] = anon_sym_PURE,
  [anon_sym_IMPURE] = anon_sym_IMPURE,
  [anon_sym_impure] = anon_sym_IMPURE,
  [anon_sym_Impure] = anon_sym_IMPURE,
  [anon_sym_SHARED] = anon_sym_SHARED,
  [anon_sym_shared] = anon_sym_SHARED,
  [anon_sym_Shared] = anon_sym_SHARED,
  [anon_sym_NONSHARED] = anon_sym_NONSHARED,
  [anon_sym_nonshared] = anon_sym_NONSHARED,
  [anon_sym_Nonshared] = anon_sym_NONSHARED,
  [anon_sym_STRINGTABLE] = anon_sym_STRINGTABLE,
  [anon_sym_stringtable] = anon_sym_STRINGTABLE,
  [anon_sym_Stringtable] = anon_sym_STRINGTABLE,
  [anon_sym_LANGUAGE] = anon_sym_LANGUAGE,
  [anon_sym_language] = anon_sym_LANGUAGE,
  [anon_sym_Language] = anon_sym_LANGUAGE,
  [anon_sym_VERSION] = anon_sym_VERSION,
  [anon_sym_version] = anon_sym_VERSION,
  [anon_sym_Version] = anon_sym_VERSION,
  [anon_sym_CHARACTERISTICS] = anon_sym_CHARACTERISTICS,
  [anon_sym_characteristics] = anon_sym_CHARACTERISTICS,
  [anon_sym_Characteristics] = anon_sym_CHARACTERISTICS,
  [anon_sym_CAPTION] = anon_sym_CAPTION,
  [anon_sym_caption] = anon_sym_CAPTION,
  [anon_sym_Caption] = anon_sym_CAPTION,
  [anon_sym_CLASS] = anon_sym_CLASS,
  [anon_sym_class] = anon_sym_CLASS,
  [anon_sym_Class] = anon_sym_CLASS,
  [anon_sym_EXSTYLE] = anon_sym_EXSTYLE,
  [anon_sym_exstyle] = anon_sym_EXSTYLE,
  [anon_sym_Exstyle] = anon_sym_EXSTYLE,
  [anon_sym_STYLE] = anon_sym_STYLE,
  [anon_sym_style] = anon_sym_STYLE,
  [anon_sym_Style] = anon_sym_STYLE,
  [anon_sym_FILEVERSION] = anon_sym_FILEVERSION,
  [anon_sym_fileversion] = anon_sym_FILEVERSION,
  [anon_sym_Fileversion] = anon_sym_FILEVERSION,
  [anon_sym_PRODUCTVERSION] = anon_sym_PRODUCTVERSION,
  [anon_sym_productversion] = anon_sym_PRODUCTVERSION,
  [anon_sym_Productversion] = anon_sym_PRODUCTVERSION,
  [anon_sym_FILEFLAGSMASK] = anon_sym_FILEFLAGSMASK,
  [anon_sym_fileflagsmask] = anon_sym_FILEFLAGSMASK,
  [anon_sym_Fileflagsmask] = anon_sym_FILEFLAGSMASK,
  [anon_sym_FILEFLAGS] = anon_sym_FILEFLAGS,
  [anon_sym_fileflags] = anon_sym_FILEFLAGS,
  [anon_sym_Fileflags] = anon_sym_FILEFLAGS,
  [anon_sym_FILEOS] = anon_sym_FILEOS,
  [anon_sym_fileos] = anon_sym_FILEOS,
  [anon_sym_Fileos] = anon_sym_FILEOS,
  [anon_sym_FILETYPE] = anon_sym_FILETYPE,
  [anon_sym_filetype] = anon_sym_FILETYPE,
  [anon_sym_Filetype] = anon_sym_FILETYPE,
  [anon_sym_FILESUBTYPE] = anon_sym_FILESUBTYPE,
  [anon_sym_filesubtype] = anon_sym_FILESUBTYPE,
  [anon_sym_Filesubtype] = anon_sym_FILESUBTYPE,
  [anon_sym_BEGIN] = anon_sym_BEGIN,
  [anon_sym_begin] = anon_sym_BEGIN,
  [anon_sym_Begin] = anon_sym_BEGIN,
  [anon_sym_LBRACE] = anon_sym_LBRACE,
  [anon_sym_END] = anon_sym_END,
  [anon_sym_end] = anon_sym_END,
  [anon_sym_End] = anon_sym_END,
  [anon_sym_RBRACE] = anon_sym_RBRACE,
  [anon_sym_AUTO3STATE] = anon_sym_AUTO3STATE,
  [anon_sym_auto3state] = anon_sym_AUTO3STATE,
  [anon_sym_Auto3state] = anon_sym_AUTO3STATE,
  [anon_sym_AUTOCHECKBOX] = anon_sym_AUTOCHECKBOX,
  [anon_sym_autocheckbox] = anon_sym_AUTOCHECKBOX,
  [anon_sym_Autocheckbox] = anon_sym_AUTOCHECKBOX,
  [anon_sym_AUTORADIOBUTTON] = anon_sym_AUTORADIOBUTTON,
  [anon_sym_autoradiobutton] = anon_sym_AUTORADIOBUTTON,
  [anon_sym_Autoradiobutton] = anon_sym_AUTORADIOBUTTON,
  [anon_sym_BLOCK] = anon_sym_BLOCK,
  [anon_sym_block] = anon_sym_BLOCK,
  [anon_sym_Block] = anon_sym_BLOCK,
  [anon_sym_BUTTON] = anon_sym_BUTTON,
  [anon_sym_button] = anon_sym_BUTTON,
  [anon_sym_Button] = anon_sym_BUTTON,
  [anon_sym_CHECKBOX] = anon_sym_CHECKBOX,
  [anon_sym_checkbox] = anon_sym_CHECKBOX,
  [anon_sym_Checkbox] = anon_sym_CHECKBOX,
  [anon_sym_COMBOBOX] = anon_sym_COMBOBOX,
  [anon_sym_combobox] = anon_sym_COMBOBOX,
  [anon_sym_Combobox] = anon_sym_COMBOBOX,
  [anon_sym_CONTROL] = anon_sym_CONTROL,
  [anon_sym_control] = anon_sym_CONTROL,
  [anon_sym_Control] = anon_sym_CONTROL,
  [anon_sym_CTEXT] = anon_sym_CTEXT,
  [anon_sym_ctext] = anon_sym_CTEXT,
  [anon_sym_Ctext] = anon_sym_CTEXT,
  [anon_sym_DEFPUSHBUTTON] = anon_sym_DEFPUSHBUTTON,
  [anon_sym_defpushbutton] = anon_sym_DEFPUSHBUTTON,
  [anon_sym_Defpushbutton] = anon_sym_DEFPUSHBUTTON,
  [anon_sym_EDITTEXT] = anon_sym_EDITTEXT,
  [anon_sym_edittext] = anon_sym_EDITTEXT,
  [anon_sym_Edittext] = anon_sym_EDITTEXT,
  [anon_sym_GROUPBOX] = anon_sym_GROUPBOX,
  [anon_sym_groupbox] = anon_sym_GROUPBOX,
  [anon_sym_Groupbox] = anon_sym_GROUPBOX,
  [anon_sym_LISTBOX] = anon_sym_LISTBOX,
  [anon_sym_listbox] = anon_sym_LISTBOX,
  [anon_sym_Listbox] = anon_sym_LISTBOX,
  [anon_sym_LTEXT] = anon_sym_LTEXT,
  [anon_sym_ltext] = anon_sym_LTEXT,
  [anon_sym_Ltext] = anon_sym_LTEXT,
  [anon_sym_MENUITEM] = anon_sym_MENUITEM,
  [anon_sym_menuitem] = anon_sym_MENUITEM,
  [anon_sym_Menuitem] = anon_sym_MENUITEM,
  [anon_sym_POPUP] = anon_sym_POPUP,
  [anon_sym_popup] = anon_sym_POPUP,
  [anon_sym_Popup] = anon_sym_POPUP,
  [anon_sym_PUSHBOX] = anon_sym_PUSHBOX,
  [anon_sym_pushbox] = anon_sym_PUSHBOX,
  [anon_sym_Pushbox] = anon_sym_PUSHBOX,
  [anon_sym_PUSHBUTTON] = anon_sym_PUSHBUTTON,
  [anon_sym_pushbutton] = anon_sym_PUSHBUTTON,
  [anon_sym_Pushbutton] = anon_sym_PUSHBUTTON,
  [anon_sym_RADIOBUTTON] = anon_sym_RADIOBUTTON,
  [anon_sym_radiobutton] = anon_sym_RADIOBUTTON,
  [anon_sym_Radiobutton] = anon_sym_RADIOBUTTON,
  [anon_sym_RTEXT] = anon_sym_RTEXT,
  [anon_sym_rtext] = anon_sym_RTEXT,
  [anon_sym_Rtext] = anon_sym_RTEXT,
  [anon_sym_SCROLLBAR] = anon_sym_SCROLLBAR,
  [anon_sym_scrollbar] = anon_sym_SCROLLBAR,
  [anon_sym_Scrollbar] = anon_sym_SCROLLBAR,
  [anon_sym_STATE3] = anon_sym_STATE3,
  [anon_sym_state3] = anon_sym_STATE3,
  [anon_sym_State3] = anon_sym_STATE3,
  [anon_sym_VALUE] = anon_sym_VALUE,
  [anon_sym_value] = anon_sym_VALUE,
  [anon_sym_Value] = anon_sym_VALUE,
  [anon_sym_COMMA] = anon_sym_COMMA,
  [anon_sym_SEPARATOR] = anon_sym_SEPARATOR,
  [anon_sym_separator] = anon_sym_SEPARATOR,
  [anon_sym_Separator] = anon_sym_SEPARATOR,
  [anon_sym_DASH] = anon_sym_DASH,
  [anon_sym_TILDE] = anon_sym_TILDE,
  [anon_sym_PLUS] = anon_sym_PLUS,
  [anon_sym_NOT] = anon_sym_NOT,
  [anon_sym_not] = anon_sym_NOT,
  [anon_sym_Not] = anon_sym_NOT,
  [anon_sym_PIPE] = anon_sym_PIPE,
  [anon_sym_AMP] = anon_sym_AMP,
  [anon_sym_STAR] = anon_sym_STAR,
  [anon_sym_SLASH] = anon_sym_SLASH,
  [anon_sym_LPAREN] = anon_sym_LPAREN,
  [anon_sym_RPAREN] = anon_sym_RPAREN,
  [sym_number_literal] = sym_number_literal,
  [sym_file_name] = sym_file_name,
  [anon_sym_DQUOTE] = anon_sym_DQUOTE,
  [anon_sym_L_DQUOTE] = anon_sym_L_DQUOTE,
  [anon_sym_l_DQUOTE] = anon_sym_l_DQUOTE,
  [aux_sym_string_literal_token1] = aux_sym_string_literal_token1,
  [anon_sym_DQUOTE2] = anon_sym_DQUOTE,
  [sym_escape_sequence] = sym_escape_sequence,
  [sym_comment] = sym_comment,
  [aux_sym_preproc_include_token1] = aux_sym_preproc_include_token1,
  [sym_system_lib_string] = sym_system_lib_string,
  [aux_sym_preproc_define_token1] = aux_sym_preproc_define_token1,
  [aux_sym_preproc_directive_token1] = aux_sym_preproc_directive_token1,
  [sym_preproc_arg] = sym_preproc_arg,
  [sym_source_file] = sym_source_file,
  [sym__top_level] = sym__top_level,
  [sym_resource_declaration] = sym_resource_declaration,
  [sym_resource_identifier] = sym_resource_identifier,
  [sym_resource_type] = sym_resource_type,
  [sym_resource_attribute] = sym_resource_attribute,
  [sym_string_table] = sym_string_table,
  [sym_language_statement] = sym_language_statement,
  [sym_version_statement] = sym_version_statement,
  [sym_characteristics_statement] = sym_characteristics_statement,
  [sym_header_statement] = sym_header_statement,
  [sym_block] = sym_block,
  [sym_statement] = sym_statement,
  [sym_arguments] = sym_arguments,
  [sym__expression] = sym__expression,
  [sym_unary_expression] = sym_unary_expression,
  [sym_binary_expression] = sym_binary_expression,
  [sym_parenthesized_expression] = sym_parenthesized_expression,
  [sym_string_literal] = sym_string_literal,
  [sym__preproc] = sym__preproc,
  [sym_preproc_include] = sym_preproc_include,
  [sym_preproc_define] = sym_preproc_define,
  [sym_preproc_directive] = sym_preproc_directive,
  [aux_sym_source_file_repeat1] = aux_sym_source_file_repeat1,
  [aux_sym_resource_declaration_repeat1] = aux_sym_resource_declaration_repeat1,
  [aux_sym_resource_declaration_repeat2] = aux_sym_resource_declaration_repeat2,
  [aux_sym_string_table_repeat1] = aux_sym_string_table_repeat1,
  [aux_sym_block_repeat1] = aux_sym_block_repeat1,
  [aux_sym_arguments_repeat1] = aux_sym_arguments_repeat1,
  [aux_sym_string_literal_repeat1] = aux_sym_string_literal_repeat1,
};

static const TSSymbolMetadata ts_symbol_metadata[] = {
  [ts_builtin_sym_end] = {
    .visible = false,
    .named = true,
  },
  [sym_identifier] = {
    .visible = true,
    .named = true,
  },
  [anon_sym_ACCELERATORS] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_accelerators] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Accelerators] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_ANICURSOR] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_anicursor] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Anicursor] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_ANIICON] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_aniicon] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Aniicon] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_BITMAP] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_bitmap] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Bitmap] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_CURSOR] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_cursor] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Cursor] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_DIALOG] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_dialog] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Dialog] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_DIALOGEX] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_dialogex] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Dialogex] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_DLGINCLUDE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_dlginclude] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Dlginclude] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_DLGINIT] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_dlginit] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Dlginit] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_FONT] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_font] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Font] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_HTML] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_html] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Html] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_ICON] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_icon] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Icon] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_MENU] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_menu] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Menu] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_MENUEX] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_menuex] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Menuex] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_MESSAGETABLE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_messagetable] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Messagetable] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_PLUGPLAY] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_plugplay] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Plugplay] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_RCDATA] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_rcdata] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Rcdata] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_TEXTINCLUDE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_textinclude] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Textinclude] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_TOOLBAR] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_toolbar] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Toolbar] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_VERSIONINFO] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_versioninfo] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Versioninfo] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_VXD] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_vxd] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Vxd] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_PRELOAD] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_preload] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Preload] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_LOADONCALL] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_loadoncall] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Loadoncall] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_FIXED] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_fixed] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Fixed] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_MOVEABLE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_moveable] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Moveable] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_DISCARDABLE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_discardable] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Discardable] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_PURE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_pure] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Pure] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_IMPURE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_impure] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Impure] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_SHARED] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_shared] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Shared] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_NONSHARED] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_nonshared] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Nonshared] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_STRINGTABLE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_stringtable] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Stringtable] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_LANGUAGE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_language] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Language] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_VERSION] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_version] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Version] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_CHARACTERISTICS] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_characteristics] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Characteristics] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_CAPTION] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_caption] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Caption] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_CLASS] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_class] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Class] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_EXSTYLE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_exstyle] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Exstyle] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_STYLE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_style] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Style] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_FILEVERSION] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_fileversion] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Fileversion] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_PRODUCTVERSION] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_productversion] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Productversion] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_FILEFLAGSMASK] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_fileflagsmask] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Fileflagsmask] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_FILEFLAGS] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_fileflags] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Fileflags] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_FILEOS] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_fileos] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Fileos] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_FILETYPE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_filetype] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Filetype] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_FILESUBTYPE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_filesubtype] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Filesubtype] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_BEGIN] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_begin] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Begin] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_LBRACE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_END] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_end] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_End] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_RBRACE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_AUTO3STATE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_auto3state] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Auto3state] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_AUTOCHECKBOX] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_autocheckbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Autocheckbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_AUTORADIOBUTTON] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_autoradiobutton] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Autoradiobutton] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_BLOCK] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_block] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Block] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_BUTTON] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_button] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Button] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_CHECKBOX] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_checkbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Checkbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_COMBOBOX] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_combobox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Combobox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_CONTROL] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_control] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Control] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_CTEXT] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_ctext] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Ctext] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_DEFPUSHBUTTON] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_defpushbutton] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Defpushbutton] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_EDITTEXT] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_edittext] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Edittext] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_GROUPBOX] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_groupbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Groupbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_LISTBOX] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_listbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Listbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_LTEXT] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_ltext] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Ltext] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_MENUITEM] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_menuitem] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Menuitem] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_POPUP] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_popup] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Popup] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_PUSHBOX] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_pushbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Pushbox] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_PUSHBUTTON] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_pushbutton] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Pushbutton] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_RADIOBUTTON] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_radiobutton] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Radiobutton] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_RTEXT] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_rtext] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Rtext] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_SCROLLBAR] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_scrollbar] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Scrollbar] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_STATE3] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_state3] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_State3] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_VALUE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_value] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Value] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_COMMA] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_SEPARATOR] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_separator] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Separator] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_DASH] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_TILDE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_PLUS] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_NOT] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_not] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_Not] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_PIPE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_AMP] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_STAR] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_SLASH] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_LPAREN] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_RPAREN] = {
    .visible = true,
    .named = false,
  },
  [sym_number_literal] = {
    .visible = true,
    .named = true,
  },
  [sym_file_name] = {
    .visible = true,
    .named = true,
  },
  [anon_sym_DQUOTE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_L_DQUOTE] = {
    .visible = true,
    .named = false,
  },
  [anon_sym_l_DQUOTE] = {
    .visible = true,
    .named = false,
  },
  [aux_sym_string_literal_token1] = {
    .visible = true,
    .named = true,
  },
  [anon_sym_DQUOTE2] = {
    .visible = true,
    .named = false,
  },
  [sym_escape_sequence] = {
    .visible = true,
    .named = true,
  },
  [sym_comment] = {
    .visible = true,
    .named = true,
  },
  [aux_sym_preproc_include_token1] = {
    .visible = true,
    .named = false,
  },
  [sym_system_lib_string] = {
    .visible = true,
    .named = true,
  },
  [aux_sym_preproc_define_token1] = {
    .visible = true,
    .named = false,
  },
  [aux_sym_preproc_directive_token1] = {
    .visible = true,
    .named = true,
  },
  [sym_preproc_arg] = {
    .visible = true,
    .named = true,
  },
  [sym_source_file] = {
    .visible = true,
    .named = true,
  },
  [sym__top_level] = {
    .visible = false,
    .named = true,
  },
  [sym_resource_declaration] = {
    .visible = true,
    .named = true,
  },
  [sym_resource_identifier] = {
    .visible = true,
    .named = true,
  },
  [sym_resource_type] = {
    .visible = true,
    .named = true,
  },
  [sym_resource_attribute] = {
    .visible = true,
    .named = true,
  },
  [sym_string_table] = {
    .visible = true,
    .named = true,
  },
  [sym_language_statement] = {
    .visible = true,
    .named = true,
  },
  [sym_version_statement] = {
    .visible = true,
    .named = true,
  },
  [sym_characteristics_statement] = {
    .visible = true,
    .named = true,
  },
  [sym_header_statement] = {
    .visible = true,
    .named = true,
  },
  [sym_block] = {
    .visible = true,
    .named = true,
  },
  [sym_statement] = {
    .visible = true,
    .named = true,
  },
  [sym_arguments] = {
    .visible = true,
    .named = true,
  },
  [sym__expression] = {
    .visible = false,
    .named = true,
  },
  [sym_unary_expression] = {
    .visible = true,
    .named = true,
  },
  [sym_binary_expression] = {
    .visible = true,
    .named = true,
  },
  [sym_parenthesized_expression] = {
    .visible = true,
    .named = true,
  },
  [sym_string_literal] = {
    .visible = true,
    .named = true,
  },
  [sym__preproc] = {
    .visible = false,
    .named = true,
  },
  [sym_preproc_include] = {
    .visible = true,
    .named = true,
  },
  [sym_preproc_define] = {
    .visible = true,
    .named = true,
  },
  [sym_preproc_directive] = {
    .visible = true,
    .named = true,
  },
  [aux_sym_source_file_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_resource_declaration_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_resource_declaration_repeat2] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_string_table_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_block_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_arguments_repeat1] = {
    .visible = false,
    .named = false,
  },
  [aux_sym_string_literal_repeat1] = {
    .visible = false,
    .named = false,
  },
};

enum ts_field_identifiers {
  field_argument = 1,
  field_directive = 2,
  field_head = 3,
  field_keyword = 4,
  field_name = 5,
  field_path = 6,
  field_type = 7,
  field_value = 8,
};

static const char * const ts_field_names[] = {
  [0] = NULL,
  [field_argument] = "argument",
  [field_directive] = "directive",
  [field_head] = "head",
  [field_keyword] = "keyword",
  [field_name] = "name",
  [field_path] = "path",
  [field_type] = "type",
  [field_value] = "value",
};

static const TSFieldMapSlice ts_field_map_slices[PRODUCTION_ID_COUNT] = {
  [1] = {.index = 0, .length = 1},
  [2] = {.index = 1, .length = 1},
  [3] = {.index = 2, .length = 1},
  [4] = {.index = 3, .length = 2},
  [5] = {.index = 5, .length = 2},
  [6] = {.index = 7, .length = 1},
  [7] = {.index = 8, .length = 1},
  [8] = {.index = 9, .length = 2},
};

static const TSFieldMapEntry ts_field_map_entries[] = {
  [0] =
    {field_directive, 0},
  [1] =
    {field_path, 1},
  [2] =
    {field_name, 1},
  [3] =
    {field_argument, 1},
    {field_directive, 0},
  [5] =
    {field_name, 0},
    {field_type, 1},
  [7] =
    {field_keyword, 0},
  [8] =
    {field_head, 0},
  [9] =
    {field_name, 1},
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
  [9] = 7,
  [10] = 6,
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
  [23] = 22,
  [24] = 24,
  [25] = 25,
  [26] = 21,
  [27] = 27,
  [28] = 28,
  [29] = 29,
  [30] = 30,
  [31] = 31,
  [32] = 32,
  [33] = 33,
  [34] = 34,
  [35] = 35,
  [36] = 36,
  [37] = 37,
  [38] = 38,
  [39] = 39,
  [40] = 40,
  [41] = 41,
  [42] = 42,
  [43] = 43,
  [44] = 44,
  [45] = 45,
  [46] = 46,
  [47] = 47,
  [48] = 48,
  [49] = 15,
  [50] = 25,
  [51] = 48,
  [52] = 52,
  [53] = 19,
  [54] = 22,
  [55] = 14,
  [56] = 17,
  [57] = 20,
  [58] = 18,
  [59] = 13,
  [60] = 11,
  [61] = 21,
  [62] = 62,
  [63] = 16,
  [64] = 64,
  [65] = 65,
  [66] = 66,
  [67] = 67,
  [68] = 68,
  [69] = 69,
  [70] = 28,
  [71] = 27,
  [72] = 33,
  [73] = 34,
  [74] = 38,
  [75] = 75,
  [76] = 44,
  [77] = 37,
  [78] = 78,
  [79] = 79,
  [80] = 80,
  [81] = 81,
  [82] = 82,
  [83] = 83,
  [84] = 84,
  [85] = 85,
  [86] = 86,
  [87] = 87,
  [88] = 88,
  [89] = 89,
  [90] = 90,
  [91] = 89,
  [92] = 92,
  [93] = 93,
  [94] = 94,
  [95] = 95,
  [96] = 93,
  [97] = 97,
  [98] = 94,
  [99] = 95,
  [100] = 88,
  [101] = 97,
  [102] = 92,
  [103] = 103,
  [104] = 104,
  [105] = 105,
  [106] = 106,
  [107] = 42,
  [108] = 39,
  [109] = 109,
  [110] = 110,
  [111] = 111,
  [112] = 112,
  [113] = 113,
  [114] = 114,
  [115] = 115,
  [116] = 115,
  [117] = 117,
  [118] = 117,
  [119] = 119,
  [120] = 120,
  [121] = 121,
  [122] = 121,
  [123] = 121,
  [124] = 119,
  [125] = 119,
  [126] = 126,
  [127] = 127,
  [128] = 126,
};

static bool ts_lex(TSLexer *lexer, TSStateId state) {
  START_LEXER();
  eof = lexer->eof(lexer);
  switch (state) {
    case 0:
      if (eof) ADVANCE(32);
      ADVANCE_MAP(
        '"', 71,
        '#', 22,
        '&', 41,
        '(', 45,
        ')', 46,
        '*', 42,
        '+', 39,
        ',', 35,
        '-', 36,
        '/', 43,
        '0', 57,
        '<', 21,
        'L', 48,
        'l', 50,
        '{', 33,
        '|', 40,
        '}', 34,
        '~', 38,
      );
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(27);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(59);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 1:
      if (lookahead == '\n') ADVANCE(73);
      END_STATE();
    case 2:
      if (lookahead == '\r') ADVANCE(1);
      if (lookahead == 'x') ADVANCE(76);
      if (('0' <= lookahead && lookahead <= '7')) ADVANCE(75);
      if (lookahead != 0) ADVANCE(73);
      END_STATE();
    case 3:
      ADVANCE_MAP(
        '"', 63,
        '#', 22,
        '(', 45,
        '+', 39,
        '-', 37,
        '/', 13,
        '0', 53,
        'L', 47,
        'l', 49,
        '}', 34,
        '~', 38,
        '\t', 6,
        ' ', 6,
        '.', 25,
        ':', 25,
        '\\', 25,
      );
      if (('\n' <= lookahead && lookahead <= '\r') ||
          lookahead == 0xfeff) SKIP(4);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(54);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(51);
      END_STATE();
    case 4:
      ADVANCE_MAP(
        '"', 63,
        '#', 22,
        '(', 45,
        '+', 39,
        '-', 37,
        '/', 13,
        '0', 53,
        'L', 47,
        'l', 49,
        '}', 34,
        '~', 38,
        '.', 25,
        ':', 25,
        '\\', 25,
      );
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(4);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(54);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(51);
      END_STATE();
    case 5:
      if (lookahead == '"') ADVANCE(63);
      if (lookahead == '/') ADVANCE(12);
      if (lookahead == '0') ADVANCE(57);
      if (lookahead == '<') ADVANCE(21);
      if (lookahead == 'L') ADVANCE(48);
      if (lookahead == 'l') ADVANCE(50);
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(5);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(59);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 6:
      ADVANCE_MAP(
        '"', 131,
        '#', 113,
        '(', 131,
        '+', 131,
        '-', 127,
        '/', 102,
        '0', 105,
        'L', 99,
        'l', 99,
        '}', 131,
        '~', 131,
        0xfeff, 98,
        '\t', 6,
        ' ', 6,
        '.', 127,
        ':', 127,
        '\\', 127,
      );
      if (('\n' <= lookahead && lookahead <= '\r')) SKIP(4);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(106);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0) ADVANCE(131);
      END_STATE();
    case 7:
      ADVANCE_MAP(
        '"', 131,
        '#', 113,
        '(', 131,
        '+', 131,
        '-', 127,
        '/', 102,
        '0', 105,
        'L', 99,
        'l', 99,
        '}', 131,
        '~', 131,
        0xfeff, 98,
      );
      if (lookahead == '\n' ||
          lookahead == '\r') SKIP(4);
      if (lookahead == '.' ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(127);
      if (('\t' <= lookahead && lookahead <= '\f') ||
          lookahead == ' ') ADVANCE(7);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(106);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0) ADVANCE(131);
      END_STATE();
    case 8:
      if (lookahead == '"') ADVANCE(72);
      if (lookahead == '/') ADVANCE(66);
      if (lookahead == '\\') ADVANCE(2);
      if (lookahead == '\n' ||
          lookahead == '\r') SKIP(20);
      if (('\t' <= lookahead && lookahead <= '\f') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) ADVANCE(69);
      if (lookahead != 0) ADVANCE(70);
      END_STATE();
    case 9:
      if (lookahead == '#') ADVANCE(22);
      if (lookahead == '/') ADVANCE(12);
      if (lookahead == '0') ADVANCE(57);
      if (lookahead == '{') ADVANCE(33);
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(9);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(59);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 10:
      if (lookahead == '#') ADVANCE(113);
      if (lookahead == '/') ADVANCE(101);
      if (lookahead == '0') ADVANCE(123);
      if (lookahead == '{') ADVANCE(131);
      if (lookahead == 0xfeff) ADVANCE(100);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(10);
      if (('\n' <= lookahead && lookahead <= '\r')) SKIP(9);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(124);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(130);
      if (lookahead != 0) ADVANCE(131);
      END_STATE();
    case 11:
      if (lookahead == '#') ADVANCE(113);
      if (lookahead == '/') ADVANCE(101);
      if (lookahead == '0') ADVANCE(123);
      if (lookahead == '{') ADVANCE(131);
      if (lookahead == 0xfeff) ADVANCE(100);
      if (lookahead == '\n' ||
          lookahead == '\r') SKIP(9);
      if (('\t' <= lookahead && lookahead <= '\f') ||
          lookahead == ' ') ADVANCE(11);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(124);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(130);
      if (lookahead != 0) ADVANCE(131);
      END_STATE();
    case 12:
      if (lookahead == '*') ADVANCE(15);
      if (lookahead == '/') ADVANCE(82);
      END_STATE();
    case 13:
      if (lookahead == '*') ADVANCE(15);
      if (lookahead == '/') ADVANCE(81);
      if (lookahead == '-' ||
          lookahead == '.' ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 14:
      if (lookahead == '*') ADVANCE(14);
      if (lookahead == '/') ADVANCE(77);
      if (lookahead != 0) ADVANCE(15);
      END_STATE();
    case 15:
      if (lookahead == '*') ADVANCE(14);
      if (lookahead != 0) ADVANCE(15);
      END_STATE();
    case 16:
      if (lookahead == '*') ADVANCE(103);
      if (lookahead == '\n' ||
          lookahead == '\r') ADVANCE(15);
      if (('\t' <= lookahead && lookahead <= '\f') ||
          lookahead == ' ') ADVANCE(16);
      if (lookahead != 0) ADVANCE(104);
      END_STATE();
    case 17:
      if (lookahead == '.') ADVANCE(61);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(61);
      END_STATE();
    case 18:
      if (lookahead == '.') ADVANCE(17);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(55);
      if (('G' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('g' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 19:
      if (lookahead == '.') ADVANCE(17);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 20:
      if (lookahead == '/') ADVANCE(12);
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(20);
      END_STATE();
    case 21:
      if (lookahead == '>') ADVANCE(84);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(21);
      END_STATE();
    case 22:
      if (lookahead == 'd') ADVANCE(88);
      if (lookahead == 'i') ADVANCE(94);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(22);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 23:
      if (lookahead == 'd') ADVANCE(116);
      if (lookahead == 'i') ADVANCE(120);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(23);
      if (lookahead == 0x0b ||
          lookahead == '\f') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 24:
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 25:
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 26:
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(60);
      END_STATE();
    case 27:
      if (eof) ADVANCE(32);
      ADVANCE_MAP(
        '"', 63,
        '#', 22,
        '&', 41,
        '(', 45,
        ')', 46,
        '*', 42,
        '+', 39,
        ',', 35,
        '-', 36,
        '/', 43,
        '0', 57,
        '<', 21,
        'L', 48,
        'l', 50,
        '{', 33,
        '|', 40,
        '}', 34,
        '~', 38,
      );
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(27);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(59);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 28:
      if (eof) ADVANCE(32);
      ADVANCE_MAP(
        '"', 63,
        '#', 22,
        '&', 41,
        '(', 45,
        '*', 42,
        '+', 39,
        ',', 35,
        '-', 37,
        '/', 44,
        '0', 53,
        'L', 47,
        'l', 49,
        '{', 33,
        '|', 40,
        '}', 34,
        '~', 38,
        '.', 25,
        ':', 25,
        '\\', 25,
      );
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(28);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(54);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(51);
      END_STATE();
    case 29:
      if (eof) ADVANCE(32);
      ADVANCE_MAP(
        '#', 22,
        '&', 41,
        ')', 46,
        '*', 42,
        '+', 39,
        ',', 35,
        '-', 36,
        '/', 43,
        '0', 57,
        '{', 33,
        '|', 40,
      );
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(29);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(59);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 30:
      if (eof) ADVANCE(32);
      if (lookahead == '#') ADVANCE(22);
      if (lookahead == '/') ADVANCE(12);
      if (lookahead == '0') ADVANCE(57);
      if (lookahead == '{') ADVANCE(33);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(10);
      if (('\n' <= lookahead && lookahead <= '\r') ||
          lookahead == 0xfeff) SKIP(31);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(59);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 31:
      if (eof) ADVANCE(32);
      if (lookahead == '#') ADVANCE(22);
      if (lookahead == '/') ADVANCE(12);
      if (lookahead == '0') ADVANCE(57);
      if (lookahead == '{') ADVANCE(33);
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(31);
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(59);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 32:
      ACCEPT_TOKEN(ts_builtin_sym_end);
      END_STATE();
    case 33:
      ACCEPT_TOKEN(anon_sym_LBRACE);
      END_STATE();
    case 34:
      ACCEPT_TOKEN(anon_sym_RBRACE);
      END_STATE();
    case 35:
      ACCEPT_TOKEN(anon_sym_COMMA);
      END_STATE();
    case 36:
      ACCEPT_TOKEN(anon_sym_DASH);
      END_STATE();
    case 37:
      ACCEPT_TOKEN(anon_sym_DASH);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 38:
      ACCEPT_TOKEN(anon_sym_TILDE);
      END_STATE();
    case 39:
      ACCEPT_TOKEN(anon_sym_PLUS);
      END_STATE();
    case 40:
      ACCEPT_TOKEN(anon_sym_PIPE);
      END_STATE();
    case 41:
      ACCEPT_TOKEN(anon_sym_AMP);
      END_STATE();
    case 42:
      ACCEPT_TOKEN(anon_sym_STAR);
      END_STATE();
    case 43:
      ACCEPT_TOKEN(anon_sym_SLASH);
      if (lookahead == '*') ADVANCE(15);
      if (lookahead == '/') ADVANCE(82);
      END_STATE();
    case 44:
      ACCEPT_TOKEN(anon_sym_SLASH);
      if (lookahead == '*') ADVANCE(15);
      if (lookahead == '/') ADVANCE(81);
      if (lookahead == '-' ||
          lookahead == '.' ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 45:
      ACCEPT_TOKEN(anon_sym_LPAREN);
      END_STATE();
    case 46:
      ACCEPT_TOKEN(anon_sym_RPAREN);
      END_STATE();
    case 47:
      ACCEPT_TOKEN(sym_identifier);
      if (lookahead == '"') ADVANCE(64);
      if (lookahead == '.') ADVANCE(17);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(51);
      END_STATE();
    case 48:
      ACCEPT_TOKEN(sym_identifier);
      if (lookahead == '"') ADVANCE(64);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 49:
      ACCEPT_TOKEN(sym_identifier);
      if (lookahead == '"') ADVANCE(65);
      if (lookahead == '.') ADVANCE(17);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(51);
      END_STATE();
    case 50:
      ACCEPT_TOKEN(sym_identifier);
      if (lookahead == '"') ADVANCE(65);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 51:
      ACCEPT_TOKEN(sym_identifier);
      if (lookahead == '.') ADVANCE(17);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(51);
      END_STATE();
    case 52:
      ACCEPT_TOKEN(sym_identifier);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(52);
      END_STATE();
    case 53:
      ACCEPT_TOKEN(sym_number_literal);
      ADVANCE_MAP(
        '.', 17,
        'X', 18,
        'x', 18,
        '-', 25,
        '/', 25,
        ':', 25,
        '\\', 25,
        'L', 56,
        'U', 56,
        'l', 56,
        'u', 56,
      );
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(54);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 54:
      ACCEPT_TOKEN(sym_number_literal);
      ADVANCE_MAP(
        '.', 17,
        '-', 25,
        '/', 25,
        ':', 25,
        '\\', 25,
        'L', 56,
        'U', 56,
        'l', 56,
        'u', 56,
      );
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(54);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 55:
      ACCEPT_TOKEN(sym_number_literal);
      ADVANCE_MAP(
        '.', 17,
        '-', 25,
        '/', 25,
        ':', 25,
        '\\', 25,
        'L', 56,
        'U', 56,
        'l', 56,
        'u', 56,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(55);
      if (('G' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('g' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 56:
      ACCEPT_TOKEN(sym_number_literal);
      ADVANCE_MAP(
        '.', 17,
        '-', 25,
        '/', 25,
        ':', 25,
        '\\', 25,
        'L', 56,
        'U', 56,
        'l', 56,
        'u', 56,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(19);
      END_STATE();
    case 57:
      ACCEPT_TOKEN(sym_number_literal);
      if (lookahead == 'X' ||
          lookahead == 'x') ADVANCE(26);
      if (lookahead == 'L' ||
          lookahead == 'U' ||
          lookahead == 'l' ||
          lookahead == 'u') ADVANCE(58);
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(59);
      END_STATE();
    case 58:
      ACCEPT_TOKEN(sym_number_literal);
      if (lookahead == 'L' ||
          lookahead == 'U' ||
          lookahead == 'l' ||
          lookahead == 'u') ADVANCE(58);
      END_STATE();
    case 59:
      ACCEPT_TOKEN(sym_number_literal);
      if (lookahead == 'L' ||
          lookahead == 'U' ||
          lookahead == 'l' ||
          lookahead == 'u') ADVANCE(58);
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(59);
      END_STATE();
    case 60:
      ACCEPT_TOKEN(sym_number_literal);
      if (lookahead == 'L' ||
          lookahead == 'U' ||
          lookahead == 'l' ||
          lookahead == 'u') ADVANCE(58);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(60);
      END_STATE();
    case 61:
      ACCEPT_TOKEN(sym_file_name);
      if (lookahead == '.') ADVANCE(61);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(25);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(61);
      END_STATE();
    case 62:
      ACCEPT_TOKEN(sym_file_name);
      if (lookahead == '.') ADVANCE(62);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(81);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(62);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(82);
      END_STATE();
    case 63:
      ACCEPT_TOKEN(anon_sym_DQUOTE);
      END_STATE();
    case 64:
      ACCEPT_TOKEN(anon_sym_L_DQUOTE);
      END_STATE();
    case 65:
      ACCEPT_TOKEN(anon_sym_l_DQUOTE);
      END_STATE();
    case 66:
      ACCEPT_TOKEN(aux_sym_string_literal_token1);
      if (lookahead == '*') ADVANCE(68);
      if (lookahead == '/') ADVANCE(70);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '"' &&
          lookahead != '\\') ADVANCE(70);
      END_STATE();
    case 67:
      ACCEPT_TOKEN(aux_sym_string_literal_token1);
      if (lookahead == '*') ADVANCE(67);
      if (lookahead == '/') ADVANCE(70);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '"' &&
          lookahead != '\\') ADVANCE(68);
      END_STATE();
    case 68:
      ACCEPT_TOKEN(aux_sym_string_literal_token1);
      if (lookahead == '*') ADVANCE(67);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '"' &&
          lookahead != '\\') ADVANCE(68);
      END_STATE();
    case 69:
      ACCEPT_TOKEN(aux_sym_string_literal_token1);
      if (lookahead == '/') ADVANCE(66);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ' ||
          lookahead == 0xfeff) ADVANCE(69);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead) &&
          lookahead != '"' &&
          lookahead != '\\') ADVANCE(70);
      END_STATE();
    case 70:
      ACCEPT_TOKEN(aux_sym_string_literal_token1);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r' &&
          lookahead != '"' &&
          lookahead != '\\') ADVANCE(70);
      END_STATE();
    case 71:
      ACCEPT_TOKEN(anon_sym_DQUOTE2);
      END_STATE();
    case 72:
      ACCEPT_TOKEN(anon_sym_DQUOTE2);
      if (lookahead == '"') ADVANCE(73);
      END_STATE();
    case 73:
      ACCEPT_TOKEN(sym_escape_sequence);
      END_STATE();
    case 74:
      ACCEPT_TOKEN(sym_escape_sequence);
      if (('0' <= lookahead && lookahead <= '7')) ADVANCE(73);
      END_STATE();
    case 75:
      ACCEPT_TOKEN(sym_escape_sequence);
      if (('0' <= lookahead && lookahead <= '7')) ADVANCE(74);
      END_STATE();
    case 76:
      ACCEPT_TOKEN(sym_escape_sequence);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(76);
      END_STATE();
    case 77:
      ACCEPT_TOKEN(sym_comment);
      END_STATE();
    case 78:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '.') ADVANCE(62);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(81);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(62);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(82);
      END_STATE();
    case 79:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '.') ADVANCE(78);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(81);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(79);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(82);
      END_STATE();
    case 80:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(80);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(133);
      END_STATE();
    case 81:
      ACCEPT_TOKEN(sym_comment);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(81);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(79);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(82);
      END_STATE();
    case 82:
      ACCEPT_TOKEN(sym_comment);
      if (lookahead != 0 &&
          lookahead != '\n' &&
          lookahead != '\r') ADVANCE(82);
      END_STATE();
    case 83:
      ACCEPT_TOKEN(aux_sym_preproc_include_token1);
      END_STATE();
    case 84:
      ACCEPT_TOKEN(sym_system_lib_string);
      END_STATE();
    case 85:
      ACCEPT_TOKEN(aux_sym_preproc_define_token1);
      END_STATE();
    case 86:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'c') ADVANCE(93);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 87:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'd') ADVANCE(90);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 88:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'e') ADVANCE(91);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 89:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'e') ADVANCE(85);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 90:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'e') ADVANCE(83);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 91:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'f') ADVANCE(92);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 92:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'i') ADVANCE(95);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 93:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'l') ADVANCE(96);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 94:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'n') ADVANCE(86);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 95:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'n') ADVANCE(89);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 96:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (lookahead == 'u') ADVANCE(87);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 97:
      ACCEPT_TOKEN(aux_sym_preproc_directive_token1);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(97);
      END_STATE();
    case 98:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '"', 131,
        '#', 113,
        '(', 131,
        '+', 131,
        '-', 127,
        '/', 102,
        '0', 105,
        'L', 99,
        'l', 99,
        '}', 131,
        '~', 131,
        0xfeff, 98,
        '.', 127,
        ':', 127,
        '\\', 127,
        '\t', 7,
        0x0b, 7,
        '\f', 7,
        ' ', 7,
      );
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(106);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 99:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '"', 131,
        '.', 110,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        '-', 127,
        '/', 127,
        ':', 127,
        '\\', 127,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 100:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '#', 113,
        '/', 101,
        '0', 123,
        '{', 131,
        0xfeff, 100,
        '\t', 11,
        0x0b, 11,
        '\f', 11,
        ' ', 11,
      );
      if (('1' <= lookahead && lookahead <= '9')) ADVANCE(124);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(130);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 101:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '*') ADVANCE(104);
      if (lookahead == '/') ADVANCE(133);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 102:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '*', 104,
        '/', 132,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        '-', 127,
        '.', 127,
        ':', 127,
        '\\', 127,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 103:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '*') ADVANCE(103);
      if (lookahead == '/') ADVANCE(131);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(16);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(104);
      END_STATE();
    case 104:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '*') ADVANCE(103);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(16);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(104);
      END_STATE();
    case 105:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '.', 110,
        'X', 109,
        'x', 109,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        '-', 127,
        '/', 127,
        ':', 127,
        '\\', 127,
        'L', 108,
        'U', 108,
        'l', 108,
        'u', 108,
      );
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(106);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 106:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '.', 110,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        '-', 127,
        '/', 127,
        ':', 127,
        '\\', 127,
        'L', 108,
        'U', 108,
        'l', 108,
        'u', 108,
      );
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(106);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 107:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '.', 110,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        '-', 127,
        '/', 127,
        ':', 127,
        '\\', 127,
        'L', 108,
        'U', 108,
        'l', 108,
        'u', 108,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(107);
      if (('G' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('g' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 108:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '.', 110,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        '-', 127,
        '/', 127,
        ':', 127,
        '\\', 127,
        'L', 108,
        'U', 108,
        'l', 108,
        'u', 108,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 109:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '.', 110,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        '-', 127,
        '/', 127,
        ':', 127,
        '\\', 127,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(107);
      if (('G' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('g' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 110:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '.', 110,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        '-', 127,
        '/', 127,
        ':', 127,
        '\\', 127,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 111:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        '.', 111,
        '\t', 80,
        0x0b, 80,
        '\f', 80,
        ' ', 80,
        '-', 132,
        '/', 132,
        ':', 132,
        '\\', 132,
      );
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(111);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(133);
      END_STATE();
    case 112:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'c') ADVANCE(119);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 113:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'd') ADVANCE(116);
      if (lookahead == 'i') ADVANCE(120);
      if (lookahead == '\t' ||
          lookahead == ' ') ADVANCE(23);
      if (lookahead == 0x0b ||
          lookahead == '\f') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 114:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'd') ADVANCE(115);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 115:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'e') ADVANCE(129);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 116:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'e') ADVANCE(117);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 117:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'f') ADVANCE(118);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 118:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'i') ADVANCE(121);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 119:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'l') ADVANCE(122);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 120:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'n') ADVANCE(112);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 121:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'n') ADVANCE(115);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 122:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == 'u') ADVANCE(114);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 123:
      ACCEPT_TOKEN(sym_preproc_arg);
      ADVANCE_MAP(
        'X', 128,
        'x', 128,
        '\t', 24,
        0x0b, 24,
        '\f', 24,
        ' ', 24,
        'L', 126,
        'U', 126,
        'l', 126,
        'u', 126,
      );
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(124);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 124:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead == 'L' ||
          lookahead == 'U' ||
          lookahead == 'l' ||
          lookahead == 'u') ADVANCE(126);
      if (('0' <= lookahead && lookahead <= '9')) ADVANCE(124);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 125:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead == 'L' ||
          lookahead == 'U' ||
          lookahead == 'l' ||
          lookahead == 'u') ADVANCE(126);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(125);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 126:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead == 'L' ||
          lookahead == 'U' ||
          lookahead == 'l' ||
          lookahead == 'u') ADVANCE(126);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 127:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(127);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(110);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 128:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'F') ||
          ('a' <= lookahead && lookahead <= 'f')) ADVANCE(125);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 129:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(129);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 130:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(130);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 131:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(24);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(131);
      END_STATE();
    case 132:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(80);
      if (('-' <= lookahead && lookahead <= '/') ||
          lookahead == ':' ||
          lookahead == '\\') ADVANCE(132);
      if (('0' <= lookahead && lookahead <= '9') ||
          ('A' <= lookahead && lookahead <= 'Z') ||
          lookahead == '_' ||
          ('a' <= lookahead && lookahead <= 'z')) ADVANCE(111);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(133);
      END_STATE();
    case 133:
      ACCEPT_TOKEN(sym_preproc_arg);
      if (lookahead == '\t' ||
          lookahead == 0x0b ||
          lookahead == '\f' ||
          lookahead == ' ') ADVANCE(80);
      if (lookahead != 0 &&
          (lookahead < '\t' || '\r' < lookahead)) ADVANCE(133);
      END_STATE();
    default:
      return false;
  }
}

static bool ts_lex_keywords(TSLexer *lexer, TSStateId state) {
  START_LEXER();
  eof = lexer->eof(lexer);
  switch (state) {
    case 0:
      ADVANCE_MAP(
        'A', 1,
        'B', 2,
        'C', 3,
        'D', 4,
        'E', 5,
        'F', 6,
        'G', 7,
        'H', 8,
        'I', 9,
        'L', 10,
        'M', 11,
        'N', 12,
        'P', 13,
        'R', 14,
        'S', 15,
        'T', 16,
        'V', 17,
        'a', 18,
        'b', 19,
        'c', 20,
        'd', 21,
        'e', 22,
        'f', 23,
        'g', 24,
        'h', 25,
        'i', 26,
        'l', 27,
        'm', 28,
        'n', 29,
        'p', 30,
        'r', 31,
        's', 32,
        't', 33,
        'v', 34,
      );
      if (('\t' <= lookahead && lookahead <= '\r') ||
          lookahead == ' ' ||
          lookahead == 0xfeff) SKIP(0);
      END_STATE();
    case 1:
      if (lookahead == 'C') ADVANCE(35);
      if (lookahead == 'N') ADVANCE(36);
      if (lookahead == 'U') ADVANCE(37);
      if (lookahead == 'c') ADVANCE(38);
      if (lookahead == 'n') ADVANCE(39);
      if (lookahead == 'u') ADVANCE(40);
      END_STATE();
    case 2:
      ADVANCE_MAP(
        'E', 41,
        'I', 42,
        'L', 43,
        'U', 44,
        'e', 45,
        'i', 46,
        'l', 47,
        'u', 48,
      );
      END_STATE();
    case 3:
      ADVANCE_MAP(
        'A', 49,
        'H', 50,
        'L', 51,
        'O', 52,
        'T', 53,
        'U', 54,
        'a', 55,
        'h', 56,
        'l', 57,
        'o', 58,
        't', 59,
        'u', 60,
      );
      END_STATE();
    case 4:
      if (lookahead == 'E') ADVANCE(61);
      if (lookahead == 'I') ADVANCE(62);
      if (lookahead == 'L') ADVANCE(63);
      if (lookahead == 'e') ADVANCE(64);
      if (lookahead == 'i') ADVANCE(65);
      if (lookahead == 'l') ADVANCE(66);
      END_STATE();
    case 5:
      if (lookahead == 'D') ADVANCE(67);
      if (lookahead == 'N') ADVANCE(68);
      if (lookahead == 'X') ADVANCE(69);
      if (lookahead == 'd') ADVANCE(70);
      if (lookahead == 'n') ADVANCE(71);
      if (lookahead == 'x') ADVANCE(72);
      END_STATE();
    case 6:
      if (lookahead == 'I') ADVANCE(73);
      if (lookahead == 'O') ADVANCE(74);
      if (lookahead == 'i') ADVANCE(75);
      if (lookahead == 'o') ADVANCE(76);
      END_STATE();
    case 7:
      if (lookahead == 'R') ADVANCE(77);
      if (lookahead == 'r') ADVANCE(78);
      END_STATE();
    case 8:
      if (lookahead == 'T') ADVANCE(79);
      if (lookahead == 't') ADVANCE(80);
      END_STATE();
    case 9:
      if (lookahead == 'C') ADVANCE(81);
      if (lookahead == 'M') ADVANCE(82);
      if (lookahead == 'c') ADVANCE(83);
      if (lookahead == 'm') ADVANCE(84);
      END_STATE();
    case 10:
      ADVANCE_MAP(
        'A', 85,
        'I', 86,
        'O', 87,
        'T', 88,
        'a', 89,
        'i', 90,
        'o', 91,
        't', 92,
      );
      END_STATE();
    case 11:
      if (lookahead == 'E') ADVANCE(93);
      if (lookahead == 'O') ADVANCE(94);
      if (lookahead == 'e') ADVANCE(95);
      if (lookahead == 'o') ADVANCE(96);
      END_STATE();
    case 12:
      if (lookahead == 'O') ADVANCE(97);
      if (lookahead == 'o') ADVANCE(98);
      END_STATE();
    case 13:
      ADVANCE_MAP(
        'L', 99,
        'O', 100,
        'R', 101,
        'U', 102,
        'l', 103,
        'o', 104,
        'r', 105,
        'u', 106,
      );
      END_STATE();
    case 14:
      if (lookahead == 'A') ADVANCE(107);
      if (lookahead == 'C') ADVANCE(108);
      if (lookahead == 'T') ADVANCE(109);
      if (lookahead == 'a') ADVANCE(110);
      if (lookahead == 'c') ADVANCE(111);
      if (lookahead == 't') ADVANCE(112);
      END_STATE();
    case 15:
      ADVANCE_MAP(
        'C', 113,
        'E', 114,
        'H', 115,
        'T', 116,
        'c', 117,
        'e', 118,
        'h', 119,
        't', 120,
      );
      END_STATE();
    case 16:
      if (lookahead == 'E') ADVANCE(121);
      if (lookahead == 'O') ADVANCE(122);
      if (lookahead == 'e') ADVANCE(123);
      if (lookahead == 'o') ADVANCE(124);
      END_STATE();
    case 17:
      if (lookahead == 'A') ADVANCE(125);
      if (lookahead == 'E') ADVANCE(126);
      if (lookahead == 'X') ADVANCE(127);
      if (lookahead == 'a') ADVANCE(128);
      if (lookahead == 'e') ADVANCE(129);
      if (lookahead == 'x') ADVANCE(130);
      END_STATE();
    case 18:
      if (lookahead == 'c') ADVANCE(131);
      if (lookahead == 'n') ADVANCE(132);
      if (lookahead == 'u') ADVANCE(133);
      END_STATE();
    case 19:
      if (lookahead == 'e') ADVANCE(134);
      if (lookahead == 'i') ADVANCE(135);
      if (lookahead == 'l') ADVANCE(136);
      if (lookahead == 'u') ADVANCE(137);
      END_STATE();
    case 20:
      if (lookahead == 'a') ADVANCE(138);
      if (lookahead == 'h') ADVANCE(139);
      if (lookahead == 'l') ADVANCE(140);
      if (lookahead == 'o') ADVANCE(141);
      if (lookahead == 't') ADVANCE(142);
      if (lookahead == 'u') ADVANCE(143);
      END_STATE();
    case 21:
      if (lookahead == 'e') ADVANCE(144);
      if (lookahead == 'i') ADVANCE(145);
      if (lookahead == 'l') ADVANCE(146);
      END_STATE();
    case 22:
      if (lookahead == 'd') ADVANCE(147);
      if (lookahead == 'n') ADVANCE(148);
      if (lookahead == 'x') ADVANCE(149);
      END_STATE();
    case 23:
      if (lookahead == 'i') ADVANCE(150);
      if (lookahead == 'o') ADVANCE(151);
      END_STATE();
    case 24:
      if (lookahead == 'r') ADVANCE(152);
      END_STATE();
    case 25:
      if (lookahead == 't') ADVANCE(153);
      END_STATE();
    case 26:
      if (lookahead == 'c') ADVANCE(154);
      if (lookahead == 'm') ADVANCE(155);
      END_STATE();
    case 27:
      if (lookahead == 'a') ADVANCE(156);
      if (lookahead == 'i') ADVANCE(157);
      if (lookahead == 'o') ADVANCE(158);
      if (lookahead == 't') ADVANCE(159);
      END_STATE();
    case 28:
      if (lookahead == 'e') ADVANCE(160);
      if (lookahead == 'o') ADVANCE(161);
      END_STATE();
    case 29:
      if (lookahead == 'o') ADVANCE(162);
      END_STATE();
    case 30:
      if (lookahead == 'l') ADVANCE(163);
      if (lookahead == 'o') ADVANCE(164);
      if (lookahead == 'r') ADVANCE(165);
      if (lookahead == 'u') ADVANCE(166);
      END_STATE();
    case 31:
      if (lookahead == 'a') ADVANCE(167);
      if (lookahead == 'c') ADVANCE(168);
      if (lookahead == 't') ADVANCE(169);
      END_STATE();
    case 32:
      if (lookahead == 'c') ADVANCE(170);
      if (lookahead == 'e') ADVANCE(171);
      if (lookahead == 'h') ADVANCE(172);
      if (lookahead == 't') ADVANCE(173);
      END_STATE();
    case 33:
      if (lookahead == 'e') ADVANCE(174);
      if (lookahead == 'o') ADVANCE(175);
      END_STATE();
    case 34:
      if (lookahead == 'a') ADVANCE(176);
      if (lookahead == 'e') ADVANCE(177);
      if (lookahead == 'x') ADVANCE(178);
      END_STATE();
    case 35:
      if (lookahead == 'C') ADVANCE(179);
      END_STATE();
    case 36:
      if (lookahead == 'I') ADVANCE(180);
      END_STATE();
    case 37:
      if (lookahead == 'T') ADVANCE(181);
      END_STATE();
    case 38:
      if (lookahead == 'c') ADVANCE(182);
      END_STATE();
    case 39:
      if (lookahead == 'i') ADVANCE(183);
      END_STATE();
    case 40:
      if (lookahead == 't') ADVANCE(184);
      END_STATE();
    case 41:
      if (lookahead == 'G') ADVANCE(185);
      END_STATE();
    case 42:
      if (lookahead == 'T') ADVANCE(186);
      END_STATE();
    case 43:
      if (lookahead == 'O') ADVANCE(187);
      END_STATE();
    case 44:
      if (lookahead == 'T') ADVANCE(188);
      END_STATE();
    case 45:
      if (lookahead == 'g') ADVANCE(189);
      END_STATE();
    case 46:
      if (lookahead == 't') ADVANCE(190);
      END_STATE();
    case 47:
      if (lookahead == 'o') ADVANCE(191);
      END_STATE();
    case 48:
      if (lookahead == 't') ADVANCE(192);
      END_STATE();
    case 49:
      if (lookahead == 'P') ADVANCE(193);
      END_STATE();
    case 50:
      if (lookahead == 'A') ADVANCE(194);
      if (lookahead == 'E') ADVANCE(195);
      END_STATE();
    case 51:
      if (lookahead == 'A') ADVANCE(196);
      END_STATE();
    case 52:
      if (lookahead == 'M') ADVANCE(197);
      if (lookahead == 'N') ADVANCE(198);
      END_STATE();
    case 53:
      if (lookahead == 'E') ADVANCE(199);
      END_STATE();
    case 54:
      if (lookahead == 'R') ADVANCE(200);
      END_STATE();
    case 55:
      if (lookahead == 'p') ADVANCE(201);
      END_STATE();
    case 56:
      if (lookahead == 'a') ADVANCE(202);
      if (lookahead == 'e') ADVANCE(203);
      END_STATE();
    case 57:
      if (lookahead == 'a') ADVANCE(204);
      END_STATE();
    case 58:
      if (lookahead == 'm') ADVANCE(205);
      if (lookahead == 'n') ADVANCE(206);
      END_STATE();
    case 59:
      if (lookahead == 'e') ADVANCE(207);
      END_STATE();
    case 60:
      if (lookahead == 'r') ADVANCE(208);
      END_STATE();
    case 61:
      if (lookahead == 'F') ADVANCE(209);
      END_STATE();
    case 62:
      if (lookahead == 'A') ADVANCE(210);
      if (lookahead == 'S') ADVANCE(211);
      END_STATE();
    case 63:
      if (lookahead == 'G') ADVANCE(212);
      END_STATE();
    case 64:
      if (lookahead == 'f') ADVANCE(213);
      END_STATE();
    case 65:
      if (lookahead == 'a') ADVANCE(214);
      if (lookahead == 's') ADVANCE(215);
      END_STATE();
    case 66:
      if (lookahead == 'g') ADVANCE(216);
      END_STATE();
    case 67:
      if (lookahead == 'I') ADVANCE(217);
      END_STATE();
    case 68:
      if (lookahead == 'D') ADVANCE(218);
      END_STATE();
    case 69:
      if (lookahead == 'S') ADVANCE(219);
      END_STATE();
    case 70:
      if (lookahead == 'i') ADVANCE(220);
      END_STATE();
    case 71:
      if (lookahead == 'd') ADVANCE(221);
      END_STATE();
    case 72:
      if (lookahead == 's') ADVANCE(222);
      END_STATE();
    case 73:
      if (lookahead == 'L') ADVANCE(223);
      if (lookahead == 'X') ADVANCE(224);
      END_STATE();
    case 74:
      if (lookahead == 'N') ADVANCE(225);
      END_STATE();
    case 75:
      if (lookahead == 'l') ADVANCE(226);
      if (lookahead == 'x') ADVANCE(227);
      END_STATE();
    case 76:
      if (lookahead == 'n') ADVANCE(228);
      END_STATE();
    case 77:
      if (lookahead == 'O') ADVANCE(229);
      END_STATE();
    case 78:
      if (lookahead == 'o') ADVANCE(230);
      END_STATE();
    case 79:
      if (lookahead == 'M') ADVANCE(231);
      END_STATE();
    case 80:
      if (lookahead == 'm') ADVANCE(232);
      END_STATE();
    case 81:
      if (lookahead == 'O') ADVANCE(233);
      END_STATE();
    case 82:
      if (lookahead == 'P') ADVANCE(234);
      END_STATE();
    case 83:
      if (lookahead == 'o') ADVANCE(235);
      END_STATE();
    case 84:
      if (lookahead == 'p') ADVANCE(236);
      END_STATE();
    case 85:
      if (lookahead == 'N') ADVANCE(237);
      END_STATE();
    case 86:
      if (lookahead == 'S') ADVANCE(238);
      END_STATE();
    case 87:
      if (lookahead == 'A') ADVANCE(239);
      END_STATE();
    case 88:
      if (lookahead == 'E') ADVANCE(240);
      END_STATE();
    case 89:
      if (lookahead == 'n') ADVANCE(241);
      END_STATE();
    case 90:
      if (lookahead == 's') ADVANCE(242);
      END_STATE();
    case 91:
      if (lookahead == 'a') ADVANCE(243);
      END_STATE();
    case 92:
      if (lookahead == 'e') ADVANCE(244);
      END_STATE();
    case 93:
      if (lookahead == 'N') ADVANCE(245);
      if (lookahead == 'S') ADVANCE(246);
      END_STATE();
    case 94:
      if (lookahead == 'V') ADVANCE(247);
      END_STATE();
    case 95:
      if (lookahead == 'n') ADVANCE(248);
      if (lookahead == 's') ADVANCE(249);
      END_STATE();
    case 96:
      if (lookahead == 'v') ADVANCE(250);
      END_STATE();
    case 97:
      if (lookahead == 'N') ADVANCE(251);
      if (lookahead == 'T') ADVANCE(252);
      END_STATE();
    case 98:
      if (lookahead == 'n') ADVANCE(253);
      if (lookahead == 't') ADVANCE(254);
      END_STATE();
    case 99:
      if (lookahead == 'U') ADVANCE(255);
      END_STATE();
    case 100:
      if (lookahead == 'P') ADVANCE(256);
      END_STATE();
    case 101:
      if (lookahead == 'E') ADVANCE(257);
      if (lookahead == 'O') ADVANCE(258);
      END_STATE();
    case 102:
      if (lookahead == 'R') ADVANCE(259);
      if (lookahead == 'S') ADVANCE(260);
      END_STATE();
    case 103:
      if (lookahead == 'u') ADVANCE(261);
      END_STATE();
    case 104:
      if (lookahead == 'p') ADVANCE(262);
      END_STATE();
    case 105:
      if (lookahead == 'e') ADVANCE(263);
      if (lookahead == 'o') ADVANCE(264);
      END_STATE();
    case 106:
      if (lookahead == 'r') ADVANCE(265);
      if (lookahead == 's') ADVANCE(266);
      END_STATE();
    case 107:
      if (lookahead == 'D') ADVANCE(267);
      END_STATE();
    case 108:
      if (lookahead == 'D') ADVANCE(268);
      END_STATE();
    case 109:
      if (lookahead == 'E') ADVANCE(269);
      END_STATE();
    case 110:
      if (lookahead == 'd') ADVANCE(270);
      END_STATE();
    case 111:
      if (lookahead == 'd') ADVANCE(271);
      END_STATE();
    case 112:
      if (lookahead == 'e') ADVANCE(272);
      END_STATE();
    case 113:
      if (lookahead == 'R') ADVANCE(273);
      END_STATE();
    case 114:
      if (lookahead == 'P') ADVANCE(274);
      END_STATE();
    case 115:
      if (lookahead == 'A') ADVANCE(275);
      END_STATE();
    case 116:
      if (lookahead == 'A') ADVANCE(276);
      if (lookahead == 'R') ADVANCE(277);
      if (lookahead == 'Y') ADVANCE(278);
      END_STATE();
    case 117:
      if (lookahead == 'r') ADVANCE(279);
      END_STATE();
    case 118:
      if (lookahead == 'p') ADVANCE(280);
      END_STATE();
    case 119:
      if (lookahead == 'a') ADVANCE(281);
      END_STATE();
    case 120:
      if (lookahead == 'a') ADVANCE(282);
      if (lookahead == 'r') ADVANCE(283);
      if (lookahead == 'y') ADVANCE(284);
      END_STATE();
    case 121:
      if (lookahead == 'X') ADVANCE(285);
      END_STATE();
    case 122:
      if (lookahead == 'O') ADVANCE(286);
      END_STATE();
    case 123:
      if (lookahead == 'x') ADVANCE(287);
      END_STATE();
    case 124:
      if (lookahead == 'o') ADVANCE(288);
      END_STATE();
    case 125:
      if (lookahead == 'L') ADVANCE(289);
      END_STATE();
    case 126:
      if (lookahead == 'R') ADVANCE(290);
      END_STATE();
    case 127:
      if (lookahead == 'D') ADVANCE(291);
      END_STATE();
    case 128:
      if (lookahead == 'l') ADVANCE(292);
      END_STATE();
    case 129:
      if (lookahead == 'r') ADVANCE(293);
      END_STATE();
    case 130:
      if (lookahead == 'd') ADVANCE(294);
      END_STATE();
    case 131:
      if (lookahead == 'c') ADVANCE(295);
      END_STATE();
    case 132:
      if (lookahead == 'i') ADVANCE(296);
      END_STATE();
    case 133:
      if (lookahead == 't') ADVANCE(297);
      END_STATE();
    case 134:
      if (lookahead == 'g') ADVANCE(298);
      END_STATE();
    case 135:
      if (lookahead == 't') ADVANCE(299);
      END_STATE();
    case 136:
      if (lookahead == 'o') ADVANCE(300);
      END_STATE();
    case 137:
      if (lookahead == 't') ADVANCE(301);
      END_STATE();
    case 138:
      if (lookahead == 'p') ADVANCE(302);
      END_STATE();
    case 139:
      if (lookahead == 'a') ADVANCE(303);
      if (lookahead == 'e') ADVANCE(304);
      END_STATE();
    case 140:
      if (lookahead == 'a') ADVANCE(305);
      END_STATE();
    case 141:
      if (lookahead == 'm') ADVANCE(306);
      if (lookahead == 'n') ADVANCE(307);
      END_STATE();
    case 142:
      if (lookahead == 'e') ADVANCE(308);
      END_STATE();
    case 143:
      if (lookahead == 'r') ADVANCE(309);
      END_STATE();
    case 144:
      if (lookahead == 'f') ADVANCE(310);
      END_STATE();
    case 145:
      if (lookahead == 'a') ADVANCE(311);
      if (lookahead == 's') ADVANCE(312);
      END_STATE();
    case 146:
      if (lookahead == 'g') ADVANCE(313);
      END_STATE();
    case 147:
      if (lookahead == 'i') ADVANCE(314);
      END_STATE();
    case 148:
      if (lookahead == 'd') ADVANCE(315);
      END_STATE();
    case 149:
      if (lookahead == 's') ADVANCE(316);
      END_STATE();
    case 150:
      if (lookahead == 'l') ADVANCE(317);
      if (lookahead == 'x') ADVANCE(318);
      END_STATE();
    case 151:
      if (lookahead == 'n') ADVANCE(319);
      END_STATE();
    case 152:
      if (lookahead == 'o') ADVANCE(320);
      END_STATE();
    case 153:
      if (lookahead == 'm') ADVANCE(321);
      END_STATE();
    case 154:
      if (lookahead == 'o') ADVANCE(322);
      END_STATE();
    case 155:
      if (lookahead == 'p') ADVANCE(323);
      END_STATE();
    case 156:
      if (lookahead == 'n') ADVANCE(324);
      END_STATE();
    case 157:
      if (lookahead == 's') ADVANCE(325);
      END_STATE();
    case 158:
      if (lookahead == 'a') ADVANCE(326);
      END_STATE();
    case 159:
      if (lookahead == 'e') ADVANCE(327);
      END_STATE();
    case 160:
      if (lookahead == 'n') ADVANCE(328);
      if (lookahead == 's') ADVANCE(329);
      END_STATE();
    case 161:
      if (lookahead == 'v') ADVANCE(330);
      END_STATE();
    case 162:
      if (lookahead == 'n') ADVANCE(331);
      if (lookahead == 't') ADVANCE(332);
      END_STATE();
    case 163:
      if (lookahead == 'u') ADVANCE(333);
      END_STATE();
    case 164:
      if (lookahead == 'p') ADVANCE(334);
      END_STATE();
    case 165:
      if (lookahead == 'e') ADVANCE(335);
      if (lookahead == 'o') ADVANCE(336);
      END_STATE();
    case 166:
      if (lookahead == 'r') ADVANCE(337);
      if (lookahead == 's') ADVANCE(338);
      END_STATE();
    case 167:
      if (lookahead == 'd') ADVANCE(339);
      END_STATE();
    case 168:
      if (lookahead == 'd') ADVANCE(340);
      END_STATE();
    case 169:
      if (lookahead == 'e') ADVANCE(341);
      END_STATE();
    case 170:
      if (lookahead == 'r') ADVANCE(342);
      END_STATE();
    case 171:
      if (lookahead == 'p') ADVANCE(343);
      END_STATE();
    case 172:
      if (lookahead == 'a') ADVANCE(344);
      END_STATE();
    case 173:
      if (lookahead == 'a') ADVANCE(345);
      if (lookahead == 'r') ADVANCE(346);
      if (lookahead == 'y') ADVANCE(347);
      END_STATE();
    case 174:
      if (lookahead == 'x') ADVANCE(348);
      END_STATE();
    case 175:
      if (lookahead == 'o') ADVANCE(349);
      END_STATE();
    case 176:
      if (lookahead == 'l') ADVANCE(350);
      END_STATE();
    case 177:
      if (lookahead == 'r') ADVANCE(351);
      END_STATE();
    case 178:
      if (lookahead == 'd') ADVANCE(352);
      END_STATE();
    case 179:
      if (lookahead == 'E') ADVANCE(353);
      END_STATE();
    case 180:
      if (lookahead == 'C') ADVANCE(354);
      if (lookahead == 'I') ADVANCE(355);
      END_STATE();
    case 181:
      if (lookahead == 'O') ADVANCE(356);
      END_STATE();
    case 182:
      if (lookahead == 'e') ADVANCE(357);
      END_STATE();
    case 183:
      if (lookahead == 'c') ADVANCE(358);
      if (lookahead == 'i') ADVANCE(359);
      END_STATE();
    case 184:
      if (lookahead == 'o') ADVANCE(360);
      END_STATE();
    case 185:
      if (lookahead == 'I') ADVANCE(361);
      END_STATE();
    case 186:
      if (lookahead == 'M') ADVANCE(362);
      END_STATE();
    case 187:
      if (lookahead == 'C') ADVANCE(363);
      END_STATE();
    case 188:
      if (lookahead == 'T') ADVANCE(364);
      END_STATE();
    case 189:
      if (lookahead == 'i') ADVANCE(365);
      END_STATE();
    case 190:
      if (lookahead == 'm') ADVANCE(366);
      END_STATE();
    case 191:
      if (lookahead == 'c') ADVANCE(367);
      END_STATE();
    case 192:
      if (lookahead == 't') ADVANCE(368);
      END_STATE();
    case 193:
      if (lookahead == 'T') ADVANCE(369);
      END_STATE();
    case 194:
      if (lookahead == 'R') ADVANCE(370);
      END_STATE();
    case 195:
      if (lookahead == 'C') ADVANCE(371);
      END_STATE();
    case 196:
      if (lookahead == 'S') ADVANCE(372);
      END_STATE();
    case 197:
      if (lookahead == 'B') ADVANCE(373);
      END_STATE();
    case 198:
      if (lookahead == 'T') ADVANCE(374);
      END_STATE();
    case 199:
      if (lookahead == 'X') ADVANCE(375);
      END_STATE();
    case 200:
      if (lookahead == 'S') ADVANCE(376);
      END_STATE();
    case 201:
      if (lookahead == 't') ADVANCE(377);
      END_STATE();
    case 202:
      if (lookahead == 'r') ADVANCE(378);
      END_STATE();
    case 203:
      if (lookahead == 'c') ADVANCE(379);
      END_STATE();
    case 204:
      if (lookahead == 's') ADVANCE(380);
      END_STATE();
    case 205:
      if (lookahead == 'b') ADVANCE(381);
      END_STATE();
    case 206:
      if (lookahead == 't') ADVANCE(382);
      END_STATE();
    case 207:
      if (lookahead == 'x') ADVANCE(383);
      END_STATE();
    case 208:
      if (lookahead == 's') ADVANCE(384);
      END_STATE();
    case 209:
      if (lookahead == 'P') ADVANCE(385);
      END_STATE();
    case 210:
      if (lookahead == 'L') ADVANCE(386);
      END_STATE();
    case 211:
      if (lookahead == 'C') ADVANCE(387);
      END_STATE();
    case 212:
      if (lookahead == 'I') ADVANCE(388);
      END_STATE();
    case 213:
      if (lookahead == 'p') ADVANCE(389);
      END_STATE();
    case 214:
      if (lookahead == 'l') ADVANCE(390);
      END_STATE();
    case 215:
      if (lookahead == 'c') ADVANCE(391);
      END_STATE();
    case 216:
      if (lookahead == 'i') ADVANCE(392);
      END_STATE();
    case 217:
      if (lookahead == 'T') ADVANCE(393);
      END_STATE();
    case 218:
      ACCEPT_TOKEN(anon_sym_END);
      END_STATE();
    case 219:
      if (lookahead == 'T') ADVANCE(394);
      END_STATE();
    case 220:
      if (lookahead == 't') ADVANCE(395);
      END_STATE();
    case 221:
      ACCEPT_TOKEN(anon_sym_End);
      END_STATE();
    case 222:
      if (lookahead == 't') ADVANCE(396);
      END_STATE();
    case 223:
      if (lookahead == 'E') ADVANCE(397);
      END_STATE();
    case 224:
      if (lookahead == 'E') ADVANCE(398);
      END_STATE();
    case 225:
      if (lookahead == 'T') ADVANCE(399);
      END_STATE();
    case 226:
      if (lookahead == 'e') ADVANCE(400);
      END_STATE();
    case 227:
      if (lookahead == 'e') ADVANCE(401);
      END_STATE();
    case 228:
      if (lookahead == 't') ADVANCE(402);
      END_STATE();
    case 229:
      if (lookahead == 'U') ADVANCE(403);
      END_STATE();
    case 230:
      if (lookahead == 'u') ADVANCE(404);
      END_STATE();
    case 231:
      if (lookahead == 'L') ADVANCE(405);
      END_STATE();
    case 232:
      if (lookahead == 'l') ADVANCE(406);
      END_STATE();
    case 233:
      if (lookahead == 'N') ADVANCE(407);
      END_STATE();
    case 234:
      if (lookahead == 'U') ADVANCE(408);
      END_STATE();
    case 235:
      if (lookahead == 'n') ADVANCE(409);
      END_STATE();
    case 236:
      if (lookahead == 'u') ADVANCE(410);
      END_STATE();
    case 237:
      if (lookahead == 'G') ADVANCE(411);
      END_STATE();
    case 238:
      if (lookahead == 'T') ADVANCE(412);
      END_STATE();
    case 239:
      if (lookahead == 'D') ADVANCE(413);
      END_STATE();
    case 240:
      if (lookahead == 'X') ADVANCE(414);
      END_STATE();
    case 241:
      if (lookahead == 'g') ADVANCE(415);
      END_STATE();
    case 242:
      if (lookahead == 't') ADVANCE(416);
      END_STATE();
    case 243:
      if (lookahead == 'd') ADVANCE(417);
      END_STATE();
    case 244:
      if (lookahead == 'x') ADVANCE(418);
      END_STATE();
    case 245:
      if (lookahead == 'U') ADVANCE(419);
      END_STATE();
    case 246:
      if (lookahead == 'S') ADVANCE(420);
      END_STATE();
    case 247:
      if (lookahead == 'E') ADVANCE(421);
      END_STATE();
    case 248:
      if (lookahead == 'u') ADVANCE(422);
      END_STATE();
    case 249:
      if (lookahead == 's') ADVANCE(423);
      END_STATE();
    case 250:
      if (lookahead == 'e') ADVANCE(424);
      END_STATE();
    case 251:
      if (lookahead == 'S') ADVANCE(425);
      END_STATE();
    case 252:
      ACCEPT_TOKEN(anon_sym_NOT);
      END_STATE();
    case 253:
      if (lookahead == 's') ADVANCE(426);
      END_STATE();
    case 254:
      ACCEPT_TOKEN(anon_sym_Not);
      END_STATE();
    case 255:
      if (lookahead == 'G') ADVANCE(427);
      END_STATE();
    case 256:
      if (lookahead == 'U') ADVANCE(428);
      END_STATE();
    case 257:
      if (lookahead == 'L') ADVANCE(429);
      END_STATE();
    case 258:
      if (lookahead == 'D') ADVANCE(430);
      END_STATE();
    case 259:
      if (lookahead == 'E') ADVANCE(431);
      END_STATE();
    case 260:
      if (lookahead == 'H') ADVANCE(432);
      END_STATE();
    case 261:
      if (lookahead == 'g') ADVANCE(433);
      END_STATE();
    case 262:
      if (lookahead == 'u') ADVANCE(434);
      END_STATE();
    case 263:
      if (lookahead == 'l') ADVANCE(435);
      END_STATE();
    case 264:
      if (lookahead == 'd') ADVANCE(436);
      END_STATE();
    case 265:
      if (lookahead == 'e') ADVANCE(437);
      END_STATE();
    case 266:
      if (lookahead == 'h') ADVANCE(438);
      END_STATE();
    case 267:
      if (lookahead == 'I') ADVANCE(439);
      END_STATE();
    case 268:
      if (lookahead == 'A') ADVANCE(440);
      END_STATE();
    case 269:
      if (lookahead == 'X') ADVANCE(441);
      END_STATE();
    case 270:
      if (lookahead == 'i') ADVANCE(442);
      END_STATE();
    case 271:
      if (lookahead == 'a') ADVANCE(443);
      END_STATE();
    case 272:
      if (lookahead == 'x') ADVANCE(444);
      END_STATE();
    case 273:
      if (lookahead == 'O') ADVANCE(445);
      END_STATE();
    case 274:
      if (lookahead == 'A') ADVANCE(446);
      END_STATE();
    case 275:
      if (lookahead == 'R') ADVANCE(447);
      END_STATE();
    case 276:
      if (lookahead == 'T') ADVANCE(448);
      END_STATE();
    case 277:
      if (lookahead == 'I') ADVANCE(449);
      END_STATE();
    case 278:
      if (lookahead == 'L') ADVANCE(450);
      END_STATE();
    case 279:
      if (lookahead == 'o') ADVANCE(451);
      END_STATE();
    case 280:
      if (lookahead == 'a') ADVANCE(452);
      END_STATE();
    case 281:
      if (lookahead == 'r') ADVANCE(453);
      END_STATE();
    case 282:
      if (lookahead == 't') ADVANCE(454);
      END_STATE();
    case 283:
      if (lookahead == 'i') ADVANCE(455);
      END_STATE();
    case 284:
      if (lookahead == 'l') ADVANCE(456);
      END_STATE();
    case 285:
      if (lookahead == 'T') ADVANCE(457);
      END_STATE();
    case 286:
      if (lookahead == 'L') ADVANCE(458);
      END_STATE();
    case 287:
      if (lookahead == 't') ADVANCE(459);
      END_STATE();
    case 288:
      if (lookahead == 'l') ADVANCE(460);
      END_STATE();
    case 289:
      if (lookahead == 'U') ADVANCE(461);
      END_STATE();
    case 290:
      if (lookahead == 'S') ADVANCE(462);
      END_STATE();
    case 291:
      ACCEPT_TOKEN(anon_sym_VXD);
      END_STATE();
    case 292:
      if (lookahead == 'u') ADVANCE(463);
      END_STATE();
    case 293:
      if (lookahead == 's') ADVANCE(464);
      END_STATE();
    case 294:
      ACCEPT_TOKEN(anon_sym_Vxd);
      END_STATE();
    case 295:
      if (lookahead == 'e') ADVANCE(465);
      END_STATE();
    case 296:
      if (lookahead == 'c') ADVANCE(466);
      if (lookahead == 'i') ADVANCE(467);
      END_STATE();
    case 297:
      if (lookahead == 'o') ADVANCE(468);
      END_STATE();
    case 298:
      if (lookahead == 'i') ADVANCE(469);
      END_STATE();
    case 299:
      if (lookahead == 'm') ADVANCE(470);
      END_STATE();
    case 300:
      if (lookahead == 'c') ADVANCE(471);
      END_STATE();
    case 301:
      if (lookahead == 't') ADVANCE(472);
      END_STATE();
    case 302:
      if (lookahead == 't') ADVANCE(473);
      END_STATE();
    case 303:
      if (lookahead == 'r') ADVANCE(474);
      END_STATE();
    case 304:
      if (lookahead == 'c') ADVANCE(475);
      END_STATE();
    case 305:
      if (lookahead == 's') ADVANCE(476);
      END_STATE();
    case 306:
      if (lookahead == 'b') ADVANCE(477);
      END_STATE();
    case 307:
      if (lookahead == 't') ADVANCE(478);
      END_STATE();
    case 308:
      if (lookahead == 'x') ADVANCE(479);
      END_STATE();
    case 309:
      if (lookahead == 's') ADVANCE(480);
      END_STATE();
    case 310:
      if (lookahead == 'p') ADVANCE(481);
      END_STATE();
    case 311:
      if (lookahead == 'l') ADVANCE(482);
      END_STATE();
    case 312:
      if (lookahead == 'c') ADVANCE(483);
      END_STATE();
    case 313:
      if (lookahead == 'i') ADVANCE(484);
      END_STATE();
    case 314:
      if (lookahead == 't') ADVANCE(485);
      END_STATE();
    case 315:
      ACCEPT_TOKEN(anon_sym_end);
      END_STATE();
    case 316:
      if (lookahead == 't') ADVANCE(486);
      END_STATE();
    case 317:
      if (lookahead == 'e') ADVANCE(487);
      END_STATE();
    case 318:
      if (lookahead == 'e') ADVANCE(488);
      END_STATE();
    case 319:
      if (lookahead == 't') ADVANCE(489);
      END_STATE();
    case 320:
      if (lookahead == 'u') ADVANCE(490);
      END_STATE();
    case 321:
      if (lookahead == 'l') ADVANCE(491);
      END_STATE();
    case 322:
      if (lookahead == 'n') ADVANCE(492);
      END_STATE();
    case 323:
      if (lookahead == 'u') ADVANCE(493);
      END_STATE();
    case 324:
      if (lookahead == 'g') ADVANCE(494);
      END_STATE();
    case 325:
      if (lookahead == 't') ADVANCE(495);
      END_STATE();
    case 326:
      if (lookahead == 'd') ADVANCE(496);
      END_STATE();
    case 327:
      if (lookahead == 'x') ADVANCE(497);
      END_STATE();
    case 328:
      if (lookahead == 'u') ADVANCE(498);
      END_STATE();
    case 329:
      if (lookahead == 's') ADVANCE(499);
      END_STATE();
    case 330:
      if (lookahead == 'e') ADVANCE(500);
      END_STATE();
    case 331:
      if (lookahead == 's') ADVANCE(501);
      END_STATE();
    case 332:
      ACCEPT_TOKEN(anon_sym_not);
      END_STATE();
    case 333:
      if (lookahead == 'g') ADVANCE(502);
      END_STATE();
    case 334:
      if (lookahead == 'u') ADVANCE(503);
      END_STATE();
    case 335:
      if (lookahead == 'l') ADVANCE(504);
      END_STATE();
    case 336:
      if (lookahead == 'd') ADVANCE(505);
      END_STATE();
    case 337:
      if (lookahead == 'e') ADVANCE(506);
      END_STATE();
    case 338:
      if (lookahead == 'h') ADVANCE(507);
      END_STATE();
    case 339:
      if (lookahead == 'i') ADVANCE(508);
      END_STATE();
    case 340:
      if (lookahead == 'a') ADVANCE(509);
      END_STATE();
    case 341:
      if (lookahead == 'x') ADVANCE(510);
      END_STATE();
    case 342:
      if (lookahead == 'o') ADVANCE(511);
      END_STATE();
    case 343:
      if (lookahead == 'a') ADVANCE(512);
      END_STATE();
    case 344:
      if (lookahead == 'r') ADVANCE(513);
      END_STATE();
    case 345:
      if (lookahead == 't') ADVANCE(514);
      END_STATE();
    case 346:
      if (lookahead == 'i') ADVANCE(515);
      END_STATE();
    case 347:
      if (lookahead == 'l') ADVANCE(516);
      END_STATE();
    case 348:
      if (lookahead == 't') ADVANCE(517);
      END_STATE();
    case 349:
      if (lookahead == 'l') ADVANCE(518);
      END_STATE();
    case 350:
      if (lookahead == 'u') ADVANCE(519);
      END_STATE();
    case 351:
      if (lookahead == 's') ADVANCE(520);
      END_STATE();
    case 352:
      ACCEPT_TOKEN(anon_sym_vxd);
      END_STATE();
    case 353:
      if (lookahead == 'L') ADVANCE(521);
      END_STATE();
    case 354:
      if (lookahead == 'U') ADVANCE(522);
      END_STATE();
    case 355:
      if (lookahead == 'C') ADVANCE(523);
      END_STATE();
    case 356:
      if (lookahead == '3') ADVANCE(524);
      if (lookahead == 'C') ADVANCE(525);
      if (lookahead == 'R') ADVANCE(526);
      END_STATE();
    case 357:
      if (lookahead == 'l') ADVANCE(527);
      END_STATE();
    case 358:
      if (lookahead == 'u') ADVANCE(528);
      END_STATE();
    case 359:
      if (lookahead == 'c') ADVANCE(529);
      END_STATE();
    case 360:
      if (lookahead == '3') ADVANCE(530);
      if (lookahead == 'c') ADVANCE(531);
      if (lookahead == 'r') ADVANCE(532);
      END_STATE();
    case 361:
      if (lookahead == 'N') ADVANCE(533);
      END_STATE();
    case 362:
      if (lookahead == 'A') ADVANCE(534);
      END_STATE();
    case 363:
      if (lookahead == 'K') ADVANCE(535);
      END_STATE();
    case 364:
      if (lookahead == 'O') ADVANCE(536);
      END_STATE();
    case 365:
      if (lookahead == 'n') ADVANCE(537);
      END_STATE();
    case 366:
      if (lookahead == 'a') ADVANCE(538);
      END_STATE();
    case 367:
      if (lookahead == 'k') ADVANCE(539);
      END_STATE();
    case 368:
      if (lookahead == 'o') ADVANCE(540);
      END_STATE();
    case 369:
      if (lookahead == 'I') ADVANCE(541);
      END_STATE();
    case 370:
      if (lookahead == 'A') ADVANCE(542);
      END_STATE();
    case 371:
      if (lookahead == 'K') ADVANCE(543);
      END_STATE();
    case 372:
      if (lookahead == 'S') ADVANCE(544);
      END_STATE();
    case 373:
      if (lookahead == 'O') ADVANCE(545);
      END_STATE();
    case 374:
      if (lookahead == 'R') ADVANCE(546);
      END_STATE();
    case 375:
      if (lookahead == 'T') ADVANCE(547);
      END_STATE();
    case 376:
      if (lookahead == 'O') ADVANCE(548);
      END_STATE();
    case 377:
      if (lookahead == 'i') ADVANCE(549);
      END_STATE();
    case 378:
      if (lookahead == 'a') ADVANCE(550);
      END_STATE();
    case 379:
      if (lookahead == 'k') ADVANCE(551);
      END_STATE();
    case 380:
      if (lookahead == 's') ADVANCE(552);
      END_STATE();
    case 381:
      if (lookahead == 'o') ADVANCE(553);
      END_STATE();
    case 382:
      if (lookahead == 'r') ADVANCE(554);
      END_STATE();
    case 383:
      if (lookahead == 't') ADVANCE(555);
      END_STATE();
    case 384:
      if (lookahead == 'o') ADVANCE(556);
      END_STATE();
    case 385:
      if (lookahead == 'U') ADVANCE(557);
      END_STATE();
    case 386:
      if (lookahead == 'O') ADVANCE(558);
      END_STATE();
    case 387:
      if (lookahead == 'A') ADVANCE(559);
      END_STATE();
    case 388:
      if (lookahead == 'N') ADVANCE(560);
      END_STATE();
    case 389:
      if (lookahead == 'u') ADVANCE(561);
      END_STATE();
    case 390:
      if (lookahead == 'o') ADVANCE(562);
      END_STATE();
    case 391:
      if (lookahead == 'a') ADVANCE(563);
      END_STATE();
    case 392:
      if (lookahead == 'n') ADVANCE(564);
      END_STATE();
    case 393:
      if (lookahead == 'T') ADVANCE(565);
      END_STATE();
    case 394:
      if (lookahead == 'Y') ADVANCE(566);
      END_STATE();
    case 395:
      if (lookahead == 't') ADVANCE(567);
      END_STATE();
    case 396:
      if (lookahead == 'y') ADVANCE(568);
      END_STATE();
    case 397:
      if (lookahead == 'F') ADVANCE(569);
      if (lookahead == 'O') ADVANCE(570);
      if (lookahead == 'S') ADVANCE(571);
      if (lookahead == 'T') ADVANCE(572);
      if (lookahead == 'V') ADVANCE(573);
      END_STATE();
    case 398:
      if (lookahead == 'D') ADVANCE(574);
      END_STATE();
    case 399:
      ACCEPT_TOKEN(anon_sym_FONT);
      END_STATE();
    case 400:
      if (lookahead == 'f') ADVANCE(575);
      if (lookahead == 'o') ADVANCE(576);
      if (lookahead == 's') ADVANCE(577);
      if (lookahead == 't') ADVANCE(578);
      if (lookahead == 'v') ADVANCE(579);
      END_STATE();
    case 401:
      if (lookahead == 'd') ADVANCE(580);
      END_STATE();
    case 402:
      ACCEPT_TOKEN(anon_sym_Font);
      END_STATE();
    case 403:
      if (lookahead == 'P') ADVANCE(581);
      END_STATE();
    case 404:
      if (lookahead == 'p') ADVANCE(582);
      END_STATE();
    case 405:
      ACCEPT_TOKEN(anon_sym_HTML);
      END_STATE();
    case 406:
      ACCEPT_TOKEN(anon_sym_Html);
      END_STATE();
    case 407:
      ACCEPT_TOKEN(anon_sym_ICON);
      END_STATE();
    case 408:
      if (lookahead == 'R') ADVANCE(583);
      END_STATE();
    case 409:
      ACCEPT_TOKEN(anon_sym_Icon);
      END_STATE();
    case 410:
      if (lookahead == 'r') ADVANCE(584);
      END_STATE();
    case 411:
      if (lookahead == 'U') ADVANCE(585);
      END_STATE();
    case 412:
      if (lookahead == 'B') ADVANCE(586);
      END_STATE();
    case 413:
      if (lookahead == 'O') ADVANCE(587);
      END_STATE();
    case 414:
      if (lookahead == 'T') ADVANCE(588);
      END_STATE();
    case 415:
      if (lookahead == 'u') ADVANCE(589);
      END_STATE();
    case 416:
      if (lookahead == 'b') ADVANCE(590);
      END_STATE();
    case 417:
      if (lookahead == 'o') ADVANCE(591);
      END_STATE();
    case 418:
      if (lookahead == 't') ADVANCE(592);
      END_STATE();
    case 419:
      ACCEPT_TOKEN(anon_sym_MENU);
      if (lookahead == 'E') ADVANCE(593);
      if (lookahead == 'I') ADVANCE(594);
      END_STATE();
    case 420:
      if (lookahead == 'A') ADVANCE(595);
      END_STATE();
    case 421:
      if (lookahead == 'A') ADVANCE(596);
      END_STATE();
    case 422:
      ACCEPT_TOKEN(anon_sym_Menu);
      if (lookahead == 'e') ADVANCE(597);
      if (lookahead == 'i') ADVANCE(598);
      END_STATE();
    case 423:
      if (lookahead == 'a') ADVANCE(599);
      END_STATE();
    case 424:
      if (lookahead == 'a') ADVANCE(600);
      END_STATE();
    case 425:
      if (lookahead == 'H') ADVANCE(601);
      END_STATE();
    case 426:
      if (lookahead == 'h') ADVANCE(602);
      END_STATE();
    case 427:
      if (lookahead == 'P') ADVANCE(603);
      END_STATE();
    case 428:
      if (lookahead == 'P') ADVANCE(604);
      END_STATE();
    case 429:
      if (lookahead == 'O') ADVANCE(605);
      END_STATE();
    case 430:
      if (lookahead == 'U') ADVANCE(606);
      END_STATE();
    case 431:
      ACCEPT_TOKEN(anon_sym_PURE);
      END_STATE();
    case 432:
      if (lookahead == 'B') ADVANCE(607);
      END_STATE();
    case 433:
      if (lookahead == 'p') ADVANCE(608);
      END_STATE();
    case 434:
      if (lookahead == 'p') ADVANCE(609);
      END_STATE();
    case 435:
      if (lookahead == 'o') ADVANCE(610);
      END_STATE();
    case 436:
      if (lookahead == 'u') ADVANCE(611);
      END_STATE();
    case 437:
      ACCEPT_TOKEN(anon_sym_Pure);
      END_STATE();
    case 438:
      if (lookahead == 'b') ADVANCE(612);
      END_STATE();
    case 439:
      if (lookahead == 'O') ADVANCE(613);
      END_STATE();
    case 440:
      if (lookahead == 'T') ADVANCE(614);
      END_STATE();
    case 441:
      if (lookahead == 'T') ADVANCE(615);
      END_STATE();
    case 442:
      if (lookahead == 'o') ADVANCE(616);
      END_STATE();
    case 443:
      if (lookahead == 't') ADVANCE(617);
      END_STATE();
    case 444:
      if (lookahead == 't') ADVANCE(618);
      END_STATE();
    case 445:
      if (lookahead == 'L') ADVANCE(619);
      END_STATE();
    case 446:
      if (lookahead == 'R') ADVANCE(620);
      END_STATE();
    case 447:
      if (lookahead == 'E') ADVANCE(621);
      END_STATE();
    case 448:
      if (lookahead == 'E') ADVANCE(622);
      END_STATE();
    case 449:
      if (lookahead == 'N') ADVANCE(623);
      END_STATE();
    case 450:
      if (lookahead == 'E') ADVANCE(624);
      END_STATE();
    case 451:
      if (lookahead == 'l') ADVANCE(625);
      END_STATE();
    case 452:
      if (lookahead == 'r') ADVANCE(626);
      END_STATE();
    case 453:
      if (lookahead == 'e') ADVANCE(627);
      END_STATE();
    case 454:
      if (lookahead == 'e') ADVANCE(628);
      END_STATE();
    case 455:
      if (lookahead == 'n') ADVANCE(629);
      END_STATE();
    case 456:
      if (lookahead == 'e') ADVANCE(630);
      END_STATE();
    case 457:
      if (lookahead == 'I') ADVANCE(631);
      END_STATE();
    case 458:
      if (lookahead == 'B') ADVANCE(632);
      END_STATE();
    case 459:
      if (lookahead == 'i') ADVANCE(633);
      END_STATE();
    case 460:
      if (lookahead == 'b') ADVANCE(634);
      END_STATE();
    case 461:
      if (lookahead == 'E') ADVANCE(635);
      END_STATE();
    case 462:
      if (lookahead == 'I') ADVANCE(636);
      END_STATE();
    case 463:
      if (lookahead == 'e') ADVANCE(637);
      END_STATE();
    case 464:
      if (lookahead == 'i') ADVANCE(638);
      END_STATE();
    case 465:
      if (lookahead == 'l') ADVANCE(639);
      END_STATE();
    case 466:
      if (lookahead == 'u') ADVANCE(640);
      END_STATE();
    case 467:
      if (lookahead == 'c') ADVANCE(641);
      END_STATE();
    case 468:
      if (lookahead == '3') ADVANCE(642);
      if (lookahead == 'c') ADVANCE(643);
      if (lookahead == 'r') ADVANCE(644);
      END_STATE();
    case 469:
      if (lookahead == 'n') ADVANCE(645);
      END_STATE();
    case 470:
      if (lookahead == 'a') ADVANCE(646);
      END_STATE();
    case 471:
      if (lookahead == 'k') ADVANCE(647);
      END_STATE();
    case 472:
      if (lookahead == 'o') ADVANCE(648);
      END_STATE();
    case 473:
      if (lookahead == 'i') ADVANCE(649);
      END_STATE();
    case 474:
      if (lookahead == 'a') ADVANCE(650);
      END_STATE();
    case 475:
      if (lookahead == 'k') ADVANCE(651);
      END_STATE();
    case 476:
      if (lookahead == 's') ADVANCE(652);
      END_STATE();
    case 477:
      if (lookahead == 'o') ADVANCE(653);
      END_STATE();
    case 478:
      if (lookahead == 'r') ADVANCE(654);
      END_STATE();
    case 479:
      if (lookahead == 't') ADVANCE(655);
      END_STATE();
    case 480:
      if (lookahead == 'o') ADVANCE(656);
      END_STATE();
    case 481:
      if (lookahead == 'u') ADVANCE(657);
      END_STATE();
    case 482:
      if (lookahead == 'o') ADVANCE(658);
      END_STATE();
    case 483:
      if (lookahead == 'a') ADVANCE(659);
      END_STATE();
    case 484:
      if (lookahead == 'n') ADVANCE(660);
      END_STATE();
    case 485:
      if (lookahead == 't') ADVANCE(661);
      END_STATE();
    case 486:
      if (lookahead == 'y') ADVANCE(662);
      END_STATE();
    case 487:
      if (lookahead == 'f') ADVANCE(663);
      if (lookahead == 'o') ADVANCE(664);
      if (lookahead == 's') ADVANCE(665);
      if (lookahead == 't') ADVANCE(666);
      if (lookahead == 'v') ADVANCE(667);
      END_STATE();
    case 488:
      if (lookahead == 'd') ADVANCE(668);
      END_STATE();
    case 489:
      ACCEPT_TOKEN(anon_sym_font);
      END_STATE();
    case 490:
      if (lookahead == 'p') ADVANCE(669);
      END_STATE();
    case 491:
      ACCEPT_TOKEN(anon_sym_html);
      END_STATE();
    case 492:
      ACCEPT_TOKEN(anon_sym_icon);
      END_STATE();
    case 493:
      if (lookahead == 'r') ADVANCE(670);
      END_STATE();
    case 494:
      if (lookahead == 'u') ADVANCE(671);
      END_STATE();
    case 495:
      if (lookahead == 'b') ADVANCE(672);
      END_STATE();
    case 496:
      if (lookahead == 'o') ADVANCE(673);
      END_STATE();
    case 497:
      if (lookahead == 't') ADVANCE(674);
      END_STATE();
    case 498:
      ACCEPT_TOKEN(anon_sym_menu);
      if (lookahead == 'e') ADVANCE(675);
      if (lookahead == 'i') ADVANCE(676);
      END_STATE();
    case 499:
      if (lookahead == 'a') ADVANCE(677);
      END_STATE();
    case 500:
      if (lookahead == 'a') ADVANCE(678);
      END_STATE();
    case 501:
      if (lookahead == 'h') ADVANCE(679);
      END_STATE();
    case 502:
      if (lookahead == 'p') ADVANCE(680);
      END_STATE();
    case 503:
      if (lookahead == 'p') ADVANCE(681);
      END_STATE();
    case 504:
      if (lookahead == 'o') ADVANCE(682);
      END_STATE();
    case 505:
      if (lookahead == 'u') ADVANCE(683);
      END_STATE();
    case 506:
      ACCEPT_TOKEN(anon_sym_pure);
      END_STATE();
    case 507:
      if (lookahead == 'b') ADVANCE(684);
      END_STATE();
    case 508:
      if (lookahead == 'o') ADVANCE(685);
      END_STATE();
    case 509:
      if (lookahead == 't') ADVANCE(686);
      END_STATE();
    case 510:
      if (lookahead == 't') ADVANCE(687);
      END_STATE();
    case 511:
      if (lookahead == 'l') ADVANCE(688);
      END_STATE();
    case 512:
      if (lookahead == 'r') ADVANCE(689);
      END_STATE();
    case 513:
      if (lookahead == 'e') ADVANCE(690);
      END_STATE();
    case 514:
      if (lookahead == 'e') ADVANCE(691);
      END_STATE();
    case 515:
      if (lookahead == 'n') ADVANCE(692);
      END_STATE();
    case 516:
      if (lookahead == 'e') ADVANCE(693);
      END_STATE();
    case 517:
      if (lookahead == 'i') ADVANCE(694);
      END_STATE();
    case 518:
      if (lookahead == 'b') ADVANCE(695);
      END_STATE();
    case 519:
      if (lookahead == 'e') ADVANCE(696);
      END_STATE();
    case 520:
      if (lookahead == 'i') ADVANCE(697);
      END_STATE();
    case 521:
      if (lookahead == 'E') ADVANCE(698);
      END_STATE();
    case 522:
      if (lookahead == 'R') ADVANCE(699);
      END_STATE();
    case 523:
      if (lookahead == 'O') ADVANCE(700);
      END_STATE();
    case 524:
      if (lookahead == 'S') ADVANCE(701);
      END_STATE();
    case 525:
      if (lookahead == 'H') ADVANCE(702);
      END_STATE();
    case 526:
      if (lookahead == 'A') ADVANCE(703);
      END_STATE();
    case 527:
      if (lookahead == 'e') ADVANCE(704);
      END_STATE();
    case 528:
      if (lookahead == 'r') ADVANCE(705);
      END_STATE();
    case 529:
      if (lookahead == 'o') ADVANCE(706);
      END_STATE();
    case 530:
      if (lookahead == 's') ADVANCE(707);
      END_STATE();
    case 531:
      if (lookahead == 'h') ADVANCE(708);
      END_STATE();
    case 532:
      if (lookahead == 'a') ADVANCE(709);
      END_STATE();
    case 533:
      ACCEPT_TOKEN(anon_sym_BEGIN);
      END_STATE();
    case 534:
      if (lookahead == 'P') ADVANCE(710);
      END_STATE();
    case 535:
      ACCEPT_TOKEN(anon_sym_BLOCK);
      END_STATE();
    case 536:
      if (lookahead == 'N') ADVANCE(711);
      END_STATE();
    case 537:
      ACCEPT_TOKEN(anon_sym_Begin);
      END_STATE();
    case 538:
      if (lookahead == 'p') ADVANCE(712);
      END_STATE();
    case 539:
      ACCEPT_TOKEN(anon_sym_Block);
      END_STATE();
    case 540:
      if (lookahead == 'n') ADVANCE(713);
      END_STATE();
    case 541:
      if (lookahead == 'O') ADVANCE(714);
      END_STATE();
    case 542:
      if (lookahead == 'C') ADVANCE(715);
      END_STATE();
    case 543:
      if (lookahead == 'B') ADVANCE(716);
      END_STATE();
    case 544:
      ACCEPT_TOKEN(anon_sym_CLASS);
      END_STATE();
    case 545:
      if (lookahead == 'B') ADVANCE(717);
      END_STATE();
    case 546:
      if (lookahead == 'O') ADVANCE(718);
      END_STATE();
    case 547:
      ACCEPT_TOKEN(anon_sym_CTEXT);
      END_STATE();
    case 548:
      if (lookahead == 'R') ADVANCE(719);
      END_STATE();
    case 549:
      if (lookahead == 'o') ADVANCE(720);
      END_STATE();
    case 550:
      if (lookahead == 'c') ADVANCE(721);
      END_STATE();
    case 551:
      if (lookahead == 'b') ADVANCE(722);
      END_STATE();
    case 552:
      ACCEPT_TOKEN(anon_sym_Class);
      END_STATE();
    case 553:
      if (lookahead == 'b') ADVANCE(723);
      END_STATE();
    case 554:
      if (lookahead == 'o') ADVANCE(724);
      END_STATE();
    case 555:
      ACCEPT_TOKEN(anon_sym_Ctext);
      END_STATE();
    case 556:
      if (lookahead == 'r') ADVANCE(725);
      END_STATE();
    case 557:
      if (lookahead == 'S') ADVANCE(726);
      END_STATE();
    case 558:
      if (lookahead == 'G') ADVANCE(727);
      END_STATE();
    case 559:
      if (lookahead == 'R') ADVANCE(728);
      END_STATE();
    case 560:
      if (lookahead == 'C') ADVANCE(729);
      if (lookahead == 'I') ADVANCE(730);
      END_STATE();
    case 561:
      if (lookahead == 's') ADVANCE(731);
      END_STATE();
    case 562:
      if (lookahead == 'g') ADVANCE(732);
      END_STATE();
    case 563:
      if (lookahead == 'r') ADVANCE(733);
      END_STATE();
    case 564:
      if (lookahead == 'c') ADVANCE(734);
      if (lookahead == 'i') ADVANCE(735);
      END_STATE();
    case 565:
      if (lookahead == 'E') ADVANCE(736);
      END_STATE();
    case 566:
      if (lookahead == 'L') ADVANCE(737);
      END_STATE();
    case 567:
      if (lookahead == 'e') ADVANCE(738);
      END_STATE();
    case 568:
      if (lookahead == 'l') ADVANCE(739);
      END_STATE();
    case 569:
      if (lookahead == 'L') ADVANCE(740);
      END_STATE();
    case 570:
      if (lookahead == 'S') ADVANCE(741);
      END_STATE();
    case 571:
      if (lookahead == 'U') ADVANCE(742);
      END_STATE();
    case 572:
      if (lookahead == 'Y') ADVANCE(743);
      END_STATE();
    case 573:
      if (lookahead == 'E') ADVANCE(744);
      END_STATE();
    case 574:
      ACCEPT_TOKEN(anon_sym_FIXED);
      END_STATE();
    case 575:
      if (lookahead == 'l') ADVANCE(745);
      END_STATE();
    case 576:
      if (lookahead == 's') ADVANCE(746);
      END_STATE();
    case 577:
      if (lookahead == 'u') ADVANCE(747);
      END_STATE();
    case 578:
      if (lookahead == 'y') ADVANCE(748);
      END_STATE();
    case 579:
      if (lookahead == 'e') ADVANCE(749);
      END_STATE();
    case 580:
      ACCEPT_TOKEN(anon_sym_Fixed);
      END_STATE();
    case 581:
      if (lookahead == 'B') ADVANCE(750);
      END_STATE();
    case 582:
      if (lookahead == 'b') ADVANCE(751);
      END_STATE();
    case 583:
      if (lookahead == 'E') ADVANCE(752);
      END_STATE();
    case 584:
      if (lookahead == 'e') ADVANCE(753);
      END_STATE();
    case 585:
      if (lookahead == 'A') ADVANCE(754);
      END_STATE();
    case 586:
      if (lookahead == 'O') ADVANCE(755);
      END_STATE();
    case 587:
      if (lookahead == 'N') ADVANCE(756);
      END_STATE();
    case 588:
      ACCEPT_TOKEN(anon_sym_LTEXT);
      END_STATE();
    case 589:
      if (lookahead == 'a') ADVANCE(757);
      END_STATE();
    case 590:
      if (lookahead == 'o') ADVANCE(758);
      END_STATE();
    case 591:
      if (lookahead == 'n') ADVANCE(759);
      END_STATE();
    case 592:
      ACCEPT_TOKEN(anon_sym_Ltext);
      END_STATE();
    case 593:
      if (lookahead == 'X') ADVANCE(760);
      END_STATE();
    case 594:
      if (lookahead == 'T') ADVANCE(761);
      END_STATE();
    case 595:
      if (lookahead == 'G') ADVANCE(762);
      END_STATE();
    case 596:
      if (lookahead == 'B') ADVANCE(763);
      END_STATE();
    case 597:
      if (lookahead == 'x') ADVANCE(764);
      END_STATE();
    case 598:
      if (lookahead == 't') ADVANCE(765);
      END_STATE();
    case 599:
      if (lookahead == 'g') ADVANCE(766);
      END_STATE();
    case 600:
      if (lookahead == 'b') ADVANCE(767);
      END_STATE();
    case 601:
      if (lookahead == 'A') ADVANCE(768);
      END_STATE();
    case 602:
      if (lookahead == 'a') ADVANCE(769);
      END_STATE();
    case 603:
      if (lookahead == 'L') ADVANCE(770);
      END_STATE();
    case 604:
      ACCEPT_TOKEN(anon_sym_POPUP);
      END_STATE();
    case 605:
      if (lookahead == 'A') ADVANCE(771);
      END_STATE();
    case 606:
      if (lookahead == 'C') ADVANCE(772);
      END_STATE();
    case 607:
      if (lookahead == 'O') ADVANCE(773);
      if (lookahead == 'U') ADVANCE(774);
      END_STATE();
    case 608:
      if (lookahead == 'l') ADVANCE(775);
      END_STATE();
    case 609:
      ACCEPT_TOKEN(anon_sym_Popup);
      END_STATE();
    case 610:
      if (lookahead == 'a') ADVANCE(776);
      END_STATE();
    case 611:
      if (lookahead == 'c') ADVANCE(777);
      END_STATE();
    case 612:
      if (lookahead == 'o') ADVANCE(778);
      if (lookahead == 'u') ADVANCE(779);
      END_STATE();
    case 613:
      if (lookahead == 'B') ADVANCE(780);
      END_STATE();
    case 614:
      if (lookahead == 'A') ADVANCE(781);
      END_STATE();
    case 615:
      ACCEPT_TOKEN(anon_sym_RTEXT);
      END_STATE();
    case 616:
      if (lookahead == 'b') ADVANCE(782);
      END_STATE();
    case 617:
      if (lookahead == 'a') ADVANCE(783);
      END_STATE();
    case 618:
      ACCEPT_TOKEN(anon_sym_Rtext);
      END_STATE();
    case 619:
      if (lookahead == 'L') ADVANCE(784);
      END_STATE();
    case 620:
      if (lookahead == 'A') ADVANCE(785);
      END_STATE();
    case 621:
      if (lookahead == 'D') ADVANCE(786);
      END_STATE();
    case 622:
      if (lookahead == '3') ADVANCE(787);
      END_STATE();
    case 623:
      if (lookahead == 'G') ADVANCE(788);
      END_STATE();
    case 624:
      ACCEPT_TOKEN(anon_sym_STYLE);
      END_STATE();
    case 625:
      if (lookahead == 'l') ADVANCE(789);
      END_STATE();
    case 626:
      if (lookahead == 'a') ADVANCE(790);
      END_STATE();
    case 627:
      if (lookahead == 'd') ADVANCE(791);
      END_STATE();
    case 628:
      if (lookahead == '3') ADVANCE(792);
      END_STATE();
    case 629:
      if (lookahead == 'g') ADVANCE(793);
      END_STATE();
    case 630:
      ACCEPT_TOKEN(anon_sym_Style);
      END_STATE();
    case 631:
      if (lookahead == 'N') ADVANCE(794);
      END_STATE();
    case 632:
      if (lookahead == 'A') ADVANCE(795);
      END_STATE();
    case 633:
      if (lookahead == 'n') ADVANCE(796);
      END_STATE();
    case 634:
      if (lookahead == 'a') ADVANCE(797);
      END_STATE();
    case 635:
      ACCEPT_TOKEN(anon_sym_VALUE);
      END_STATE();
    case 636:
      if (lookahead == 'O') ADVANCE(798);
      END_STATE();
    case 637:
      ACCEPT_TOKEN(anon_sym_Value);
      END_STATE();
    case 638:
      if (lookahead == 'o') ADVANCE(799);
      END_STATE();
    case 639:
      if (lookahead == 'e') ADVANCE(800);
      END_STATE();
    case 640:
      if (lookahead == 'r') ADVANCE(801);
      END_STATE();
    case 641:
      if (lookahead == 'o') ADVANCE(802);
      END_STATE();
    case 642:
      if (lookahead == 's') ADVANCE(803);
      END_STATE();
    case 643:
      if (lookahead == 'h') ADVANCE(804);
      END_STATE();
    case 644:
      if (lookahead == 'a') ADVANCE(805);
      END_STATE();
    case 645:
      ACCEPT_TOKEN(anon_sym_begin);
      END_STATE();
    case 646:
      if (lookahead == 'p') ADVANCE(806);
      END_STATE();
    case 647:
      ACCEPT_TOKEN(anon_sym_block);
      END_STATE();
    case 648:
      if (lookahead == 'n') ADVANCE(807);
      END_STATE();
    case 649:
      if (lookahead == 'o') ADVANCE(808);
      END_STATE();
    case 650:
      if (lookahead == 'c') ADVANCE(809);
      END_STATE();
    case 651:
      if (lookahead == 'b') ADVANCE(810);
      END_STATE();
    case 652:
      ACCEPT_TOKEN(anon_sym_class);
      END_STATE();
    case 653:
      if (lookahead == 'b') ADVANCE(811);
      END_STATE();
    case 654:
      if (lookahead == 'o') ADVANCE(812);
      END_STATE();
    case 655:
      ACCEPT_TOKEN(anon_sym_ctext);
      END_STATE();
    case 656:
      if (lookahead == 'r') ADVANCE(813);
      END_STATE();
    case 657:
      if (lookahead == 's') ADVANCE(814);
      END_STATE();
    case 658:
      if (lookahead == 'g') ADVANCE(815);
      END_STATE();
    case 659:
      if (lookahead == 'r') ADVANCE(816);
      END_STATE();
    case 660:
      if (lookahead == 'c') ADVANCE(817);
      if (lookahead == 'i') ADVANCE(818);
      END_STATE();
    case 661:
      if (lookahead == 'e') ADVANCE(819);
      END_STATE();
    case 662:
      if (lookahead == 'l') ADVANCE(820);
      END_STATE();
    case 663:
      if (lookahead == 'l') ADVANCE(821);
      END_STATE();
    case 664:
      if (lookahead == 's') ADVANCE(822);
      END_STATE();
    case 665:
      if (lookahead == 'u') ADVANCE(823);
      END_STATE();
    case 666:
      if (lookahead == 'y') ADVANCE(824);
      END_STATE();
    case 667:
      if (lookahead == 'e') ADVANCE(825);
      END_STATE();
    case 668:
      ACCEPT_TOKEN(anon_sym_fixed);
      END_STATE();
    case 669:
      if (lookahead == 'b') ADVANCE(826);
      END_STATE();
    case 670:
      if (lookahead == 'e') ADVANCE(827);
      END_STATE();
    case 671:
      if (lookahead == 'a') ADVANCE(828);
      END_STATE();
    case 672:
      if (lookahead == 'o') ADVANCE(829);
      END_STATE();
    case 673:
      if (lookahead == 'n') ADVANCE(830);
      END_STATE();
    case 674:
      ACCEPT_TOKEN(anon_sym_ltext);
      END_STATE();
    case 675:
      if (lookahead == 'x') ADVANCE(831);
      END_STATE();
    case 676:
      if (lookahead == 't') ADVANCE(832);
      END_STATE();
    case 677:
      if (lookahead == 'g') ADVANCE(833);
      END_STATE();
    case 678:
      if (lookahead == 'b') ADVANCE(834);
      END_STATE();
    case 679:
      if (lookahead == 'a') ADVANCE(835);
      END_STATE();
    case 680:
      if (lookahead == 'l') ADVANCE(836);
      END_STATE();
    case 681:
      ACCEPT_TOKEN(anon_sym_popup);
      END_STATE();
    case 682:
      if (lookahead == 'a') ADVANCE(837);
      END_STATE();
    case 683:
      if (lookahead == 'c') ADVANCE(838);
      END_STATE();
    case 684:
      if (lookahead == 'o') ADVANCE(839);
      if (lookahead == 'u') ADVANCE(840);
      END_STATE();
    case 685:
      if (lookahead == 'b') ADVANCE(841);
      END_STATE();
    case 686:
      if (lookahead == 'a') ADVANCE(842);
      END_STATE();
    case 687:
      ACCEPT_TOKEN(anon_sym_rtext);
      END_STATE();
    case 688:
      if (lookahead == 'l') ADVANCE(843);
      END_STATE();
    case 689:
      if (lookahead == 'a') ADVANCE(844);
      END_STATE();
    case 690:
      if (lookahead == 'd') ADVANCE(845);
      END_STATE();
    case 691:
      if (lookahead == '3') ADVANCE(846);
      END_STATE();
    case 692:
      if (lookahead == 'g') ADVANCE(847);
      END_STATE();
    case 693:
      ACCEPT_TOKEN(anon_sym_style);
      END_STATE();
    case 694:
      if (lookahead == 'n') ADVANCE(848);
      END_STATE();
    case 695:
      if (lookahead == 'a') ADVANCE(849);
      END_STATE();
    case 696:
      ACCEPT_TOKEN(anon_sym_value);
      END_STATE();
    case 697:
      if (lookahead == 'o') ADVANCE(850);
      END_STATE();
    case 698:
      if (lookahead == 'R') ADVANCE(851);
      END_STATE();
    case 699:
      if (lookahead == 'S') ADVANCE(852);
      END_STATE();
    case 700:
      if (lookahead == 'N') ADVANCE(853);
      END_STATE();
    case 701:
      if (lookahead == 'T') ADVANCE(854);
      END_STATE();
    case 702:
      if (lookahead == 'E') ADVANCE(855);
      END_STATE();
    case 703:
      if (lookahead == 'D') ADVANCE(856);
      END_STATE();
    case 704:
      if (lookahead == 'r') ADVANCE(857);
      END_STATE();
    case 705:
      if (lookahead == 's') ADVANCE(858);
      END_STATE();
    case 706:
      if (lookahead == 'n') ADVANCE(859);
      END_STATE();
    case 707:
      if (lookahead == 't') ADVANCE(860);
      END_STATE();
    case 708:
      if (lookahead == 'e') ADVANCE(861);
      END_STATE();
    case 709:
      if (lookahead == 'd') ADVANCE(862);
      END_STATE();
    case 710:
      ACCEPT_TOKEN(anon_sym_BITMAP);
      END_STATE();
    case 711:
      ACCEPT_TOKEN(anon_sym_BUTTON);
      END_STATE();
    case 712:
      ACCEPT_TOKEN(anon_sym_Bitmap);
      END_STATE();
    case 713:
      ACCEPT_TOKEN(anon_sym_Button);
      END_STATE();
    case 714:
      if (lookahead == 'N') ADVANCE(863);
      END_STATE();
    case 715:
      if (lookahead == 'T') ADVANCE(864);
      END_STATE();
    case 716:
      if (lookahead == 'O') ADVANCE(865);
      END_STATE();
    case 717:
      if (lookahead == 'O') ADVANCE(866);
      END_STATE();
    case 718:
      if (lookahead == 'L') ADVANCE(867);
      END_STATE();
    case 719:
      ACCEPT_TOKEN(anon_sym_CURSOR);
      END_STATE();
    case 720:
      if (lookahead == 'n') ADVANCE(868);
      END_STATE();
    case 721:
      if (lookahead == 't') ADVANCE(869);
      END_STATE();
    case 722:
      if (lookahead == 'o') ADVANCE(870);
      END_STATE();
    case 723:
      if (lookahead == 'o') ADVANCE(871);
      END_STATE();
    case 724:
      if (lookahead == 'l') ADVANCE(872);
      END_STATE();
    case 725:
      ACCEPT_TOKEN(anon_sym_Cursor);
      END_STATE();
    case 726:
      if (lookahead == 'H') ADVANCE(873);
      END_STATE();
    case 727:
      ACCEPT_TOKEN(anon_sym_DIALOG);
      if (lookahead == 'E') ADVANCE(874);
      END_STATE();
    case 728:
      if (lookahead == 'D') ADVANCE(875);
      END_STATE();
    case 729:
      if (lookahead == 'L') ADVANCE(876);
      END_STATE();
    case 730:
      if (lookahead == 'T') ADVANCE(877);
      END_STATE();
    case 731:
      if (lookahead == 'h') ADVANCE(878);
      END_STATE();
    case 732:
      ACCEPT_TOKEN(anon_sym_Dialog);
      if (lookahead == 'e') ADVANCE(879);
      END_STATE();
    case 733:
      if (lookahead == 'd') ADVANCE(880);
      END_STATE();
    case 734:
      if (lookahead == 'l') ADVANCE(881);
      END_STATE();
    case 735:
      if (lookahead == 't') ADVANCE(882);
      END_STATE();
    case 736:
      if (lookahead == 'X') ADVANCE(883);
      END_STATE();
    case 737:
      if (lookahead == 'E') ADVANCE(884);
      END_STATE();
    case 738:
      if (lookahead == 'x') ADVANCE(885);
      END_STATE();
    case 739:
      if (lookahead == 'e') ADVANCE(886);
      END_STATE();
    case 740:
      if (lookahead == 'A') ADVANCE(887);
      END_STATE();
    case 741:
      ACCEPT_TOKEN(anon_sym_FILEOS);
      END_STATE();
    case 742:
      if (lookahead == 'B') ADVANCE(888);
      END_STATE();
    case 743:
      if (lookahead == 'P') ADVANCE(889);
      END_STATE();
    case 744:
      if (lookahead == 'R') ADVANCE(890);
      END_STATE();
    case 745:
      if (lookahead == 'a') ADVANCE(891);
      END_STATE();
    case 746:
      ACCEPT_TOKEN(anon_sym_Fileos);
      END_STATE();
    case 747:
      if (lookahead == 'b') ADVANCE(892);
      END_STATE();
    case 748:
      if (lookahead == 'p') ADVANCE(893);
      END_STATE();
    case 749:
      if (lookahead == 'r') ADVANCE(894);
      END_STATE();
    case 750:
      if (lookahead == 'O') ADVANCE(895);
      END_STATE();
    case 751:
      if (lookahead == 'o') ADVANCE(896);
      END_STATE();
    case 752:
      ACCEPT_TOKEN(anon_sym_IMPURE);
      END_STATE();
    case 753:
      ACCEPT_TOKEN(anon_sym_Impure);
      END_STATE();
    case 754:
      if (lookahead == 'G') ADVANCE(897);
      END_STATE();
    case 755:
      if (lookahead == 'X') ADVANCE(898);
      END_STATE();
    case 756:
      if (lookahead == 'C') ADVANCE(899);
      END_STATE();
    case 757:
      if (lookahead == 'g') ADVANCE(900);
      END_STATE();
    case 758:
      if (lookahead == 'x') ADVANCE(901);
      END_STATE();
    case 759:
      if (lookahead == 'c') ADVANCE(902);
      END_STATE();
    case 760:
      ACCEPT_TOKEN(anon_sym_MENUEX);
      END_STATE();
    case 761:
      if (lookahead == 'E') ADVANCE(903);
      END_STATE();
    case 762:
      if (lookahead == 'E') ADVANCE(904);
      END_STATE();
    case 763:
      if (lookahead == 'L') ADVANCE(905);
      END_STATE();
    case 764:
      ACCEPT_TOKEN(anon_sym_Menuex);
      END_STATE();
    case 765:
      if (lookahead == 'e') ADVANCE(906);
      END_STATE();
    case 766:
      if (lookahead == 'e') ADVANCE(907);
      END_STATE();
    case 767:
      if (lookahead == 'l') ADVANCE(908);
      END_STATE();
    case 768:
      if (lookahead == 'R') ADVANCE(909);
      END_STATE();
    case 769:
      if (lookahead == 'r') ADVANCE(910);
      END_STATE();
    case 770:
      if (lookahead == 'A') ADVANCE(911);
      END_STATE();
    case 771:
      if (lookahead == 'D') ADVANCE(912);
      END_STATE();
    case 772:
      if (lookahead == 'T') ADVANCE(913);
      END_STATE();
    case 773:
      if (lookahead == 'X') ADVANCE(914);
      END_STATE();
    case 774:
      if (lookahead == 'T') ADVANCE(915);
      END_STATE();
    case 775:
      if (lookahead == 'a') ADVANCE(916);
      END_STATE();
    case 776:
      if (lookahead == 'd') ADVANCE(917);
      END_STATE();
    case 777:
      if (lookahead == 't') ADVANCE(918);
      END_STATE();
    case 778:
      if (lookahead == 'x') ADVANCE(919);
      END_STATE();
    case 779:
      if (lookahead == 't') ADVANCE(920);
      END_STATE();
    case 780:
      if (lookahead == 'U') ADVANCE(921);
      END_STATE();
    case 781:
      ACCEPT_TOKEN(anon_sym_RCDATA);
      END_STATE();
    case 782:
      if (lookahead == 'u') ADVANCE(922);
      END_STATE();
    case 783:
      ACCEPT_TOKEN(anon_sym_Rcdata);
      END_STATE();
    case 784:
      if (lookahead == 'B') ADVANCE(923);
      END_STATE();
    case 785:
      if (lookahead == 'T') ADVANCE(924);
      END_STATE();
    case 786:
      ACCEPT_TOKEN(anon_sym_SHARED);
      END_STATE();
    case 787:
      ACCEPT_TOKEN(anon_sym_STATE3);
      END_STATE();
    case 788:
      if (lookahead == 'T') ADVANCE(925);
      END_STATE();
    case 789:
      if (lookahead == 'b') ADVANCE(926);
      END_STATE();
    case 790:
      if (lookahead == 't') ADVANCE(927);
      END_STATE();
    case 791:
      ACCEPT_TOKEN(anon_sym_Shared);
      END_STATE();
    case 792:
      ACCEPT_TOKEN(anon_sym_State3);
      END_STATE();
    case 793:
      if (lookahead == 't') ADVANCE(928);
      END_STATE();
    case 794:
      if (lookahead == 'C') ADVANCE(929);
      END_STATE();
    case 795:
      if (lookahead == 'R') ADVANCE(930);
      END_STATE();
    case 796:
      if (lookahead == 'c') ADVANCE(931);
      END_STATE();
    case 797:
      if (lookahead == 'r') ADVANCE(932);
      END_STATE();
    case 798:
      if (lookahead == 'N') ADVANCE(933);
      END_STATE();
    case 799:
      if (lookahead == 'n') ADVANCE(934);
      END_STATE();
    case 800:
      if (lookahead == 'r') ADVANCE(935);
      END_STATE();
    case 801:
      if (lookahead == 's') ADVANCE(936);
      END_STATE();
    case 802:
      if (lookahead == 'n') ADVANCE(937);
      END_STATE();
    case 803:
      if (lookahead == 't') ADVANCE(938);
      END_STATE();
    case 804:
      if (lookahead == 'e') ADVANCE(939);
      END_STATE();
    case 805:
      if (lookahead == 'd') ADVANCE(940);
      END_STATE();
    case 806:
      ACCEPT_TOKEN(anon_sym_bitmap);
      END_STATE();
    case 807:
      ACCEPT_TOKEN(anon_sym_button);
      END_STATE();
    case 808:
      if (lookahead == 'n') ADVANCE(941);
      END_STATE();
    case 809:
      if (lookahead == 't') ADVANCE(942);
      END_STATE();
    case 810:
      if (lookahead == 'o') ADVANCE(943);
      END_STATE();
    case 811:
      if (lookahead == 'o') ADVANCE(944);
      END_STATE();
    case 812:
      if (lookahead == 'l') ADVANCE(945);
      END_STATE();
    case 813:
      ACCEPT_TOKEN(anon_sym_cursor);
      END_STATE();
    case 814:
      if (lookahead == 'h') ADVANCE(946);
      END_STATE();
    case 815:
      ACCEPT_TOKEN(anon_sym_dialog);
      if (lookahead == 'e') ADVANCE(947);
      END_STATE();
    case 816:
      if (lookahead == 'd') ADVANCE(948);
      END_STATE();
    case 817:
      if (lookahead == 'l') ADVANCE(949);
      END_STATE();
    case 818:
      if (lookahead == 't') ADVANCE(950);
      END_STATE();
    case 819:
      if (lookahead == 'x') ADVANCE(951);
      END_STATE();
    case 820:
      if (lookahead == 'e') ADVANCE(952);
      END_STATE();
    case 821:
      if (lookahead == 'a') ADVANCE(953);
      END_STATE();
    case 822:
      ACCEPT_TOKEN(anon_sym_fileos);
      END_STATE();
    case 823:
      if (lookahead == 'b') ADVANCE(954);
      END_STATE();
    case 824:
      if (lookahead == 'p') ADVANCE(955);
      END_STATE();
    case 825:
      if (lookahead == 'r') ADVANCE(956);
      END_STATE();
    case 826:
      if (lookahead == 'o') ADVANCE(957);
      END_STATE();
    case 827:
      ACCEPT_TOKEN(anon_sym_impure);
      END_STATE();
    case 828:
      if (lookahead == 'g') ADVANCE(958);
      END_STATE();
    case 829:
      if (lookahead == 'x') ADVANCE(959);
      END_STATE();
    case 830:
      if (lookahead == 'c') ADVANCE(960);
      END_STATE();
    case 831:
      ACCEPT_TOKEN(anon_sym_menuex);
      END_STATE();
    case 832:
      if (lookahead == 'e') ADVANCE(961);
      END_STATE();
    case 833:
      if (lookahead == 'e') ADVANCE(962);
      END_STATE();
    case 834:
      if (lookahead == 'l') ADVANCE(963);
      END_STATE();
    case 835:
      if (lookahead == 'r') ADVANCE(964);
      END_STATE();
    case 836:
      if (lookahead == 'a') ADVANCE(965);
      END_STATE();
    case 837:
      if (lookahead == 'd') ADVANCE(966);
      END_STATE();
    case 838:
      if (lookahead == 't') ADVANCE(967);
      END_STATE();
    case 839:
      if (lookahead == 'x') ADVANCE(968);
      END_STATE();
    case 840:
      if (lookahead == 't') ADVANCE(969);
      END_STATE();
    case 841:
      if (lookahead == 'u') ADVANCE(970);
      END_STATE();
    case 842:
      ACCEPT_TOKEN(anon_sym_rcdata);
      END_STATE();
    case 843:
      if (lookahead == 'b') ADVANCE(971);
      END_STATE();
    case 844:
      if (lookahead == 't') ADVANCE(972);
      END_STATE();
    case 845:
      ACCEPT_TOKEN(anon_sym_shared);
      END_STATE();
    case 846:
      ACCEPT_TOKEN(anon_sym_state3);
      END_STATE();
    case 847:
      if (lookahead == 't') ADVANCE(973);
      END_STATE();
    case 848:
      if (lookahead == 'c') ADVANCE(974);
      END_STATE();
    case 849:
      if (lookahead == 'r') ADVANCE(975);
      END_STATE();
    case 850:
      if (lookahead == 'n') ADVANCE(976);
      END_STATE();
    case 851:
      if (lookahead == 'A') ADVANCE(977);
      END_STATE();
    case 852:
      if (lookahead == 'O') ADVANCE(978);
      END_STATE();
    case 853:
      ACCEPT_TOKEN(anon_sym_ANIICON);
      END_STATE();
    case 854:
      if (lookahead == 'A') ADVANCE(979);
      END_STATE();
    case 855:
      if (lookahead == 'C') ADVANCE(980);
      END_STATE();
    case 856:
      if (lookahead == 'I') ADVANCE(981);
      END_STATE();
    case 857:
      if (lookahead == 'a') ADVANCE(982);
      END_STATE();
    case 858:
      if (lookahead == 'o') ADVANCE(983);
      END_STATE();
    case 859:
      ACCEPT_TOKEN(anon_sym_Aniicon);
      END_STATE();
    case 860:
      if (lookahead == 'a') ADVANCE(984);
      END_STATE();
    case 861:
      if (lookahead == 'c') ADVANCE(985);
      END_STATE();
    case 862:
      if (lookahead == 'i') ADVANCE(986);
      END_STATE();
    case 863:
      ACCEPT_TOKEN(anon_sym_CAPTION);
      END_STATE();
    case 864:
      if (lookahead == 'E') ADVANCE(987);
      END_STATE();
    case 865:
      if (lookahead == 'X') ADVANCE(988);
      END_STATE();
    case 866:
      if (lookahead == 'X') ADVANCE(989);
      END_STATE();
    case 867:
      ACCEPT_TOKEN(anon_sym_CONTROL);
      END_STATE();
    case 868:
      ACCEPT_TOKEN(anon_sym_Caption);
      END_STATE();
    case 869:
      if (lookahead == 'e') ADVANCE(990);
      END_STATE();
    case 870:
      if (lookahead == 'x') ADVANCE(991);
      END_STATE();
    case 871:
      if (lookahead == 'x') ADVANCE(992);
      END_STATE();
    case 872:
      ACCEPT_TOKEN(anon_sym_Control);
      END_STATE();
    case 873:
      if (lookahead == 'B') ADVANCE(993);
      END_STATE();
    case 874:
      if (lookahead == 'X') ADVANCE(994);
      END_STATE();
    case 875:
      if (lookahead == 'A') ADVANCE(995);
      END_STATE();
    case 876:
      if (lookahead == 'U') ADVANCE(996);
      END_STATE();
    case 877:
      ACCEPT_TOKEN(anon_sym_DLGINIT);
      END_STATE();
    case 878:
      if (lookahead == 'b') ADVANCE(997);
      END_STATE();
    case 879:
      if (lookahead == 'x') ADVANCE(998);
      END_STATE();
    case 880:
      if (lookahead == 'a') ADVANCE(999);
      END_STATE();
    case 881:
      if (lookahead == 'u') ADVANCE(1000);
      END_STATE();
    case 882:
      ACCEPT_TOKEN(anon_sym_Dlginit);
      END_STATE();
    case 883:
      if (lookahead == 'T') ADVANCE(1001);
      END_STATE();
    case 884:
      ACCEPT_TOKEN(anon_sym_EXSTYLE);
      END_STATE();
    case 885:
      if (lookahead == 't') ADVANCE(1002);
      END_STATE();
    case 886:
      ACCEPT_TOKEN(anon_sym_Exstyle);
      END_STATE();
    case 887:
      if (lookahead == 'G') ADVANCE(1003);
      END_STATE();
    case 888:
      if (lookahead == 'T') ADVANCE(1004);
      END_STATE();
    case 889:
      if (lookahead == 'E') ADVANCE(1005);
      END_STATE();
    case 890:
      if (lookahead == 'S') ADVANCE(1006);
      END_STATE();
    case 891:
      if (lookahead == 'g') ADVANCE(1007);
      END_STATE();
    case 892:
      if (lookahead == 't') ADVANCE(1008);
      END_STATE();
    case 893:
      if (lookahead == 'e') ADVANCE(1009);
      END_STATE();
    case 894:
      if (lookahead == 's') ADVANCE(1010);
      END_STATE();
    case 895:
      if (lookahead == 'X') ADVANCE(1011);
      END_STATE();
    case 896:
      if (lookahead == 'x') ADVANCE(1012);
      END_STATE();
    case 897:
      if (lookahead == 'E') ADVANCE(1013);
      END_STATE();
    case 898:
      ACCEPT_TOKEN(anon_sym_LISTBOX);
      END_STATE();
    case 899:
      if (lookahead == 'A') ADVANCE(1014);
      END_STATE();
    case 900:
      if (lookahead == 'e') ADVANCE(1015);
      END_STATE();
    case 901:
      ACCEPT_TOKEN(anon_sym_Listbox);
      END_STATE();
    case 902:
      if (lookahead == 'a') ADVANCE(1016);
      END_STATE();
    case 903:
      if (lookahead == 'M') ADVANCE(1017);
      END_STATE();
    case 904:
      if (lookahead == 'T') ADVANCE(1018);
      END_STATE();
    case 905:
      if (lookahead == 'E') ADVANCE(1019);
      END_STATE();
    case 906:
      if (lookahead == 'm') ADVANCE(1020);
      END_STATE();
    case 907:
      if (lookahead == 't') ADVANCE(1021);
      END_STATE();
    case 908:
      if (lookahead == 'e') ADVANCE(1022);
      END_STATE();
    case 909:
      if (lookahead == 'E') ADVANCE(1023);
      END_STATE();
    case 910:
      if (lookahead == 'e') ADVANCE(1024);
      END_STATE();
    case 911:
      if (lookahead == 'Y') ADVANCE(1025);
      END_STATE();
    case 912:
      ACCEPT_TOKEN(anon_sym_PRELOAD);
      END_STATE();
    case 913:
      if (lookahead == 'V') ADVANCE(1026);
      END_STATE();
    case 914:
      ACCEPT_TOKEN(anon_sym_PUSHBOX);
      END_STATE();
    case 915:
      if (lookahead == 'T') ADVANCE(1027);
      END_STATE();
    case 916:
      if (lookahead == 'y') ADVANCE(1028);
      END_STATE();
    case 917:
      ACCEPT_TOKEN(anon_sym_Preload);
      END_STATE();
    case 918:
      if (lookahead == 'v') ADVANCE(1029);
      END_STATE();
    case 919:
      ACCEPT_TOKEN(anon_sym_Pushbox);
      END_STATE();
    case 920:
      if (lookahead == 't') ADVANCE(1030);
      END_STATE();
    case 921:
      if (lookahead == 'T') ADVANCE(1031);
      END_STATE();
    case 922:
      if (lookahead == 't') ADVANCE(1032);
      END_STATE();
    case 923:
      if (lookahead == 'A') ADVANCE(1033);
      END_STATE();
    case 924:
      if (lookahead == 'O') ADVANCE(1034);
      END_STATE();
    case 925:
      if (lookahead == 'A') ADVANCE(1035);
      END_STATE();
    case 926:
      if (lookahead == 'a') ADVANCE(1036);
      END_STATE();
    case 927:
      if (lookahead == 'o') ADVANCE(1037);
      END_STATE();
    case 928:
      if (lookahead == 'a') ADVANCE(1038);
      END_STATE();
    case 929:
      if (lookahead == 'L') ADVANCE(1039);
      END_STATE();
    case 930:
      ACCEPT_TOKEN(anon_sym_TOOLBAR);
      END_STATE();
    case 931:
      if (lookahead == 'l') ADVANCE(1040);
      END_STATE();
    case 932:
      ACCEPT_TOKEN(anon_sym_Toolbar);
      END_STATE();
    case 933:
      ACCEPT_TOKEN(anon_sym_VERSION);
      if (lookahead == 'I') ADVANCE(1041);
      END_STATE();
    case 934:
      ACCEPT_TOKEN(anon_sym_Version);
      if (lookahead == 'i') ADVANCE(1042);
      END_STATE();
    case 935:
      if (lookahead == 'a') ADVANCE(1043);
      END_STATE();
    case 936:
      if (lookahead == 'o') ADVANCE(1044);
      END_STATE();
    case 937:
      ACCEPT_TOKEN(anon_sym_aniicon);
      END_STATE();
    case 938:
      if (lookahead == 'a') ADVANCE(1045);
      END_STATE();
    case 939:
      if (lookahead == 'c') ADVANCE(1046);
      END_STATE();
    case 940:
      if (lookahead == 'i') ADVANCE(1047);
      END_STATE();
    case 941:
      ACCEPT_TOKEN(anon_sym_caption);
      END_STATE();
    case 942:
      if (lookahead == 'e') ADVANCE(1048);
      END_STATE();
    case 943:
      if (lookahead == 'x') ADVANCE(1049);
      END_STATE();
    case 944:
      if (lookahead == 'x') ADVANCE(1050);
      END_STATE();
    case 945:
      ACCEPT_TOKEN(anon_sym_control);
      END_STATE();
    case 946:
      if (lookahead == 'b') ADVANCE(1051);
      END_STATE();
    case 947:
      if (lookahead == 'x') ADVANCE(1052);
      END_STATE();
    case 948:
      if (lookahead == 'a') ADVANCE(1053);
      END_STATE();
    case 949:
      if (lookahead == 'u') ADVANCE(1054);
      END_STATE();
    case 950:
      ACCEPT_TOKEN(anon_sym_dlginit);
      END_STATE();
    case 951:
      if (lookahead == 't') ADVANCE(1055);
      END_STATE();
    case 952:
      ACCEPT_TOKEN(anon_sym_exstyle);
      END_STATE();
    case 953:
      if (lookahead == 'g') ADVANCE(1056);
      END_STATE();
    case 954:
      if (lookahead == 't') ADVANCE(1057);
      END_STATE();
    case 955:
      if (lookahead == 'e') ADVANCE(1058);
      END_STATE();
    case 956:
      if (lookahead == 's') ADVANCE(1059);
      END_STATE();
    case 957:
      if (lookahead == 'x') ADVANCE(1060);
      END_STATE();
    case 958:
      if (lookahead == 'e') ADVANCE(1061);
      END_STATE();
    case 959:
      ACCEPT_TOKEN(anon_sym_listbox);
      END_STATE();
    case 960:
      if (lookahead == 'a') ADVANCE(1062);
      END_STATE();
    case 961:
      if (lookahead == 'm') ADVANCE(1063);
      END_STATE();
    case 962:
      if (lookahead == 't') ADVANCE(1064);
      END_STATE();
    case 963:
      if (lookahead == 'e') ADVANCE(1065);
      END_STATE();
    case 964:
      if (lookahead == 'e') ADVANCE(1066);
      END_STATE();
    case 965:
      if (lookahead == 'y') ADVANCE(1067);
      END_STATE();
    case 966:
      ACCEPT_TOKEN(anon_sym_preload);
      END_STATE();
    case 967:
      if (lookahead == 'v') ADVANCE(1068);
      END_STATE();
    case 968:
      ACCEPT_TOKEN(anon_sym_pushbox);
      END_STATE();
    case 969:
      if (lookahead == 't') ADVANCE(1069);
      END_STATE();
    case 970:
      if (lookahead == 't') ADVANCE(1070);
      END_STATE();
    case 971:
      if (lookahead == 'a') ADVANCE(1071);
      END_STATE();
    case 972:
      if (lookahead == 'o') ADVANCE(1072);
      END_STATE();
    case 973:
      if (lookahead == 'a') ADVANCE(1073);
      END_STATE();
    case 974:
      if (lookahead == 'l') ADVANCE(1074);
      END_STATE();
    case 975:
      ACCEPT_TOKEN(anon_sym_toolbar);
      END_STATE();
    case 976:
      ACCEPT_TOKEN(anon_sym_version);
      if (lookahead == 'i') ADVANCE(1075);
      END_STATE();
    case 977:
      if (lookahead == 'T') ADVANCE(1076);
      END_STATE();
    case 978:
      if (lookahead == 'R') ADVANCE(1077);
      END_STATE();
    case 979:
      if (lookahead == 'T') ADVANCE(1078);
      END_STATE();
    case 980:
      if (lookahead == 'K') ADVANCE(1079);
      END_STATE();
    case 981:
      if (lookahead == 'O') ADVANCE(1080);
      END_STATE();
    case 982:
      if (lookahead == 't') ADVANCE(1081);
      END_STATE();
    case 983:
      if (lookahead == 'r') ADVANCE(1082);
      END_STATE();
    case 984:
      if (lookahead == 't') ADVANCE(1083);
      END_STATE();
    case 985:
      if (lookahead == 'k') ADVANCE(1084);
      END_STATE();
    case 986:
      if (lookahead == 'o') ADVANCE(1085);
      END_STATE();
    case 987:
      if (lookahead == 'R') ADVANCE(1086);
      END_STATE();
    case 988:
      ACCEPT_TOKEN(anon_sym_CHECKBOX);
      END_STATE();
    case 989:
      ACCEPT_TOKEN(anon_sym_COMBOBOX);
      END_STATE();
    case 990:
      if (lookahead == 'r') ADVANCE(1087);
      END_STATE();
    case 991:
      ACCEPT_TOKEN(anon_sym_Checkbox);
      END_STATE();
    case 992:
      ACCEPT_TOKEN(anon_sym_Combobox);
      END_STATE();
    case 993:
      if (lookahead == 'U') ADVANCE(1088);
      END_STATE();
    case 994:
      ACCEPT_TOKEN(anon_sym_DIALOGEX);
      END_STATE();
    case 995:
      if (lookahead == 'B') ADVANCE(1089);
      END_STATE();
    case 996:
      if (lookahead == 'D') ADVANCE(1090);
      END_STATE();
    case 997:
      if (lookahead == 'u') ADVANCE(1091);
      END_STATE();
    case 998:
      ACCEPT_TOKEN(anon_sym_Dialogex);
      END_STATE();
    case 999:
      if (lookahead == 'b') ADVANCE(1092);
      END_STATE();
    case 1000:
      if (lookahead == 'd') ADVANCE(1093);
      END_STATE();
    case 1001:
      ACCEPT_TOKEN(anon_sym_EDITTEXT);
      END_STATE();
    case 1002:
      ACCEPT_TOKEN(anon_sym_Edittext);
      END_STATE();
    case 1003:
      if (lookahead == 'S') ADVANCE(1094);
      END_STATE();
    case 1004:
      if (lookahead == 'Y') ADVANCE(1095);
      END_STATE();
    case 1005:
      ACCEPT_TOKEN(anon_sym_FILETYPE);
      END_STATE();
    case 1006:
      if (lookahead == 'I') ADVANCE(1096);
      END_STATE();
    case 1007:
      if (lookahead == 's') ADVANCE(1097);
      END_STATE();
    case 1008:
      if (lookahead == 'y') ADVANCE(1098);
      END_STATE();
    case 1009:
      ACCEPT_TOKEN(anon_sym_Filetype);
      END_STATE();
    case 1010:
      if (lookahead == 'i') ADVANCE(1099);
      END_STATE();
    case 1011:
      ACCEPT_TOKEN(anon_sym_GROUPBOX);
      END_STATE();
    case 1012:
      ACCEPT_TOKEN(anon_sym_Groupbox);
      END_STATE();
    case 1013:
      ACCEPT_TOKEN(anon_sym_LANGUAGE);
      END_STATE();
    case 1014:
      if (lookahead == 'L') ADVANCE(1100);
      END_STATE();
    case 1015:
      ACCEPT_TOKEN(anon_sym_Language);
      END_STATE();
    case 1016:
      if (lookahead == 'l') ADVANCE(1101);
      END_STATE();
    case 1017:
      ACCEPT_TOKEN(anon_sym_MENUITEM);
      END_STATE();
    case 1018:
      if (lookahead == 'A') ADVANCE(1102);
      END_STATE();
    case 1019:
      ACCEPT_TOKEN(anon_sym_MOVEABLE);
      END_STATE();
    case 1020:
      ACCEPT_TOKEN(anon_sym_Menuitem);
      END_STATE();
    case 1021:
      if (lookahead == 'a') ADVANCE(1103);
      END_STATE();
    case 1022:
      ACCEPT_TOKEN(anon_sym_Moveable);
      END_STATE();
    case 1023:
      if (lookahead == 'D') ADVANCE(1104);
      END_STATE();
    case 1024:
      if (lookahead == 'd') ADVANCE(1105);
      END_STATE();
    case 1025:
      ACCEPT_TOKEN(anon_sym_PLUGPLAY);
      END_STATE();
    case 1026:
      if (lookahead == 'E') ADVANCE(1106);
      END_STATE();
    case 1027:
      if (lookahead == 'O') ADVANCE(1107);
      END_STATE();
    case 1028:
      ACCEPT_TOKEN(anon_sym_Plugplay);
      END_STATE();
    case 1029:
      if (lookahead == 'e') ADVANCE(1108);
      END_STATE();
    case 1030:
      if (lookahead == 'o') ADVANCE(1109);
      END_STATE();
    case 1031:
      if (lookahead == 'T') ADVANCE(1110);
      END_STATE();
    case 1032:
      if (lookahead == 't') ADVANCE(1111);
      END_STATE();
    case 1033:
      if (lookahead == 'R') ADVANCE(1112);
      END_STATE();
    case 1034:
      if (lookahead == 'R') ADVANCE(1113);
      END_STATE();
    case 1035:
      if (lookahead == 'B') ADVANCE(1114);
      END_STATE();
    case 1036:
      if (lookahead == 'r') ADVANCE(1115);
      END_STATE();
    case 1037:
      if (lookahead == 'r') ADVANCE(1116);
      END_STATE();
    case 1038:
      if (lookahead == 'b') ADVANCE(1117);
      END_STATE();
    case 1039:
      if (lookahead == 'U') ADVANCE(1118);
      END_STATE();
    case 1040:
      if (lookahead == 'u') ADVANCE(1119);
      END_STATE();
    case 1041:
      if (lookahead == 'N') ADVANCE(1120);
      END_STATE();
    case 1042:
      if (lookahead == 'n') ADVANCE(1121);
      END_STATE();
    case 1043:
      if (lookahead == 't') ADVANCE(1122);
      END_STATE();
    case 1044:
      if (lookahead == 'r') ADVANCE(1123);
      END_STATE();
    case 1045:
      if (lookahead == 't') ADVANCE(1124);
      END_STATE();
    case 1046:
      if (lookahead == 'k') ADVANCE(1125);
      END_STATE();
    case 1047:
      if (lookahead == 'o') ADVANCE(1126);
      END_STATE();
    case 1048:
      if (lookahead == 'r') ADVANCE(1127);
      END_STATE();
    case 1049:
      ACCEPT_TOKEN(anon_sym_checkbox);
      END_STATE();
    case 1050:
      ACCEPT_TOKEN(anon_sym_combobox);
      END_STATE();
    case 1051:
      if (lookahead == 'u') ADVANCE(1128);
      END_STATE();
    case 1052:
      ACCEPT_TOKEN(anon_sym_dialogex);
      END_STATE();
    case 1053:
      if (lookahead == 'b') ADVANCE(1129);
      END_STATE();
    case 1054:
      if (lookahead == 'd') ADVANCE(1130);
      END_STATE();
    case 1055:
      ACCEPT_TOKEN(anon_sym_edittext);
      END_STATE();
    case 1056:
      if (lookahead == 's') ADVANCE(1131);
      END_STATE();
    case 1057:
      if (lookahead == 'y') ADVANCE(1132);
      END_STATE();
    case 1058:
      ACCEPT_TOKEN(anon_sym_filetype);
      END_STATE();
    case 1059:
      if (lookahead == 'i') ADVANCE(1133);
      END_STATE();
    case 1060:
      ACCEPT_TOKEN(anon_sym_groupbox);
      END_STATE();
    case 1061:
      ACCEPT_TOKEN(anon_sym_language);
      END_STATE();
    case 1062:
      if (lookahead == 'l') ADVANCE(1134);
      END_STATE();
    case 1063:
      ACCEPT_TOKEN(anon_sym_menuitem);
      END_STATE();
    case 1064:
      if (lookahead == 'a') ADVANCE(1135);
      END_STATE();
    case 1065:
      ACCEPT_TOKEN(anon_sym_moveable);
      END_STATE();
    case 1066:
      if (lookahead == 'd') ADVANCE(1136);
      END_STATE();
    case 1067:
      ACCEPT_TOKEN(anon_sym_plugplay);
      END_STATE();
    case 1068:
      if (lookahead == 'e') ADVANCE(1137);
      END_STATE();
    case 1069:
      if (lookahead == 'o') ADVANCE(1138);
      END_STATE();
    case 1070:
      if (lookahead == 't') ADVANCE(1139);
      END_STATE();
    case 1071:
      if (lookahead == 'r') ADVANCE(1140);
      END_STATE();
    case 1072:
      if (lookahead == 'r') ADVANCE(1141);
      END_STATE();
    case 1073:
      if (lookahead == 'b') ADVANCE(1142);
      END_STATE();
    case 1074:
      if (lookahead == 'u') ADVANCE(1143);
      END_STATE();
    case 1075:
      if (lookahead == 'n') ADVANCE(1144);
      END_STATE();
    case 1076:
      if (lookahead == 'O') ADVANCE(1145);
      END_STATE();
    case 1077:
      ACCEPT_TOKEN(anon_sym_ANICURSOR);
      END_STATE();
    case 1078:
      if (lookahead == 'E') ADVANCE(1146);
      END_STATE();
    case 1079:
      if (lookahead == 'B') ADVANCE(1147);
      END_STATE();
    case 1080:
      if (lookahead == 'B') ADVANCE(1148);
      END_STATE();
    case 1081:
      if (lookahead == 'o') ADVANCE(1149);
      END_STATE();
    case 1082:
      ACCEPT_TOKEN(anon_sym_Anicursor);
      END_STATE();
    case 1083:
      if (lookahead == 'e') ADVANCE(1150);
      END_STATE();
    case 1084:
      if (lookahead == 'b') ADVANCE(1151);
      END_STATE();
    case 1085:
      if (lookahead == 'b') ADVANCE(1152);
      END_STATE();
    case 1086:
      if (lookahead == 'I') ADVANCE(1153);
      END_STATE();
    case 1087:
      if (lookahead == 'i') ADVANCE(1154);
      END_STATE();
    case 1088:
      if (lookahead == 'T') ADVANCE(1155);
      END_STATE();
    case 1089:
      if (lookahead == 'L') ADVANCE(1156);
      END_STATE();
    case 1090:
      if (lookahead == 'E') ADVANCE(1157);
      END_STATE();
    case 1091:
      if (lookahead == 't') ADVANCE(1158);
      END_STATE();
    case 1092:
      if (lookahead == 'l') ADVANCE(1159);
      END_STATE();
    case 1093:
      if (lookahead == 'e') ADVANCE(1160);
      END_STATE();
    case 1094:
      ACCEPT_TOKEN(anon_sym_FILEFLAGS);
      if (lookahead == 'M') ADVANCE(1161);
      END_STATE();
    case 1095:
      if (lookahead == 'P') ADVANCE(1162);
      END_STATE();
    case 1096:
      if (lookahead == 'O') ADVANCE(1163);
      END_STATE();
    case 1097:
      ACCEPT_TOKEN(anon_sym_Fileflags);
      if (lookahead == 'm') ADVANCE(1164);
      END_STATE();
    case 1098:
      if (lookahead == 'p') ADVANCE(1165);
      END_STATE();
    case 1099:
      if (lookahead == 'o') ADVANCE(1166);
      END_STATE();
    case 1100:
      if (lookahead == 'L') ADVANCE(1167);
      END_STATE();
    case 1101:
      if (lookahead == 'l') ADVANCE(1168);
      END_STATE();
    case 1102:
      if (lookahead == 'B') ADVANCE(1169);
      END_STATE();
    case 1103:
      if (lookahead == 'b') ADVANCE(1170);
      END_STATE();
    case 1104:
      ACCEPT_TOKEN(anon_sym_NONSHARED);
      END_STATE();
    case 1105:
      ACCEPT_TOKEN(anon_sym_Nonshared);
      END_STATE();
    case 1106:
      if (lookahead == 'R') ADVANCE(1171);
      END_STATE();
    case 1107:
      if (lookahead == 'N') ADVANCE(1172);
      END_STATE();
    case 1108:
      if (lookahead == 'r') ADVANCE(1173);
      END_STATE();
    case 1109:
      if (lookahead == 'n') ADVANCE(1174);
      END_STATE();
    case 1110:
      if (lookahead == 'O') ADVANCE(1175);
      END_STATE();
    case 1111:
      if (lookahead == 'o') ADVANCE(1176);
      END_STATE();
    case 1112:
      ACCEPT_TOKEN(anon_sym_SCROLLBAR);
      END_STATE();
    case 1113:
      ACCEPT_TOKEN(anon_sym_SEPARATOR);
      END_STATE();
    case 1114:
      if (lookahead == 'L') ADVANCE(1177);
      END_STATE();
    case 1115:
      ACCEPT_TOKEN(anon_sym_Scrollbar);
      END_STATE();
    case 1116:
      ACCEPT_TOKEN(anon_sym_Separator);
      END_STATE();
    case 1117:
      if (lookahead == 'l') ADVANCE(1178);
      END_STATE();
    case 1118:
      if (lookahead == 'D') ADVANCE(1179);
      END_STATE();
    case 1119:
      if (lookahead == 'd') ADVANCE(1180);
      END_STATE();
    case 1120:
      if (lookahead == 'F') ADVANCE(1181);
      END_STATE();
    case 1121:
      if (lookahead == 'f') ADVANCE(1182);
      END_STATE();
    case 1122:
      if (lookahead == 'o') ADVANCE(1183);
      END_STATE();
    case 1123:
      ACCEPT_TOKEN(anon_sym_anicursor);
      END_STATE();
    case 1124:
      if (lookahead == 'e') ADVANCE(1184);
      END_STATE();
    case 1125:
      if (lookahead == 'b') ADVANCE(1185);
      END_STATE();
    case 1126:
      if (lookahead == 'b') ADVANCE(1186);
      END_STATE();
    case 1127:
      if (lookahead == 'i') ADVANCE(1187);
      END_STATE();
    case 1128:
      if (lookahead == 't') ADVANCE(1188);
      END_STATE();
    case 1129:
      if (lookahead == 'l') ADVANCE(1189);
      END_STATE();
    case 1130:
      if (lookahead == 'e') ADVANCE(1190);
      END_STATE();
    case 1131:
      ACCEPT_TOKEN(anon_sym_fileflags);
      if (lookahead == 'm') ADVANCE(1191);
      END_STATE();
    case 1132:
      if (lookahead == 'p') ADVANCE(1192);
      END_STATE();
    case 1133:
      if (lookahead == 'o') ADVANCE(1193);
      END_STATE();
    case 1134:
      if (lookahead == 'l') ADVANCE(1194);
      END_STATE();
    case 1135:
      if (lookahead == 'b') ADVANCE(1195);
      END_STATE();
    case 1136:
      ACCEPT_TOKEN(anon_sym_nonshared);
      END_STATE();
    case 1137:
      if (lookahead == 'r') ADVANCE(1196);
      END_STATE();
    case 1138:
      if (lookahead == 'n') ADVANCE(1197);
      END_STATE();
    case 1139:
      if (lookahead == 'o') ADVANCE(1198);
      END_STATE();
    case 1140:
      ACCEPT_TOKEN(anon_sym_scrollbar);
      END_STATE();
    case 1141:
      ACCEPT_TOKEN(anon_sym_separator);
      END_STATE();
    case 1142:
      if (lookahead == 'l') ADVANCE(1199);
      END_STATE();
    case 1143:
      if (lookahead == 'd') ADVANCE(1200);
      END_STATE();
    case 1144:
      if (lookahead == 'f') ADVANCE(1201);
      END_STATE();
    case 1145:
      if (lookahead == 'R') ADVANCE(1202);
      END_STATE();
    case 1146:
      ACCEPT_TOKEN(anon_sym_AUTO3STATE);
      END_STATE();
    case 1147:
      if (lookahead == 'O') ADVANCE(1203);
      END_STATE();
    case 1148:
      if (lookahead == 'U') ADVANCE(1204);
      END_STATE();
    case 1149:
      if (lookahead == 'r') ADVANCE(1205);
      END_STATE();
    case 1150:
      ACCEPT_TOKEN(anon_sym_Auto3state);
      END_STATE();
    case 1151:
      if (lookahead == 'o') ADVANCE(1206);
      END_STATE();
    case 1152:
      if (lookahead == 'u') ADVANCE(1207);
      END_STATE();
    case 1153:
      if (lookahead == 'S') ADVANCE(1208);
      END_STATE();
    case 1154:
      if (lookahead == 's') ADVANCE(1209);
      END_STATE();
    case 1155:
      if (lookahead == 'T') ADVANCE(1210);
      END_STATE();
    case 1156:
      if (lookahead == 'E') ADVANCE(1211);
      END_STATE();
    case 1157:
      ACCEPT_TOKEN(anon_sym_DLGINCLUDE);
      END_STATE();
    case 1158:
      if (lookahead == 't') ADVANCE(1212);
      END_STATE();
    case 1159:
      if (lookahead == 'e') ADVANCE(1213);
      END_STATE();
    case 1160:
      ACCEPT_TOKEN(anon_sym_Dlginclude);
      END_STATE();
    case 1161:
      if (lookahead == 'A') ADVANCE(1214);
      END_STATE();
    case 1162:
      if (lookahead == 'E') ADVANCE(1215);
      END_STATE();
    case 1163:
      if (lookahead == 'N') ADVANCE(1216);
      END_STATE();
    case 1164:
      if (lookahead == 'a') ADVANCE(1217);
      END_STATE();
    case 1165:
      if (lookahead == 'e') ADVANCE(1218);
      END_STATE();
    case 1166:
      if (lookahead == 'n') ADVANCE(1219);
      END_STATE();
    case 1167:
      ACCEPT_TOKEN(anon_sym_LOADONCALL);
      END_STATE();
    case 1168:
      ACCEPT_TOKEN(anon_sym_Loadoncall);
      END_STATE();
    case 1169:
      if (lookahead == 'L') ADVANCE(1220);
      END_STATE();
    case 1170:
      if (lookahead == 'l') ADVANCE(1221);
      END_STATE();
    case 1171:
      if (lookahead == 'S') ADVANCE(1222);
      END_STATE();
    case 1172:
      ACCEPT_TOKEN(anon_sym_PUSHBUTTON);
      END_STATE();
    case 1173:
      if (lookahead == 's') ADVANCE(1223);
      END_STATE();
    case 1174:
      ACCEPT_TOKEN(anon_sym_Pushbutton);
      END_STATE();
    case 1175:
      if (lookahead == 'N') ADVANCE(1224);
      END_STATE();
    case 1176:
      if (lookahead == 'n') ADVANCE(1225);
      END_STATE();
    case 1177:
      if (lookahead == 'E') ADVANCE(1226);
      END_STATE();
    case 1178:
      if (lookahead == 'e') ADVANCE(1227);
      END_STATE();
    case 1179:
      if (lookahead == 'E') ADVANCE(1228);
      END_STATE();
    case 1180:
      if (lookahead == 'e') ADVANCE(1229);
      END_STATE();
    case 1181:
      if (lookahead == 'O') ADVANCE(1230);
      END_STATE();
    case 1182:
      if (lookahead == 'o') ADVANCE(1231);
      END_STATE();
    case 1183:
      if (lookahead == 'r') ADVANCE(1232);
      END_STATE();
    case 1184:
      ACCEPT_TOKEN(anon_sym_auto3state);
      END_STATE();
    case 1185:
      if (lookahead == 'o') ADVANCE(1233);
      END_STATE();
    case 1186:
      if (lookahead == 'u') ADVANCE(1234);
      END_STATE();
    case 1187:
      if (lookahead == 's') ADVANCE(1235);
      END_STATE();
    case 1188:
      if (lookahead == 't') ADVANCE(1236);
      END_STATE();
    case 1189:
      if (lookahead == 'e') ADVANCE(1237);
      END_STATE();
    case 1190:
      ACCEPT_TOKEN(anon_sym_dlginclude);
      END_STATE();
    case 1191:
      if (lookahead == 'a') ADVANCE(1238);
      END_STATE();
    case 1192:
      if (lookahead == 'e') ADVANCE(1239);
      END_STATE();
    case 1193:
      if (lookahead == 'n') ADVANCE(1240);
      END_STATE();
    case 1194:
      ACCEPT_TOKEN(anon_sym_loadoncall);
      END_STATE();
    case 1195:
      if (lookahead == 'l') ADVANCE(1241);
      END_STATE();
    case 1196:
      if (lookahead == 's') ADVANCE(1242);
      END_STATE();
    case 1197:
      ACCEPT_TOKEN(anon_sym_pushbutton);
      END_STATE();
    case 1198:
      if (lookahead == 'n') ADVANCE(1243);
      END_STATE();
    case 1199:
      if (lookahead == 'e') ADVANCE(1244);
      END_STATE();
    case 1200:
      if (lookahead == 'e') ADVANCE(1245);
      END_STATE();
    case 1201:
      if (lookahead == 'o') ADVANCE(1246);
      END_STATE();
    case 1202:
      if (lookahead == 'S') ADVANCE(1247);
      END_STATE();
    case 1203:
      if (lookahead == 'X') ADVANCE(1248);
      END_STATE();
    case 1204:
      if (lookahead == 'T') ADVANCE(1249);
      END_STATE();
    case 1205:
      if (lookahead == 's') ADVANCE(1250);
      END_STATE();
    case 1206:
      if (lookahead == 'x') ADVANCE(1251);
      END_STATE();
    case 1207:
      if (lookahead == 't') ADVANCE(1252);
      END_STATE();
    case 1208:
      if (lookahead == 'T') ADVANCE(1253);
      END_STATE();
    case 1209:
      if (lookahead == 't') ADVANCE(1254);
      END_STATE();
    case 1210:
      if (lookahead == 'O') ADVANCE(1255);
      END_STATE();
    case 1211:
      ACCEPT_TOKEN(anon_sym_DISCARDABLE);
      END_STATE();
    case 1212:
      if (lookahead == 'o') ADVANCE(1256);
      END_STATE();
    case 1213:
      ACCEPT_TOKEN(anon_sym_Discardable);
      END_STATE();
    case 1214:
      if (lookahead == 'S') ADVANCE(1257);
      END_STATE();
    case 1215:
      ACCEPT_TOKEN(anon_sym_FILESUBTYPE);
      END_STATE();
    case 1216:
      ACCEPT_TOKEN(anon_sym_FILEVERSION);
      END_STATE();
    case 1217:
      if (lookahead == 's') ADVANCE(1258);
      END_STATE();
    case 1218:
      ACCEPT_TOKEN(anon_sym_Filesubtype);
      END_STATE();
    case 1219:
      ACCEPT_TOKEN(anon_sym_Fileversion);
      END_STATE();
    case 1220:
      if (lookahead == 'E') ADVANCE(1259);
      END_STATE();
    case 1221:
      if (lookahead == 'e') ADVANCE(1260);
      END_STATE();
    case 1222:
      if (lookahead == 'I') ADVANCE(1261);
      END_STATE();
    case 1223:
      if (lookahead == 'i') ADVANCE(1262);
      END_STATE();
    case 1224:
      ACCEPT_TOKEN(anon_sym_RADIOBUTTON);
      END_STATE();
    case 1225:
      ACCEPT_TOKEN(anon_sym_Radiobutton);
      END_STATE();
    case 1226:
      ACCEPT_TOKEN(anon_sym_STRINGTABLE);
      END_STATE();
    case 1227:
      ACCEPT_TOKEN(anon_sym_Stringtable);
      END_STATE();
    case 1228:
      ACCEPT_TOKEN(anon_sym_TEXTINCLUDE);
      END_STATE();
    case 1229:
      ACCEPT_TOKEN(anon_sym_Textinclude);
      END_STATE();
    case 1230:
      ACCEPT_TOKEN(anon_sym_VERSIONINFO);
      END_STATE();
    case 1231:
      ACCEPT_TOKEN(anon_sym_Versioninfo);
      END_STATE();
    case 1232:
      if (lookahead == 's') ADVANCE(1263);
      END_STATE();
    case 1233:
      if (lookahead == 'x') ADVANCE(1264);
      END_STATE();
    case 1234:
      if (lookahead == 't') ADVANCE(1265);
      END_STATE();
    case 1235:
      if (lookahead == 't') ADVANCE(1266);
      END_STATE();
    case 1236:
      if (lookahead == 'o') ADVANCE(1267);
      END_STATE();
    case 1237:
      ACCEPT_TOKEN(anon_sym_discardable);
      END_STATE();
    case 1238:
      if (lookahead == 's') ADVANCE(1268);
      END_STATE();
    case 1239:
      ACCEPT_TOKEN(anon_sym_filesubtype);
      END_STATE();
    case 1240:
      ACCEPT_TOKEN(anon_sym_fileversion);
      END_STATE();
    case 1241:
      if (lookahead == 'e') ADVANCE(1269);
      END_STATE();
    case 1242:
      if (lookahead == 'i') ADVANCE(1270);
      END_STATE();
    case 1243:
      ACCEPT_TOKEN(anon_sym_radiobutton);
      END_STATE();
    case 1244:
      ACCEPT_TOKEN(anon_sym_stringtable);
      END_STATE();
    case 1245:
      ACCEPT_TOKEN(anon_sym_textinclude);
      END_STATE();
    case 1246:
      ACCEPT_TOKEN(anon_sym_versioninfo);
      END_STATE();
    case 1247:
      ACCEPT_TOKEN(anon_sym_ACCELERATORS);
      END_STATE();
    case 1248:
      ACCEPT_TOKEN(anon_sym_AUTOCHECKBOX);
      END_STATE();
    case 1249:
      if (lookahead == 'T') ADVANCE(1271);
      END_STATE();
    case 1250:
      ACCEPT_TOKEN(anon_sym_Accelerators);
      END_STATE();
    case 1251:
      ACCEPT_TOKEN(anon_sym_Autocheckbox);
      END_STATE();
    case 1252:
      if (lookahead == 't') ADVANCE(1272);
      END_STATE();
    case 1253:
      if (lookahead == 'I') ADVANCE(1273);
      END_STATE();
    case 1254:
      if (lookahead == 'i') ADVANCE(1274);
      END_STATE();
    case 1255:
      if (lookahead == 'N') ADVANCE(1275);
      END_STATE();
    case 1256:
      if (lookahead == 'n') ADVANCE(1276);
      END_STATE();
    case 1257:
      if (lookahead == 'K') ADVANCE(1277);
      END_STATE();
    case 1258:
      if (lookahead == 'k') ADVANCE(1278);
      END_STATE();
    case 1259:
      ACCEPT_TOKEN(anon_sym_MESSAGETABLE);
      END_STATE();
    case 1260:
      ACCEPT_TOKEN(anon_sym_Messagetable);
      END_STATE();
    case 1261:
      if (lookahead == 'O') ADVANCE(1279);
      END_STATE();
    case 1262:
      if (lookahead == 'o') ADVANCE(1280);
      END_STATE();
    case 1263:
      ACCEPT_TOKEN(anon_sym_accelerators);
      END_STATE();
    case 1264:
      ACCEPT_TOKEN(anon_sym_autocheckbox);
      END_STATE();
    case 1265:
      if (lookahead == 't') ADVANCE(1281);
      END_STATE();
    case 1266:
      if (lookahead == 'i') ADVANCE(1282);
      END_STATE();
    case 1267:
      if (lookahead == 'n') ADVANCE(1283);
      END_STATE();
    case 1268:
      if (lookahead == 'k') ADVANCE(1284);
      END_STATE();
    case 1269:
      ACCEPT_TOKEN(anon_sym_messagetable);
      END_STATE();
    case 1270:
      if (lookahead == 'o') ADVANCE(1285);
      END_STATE();
    case 1271:
      if (lookahead == 'O') ADVANCE(1286);
      END_STATE();
    case 1272:
      if (lookahead == 'o') ADVANCE(1287);
      END_STATE();
    case 1273:
      if (lookahead == 'C') ADVANCE(1288);
      END_STATE();
    case 1274:
      if (lookahead == 'c') ADVANCE(1289);
      END_STATE();
    case 1275:
      ACCEPT_TOKEN(anon_sym_DEFPUSHBUTTON);
      END_STATE();
    case 1276:
      ACCEPT_TOKEN(anon_sym_Defpushbutton);
      END_STATE();
    case 1277:
      ACCEPT_TOKEN(anon_sym_FILEFLAGSMASK);
      END_STATE();
    case 1278:
      ACCEPT_TOKEN(anon_sym_Fileflagsmask);
      END_STATE();
    case 1279:
      if (lookahead == 'N') ADVANCE(1290);
      END_STATE();
    case 1280:
      if (lookahead == 'n') ADVANCE(1291);
      END_STATE();
    case 1281:
      if (lookahead == 'o') ADVANCE(1292);
      END_STATE();
    case 1282:
      if (lookahead == 'c') ADVANCE(1293);
      END_STATE();
    case 1283:
      ACCEPT_TOKEN(anon_sym_defpushbutton);
      END_STATE();
    case 1284:
      ACCEPT_TOKEN(anon_sym_fileflagsmask);
      END_STATE();
    case 1285:
      if (lookahead == 'n') ADVANCE(1294);
      END_STATE();
    case 1286:
      if (lookahead == 'N') ADVANCE(1295);
      END_STATE();
    case 1287:
      if (lookahead == 'n') ADVANCE(1296);
      END_STATE();
    case 1288:
      if (lookahead == 'S') ADVANCE(1297);
      END_STATE();
    case 1289:
      if (lookahead == 's') ADVANCE(1298);
      END_STATE();
    case 1290:
      ACCEPT_TOKEN(anon_sym_PRODUCTVERSION);
      END_STATE();
    case 1291:
      ACCEPT_TOKEN(anon_sym_Productversion);
      END_STATE();
    case 1292:
      if (lookahead == 'n') ADVANCE(1299);
      END_STATE();
    case 1293:
      if (lookahead == 's') ADVANCE(1300);
      END_STATE();
    case 1294:
      ACCEPT_TOKEN(anon_sym_productversion);
      END_STATE();
    case 1295:
      ACCEPT_TOKEN(anon_sym_AUTORADIOBUTTON);
      END_STATE();
    case 1296:
      ACCEPT_TOKEN(anon_sym_Autoradiobutton);
      END_STATE();
    case 1297:
      ACCEPT_TOKEN(anon_sym_CHARACTERISTICS);
      END_STATE();
    case 1298:
      ACCEPT_TOKEN(anon_sym_Characteristics);
      END_STATE();
    case 1299:
      ACCEPT_TOKEN(anon_sym_autoradiobutton);
      END_STATE();
    case 1300:
      ACCEPT_TOKEN(anon_sym_characteristics);
      END_STATE();
    default:
      return false;
  }
}

static const TSLexMode ts_lex_modes[STATE_COUNT] = {
  [0] = {.lex_state = 0},
  [1] = {.lex_state = 29},
  [2] = {.lex_state = 28},
  [3] = {.lex_state = 28},
  [4] = {.lex_state = 28},
  [5] = {.lex_state = 28},
  [6] = {.lex_state = 28},
  [7] = {.lex_state = 28},
  [8] = {.lex_state = 28},
  [9] = {.lex_state = 28},
  [10] = {.lex_state = 28},
  [11] = {.lex_state = 28},
  [12] = {.lex_state = 28},
  [13] = {.lex_state = 28},
  [14] = {.lex_state = 28},
  [15] = {.lex_state = 28},
  [16] = {.lex_state = 28},
  [17] = {.lex_state = 28},
  [18] = {.lex_state = 28},
  [19] = {.lex_state = 28},
  [20] = {.lex_state = 28},
  [21] = {.lex_state = 28},
  [22] = {.lex_state = 28},
  [23] = {.lex_state = 28},
  [24] = {.lex_state = 28},
  [25] = {.lex_state = 28},
  [26] = {.lex_state = 28},
  [27] = {.lex_state = 28},
  [28] = {.lex_state = 28},
  [29] = {.lex_state = 28},
  [30] = {.lex_state = 28},
  [31] = {.lex_state = 28},
  [32] = {.lex_state = 28},
  [33] = {.lex_state = 3},
  [34] = {.lex_state = 3},
  [35] = {.lex_state = 28},
  [36] = {.lex_state = 28},
  [37] = {.lex_state = 28},
  [38] = {.lex_state = 28},
  [39] = {.lex_state = 28},
  [40] = {.lex_state = 28},
  [41] = {.lex_state = 28},
  [42] = {.lex_state = 28},
  [43] = {.lex_state = 28},
  [44] = {.lex_state = 28},
  [45] = {.lex_state = 28},
  [46] = {.lex_state = 29},
  [47] = {.lex_state = 29},
  [48] = {.lex_state = 28},
  [49] = {.lex_state = 29},
  [50] = {.lex_state = 29},
  [51] = {.lex_state = 28},
  [52] = {.lex_state = 5},
  [53] = {.lex_state = 29},
  [54] = {.lex_state = 29},
  [55] = {.lex_state = 29},
  [56] = {.lex_state = 29},
  [57] = {.lex_state = 29},
  [58] = {.lex_state = 29},
  [59] = {.lex_state = 29},
  [60] = {.lex_state = 29},
  [61] = {.lex_state = 29},
  [62] = {.lex_state = 5},
  [63] = {.lex_state = 29},
  [64] = {.lex_state = 29},
  [65] = {.lex_state = 29},
  [66] = {.lex_state = 29},
  [67] = {.lex_state = 29},
  [68] = {.lex_state = 29},
  [69] = {.lex_state = 29},
  [70] = {.lex_state = 29},
  [71] = {.lex_state = 29},
  [72] = {.lex_state = 30},
  [73] = {.lex_state = 30},
  [74] = {.lex_state = 29},
  [75] = {.lex_state = 29},
  [76] = {.lex_state = 29},
  [77] = {.lex_state = 29},
  [78] = {.lex_state = 29},
  [79] = {.lex_state = 29},
  [80] = {.lex_state = 29},
  [81] = {.lex_state = 29},
  [82] = {.lex_state = 29},
  [83] = {.lex_state = 28},
  [84] = {.lex_state = 28},
  [85] = {.lex_state = 28},
  [86] = {.lex_state = 28},
  [87] = {.lex_state = 28},
  [88] = {.lex_state = 28},
  [89] = {.lex_state = 28},
  [90] = {.lex_state = 28},
  [91] = {.lex_state = 28},
  [92] = {.lex_state = 28},
  [93] = {.lex_state = 28},
  [94] = {.lex_state = 28},
  [95] = {.lex_state = 28},
  [96] = {.lex_state = 28},
  [97] = {.lex_state = 28},
  [98] = {.lex_state = 28},
  [99] = {.lex_state = 28},
  [100] = {.lex_state = 28},
  [101] = {.lex_state = 28},
  [102] = {.lex_state = 28},
  [103] = {.lex_state = 29},
  [104] = {.lex_state = 29},
  [105] = {.lex_state = 29},
  [106] = {.lex_state = 29},
  [107] = {.lex_state = 29},
  [108] = {.lex_state = 29},
  [109] = {.lex_state = 29},
  [110] = {.lex_state = 29},
  [111] = {.lex_state = 29},
  [112] = {.lex_state = 29},
  [113] = {.lex_state = 29},
  [114] = {.lex_state = 29},
  [115] = {.lex_state = 0},
  [116] = {.lex_state = 0},
  [117] = {.lex_state = 5},
  [118] = {.lex_state = 5},
  [119] = {.lex_state = 8},
  [120] = {.lex_state = 8},
  [121] = {.lex_state = 8},
  [122] = {.lex_state = 8},
  [123] = {.lex_state = 8},
  [124] = {.lex_state = 8},
  [125] = {.lex_state = 8},
  [126] = {.lex_state = 29},
  [127] = {.lex_state = 0},
  [128] = {.lex_state = 29},
};

static const uint16_t ts_parse_table[LARGE_STATE_COUNT][SYMBOL_COUNT] = {
  [0] = {
    [ts_builtin_sym_end] = ACTIONS(1),
    [sym_identifier] = ACTIONS(1),
    [anon_sym_ACCELERATORS] = ACTIONS(1),
    [anon_sym_accelerators] = ACTIONS(1),
    [anon_sym_Accelerators] = ACTIONS(1),
    [anon_sym_ANICURSOR] = ACTIONS(1),
    [anon_sym_anicursor] = ACTIONS(1),
    [anon_sym_Anicursor] = ACTIONS(1),
    [anon_sym_ANIICON] = ACTIONS(1),
    [anon_sym_aniicon] = ACTIONS(1),
    [anon_sym_Aniicon] = ACTIONS(1),
    [anon_sym_BITMAP] = ACTIONS(1),
    [anon_sym_bitmap] = ACTIONS(1),
    [anon_sym_Bitmap] = ACTIONS(1),
    [anon_sym_CURSOR] = ACTIONS(1),
    [anon_sym_cursor] = ACTIONS(1),
    [anon_sym_Cursor] = ACTIONS(1),
    [anon_sym_DIALOG] = ACTIONS(1),
    [anon_sym_dialog] = ACTIONS(1),
    [anon_sym_Dialog] = ACTIONS(1),
    [anon_sym_DIALOGEX] = ACTIONS(1),
    [anon_sym_dialogex] = ACTIONS(1),
    [anon_sym_Dialogex] = ACTIONS(1),
    [anon_sym_DLGINCLUDE] = ACTIONS(1),
    [anon_sym_dlginclude] = ACTIONS(1),
    [anon_sym_Dlginclude] = ACTIONS(1),
    [anon_sym_DLGINIT] = ACTIONS(1),
    [anon_sym_dlginit] = ACTIONS(1),
    [anon_sym_Dlginit] = ACTIONS(1),
    [anon_sym_FONT] = ACTIONS(1),
    [anon_sym_font] = ACTIONS(1),
    [anon_sym_Font] = ACTIONS(1),
    [anon_sym_HTML] = ACTIONS(1),
    [anon_sym_html] = ACTIONS(1),
    [anon_sym_Html] = ACTIONS(1),
    [anon_sym_ICON] = ACTIONS(1),
    [anon_sym_icon] = ACTIONS(1),
    [anon_sym_Icon] = ACTIONS(1),
    [anon_sym_MENU] = ACTIONS(1),
    [anon_sym_menu] = ACTIONS(1),
    [anon_sym_Menu] = ACTIONS(1),
    [anon_sym_MENUEX] = ACTIONS(1),
    [anon_sym_menuex] = ACTIONS(1),
    [anon_sym_Menuex] = ACTIONS(1),
    [anon_sym_MESSAGETABLE] = ACTIONS(1),
    [anon_sym_messagetable] = ACTIONS(1),
    [anon_sym_Messagetable] = ACTIONS(1),
    [anon_sym_PLUGPLAY] = ACTIONS(1),
    [anon_sym_plugplay] = ACTIONS(1),
    [anon_sym_Plugplay] = ACTIONS(1),
    [anon_sym_RCDATA] = ACTIONS(1),
    [anon_sym_rcdata] = ACTIONS(1),
    [anon_sym_Rcdata] = ACTIONS(1),
    [anon_sym_TEXTINCLUDE] = ACTIONS(1),
    [anon_sym_textinclude] = ACTIONS(1),
    [anon_sym_Textinclude] = ACTIONS(1),
    [anon_sym_TOOLBAR] = ACTIONS(1),
    [anon_sym_toolbar] = ACTIONS(1),
    [anon_sym_Toolbar] = ACTIONS(1),
    [anon_sym_VERSIONINFO] = ACTIONS(1),
    [anon_sym_versioninfo] = ACTIONS(1),
    [anon_sym_Versioninfo] = ACTIONS(1),
    [anon_sym_VXD] = ACTIONS(1),
    [anon_sym_vxd] = ACTIONS(1),
    [anon_sym_Vxd] = ACTIONS(1),
    [anon_sym_PRELOAD] = ACTIONS(1),
    [anon_sym_preload] = ACTIONS(1),
    [anon_sym_Preload] = ACTIONS(1),
    [anon_sym_LOADONCALL] = ACTIONS(1),
    [anon_sym_loadoncall] = ACTIONS(1),
    [anon_sym_Loadoncall] = ACTIONS(1),
    [anon_sym_FIXED] = ACTIONS(1),
    [anon_sym_fixed] = ACTIONS(1),
    [anon_sym_Fixed] = ACTIONS(1),
    [anon_sym_MOVEABLE] = ACTIONS(1),
    [anon_sym_moveable] = ACTIONS(1),
    [anon_sym_Moveable] = ACTIONS(1),
    [anon_sym_DISCARDABLE] = ACTIONS(1),
    [anon_sym_discardable] = ACTIONS(1),
    [anon_sym_Discardable] = ACTIONS(1),
    [anon_sym_PURE] = ACTIONS(1),
    [anon_sym_pure] = ACTIONS(1),
    [anon_sym_Pure] = ACTIONS(1),
    [anon_sym_IMPURE] = ACTIONS(1),
    [anon_sym_impure] = ACTIONS(1),
    [anon_sym_Impure] = ACTIONS(1),
    [anon_sym_SHARED] = ACTIONS(1),
    [anon_sym_shared] = ACTIONS(1),
    [anon_sym_Shared] = ACTIONS(1),
    [anon_sym_NONSHARED] = ACTIONS(1),
    [anon_sym_nonshared] = ACTIONS(1),
    [anon_sym_Nonshared] = ACTIONS(1),
    [anon_sym_STRINGTABLE] = ACTIONS(1),
    [anon_sym_stringtable] = ACTIONS(1),
    [anon_sym_Stringtable] = ACTIONS(1),
    [anon_sym_LANGUAGE] = ACTIONS(1),
    [anon_sym_language] = ACTIONS(1),
    [anon_sym_Language] = ACTIONS(1),
    [anon_sym_VERSION] = ACTIONS(1),
    [anon_sym_version] = ACTIONS(1),
    [anon_sym_Version] = ACTIONS(1),
    [anon_sym_CHARACTERISTICS] = ACTIONS(1),
    [anon_sym_characteristics] = ACTIONS(1),
    [anon_sym_Characteristics] = ACTIONS(1),
    [anon_sym_CAPTION] = ACTIONS(1),
    [anon_sym_caption] = ACTIONS(1),
    [anon_sym_Caption] = ACTIONS(1),
    [anon_sym_CLASS] = ACTIONS(1),
    [anon_sym_class] = ACTIONS(1),
    [anon_sym_Class] = ACTIONS(1),
    [anon_sym_EXSTYLE] = ACTIONS(1),
    [anon_sym_exstyle] = ACTIONS(1),
    [anon_sym_Exstyle] = ACTIONS(1),
    [anon_sym_STYLE] = ACTIONS(1),
    [anon_sym_style] = ACTIONS(1),
    [anon_sym_Style] = ACTIONS(1),
    [anon_sym_FILEVERSION] = ACTIONS(1),
    [anon_sym_fileversion] = ACTIONS(1),
    [anon_sym_Fileversion] = ACTIONS(1),
    [anon_sym_PRODUCTVERSION] = ACTIONS(1),
    [anon_sym_productversion] = ACTIONS(1),
    [anon_sym_Productversion] = ACTIONS(1),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(1),
    [anon_sym_fileflagsmask] = ACTIONS(1),
    [anon_sym_Fileflagsmask] = ACTIONS(1),
    [anon_sym_FILEFLAGS] = ACTIONS(1),
    [anon_sym_fileflags] = ACTIONS(1),
    [anon_sym_Fileflags] = ACTIONS(1),
    [anon_sym_FILEOS] = ACTIONS(1),
    [anon_sym_fileos] = ACTIONS(1),
    [anon_sym_Fileos] = ACTIONS(1),
    [anon_sym_FILETYPE] = ACTIONS(1),
    [anon_sym_filetype] = ACTIONS(1),
    [anon_sym_Filetype] = ACTIONS(1),
    [anon_sym_FILESUBTYPE] = ACTIONS(1),
    [anon_sym_filesubtype] = ACTIONS(1),
    [anon_sym_Filesubtype] = ACTIONS(1),
    [anon_sym_BEGIN] = ACTIONS(1),
    [anon_sym_begin] = ACTIONS(1),
    [anon_sym_Begin] = ACTIONS(1),
    [anon_sym_LBRACE] = ACTIONS(1),
    [anon_sym_END] = ACTIONS(1),
    [anon_sym_end] = ACTIONS(1),
    [anon_sym_End] = ACTIONS(1),
    [anon_sym_RBRACE] = ACTIONS(1),
    [anon_sym_AUTO3STATE] = ACTIONS(1),
    [anon_sym_auto3state] = ACTIONS(1),
    [anon_sym_Auto3state] = ACTIONS(1),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(1),
    [anon_sym_autocheckbox] = ACTIONS(1),
    [anon_sym_Autocheckbox] = ACTIONS(1),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(1),
    [anon_sym_autoradiobutton] = ACTIONS(1),
    [anon_sym_Autoradiobutton] = ACTIONS(1),
    [anon_sym_BLOCK] = ACTIONS(1),
    [anon_sym_block] = ACTIONS(1),
    [anon_sym_Block] = ACTIONS(1),
    [anon_sym_BUTTON] = ACTIONS(1),
    [anon_sym_button] = ACTIONS(1),
    [anon_sym_Button] = ACTIONS(1),
    [anon_sym_CHECKBOX] = ACTIONS(1),
    [anon_sym_checkbox] = ACTIONS(1),
    [anon_sym_Checkbox] = ACTIONS(1),
    [anon_sym_COMBOBOX] = ACTIONS(1),
    [anon_sym_combobox] = ACTIONS(1),
    [anon_sym_Combobox] = ACTIONS(1),
    [anon_sym_CONTROL] = ACTIONS(1),
    [anon_sym_control] = ACTIONS(1),
    [anon_sym_Control] = ACTIONS(1),
    [anon_sym_CTEXT] = ACTIONS(1),
    [anon_sym_ctext] = ACTIONS(1),
    [anon_sym_Ctext] = ACTIONS(1),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(1),
    [anon_sym_defpushbutton] = ACTIONS(1),
    [anon_sym_Defpushbutton] = ACTIONS(1),
    [anon_sym_EDITTEXT] = ACTIONS(1),
    [anon_sym_edittext] = ACTIONS(1),
    [anon_sym_Edittext] = ACTIONS(1),
    [anon_sym_GROUPBOX] = ACTIONS(1),
    [anon_sym_groupbox] = ACTIONS(1),
    [anon_sym_Groupbox] = ACTIONS(1),
    [anon_sym_LISTBOX] = ACTIONS(1),
    [anon_sym_listbox] = ACTIONS(1),
    [anon_sym_Listbox] = ACTIONS(1),
    [anon_sym_LTEXT] = ACTIONS(1),
    [anon_sym_ltext] = ACTIONS(1),
    [anon_sym_Ltext] = ACTIONS(1),
    [anon_sym_MENUITEM] = ACTIONS(1),
    [anon_sym_menuitem] = ACTIONS(1),
    [anon_sym_Menuitem] = ACTIONS(1),
    [anon_sym_POPUP] = ACTIONS(1),
    [anon_sym_popup] = ACTIONS(1),
    [anon_sym_Popup] = ACTIONS(1),
    [anon_sym_PUSHBOX] = ACTIONS(1),
    [anon_sym_pushbox] = ACTIONS(1),
    [anon_sym_Pushbox] = ACTIONS(1),
    [anon_sym_PUSHBUTTON] = ACTIONS(1),
    [anon_sym_pushbutton] = ACTIONS(1),
    [anon_sym_Pushbutton] = ACTIONS(1),
    [anon_sym_RADIOBUTTON] = ACTIONS(1),
    [anon_sym_radiobutton] = ACTIONS(1),
    [anon_sym_Radiobutton] = ACTIONS(1),
    [anon_sym_RTEXT] = ACTIONS(1),
    [anon_sym_rtext] = ACTIONS(1),
    [anon_sym_Rtext] = ACTIONS(1),
    [anon_sym_SCROLLBAR] = ACTIONS(1),
    [anon_sym_scrollbar] = ACTIONS(1),
    [anon_sym_Scrollbar] = ACTIONS(1),
    [anon_sym_STATE3] = ACTIONS(1),
    [anon_sym_state3] = ACTIONS(1),
    [anon_sym_State3] = ACTIONS(1),
    [anon_sym_VALUE] = ACTIONS(1),
    [anon_sym_value] = ACTIONS(1),
    [anon_sym_Value] = ACTIONS(1),
    [anon_sym_COMMA] = ACTIONS(1),
    [anon_sym_SEPARATOR] = ACTIONS(1),
    [anon_sym_separator] = ACTIONS(1),
    [anon_sym_Separator] = ACTIONS(1),
    [anon_sym_DASH] = ACTIONS(1),
    [anon_sym_TILDE] = ACTIONS(1),
    [anon_sym_PLUS] = ACTIONS(1),
    [anon_sym_NOT] = ACTIONS(1),
    [anon_sym_not] = ACTIONS(1),
    [anon_sym_Not] = ACTIONS(1),
    [anon_sym_PIPE] = ACTIONS(1),
    [anon_sym_AMP] = ACTIONS(1),
    [anon_sym_STAR] = ACTIONS(1),
    [anon_sym_SLASH] = ACTIONS(1),
    [anon_sym_LPAREN] = ACTIONS(1),
    [anon_sym_RPAREN] = ACTIONS(1),
    [sym_number_literal] = ACTIONS(1),
    [anon_sym_DQUOTE] = ACTIONS(1),
    [anon_sym_L_DQUOTE] = ACTIONS(1),
    [anon_sym_l_DQUOTE] = ACTIONS(1),
    [anon_sym_DQUOTE2] = ACTIONS(1),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(1),
    [sym_system_lib_string] = ACTIONS(1),
    [aux_sym_preproc_define_token1] = ACTIONS(1),
    [aux_sym_preproc_directive_token1] = ACTIONS(1),
  },
  [1] = {
    [sym_source_file] = STATE(127),
    [sym__top_level] = STATE(82),
    [sym_resource_declaration] = STATE(82),
    [sym_resource_identifier] = STATE(52),
    [sym_string_table] = STATE(82),
    [sym_language_statement] = STATE(82),
    [sym_version_statement] = STATE(82),
    [sym_characteristics_statement] = STATE(82),
    [sym__preproc] = STATE(82),
    [sym_preproc_include] = STATE(82),
    [sym_preproc_define] = STATE(82),
    [sym_preproc_directive] = STATE(82),
    [aux_sym_source_file_repeat1] = STATE(82),
    [ts_builtin_sym_end] = ACTIONS(5),
    [sym_identifier] = ACTIONS(7),
    [anon_sym_STRINGTABLE] = ACTIONS(9),
    [anon_sym_stringtable] = ACTIONS(9),
    [anon_sym_Stringtable] = ACTIONS(9),
    [anon_sym_LANGUAGE] = ACTIONS(11),
    [anon_sym_language] = ACTIONS(11),
    [anon_sym_Language] = ACTIONS(11),
    [anon_sym_VERSION] = ACTIONS(13),
    [anon_sym_version] = ACTIONS(13),
    [anon_sym_Version] = ACTIONS(13),
    [anon_sym_CHARACTERISTICS] = ACTIONS(15),
    [anon_sym_characteristics] = ACTIONS(15),
    [anon_sym_Characteristics] = ACTIONS(15),
    [sym_number_literal] = ACTIONS(17),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(19),
    [aux_sym_preproc_define_token1] = ACTIONS(21),
    [aux_sym_preproc_directive_token1] = ACTIONS(23),
  },
  [2] = {
    [sym_resource_attribute] = STATE(3),
    [sym_header_statement] = STATE(67),
    [sym_block] = STATE(103),
    [sym_arguments] = STATE(68),
    [sym__expression] = STATE(60),
    [sym_unary_expression] = STATE(60),
    [sym_binary_expression] = STATE(60),
    [sym_parenthesized_expression] = STATE(60),
    [sym_string_literal] = STATE(60),
    [sym__preproc] = STATE(67),
    [sym_preproc_include] = STATE(67),
    [sym_preproc_define] = STATE(67),
    [sym_preproc_directive] = STATE(67),
    [aux_sym_resource_declaration_repeat1] = STATE(3),
    [aux_sym_resource_declaration_repeat2] = STATE(67),
    [ts_builtin_sym_end] = ACTIONS(25),
    [sym_identifier] = ACTIONS(27),
    [anon_sym_FONT] = ACTIONS(29),
    [anon_sym_font] = ACTIONS(29),
    [anon_sym_Font] = ACTIONS(29),
    [anon_sym_MENU] = ACTIONS(29),
    [anon_sym_menu] = ACTIONS(29),
    [anon_sym_Menu] = ACTIONS(29),
    [anon_sym_PRELOAD] = ACTIONS(31),
    [anon_sym_preload] = ACTIONS(31),
    [anon_sym_Preload] = ACTIONS(31),
    [anon_sym_LOADONCALL] = ACTIONS(31),
    [anon_sym_loadoncall] = ACTIONS(31),
    [anon_sym_Loadoncall] = ACTIONS(31),
    [anon_sym_FIXED] = ACTIONS(31),
    [anon_sym_fixed] = ACTIONS(31),
    [anon_sym_Fixed] = ACTIONS(31),
    [anon_sym_MOVEABLE] = ACTIONS(31),
    [anon_sym_moveable] = ACTIONS(31),
    [anon_sym_Moveable] = ACTIONS(31),
    [anon_sym_DISCARDABLE] = ACTIONS(31),
    [anon_sym_discardable] = ACTIONS(31),
    [anon_sym_Discardable] = ACTIONS(31),
    [anon_sym_PURE] = ACTIONS(31),
    [anon_sym_pure] = ACTIONS(31),
    [anon_sym_Pure] = ACTIONS(31),
    [anon_sym_IMPURE] = ACTIONS(31),
    [anon_sym_impure] = ACTIONS(31),
    [anon_sym_Impure] = ACTIONS(31),
    [anon_sym_SHARED] = ACTIONS(31),
    [anon_sym_shared] = ACTIONS(31),
    [anon_sym_Shared] = ACTIONS(31),
    [anon_sym_NONSHARED] = ACTIONS(31),
    [anon_sym_nonshared] = ACTIONS(31),
    [anon_sym_Nonshared] = ACTIONS(31),
    [anon_sym_STRINGTABLE] = ACTIONS(33),
    [anon_sym_stringtable] = ACTIONS(33),
    [anon_sym_Stringtable] = ACTIONS(33),
    [anon_sym_LANGUAGE] = ACTIONS(29),
    [anon_sym_language] = ACTIONS(29),
    [anon_sym_Language] = ACTIONS(29),
    [anon_sym_VERSION] = ACTIONS(29),
    [anon_sym_version] = ACTIONS(29),
    [anon_sym_Version] = ACTIONS(29),
    [anon_sym_CHARACTERISTICS] = ACTIONS(29),
    [anon_sym_characteristics] = ACTIONS(29),
    [anon_sym_Characteristics] = ACTIONS(29),
    [anon_sym_CAPTION] = ACTIONS(29),
    [anon_sym_caption] = ACTIONS(29),
    [anon_sym_Caption] = ACTIONS(29),
    [anon_sym_CLASS] = ACTIONS(29),
    [anon_sym_class] = ACTIONS(29),
    [anon_sym_Class] = ACTIONS(29),
    [anon_sym_EXSTYLE] = ACTIONS(29),
    [anon_sym_exstyle] = ACTIONS(29),
    [anon_sym_Exstyle] = ACTIONS(29),
    [anon_sym_STYLE] = ACTIONS(29),
    [anon_sym_style] = ACTIONS(29),
    [anon_sym_Style] = ACTIONS(29),
    [anon_sym_FILEVERSION] = ACTIONS(29),
    [anon_sym_fileversion] = ACTIONS(29),
    [anon_sym_Fileversion] = ACTIONS(29),
    [anon_sym_PRODUCTVERSION] = ACTIONS(29),
    [anon_sym_productversion] = ACTIONS(29),
    [anon_sym_Productversion] = ACTIONS(29),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(29),
    [anon_sym_fileflagsmask] = ACTIONS(29),
    [anon_sym_Fileflagsmask] = ACTIONS(29),
    [anon_sym_FILEFLAGS] = ACTIONS(29),
    [anon_sym_fileflags] = ACTIONS(29),
    [anon_sym_Fileflags] = ACTIONS(29),
    [anon_sym_FILEOS] = ACTIONS(29),
    [anon_sym_fileos] = ACTIONS(29),
    [anon_sym_Fileos] = ACTIONS(29),
    [anon_sym_FILETYPE] = ACTIONS(29),
    [anon_sym_filetype] = ACTIONS(29),
    [anon_sym_Filetype] = ACTIONS(29),
    [anon_sym_FILESUBTYPE] = ACTIONS(29),
    [anon_sym_filesubtype] = ACTIONS(29),
    [anon_sym_Filesubtype] = ACTIONS(29),
    [anon_sym_BEGIN] = ACTIONS(35),
    [anon_sym_begin] = ACTIONS(35),
    [anon_sym_Begin] = ACTIONS(35),
    [anon_sym_LBRACE] = ACTIONS(37),
    [anon_sym_SEPARATOR] = ACTIONS(27),
    [anon_sym_separator] = ACTIONS(27),
    [anon_sym_Separator] = ACTIONS(27),
    [anon_sym_DASH] = ACTIONS(39),
    [anon_sym_TILDE] = ACTIONS(41),
    [anon_sym_PLUS] = ACTIONS(41),
    [anon_sym_NOT] = ACTIONS(39),
    [anon_sym_not] = ACTIONS(39),
    [anon_sym_Not] = ACTIONS(39),
    [anon_sym_LPAREN] = ACTIONS(43),
    [sym_number_literal] = ACTIONS(27),
    [sym_file_name] = ACTIONS(27),
    [anon_sym_DQUOTE] = ACTIONS(45),
    [anon_sym_L_DQUOTE] = ACTIONS(45),
    [anon_sym_l_DQUOTE] = ACTIONS(45),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(19),
    [aux_sym_preproc_define_token1] = ACTIONS(21),
    [aux_sym_preproc_directive_token1] = ACTIONS(23),
  },
  [3] = {
    [sym_resource_attribute] = STATE(15),
    [sym_header_statement] = STATE(64),
    [sym_block] = STATE(113),
    [sym_arguments] = STATE(65),
    [sym__expression] = STATE(60),
    [sym_unary_expression] = STATE(60),
    [sym_binary_expression] = STATE(60),
    [sym_parenthesized_expression] = STATE(60),
    [sym_string_literal] = STATE(60),
    [sym__preproc] = STATE(64),
    [sym_preproc_include] = STATE(64),
    [sym_preproc_define] = STATE(64),
    [sym_preproc_directive] = STATE(64),
    [aux_sym_resource_declaration_repeat1] = STATE(15),
    [aux_sym_resource_declaration_repeat2] = STATE(64),
    [ts_builtin_sym_end] = ACTIONS(49),
    [sym_identifier] = ACTIONS(27),
    [anon_sym_FONT] = ACTIONS(29),
    [anon_sym_font] = ACTIONS(29),
    [anon_sym_Font] = ACTIONS(29),
    [anon_sym_MENU] = ACTIONS(29),
    [anon_sym_menu] = ACTIONS(29),
    [anon_sym_Menu] = ACTIONS(29),
    [anon_sym_PRELOAD] = ACTIONS(31),
    [anon_sym_preload] = ACTIONS(31),
    [anon_sym_Preload] = ACTIONS(31),
    [anon_sym_LOADONCALL] = ACTIONS(31),
    [anon_sym_loadoncall] = ACTIONS(31),
    [anon_sym_Loadoncall] = ACTIONS(31),
    [anon_sym_FIXED] = ACTIONS(31),
    [anon_sym_fixed] = ACTIONS(31),
    [anon_sym_Fixed] = ACTIONS(31),
    [anon_sym_MOVEABLE] = ACTIONS(31),
    [anon_sym_moveable] = ACTIONS(31),
    [anon_sym_Moveable] = ACTIONS(31),
    [anon_sym_DISCARDABLE] = ACTIONS(31),
    [anon_sym_discardable] = ACTIONS(31),
    [anon_sym_Discardable] = ACTIONS(31),
    [anon_sym_PURE] = ACTIONS(31),
    [anon_sym_pure] = ACTIONS(31),
    [anon_sym_Pure] = ACTIONS(31),
    [anon_sym_IMPURE] = ACTIONS(31),
    [anon_sym_impure] = ACTIONS(31),
    [anon_sym_Impure] = ACTIONS(31),
    [anon_sym_SHARED] = ACTIONS(31),
    [anon_sym_shared] = ACTIONS(31),
    [anon_sym_Shared] = ACTIONS(31),
    [anon_sym_NONSHARED] = ACTIONS(31),
    [anon_sym_nonshared] = ACTIONS(31),
    [anon_sym_Nonshared] = ACTIONS(31),
    [anon_sym_STRINGTABLE] = ACTIONS(51),
    [anon_sym_stringtable] = ACTIONS(51),
    [anon_sym_Stringtable] = ACTIONS(51),
    [anon_sym_LANGUAGE] = ACTIONS(29),
    [anon_sym_language] = ACTIONS(29),
    [anon_sym_Language] = ACTIONS(29),
    [anon_sym_VERSION] = ACTIONS(29),
    [anon_sym_version] = ACTIONS(29),
    [anon_sym_Version] = ACTIONS(29),
    [anon_sym_CHARACTERISTICS] = ACTIONS(29),
    [anon_sym_characteristics] = ACTIONS(29),
    [anon_sym_Characteristics] = ACTIONS(29),
    [anon_sym_CAPTION] = ACTIONS(29),
    [anon_sym_caption] = ACTIONS(29),
    [anon_sym_Caption] = ACTIONS(29),
    [anon_sym_CLASS] = ACTIONS(29),
    [anon_sym_class] = ACTIONS(29),
    [anon_sym_Class] = ACTIONS(29),
    [anon_sym_EXSTYLE] = ACTIONS(29),
    [anon_sym_exstyle] = ACTIONS(29),
    [anon_sym_Exstyle] = ACTIONS(29),
    [anon_sym_STYLE] = ACTIONS(29),
    [anon_sym_style] = ACTIONS(29),
    [anon_sym_Style] = ACTIONS(29),
    [anon_sym_FILEVERSION] = ACTIONS(29),
    [anon_sym_fileversion] = ACTIONS(29),
    [anon_sym_Fileversion] = ACTIONS(29),
    [anon_sym_PRODUCTVERSION] = ACTIONS(29),
    [anon_sym_productversion] = ACTIONS(29),
    [anon_sym_Productversion] = ACTIONS(29),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(29),
    [anon_sym_fileflagsmask] = ACTIONS(29),
    [anon_sym_Fileflagsmask] = ACTIONS(29),
    [anon_sym_FILEFLAGS] = ACTIONS(29),
    [anon_sym_fileflags] = ACTIONS(29),
    [anon_sym_Fileflags] = ACTIONS(29),
    [anon_sym_FILEOS] = ACTIONS(29),
    [anon_sym_fileos] = ACTIONS(29),
    [anon_sym_Fileos] = ACTIONS(29),
    [anon_sym_FILETYPE] = ACTIONS(29),
    [anon_sym_filetype] = ACTIONS(29),
    [anon_sym_Filetype] = ACTIONS(29),
    [anon_sym_FILESUBTYPE] = ACTIONS(29),
    [anon_sym_filesubtype] = ACTIONS(29),
    [anon_sym_Filesubtype] = ACTIONS(29),
    [anon_sym_BEGIN] = ACTIONS(35),
    [anon_sym_begin] = ACTIONS(35),
    [anon_sym_Begin] = ACTIONS(35),
    [anon_sym_LBRACE] = ACTIONS(37),
    [anon_sym_SEPARATOR] = ACTIONS(27),
    [anon_sym_separator] = ACTIONS(27),
    [anon_sym_Separator] = ACTIONS(27),
    [anon_sym_DASH] = ACTIONS(39),
    [anon_sym_TILDE] = ACTIONS(41),
    [anon_sym_PLUS] = ACTIONS(41),
    [anon_sym_NOT] = ACTIONS(39),
    [anon_sym_not] = ACTIONS(39),
    [anon_sym_Not] = ACTIONS(39),
    [anon_sym_LPAREN] = ACTIONS(43),
    [sym_number_literal] = ACTIONS(27),
    [sym_file_name] = ACTIONS(27),
    [anon_sym_DQUOTE] = ACTIONS(45),
    [anon_sym_L_DQUOTE] = ACTIONS(45),
    [anon_sym_l_DQUOTE] = ACTIONS(45),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(19),
    [aux_sym_preproc_define_token1] = ACTIONS(21),
    [aux_sym_preproc_directive_token1] = ACTIONS(23),
  },
  [4] = {
    [sym_block] = STATE(41),
    [sym_arguments] = STATE(30),
    [sym__expression] = STATE(11),
    [sym_unary_expression] = STATE(11),
    [sym_binary_expression] = STATE(11),
    [sym_parenthesized_expression] = STATE(11),
    [sym_string_literal] = STATE(11),
    [sym_identifier] = ACTIONS(53),
    [anon_sym_ICON] = ACTIONS(55),
    [anon_sym_icon] = ACTIONS(55),
    [anon_sym_Icon] = ACTIONS(55),
    [anon_sym_BEGIN] = ACTIONS(57),
    [anon_sym_begin] = ACTIONS(57),
    [anon_sym_Begin] = ACTIONS(57),
    [anon_sym_LBRACE] = ACTIONS(59),
    [anon_sym_END] = ACTIONS(55),
    [anon_sym_end] = ACTIONS(55),
    [anon_sym_End] = ACTIONS(55),
    [anon_sym_RBRACE] = ACTIONS(61),
    [anon_sym_AUTO3STATE] = ACTIONS(55),
    [anon_sym_auto3state] = ACTIONS(55),
    [anon_sym_Auto3state] = ACTIONS(55),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(55),
    [anon_sym_autocheckbox] = ACTIONS(55),
    [anon_sym_Autocheckbox] = ACTIONS(55),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(55),
    [anon_sym_autoradiobutton] = ACTIONS(55),
    [anon_sym_Autoradiobutton] = ACTIONS(55),
    [anon_sym_BLOCK] = ACTIONS(55),
    [anon_sym_block] = ACTIONS(55),
    [anon_sym_Block] = ACTIONS(55),
    [anon_sym_BUTTON] = ACTIONS(55),
    [anon_sym_button] = ACTIONS(55),
    [anon_sym_Button] = ACTIONS(55),
    [anon_sym_CHECKBOX] = ACTIONS(55),
    [anon_sym_checkbox] = ACTIONS(55),
    [anon_sym_Checkbox] = ACTIONS(55),
    [anon_sym_COMBOBOX] = ACTIONS(55),
    [anon_sym_combobox] = ACTIONS(55),
    [anon_sym_Combobox] = ACTIONS(55),
    [anon_sym_CONTROL] = ACTIONS(55),
    [anon_sym_control] = ACTIONS(55),
    [anon_sym_Control] = ACTIONS(55),
    [anon_sym_CTEXT] = ACTIONS(55),
    [anon_sym_ctext] = ACTIONS(55),
    [anon_sym_Ctext] = ACTIONS(55),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(55),
    [anon_sym_defpushbutton] = ACTIONS(55),
    [anon_sym_Defpushbutton] = ACTIONS(55),
    [anon_sym_EDITTEXT] = ACTIONS(55),
    [anon_sym_edittext] = ACTIONS(55),
    [anon_sym_Edittext] = ACTIONS(55),
    [anon_sym_GROUPBOX] = ACTIONS(55),
    [anon_sym_groupbox] = ACTIONS(55),
    [anon_sym_Groupbox] = ACTIONS(55),
    [anon_sym_LISTBOX] = ACTIONS(55),
    [anon_sym_listbox] = ACTIONS(55),
    [anon_sym_Listbox] = ACTIONS(55),
    [anon_sym_LTEXT] = ACTIONS(55),
    [anon_sym_ltext] = ACTIONS(55),
    [anon_sym_Ltext] = ACTIONS(55),
    [anon_sym_MENUITEM] = ACTIONS(55),
    [anon_sym_menuitem] = ACTIONS(55),
    [anon_sym_Menuitem] = ACTIONS(55),
    [anon_sym_POPUP] = ACTIONS(55),
    [anon_sym_popup] = ACTIONS(55),
    [anon_sym_Popup] = ACTIONS(55),
    [anon_sym_PUSHBOX] = ACTIONS(55),
    [anon_sym_pushbox] = ACTIONS(55),
    [anon_sym_Pushbox] = ACTIONS(55),
    [anon_sym_PUSHBUTTON] = ACTIONS(55),
    [anon_sym_pushbutton] = ACTIONS(55),
    [anon_sym_Pushbutton] = ACTIONS(55),
    [anon_sym_RADIOBUTTON] = ACTIONS(55),
    [anon_sym_radiobutton] = ACTIONS(55),
    [anon_sym_Radiobutton] = ACTIONS(55),
    [anon_sym_RTEXT] = ACTIONS(55),
    [anon_sym_rtext] = ACTIONS(55),
    [anon_sym_Rtext] = ACTIONS(55),
    [anon_sym_SCROLLBAR] = ACTIONS(55),
    [anon_sym_scrollbar] = ACTIONS(55),
    [anon_sym_Scrollbar] = ACTIONS(55),
    [anon_sym_STATE3] = ACTIONS(55),
    [anon_sym_state3] = ACTIONS(55),
    [anon_sym_State3] = ACTIONS(55),
    [anon_sym_VALUE] = ACTIONS(55),
    [anon_sym_value] = ACTIONS(55),
    [anon_sym_Value] = ACTIONS(55),
    [anon_sym_COMMA] = ACTIONS(63),
    [anon_sym_SEPARATOR] = ACTIONS(53),
    [anon_sym_separator] = ACTIONS(53),
    [anon_sym_Separator] = ACTIONS(53),
    [anon_sym_DASH] = ACTIONS(65),
    [anon_sym_TILDE] = ACTIONS(67),
    [anon_sym_PLUS] = ACTIONS(69),
    [anon_sym_NOT] = ACTIONS(71),
    [anon_sym_not] = ACTIONS(71),
    [anon_sym_Not] = ACTIONS(71),
    [anon_sym_PIPE] = ACTIONS(73),
    [anon_sym_AMP] = ACTIONS(75),
    [anon_sym_STAR] = ACTIONS(77),
    [anon_sym_SLASH] = ACTIONS(79),
    [anon_sym_LPAREN] = ACTIONS(81),
    [sym_number_literal] = ACTIONS(53),
    [sym_file_name] = ACTIONS(53),
    [anon_sym_DQUOTE] = ACTIONS(83),
    [anon_sym_L_DQUOTE] = ACTIONS(83),
    [anon_sym_l_DQUOTE] = ACTIONS(83),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(61),
    [aux_sym_preproc_define_token1] = ACTIONS(61),
    [aux_sym_preproc_directive_token1] = ACTIONS(55),
  },
  [5] = {
    [sym_block] = STATE(40),
    [sym_arguments] = STATE(31),
    [sym__expression] = STATE(11),
    [sym_unary_expression] = STATE(11),
    [sym_binary_expression] = STATE(11),
    [sym_parenthesized_expression] = STATE(11),
    [sym_string_literal] = STATE(11),
    [sym_identifier] = ACTIONS(53),
    [anon_sym_ICON] = ACTIONS(85),
    [anon_sym_icon] = ACTIONS(85),
    [anon_sym_Icon] = ACTIONS(85),
    [anon_sym_BEGIN] = ACTIONS(57),
    [anon_sym_begin] = ACTIONS(57),
    [anon_sym_Begin] = ACTIONS(57),
    [anon_sym_LBRACE] = ACTIONS(59),
    [anon_sym_END] = ACTIONS(85),
    [anon_sym_end] = ACTIONS(85),
    [anon_sym_End] = ACTIONS(85),
    [anon_sym_RBRACE] = ACTIONS(87),
    [anon_sym_AUTO3STATE] = ACTIONS(85),
    [anon_sym_auto3state] = ACTIONS(85),
    [anon_sym_Auto3state] = ACTIONS(85),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(85),
    [anon_sym_autocheckbox] = ACTIONS(85),
    [anon_sym_Autocheckbox] = ACTIONS(85),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(85),
    [anon_sym_autoradiobutton] = ACTIONS(85),
    [anon_sym_Autoradiobutton] = ACTIONS(85),
    [anon_sym_BLOCK] = ACTIONS(85),
    [anon_sym_block] = ACTIONS(85),
    [anon_sym_Block] = ACTIONS(85),
    [anon_sym_BUTTON] = ACTIONS(85),
    [anon_sym_button] = ACTIONS(85),
    [anon_sym_Button] = ACTIONS(85),
    [anon_sym_CHECKBOX] = ACTIONS(85),
    [anon_sym_checkbox] = ACTIONS(85),
    [anon_sym_Checkbox] = ACTIONS(85),
    [anon_sym_COMBOBOX] = ACTIONS(85),
    [anon_sym_combobox] = ACTIONS(85),
    [anon_sym_Combobox] = ACTIONS(85),
    [anon_sym_CONTROL] = ACTIONS(85),
    [anon_sym_control] = ACTIONS(85),
    [anon_sym_Control] = ACTIONS(85),
    [anon_sym_CTEXT] = ACTIONS(85),
    [anon_sym_ctext] = ACTIONS(85),
    [anon_sym_Ctext] = ACTIONS(85),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(85),
    [anon_sym_defpushbutton] = ACTIONS(85),
    [anon_sym_Defpushbutton] = ACTIONS(85),
    [anon_sym_EDITTEXT] = ACTIONS(85),
    [anon_sym_edittext] = ACTIONS(85),
    [anon_sym_Edittext] = ACTIONS(85),
    [anon_sym_GROUPBOX] = ACTIONS(85),
    [anon_sym_groupbox] = ACTIONS(85),
    [anon_sym_Groupbox] = ACTIONS(85),
    [anon_sym_LISTBOX] = ACTIONS(85),
    [anon_sym_listbox] = ACTIONS(85),
    [anon_sym_Listbox] = ACTIONS(85),
    [anon_sym_LTEXT] = ACTIONS(85),
    [anon_sym_ltext] = ACTIONS(85),
    [anon_sym_Ltext] = ACTIONS(85),
    [anon_sym_MENUITEM] = ACTIONS(85),
    [anon_sym_menuitem] = ACTIONS(85),
    [anon_sym_Menuitem] = ACTIONS(85),
    [anon_sym_POPUP] = ACTIONS(85),
    [anon_sym_popup] = ACTIONS(85),
    [anon_sym_Popup] = ACTIONS(85),
    [anon_sym_PUSHBOX] = ACTIONS(85),
    [anon_sym_pushbox] = ACTIONS(85),
    [anon_sym_Pushbox] = ACTIONS(85),
    [anon_sym_PUSHBUTTON] = ACTIONS(85),
    [anon_sym_pushbutton] = ACTIONS(85),
    [anon_sym_Pushbutton] = ACTIONS(85),
    [anon_sym_RADIOBUTTON] = ACTIONS(85),
    [anon_sym_radiobutton] = ACTIONS(85),
    [anon_sym_Radiobutton] = ACTIONS(85),
    [anon_sym_RTEXT] = ACTIONS(85),
    [anon_sym_rtext] = ACTIONS(85),
    [anon_sym_Rtext] = ACTIONS(85),
    [anon_sym_SCROLLBAR] = ACTIONS(85),
    [anon_sym_scrollbar] = ACTIONS(85),
    [anon_sym_Scrollbar] = ACTIONS(85),
    [anon_sym_STATE3] = ACTIONS(85),
    [anon_sym_state3] = ACTIONS(85),
    [anon_sym_State3] = ACTIONS(85),
    [anon_sym_VALUE] = ACTIONS(85),
    [anon_sym_value] = ACTIONS(85),
    [anon_sym_Value] = ACTIONS(85),
    [anon_sym_COMMA] = ACTIONS(89),
    [anon_sym_SEPARATOR] = ACTIONS(53),
    [anon_sym_separator] = ACTIONS(53),
    [anon_sym_Separator] = ACTIONS(53),
    [anon_sym_DASH] = ACTIONS(71),
    [anon_sym_TILDE] = ACTIONS(67),
    [anon_sym_PLUS] = ACTIONS(67),
    [anon_sym_NOT] = ACTIONS(71),
    [anon_sym_not] = ACTIONS(71),
    [anon_sym_Not] = ACTIONS(71),
    [anon_sym_LPAREN] = ACTIONS(81),
    [sym_number_literal] = ACTIONS(53),
    [sym_file_name] = ACTIONS(53),
    [anon_sym_DQUOTE] = ACTIONS(83),
    [anon_sym_L_DQUOTE] = ACTIONS(83),
    [anon_sym_l_DQUOTE] = ACTIONS(83),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(87),
    [aux_sym_preproc_define_token1] = ACTIONS(87),
    [aux_sym_preproc_directive_token1] = ACTIONS(85),
  },
  [6] = {
    [sym_statement] = STATE(7),
    [sym__expression] = STATE(4),
    [sym_unary_expression] = STATE(4),
    [sym_binary_expression] = STATE(4),
    [sym_parenthesized_expression] = STATE(4),
    [sym_string_literal] = STATE(4),
    [sym__preproc] = STATE(7),
    [sym_preproc_include] = STATE(7),
    [sym_preproc_define] = STATE(7),
    [sym_preproc_directive] = STATE(7),
    [aux_sym_block_repeat1] = STATE(7),
    [sym_identifier] = ACTIONS(91),
    [anon_sym_ICON] = ACTIONS(93),
    [anon_sym_icon] = ACTIONS(93),
    [anon_sym_Icon] = ACTIONS(93),
    [anon_sym_END] = ACTIONS(95),
    [anon_sym_end] = ACTIONS(95),
    [anon_sym_End] = ACTIONS(95),
    [anon_sym_RBRACE] = ACTIONS(97),
    [anon_sym_AUTO3STATE] = ACTIONS(93),
    [anon_sym_auto3state] = ACTIONS(93),
    [anon_sym_Auto3state] = ACTIONS(93),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(93),
    [anon_sym_autocheckbox] = ACTIONS(93),
    [anon_sym_Autocheckbox] = ACTIONS(93),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(93),
    [anon_sym_autoradiobutton] = ACTIONS(93),
    [anon_sym_Autoradiobutton] = ACTIONS(93),
    [anon_sym_BLOCK] = ACTIONS(93),
    [anon_sym_block] = ACTIONS(93),
    [anon_sym_Block] = ACTIONS(93),
    [anon_sym_BUTTON] = ACTIONS(93),
    [anon_sym_button] = ACTIONS(93),
    [anon_sym_Button] = ACTIONS(93),
    [anon_sym_CHECKBOX] = ACTIONS(93),
    [anon_sym_checkbox] = ACTIONS(93),
    [anon_sym_Checkbox] = ACTIONS(93),
    [anon_sym_COMBOBOX] = ACTIONS(93),
    [anon_sym_combobox] = ACTIONS(93),
    [anon_sym_Combobox] = ACTIONS(93),
    [anon_sym_CONTROL] = ACTIONS(93),
    [anon_sym_control] = ACTIONS(93),
    [anon_sym_Control] = ACTIONS(93),
    [anon_sym_CTEXT] = ACTIONS(93),
    [anon_sym_ctext] = ACTIONS(93),
    [anon_sym_Ctext] = ACTIONS(93),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(93),
    [anon_sym_defpushbutton] = ACTIONS(93),
    [anon_sym_Defpushbutton] = ACTIONS(93),
    [anon_sym_EDITTEXT] = ACTIONS(93),
    [anon_sym_edittext] = ACTIONS(93),
    [anon_sym_Edittext] = ACTIONS(93),
    [anon_sym_GROUPBOX] = ACTIONS(93),
    [anon_sym_groupbox] = ACTIONS(93),
    [anon_sym_Groupbox] = ACTIONS(93),
    [anon_sym_LISTBOX] = ACTIONS(93),
    [anon_sym_listbox] = ACTIONS(93),
    [anon_sym_Listbox] = ACTIONS(93),
    [anon_sym_LTEXT] = ACTIONS(93),
    [anon_sym_ltext] = ACTIONS(93),
    [anon_sym_Ltext] = ACTIONS(93),
    [anon_sym_MENUITEM] = ACTIONS(93),
    [anon_sym_menuitem] = ACTIONS(93),
    [anon_sym_Menuitem] = ACTIONS(93),
    [anon_sym_POPUP] = ACTIONS(93),
    [anon_sym_popup] = ACTIONS(93),
    [anon_sym_Popup] = ACTIONS(93),
    [anon_sym_PUSHBOX] = ACTIONS(93),
    [anon_sym_pushbox] = ACTIONS(93),
    [anon_sym_Pushbox] = ACTIONS(93),
    [anon_sym_PUSHBUTTON] = ACTIONS(93),
    [anon_sym_pushbutton] = ACTIONS(93),
    [anon_sym_Pushbutton] = ACTIONS(93),
    [anon_sym_RADIOBUTTON] = ACTIONS(93),
    [anon_sym_radiobutton] = ACTIONS(93),
    [anon_sym_Radiobutton] = ACTIONS(93),
    [anon_sym_RTEXT] = ACTIONS(93),
    [anon_sym_rtext] = ACTIONS(93),
    [anon_sym_Rtext] = ACTIONS(93),
    [anon_sym_SCROLLBAR] = ACTIONS(93),
    [anon_sym_scrollbar] = ACTIONS(93),
    [anon_sym_Scrollbar] = ACTIONS(93),
    [anon_sym_STATE3] = ACTIONS(93),
    [anon_sym_state3] = ACTIONS(93),
    [anon_sym_State3] = ACTIONS(93),
    [anon_sym_VALUE] = ACTIONS(93),
    [anon_sym_value] = ACTIONS(93),
    [anon_sym_Value] = ACTIONS(93),
    [anon_sym_SEPARATOR] = ACTIONS(91),
    [anon_sym_separator] = ACTIONS(91),
    [anon_sym_Separator] = ACTIONS(91),
    [anon_sym_DASH] = ACTIONS(71),
    [anon_sym_TILDE] = ACTIONS(67),
    [anon_sym_PLUS] = ACTIONS(67),
    [anon_sym_NOT] = ACTIONS(71),
    [anon_sym_not] = ACTIONS(71),
    [anon_sym_Not] = ACTIONS(71),
    [anon_sym_LPAREN] = ACTIONS(81),
    [sym_number_literal] = ACTIONS(91),
    [sym_file_name] = ACTIONS(91),
    [anon_sym_DQUOTE] = ACTIONS(83),
    [anon_sym_L_DQUOTE] = ACTIONS(83),
    [anon_sym_l_DQUOTE] = ACTIONS(83),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(99),
    [aux_sym_preproc_define_token1] = ACTIONS(101),
    [aux_sym_preproc_directive_token1] = ACTIONS(103),
  },
  [7] = {
    [sym_statement] = STATE(8),
    [sym__expression] = STATE(4),
    [sym_unary_expression] = STATE(4),
    [sym_binary_expression] = STATE(4),
    [sym_parenthesized_expression] = STATE(4),
    [sym_string_literal] = STATE(4),
    [sym__preproc] = STATE(8),
    [sym_preproc_include] = STATE(8),
    [sym_preproc_define] = STATE(8),
    [sym_preproc_directive] = STATE(8),
    [aux_sym_block_repeat1] = STATE(8),
    [sym_identifier] = ACTIONS(91),
    [anon_sym_ICON] = ACTIONS(93),
    [anon_sym_icon] = ACTIONS(93),
    [anon_sym_Icon] = ACTIONS(93),
    [anon_sym_END] = ACTIONS(105),
    [anon_sym_end] = ACTIONS(105),
    [anon_sym_End] = ACTIONS(105),
    [anon_sym_RBRACE] = ACTIONS(107),
    [anon_sym_AUTO3STATE] = ACTIONS(93),
    [anon_sym_auto3state] = ACTIONS(93),
    [anon_sym_Auto3state] = ACTIONS(93),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(93),
    [anon_sym_autocheckbox] = ACTIONS(93),
    [anon_sym_Autocheckbox] = ACTIONS(93),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(93),
    [anon_sym_autoradiobutton] = ACTIONS(93),
    [anon_sym_Autoradiobutton] = ACTIONS(93),
    [anon_sym_BLOCK] = ACTIONS(93),
    [anon_sym_block] = ACTIONS(93),
    [anon_sym_Block] = ACTIONS(93),
    [anon_sym_BUTTON] = ACTIONS(93),
    [anon_sym_button] = ACTIONS(93),
    [anon_sym_Button] = ACTIONS(93),
    [anon_sym_CHECKBOX] = ACTIONS(93),
    [anon_sym_checkbox] = ACTIONS(93),
    [anon_sym_Checkbox] = ACTIONS(93),
    [anon_sym_COMBOBOX] = ACTIONS(93),
    [anon_sym_combobox] = ACTIONS(93),
    [anon_sym_Combobox] = ACTIONS(93),
    [anon_sym_CONTROL] = ACTIONS(93),
    [anon_sym_control] = ACTIONS(93),
    [anon_sym_Control] = ACTIONS(93),
    [anon_sym_CTEXT] = ACTIONS(93),
    [anon_sym_ctext] = ACTIONS(93),
    [anon_sym_Ctext] = ACTIONS(93),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(93),
    [anon_sym_defpushbutton] = ACTIONS(93),
    [anon_sym_Defpushbutton] = ACTIONS(93),
    [anon_sym_EDITTEXT] = ACTIONS(93),
    [anon_sym_edittext] = ACTIONS(93),
    [anon_sym_Edittext] = ACTIONS(93),
    [anon_sym_GROUPBOX] = ACTIONS(93),
    [anon_sym_groupbox] = ACTIONS(93),
    [anon_sym_Groupbox] = ACTIONS(93),
    [anon_sym_LISTBOX] = ACTIONS(93),
    [anon_sym_listbox] = ACTIONS(93),
    [anon_sym_Listbox] = ACTIONS(93),
    [anon_sym_LTEXT] = ACTIONS(93),
    [anon_sym_ltext] = ACTIONS(93),
    [anon_sym_Ltext] = ACTIONS(93),
    [anon_sym_MENUITEM] = ACTIONS(93),
    [anon_sym_menuitem] = ACTIONS(93),
    [anon_sym_Menuitem] = ACTIONS(93),
    [anon_sym_POPUP] = ACTIONS(93),
    [anon_sym_popup] = ACTIONS(93),
    [anon_sym_Popup] = ACTIONS(93),
    [anon_sym_PUSHBOX] = ACTIONS(93),
    [anon_sym_pushbox] = ACTIONS(93),
    [anon_sym_Pushbox] = ACTIONS(93),
    [anon_sym_PUSHBUTTON] = ACTIONS(93),
    [anon_sym_pushbutton] = ACTIONS(93),
    [anon_sym_Pushbutton] = ACTIONS(93),
    [anon_sym_RADIOBUTTON] = ACTIONS(93),
    [anon_sym_radiobutton] = ACTIONS(93),
    [anon_sym_Radiobutton] = ACTIONS(93),
    [anon_sym_RTEXT] = ACTIONS(93),
    [anon_sym_rtext] = ACTIONS(93),
    [anon_sym_Rtext] = ACTIONS(93),
    [anon_sym_SCROLLBAR] = ACTIONS(93),
    [anon_sym_scrollbar] = ACTIONS(93),
    [anon_sym_Scrollbar] = ACTIONS(93),
    [anon_sym_STATE3] = ACTIONS(93),
    [anon_sym_state3] = ACTIONS(93),
    [anon_sym_State3] = ACTIONS(93),
    [anon_sym_VALUE] = ACTIONS(93),
    [anon_sym_value] = ACTIONS(93),
    [anon_sym_Value] = ACTIONS(93),
    [anon_sym_SEPARATOR] = ACTIONS(91),
    [anon_sym_separator] = ACTIONS(91),
    [anon_sym_Separator] = ACTIONS(91),
    [anon_sym_DASH] = ACTIONS(71),
    [anon_sym_TILDE] = ACTIONS(67),
    [anon_sym_PLUS] = ACTIONS(67),
    [anon_sym_NOT] = ACTIONS(71),
    [anon_sym_not] = ACTIONS(71),
    [anon_sym_Not] = ACTIONS(71),
    [anon_sym_LPAREN] = ACTIONS(81),
    [sym_number_literal] = ACTIONS(91),
    [sym_file_name] = ACTIONS(91),
    [anon_sym_DQUOTE] = ACTIONS(83),
    [anon_sym_L_DQUOTE] = ACTIONS(83),
    [anon_sym_l_DQUOTE] = ACTIONS(83),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(99),
    [aux_sym_preproc_define_token1] = ACTIONS(101),
    [aux_sym_preproc_directive_token1] = ACTIONS(103),
  },
  [8] = {
    [sym_statement] = STATE(8),
    [sym__expression] = STATE(4),
    [sym_unary_expression] = STATE(4),
    [sym_binary_expression] = STATE(4),
    [sym_parenthesized_expression] = STATE(4),
    [sym_string_literal] = STATE(4),
    [sym__preproc] = STATE(8),
    [sym_preproc_include] = STATE(8),
    [sym_preproc_define] = STATE(8),
    [sym_preproc_directive] = STATE(8),
    [aux_sym_block_repeat1] = STATE(8),
    [sym_identifier] = ACTIONS(109),
    [anon_sym_ICON] = ACTIONS(112),
    [anon_sym_icon] = ACTIONS(112),
    [anon_sym_Icon] = ACTIONS(112),
    [anon_sym_END] = ACTIONS(115),
    [anon_sym_end] = ACTIONS(115),
    [anon_sym_End] = ACTIONS(115),
    [anon_sym_RBRACE] = ACTIONS(117),
    [anon_sym_AUTO3STATE] = ACTIONS(112),
    [anon_sym_auto3state] = ACTIONS(112),
    [anon_sym_Auto3state] = ACTIONS(112),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(112),
    [anon_sym_autocheckbox] = ACTIONS(112),
    [anon_sym_Autocheckbox] = ACTIONS(112),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(112),
    [anon_sym_autoradiobutton] = ACTIONS(112),
    [anon_sym_Autoradiobutton] = ACTIONS(112),
    [anon_sym_BLOCK] = ACTIONS(112),
    [anon_sym_block] = ACTIONS(112),
    [anon_sym_Block] = ACTIONS(112),
    [anon_sym_BUTTON] = ACTIONS(112),
    [anon_sym_button] = ACTIONS(112),
    [anon_sym_Button] = ACTIONS(112),
    [anon_sym_CHECKBOX] = ACTIONS(112),
    [anon_sym_checkbox] = ACTIONS(112),
    [anon_sym_Checkbox] = ACTIONS(112),
    [anon_sym_COMBOBOX] = ACTIONS(112),
    [anon_sym_combobox] = ACTIONS(112),
    [anon_sym_Combobox] = ACTIONS(112),
    [anon_sym_CONTROL] = ACTIONS(112),
    [anon_sym_control] = ACTIONS(112),
    [anon_sym_Control] = ACTIONS(112),
    [anon_sym_CTEXT] = ACTIONS(112),
    [anon_sym_ctext] = ACTIONS(112),
    [anon_sym_Ctext] = ACTIONS(112),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(112),
    [anon_sym_defpushbutton] = ACTIONS(112),
    [anon_sym_Defpushbutton] = ACTIONS(112),
    [anon_sym_EDITTEXT] = ACTIONS(112),
    [anon_sym_edittext] = ACTIONS(112),
    [anon_sym_Edittext] = ACTIONS(112),
    [anon_sym_GROUPBOX] = ACTIONS(112),
    [anon_sym_groupbox] = ACTIONS(112),
    [anon_sym_Groupbox] = ACTIONS(112),
    [anon_sym_LISTBOX] = ACTIONS(112),
    [anon_sym_listbox] = ACTIONS(112),
    [anon_sym_Listbox] = ACTIONS(112),
    [anon_sym_LTEXT] = ACTIONS(112),
    [anon_sym_ltext] = ACTIONS(112),
    [anon_sym_Ltext] = ACTIONS(112),
    [anon_sym_MENUITEM] = ACTIONS(112),
    [anon_sym_menuitem] = ACTIONS(112),
    [anon_sym_Menuitem] = ACTIONS(112),
    [anon_sym_POPUP] = ACTIONS(112),
    [anon_sym_popup] = ACTIONS(112),
    [anon_sym_Popup] = ACTIONS(112),
    [anon_sym_PUSHBOX] = ACTIONS(112),
    [anon_sym_pushbox] = ACTIONS(112),
    [anon_sym_Pushbox] = ACTIONS(112),
    [anon_sym_PUSHBUTTON] = ACTIONS(112),
    [anon_sym_pushbutton] = ACTIONS(112),
    [anon_sym_Pushbutton] = ACTIONS(112),
    [anon_sym_RADIOBUTTON] = ACTIONS(112),
    [anon_sym_radiobutton] = ACTIONS(112),
    [anon_sym_Radiobutton] = ACTIONS(112),
    [anon_sym_RTEXT] = ACTIONS(112),
    [anon_sym_rtext] = ACTIONS(112),
    [anon_sym_Rtext] = ACTIONS(112),
    [anon_sym_SCROLLBAR] = ACTIONS(112),
    [anon_sym_scrollbar] = ACTIONS(112),
    [anon_sym_Scrollbar] = ACTIONS(112),
    [anon_sym_STATE3] = ACTIONS(112),
    [anon_sym_state3] = ACTIONS(112),
    [anon_sym_State3] = ACTIONS(112),
    [anon_sym_VALUE] = ACTIONS(112),
    [anon_sym_value] = ACTIONS(112),
    [anon_sym_Value] = ACTIONS(112),
    [anon_sym_SEPARATOR] = ACTIONS(109),
    [anon_sym_separator] = ACTIONS(109),
    [anon_sym_Separator] = ACTIONS(109),
    [anon_sym_DASH] = ACTIONS(119),
    [anon_sym_TILDE] = ACTIONS(122),
    [anon_sym_PLUS] = ACTIONS(122),
    [anon_sym_NOT] = ACTIONS(119),
    [anon_sym_not] = ACTIONS(119),
    [anon_sym_Not] = ACTIONS(119),
    [anon_sym_LPAREN] = ACTIONS(125),
    [sym_number_literal] = ACTIONS(109),
    [sym_file_name] = ACTIONS(109),
    [anon_sym_DQUOTE] = ACTIONS(128),
    [anon_sym_L_DQUOTE] = ACTIONS(128),
    [anon_sym_l_DQUOTE] = ACTIONS(128),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(131),
    [aux_sym_preproc_define_token1] = ACTIONS(134),
    [aux_sym_preproc_directive_token1] = ACTIONS(137),
  },
  [9] = {
    [sym_statement] = STATE(8),
    [sym__expression] = STATE(4),
    [sym_unary_expression] = STATE(4),
    [sym_binary_expression] = STATE(4),
    [sym_parenthesized_expression] = STATE(4),
    [sym_string_literal] = STATE(4),
    [sym__preproc] = STATE(8),
    [sym_preproc_include] = STATE(8),
    [sym_preproc_define] = STATE(8),
    [sym_preproc_directive] = STATE(8),
    [aux_sym_block_repeat1] = STATE(8),
    [sym_identifier] = ACTIONS(91),
    [anon_sym_ICON] = ACTIONS(93),
    [anon_sym_icon] = ACTIONS(93),
    [anon_sym_Icon] = ACTIONS(93),
    [anon_sym_END] = ACTIONS(140),
    [anon_sym_end] = ACTIONS(140),
    [anon_sym_End] = ACTIONS(140),
    [anon_sym_RBRACE] = ACTIONS(142),
    [anon_sym_AUTO3STATE] = ACTIONS(93),
    [anon_sym_auto3state] = ACTIONS(93),
    [anon_sym_Auto3state] = ACTIONS(93),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(93),
    [anon_sym_autocheckbox] = ACTIONS(93),
    [anon_sym_Autocheckbox] = ACTIONS(93),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(93),
    [anon_sym_autoradiobutton] = ACTIONS(93),
    [anon_sym_Autoradiobutton] = ACTIONS(93),
    [anon_sym_BLOCK] = ACTIONS(93),
    [anon_sym_block] = ACTIONS(93),
    [anon_sym_Block] = ACTIONS(93),
    [anon_sym_BUTTON] = ACTIONS(93),
    [anon_sym_button] = ACTIONS(93),
    [anon_sym_Button] = ACTIONS(93),
    [anon_sym_CHECKBOX] = ACTIONS(93),
    [anon_sym_checkbox] = ACTIONS(93),
    [anon_sym_Checkbox] = ACTIONS(93),
    [anon_sym_COMBOBOX] = ACTIONS(93),
    [anon_sym_combobox] = ACTIONS(93),
    [anon_sym_Combobox] = ACTIONS(93),
    [anon_sym_CONTROL] = ACTIONS(93),
    [anon_sym_control] = ACTIONS(93),
    [anon_sym_Control] = ACTIONS(93),
    [anon_sym_CTEXT] = ACTIONS(93),
    [anon_sym_ctext] = ACTIONS(93),
    [anon_sym_Ctext] = ACTIONS(93),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(93),
    [anon_sym_defpushbutton] = ACTIONS(93),
    [anon_sym_Defpushbutton] = ACTIONS(93),
    [anon_sym_EDITTEXT] = ACTIONS(93),
    [anon_sym_edittext] = ACTIONS(93),
    [anon_sym_Edittext] = ACTIONS(93),
    [anon_sym_GROUPBOX] = ACTIONS(93),
    [anon_sym_groupbox] = ACTIONS(93),
    [anon_sym_Groupbox] = ACTIONS(93),
    [anon_sym_LISTBOX] = ACTIONS(93),
    [anon_sym_listbox] = ACTIONS(93),
    [anon_sym_Listbox] = ACTIONS(93),
    [anon_sym_LTEXT] = ACTIONS(93),
    [anon_sym_ltext] = ACTIONS(93),
    [anon_sym_Ltext] = ACTIONS(93),
    [anon_sym_MENUITEM] = ACTIONS(93),
    [anon_sym_menuitem] = ACTIONS(93),
    [anon_sym_Menuitem] = ACTIONS(93),
    [anon_sym_POPUP] = ACTIONS(93),
    [anon_sym_popup] = ACTIONS(93),
    [anon_sym_Popup] = ACTIONS(93),
    [anon_sym_PUSHBOX] = ACTIONS(93),
    [anon_sym_pushbox] = ACTIONS(93),
    [anon_sym_Pushbox] = ACTIONS(93),
    [anon_sym_PUSHBUTTON] = ACTIONS(93),
    [anon_sym_pushbutton] = ACTIONS(93),
    [anon_sym_Pushbutton] = ACTIONS(93),
    [anon_sym_RADIOBUTTON] = ACTIONS(93),
    [anon_sym_radiobutton] = ACTIONS(93),
    [anon_sym_Radiobutton] = ACTIONS(93),
    [anon_sym_RTEXT] = ACTIONS(93),
    [anon_sym_rtext] = ACTIONS(93),
    [anon_sym_Rtext] = ACTIONS(93),
    [anon_sym_SCROLLBAR] = ACTIONS(93),
    [anon_sym_scrollbar] = ACTIONS(93),
    [anon_sym_Scrollbar] = ACTIONS(93),
    [anon_sym_STATE3] = ACTIONS(93),
    [anon_sym_state3] = ACTIONS(93),
    [anon_sym_State3] = ACTIONS(93),
    [anon_sym_VALUE] = ACTIONS(93),
    [anon_sym_value] = ACTIONS(93),
    [anon_sym_Value] = ACTIONS(93),
    [anon_sym_SEPARATOR] = ACTIONS(91),
    [anon_sym_separator] = ACTIONS(91),
    [anon_sym_Separator] = ACTIONS(91),
    [anon_sym_DASH] = ACTIONS(71),
    [anon_sym_TILDE] = ACTIONS(67),
    [anon_sym_PLUS] = ACTIONS(67),
    [anon_sym_NOT] = ACTIONS(71),
    [anon_sym_not] = ACTIONS(71),
    [anon_sym_Not] = ACTIONS(71),
    [anon_sym_LPAREN] = ACTIONS(81),
    [sym_number_literal] = ACTIONS(91),
    [sym_file_name] = ACTIONS(91),
    [anon_sym_DQUOTE] = ACTIONS(83),
    [anon_sym_L_DQUOTE] = ACTIONS(83),
    [anon_sym_l_DQUOTE] = ACTIONS(83),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(99),
    [aux_sym_preproc_define_token1] = ACTIONS(101),
    [aux_sym_preproc_directive_token1] = ACTIONS(103),
  },
  [10] = {
    [sym_statement] = STATE(9),
    [sym__expression] = STATE(4),
    [sym_unary_expression] = STATE(4),
    [sym_binary_expression] = STATE(4),
    [sym_parenthesized_expression] = STATE(4),
    [sym_string_literal] = STATE(4),
    [sym__preproc] = STATE(9),
    [sym_preproc_include] = STATE(9),
    [sym_preproc_define] = STATE(9),
    [sym_preproc_directive] = STATE(9),
    [aux_sym_block_repeat1] = STATE(9),
    [sym_identifier] = ACTIONS(91),
    [anon_sym_ICON] = ACTIONS(93),
    [anon_sym_icon] = ACTIONS(93),
    [anon_sym_Icon] = ACTIONS(93),
    [anon_sym_END] = ACTIONS(144),
    [anon_sym_end] = ACTIONS(144),
    [anon_sym_End] = ACTIONS(144),
    [anon_sym_RBRACE] = ACTIONS(146),
    [anon_sym_AUTO3STATE] = ACTIONS(93),
    [anon_sym_auto3state] = ACTIONS(93),
    [anon_sym_Auto3state] = ACTIONS(93),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(93),
    [anon_sym_autocheckbox] = ACTIONS(93),
    [anon_sym_Autocheckbox] = ACTIONS(93),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(93),
    [anon_sym_autoradiobutton] = ACTIONS(93),
    [anon_sym_Autoradiobutton] = ACTIONS(93),
    [anon_sym_BLOCK] = ACTIONS(93),
    [anon_sym_block] = ACTIONS(93),
    [anon_sym_Block] = ACTIONS(93),
    [anon_sym_BUTTON] = ACTIONS(93),
    [anon_sym_button] = ACTIONS(93),
    [anon_sym_Button] = ACTIONS(93),
    [anon_sym_CHECKBOX] = ACTIONS(93),
    [anon_sym_checkbox] = ACTIONS(93),
    [anon_sym_Checkbox] = ACTIONS(93),
    [anon_sym_COMBOBOX] = ACTIONS(93),
    [anon_sym_combobox] = ACTIONS(93),
    [anon_sym_Combobox] = ACTIONS(93),
    [anon_sym_CONTROL] = ACTIONS(93),
    [anon_sym_control] = ACTIONS(93),
    [anon_sym_Control] = ACTIONS(93),
    [anon_sym_CTEXT] = ACTIONS(93),
    [anon_sym_ctext] = ACTIONS(93),
    [anon_sym_Ctext] = ACTIONS(93),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(93),
    [anon_sym_defpushbutton] = ACTIONS(93),
    [anon_sym_Defpushbutton] = ACTIONS(93),
    [anon_sym_EDITTEXT] = ACTIONS(93),
    [anon_sym_edittext] = ACTIONS(93),
    [anon_sym_Edittext] = ACTIONS(93),
    [anon_sym_GROUPBOX] = ACTIONS(93),
    [anon_sym_groupbox] = ACTIONS(93),
    [anon_sym_Groupbox] = ACTIONS(93),
    [anon_sym_LISTBOX] = ACTIONS(93),
    [anon_sym_listbox] = ACTIONS(93),
    [anon_sym_Listbox] = ACTIONS(93),
    [anon_sym_LTEXT] = ACTIONS(93),
    [anon_sym_ltext] = ACTIONS(93),
    [anon_sym_Ltext] = ACTIONS(93),
    [anon_sym_MENUITEM] = ACTIONS(93),
    [anon_sym_menuitem] = ACTIONS(93),
    [anon_sym_Menuitem] = ACTIONS(93),
    [anon_sym_POPUP] = ACTIONS(93),
    [anon_sym_popup] = ACTIONS(93),
    [anon_sym_Popup] = ACTIONS(93),
    [anon_sym_PUSHBOX] = ACTIONS(93),
    [anon_sym_pushbox] = ACTIONS(93),
    [anon_sym_Pushbox] = ACTIONS(93),
    [anon_sym_PUSHBUTTON] = ACTIONS(93),
    [anon_sym_pushbutton] = ACTIONS(93),
    [anon_sym_Pushbutton] = ACTIONS(93),
    [anon_sym_RADIOBUTTON] = ACTIONS(93),
    [anon_sym_radiobutton] = ACTIONS(93),
    [anon_sym_Radiobutton] = ACTIONS(93),
    [anon_sym_RTEXT] = ACTIONS(93),
    [anon_sym_rtext] = ACTIONS(93),
    [anon_sym_Rtext] = ACTIONS(93),
    [anon_sym_SCROLLBAR] = ACTIONS(93),
    [anon_sym_scrollbar] = ACTIONS(93),
    [anon_sym_Scrollbar] = ACTIONS(93),
    [anon_sym_STATE3] = ACTIONS(93),
    [anon_sym_state3] = ACTIONS(93),
    [anon_sym_State3] = ACTIONS(93),
    [anon_sym_VALUE] = ACTIONS(93),
    [anon_sym_value] = ACTIONS(93),
    [anon_sym_Value] = ACTIONS(93),
    [anon_sym_SEPARATOR] = ACTIONS(91),
    [anon_sym_separator] = ACTIONS(91),
    [anon_sym_Separator] = ACTIONS(91),
    [anon_sym_DASH] = ACTIONS(71),
    [anon_sym_TILDE] = ACTIONS(67),
    [anon_sym_PLUS] = ACTIONS(67),
    [anon_sym_NOT] = ACTIONS(71),
    [anon_sym_not] = ACTIONS(71),
    [anon_sym_Not] = ACTIONS(71),
    [anon_sym_LPAREN] = ACTIONS(81),
    [sym_number_literal] = ACTIONS(91),
    [sym_file_name] = ACTIONS(91),
    [anon_sym_DQUOTE] = ACTIONS(83),
    [anon_sym_L_DQUOTE] = ACTIONS(83),
    [anon_sym_l_DQUOTE] = ACTIONS(83),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(99),
    [aux_sym_preproc_define_token1] = ACTIONS(101),
    [aux_sym_preproc_directive_token1] = ACTIONS(103),
  },
  [11] = {
    [aux_sym_arguments_repeat1] = STATE(27),
    [sym_identifier] = ACTIONS(148),
    [anon_sym_ICON] = ACTIONS(148),
    [anon_sym_icon] = ACTIONS(148),
    [anon_sym_Icon] = ACTIONS(148),
    [anon_sym_BEGIN] = ACTIONS(148),
    [anon_sym_begin] = ACTIONS(148),
    [anon_sym_Begin] = ACTIONS(148),
    [anon_sym_LBRACE] = ACTIONS(150),
    [anon_sym_END] = ACTIONS(148),
    [anon_sym_end] = ACTIONS(148),
    [anon_sym_End] = ACTIONS(148),
    [anon_sym_RBRACE] = ACTIONS(150),
    [anon_sym_AUTO3STATE] = ACTIONS(148),
    [anon_sym_auto3state] = ACTIONS(148),
    [anon_sym_Auto3state] = ACTIONS(148),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(148),
    [anon_sym_autocheckbox] = ACTIONS(148),
    [anon_sym_Autocheckbox] = ACTIONS(148),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(148),
    [anon_sym_autoradiobutton] = ACTIONS(148),
    [anon_sym_Autoradiobutton] = ACTIONS(148),
    [anon_sym_BLOCK] = ACTIONS(148),
    [anon_sym_block] = ACTIONS(148),
    [anon_sym_Block] = ACTIONS(148),
    [anon_sym_BUTTON] = ACTIONS(148),
    [anon_sym_button] = ACTIONS(148),
    [anon_sym_Button] = ACTIONS(148),
    [anon_sym_CHECKBOX] = ACTIONS(148),
    [anon_sym_checkbox] = ACTIONS(148),
    [anon_sym_Checkbox] = ACTIONS(148),
    [anon_sym_COMBOBOX] = ACTIONS(148),
    [anon_sym_combobox] = ACTIONS(148),
    [anon_sym_Combobox] = ACTIONS(148),
    [anon_sym_CONTROL] = ACTIONS(148),
    [anon_sym_control] = ACTIONS(148),
    [anon_sym_Control] = ACTIONS(148),
    [anon_sym_CTEXT] = ACTIONS(148),
    [anon_sym_ctext] = ACTIONS(148),
    [anon_sym_Ctext] = ACTIONS(148),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(148),
    [anon_sym_defpushbutton] = ACTIONS(148),
    [anon_sym_Defpushbutton] = ACTIONS(148),
    [anon_sym_EDITTEXT] = ACTIONS(148),
    [anon_sym_edittext] = ACTIONS(148),
    [anon_sym_Edittext] = ACTIONS(148),
    [anon_sym_GROUPBOX] = ACTIONS(148),
    [anon_sym_groupbox] = ACTIONS(148),
    [anon_sym_Groupbox] = ACTIONS(148),
    [anon_sym_LISTBOX] = ACTIONS(148),
    [anon_sym_listbox] = ACTIONS(148),
    [anon_sym_Listbox] = ACTIONS(148),
    [anon_sym_LTEXT] = ACTIONS(148),
    [anon_sym_ltext] = ACTIONS(148),
    [anon_sym_Ltext] = ACTIONS(148),
    [anon_sym_MENUITEM] = ACTIONS(148),
    [anon_sym_menuitem] = ACTIONS(148),
    [anon_sym_Menuitem] = ACTIONS(148),
    [anon_sym_POPUP] = ACTIONS(148),
    [anon_sym_popup] = ACTIONS(148),
    [anon_sym_Popup] = ACTIONS(148),
    [anon_sym_PUSHBOX] = ACTIONS(148),
    [anon_sym_pushbox] = ACTIONS(148),
    [anon_sym_Pushbox] = ACTIONS(148),
    [anon_sym_PUSHBUTTON] = ACTIONS(148),
    [anon_sym_pushbutton] = ACTIONS(148),
    [anon_sym_Pushbutton] = ACTIONS(148),
    [anon_sym_RADIOBUTTON] = ACTIONS(148),
    [anon_sym_radiobutton] = ACTIONS(148),
    [anon_sym_Radiobutton] = ACTIONS(148),
    [anon_sym_RTEXT] = ACTIONS(148),
    [anon_sym_rtext] = ACTIONS(148),
    [anon_sym_Rtext] = ACTIONS(148),
    [anon_sym_SCROLLBAR] = ACTIONS(148),
    [anon_sym_scrollbar] = ACTIONS(148),
    [anon_sym_Scrollbar] = ACTIONS(148),
    [anon_sym_STATE3] = ACTIONS(148),
    [anon_sym_state3] = ACTIONS(148),
    [anon_sym_State3] = ACTIONS(148),
    [anon_sym_VALUE] = ACTIONS(148),
    [anon_sym_value] = ACTIONS(148),
    [anon_sym_Value] = ACTIONS(148),
    [anon_sym_COMMA] = ACTIONS(152),
    [anon_sym_SEPARATOR] = ACTIONS(148),
    [anon_sym_separator] = ACTIONS(148),
    [anon_sym_Separator] = ACTIONS(148),
    [anon_sym_DASH] = ACTIONS(154),
    [anon_sym_TILDE] = ACTIONS(150),
    [anon_sym_PLUS] = ACTIONS(156),
    [anon_sym_NOT] = ACTIONS(148),
    [anon_sym_not] = ACTIONS(148),
    [anon_sym_Not] = ACTIONS(148),
    [anon_sym_PIPE] = ACTIONS(73),
    [anon_sym_AMP] = ACTIONS(75),
    [anon_sym_STAR] = ACTIONS(77),
    [anon_sym_SLASH] = ACTIONS(79),
    [anon_sym_LPAREN] = ACTIONS(150),
    [sym_number_literal] = ACTIONS(148),
    [sym_file_name] = ACTIONS(148),
    [anon_sym_DQUOTE] = ACTIONS(150),
    [anon_sym_L_DQUOTE] = ACTIONS(150),
    [anon_sym_l_DQUOTE] = ACTIONS(150),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(150),
    [aux_sym_preproc_define_token1] = ACTIONS(150),
    [aux_sym_preproc_directive_token1] = ACTIONS(148),
  },
  [12] = {
    [sym_identifier] = ACTIONS(158),
    [anon_sym_ICON] = ACTIONS(158),
    [anon_sym_icon] = ACTIONS(158),
    [anon_sym_Icon] = ACTIONS(158),
    [anon_sym_BEGIN] = ACTIONS(158),
    [anon_sym_begin] = ACTIONS(158),
    [anon_sym_Begin] = ACTIONS(158),
    [anon_sym_LBRACE] = ACTIONS(160),
    [anon_sym_END] = ACTIONS(158),
    [anon_sym_end] = ACTIONS(158),
    [anon_sym_End] = ACTIONS(158),
    [anon_sym_RBRACE] = ACTIONS(160),
    [anon_sym_AUTO3STATE] = ACTIONS(158),
    [anon_sym_auto3state] = ACTIONS(158),
    [anon_sym_Auto3state] = ACTIONS(158),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(158),
    [anon_sym_autocheckbox] = ACTIONS(158),
    [anon_sym_Autocheckbox] = ACTIONS(158),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(158),
    [anon_sym_autoradiobutton] = ACTIONS(158),
    [anon_sym_Autoradiobutton] = ACTIONS(158),
    [anon_sym_BLOCK] = ACTIONS(158),
    [anon_sym_block] = ACTIONS(158),
    [anon_sym_Block] = ACTIONS(158),
    [anon_sym_BUTTON] = ACTIONS(158),
    [anon_sym_button] = ACTIONS(158),
    [anon_sym_Button] = ACTIONS(158),
    [anon_sym_CHECKBOX] = ACTIONS(158),
    [anon_sym_checkbox] = ACTIONS(158),
    [anon_sym_Checkbox] = ACTIONS(158),
    [anon_sym_COMBOBOX] = ACTIONS(158),
    [anon_sym_combobox] = ACTIONS(158),
    [anon_sym_Combobox] = ACTIONS(158),
    [anon_sym_CONTROL] = ACTIONS(158),
    [anon_sym_control] = ACTIONS(158),
    [anon_sym_Control] = ACTIONS(158),
    [anon_sym_CTEXT] = ACTIONS(158),
    [anon_sym_ctext] = ACTIONS(158),
    [anon_sym_Ctext] = ACTIONS(158),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(158),
    [anon_sym_defpushbutton] = ACTIONS(158),
    [anon_sym_Defpushbutton] = ACTIONS(158),
    [anon_sym_EDITTEXT] = ACTIONS(158),
    [anon_sym_edittext] = ACTIONS(158),
    [anon_sym_Edittext] = ACTIONS(158),
    [anon_sym_GROUPBOX] = ACTIONS(158),
    [anon_sym_groupbox] = ACTIONS(158),
    [anon_sym_Groupbox] = ACTIONS(158),
    [anon_sym_LISTBOX] = ACTIONS(158),
    [anon_sym_listbox] = ACTIONS(158),
    [anon_sym_Listbox] = ACTIONS(158),
    [anon_sym_LTEXT] = ACTIONS(158),
    [anon_sym_ltext] = ACTIONS(158),
    [anon_sym_Ltext] = ACTIONS(158),
    [anon_sym_MENUITEM] = ACTIONS(158),
    [anon_sym_menuitem] = ACTIONS(158),
    [anon_sym_Menuitem] = ACTIONS(158),
    [anon_sym_POPUP] = ACTIONS(158),
    [anon_sym_popup] = ACTIONS(158),
    [anon_sym_Popup] = ACTIONS(158),
    [anon_sym_PUSHBOX] = ACTIONS(158),
    [anon_sym_pushbox] = ACTIONS(158),
    [anon_sym_Pushbox] = ACTIONS(158),
    [anon_sym_PUSHBUTTON] = ACTIONS(158),
    [anon_sym_pushbutton] = ACTIONS(158),
    [anon_sym_Pushbutton] = ACTIONS(158),
    [anon_sym_RADIOBUTTON] = ACTIONS(158),
    [anon_sym_radiobutton] = ACTIONS(158),
    [anon_sym_Radiobutton] = ACTIONS(158),
    [anon_sym_RTEXT] = ACTIONS(158),
    [anon_sym_rtext] = ACTIONS(158),
    [anon_sym_Rtext] = ACTIONS(158),
    [anon_sym_SCROLLBAR] = ACTIONS(158),
    [anon_sym_scrollbar] = ACTIONS(158),
    [anon_sym_Scrollbar] = ACTIONS(158),
    [anon_sym_STATE3] = ACTIONS(158),
    [anon_sym_state3] = ACTIONS(158),
    [anon_sym_State3] = ACTIONS(158),
    [anon_sym_VALUE] = ACTIONS(158),
    [anon_sym_value] = ACTIONS(158),
    [anon_sym_Value] = ACTIONS(158),
    [anon_sym_COMMA] = ACTIONS(160),
    [anon_sym_SEPARATOR] = ACTIONS(158),
    [anon_sym_separator] = ACTIONS(158),
    [anon_sym_Separator] = ACTIONS(158),
    [anon_sym_DASH] = ACTIONS(158),
    [anon_sym_TILDE] = ACTIONS(160),
    [anon_sym_PLUS] = ACTIONS(160),
    [anon_sym_NOT] = ACTIONS(158),
    [anon_sym_not] = ACTIONS(158),
    [anon_sym_Not] = ACTIONS(158),
    [anon_sym_PIPE] = ACTIONS(160),
    [anon_sym_AMP] = ACTIONS(160),
    [anon_sym_STAR] = ACTIONS(160),
    [anon_sym_SLASH] = ACTIONS(158),
    [anon_sym_LPAREN] = ACTIONS(160),
    [sym_number_literal] = ACTIONS(158),
    [sym_file_name] = ACTIONS(158),
    [anon_sym_DQUOTE] = ACTIONS(160),
    [anon_sym_L_DQUOTE] = ACTIONS(160),
    [anon_sym_l_DQUOTE] = ACTIONS(160),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(160),
    [aux_sym_preproc_define_token1] = ACTIONS(160),
    [aux_sym_preproc_directive_token1] = ACTIONS(158),
  },
  [13] = {
    [sym_identifier] = ACTIONS(158),
    [anon_sym_ICON] = ACTIONS(158),
    [anon_sym_icon] = ACTIONS(158),
    [anon_sym_Icon] = ACTIONS(158),
    [anon_sym_BEGIN] = ACTIONS(158),
    [anon_sym_begin] = ACTIONS(158),
    [anon_sym_Begin] = ACTIONS(158),
    [anon_sym_LBRACE] = ACTIONS(160),
    [anon_sym_END] = ACTIONS(158),
    [anon_sym_end] = ACTIONS(158),
    [anon_sym_End] = ACTIONS(158),
    [anon_sym_RBRACE] = ACTIONS(160),
    [anon_sym_AUTO3STATE] = ACTIONS(158),
    [anon_sym_auto3state] = ACTIONS(158),
    [anon_sym_Auto3state] = ACTIONS(158),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(158),
    [anon_sym_autocheckbox] = ACTIONS(158),
    [anon_sym_Autocheckbox] = ACTIONS(158),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(158),
    [anon_sym_autoradiobutton] = ACTIONS(158),
    [anon_sym_Autoradiobutton] = ACTIONS(158),
    [anon_sym_BLOCK] = ACTIONS(158),
    [anon_sym_block] = ACTIONS(158),
    [anon_sym_Block] = ACTIONS(158),
    [anon_sym_BUTTON] = ACTIONS(158),
    [anon_sym_button] = ACTIONS(158),
    [anon_sym_Button] = ACTIONS(158),
    [anon_sym_CHECKBOX] = ACTIONS(158),
    [anon_sym_checkbox] = ACTIONS(158),
    [anon_sym_Checkbox] = ACTIONS(158),
    [anon_sym_COMBOBOX] = ACTIONS(158),
    [anon_sym_combobox] = ACTIONS(158),
    [anon_sym_Combobox] = ACTIONS(158),
    [anon_sym_CONTROL] = ACTIONS(158),
    [anon_sym_control] = ACTIONS(158),
    [anon_sym_Control] = ACTIONS(158),
    [anon_sym_CTEXT] = ACTIONS(158),
    [anon_sym_ctext] = ACTIONS(158),
    [anon_sym_Ctext] = ACTIONS(158),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(158),
    [anon_sym_defpushbutton] = ACTIONS(158),
    [anon_sym_Defpushbutton] = ACTIONS(158),
    [anon_sym_EDITTEXT] = ACTIONS(158),
    [anon_sym_edittext] = ACTIONS(158),
    [anon_sym_Edittext] = ACTIONS(158),
    [anon_sym_GROUPBOX] = ACTIONS(158),
    [anon_sym_groupbox] = ACTIONS(158),
    [anon_sym_Groupbox] = ACTIONS(158),
    [anon_sym_LISTBOX] = ACTIONS(158),
    [anon_sym_listbox] = ACTIONS(158),
    [anon_sym_Listbox] = ACTIONS(158),
    [anon_sym_LTEXT] = ACTIONS(158),
    [anon_sym_ltext] = ACTIONS(158),
    [anon_sym_Ltext] = ACTIONS(158),
    [anon_sym_MENUITEM] = ACTIONS(158),
    [anon_sym_menuitem] = ACTIONS(158),
    [anon_sym_Menuitem] = ACTIONS(158),
    [anon_sym_POPUP] = ACTIONS(158),
    [anon_sym_popup] = ACTIONS(158),
    [anon_sym_Popup] = ACTIONS(158),
    [anon_sym_PUSHBOX] = ACTIONS(158),
    [anon_sym_pushbox] = ACTIONS(158),
    [anon_sym_Pushbox] = ACTIONS(158),
    [anon_sym_PUSHBUTTON] = ACTIONS(158),
    [anon_sym_pushbutton] = ACTIONS(158),
    [anon_sym_Pushbutton] = ACTIONS(158),
    [anon_sym_RADIOBUTTON] = ACTIONS(158),
    [anon_sym_radiobutton] = ACTIONS(158),
    [anon_sym_Radiobutton] = ACTIONS(158),
    [anon_sym_RTEXT] = ACTIONS(158),
    [anon_sym_rtext] = ACTIONS(158),
    [anon_sym_Rtext] = ACTIONS(158),
    [anon_sym_SCROLLBAR] = ACTIONS(158),
    [anon_sym_scrollbar] = ACTIONS(158),
    [anon_sym_Scrollbar] = ACTIONS(158),
    [anon_sym_STATE3] = ACTIONS(158),
    [anon_sym_state3] = ACTIONS(158),
    [anon_sym_State3] = ACTIONS(158),
    [anon_sym_VALUE] = ACTIONS(158),
    [anon_sym_value] = ACTIONS(158),
    [anon_sym_Value] = ACTIONS(158),
    [anon_sym_COMMA] = ACTIONS(160),
    [anon_sym_SEPARATOR] = ACTIONS(158),
    [anon_sym_separator] = ACTIONS(158),
    [anon_sym_Separator] = ACTIONS(158),
    [anon_sym_DASH] = ACTIONS(158),
    [anon_sym_TILDE] = ACTIONS(160),
    [anon_sym_PLUS] = ACTIONS(160),
    [anon_sym_NOT] = ACTIONS(158),
    [anon_sym_not] = ACTIONS(158),
    [anon_sym_Not] = ACTIONS(158),
    [anon_sym_PIPE] = ACTIONS(160),
    [anon_sym_AMP] = ACTIONS(160),
    [anon_sym_STAR] = ACTIONS(160),
    [anon_sym_SLASH] = ACTIONS(158),
    [anon_sym_LPAREN] = ACTIONS(160),
    [sym_number_literal] = ACTIONS(158),
    [sym_file_name] = ACTIONS(158),
    [anon_sym_DQUOTE] = ACTIONS(160),
    [anon_sym_L_DQUOTE] = ACTIONS(160),
    [anon_sym_l_DQUOTE] = ACTIONS(160),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(160),
    [aux_sym_preproc_define_token1] = ACTIONS(160),
    [aux_sym_preproc_directive_token1] = ACTIONS(158),
  },
  [14] = {
    [sym_identifier] = ACTIONS(162),
    [anon_sym_ICON] = ACTIONS(162),
    [anon_sym_icon] = ACTIONS(162),
    [anon_sym_Icon] = ACTIONS(162),
    [anon_sym_BEGIN] = ACTIONS(162),
    [anon_sym_begin] = ACTIONS(162),
    [anon_sym_Begin] = ACTIONS(162),
    [anon_sym_LBRACE] = ACTIONS(164),
    [anon_sym_END] = ACTIONS(162),
    [anon_sym_end] = ACTIONS(162),
    [anon_sym_End] = ACTIONS(162),
    [anon_sym_RBRACE] = ACTIONS(164),
    [anon_sym_AUTO3STATE] = ACTIONS(162),
    [anon_sym_auto3state] = ACTIONS(162),
    [anon_sym_Auto3state] = ACTIONS(162),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(162),
    [anon_sym_autocheckbox] = ACTIONS(162),
    [anon_sym_Autocheckbox] = ACTIONS(162),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(162),
    [anon_sym_autoradiobutton] = ACTIONS(162),
    [anon_sym_Autoradiobutton] = ACTIONS(162),
    [anon_sym_BLOCK] = ACTIONS(162),
    [anon_sym_block] = ACTIONS(162),
    [anon_sym_Block] = ACTIONS(162),
    [anon_sym_BUTTON] = ACTIONS(162),
    [anon_sym_button] = ACTIONS(162),
    [anon_sym_Button] = ACTIONS(162),
    [anon_sym_CHECKBOX] = ACTIONS(162),
    [anon_sym_checkbox] = ACTIONS(162),
    [anon_sym_Checkbox] = ACTIONS(162),
    [anon_sym_COMBOBOX] = ACTIONS(162),
    [anon_sym_combobox] = ACTIONS(162),
    [anon_sym_Combobox] = ACTIONS(162),
    [anon_sym_CONTROL] = ACTIONS(162),
    [anon_sym_control] = ACTIONS(162),
    [anon_sym_Control] = ACTIONS(162),
    [anon_sym_CTEXT] = ACTIONS(162),
    [anon_sym_ctext] = ACTIONS(162),
    [anon_sym_Ctext] = ACTIONS(162),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(162),
    [anon_sym_defpushbutton] = ACTIONS(162),
    [anon_sym_Defpushbutton] = ACTIONS(162),
    [anon_sym_EDITTEXT] = ACTIONS(162),
    [anon_sym_edittext] = ACTIONS(162),
    [anon_sym_Edittext] = ACTIONS(162),
    [anon_sym_GROUPBOX] = ACTIONS(162),
    [anon_sym_groupbox] = ACTIONS(162),
    [anon_sym_Groupbox] = ACTIONS(162),
    [anon_sym_LISTBOX] = ACTIONS(162),
    [anon_sym_listbox] = ACTIONS(162),
    [anon_sym_Listbox] = ACTIONS(162),
    [anon_sym_LTEXT] = ACTIONS(162),
    [anon_sym_ltext] = ACTIONS(162),
    [anon_sym_Ltext] = ACTIONS(162),
    [anon_sym_MENUITEM] = ACTIONS(162),
    [anon_sym_menuitem] = ACTIONS(162),
    [anon_sym_Menuitem] = ACTIONS(162),
    [anon_sym_POPUP] = ACTIONS(162),
    [anon_sym_popup] = ACTIONS(162),
    [anon_sym_Popup] = ACTIONS(162),
    [anon_sym_PUSHBOX] = ACTIONS(162),
    [anon_sym_pushbox] = ACTIONS(162),
    [anon_sym_Pushbox] = ACTIONS(162),
    [anon_sym_PUSHBUTTON] = ACTIONS(162),
    [anon_sym_pushbutton] = ACTIONS(162),
    [anon_sym_Pushbutton] = ACTIONS(162),
    [anon_sym_RADIOBUTTON] = ACTIONS(162),
    [anon_sym_radiobutton] = ACTIONS(162),
    [anon_sym_Radiobutton] = ACTIONS(162),
    [anon_sym_RTEXT] = ACTIONS(162),
    [anon_sym_rtext] = ACTIONS(162),
    [anon_sym_Rtext] = ACTIONS(162),
    [anon_sym_SCROLLBAR] = ACTIONS(162),
    [anon_sym_scrollbar] = ACTIONS(162),
    [anon_sym_Scrollbar] = ACTIONS(162),
    [anon_sym_STATE3] = ACTIONS(162),
    [anon_sym_state3] = ACTIONS(162),
    [anon_sym_State3] = ACTIONS(162),
    [anon_sym_VALUE] = ACTIONS(162),
    [anon_sym_value] = ACTIONS(162),
    [anon_sym_Value] = ACTIONS(162),
    [anon_sym_COMMA] = ACTIONS(164),
    [anon_sym_SEPARATOR] = ACTIONS(162),
    [anon_sym_separator] = ACTIONS(162),
    [anon_sym_Separator] = ACTIONS(162),
    [anon_sym_DASH] = ACTIONS(162),
    [anon_sym_TILDE] = ACTIONS(164),
    [anon_sym_PLUS] = ACTIONS(164),
    [anon_sym_NOT] = ACTIONS(162),
    [anon_sym_not] = ACTIONS(162),
    [anon_sym_Not] = ACTIONS(162),
    [anon_sym_PIPE] = ACTIONS(164),
    [anon_sym_AMP] = ACTIONS(164),
    [anon_sym_STAR] = ACTIONS(164),
    [anon_sym_SLASH] = ACTIONS(162),
    [anon_sym_LPAREN] = ACTIONS(164),
    [sym_number_literal] = ACTIONS(162),
    [sym_file_name] = ACTIONS(162),
    [anon_sym_DQUOTE] = ACTIONS(164),
    [anon_sym_L_DQUOTE] = ACTIONS(164),
    [anon_sym_l_DQUOTE] = ACTIONS(164),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(164),
    [aux_sym_preproc_define_token1] = ACTIONS(164),
    [aux_sym_preproc_directive_token1] = ACTIONS(162),
  },
  [15] = {
    [sym_resource_attribute] = STATE(15),
    [aux_sym_resource_declaration_repeat1] = STATE(15),
    [ts_builtin_sym_end] = ACTIONS(166),
    [sym_identifier] = ACTIONS(168),
    [anon_sym_FONT] = ACTIONS(168),
    [anon_sym_font] = ACTIONS(168),
    [anon_sym_Font] = ACTIONS(168),
    [anon_sym_MENU] = ACTIONS(168),
    [anon_sym_menu] = ACTIONS(168),
    [anon_sym_Menu] = ACTIONS(168),
    [anon_sym_PRELOAD] = ACTIONS(170),
    [anon_sym_preload] = ACTIONS(170),
    [anon_sym_Preload] = ACTIONS(170),
    [anon_sym_LOADONCALL] = ACTIONS(170),
    [anon_sym_loadoncall] = ACTIONS(170),
    [anon_sym_Loadoncall] = ACTIONS(170),
    [anon_sym_FIXED] = ACTIONS(170),
    [anon_sym_fixed] = ACTIONS(170),
    [anon_sym_Fixed] = ACTIONS(170),
    [anon_sym_MOVEABLE] = ACTIONS(170),
    [anon_sym_moveable] = ACTIONS(170),
    [anon_sym_Moveable] = ACTIONS(170),
    [anon_sym_DISCARDABLE] = ACTIONS(170),
    [anon_sym_discardable] = ACTIONS(170),
    [anon_sym_Discardable] = ACTIONS(170),
    [anon_sym_PURE] = ACTIONS(170),
    [anon_sym_pure] = ACTIONS(170),
    [anon_sym_Pure] = ACTIONS(170),
    [anon_sym_IMPURE] = ACTIONS(170),
    [anon_sym_impure] = ACTIONS(170),
    [anon_sym_Impure] = ACTIONS(170),
    [anon_sym_SHARED] = ACTIONS(170),
    [anon_sym_shared] = ACTIONS(170),
    [anon_sym_Shared] = ACTIONS(170),
    [anon_sym_NONSHARED] = ACTIONS(170),
    [anon_sym_nonshared] = ACTIONS(170),
    [anon_sym_Nonshared] = ACTIONS(170),
    [anon_sym_STRINGTABLE] = ACTIONS(168),
    [anon_sym_stringtable] = ACTIONS(168),
    [anon_sym_Stringtable] = ACTIONS(168),
    [anon_sym_LANGUAGE] = ACTIONS(168),
    [anon_sym_language] = ACTIONS(168),
    [anon_sym_Language] = ACTIONS(168),
    [anon_sym_VERSION] = ACTIONS(168),
    [anon_sym_version] = ACTIONS(168),
    [anon_sym_Version] = ACTIONS(168),
    [anon_sym_CHARACTERISTICS] = ACTIONS(168),
    [anon_sym_characteristics] = ACTIONS(168),
    [anon_sym_Characteristics] = ACTIONS(168),
    [anon_sym_CAPTION] = ACTIONS(168),
    [anon_sym_caption] = ACTIONS(168),
    [anon_sym_Caption] = ACTIONS(168),
    [anon_sym_CLASS] = ACTIONS(168),
    [anon_sym_class] = ACTIONS(168),
    [anon_sym_Class] = ACTIONS(168),
    [anon_sym_EXSTYLE] = ACTIONS(168),
    [anon_sym_exstyle] = ACTIONS(168),
    [anon_sym_Exstyle] = ACTIONS(168),
    [anon_sym_STYLE] = ACTIONS(168),
    [anon_sym_style] = ACTIONS(168),
    [anon_sym_Style] = ACTIONS(168),
    [anon_sym_FILEVERSION] = ACTIONS(168),
    [anon_sym_fileversion] = ACTIONS(168),
    [anon_sym_Fileversion] = ACTIONS(168),
    [anon_sym_PRODUCTVERSION] = ACTIONS(168),
    [anon_sym_productversion] = ACTIONS(168),
    [anon_sym_Productversion] = ACTIONS(168),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(168),
    [anon_sym_fileflagsmask] = ACTIONS(168),
    [anon_sym_Fileflagsmask] = ACTIONS(168),
    [anon_sym_FILEFLAGS] = ACTIONS(168),
    [anon_sym_fileflags] = ACTIONS(168),
    [anon_sym_Fileflags] = ACTIONS(168),
    [anon_sym_FILEOS] = ACTIONS(168),
    [anon_sym_fileos] = ACTIONS(168),
    [anon_sym_Fileos] = ACTIONS(168),
    [anon_sym_FILETYPE] = ACTIONS(168),
    [anon_sym_filetype] = ACTIONS(168),
    [anon_sym_Filetype] = ACTIONS(168),
    [anon_sym_FILESUBTYPE] = ACTIONS(168),
    [anon_sym_filesubtype] = ACTIONS(168),
    [anon_sym_Filesubtype] = ACTIONS(168),
    [anon_sym_BEGIN] = ACTIONS(168),
    [anon_sym_begin] = ACTIONS(168),
    [anon_sym_Begin] = ACTIONS(168),
    [anon_sym_LBRACE] = ACTIONS(166),
    [anon_sym_SEPARATOR] = ACTIONS(168),
    [anon_sym_separator] = ACTIONS(168),
    [anon_sym_Separator] = ACTIONS(168),
    [anon_sym_DASH] = ACTIONS(168),
    [anon_sym_TILDE] = ACTIONS(166),
    [anon_sym_PLUS] = ACTIONS(166),
    [anon_sym_NOT] = ACTIONS(168),
    [anon_sym_not] = ACTIONS(168),
    [anon_sym_Not] = ACTIONS(168),
    [anon_sym_LPAREN] = ACTIONS(166),
    [sym_number_literal] = ACTIONS(168),
    [sym_file_name] = ACTIONS(168),
    [anon_sym_DQUOTE] = ACTIONS(166),
    [anon_sym_L_DQUOTE] = ACTIONS(166),
    [anon_sym_l_DQUOTE] = ACTIONS(166),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(166),
    [aux_sym_preproc_define_token1] = ACTIONS(166),
    [aux_sym_preproc_directive_token1] = ACTIONS(168),
  },
  [16] = {
    [sym_identifier] = ACTIONS(173),
    [anon_sym_ICON] = ACTIONS(173),
    [anon_sym_icon] = ACTIONS(173),
    [anon_sym_Icon] = ACTIONS(173),
    [anon_sym_BEGIN] = ACTIONS(173),
    [anon_sym_begin] = ACTIONS(173),
    [anon_sym_Begin] = ACTIONS(173),
    [anon_sym_LBRACE] = ACTIONS(175),
    [anon_sym_END] = ACTIONS(173),
    [anon_sym_end] = ACTIONS(173),
    [anon_sym_End] = ACTIONS(173),
    [anon_sym_RBRACE] = ACTIONS(175),
    [anon_sym_AUTO3STATE] = ACTIONS(173),
    [anon_sym_auto3state] = ACTIONS(173),
    [anon_sym_Auto3state] = ACTIONS(173),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(173),
    [anon_sym_autocheckbox] = ACTIONS(173),
    [anon_sym_Autocheckbox] = ACTIONS(173),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(173),
    [anon_sym_autoradiobutton] = ACTIONS(173),
    [anon_sym_Autoradiobutton] = ACTIONS(173),
    [anon_sym_BLOCK] = ACTIONS(173),
    [anon_sym_block] = ACTIONS(173),
    [anon_sym_Block] = ACTIONS(173),
    [anon_sym_BUTTON] = ACTIONS(173),
    [anon_sym_button] = ACTIONS(173),
    [anon_sym_Button] = ACTIONS(173),
    [anon_sym_CHECKBOX] = ACTIONS(173),
    [anon_sym_checkbox] = ACTIONS(173),
    [anon_sym_Checkbox] = ACTIONS(173),
    [anon_sym_COMBOBOX] = ACTIONS(173),
    [anon_sym_combobox] = ACTIONS(173),
    [anon_sym_Combobox] = ACTIONS(173),
    [anon_sym_CONTROL] = ACTIONS(173),
    [anon_sym_control] = ACTIONS(173),
    [anon_sym_Control] = ACTIONS(173),
    [anon_sym_CTEXT] = ACTIONS(173),
    [anon_sym_ctext] = ACTIONS(173),
    [anon_sym_Ctext] = ACTIONS(173),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(173),
    [anon_sym_defpushbutton] = ACTIONS(173),
    [anon_sym_Defpushbutton] = ACTIONS(173),
    [anon_sym_EDITTEXT] = ACTIONS(173),
    [anon_sym_edittext] = ACTIONS(173),
    [anon_sym_Edittext] = ACTIONS(173),
    [anon_sym_GROUPBOX] = ACTIONS(173),
    [anon_sym_groupbox] = ACTIONS(173),
    [anon_sym_Groupbox] = ACTIONS(173),
    [anon_sym_LISTBOX] = ACTIONS(173),
    [anon_sym_listbox] = ACTIONS(173),
    [anon_sym_Listbox] = ACTIONS(173),
    [anon_sym_LTEXT] = ACTIONS(173),
    [anon_sym_ltext] = ACTIONS(173),
    [anon_sym_Ltext] = ACTIONS(173),
    [anon_sym_MENUITEM] = ACTIONS(173),
    [anon_sym_menuitem] = ACTIONS(173),
    [anon_sym_Menuitem] = ACTIONS(173),
    [anon_sym_POPUP] = ACTIONS(173),
    [anon_sym_popup] = ACTIONS(173),
    [anon_sym_Popup] = ACTIONS(173),
    [anon_sym_PUSHBOX] = ACTIONS(173),
    [anon_sym_pushbox] = ACTIONS(173),
    [anon_sym_Pushbox] = ACTIONS(173),
    [anon_sym_PUSHBUTTON] = ACTIONS(173),
    [anon_sym_pushbutton] = ACTIONS(173),
    [anon_sym_Pushbutton] = ACTIONS(173),
    [anon_sym_RADIOBUTTON] = ACTIONS(173),
    [anon_sym_radiobutton] = ACTIONS(173),
    [anon_sym_Radiobutton] = ACTIONS(173),
    [anon_sym_RTEXT] = ACTIONS(173),
    [anon_sym_rtext] = ACTIONS(173),
    [anon_sym_Rtext] = ACTIONS(173),
    [anon_sym_SCROLLBAR] = ACTIONS(173),
    [anon_sym_scrollbar] = ACTIONS(173),
    [anon_sym_Scrollbar] = ACTIONS(173),
    [anon_sym_STATE3] = ACTIONS(173),
    [anon_sym_state3] = ACTIONS(173),
    [anon_sym_State3] = ACTIONS(173),
    [anon_sym_VALUE] = ACTIONS(173),
    [anon_sym_value] = ACTIONS(173),
    [anon_sym_Value] = ACTIONS(173),
    [anon_sym_COMMA] = ACTIONS(175),
    [anon_sym_SEPARATOR] = ACTIONS(173),
    [anon_sym_separator] = ACTIONS(173),
    [anon_sym_Separator] = ACTIONS(173),
    [anon_sym_DASH] = ACTIONS(154),
    [anon_sym_TILDE] = ACTIONS(175),
    [anon_sym_PLUS] = ACTIONS(156),
    [anon_sym_NOT] = ACTIONS(173),
    [anon_sym_not] = ACTIONS(173),
    [anon_sym_Not] = ACTIONS(173),
    [anon_sym_PIPE] = ACTIONS(73),
    [anon_sym_AMP] = ACTIONS(75),
    [anon_sym_STAR] = ACTIONS(77),
    [anon_sym_SLASH] = ACTIONS(79),
    [anon_sym_LPAREN] = ACTIONS(175),
    [sym_number_literal] = ACTIONS(173),
    [sym_file_name] = ACTIONS(173),
    [anon_sym_DQUOTE] = ACTIONS(175),
    [anon_sym_L_DQUOTE] = ACTIONS(175),
    [anon_sym_l_DQUOTE] = ACTIONS(175),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(175),
    [aux_sym_preproc_define_token1] = ACTIONS(175),
    [aux_sym_preproc_directive_token1] = ACTIONS(173),
  },
  [17] = {
    [sym_identifier] = ACTIONS(177),
    [anon_sym_ICON] = ACTIONS(177),
    [anon_sym_icon] = ACTIONS(177),
    [anon_sym_Icon] = ACTIONS(177),
    [anon_sym_BEGIN] = ACTIONS(177),
    [anon_sym_begin] = ACTIONS(177),
    [anon_sym_Begin] = ACTIONS(177),
    [anon_sym_LBRACE] = ACTIONS(179),
    [anon_sym_END] = ACTIONS(177),
    [anon_sym_end] = ACTIONS(177),
    [anon_sym_End] = ACTIONS(177),
    [anon_sym_RBRACE] = ACTIONS(179),
    [anon_sym_AUTO3STATE] = ACTIONS(177),
    [anon_sym_auto3state] = ACTIONS(177),
    [anon_sym_Auto3state] = ACTIONS(177),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(177),
    [anon_sym_autocheckbox] = ACTIONS(177),
    [anon_sym_Autocheckbox] = ACTIONS(177),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(177),
    [anon_sym_autoradiobutton] = ACTIONS(177),
    [anon_sym_Autoradiobutton] = ACTIONS(177),
    [anon_sym_BLOCK] = ACTIONS(177),
    [anon_sym_block] = ACTIONS(177),
    [anon_sym_Block] = ACTIONS(177),
    [anon_sym_BUTTON] = ACTIONS(177),
    [anon_sym_button] = ACTIONS(177),
    [anon_sym_Button] = ACTIONS(177),
    [anon_sym_CHECKBOX] = ACTIONS(177),
    [anon_sym_checkbox] = ACTIONS(177),
    [anon_sym_Checkbox] = ACTIONS(177),
    [anon_sym_COMBOBOX] = ACTIONS(177),
    [anon_sym_combobox] = ACTIONS(177),
    [anon_sym_Combobox] = ACTIONS(177),
    [anon_sym_CONTROL] = ACTIONS(177),
    [anon_sym_control] = ACTIONS(177),
    [anon_sym_Control] = ACTIONS(177),
    [anon_sym_CTEXT] = ACTIONS(177),
    [anon_sym_ctext] = ACTIONS(177),
    [anon_sym_Ctext] = ACTIONS(177),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(177),
    [anon_sym_defpushbutton] = ACTIONS(177),
    [anon_sym_Defpushbutton] = ACTIONS(177),
    [anon_sym_EDITTEXT] = ACTIONS(177),
    [anon_sym_edittext] = ACTIONS(177),
    [anon_sym_Edittext] = ACTIONS(177),
    [anon_sym_GROUPBOX] = ACTIONS(177),
    [anon_sym_groupbox] = ACTIONS(177),
    [anon_sym_Groupbox] = ACTIONS(177),
    [anon_sym_LISTBOX] = ACTIONS(177),
    [anon_sym_listbox] = ACTIONS(177),
    [anon_sym_Listbox] = ACTIONS(177),
    [anon_sym_LTEXT] = ACTIONS(177),
    [anon_sym_ltext] = ACTIONS(177),
    [anon_sym_Ltext] = ACTIONS(177),
    [anon_sym_MENUITEM] = ACTIONS(177),
    [anon_sym_menuitem] = ACTIONS(177),
    [anon_sym_Menuitem] = ACTIONS(177),
    [anon_sym_POPUP] = ACTIONS(177),
    [anon_sym_popup] = ACTIONS(177),
    [anon_sym_Popup] = ACTIONS(177),
    [anon_sym_PUSHBOX] = ACTIONS(177),
    [anon_sym_pushbox] = ACTIONS(177),
    [anon_sym_Pushbox] = ACTIONS(177),
    [anon_sym_PUSHBUTTON] = ACTIONS(177),
    [anon_sym_pushbutton] = ACTIONS(177),
    [anon_sym_Pushbutton] = ACTIONS(177),
    [anon_sym_RADIOBUTTON] = ACTIONS(177),
    [anon_sym_radiobutton] = ACTIONS(177),
    [anon_sym_Radiobutton] = ACTIONS(177),
    [anon_sym_RTEXT] = ACTIONS(177),
    [anon_sym_rtext] = ACTIONS(177),
    [anon_sym_Rtext] = ACTIONS(177),
    [anon_sym_SCROLLBAR] = ACTIONS(177),
    [anon_sym_scrollbar] = ACTIONS(177),
    [anon_sym_Scrollbar] = ACTIONS(177),
    [anon_sym_STATE3] = ACTIONS(177),
    [anon_sym_state3] = ACTIONS(177),
    [anon_sym_State3] = ACTIONS(177),
    [anon_sym_VALUE] = ACTIONS(177),
    [anon_sym_value] = ACTIONS(177),
    [anon_sym_Value] = ACTIONS(177),
    [anon_sym_COMMA] = ACTIONS(179),
    [anon_sym_SEPARATOR] = ACTIONS(177),
    [anon_sym_separator] = ACTIONS(177),
    [anon_sym_Separator] = ACTIONS(177),
    [anon_sym_DASH] = ACTIONS(177),
    [anon_sym_TILDE] = ACTIONS(179),
    [anon_sym_PLUS] = ACTIONS(179),
    [anon_sym_NOT] = ACTIONS(177),
    [anon_sym_not] = ACTIONS(177),
    [anon_sym_Not] = ACTIONS(177),
    [anon_sym_PIPE] = ACTIONS(179),
    [anon_sym_AMP] = ACTIONS(179),
    [anon_sym_STAR] = ACTIONS(77),
    [anon_sym_SLASH] = ACTIONS(79),
    [anon_sym_LPAREN] = ACTIONS(179),
    [sym_number_literal] = ACTIONS(177),
    [sym_file_name] = ACTIONS(177),
    [anon_sym_DQUOTE] = ACTIONS(179),
    [anon_sym_L_DQUOTE] = ACTIONS(179),
    [anon_sym_l_DQUOTE] = ACTIONS(179),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(179),
    [aux_sym_preproc_define_token1] = ACTIONS(179),
    [aux_sym_preproc_directive_token1] = ACTIONS(177),
  },
  [18] = {
    [sym_identifier] = ACTIONS(177),
    [anon_sym_ICON] = ACTIONS(177),
    [anon_sym_icon] = ACTIONS(177),
    [anon_sym_Icon] = ACTIONS(177),
    [anon_sym_BEGIN] = ACTIONS(177),
    [anon_sym_begin] = ACTIONS(177),
    [anon_sym_Begin] = ACTIONS(177),
    [anon_sym_LBRACE] = ACTIONS(179),
    [anon_sym_END] = ACTIONS(177),
    [anon_sym_end] = ACTIONS(177),
    [anon_sym_End] = ACTIONS(177),
    [anon_sym_RBRACE] = ACTIONS(179),
    [anon_sym_AUTO3STATE] = ACTIONS(177),
    [anon_sym_auto3state] = ACTIONS(177),
    [anon_sym_Auto3state] = ACTIONS(177),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(177),
    [anon_sym_autocheckbox] = ACTIONS(177),
    [anon_sym_Autocheckbox] = ACTIONS(177),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(177),
    [anon_sym_autoradiobutton] = ACTIONS(177),
    [anon_sym_Autoradiobutton] = ACTIONS(177),
    [anon_sym_BLOCK] = ACTIONS(177),
    [anon_sym_block] = ACTIONS(177),
    [anon_sym_Block] = ACTIONS(177),
    [anon_sym_BUTTON] = ACTIONS(177),
    [anon_sym_button] = ACTIONS(177),
    [anon_sym_Button] = ACTIONS(177),
    [anon_sym_CHECKBOX] = ACTIONS(177),
    [anon_sym_checkbox] = ACTIONS(177),
    [anon_sym_Checkbox] = ACTIONS(177),
    [anon_sym_COMBOBOX] = ACTIONS(177),
    [anon_sym_combobox] = ACTIONS(177),
    [anon_sym_Combobox] = ACTIONS(177),
    [anon_sym_CONTROL] = ACTIONS(177),
    [anon_sym_control] = ACTIONS(177),
    [anon_sym_Control] = ACTIONS(177),
    [anon_sym_CTEXT] = ACTIONS(177),
    [anon_sym_ctext] = ACTIONS(177),
    [anon_sym_Ctext] = ACTIONS(177),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(177),
    [anon_sym_defpushbutton] = ACTIONS(177),
    [anon_sym_Defpushbutton] = ACTIONS(177),
    [anon_sym_EDITTEXT] = ACTIONS(177),
    [anon_sym_edittext] = ACTIONS(177),
    [anon_sym_Edittext] = ACTIONS(177),
    [anon_sym_GROUPBOX] = ACTIONS(177),
    [anon_sym_groupbox] = ACTIONS(177),
    [anon_sym_Groupbox] = ACTIONS(177),
    [anon_sym_LISTBOX] = ACTIONS(177),
    [anon_sym_listbox] = ACTIONS(177),
    [anon_sym_Listbox] = ACTIONS(177),
    [anon_sym_LTEXT] = ACTIONS(177),
    [anon_sym_ltext] = ACTIONS(177),
    [anon_sym_Ltext] = ACTIONS(177),
    [anon_sym_MENUITEM] = ACTIONS(177),
    [anon_sym_menuitem] = ACTIONS(177),
    [anon_sym_Menuitem] = ACTIONS(177),
    [anon_sym_POPUP] = ACTIONS(177),
    [anon_sym_popup] = ACTIONS(177),
    [anon_sym_Popup] = ACTIONS(177),
    [anon_sym_PUSHBOX] = ACTIONS(177),
    [anon_sym_pushbox] = ACTIONS(177),
    [anon_sym_Pushbox] = ACTIONS(177),
    [anon_sym_PUSHBUTTON] = ACTIONS(177),
    [anon_sym_pushbutton] = ACTIONS(177),
    [anon_sym_Pushbutton] = ACTIONS(177),
    [anon_sym_RADIOBUTTON] = ACTIONS(177),
    [anon_sym_radiobutton] = ACTIONS(177),
    [anon_sym_Radiobutton] = ACTIONS(177),
    [anon_sym_RTEXT] = ACTIONS(177),
    [anon_sym_rtext] = ACTIONS(177),
    [anon_sym_Rtext] = ACTIONS(177),
    [anon_sym_SCROLLBAR] = ACTIONS(177),
    [anon_sym_scrollbar] = ACTIONS(177),
    [anon_sym_Scrollbar] = ACTIONS(177),
    [anon_sym_STATE3] = ACTIONS(177),
    [anon_sym_state3] = ACTIONS(177),
    [anon_sym_State3] = ACTIONS(177),
    [anon_sym_VALUE] = ACTIONS(177),
    [anon_sym_value] = ACTIONS(177),
    [anon_sym_Value] = ACTIONS(177),
    [anon_sym_COMMA] = ACTIONS(179),
    [anon_sym_SEPARATOR] = ACTIONS(177),
    [anon_sym_separator] = ACTIONS(177),
    [anon_sym_Separator] = ACTIONS(177),
    [anon_sym_DASH] = ACTIONS(154),
    [anon_sym_TILDE] = ACTIONS(179),
    [anon_sym_PLUS] = ACTIONS(156),
    [anon_sym_NOT] = ACTIONS(177),
    [anon_sym_not] = ACTIONS(177),
    [anon_sym_Not] = ACTIONS(177),
    [anon_sym_PIPE] = ACTIONS(179),
    [anon_sym_AMP] = ACTIONS(75),
    [anon_sym_STAR] = ACTIONS(77),
    [anon_sym_SLASH] = ACTIONS(79),
    [anon_sym_LPAREN] = ACTIONS(179),
    [sym_number_literal] = ACTIONS(177),
    [sym_file_name] = ACTIONS(177),
    [anon_sym_DQUOTE] = ACTIONS(179),
    [anon_sym_L_DQUOTE] = ACTIONS(179),
    [anon_sym_l_DQUOTE] = ACTIONS(179),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(179),
    [aux_sym_preproc_define_token1] = ACTIONS(179),
    [aux_sym_preproc_directive_token1] = ACTIONS(177),
  },
  [19] = {
    [sym_identifier] = ACTIONS(177),
    [anon_sym_ICON] = ACTIONS(177),
    [anon_sym_icon] = ACTIONS(177),
    [anon_sym_Icon] = ACTIONS(177),
    [anon_sym_BEGIN] = ACTIONS(177),
    [anon_sym_begin] = ACTIONS(177),
    [anon_sym_Begin] = ACTIONS(177),
    [anon_sym_LBRACE] = ACTIONS(179),
    [anon_sym_END] = ACTIONS(177),
    [anon_sym_end] = ACTIONS(177),
    [anon_sym_End] = ACTIONS(177),
    [anon_sym_RBRACE] = ACTIONS(179),
    [anon_sym_AUTO3STATE] = ACTIONS(177),
    [anon_sym_auto3state] = ACTIONS(177),
    [anon_sym_Auto3state] = ACTIONS(177),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(177),
    [anon_sym_autocheckbox] = ACTIONS(177),
    [anon_sym_Autocheckbox] = ACTIONS(177),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(177),
    [anon_sym_autoradiobutton] = ACTIONS(177),
    [anon_sym_Autoradiobutton] = ACTIONS(177),
    [anon_sym_BLOCK] = ACTIONS(177),
    [anon_sym_block] = ACTIONS(177),
    [anon_sym_Block] = ACTIONS(177),
    [anon_sym_BUTTON] = ACTIONS(177),
    [anon_sym_button] = ACTIONS(177),
    [anon_sym_Button] = ACTIONS(177),
    [anon_sym_CHECKBOX] = ACTIONS(177),
    [anon_sym_checkbox] = ACTIONS(177),
    [anon_sym_Checkbox] = ACTIONS(177),
    [anon_sym_COMBOBOX] = ACTIONS(177),
    [anon_sym_combobox] = ACTIONS(177),
    [anon_sym_Combobox] = ACTIONS(177),
    [anon_sym_CONTROL] = ACTIONS(177),
    [anon_sym_control] = ACTIONS(177),
    [anon_sym_Control] = ACTIONS(177),
    [anon_sym_CTEXT] = ACTIONS(177),
    [anon_sym_ctext] = ACTIONS(177),
    [anon_sym_Ctext] = ACTIONS(177),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(177),
    [anon_sym_defpushbutton] = ACTIONS(177),
    [anon_sym_Defpushbutton] = ACTIONS(177),
    [anon_sym_EDITTEXT] = ACTIONS(177),
    [anon_sym_edittext] = ACTIONS(177),
    [anon_sym_Edittext] = ACTIONS(177),
    [anon_sym_GROUPBOX] = ACTIONS(177),
    [anon_sym_groupbox] = ACTIONS(177),
    [anon_sym_Groupbox] = ACTIONS(177),
    [anon_sym_LISTBOX] = ACTIONS(177),
    [anon_sym_listbox] = ACTIONS(177),
    [anon_sym_Listbox] = ACTIONS(177),
    [anon_sym_LTEXT] = ACTIONS(177),
    [anon_sym_ltext] = ACTIONS(177),
    [anon_sym_Ltext] = ACTIONS(177),
    [anon_sym_MENUITEM] = ACTIONS(177),
    [anon_sym_menuitem] = ACTIONS(177),
    [anon_sym_Menuitem] = ACTIONS(177),
    [anon_sym_POPUP] = ACTIONS(177),
    [anon_sym_popup] = ACTIONS(177),
    [anon_sym_Popup] = ACTIONS(177),
    [anon_sym_PUSHBOX] = ACTIONS(177),
    [anon_sym_pushbox] = ACTIONS(177),
    [anon_sym_Pushbox] = ACTIONS(177),
    [anon_sym_PUSHBUTTON] = ACTIONS(177),
    [anon_sym_pushbutton] = ACTIONS(177),
    [anon_sym_Pushbutton] = ACTIONS(177),
    [anon_sym_RADIOBUTTON] = ACTIONS(177),
    [anon_sym_radiobutton] = ACTIONS(177),
    [anon_sym_Radiobutton] = ACTIONS(177),
    [anon_sym_RTEXT] = ACTIONS(177),
    [anon_sym_rtext] = ACTIONS(177),
    [anon_sym_Rtext] = ACTIONS(177),
    [anon_sym_SCROLLBAR] = ACTIONS(177),
    [anon_sym_scrollbar] = ACTIONS(177),
    [anon_sym_Scrollbar] = ACTIONS(177),
    [anon_sym_STATE3] = ACTIONS(177),
    [anon_sym_state3] = ACTIONS(177),
    [anon_sym_State3] = ACTIONS(177),
    [anon_sym_VALUE] = ACTIONS(177),
    [anon_sym_value] = ACTIONS(177),
    [anon_sym_Value] = ACTIONS(177),
    [anon_sym_COMMA] = ACTIONS(179),
    [anon_sym_SEPARATOR] = ACTIONS(177),
    [anon_sym_separator] = ACTIONS(177),
    [anon_sym_Separator] = ACTIONS(177),
    [anon_sym_DASH] = ACTIONS(154),
    [anon_sym_TILDE] = ACTIONS(179),
    [anon_sym_PLUS] = ACTIONS(156),
    [anon_sym_NOT] = ACTIONS(177),
    [anon_sym_not] = ACTIONS(177),
    [anon_sym_Not] = ACTIONS(177),
    [anon_sym_PIPE] = ACTIONS(179),
    [anon_sym_AMP] = ACTIONS(179),
    [anon_sym_STAR] = ACTIONS(77),
    [anon_sym_SLASH] = ACTIONS(79),
    [anon_sym_LPAREN] = ACTIONS(179),
    [sym_number_literal] = ACTIONS(177),
    [sym_file_name] = ACTIONS(177),
    [anon_sym_DQUOTE] = ACTIONS(179),
    [anon_sym_L_DQUOTE] = ACTIONS(179),
    [anon_sym_l_DQUOTE] = ACTIONS(179),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(179),
    [aux_sym_preproc_define_token1] = ACTIONS(179),
    [aux_sym_preproc_directive_token1] = ACTIONS(177),
  },
  [20] = {
    [sym_identifier] = ACTIONS(177),
    [anon_sym_ICON] = ACTIONS(177),
    [anon_sym_icon] = ACTIONS(177),
    [anon_sym_Icon] = ACTIONS(177),
    [anon_sym_BEGIN] = ACTIONS(177),
    [anon_sym_begin] = ACTIONS(177),
    [anon_sym_Begin] = ACTIONS(177),
    [anon_sym_LBRACE] = ACTIONS(179),
    [anon_sym_END] = ACTIONS(177),
    [anon_sym_end] = ACTIONS(177),
    [anon_sym_End] = ACTIONS(177),
    [anon_sym_RBRACE] = ACTIONS(179),
    [anon_sym_AUTO3STATE] = ACTIONS(177),
    [anon_sym_auto3state] = ACTIONS(177),
    [anon_sym_Auto3state] = ACTIONS(177),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(177),
    [anon_sym_autocheckbox] = ACTIONS(177),
    [anon_sym_Autocheckbox] = ACTIONS(177),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(177),
    [anon_sym_autoradiobutton] = ACTIONS(177),
    [anon_sym_Autoradiobutton] = ACTIONS(177),
    [anon_sym_BLOCK] = ACTIONS(177),
    [anon_sym_block] = ACTIONS(177),
    [anon_sym_Block] = ACTIONS(177),
    [anon_sym_BUTTON] = ACTIONS(177),
    [anon_sym_button] = ACTIONS(177),
    [anon_sym_Button] = ACTIONS(177),
    [anon_sym_CHECKBOX] = ACTIONS(177),
    [anon_sym_checkbox] = ACTIONS(177),
    [anon_sym_Checkbox] = ACTIONS(177),
    [anon_sym_COMBOBOX] = ACTIONS(177),
    [anon_sym_combobox] = ACTIONS(177),
    [anon_sym_Combobox] = ACTIONS(177),
    [anon_sym_CONTROL] = ACTIONS(177),
    [anon_sym_control] = ACTIONS(177),
    [anon_sym_Control] = ACTIONS(177),
    [anon_sym_CTEXT] = ACTIONS(177),
    [anon_sym_ctext] = ACTIONS(177),
    [anon_sym_Ctext] = ACTIONS(177),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(177),
    [anon_sym_defpushbutton] = ACTIONS(177),
    [anon_sym_Defpushbutton] = ACTIONS(177),
    [anon_sym_EDITTEXT] = ACTIONS(177),
    [anon_sym_edittext] = ACTIONS(177),
    [anon_sym_Edittext] = ACTIONS(177),
    [anon_sym_GROUPBOX] = ACTIONS(177),
    [anon_sym_groupbox] = ACTIONS(177),
    [anon_sym_Groupbox] = ACTIONS(177),
    [anon_sym_LISTBOX] = ACTIONS(177),
    [anon_sym_listbox] = ACTIONS(177),
    [anon_sym_Listbox] = ACTIONS(177),
    [anon_sym_LTEXT] = ACTIONS(177),
    [anon_sym_ltext] = ACTIONS(177),
    [anon_sym_Ltext] = ACTIONS(177),
    [anon_sym_MENUITEM] = ACTIONS(177),
    [anon_sym_menuitem] = ACTIONS(177),
    [anon_sym_Menuitem] = ACTIONS(177),
    [anon_sym_POPUP] = ACTIONS(177),
    [anon_sym_popup] = ACTIONS(177),
    [anon_sym_Popup] = ACTIONS(177),
    [anon_sym_PUSHBOX] = ACTIONS(177),
    [anon_sym_pushbox] = ACTIONS(177),
    [anon_sym_Pushbox] = ACTIONS(177),
    [anon_sym_PUSHBUTTON] = ACTIONS(177),
    [anon_sym_pushbutton] = ACTIONS(177),
    [anon_sym_Pushbutton] = ACTIONS(177),
    [anon_sym_RADIOBUTTON] = ACTIONS(177),
    [anon_sym_radiobutton] = ACTIONS(177),
    [anon_sym_Radiobutton] = ACTIONS(177),
    [anon_sym_RTEXT] = ACTIONS(177),
    [anon_sym_rtext] = ACTIONS(177),
    [anon_sym_Rtext] = ACTIONS(177),
    [anon_sym_SCROLLBAR] = ACTIONS(177),
    [anon_sym_scrollbar] = ACTIONS(177),
    [anon_sym_Scrollbar] = ACTIONS(177),
    [anon_sym_STATE3] = ACTIONS(177),
    [anon_sym_state3] = ACTIONS(177),
    [anon_sym_State3] = ACTIONS(177),
    [anon_sym_VALUE] = ACTIONS(177),
    [anon_sym_value] = ACTIONS(177),
    [anon_sym_Value] = ACTIONS(177),
    [anon_sym_COMMA] = ACTIONS(179),
    [anon_sym_SEPARATOR] = ACTIONS(177),
    [anon_sym_separator] = ACTIONS(177),
    [anon_sym_Separator] = ACTIONS(177),
    [anon_sym_DASH] = ACTIONS(177),
    [anon_sym_TILDE] = ACTIONS(179),
    [anon_sym_PLUS] = ACTIONS(179),
    [anon_sym_NOT] = ACTIONS(177),
    [anon_sym_not] = ACTIONS(177),
    [anon_sym_Not] = ACTIONS(177),
    [anon_sym_PIPE] = ACTIONS(179),
    [anon_sym_AMP] = ACTIONS(179),
    [anon_sym_STAR] = ACTIONS(179),
    [anon_sym_SLASH] = ACTIONS(177),
    [anon_sym_LPAREN] = ACTIONS(179),
    [sym_number_literal] = ACTIONS(177),
    [sym_file_name] = ACTIONS(177),
    [anon_sym_DQUOTE] = ACTIONS(179),
    [anon_sym_L_DQUOTE] = ACTIONS(179),
    [anon_sym_l_DQUOTE] = ACTIONS(179),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(179),
    [aux_sym_preproc_define_token1] = ACTIONS(179),
    [aux_sym_preproc_directive_token1] = ACTIONS(177),
  },
  [21] = {
    [sym_identifier] = ACTIONS(181),
    [anon_sym_ICON] = ACTIONS(181),
    [anon_sym_icon] = ACTIONS(181),
    [anon_sym_Icon] = ACTIONS(181),
    [anon_sym_BEGIN] = ACTIONS(181),
    [anon_sym_begin] = ACTIONS(181),
    [anon_sym_Begin] = ACTIONS(181),
    [anon_sym_LBRACE] = ACTIONS(183),
    [anon_sym_END] = ACTIONS(181),
    [anon_sym_end] = ACTIONS(181),
    [anon_sym_End] = ACTIONS(181),
    [anon_sym_RBRACE] = ACTIONS(183),
    [anon_sym_AUTO3STATE] = ACTIONS(181),
    [anon_sym_auto3state] = ACTIONS(181),
    [anon_sym_Auto3state] = ACTIONS(181),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(181),
    [anon_sym_autocheckbox] = ACTIONS(181),
    [anon_sym_Autocheckbox] = ACTIONS(181),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(181),
    [anon_sym_autoradiobutton] = ACTIONS(181),
    [anon_sym_Autoradiobutton] = ACTIONS(181),
    [anon_sym_BLOCK] = ACTIONS(181),
    [anon_sym_block] = ACTIONS(181),
    [anon_sym_Block] = ACTIONS(181),
    [anon_sym_BUTTON] = ACTIONS(181),
    [anon_sym_button] = ACTIONS(181),
    [anon_sym_Button] = ACTIONS(181),
    [anon_sym_CHECKBOX] = ACTIONS(181),
    [anon_sym_checkbox] = ACTIONS(181),
    [anon_sym_Checkbox] = ACTIONS(181),
    [anon_sym_COMBOBOX] = ACTIONS(181),
    [anon_sym_combobox] = ACTIONS(181),
    [anon_sym_Combobox] = ACTIONS(181),
    [anon_sym_CONTROL] = ACTIONS(181),
    [anon_sym_control] = ACTIONS(181),
    [anon_sym_Control] = ACTIONS(181),
    [anon_sym_CTEXT] = ACTIONS(181),
    [anon_sym_ctext] = ACTIONS(181),
    [anon_sym_Ctext] = ACTIONS(181),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(181),
    [anon_sym_defpushbutton] = ACTIONS(181),
    [anon_sym_Defpushbutton] = ACTIONS(181),
    [anon_sym_EDITTEXT] = ACTIONS(181),
    [anon_sym_edittext] = ACTIONS(181),
    [anon_sym_Edittext] = ACTIONS(181),
    [anon_sym_GROUPBOX] = ACTIONS(181),
    [anon_sym_groupbox] = ACTIONS(181),
    [anon_sym_Groupbox] = ACTIONS(181),
    [anon_sym_LISTBOX] = ACTIONS(181),
    [anon_sym_listbox] = ACTIONS(181),
    [anon_sym_Listbox] = ACTIONS(181),
    [anon_sym_LTEXT] = ACTIONS(181),
    [anon_sym_ltext] = ACTIONS(181),
    [anon_sym_Ltext] = ACTIONS(181),
    [anon_sym_MENUITEM] = ACTIONS(181),
    [anon_sym_menuitem] = ACTIONS(181),
    [anon_sym_Menuitem] = ACTIONS(181),
    [anon_sym_POPUP] = ACTIONS(181),
    [anon_sym_popup] = ACTIONS(181),
    [anon_sym_Popup] = ACTIONS(181),
    [anon_sym_PUSHBOX] = ACTIONS(181),
    [anon_sym_pushbox] = ACTIONS(181),
    [anon_sym_Pushbox] = ACTIONS(181),
    [anon_sym_PUSHBUTTON] = ACTIONS(181),
    [anon_sym_pushbutton] = ACTIONS(181),
    [anon_sym_Pushbutton] = ACTIONS(181),
    [anon_sym_RADIOBUTTON] = ACTIONS(181),
    [anon_sym_radiobutton] = ACTIONS(181),
    [anon_sym_Radiobutton] = ACTIONS(181),
    [anon_sym_RTEXT] = ACTIONS(181),
    [anon_sym_rtext] = ACTIONS(181),
    [anon_sym_Rtext] = ACTIONS(181),
    [anon_sym_SCROLLBAR] = ACTIONS(181),
    [anon_sym_scrollbar] = ACTIONS(181),
    [anon_sym_Scrollbar] = ACTIONS(181),
    [anon_sym_STATE3] = ACTIONS(181),
    [anon_sym_state3] = ACTIONS(181),
    [anon_sym_State3] = ACTIONS(181),
    [anon_sym_VALUE] = ACTIONS(181),
    [anon_sym_value] = ACTIONS(181),
    [anon_sym_Value] = ACTIONS(181),
    [anon_sym_COMMA] = ACTIONS(183),
    [anon_sym_SEPARATOR] = ACTIONS(181),
    [anon_sym_separator] = ACTIONS(181),
    [anon_sym_Separator] = ACTIONS(181),
    [anon_sym_DASH] = ACTIONS(181),
    [anon_sym_TILDE] = ACTIONS(183),
    [anon_sym_PLUS] = ACTIONS(183),
    [anon_sym_NOT] = ACTIONS(181),
    [anon_sym_not] = ACTIONS(181),
    [anon_sym_Not] = ACTIONS(181),
    [anon_sym_PIPE] = ACTIONS(183),
    [anon_sym_AMP] = ACTIONS(183),
    [anon_sym_STAR] = ACTIONS(183),
    [anon_sym_SLASH] = ACTIONS(181),
    [anon_sym_LPAREN] = ACTIONS(183),
    [sym_number_literal] = ACTIONS(181),
    [sym_file_name] = ACTIONS(181),
    [anon_sym_DQUOTE] = ACTIONS(183),
    [anon_sym_L_DQUOTE] = ACTIONS(183),
    [anon_sym_l_DQUOTE] = ACTIONS(183),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(183),
    [aux_sym_preproc_define_token1] = ACTIONS(183),
    [aux_sym_preproc_directive_token1] = ACTIONS(181),
  },
  [22] = {
    [sym_identifier] = ACTIONS(185),
    [anon_sym_ICON] = ACTIONS(185),
    [anon_sym_icon] = ACTIONS(185),
    [anon_sym_Icon] = ACTIONS(185),
    [anon_sym_BEGIN] = ACTIONS(185),
    [anon_sym_begin] = ACTIONS(185),
    [anon_sym_Begin] = ACTIONS(185),
    [anon_sym_LBRACE] = ACTIONS(187),
    [anon_sym_END] = ACTIONS(185),
    [anon_sym_end] = ACTIONS(185),
    [anon_sym_End] = ACTIONS(185),
    [anon_sym_RBRACE] = ACTIONS(187),
    [anon_sym_AUTO3STATE] = ACTIONS(185),
    [anon_sym_auto3state] = ACTIONS(185),
    [anon_sym_Auto3state] = ACTIONS(185),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(185),
    [anon_sym_autocheckbox] = ACTIONS(185),
    [anon_sym_Autocheckbox] = ACTIONS(185),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(185),
    [anon_sym_autoradiobutton] = ACTIONS(185),
    [anon_sym_Autoradiobutton] = ACTIONS(185),
    [anon_sym_BLOCK] = ACTIONS(185),
    [anon_sym_block] = ACTIONS(185),
    [anon_sym_Block] = ACTIONS(185),
    [anon_sym_BUTTON] = ACTIONS(185),
    [anon_sym_button] = ACTIONS(185),
    [anon_sym_Button] = ACTIONS(185),
    [anon_sym_CHECKBOX] = ACTIONS(185),
    [anon_sym_checkbox] = ACTIONS(185),
    [anon_sym_Checkbox] = ACTIONS(185),
    [anon_sym_COMBOBOX] = ACTIONS(185),
    [anon_sym_combobox] = ACTIONS(185),
    [anon_sym_Combobox] = ACTIONS(185),
    [anon_sym_CONTROL] = ACTIONS(185),
    [anon_sym_control] = ACTIONS(185),
    [anon_sym_Control] = ACTIONS(185),
    [anon_sym_CTEXT] = ACTIONS(185),
    [anon_sym_ctext] = ACTIONS(185),
    [anon_sym_Ctext] = ACTIONS(185),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(185),
    [anon_sym_defpushbutton] = ACTIONS(185),
    [anon_sym_Defpushbutton] = ACTIONS(185),
    [anon_sym_EDITTEXT] = ACTIONS(185),
    [anon_sym_edittext] = ACTIONS(185),
    [anon_sym_Edittext] = ACTIONS(185),
    [anon_sym_GROUPBOX] = ACTIONS(185),
    [anon_sym_groupbox] = ACTIONS(185),
    [anon_sym_Groupbox] = ACTIONS(185),
    [anon_sym_LISTBOX] = ACTIONS(185),
    [anon_sym_listbox] = ACTIONS(185),
    [anon_sym_Listbox] = ACTIONS(185),
    [anon_sym_LTEXT] = ACTIONS(185),
    [anon_sym_ltext] = ACTIONS(185),
    [anon_sym_Ltext] = ACTIONS(185),
    [anon_sym_MENUITEM] = ACTIONS(185),
    [anon_sym_menuitem] = ACTIONS(185),
    [anon_sym_Menuitem] = ACTIONS(185),
    [anon_sym_POPUP] = ACTIONS(185),
    [anon_sym_popup] = ACTIONS(185),
    [anon_sym_Popup] = ACTIONS(185),
    [anon_sym_PUSHBOX] = ACTIONS(185),
    [anon_sym_pushbox] = ACTIONS(185),
    [anon_sym_Pushbox] = ACTIONS(185),
    [anon_sym_PUSHBUTTON] = ACTIONS(185),
    [anon_sym_pushbutton] = ACTIONS(185),
    [anon_sym_Pushbutton] = ACTIONS(185),
    [anon_sym_RADIOBUTTON] = ACTIONS(185),
    [anon_sym_radiobutton] = ACTIONS(185),
    [anon_sym_Radiobutton] = ACTIONS(185),
    [anon_sym_RTEXT] = ACTIONS(185),
    [anon_sym_rtext] = ACTIONS(185),
    [anon_sym_Rtext] = ACTIONS(185),
    [anon_sym_SCROLLBAR] = ACTIONS(185),
    [anon_sym_scrollbar] = ACTIONS(185),
    [anon_sym_Scrollbar] = ACTIONS(185),
    [anon_sym_STATE3] = ACTIONS(185),
    [anon_sym_state3] = ACTIONS(185),
    [anon_sym_State3] = ACTIONS(185),
    [anon_sym_VALUE] = ACTIONS(185),
    [anon_sym_value] = ACTIONS(185),
    [anon_sym_Value] = ACTIONS(185),
    [anon_sym_COMMA] = ACTIONS(187),
    [anon_sym_SEPARATOR] = ACTIONS(185),
    [anon_sym_separator] = ACTIONS(185),
    [anon_sym_Separator] = ACTIONS(185),
    [anon_sym_DASH] = ACTIONS(185),
    [anon_sym_TILDE] = ACTIONS(187),
    [anon_sym_PLUS] = ACTIONS(187),
    [anon_sym_NOT] = ACTIONS(185),
    [anon_sym_not] = ACTIONS(185),
    [anon_sym_Not] = ACTIONS(185),
    [anon_sym_PIPE] = ACTIONS(187),
    [anon_sym_AMP] = ACTIONS(187),
    [anon_sym_STAR] = ACTIONS(187),
    [anon_sym_SLASH] = ACTIONS(185),
    [anon_sym_LPAREN] = ACTIONS(187),
    [sym_number_literal] = ACTIONS(185),
    [sym_file_name] = ACTIONS(185),
    [anon_sym_DQUOTE] = ACTIONS(187),
    [anon_sym_L_DQUOTE] = ACTIONS(187),
    [anon_sym_l_DQUOTE] = ACTIONS(187),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(187),
    [aux_sym_preproc_define_token1] = ACTIONS(187),
    [aux_sym_preproc_directive_token1] = ACTIONS(185),
  },
  [23] = {
    [ts_builtin_sym_end] = ACTIONS(187),
    [sym_identifier] = ACTIONS(185),
    [anon_sym_FONT] = ACTIONS(185),
    [anon_sym_font] = ACTIONS(185),
    [anon_sym_Font] = ACTIONS(185),
    [anon_sym_MENU] = ACTIONS(185),
    [anon_sym_menu] = ACTIONS(185),
    [anon_sym_Menu] = ACTIONS(185),
    [anon_sym_PRELOAD] = ACTIONS(185),
    [anon_sym_preload] = ACTIONS(185),
    [anon_sym_Preload] = ACTIONS(185),
    [anon_sym_LOADONCALL] = ACTIONS(185),
    [anon_sym_loadoncall] = ACTIONS(185),
    [anon_sym_Loadoncall] = ACTIONS(185),
    [anon_sym_FIXED] = ACTIONS(185),
    [anon_sym_fixed] = ACTIONS(185),
    [anon_sym_Fixed] = ACTIONS(185),
    [anon_sym_MOVEABLE] = ACTIONS(185),
    [anon_sym_moveable] = ACTIONS(185),
    [anon_sym_Moveable] = ACTIONS(185),
    [anon_sym_DISCARDABLE] = ACTIONS(185),
    [anon_sym_discardable] = ACTIONS(185),
    [anon_sym_Discardable] = ACTIONS(185),
    [anon_sym_PURE] = ACTIONS(185),
    [anon_sym_pure] = ACTIONS(185),
    [anon_sym_Pure] = ACTIONS(185),
    [anon_sym_IMPURE] = ACTIONS(185),
    [anon_sym_impure] = ACTIONS(185),
    [anon_sym_Impure] = ACTIONS(185),
    [anon_sym_SHARED] = ACTIONS(185),
    [anon_sym_shared] = ACTIONS(185),
    [anon_sym_Shared] = ACTIONS(185),
    [anon_sym_NONSHARED] = ACTIONS(185),
    [anon_sym_nonshared] = ACTIONS(185),
    [anon_sym_Nonshared] = ACTIONS(185),
    [anon_sym_STRINGTABLE] = ACTIONS(185),
    [anon_sym_stringtable] = ACTIONS(185),
    [anon_sym_Stringtable] = ACTIONS(185),
    [anon_sym_LANGUAGE] = ACTIONS(185),
    [anon_sym_language] = ACTIONS(185),
    [anon_sym_Language] = ACTIONS(185),
    [anon_sym_VERSION] = ACTIONS(185),
    [anon_sym_version] = ACTIONS(185),
    [anon_sym_Version] = ACTIONS(185),
    [anon_sym_CHARACTERISTICS] = ACTIONS(185),
    [anon_sym_characteristics] = ACTIONS(185),
    [anon_sym_Characteristics] = ACTIONS(185),
    [anon_sym_CAPTION] = ACTIONS(185),
    [anon_sym_caption] = ACTIONS(185),
    [anon_sym_Caption] = ACTIONS(185),
    [anon_sym_CLASS] = ACTIONS(185),
    [anon_sym_class] = ACTIONS(185),
    [anon_sym_Class] = ACTIONS(185),
    [anon_sym_EXSTYLE] = ACTIONS(185),
    [anon_sym_exstyle] = ACTIONS(185),
    [anon_sym_Exstyle] = ACTIONS(185),
    [anon_sym_STYLE] = ACTIONS(185),
    [anon_sym_style] = ACTIONS(185),
    [anon_sym_Style] = ACTIONS(185),
    [anon_sym_FILEVERSION] = ACTIONS(185),
    [anon_sym_fileversion] = ACTIONS(185),
    [anon_sym_Fileversion] = ACTIONS(185),
    [anon_sym_PRODUCTVERSION] = ACTIONS(185),
    [anon_sym_productversion] = ACTIONS(185),
    [anon_sym_Productversion] = ACTIONS(185),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(185),
    [anon_sym_fileflagsmask] = ACTIONS(185),
    [anon_sym_Fileflagsmask] = ACTIONS(185),
    [anon_sym_FILEFLAGS] = ACTIONS(185),
    [anon_sym_fileflags] = ACTIONS(185),
    [anon_sym_Fileflags] = ACTIONS(185),
    [anon_sym_FILEOS] = ACTIONS(185),
    [anon_sym_fileos] = ACTIONS(185),
    [anon_sym_Fileos] = ACTIONS(185),
    [anon_sym_FILETYPE] = ACTIONS(185),
    [anon_sym_filetype] = ACTIONS(185),
    [anon_sym_Filetype] = ACTIONS(185),
    [anon_sym_FILESUBTYPE] = ACTIONS(185),
    [anon_sym_filesubtype] = ACTIONS(185),
    [anon_sym_Filesubtype] = ACTIONS(185),
    [anon_sym_BEGIN] = ACTIONS(185),
    [anon_sym_begin] = ACTIONS(185),
    [anon_sym_Begin] = ACTIONS(185),
    [anon_sym_LBRACE] = ACTIONS(187),
    [anon_sym_SEPARATOR] = ACTIONS(185),
    [anon_sym_separator] = ACTIONS(185),
    [anon_sym_Separator] = ACTIONS(185),
    [anon_sym_DASH] = ACTIONS(185),
    [anon_sym_TILDE] = ACTIONS(187),
    [anon_sym_PLUS] = ACTIONS(187),
    [anon_sym_NOT] = ACTIONS(185),
    [anon_sym_not] = ACTIONS(185),
    [anon_sym_Not] = ACTIONS(185),
    [anon_sym_LPAREN] = ACTIONS(187),
    [sym_number_literal] = ACTIONS(185),
    [sym_file_name] = ACTIONS(185),
    [anon_sym_DQUOTE] = ACTIONS(187),
    [anon_sym_L_DQUOTE] = ACTIONS(187),
    [anon_sym_l_DQUOTE] = ACTIONS(187),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(187),
    [aux_sym_preproc_define_token1] = ACTIONS(187),
    [aux_sym_preproc_directive_token1] = ACTIONS(185),
  },
  [24] = {
    [ts_builtin_sym_end] = ACTIONS(189),
    [sym_identifier] = ACTIONS(191),
    [anon_sym_FONT] = ACTIONS(191),
    [anon_sym_font] = ACTIONS(191),
    [anon_sym_Font] = ACTIONS(191),
    [anon_sym_MENU] = ACTIONS(191),
    [anon_sym_menu] = ACTIONS(191),
    [anon_sym_Menu] = ACTIONS(191),
    [anon_sym_PRELOAD] = ACTIONS(191),
    [anon_sym_preload] = ACTIONS(191),
    [anon_sym_Preload] = ACTIONS(191),
    [anon_sym_LOADONCALL] = ACTIONS(191),
    [anon_sym_loadoncall] = ACTIONS(191),
    [anon_sym_Loadoncall] = ACTIONS(191),
    [anon_sym_FIXED] = ACTIONS(191),
    [anon_sym_fixed] = ACTIONS(191),
    [anon_sym_Fixed] = ACTIONS(191),
    [anon_sym_MOVEABLE] = ACTIONS(191),
    [anon_sym_moveable] = ACTIONS(191),
    [anon_sym_Moveable] = ACTIONS(191),
    [anon_sym_DISCARDABLE] = ACTIONS(191),
    [anon_sym_discardable] = ACTIONS(191),
    [anon_sym_Discardable] = ACTIONS(191),
    [anon_sym_PURE] = ACTIONS(191),
    [anon_sym_pure] = ACTIONS(191),
    [anon_sym_Pure] = ACTIONS(191),
    [anon_sym_IMPURE] = ACTIONS(191),
    [anon_sym_impure] = ACTIONS(191),
    [anon_sym_Impure] = ACTIONS(191),
    [anon_sym_SHARED] = ACTIONS(191),
    [anon_sym_shared] = ACTIONS(191),
    [anon_sym_Shared] = ACTIONS(191),
    [anon_sym_NONSHARED] = ACTIONS(191),
    [anon_sym_nonshared] = ACTIONS(191),
    [anon_sym_Nonshared] = ACTIONS(191),
    [anon_sym_STRINGTABLE] = ACTIONS(191),
    [anon_sym_stringtable] = ACTIONS(191),
    [anon_sym_Stringtable] = ACTIONS(191),
    [anon_sym_LANGUAGE] = ACTIONS(191),
    [anon_sym_language] = ACTIONS(191),
    [anon_sym_Language] = ACTIONS(191),
    [anon_sym_VERSION] = ACTIONS(191),
    [anon_sym_version] = ACTIONS(191),
    [anon_sym_Version] = ACTIONS(191),
    [anon_sym_CHARACTERISTICS] = ACTIONS(191),
    [anon_sym_characteristics] = ACTIONS(191),
    [anon_sym_Characteristics] = ACTIONS(191),
    [anon_sym_CAPTION] = ACTIONS(191),
    [anon_sym_caption] = ACTIONS(191),
    [anon_sym_Caption] = ACTIONS(191),
    [anon_sym_CLASS] = ACTIONS(191),
    [anon_sym_class] = ACTIONS(191),
    [anon_sym_Class] = ACTIONS(191),
    [anon_sym_EXSTYLE] = ACTIONS(191),
    [anon_sym_exstyle] = ACTIONS(191),
    [anon_sym_Exstyle] = ACTIONS(191),
    [anon_sym_STYLE] = ACTIONS(191),
    [anon_sym_style] = ACTIONS(191),
    [anon_sym_Style] = ACTIONS(191),
    [anon_sym_FILEVERSION] = ACTIONS(191),
    [anon_sym_fileversion] = ACTIONS(191),
    [anon_sym_Fileversion] = ACTIONS(191),
    [anon_sym_PRODUCTVERSION] = ACTIONS(191),
    [anon_sym_productversion] = ACTIONS(191),
    [anon_sym_Productversion] = ACTIONS(191),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(191),
    [anon_sym_fileflagsmask] = ACTIONS(191),
    [anon_sym_Fileflagsmask] = ACTIONS(191),
    [anon_sym_FILEFLAGS] = ACTIONS(191),
    [anon_sym_fileflags] = ACTIONS(191),
    [anon_sym_Fileflags] = ACTIONS(191),
    [anon_sym_FILEOS] = ACTIONS(191),
    [anon_sym_fileos] = ACTIONS(191),
    [anon_sym_Fileos] = ACTIONS(191),
    [anon_sym_FILETYPE] = ACTIONS(191),
    [anon_sym_filetype] = ACTIONS(191),
    [anon_sym_Filetype] = ACTIONS(191),
    [anon_sym_FILESUBTYPE] = ACTIONS(191),
    [anon_sym_filesubtype] = ACTIONS(191),
    [anon_sym_Filesubtype] = ACTIONS(191),
    [anon_sym_BEGIN] = ACTIONS(191),
    [anon_sym_begin] = ACTIONS(191),
    [anon_sym_Begin] = ACTIONS(191),
    [anon_sym_LBRACE] = ACTIONS(189),
    [anon_sym_SEPARATOR] = ACTIONS(191),
    [anon_sym_separator] = ACTIONS(191),
    [anon_sym_Separator] = ACTIONS(191),
    [anon_sym_DASH] = ACTIONS(191),
    [anon_sym_TILDE] = ACTIONS(189),
    [anon_sym_PLUS] = ACTIONS(189),
    [anon_sym_NOT] = ACTIONS(191),
    [anon_sym_not] = ACTIONS(191),
    [anon_sym_Not] = ACTIONS(191),
    [anon_sym_LPAREN] = ACTIONS(189),
    [sym_number_literal] = ACTIONS(191),
    [sym_file_name] = ACTIONS(191),
    [anon_sym_DQUOTE] = ACTIONS(189),
    [anon_sym_L_DQUOTE] = ACTIONS(189),
    [anon_sym_l_DQUOTE] = ACTIONS(189),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(189),
    [aux_sym_preproc_define_token1] = ACTIONS(189),
    [aux_sym_preproc_directive_token1] = ACTIONS(191),
  },
  [25] = {
    [ts_builtin_sym_end] = ACTIONS(193),
    [sym_identifier] = ACTIONS(195),
    [anon_sym_FONT] = ACTIONS(195),
    [anon_sym_font] = ACTIONS(195),
    [anon_sym_Font] = ACTIONS(195),
    [anon_sym_MENU] = ACTIONS(195),
    [anon_sym_menu] = ACTIONS(195),
    [anon_sym_Menu] = ACTIONS(195),
    [anon_sym_PRELOAD] = ACTIONS(195),
    [anon_sym_preload] = ACTIONS(195),
    [anon_sym_Preload] = ACTIONS(195),
    [anon_sym_LOADONCALL] = ACTIONS(195),
    [anon_sym_loadoncall] = ACTIONS(195),
    [anon_sym_Loadoncall] = ACTIONS(195),
    [anon_sym_FIXED] = ACTIONS(195),
    [anon_sym_fixed] = ACTIONS(195),
    [anon_sym_Fixed] = ACTIONS(195),
    [anon_sym_MOVEABLE] = ACTIONS(195),
    [anon_sym_moveable] = ACTIONS(195),
    [anon_sym_Moveable] = ACTIONS(195),
    [anon_sym_DISCARDABLE] = ACTIONS(195),
    [anon_sym_discardable] = ACTIONS(195),
    [anon_sym_Discardable] = ACTIONS(195),
    [anon_sym_PURE] = ACTIONS(195),
    [anon_sym_pure] = ACTIONS(195),
    [anon_sym_Pure] = ACTIONS(195),
    [anon_sym_IMPURE] = ACTIONS(195),
    [anon_sym_impure] = ACTIONS(195),
    [anon_sym_Impure] = ACTIONS(195),
    [anon_sym_SHARED] = ACTIONS(195),
    [anon_sym_shared] = ACTIONS(195),
    [anon_sym_Shared] = ACTIONS(195),
    [anon_sym_NONSHARED] = ACTIONS(195),
    [anon_sym_nonshared] = ACTIONS(195),
    [anon_sym_Nonshared] = ACTIONS(195),
    [anon_sym_STRINGTABLE] = ACTIONS(195),
    [anon_sym_stringtable] = ACTIONS(195),
    [anon_sym_Stringtable] = ACTIONS(195),
    [anon_sym_LANGUAGE] = ACTIONS(195),
    [anon_sym_language] = ACTIONS(195),
    [anon_sym_Language] = ACTIONS(195),
    [anon_sym_VERSION] = ACTIONS(195),
    [anon_sym_version] = ACTIONS(195),
    [anon_sym_Version] = ACTIONS(195),
    [anon_sym_CHARACTERISTICS] = ACTIONS(195),
    [anon_sym_characteristics] = ACTIONS(195),
    [anon_sym_Characteristics] = ACTIONS(195),
    [anon_sym_CAPTION] = ACTIONS(195),
    [anon_sym_caption] = ACTIONS(195),
    [anon_sym_Caption] = ACTIONS(195),
    [anon_sym_CLASS] = ACTIONS(195),
    [anon_sym_class] = ACTIONS(195),
    [anon_sym_Class] = ACTIONS(195),
    [anon_sym_EXSTYLE] = ACTIONS(195),
    [anon_sym_exstyle] = ACTIONS(195),
    [anon_sym_Exstyle] = ACTIONS(195),
    [anon_sym_STYLE] = ACTIONS(195),
    [anon_sym_style] = ACTIONS(195),
    [anon_sym_Style] = ACTIONS(195),
    [anon_sym_FILEVERSION] = ACTIONS(195),
    [anon_sym_fileversion] = ACTIONS(195),
    [anon_sym_Fileversion] = ACTIONS(195),
    [anon_sym_PRODUCTVERSION] = ACTIONS(195),
    [anon_sym_productversion] = ACTIONS(195),
    [anon_sym_Productversion] = ACTIONS(195),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(195),
    [anon_sym_fileflagsmask] = ACTIONS(195),
    [anon_sym_Fileflagsmask] = ACTIONS(195),
    [anon_sym_FILEFLAGS] = ACTIONS(195),
    [anon_sym_fileflags] = ACTIONS(195),
    [anon_sym_Fileflags] = ACTIONS(195),
    [anon_sym_FILEOS] = ACTIONS(195),
    [anon_sym_fileos] = ACTIONS(195),
    [anon_sym_Fileos] = ACTIONS(195),
    [anon_sym_FILETYPE] = ACTIONS(195),
    [anon_sym_filetype] = ACTIONS(195),
    [anon_sym_Filetype] = ACTIONS(195),
    [anon_sym_FILESUBTYPE] = ACTIONS(195),
    [anon_sym_filesubtype] = ACTIONS(195),
    [anon_sym_Filesubtype] = ACTIONS(195),
    [anon_sym_BEGIN] = ACTIONS(195),
    [anon_sym_begin] = ACTIONS(195),
    [anon_sym_Begin] = ACTIONS(195),
    [anon_sym_LBRACE] = ACTIONS(193),
    [anon_sym_SEPARATOR] = ACTIONS(195),
    [anon_sym_separator] = ACTIONS(195),
    [anon_sym_Separator] = ACTIONS(195),
    [anon_sym_DASH] = ACTIONS(195),
    [anon_sym_TILDE] = ACTIONS(193),
    [anon_sym_PLUS] = ACTIONS(193),
    [anon_sym_NOT] = ACTIONS(195),
    [anon_sym_not] = ACTIONS(195),
    [anon_sym_Not] = ACTIONS(195),
    [anon_sym_LPAREN] = ACTIONS(193),
    [sym_number_literal] = ACTIONS(195),
    [sym_file_name] = ACTIONS(195),
    [anon_sym_DQUOTE] = ACTIONS(193),
    [anon_sym_L_DQUOTE] = ACTIONS(193),
    [anon_sym_l_DQUOTE] = ACTIONS(193),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(193),
    [aux_sym_preproc_define_token1] = ACTIONS(193),
    [aux_sym_preproc_directive_token1] = ACTIONS(195),
  },
  [26] = {
    [ts_builtin_sym_end] = ACTIONS(183),
    [sym_identifier] = ACTIONS(181),
    [anon_sym_FONT] = ACTIONS(181),
    [anon_sym_font] = ACTIONS(181),
    [anon_sym_Font] = ACTIONS(181),
    [anon_sym_MENU] = ACTIONS(181),
    [anon_sym_menu] = ACTIONS(181),
    [anon_sym_Menu] = ACTIONS(181),
    [anon_sym_PRELOAD] = ACTIONS(181),
    [anon_sym_preload] = ACTIONS(181),
    [anon_sym_Preload] = ACTIONS(181),
    [anon_sym_LOADONCALL] = ACTIONS(181),
    [anon_sym_loadoncall] = ACTIONS(181),
    [anon_sym_Loadoncall] = ACTIONS(181),
    [anon_sym_FIXED] = ACTIONS(181),
    [anon_sym_fixed] = ACTIONS(181),
    [anon_sym_Fixed] = ACTIONS(181),
    [anon_sym_MOVEABLE] = ACTIONS(181),
    [anon_sym_moveable] = ACTIONS(181),
    [anon_sym_Moveable] = ACTIONS(181),
    [anon_sym_DISCARDABLE] = ACTIONS(181),
    [anon_sym_discardable] = ACTIONS(181),
    [anon_sym_Discardable] = ACTIONS(181),
    [anon_sym_PURE] = ACTIONS(181),
    [anon_sym_pure] = ACTIONS(181),
    [anon_sym_Pure] = ACTIONS(181),
    [anon_sym_IMPURE] = ACTIONS(181),
    [anon_sym_impure] = ACTIONS(181),
    [anon_sym_Impure] = ACTIONS(181),
    [anon_sym_SHARED] = ACTIONS(181),
    [anon_sym_shared] = ACTIONS(181),
    [anon_sym_Shared] = ACTIONS(181),
    [anon_sym_NONSHARED] = ACTIONS(181),
    [anon_sym_nonshared] = ACTIONS(181),
    [anon_sym_Nonshared] = ACTIONS(181),
    [anon_sym_STRINGTABLE] = ACTIONS(181),
    [anon_sym_stringtable] = ACTIONS(181),
    [anon_sym_Stringtable] = ACTIONS(181),
    [anon_sym_LANGUAGE] = ACTIONS(181),
    [anon_sym_language] = ACTIONS(181),
    [anon_sym_Language] = ACTIONS(181),
    [anon_sym_VERSION] = ACTIONS(181),
    [anon_sym_version] = ACTIONS(181),
    [anon_sym_Version] = ACTIONS(181),
    [anon_sym_CHARACTERISTICS] = ACTIONS(181),
    [anon_sym_characteristics] = ACTIONS(181),
    [anon_sym_Characteristics] = ACTIONS(181),
    [anon_sym_CAPTION] = ACTIONS(181),
    [anon_sym_caption] = ACTIONS(181),
    [anon_sym_Caption] = ACTIONS(181),
    [anon_sym_CLASS] = ACTIONS(181),
    [anon_sym_class] = ACTIONS(181),
    [anon_sym_Class] = ACTIONS(181),
    [anon_sym_EXSTYLE] = ACTIONS(181),
    [anon_sym_exstyle] = ACTIONS(181),
    [anon_sym_Exstyle] = ACTIONS(181),
    [anon_sym_STYLE] = ACTIONS(181),
    [anon_sym_style] = ACTIONS(181),
    [anon_sym_Style] = ACTIONS(181),
    [anon_sym_FILEVERSION] = ACTIONS(181),
    [anon_sym_fileversion] = ACTIONS(181),
    [anon_sym_Fileversion] = ACTIONS(181),
    [anon_sym_PRODUCTVERSION] = ACTIONS(181),
    [anon_sym_productversion] = ACTIONS(181),
    [anon_sym_Productversion] = ACTIONS(181),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(181),
    [anon_sym_fileflagsmask] = ACTIONS(181),
    [anon_sym_Fileflagsmask] = ACTIONS(181),
    [anon_sym_FILEFLAGS] = ACTIONS(181),
    [anon_sym_fileflags] = ACTIONS(181),
    [anon_sym_Fileflags] = ACTIONS(181),
    [anon_sym_FILEOS] = ACTIONS(181),
    [anon_sym_fileos] = ACTIONS(181),
    [anon_sym_Fileos] = ACTIONS(181),
    [anon_sym_FILETYPE] = ACTIONS(181),
    [anon_sym_filetype] = ACTIONS(181),
    [anon_sym_Filetype] = ACTIONS(181),
    [anon_sym_FILESUBTYPE] = ACTIONS(181),
    [anon_sym_filesubtype] = ACTIONS(181),
    [anon_sym_Filesubtype] = ACTIONS(181),
    [anon_sym_BEGIN] = ACTIONS(181),
    [anon_sym_begin] = ACTIONS(181),
    [anon_sym_Begin] = ACTIONS(181),
    [anon_sym_LBRACE] = ACTIONS(183),
    [anon_sym_SEPARATOR] = ACTIONS(181),
    [anon_sym_separator] = ACTIONS(181),
    [anon_sym_Separator] = ACTIONS(181),
    [anon_sym_DASH] = ACTIONS(181),
    [anon_sym_TILDE] = ACTIONS(183),
    [anon_sym_PLUS] = ACTIONS(183),
    [anon_sym_NOT] = ACTIONS(181),
    [anon_sym_not] = ACTIONS(181),
    [anon_sym_Not] = ACTIONS(181),
    [anon_sym_LPAREN] = ACTIONS(183),
    [sym_number_literal] = ACTIONS(181),
    [sym_file_name] = ACTIONS(181),
    [anon_sym_DQUOTE] = ACTIONS(183),
    [anon_sym_L_DQUOTE] = ACTIONS(183),
    [anon_sym_l_DQUOTE] = ACTIONS(183),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(183),
    [aux_sym_preproc_define_token1] = ACTIONS(183),
    [aux_sym_preproc_directive_token1] = ACTIONS(181),
  },
  [27] = {
    [aux_sym_arguments_repeat1] = STATE(28),
    [sym_identifier] = ACTIONS(197),
    [anon_sym_ICON] = ACTIONS(197),
    [anon_sym_icon] = ACTIONS(197),
    [anon_sym_Icon] = ACTIONS(197),
    [anon_sym_BEGIN] = ACTIONS(197),
    [anon_sym_begin] = ACTIONS(197),
    [anon_sym_Begin] = ACTIONS(197),
    [anon_sym_LBRACE] = ACTIONS(199),
    [anon_sym_END] = ACTIONS(197),
    [anon_sym_end] = ACTIONS(197),
    [anon_sym_End] = ACTIONS(197),
    [anon_sym_RBRACE] = ACTIONS(199),
    [anon_sym_AUTO3STATE] = ACTIONS(197),
    [anon_sym_auto3state] = ACTIONS(197),
    [anon_sym_Auto3state] = ACTIONS(197),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(197),
    [anon_sym_autocheckbox] = ACTIONS(197),
    [anon_sym_Autocheckbox] = ACTIONS(197),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(197),
    [anon_sym_autoradiobutton] = ACTIONS(197),
    [anon_sym_Autoradiobutton] = ACTIONS(197),
    [anon_sym_BLOCK] = ACTIONS(197),
    [anon_sym_block] = ACTIONS(197),
    [anon_sym_Block] = ACTIONS(197),
    [anon_sym_BUTTON] = ACTIONS(197),
    [anon_sym_button] = ACTIONS(197),
    [anon_sym_Button] = ACTIONS(197),
    [anon_sym_CHECKBOX] = ACTIONS(197),
    [anon_sym_checkbox] = ACTIONS(197),
    [anon_sym_Checkbox] = ACTIONS(197),
    [anon_sym_COMBOBOX] = ACTIONS(197),
    [anon_sym_combobox] = ACTIONS(197),
    [anon_sym_Combobox] = ACTIONS(197),
    [anon_sym_CONTROL] = ACTIONS(197),
    [anon_sym_control] = ACTIONS(197),
    [anon_sym_Control] = ACTIONS(197),
    [anon_sym_CTEXT] = ACTIONS(197),
    [anon_sym_ctext] = ACTIONS(197),
    [anon_sym_Ctext] = ACTIONS(197),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(197),
    [anon_sym_defpushbutton] = ACTIONS(197),
    [anon_sym_Defpushbutton] = ACTIONS(197),
    [anon_sym_EDITTEXT] = ACTIONS(197),
    [anon_sym_edittext] = ACTIONS(197),
    [anon_sym_Edittext] = ACTIONS(197),
    [anon_sym_GROUPBOX] = ACTIONS(197),
    [anon_sym_groupbox] = ACTIONS(197),
    [anon_sym_Groupbox] = ACTIONS(197),
    [anon_sym_LISTBOX] = ACTIONS(197),
    [anon_sym_listbox] = ACTIONS(197),
    [anon_sym_Listbox] = ACTIONS(197),
    [anon_sym_LTEXT] = ACTIONS(197),
    [anon_sym_ltext] = ACTIONS(197),
    [anon_sym_Ltext] = ACTIONS(197),
    [anon_sym_MENUITEM] = ACTIONS(197),
    [anon_sym_menuitem] = ACTIONS(197),
    [anon_sym_Menuitem] = ACTIONS(197),
    [anon_sym_POPUP] = ACTIONS(197),
    [anon_sym_popup] = ACTIONS(197),
    [anon_sym_Popup] = ACTIONS(197),
    [anon_sym_PUSHBOX] = ACTIONS(197),
    [anon_sym_pushbox] = ACTIONS(197),
    [anon_sym_Pushbox] = ACTIONS(197),
    [anon_sym_PUSHBUTTON] = ACTIONS(197),
    [anon_sym_pushbutton] = ACTIONS(197),
    [anon_sym_Pushbutton] = ACTIONS(197),
    [anon_sym_RADIOBUTTON] = ACTIONS(197),
    [anon_sym_radiobutton] = ACTIONS(197),
    [anon_sym_Radiobutton] = ACTIONS(197),
    [anon_sym_RTEXT] = ACTIONS(197),
    [anon_sym_rtext] = ACTIONS(197),
    [anon_sym_Rtext] = ACTIONS(197),
    [anon_sym_SCROLLBAR] = ACTIONS(197),
    [anon_sym_scrollbar] = ACTIONS(197),
    [anon_sym_Scrollbar] = ACTIONS(197),
    [anon_sym_STATE3] = ACTIONS(197),
    [anon_sym_state3] = ACTIONS(197),
    [anon_sym_State3] = ACTIONS(197),
    [anon_sym_VALUE] = ACTIONS(197),
    [anon_sym_value] = ACTIONS(197),
    [anon_sym_Value] = ACTIONS(197),
    [anon_sym_COMMA] = ACTIONS(152),
    [anon_sym_SEPARATOR] = ACTIONS(197),
    [anon_sym_separator] = ACTIONS(197),
    [anon_sym_Separator] = ACTIONS(197),
    [anon_sym_DASH] = ACTIONS(197),
    [anon_sym_TILDE] = ACTIONS(199),
    [anon_sym_PLUS] = ACTIONS(199),
    [anon_sym_NOT] = ACTIONS(197),
    [anon_sym_not] = ACTIONS(197),
    [anon_sym_Not] = ACTIONS(197),
    [anon_sym_LPAREN] = ACTIONS(199),
    [sym_number_literal] = ACTIONS(197),
    [sym_file_name] = ACTIONS(197),
    [anon_sym_DQUOTE] = ACTIONS(199),
    [anon_sym_L_DQUOTE] = ACTIONS(199),
    [anon_sym_l_DQUOTE] = ACTIONS(199),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(199),
    [aux_sym_preproc_define_token1] = ACTIONS(199),
    [aux_sym_preproc_directive_token1] = ACTIONS(197),
  },
  [28] = {
    [aux_sym_arguments_repeat1] = STATE(28),
    [sym_identifier] = ACTIONS(173),
    [anon_sym_ICON] = ACTIONS(173),
    [anon_sym_icon] = ACTIONS(173),
    [anon_sym_Icon] = ACTIONS(173),
    [anon_sym_BEGIN] = ACTIONS(173),
    [anon_sym_begin] = ACTIONS(173),
    [anon_sym_Begin] = ACTIONS(173),
    [anon_sym_LBRACE] = ACTIONS(175),
    [anon_sym_END] = ACTIONS(173),
    [anon_sym_end] = ACTIONS(173),
    [anon_sym_End] = ACTIONS(173),
    [anon_sym_RBRACE] = ACTIONS(175),
    [anon_sym_AUTO3STATE] = ACTIONS(173),
    [anon_sym_auto3state] = ACTIONS(173),
    [anon_sym_Auto3state] = ACTIONS(173),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(173),
    [anon_sym_autocheckbox] = ACTIONS(173),
    [anon_sym_Autocheckbox] = ACTIONS(173),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(173),
    [anon_sym_autoradiobutton] = ACTIONS(173),
    [anon_sym_Autoradiobutton] = ACTIONS(173),
    [anon_sym_BLOCK] = ACTIONS(173),
    [anon_sym_block] = ACTIONS(173),
    [anon_sym_Block] = ACTIONS(173),
    [anon_sym_BUTTON] = ACTIONS(173),
    [anon_sym_button] = ACTIONS(173),
    [anon_sym_Button] = ACTIONS(173),
    [anon_sym_CHECKBOX] = ACTIONS(173),
    [anon_sym_checkbox] = ACTIONS(173),
    [anon_sym_Checkbox] = ACTIONS(173),
    [anon_sym_COMBOBOX] = ACTIONS(173),
    [anon_sym_combobox] = ACTIONS(173),
    [anon_sym_Combobox] = ACTIONS(173),
    [anon_sym_CONTROL] = ACTIONS(173),
    [anon_sym_control] = ACTIONS(173),
    [anon_sym_Control] = ACTIONS(173),
    [anon_sym_CTEXT] = ACTIONS(173),
    [anon_sym_ctext] = ACTIONS(173),
    [anon_sym_Ctext] = ACTIONS(173),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(173),
    [anon_sym_defpushbutton] = ACTIONS(173),
    [anon_sym_Defpushbutton] = ACTIONS(173),
    [anon_sym_EDITTEXT] = ACTIONS(173),
    [anon_sym_edittext] = ACTIONS(173),
    [anon_sym_Edittext] = ACTIONS(173),
    [anon_sym_GROUPBOX] = ACTIONS(173),
    [anon_sym_groupbox] = ACTIONS(173),
    [anon_sym_Groupbox] = ACTIONS(173),
    [anon_sym_LISTBOX] = ACTIONS(173),
    [anon_sym_listbox] = ACTIONS(173),
    [anon_sym_Listbox] = ACTIONS(173),
    [anon_sym_LTEXT] = ACTIONS(173),
    [anon_sym_ltext] = ACTIONS(173),
    [anon_sym_Ltext] = ACTIONS(173),
    [anon_sym_MENUITEM] = ACTIONS(173),
    [anon_sym_menuitem] = ACTIONS(173),
    [anon_sym_Menuitem] = ACTIONS(173),
    [anon_sym_POPUP] = ACTIONS(173),
    [anon_sym_popup] = ACTIONS(173),
    [anon_sym_Popup] = ACTIONS(173),
    [anon_sym_PUSHBOX] = ACTIONS(173),
    [anon_sym_pushbox] = ACTIONS(173),
    [anon_sym_Pushbox] = ACTIONS(173),
    [anon_sym_PUSHBUTTON] = ACTIONS(173),
    [anon_sym_pushbutton] = ACTIONS(173),
    [anon_sym_Pushbutton] = ACTIONS(173),
    [anon_sym_RADIOBUTTON] = ACTIONS(173),
    [anon_sym_radiobutton] = ACTIONS(173),
    [anon_sym_Radiobutton] = ACTIONS(173),
    [anon_sym_RTEXT] = ACTIONS(173),
    [anon_sym_rtext] = ACTIONS(173),
    [anon_sym_Rtext] = ACTIONS(173),
    [anon_sym_SCROLLBAR] = ACTIONS(173),
    [anon_sym_scrollbar] = ACTIONS(173),
    [anon_sym_Scrollbar] = ACTIONS(173),
    [anon_sym_STATE3] = ACTIONS(173),
    [anon_sym_state3] = ACTIONS(173),
    [anon_sym_State3] = ACTIONS(173),
    [anon_sym_VALUE] = ACTIONS(173),
    [anon_sym_value] = ACTIONS(173),
    [anon_sym_Value] = ACTIONS(173),
    [anon_sym_COMMA] = ACTIONS(201),
    [anon_sym_SEPARATOR] = ACTIONS(173),
    [anon_sym_separator] = ACTIONS(173),
    [anon_sym_Separator] = ACTIONS(173),
    [anon_sym_DASH] = ACTIONS(173),
    [anon_sym_TILDE] = ACTIONS(175),
    [anon_sym_PLUS] = ACTIONS(175),
    [anon_sym_NOT] = ACTIONS(173),
    [anon_sym_not] = ACTIONS(173),
    [anon_sym_Not] = ACTIONS(173),
    [anon_sym_LPAREN] = ACTIONS(175),
    [sym_number_literal] = ACTIONS(173),
    [sym_file_name] = ACTIONS(173),
    [anon_sym_DQUOTE] = ACTIONS(175),
    [anon_sym_L_DQUOTE] = ACTIONS(175),
    [anon_sym_l_DQUOTE] = ACTIONS(175),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(175),
    [aux_sym_preproc_define_token1] = ACTIONS(175),
    [aux_sym_preproc_directive_token1] = ACTIONS(173),
  },
  [29] = {
    [sym_block] = STATE(36),
    [sym_identifier] = ACTIONS(204),
    [anon_sym_ICON] = ACTIONS(204),
    [anon_sym_icon] = ACTIONS(204),
    [anon_sym_Icon] = ACTIONS(204),
    [anon_sym_BEGIN] = ACTIONS(57),
    [anon_sym_begin] = ACTIONS(57),
    [anon_sym_Begin] = ACTIONS(57),
    [anon_sym_LBRACE] = ACTIONS(59),
    [anon_sym_END] = ACTIONS(204),
    [anon_sym_end] = ACTIONS(204),
    [anon_sym_End] = ACTIONS(204),
    [anon_sym_RBRACE] = ACTIONS(206),
    [anon_sym_AUTO3STATE] = ACTIONS(204),
    [anon_sym_auto3state] = ACTIONS(204),
    [anon_sym_Auto3state] = ACTIONS(204),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(204),
    [anon_sym_autocheckbox] = ACTIONS(204),
    [anon_sym_Autocheckbox] = ACTIONS(204),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(204),
    [anon_sym_autoradiobutton] = ACTIONS(204),
    [anon_sym_Autoradiobutton] = ACTIONS(204),
    [anon_sym_BLOCK] = ACTIONS(204),
    [anon_sym_block] = ACTIONS(204),
    [anon_sym_Block] = ACTIONS(204),
    [anon_sym_BUTTON] = ACTIONS(204),
    [anon_sym_button] = ACTIONS(204),
    [anon_sym_Button] = ACTIONS(204),
    [anon_sym_CHECKBOX] = ACTIONS(204),
    [anon_sym_checkbox] = ACTIONS(204),
    [anon_sym_Checkbox] = ACTIONS(204),
    [anon_sym_COMBOBOX] = ACTIONS(204),
    [anon_sym_combobox] = ACTIONS(204),
    [anon_sym_Combobox] = ACTIONS(204),
    [anon_sym_CONTROL] = ACTIONS(204),
    [anon_sym_control] = ACTIONS(204),
    [anon_sym_Control] = ACTIONS(204),
    [anon_sym_CTEXT] = ACTIONS(204),
    [anon_sym_ctext] = ACTIONS(204),
    [anon_sym_Ctext] = ACTIONS(204),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(204),
    [anon_sym_defpushbutton] = ACTIONS(204),
    [anon_sym_Defpushbutton] = ACTIONS(204),
    [anon_sym_EDITTEXT] = ACTIONS(204),
    [anon_sym_edittext] = ACTIONS(204),
    [anon_sym_Edittext] = ACTIONS(204),
    [anon_sym_GROUPBOX] = ACTIONS(204),
    [anon_sym_groupbox] = ACTIONS(204),
    [anon_sym_Groupbox] = ACTIONS(204),
    [anon_sym_LISTBOX] = ACTIONS(204),
    [anon_sym_listbox] = ACTIONS(204),
    [anon_sym_Listbox] = ACTIONS(204),
    [anon_sym_LTEXT] = ACTIONS(204),
    [anon_sym_ltext] = ACTIONS(204),
    [anon_sym_Ltext] = ACTIONS(204),
    [anon_sym_MENUITEM] = ACTIONS(204),
    [anon_sym_menuitem] = ACTIONS(204),
    [anon_sym_Menuitem] = ACTIONS(204),
    [anon_sym_POPUP] = ACTIONS(204),
    [anon_sym_popup] = ACTIONS(204),
    [anon_sym_Popup] = ACTIONS(204),
    [anon_sym_PUSHBOX] = ACTIONS(204),
    [anon_sym_pushbox] = ACTIONS(204),
    [anon_sym_Pushbox] = ACTIONS(204),
    [anon_sym_PUSHBUTTON] = ACTIONS(204),
    [anon_sym_pushbutton] = ACTIONS(204),
    [anon_sym_Pushbutton] = ACTIONS(204),
    [anon_sym_RADIOBUTTON] = ACTIONS(204),
    [anon_sym_radiobutton] = ACTIONS(204),
    [anon_sym_Radiobutton] = ACTIONS(204),
    [anon_sym_RTEXT] = ACTIONS(204),
    [anon_sym_rtext] = ACTIONS(204),
    [anon_sym_Rtext] = ACTIONS(204),
    [anon_sym_SCROLLBAR] = ACTIONS(204),
    [anon_sym_scrollbar] = ACTIONS(204),
    [anon_sym_Scrollbar] = ACTIONS(204),
    [anon_sym_STATE3] = ACTIONS(204),
    [anon_sym_state3] = ACTIONS(204),
    [anon_sym_State3] = ACTIONS(204),
    [anon_sym_VALUE] = ACTIONS(204),
    [anon_sym_value] = ACTIONS(204),
    [anon_sym_Value] = ACTIONS(204),
    [anon_sym_SEPARATOR] = ACTIONS(204),
    [anon_sym_separator] = ACTIONS(204),
    [anon_sym_Separator] = ACTIONS(204),
    [anon_sym_DASH] = ACTIONS(204),
    [anon_sym_TILDE] = ACTIONS(206),
    [anon_sym_PLUS] = ACTIONS(206),
    [anon_sym_NOT] = ACTIONS(204),
    [anon_sym_not] = ACTIONS(204),
    [anon_sym_Not] = ACTIONS(204),
    [anon_sym_LPAREN] = ACTIONS(206),
    [sym_number_literal] = ACTIONS(204),
    [sym_file_name] = ACTIONS(204),
    [anon_sym_DQUOTE] = ACTIONS(206),
    [anon_sym_L_DQUOTE] = ACTIONS(206),
    [anon_sym_l_DQUOTE] = ACTIONS(206),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(206),
    [aux_sym_preproc_define_token1] = ACTIONS(206),
    [aux_sym_preproc_directive_token1] = ACTIONS(204),
  },
  [30] = {
    [sym_block] = STATE(45),
    [sym_identifier] = ACTIONS(208),
    [anon_sym_ICON] = ACTIONS(208),
    [anon_sym_icon] = ACTIONS(208),
    [anon_sym_Icon] = ACTIONS(208),
    [anon_sym_BEGIN] = ACTIONS(57),
    [anon_sym_begin] = ACTIONS(57),
    [anon_sym_Begin] = ACTIONS(57),
    [anon_sym_LBRACE] = ACTIONS(59),
    [anon_sym_END] = ACTIONS(208),
    [anon_sym_end] = ACTIONS(208),
    [anon_sym_End] = ACTIONS(208),
    [anon_sym_RBRACE] = ACTIONS(210),
    [anon_sym_AUTO3STATE] = ACTIONS(208),
    [anon_sym_auto3state] = ACTIONS(208),
    [anon_sym_Auto3state] = ACTIONS(208),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(208),
    [anon_sym_autocheckbox] = ACTIONS(208),
    [anon_sym_Autocheckbox] = ACTIONS(208),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(208),
    [anon_sym_autoradiobutton] = ACTIONS(208),
    [anon_sym_Autoradiobutton] = ACTIONS(208),
    [anon_sym_BLOCK] = ACTIONS(208),
    [anon_sym_block] = ACTIONS(208),
    [anon_sym_Block] = ACTIONS(208),
    [anon_sym_BUTTON] = ACTIONS(208),
    [anon_sym_button] = ACTIONS(208),
    [anon_sym_Button] = ACTIONS(208),
    [anon_sym_CHECKBOX] = ACTIONS(208),
    [anon_sym_checkbox] = ACTIONS(208),
    [anon_sym_Checkbox] = ACTIONS(208),
    [anon_sym_COMBOBOX] = ACTIONS(208),
    [anon_sym_combobox] = ACTIONS(208),
    [anon_sym_Combobox] = ACTIONS(208),
    [anon_sym_CONTROL] = ACTIONS(208),
    [anon_sym_control] = ACTIONS(208),
    [anon_sym_Control] = ACTIONS(208),
    [anon_sym_CTEXT] = ACTIONS(208),
    [anon_sym_ctext] = ACTIONS(208),
    [anon_sym_Ctext] = ACTIONS(208),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(208),
    [anon_sym_defpushbutton] = ACTIONS(208),
    [anon_sym_Defpushbutton] = ACTIONS(208),
    [anon_sym_EDITTEXT] = ACTIONS(208),
    [anon_sym_edittext] = ACTIONS(208),
    [anon_sym_Edittext] = ACTIONS(208),
    [anon_sym_GROUPBOX] = ACTIONS(208),
    [anon_sym_groupbox] = ACTIONS(208),
    [anon_sym_Groupbox] = ACTIONS(208),
    [anon_sym_LISTBOX] = ACTIONS(208),
    [anon_sym_listbox] = ACTIONS(208),
    [anon_sym_Listbox] = ACTIONS(208),
    [anon_sym_LTEXT] = ACTIONS(208),
    [anon_sym_ltext] = ACTIONS(208),
    [anon_sym_Ltext] = ACTIONS(208),
    [anon_sym_MENUITEM] = ACTIONS(208),
    [anon_sym_menuitem] = ACTIONS(208),
    [anon_sym_Menuitem] = ACTIONS(208),
    [anon_sym_POPUP] = ACTIONS(208),
    [anon_sym_popup] = ACTIONS(208),
    [anon_sym_Popup] = ACTIONS(208),
    [anon_sym_PUSHBOX] = ACTIONS(208),
    [anon_sym_pushbox] = ACTIONS(208),
    [anon_sym_Pushbox] = ACTIONS(208),
    [anon_sym_PUSHBUTTON] = ACTIONS(208),
    [anon_sym_pushbutton] = ACTIONS(208),
    [anon_sym_Pushbutton] = ACTIONS(208),
    [anon_sym_RADIOBUTTON] = ACTIONS(208),
    [anon_sym_radiobutton] = ACTIONS(208),
    [anon_sym_Radiobutton] = ACTIONS(208),
    [anon_sym_RTEXT] = ACTIONS(208),
    [anon_sym_rtext] = ACTIONS(208),
    [anon_sym_Rtext] = ACTIONS(208),
    [anon_sym_SCROLLBAR] = ACTIONS(208),
    [anon_sym_scrollbar] = ACTIONS(208),
    [anon_sym_Scrollbar] = ACTIONS(208),
    [anon_sym_STATE3] = ACTIONS(208),
    [anon_sym_state3] = ACTIONS(208),
    [anon_sym_State3] = ACTIONS(208),
    [anon_sym_VALUE] = ACTIONS(208),
    [anon_sym_value] = ACTIONS(208),
    [anon_sym_Value] = ACTIONS(208),
    [anon_sym_SEPARATOR] = ACTIONS(208),
    [anon_sym_separator] = ACTIONS(208),
    [anon_sym_Separator] = ACTIONS(208),
    [anon_sym_DASH] = ACTIONS(208),
    [anon_sym_TILDE] = ACTIONS(210),
    [anon_sym_PLUS] = ACTIONS(210),
    [anon_sym_NOT] = ACTIONS(208),
    [anon_sym_not] = ACTIONS(208),
    [anon_sym_Not] = ACTIONS(208),
    [anon_sym_LPAREN] = ACTIONS(210),
    [sym_number_literal] = ACTIONS(208),
    [sym_file_name] = ACTIONS(208),
    [anon_sym_DQUOTE] = ACTIONS(210),
    [anon_sym_L_DQUOTE] = ACTIONS(210),
    [anon_sym_l_DQUOTE] = ACTIONS(210),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(210),
    [aux_sym_preproc_define_token1] = ACTIONS(210),
    [aux_sym_preproc_directive_token1] = ACTIONS(208),
  },
  [31] = {
    [sym_block] = STATE(43),
    [sym_identifier] = ACTIONS(212),
    [anon_sym_ICON] = ACTIONS(212),
    [anon_sym_icon] = ACTIONS(212),
    [anon_sym_Icon] = ACTIONS(212),
    [anon_sym_BEGIN] = ACTIONS(57),
    [anon_sym_begin] = ACTIONS(57),
    [anon_sym_Begin] = ACTIONS(57),
    [anon_sym_LBRACE] = ACTIONS(59),
    [anon_sym_END] = ACTIONS(212),
    [anon_sym_end] = ACTIONS(212),
    [anon_sym_End] = ACTIONS(212),
    [anon_sym_RBRACE] = ACTIONS(214),
    [anon_sym_AUTO3STATE] = ACTIONS(212),
    [anon_sym_auto3state] = ACTIONS(212),
    [anon_sym_Auto3state] = ACTIONS(212),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(212),
    [anon_sym_autocheckbox] = ACTIONS(212),
    [anon_sym_Autocheckbox] = ACTIONS(212),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(212),
    [anon_sym_autoradiobutton] = ACTIONS(212),
    [anon_sym_Autoradiobutton] = ACTIONS(212),
    [anon_sym_BLOCK] = ACTIONS(212),
    [anon_sym_block] = ACTIONS(212),
    [anon_sym_Block] = ACTIONS(212),
    [anon_sym_BUTTON] = ACTIONS(212),
    [anon_sym_button] = ACTIONS(212),
    [anon_sym_Button] = ACTIONS(212),
    [anon_sym_CHECKBOX] = ACTIONS(212),
    [anon_sym_checkbox] = ACTIONS(212),
    [anon_sym_Checkbox] = ACTIONS(212),
    [anon_sym_COMBOBOX] = ACTIONS(212),
    [anon_sym_combobox] = ACTIONS(212),
    [anon_sym_Combobox] = ACTIONS(212),
    [anon_sym_CONTROL] = ACTIONS(212),
    [anon_sym_control] = ACTIONS(212),
    [anon_sym_Control] = ACTIONS(212),
    [anon_sym_CTEXT] = ACTIONS(212),
    [anon_sym_ctext] = ACTIONS(212),
    [anon_sym_Ctext] = ACTIONS(212),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(212),
    [anon_sym_defpushbutton] = ACTIONS(212),
    [anon_sym_Defpushbutton] = ACTIONS(212),
    [anon_sym_EDITTEXT] = ACTIONS(212),
    [anon_sym_edittext] = ACTIONS(212),
    [anon_sym_Edittext] = ACTIONS(212),
    [anon_sym_GROUPBOX] = ACTIONS(212),
    [anon_sym_groupbox] = ACTIONS(212),
    [anon_sym_Groupbox] = ACTIONS(212),
    [anon_sym_LISTBOX] = ACTIONS(212),
    [anon_sym_listbox] = ACTIONS(212),
    [anon_sym_Listbox] = ACTIONS(212),
    [anon_sym_LTEXT] = ACTIONS(212),
    [anon_sym_ltext] = ACTIONS(212),
    [anon_sym_Ltext] = ACTIONS(212),
    [anon_sym_MENUITEM] = ACTIONS(212),
    [anon_sym_menuitem] = ACTIONS(212),
    [anon_sym_Menuitem] = ACTIONS(212),
    [anon_sym_POPUP] = ACTIONS(212),
    [anon_sym_popup] = ACTIONS(212),
    [anon_sym_Popup] = ACTIONS(212),
    [anon_sym_PUSHBOX] = ACTIONS(212),
    [anon_sym_pushbox] = ACTIONS(212),
    [anon_sym_Pushbox] = ACTIONS(212),
    [anon_sym_PUSHBUTTON] = ACTIONS(212),
    [anon_sym_pushbutton] = ACTIONS(212),
    [anon_sym_Pushbutton] = ACTIONS(212),
    [anon_sym_RADIOBUTTON] = ACTIONS(212),
    [anon_sym_radiobutton] = ACTIONS(212),
    [anon_sym_Radiobutton] = ACTIONS(212),
    [anon_sym_RTEXT] = ACTIONS(212),
    [anon_sym_rtext] = ACTIONS(212),
    [anon_sym_Rtext] = ACTIONS(212),
    [anon_sym_SCROLLBAR] = ACTIONS(212),
    [anon_sym_scrollbar] = ACTIONS(212),
    [anon_sym_Scrollbar] = ACTIONS(212),
    [anon_sym_STATE3] = ACTIONS(212),
    [anon_sym_state3] = ACTIONS(212),
    [anon_sym_State3] = ACTIONS(212),
    [anon_sym_VALUE] = ACTIONS(212),
    [anon_sym_value] = ACTIONS(212),
    [anon_sym_Value] = ACTIONS(212),
    [anon_sym_SEPARATOR] = ACTIONS(212),
    [anon_sym_separator] = ACTIONS(212),
    [anon_sym_Separator] = ACTIONS(212),
    [anon_sym_DASH] = ACTIONS(212),
    [anon_sym_TILDE] = ACTIONS(214),
    [anon_sym_PLUS] = ACTIONS(214),
    [anon_sym_NOT] = ACTIONS(212),
    [anon_sym_not] = ACTIONS(212),
    [anon_sym_Not] = ACTIONS(212),
    [anon_sym_LPAREN] = ACTIONS(214),
    [sym_number_literal] = ACTIONS(212),
    [sym_file_name] = ACTIONS(212),
    [anon_sym_DQUOTE] = ACTIONS(214),
    [anon_sym_L_DQUOTE] = ACTIONS(214),
    [anon_sym_l_DQUOTE] = ACTIONS(214),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(214),
    [aux_sym_preproc_define_token1] = ACTIONS(214),
    [aux_sym_preproc_directive_token1] = ACTIONS(212),
  },
  [32] = {
    [sym_block] = STATE(35),
    [sym_identifier] = ACTIONS(216),
    [anon_sym_ICON] = ACTIONS(216),
    [anon_sym_icon] = ACTIONS(216),
    [anon_sym_Icon] = ACTIONS(216),
    [anon_sym_BEGIN] = ACTIONS(57),
    [anon_sym_begin] = ACTIONS(57),
    [anon_sym_Begin] = ACTIONS(57),
    [anon_sym_LBRACE] = ACTIONS(59),
    [anon_sym_END] = ACTIONS(216),
    [anon_sym_end] = ACTIONS(216),
    [anon_sym_End] = ACTIONS(216),
    [anon_sym_RBRACE] = ACTIONS(218),
    [anon_sym_AUTO3STATE] = ACTIONS(216),
    [anon_sym_auto3state] = ACTIONS(216),
    [anon_sym_Auto3state] = ACTIONS(216),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(216),
    [anon_sym_autocheckbox] = ACTIONS(216),
    [anon_sym_Autocheckbox] = ACTIONS(216),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(216),
    [anon_sym_autoradiobutton] = ACTIONS(216),
    [anon_sym_Autoradiobutton] = ACTIONS(216),
    [anon_sym_BLOCK] = ACTIONS(216),
    [anon_sym_block] = ACTIONS(216),
    [anon_sym_Block] = ACTIONS(216),
    [anon_sym_BUTTON] = ACTIONS(216),
    [anon_sym_button] = ACTIONS(216),
    [anon_sym_Button] = ACTIONS(216),
    [anon_sym_CHECKBOX] = ACTIONS(216),
    [anon_sym_checkbox] = ACTIONS(216),
    [anon_sym_Checkbox] = ACTIONS(216),
    [anon_sym_COMBOBOX] = ACTIONS(216),
    [anon_sym_combobox] = ACTIONS(216),
    [anon_sym_Combobox] = ACTIONS(216),
    [anon_sym_CONTROL] = ACTIONS(216),
    [anon_sym_control] = ACTIONS(216),
    [anon_sym_Control] = ACTIONS(216),
    [anon_sym_CTEXT] = ACTIONS(216),
    [anon_sym_ctext] = ACTIONS(216),
    [anon_sym_Ctext] = ACTIONS(216),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(216),
    [anon_sym_defpushbutton] = ACTIONS(216),
    [anon_sym_Defpushbutton] = ACTIONS(216),
    [anon_sym_EDITTEXT] = ACTIONS(216),
    [anon_sym_edittext] = ACTIONS(216),
    [anon_sym_Edittext] = ACTIONS(216),
    [anon_sym_GROUPBOX] = ACTIONS(216),
    [anon_sym_groupbox] = ACTIONS(216),
    [anon_sym_Groupbox] = ACTIONS(216),
    [anon_sym_LISTBOX] = ACTIONS(216),
    [anon_sym_listbox] = ACTIONS(216),
    [anon_sym_Listbox] = ACTIONS(216),
    [anon_sym_LTEXT] = ACTIONS(216),
    [anon_sym_ltext] = ACTIONS(216),
    [anon_sym_Ltext] = ACTIONS(216),
    [anon_sym_MENUITEM] = ACTIONS(216),
    [anon_sym_menuitem] = ACTIONS(216),
    [anon_sym_Menuitem] = ACTIONS(216),
    [anon_sym_POPUP] = ACTIONS(216),
    [anon_sym_popup] = ACTIONS(216),
    [anon_sym_Popup] = ACTIONS(216),
    [anon_sym_PUSHBOX] = ACTIONS(216),
    [anon_sym_pushbox] = ACTIONS(216),
    [anon_sym_Pushbox] = ACTIONS(216),
    [anon_sym_PUSHBUTTON] = ACTIONS(216),
    [anon_sym_pushbutton] = ACTIONS(216),
    [anon_sym_Pushbutton] = ACTIONS(216),
    [anon_sym_RADIOBUTTON] = ACTIONS(216),
    [anon_sym_radiobutton] = ACTIONS(216),
    [anon_sym_Radiobutton] = ACTIONS(216),
    [anon_sym_RTEXT] = ACTIONS(216),
    [anon_sym_rtext] = ACTIONS(216),
    [anon_sym_Rtext] = ACTIONS(216),
    [anon_sym_SCROLLBAR] = ACTIONS(216),
    [anon_sym_scrollbar] = ACTIONS(216),
    [anon_sym_Scrollbar] = ACTIONS(216),
    [anon_sym_STATE3] = ACTIONS(216),
    [anon_sym_state3] = ACTIONS(216),
    [anon_sym_State3] = ACTIONS(216),
    [anon_sym_VALUE] = ACTIONS(216),
    [anon_sym_value] = ACTIONS(216),
    [anon_sym_Value] = ACTIONS(216),
    [anon_sym_SEPARATOR] = ACTIONS(216),
    [anon_sym_separator] = ACTIONS(216),
    [anon_sym_Separator] = ACTIONS(216),
    [anon_sym_DASH] = ACTIONS(216),
    [anon_sym_TILDE] = ACTIONS(218),
    [anon_sym_PLUS] = ACTIONS(218),
    [anon_sym_NOT] = ACTIONS(216),
    [anon_sym_not] = ACTIONS(216),
    [anon_sym_Not] = ACTIONS(216),
    [anon_sym_LPAREN] = ACTIONS(218),
    [sym_number_literal] = ACTIONS(216),
    [sym_file_name] = ACTIONS(216),
    [anon_sym_DQUOTE] = ACTIONS(218),
    [anon_sym_L_DQUOTE] = ACTIONS(218),
    [anon_sym_l_DQUOTE] = ACTIONS(218),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(218),
    [aux_sym_preproc_define_token1] = ACTIONS(218),
    [aux_sym_preproc_directive_token1] = ACTIONS(216),
  },
  [33] = {
    [sym_identifier] = ACTIONS(220),
    [anon_sym_ICON] = ACTIONS(220),
    [anon_sym_icon] = ACTIONS(220),
    [anon_sym_Icon] = ACTIONS(220),
    [anon_sym_END] = ACTIONS(220),
    [anon_sym_end] = ACTIONS(220),
    [anon_sym_End] = ACTIONS(220),
    [anon_sym_RBRACE] = ACTIONS(220),
    [anon_sym_AUTO3STATE] = ACTIONS(220),
    [anon_sym_auto3state] = ACTIONS(220),
    [anon_sym_Auto3state] = ACTIONS(220),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(220),
    [anon_sym_autocheckbox] = ACTIONS(220),
    [anon_sym_Autocheckbox] = ACTIONS(220),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(220),
    [anon_sym_autoradiobutton] = ACTIONS(220),
    [anon_sym_Autoradiobutton] = ACTIONS(220),
    [anon_sym_BLOCK] = ACTIONS(220),
    [anon_sym_block] = ACTIONS(220),
    [anon_sym_Block] = ACTIONS(220),
    [anon_sym_BUTTON] = ACTIONS(220),
    [anon_sym_button] = ACTIONS(220),
    [anon_sym_Button] = ACTIONS(220),
    [anon_sym_CHECKBOX] = ACTIONS(220),
    [anon_sym_checkbox] = ACTIONS(220),
    [anon_sym_Checkbox] = ACTIONS(220),
    [anon_sym_COMBOBOX] = ACTIONS(220),
    [anon_sym_combobox] = ACTIONS(220),
    [anon_sym_Combobox] = ACTIONS(220),
    [anon_sym_CONTROL] = ACTIONS(220),
    [anon_sym_control] = ACTIONS(220),
    [anon_sym_Control] = ACTIONS(220),
    [anon_sym_CTEXT] = ACTIONS(220),
    [anon_sym_ctext] = ACTIONS(220),
    [anon_sym_Ctext] = ACTIONS(220),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(220),
    [anon_sym_defpushbutton] = ACTIONS(220),
    [anon_sym_Defpushbutton] = ACTIONS(220),
    [anon_sym_EDITTEXT] = ACTIONS(220),
    [anon_sym_edittext] = ACTIONS(220),
    [anon_sym_Edittext] = ACTIONS(220),
    [anon_sym_GROUPBOX] = ACTIONS(220),
    [anon_sym_groupbox] = ACTIONS(220),
    [anon_sym_Groupbox] = ACTIONS(220),
    [anon_sym_LISTBOX] = ACTIONS(220),
    [anon_sym_listbox] = ACTIONS(220),
    [anon_sym_Listbox] = ACTIONS(220),
    [anon_sym_LTEXT] = ACTIONS(220),
    [anon_sym_ltext] = ACTIONS(220),
    [anon_sym_Ltext] = ACTIONS(220),
    [anon_sym_MENUITEM] = ACTIONS(220),
    [anon_sym_menuitem] = ACTIONS(220),
    [anon_sym_Menuitem] = ACTIONS(220),
    [anon_sym_POPUP] = ACTIONS(220),
    [anon_sym_popup] = ACTIONS(220),
    [anon_sym_Popup] = ACTIONS(220),
    [anon_sym_PUSHBOX] = ACTIONS(220),
    [anon_sym_pushbox] = ACTIONS(220),
    [anon_sym_Pushbox] = ACTIONS(220),
    [anon_sym_PUSHBUTTON] = ACTIONS(220),
    [anon_sym_pushbutton] = ACTIONS(220),
    [anon_sym_Pushbutton] = ACTIONS(220),
    [anon_sym_RADIOBUTTON] = ACTIONS(220),
    [anon_sym_radiobutton] = ACTIONS(220),
    [anon_sym_Radiobutton] = ACTIONS(220),
    [anon_sym_RTEXT] = ACTIONS(220),
    [anon_sym_rtext] = ACTIONS(220),
    [anon_sym_Rtext] = ACTIONS(220),
    [anon_sym_SCROLLBAR] = ACTIONS(220),
    [anon_sym_scrollbar] = ACTIONS(220),
    [anon_sym_Scrollbar] = ACTIONS(220),
    [anon_sym_STATE3] = ACTIONS(220),
    [anon_sym_state3] = ACTIONS(220),
    [anon_sym_State3] = ACTIONS(220),
    [anon_sym_VALUE] = ACTIONS(220),
    [anon_sym_value] = ACTIONS(220),
    [anon_sym_Value] = ACTIONS(220),
    [anon_sym_SEPARATOR] = ACTIONS(220),
    [anon_sym_separator] = ACTIONS(220),
    [anon_sym_Separator] = ACTIONS(220),
    [anon_sym_DASH] = ACTIONS(220),
    [anon_sym_TILDE] = ACTIONS(220),
    [anon_sym_PLUS] = ACTIONS(220),
    [anon_sym_NOT] = ACTIONS(220),
    [anon_sym_not] = ACTIONS(220),
    [anon_sym_Not] = ACTIONS(220),
    [anon_sym_LPAREN] = ACTIONS(220),
    [sym_number_literal] = ACTIONS(220),
    [sym_file_name] = ACTIONS(220),
    [anon_sym_DQUOTE] = ACTIONS(220),
    [anon_sym_L_DQUOTE] = ACTIONS(220),
    [anon_sym_l_DQUOTE] = ACTIONS(220),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(220),
    [aux_sym_preproc_define_token1] = ACTIONS(220),
    [aux_sym_preproc_directive_token1] = ACTIONS(220),
    [sym_preproc_arg] = ACTIONS(222),
  },
  [34] = {
    [sym_identifier] = ACTIONS(224),
    [anon_sym_ICON] = ACTIONS(224),
    [anon_sym_icon] = ACTIONS(224),
    [anon_sym_Icon] = ACTIONS(224),
    [anon_sym_END] = ACTIONS(224),
    [anon_sym_end] = ACTIONS(224),
    [anon_sym_End] = ACTIONS(224),
    [anon_sym_RBRACE] = ACTIONS(224),
    [anon_sym_AUTO3STATE] = ACTIONS(224),
    [anon_sym_auto3state] = ACTIONS(224),
    [anon_sym_Auto3state] = ACTIONS(224),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(224),
    [anon_sym_autocheckbox] = ACTIONS(224),
    [anon_sym_Autocheckbox] = ACTIONS(224),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(224),
    [anon_sym_autoradiobutton] = ACTIONS(224),
    [anon_sym_Autoradiobutton] = ACTIONS(224),
    [anon_sym_BLOCK] = ACTIONS(224),
    [anon_sym_block] = ACTIONS(224),
    [anon_sym_Block] = ACTIONS(224),
    [anon_sym_BUTTON] = ACTIONS(224),
    [anon_sym_button] = ACTIONS(224),
    [anon_sym_Button] = ACTIONS(224),
    [anon_sym_CHECKBOX] = ACTIONS(224),
    [anon_sym_checkbox] = ACTIONS(224),
    [anon_sym_Checkbox] = ACTIONS(224),
    [anon_sym_COMBOBOX] = ACTIONS(224),
    [anon_sym_combobox] = ACTIONS(224),
    [anon_sym_Combobox] = ACTIONS(224),
    [anon_sym_CONTROL] = ACTIONS(224),
    [anon_sym_control] = ACTIONS(224),
    [anon_sym_Control] = ACTIONS(224),
    [anon_sym_CTEXT] = ACTIONS(224),
    [anon_sym_ctext] = ACTIONS(224),
    [anon_sym_Ctext] = ACTIONS(224),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(224),
    [anon_sym_defpushbutton] = ACTIONS(224),
    [anon_sym_Defpushbutton] = ACTIONS(224),
    [anon_sym_EDITTEXT] = ACTIONS(224),
    [anon_sym_edittext] = ACTIONS(224),
    [anon_sym_Edittext] = ACTIONS(224),
    [anon_sym_GROUPBOX] = ACTIONS(224),
    [anon_sym_groupbox] = ACTIONS(224),
    [anon_sym_Groupbox] = ACTIONS(224),
    [anon_sym_LISTBOX] = ACTIONS(224),
    [anon_sym_listbox] = ACTIONS(224),
    [anon_sym_Listbox] = ACTIONS(224),
    [anon_sym_LTEXT] = ACTIONS(224),
    [anon_sym_ltext] = ACTIONS(224),
    [anon_sym_Ltext] = ACTIONS(224),
    [anon_sym_MENUITEM] = ACTIONS(224),
    [anon_sym_menuitem] = ACTIONS(224),
    [anon_sym_Menuitem] = ACTIONS(224),
    [anon_sym_POPUP] = ACTIONS(224),
    [anon_sym_popup] = ACTIONS(224),
    [anon_sym_Popup] = ACTIONS(224),
    [anon_sym_PUSHBOX] = ACTIONS(224),
    [anon_sym_pushbox] = ACTIONS(224),
    [anon_sym_Pushbox] = ACTIONS(224),
    [anon_sym_PUSHBUTTON] = ACTIONS(224),
    [anon_sym_pushbutton] = ACTIONS(224),
    [anon_sym_Pushbutton] = ACTIONS(224),
    [anon_sym_RADIOBUTTON] = ACTIONS(224),
    [anon_sym_radiobutton] = ACTIONS(224),
    [anon_sym_Radiobutton] = ACTIONS(224),
    [anon_sym_RTEXT] = ACTIONS(224),
    [anon_sym_rtext] = ACTIONS(224),
    [anon_sym_Rtext] = ACTIONS(224),
    [anon_sym_SCROLLBAR] = ACTIONS(224),
    [anon_sym_scrollbar] = ACTIONS(224),
    [anon_sym_Scrollbar] = ACTIONS(224),
    [anon_sym_STATE3] = ACTIONS(224),
    [anon_sym_state3] = ACTIONS(224),
    [anon_sym_State3] = ACTIONS(224),
    [anon_sym_VALUE] = ACTIONS(224),
    [anon_sym_value] = ACTIONS(224),
    [anon_sym_Value] = ACTIONS(224),
    [anon_sym_SEPARATOR] = ACTIONS(224),
    [anon_sym_separator] = ACTIONS(224),
    [anon_sym_Separator] = ACTIONS(224),
    [anon_sym_DASH] = ACTIONS(224),
    [anon_sym_TILDE] = ACTIONS(224),
    [anon_sym_PLUS] = ACTIONS(224),
    [anon_sym_NOT] = ACTIONS(224),
    [anon_sym_not] = ACTIONS(224),
    [anon_sym_Not] = ACTIONS(224),
    [anon_sym_LPAREN] = ACTIONS(224),
    [sym_number_literal] = ACTIONS(224),
    [sym_file_name] = ACTIONS(224),
    [anon_sym_DQUOTE] = ACTIONS(224),
    [anon_sym_L_DQUOTE] = ACTIONS(224),
    [anon_sym_l_DQUOTE] = ACTIONS(224),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(224),
    [aux_sym_preproc_define_token1] = ACTIONS(224),
    [aux_sym_preproc_directive_token1] = ACTIONS(224),
    [sym_preproc_arg] = ACTIONS(226),
  },
  [35] = {
    [sym_identifier] = ACTIONS(228),
    [anon_sym_ICON] = ACTIONS(228),
    [anon_sym_icon] = ACTIONS(228),
    [anon_sym_Icon] = ACTIONS(228),
    [anon_sym_END] = ACTIONS(228),
    [anon_sym_end] = ACTIONS(228),
    [anon_sym_End] = ACTIONS(228),
    [anon_sym_RBRACE] = ACTIONS(230),
    [anon_sym_AUTO3STATE] = ACTIONS(228),
    [anon_sym_auto3state] = ACTIONS(228),
    [anon_sym_Auto3state] = ACTIONS(228),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(228),
    [anon_sym_autocheckbox] = ACTIONS(228),
    [anon_sym_Autocheckbox] = ACTIONS(228),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(228),
    [anon_sym_autoradiobutton] = ACTIONS(228),
    [anon_sym_Autoradiobutton] = ACTIONS(228),
    [anon_sym_BLOCK] = ACTIONS(228),
    [anon_sym_block] = ACTIONS(228),
    [anon_sym_Block] = ACTIONS(228),
    [anon_sym_BUTTON] = ACTIONS(228),
    [anon_sym_button] = ACTIONS(228),
    [anon_sym_Button] = ACTIONS(228),
    [anon_sym_CHECKBOX] = ACTIONS(228),
    [anon_sym_checkbox] = ACTIONS(228),
    [anon_sym_Checkbox] = ACTIONS(228),
    [anon_sym_COMBOBOX] = ACTIONS(228),
    [anon_sym_combobox] = ACTIONS(228),
    [anon_sym_Combobox] = ACTIONS(228),
    [anon_sym_CONTROL] = ACTIONS(228),
    [anon_sym_control] = ACTIONS(228),
    [anon_sym_Control] = ACTIONS(228),
    [anon_sym_CTEXT] = ACTIONS(228),
    [anon_sym_ctext] = ACTIONS(228),
    [anon_sym_Ctext] = ACTIONS(228),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(228),
    [anon_sym_defpushbutton] = ACTIONS(228),
    [anon_sym_Defpushbutton] = ACTIONS(228),
    [anon_sym_EDITTEXT] = ACTIONS(228),
    [anon_sym_edittext] = ACTIONS(228),
    [anon_sym_Edittext] = ACTIONS(228),
    [anon_sym_GROUPBOX] = ACTIONS(228),
    [anon_sym_groupbox] = ACTIONS(228),
    [anon_sym_Groupbox] = ACTIONS(228),
    [anon_sym_LISTBOX] = ACTIONS(228),
    [anon_sym_listbox] = ACTIONS(228),
    [anon_sym_Listbox] = ACTIONS(228),
    [anon_sym_LTEXT] = ACTIONS(228),
    [anon_sym_ltext] = ACTIONS(228),
    [anon_sym_Ltext] = ACTIONS(228),
    [anon_sym_MENUITEM] = ACTIONS(228),
    [anon_sym_menuitem] = ACTIONS(228),
    [anon_sym_Menuitem] = ACTIONS(228),
    [anon_sym_POPUP] = ACTIONS(228),
    [anon_sym_popup] = ACTIONS(228),
    [anon_sym_Popup] = ACTIONS(228),
    [anon_sym_PUSHBOX] = ACTIONS(228),
    [anon_sym_pushbox] = ACTIONS(228),
    [anon_sym_Pushbox] = ACTIONS(228),
    [anon_sym_PUSHBUTTON] = ACTIONS(228),
    [anon_sym_pushbutton] = ACTIONS(228),
    [anon_sym_Pushbutton] = ACTIONS(228),
    [anon_sym_RADIOBUTTON] = ACTIONS(228),
    [anon_sym_radiobutton] = ACTIONS(228),
    [anon_sym_Radiobutton] = ACTIONS(228),
    [anon_sym_RTEXT] = ACTIONS(228),
    [anon_sym_rtext] = ACTIONS(228),
    [anon_sym_Rtext] = ACTIONS(228),
    [anon_sym_SCROLLBAR] = ACTIONS(228),
    [anon_sym_scrollbar] = ACTIONS(228),
    [anon_sym_Scrollbar] = ACTIONS(228),
    [anon_sym_STATE3] = ACTIONS(228),
    [anon_sym_state3] = ACTIONS(228),
    [anon_sym_State3] = ACTIONS(228),
    [anon_sym_VALUE] = ACTIONS(228),
    [anon_sym_value] = ACTIONS(228),
    [anon_sym_Value] = ACTIONS(228),
    [anon_sym_SEPARATOR] = ACTIONS(228),
    [anon_sym_separator] = ACTIONS(228),
    [anon_sym_Separator] = ACTIONS(228),
    [anon_sym_DASH] = ACTIONS(228),
    [anon_sym_TILDE] = ACTIONS(230),
    [anon_sym_PLUS] = ACTIONS(230),
    [anon_sym_NOT] = ACTIONS(228),
    [anon_sym_not] = ACTIONS(228),
    [anon_sym_Not] = ACTIONS(228),
    [anon_sym_LPAREN] = ACTIONS(230),
    [sym_number_literal] = ACTIONS(228),
    [sym_file_name] = ACTIONS(228),
    [anon_sym_DQUOTE] = ACTIONS(230),
    [anon_sym_L_DQUOTE] = ACTIONS(230),
    [anon_sym_l_DQUOTE] = ACTIONS(230),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(230),
    [aux_sym_preproc_define_token1] = ACTIONS(230),
    [aux_sym_preproc_directive_token1] = ACTIONS(228),
  },
  [36] = {
    [sym_identifier] = ACTIONS(232),
    [anon_sym_ICON] = ACTIONS(232),
    [anon_sym_icon] = ACTIONS(232),
    [anon_sym_Icon] = ACTIONS(232),
    [anon_sym_END] = ACTIONS(232),
    [anon_sym_end] = ACTIONS(232),
    [anon_sym_End] = ACTIONS(232),
    [anon_sym_RBRACE] = ACTIONS(234),
    [anon_sym_AUTO3STATE] = ACTIONS(232),
    [anon_sym_auto3state] = ACTIONS(232),
    [anon_sym_Auto3state] = ACTIONS(232),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(232),
    [anon_sym_autocheckbox] = ACTIONS(232),
    [anon_sym_Autocheckbox] = ACTIONS(232),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(232),
    [anon_sym_autoradiobutton] = ACTIONS(232),
    [anon_sym_Autoradiobutton] = ACTIONS(232),
    [anon_sym_BLOCK] = ACTIONS(232),
    [anon_sym_block] = ACTIONS(232),
    [anon_sym_Block] = ACTIONS(232),
    [anon_sym_BUTTON] = ACTIONS(232),
    [anon_sym_button] = ACTIONS(232),
    [anon_sym_Button] = ACTIONS(232),
    [anon_sym_CHECKBOX] = ACTIONS(232),
    [anon_sym_checkbox] = ACTIONS(232),
    [anon_sym_Checkbox] = ACTIONS(232),
    [anon_sym_COMBOBOX] = ACTIONS(232),
    [anon_sym_combobox] = ACTIONS(232),
    [anon_sym_Combobox] = ACTIONS(232),
    [anon_sym_CONTROL] = ACTIONS(232),
    [anon_sym_control] = ACTIONS(232),
    [anon_sym_Control] = ACTIONS(232),
    [anon_sym_CTEXT] = ACTIONS(232),
    [anon_sym_ctext] = ACTIONS(232),
    [anon_sym_Ctext] = ACTIONS(232),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(232),
    [anon_sym_defpushbutton] = ACTIONS(232),
    [anon_sym_Defpushbutton] = ACTIONS(232),
    [anon_sym_EDITTEXT] = ACTIONS(232),
    [anon_sym_edittext] = ACTIONS(232),
    [anon_sym_Edittext] = ACTIONS(232),
    [anon_sym_GROUPBOX] = ACTIONS(232),
    [anon_sym_groupbox] = ACTIONS(232),
    [anon_sym_Groupbox] = ACTIONS(232),
    [anon_sym_LISTBOX] = ACTIONS(232),
    [anon_sym_listbox] = ACTIONS(232),
    [anon_sym_Listbox] = ACTIONS(232),
    [anon_sym_LTEXT] = ACTIONS(232),
    [anon_sym_ltext] = ACTIONS(232),
    [anon_sym_Ltext] = ACTIONS(232),
    [anon_sym_MENUITEM] = ACTIONS(232),
    [anon_sym_menuitem] = ACTIONS(232),
    [anon_sym_Menuitem] = ACTIONS(232),
    [anon_sym_POPUP] = ACTIONS(232),
    [anon_sym_popup] = ACTIONS(232),
    [anon_sym_Popup] = ACTIONS(232),
    [anon_sym_PUSHBOX] = ACTIONS(232),
    [anon_sym_pushbox] = ACTIONS(232),
    [anon_sym_Pushbox] = ACTIONS(232),
    [anon_sym_PUSHBUTTON] = ACTIONS(232),
    [anon_sym_pushbutton] = ACTIONS(232),
    [anon_sym_Pushbutton] = ACTIONS(232),
    [anon_sym_RADIOBUTTON] = ACTIONS(232),
    [anon_sym_radiobutton] = ACTIONS(232),
    [anon_sym_Radiobutton] = ACTIONS(232),
    [anon_sym_RTEXT] = ACTIONS(232),
    [anon_sym_rtext] = ACTIONS(232),
    [anon_sym_Rtext] = ACTIONS(232),
    [anon_sym_SCROLLBAR] = ACTIONS(232),
    [anon_sym_scrollbar] = ACTIONS(232),
    [anon_sym_Scrollbar] = ACTIONS(232),
    [anon_sym_STATE3] = ACTIONS(232),
    [anon_sym_state3] = ACTIONS(232),
    [anon_sym_State3] = ACTIONS(232),
    [anon_sym_VALUE] = ACTIONS(232),
    [anon_sym_value] = ACTIONS(232),
    [anon_sym_Value] = ACTIONS(232),
    [anon_sym_SEPARATOR] = ACTIONS(232),
    [anon_sym_separator] = ACTIONS(232),
    [anon_sym_Separator] = ACTIONS(232),
    [anon_sym_DASH] = ACTIONS(232),
    [anon_sym_TILDE] = ACTIONS(234),
    [anon_sym_PLUS] = ACTIONS(234),
    [anon_sym_NOT] = ACTIONS(232),
    [anon_sym_not] = ACTIONS(232),
    [anon_sym_Not] = ACTIONS(232),
    [anon_sym_LPAREN] = ACTIONS(234),
    [sym_number_literal] = ACTIONS(232),
    [sym_file_name] = ACTIONS(232),
    [anon_sym_DQUOTE] = ACTIONS(234),
    [anon_sym_L_DQUOTE] = ACTIONS(234),
    [anon_sym_l_DQUOTE] = ACTIONS(234),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(234),
    [aux_sym_preproc_define_token1] = ACTIONS(234),
    [aux_sym_preproc_directive_token1] = ACTIONS(232),
  },
  [37] = {
    [sym_identifier] = ACTIONS(236),
    [anon_sym_ICON] = ACTIONS(236),
    [anon_sym_icon] = ACTIONS(236),
    [anon_sym_Icon] = ACTIONS(236),
    [anon_sym_END] = ACTIONS(236),
    [anon_sym_end] = ACTIONS(236),
    [anon_sym_End] = ACTIONS(236),
    [anon_sym_RBRACE] = ACTIONS(238),
    [anon_sym_AUTO3STATE] = ACTIONS(236),
    [anon_sym_auto3state] = ACTIONS(236),
    [anon_sym_Auto3state] = ACTIONS(236),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(236),
    [anon_sym_autocheckbox] = ACTIONS(236),
    [anon_sym_Autocheckbox] = ACTIONS(236),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(236),
    [anon_sym_autoradiobutton] = ACTIONS(236),
    [anon_sym_Autoradiobutton] = ACTIONS(236),
    [anon_sym_BLOCK] = ACTIONS(236),
    [anon_sym_block] = ACTIONS(236),
    [anon_sym_Block] = ACTIONS(236),
    [anon_sym_BUTTON] = ACTIONS(236),
    [anon_sym_button] = ACTIONS(236),
    [anon_sym_Button] = ACTIONS(236),
    [anon_sym_CHECKBOX] = ACTIONS(236),
    [anon_sym_checkbox] = ACTIONS(236),
    [anon_sym_Checkbox] = ACTIONS(236),
    [anon_sym_COMBOBOX] = ACTIONS(236),
    [anon_sym_combobox] = ACTIONS(236),
    [anon_sym_Combobox] = ACTIONS(236),
    [anon_sym_CONTROL] = ACTIONS(236),
    [anon_sym_control] = ACTIONS(236),
    [anon_sym_Control] = ACTIONS(236),
    [anon_sym_CTEXT] = ACTIONS(236),
    [anon_sym_ctext] = ACTIONS(236),
    [anon_sym_Ctext] = ACTIONS(236),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(236),
    [anon_sym_defpushbutton] = ACTIONS(236),
    [anon_sym_Defpushbutton] = ACTIONS(236),
    [anon_sym_EDITTEXT] = ACTIONS(236),
    [anon_sym_edittext] = ACTIONS(236),
    [anon_sym_Edittext] = ACTIONS(236),
    [anon_sym_GROUPBOX] = ACTIONS(236),
    [anon_sym_groupbox] = ACTIONS(236),
    [anon_sym_Groupbox] = ACTIONS(236),
    [anon_sym_LISTBOX] = ACTIONS(236),
    [anon_sym_listbox] = ACTIONS(236),
    [anon_sym_Listbox] = ACTIONS(236),
    [anon_sym_LTEXT] = ACTIONS(236),
    [anon_sym_ltext] = ACTIONS(236),
    [anon_sym_Ltext] = ACTIONS(236),
    [anon_sym_MENUITEM] = ACTIONS(236),
    [anon_sym_menuitem] = ACTIONS(236),
    [anon_sym_Menuitem] = ACTIONS(236),
    [anon_sym_POPUP] = ACTIONS(236),
    [anon_sym_popup] = ACTIONS(236),
    [anon_sym_Popup] = ACTIONS(236),
    [anon_sym_PUSHBOX] = ACTIONS(236),
    [anon_sym_pushbox] = ACTIONS(236),
    [anon_sym_Pushbox] = ACTIONS(236),
    [anon_sym_PUSHBUTTON] = ACTIONS(236),
    [anon_sym_pushbutton] = ACTIONS(236),
    [anon_sym_Pushbutton] = ACTIONS(236),
    [anon_sym_RADIOBUTTON] = ACTIONS(236),
    [anon_sym_radiobutton] = ACTIONS(236),
    [anon_sym_Radiobutton] = ACTIONS(236),
    [anon_sym_RTEXT] = ACTIONS(236),
    [anon_sym_rtext] = ACTIONS(236),
    [anon_sym_Rtext] = ACTIONS(236),
    [anon_sym_SCROLLBAR] = ACTIONS(236),
    [anon_sym_scrollbar] = ACTIONS(236),
    [anon_sym_Scrollbar] = ACTIONS(236),
    [anon_sym_STATE3] = ACTIONS(236),
    [anon_sym_state3] = ACTIONS(236),
    [anon_sym_State3] = ACTIONS(236),
    [anon_sym_VALUE] = ACTIONS(236),
    [anon_sym_value] = ACTIONS(236),
    [anon_sym_Value] = ACTIONS(236),
    [anon_sym_SEPARATOR] = ACTIONS(236),
    [anon_sym_separator] = ACTIONS(236),
    [anon_sym_Separator] = ACTIONS(236),
    [anon_sym_DASH] = ACTIONS(236),
    [anon_sym_TILDE] = ACTIONS(238),
    [anon_sym_PLUS] = ACTIONS(238),
    [anon_sym_NOT] = ACTIONS(236),
    [anon_sym_not] = ACTIONS(236),
    [anon_sym_Not] = ACTIONS(236),
    [anon_sym_LPAREN] = ACTIONS(238),
    [sym_number_literal] = ACTIONS(236),
    [sym_file_name] = ACTIONS(236),
    [anon_sym_DQUOTE] = ACTIONS(238),
    [anon_sym_L_DQUOTE] = ACTIONS(238),
    [anon_sym_l_DQUOTE] = ACTIONS(238),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(238),
    [aux_sym_preproc_define_token1] = ACTIONS(238),
    [aux_sym_preproc_directive_token1] = ACTIONS(236),
  },
  [38] = {
    [sym_identifier] = ACTIONS(240),
    [anon_sym_ICON] = ACTIONS(240),
    [anon_sym_icon] = ACTIONS(240),
    [anon_sym_Icon] = ACTIONS(240),
    [anon_sym_END] = ACTIONS(240),
    [anon_sym_end] = ACTIONS(240),
    [anon_sym_End] = ACTIONS(240),
    [anon_sym_RBRACE] = ACTIONS(242),
    [anon_sym_AUTO3STATE] = ACTIONS(240),
    [anon_sym_auto3state] = ACTIONS(240),
    [anon_sym_Auto3state] = ACTIONS(240),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(240),
    [anon_sym_autocheckbox] = ACTIONS(240),
    [anon_sym_Autocheckbox] = ACTIONS(240),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(240),
    [anon_sym_autoradiobutton] = ACTIONS(240),
    [anon_sym_Autoradiobutton] = ACTIONS(240),
    [anon_sym_BLOCK] = ACTIONS(240),
    [anon_sym_block] = ACTIONS(240),
    [anon_sym_Block] = ACTIONS(240),
    [anon_sym_BUTTON] = ACTIONS(240),
    [anon_sym_button] = ACTIONS(240),
    [anon_sym_Button] = ACTIONS(240),
    [anon_sym_CHECKBOX] = ACTIONS(240),
    [anon_sym_checkbox] = ACTIONS(240),
    [anon_sym_Checkbox] = ACTIONS(240),
    [anon_sym_COMBOBOX] = ACTIONS(240),
    [anon_sym_combobox] = ACTIONS(240),
    [anon_sym_Combobox] = ACTIONS(240),
    [anon_sym_CONTROL] = ACTIONS(240),
    [anon_sym_control] = ACTIONS(240),
    [anon_sym_Control] = ACTIONS(240),
    [anon_sym_CTEXT] = ACTIONS(240),
    [anon_sym_ctext] = ACTIONS(240),
    [anon_sym_Ctext] = ACTIONS(240),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(240),
    [anon_sym_defpushbutton] = ACTIONS(240),
    [anon_sym_Defpushbutton] = ACTIONS(240),
    [anon_sym_EDITTEXT] = ACTIONS(240),
    [anon_sym_edittext] = ACTIONS(240),
    [anon_sym_Edittext] = ACTIONS(240),
    [anon_sym_GROUPBOX] = ACTIONS(240),
    [anon_sym_groupbox] = ACTIONS(240),
    [anon_sym_Groupbox] = ACTIONS(240),
    [anon_sym_LISTBOX] = ACTIONS(240),
    [anon_sym_listbox] = ACTIONS(240),
    [anon_sym_Listbox] = ACTIONS(240),
    [anon_sym_LTEXT] = ACTIONS(240),
    [anon_sym_ltext] = ACTIONS(240),
    [anon_sym_Ltext] = ACTIONS(240),
    [anon_sym_MENUITEM] = ACTIONS(240),
    [anon_sym_menuitem] = ACTIONS(240),
    [anon_sym_Menuitem] = ACTIONS(240),
    [anon_sym_POPUP] = ACTIONS(240),
    [anon_sym_popup] = ACTIONS(240),
    [anon_sym_Popup] = ACTIONS(240),
    [anon_sym_PUSHBOX] = ACTIONS(240),
    [anon_sym_pushbox] = ACTIONS(240),
    [anon_sym_Pushbox] = ACTIONS(240),
    [anon_sym_PUSHBUTTON] = ACTIONS(240),
    [anon_sym_pushbutton] = ACTIONS(240),
    [anon_sym_Pushbutton] = ACTIONS(240),
    [anon_sym_RADIOBUTTON] = ACTIONS(240),
    [anon_sym_radiobutton] = ACTIONS(240),
    [anon_sym_Radiobutton] = ACTIONS(240),
    [anon_sym_RTEXT] = ACTIONS(240),
    [anon_sym_rtext] = ACTIONS(240),
    [anon_sym_Rtext] = ACTIONS(240),
    [anon_sym_SCROLLBAR] = ACTIONS(240),
    [anon_sym_scrollbar] = ACTIONS(240),
    [anon_sym_Scrollbar] = ACTIONS(240),
    [anon_sym_STATE3] = ACTIONS(240),
    [anon_sym_state3] = ACTIONS(240),
    [anon_sym_State3] = ACTIONS(240),
    [anon_sym_VALUE] = ACTIONS(240),
    [anon_sym_value] = ACTIONS(240),
    [anon_sym_Value] = ACTIONS(240),
    [anon_sym_SEPARATOR] = ACTIONS(240),
    [anon_sym_separator] = ACTIONS(240),
    [anon_sym_Separator] = ACTIONS(240),
    [anon_sym_DASH] = ACTIONS(240),
    [anon_sym_TILDE] = ACTIONS(242),
    [anon_sym_PLUS] = ACTIONS(242),
    [anon_sym_NOT] = ACTIONS(240),
    [anon_sym_not] = ACTIONS(240),
    [anon_sym_Not] = ACTIONS(240),
    [anon_sym_LPAREN] = ACTIONS(242),
    [sym_number_literal] = ACTIONS(240),
    [sym_file_name] = ACTIONS(240),
    [anon_sym_DQUOTE] = ACTIONS(242),
    [anon_sym_L_DQUOTE] = ACTIONS(242),
    [anon_sym_l_DQUOTE] = ACTIONS(242),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(242),
    [aux_sym_preproc_define_token1] = ACTIONS(242),
    [aux_sym_preproc_directive_token1] = ACTIONS(240),
  },
  [39] = {
    [sym_identifier] = ACTIONS(244),
    [anon_sym_ICON] = ACTIONS(244),
    [anon_sym_icon] = ACTIONS(244),
    [anon_sym_Icon] = ACTIONS(244),
    [anon_sym_END] = ACTIONS(244),
    [anon_sym_end] = ACTIONS(244),
    [anon_sym_End] = ACTIONS(244),
    [anon_sym_RBRACE] = ACTIONS(246),
    [anon_sym_AUTO3STATE] = ACTIONS(244),
    [anon_sym_auto3state] = ACTIONS(244),
    [anon_sym_Auto3state] = ACTIONS(244),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(244),
    [anon_sym_autocheckbox] = ACTIONS(244),
    [anon_sym_Autocheckbox] = ACTIONS(244),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(244),
    [anon_sym_autoradiobutton] = ACTIONS(244),
    [anon_sym_Autoradiobutton] = ACTIONS(244),
    [anon_sym_BLOCK] = ACTIONS(244),
    [anon_sym_block] = ACTIONS(244),
    [anon_sym_Block] = ACTIONS(244),
    [anon_sym_BUTTON] = ACTIONS(244),
    [anon_sym_button] = ACTIONS(244),
    [anon_sym_Button] = ACTIONS(244),
    [anon_sym_CHECKBOX] = ACTIONS(244),
    [anon_sym_checkbox] = ACTIONS(244),
    [anon_sym_Checkbox] = ACTIONS(244),
    [anon_sym_COMBOBOX] = ACTIONS(244),
    [anon_sym_combobox] = ACTIONS(244),
    [anon_sym_Combobox] = ACTIONS(244),
    [anon_sym_CONTROL] = ACTIONS(244),
    [anon_sym_control] = ACTIONS(244),
    [anon_sym_Control] = ACTIONS(244),
    [anon_sym_CTEXT] = ACTIONS(244),
    [anon_sym_ctext] = ACTIONS(244),
    [anon_sym_Ctext] = ACTIONS(244),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(244),
    [anon_sym_defpushbutton] = ACTIONS(244),
    [anon_sym_Defpushbutton] = ACTIONS(244),
    [anon_sym_EDITTEXT] = ACTIONS(244),
    [anon_sym_edittext] = ACTIONS(244),
    [anon_sym_Edittext] = ACTIONS(244),
    [anon_sym_GROUPBOX] = ACTIONS(244),
    [anon_sym_groupbox] = ACTIONS(244),
    [anon_sym_Groupbox] = ACTIONS(244),
    [anon_sym_LISTBOX] = ACTIONS(244),
    [anon_sym_listbox] = ACTIONS(244),
    [anon_sym_Listbox] = ACTIONS(244),
    [anon_sym_LTEXT] = ACTIONS(244),
    [anon_sym_ltext] = ACTIONS(244),
    [anon_sym_Ltext] = ACTIONS(244),
    [anon_sym_MENUITEM] = ACTIONS(244),
    [anon_sym_menuitem] = ACTIONS(244),
    [anon_sym_Menuitem] = ACTIONS(244),
    [anon_sym_POPUP] = ACTIONS(244),
    [anon_sym_popup] = ACTIONS(244),
    [anon_sym_Popup] = ACTIONS(244),
    [anon_sym_PUSHBOX] = ACTIONS(244),
    [anon_sym_pushbox] = ACTIONS(244),
    [anon_sym_Pushbox] = ACTIONS(244),
    [anon_sym_PUSHBUTTON] = ACTIONS(244),
    [anon_sym_pushbutton] = ACTIONS(244),
    [anon_sym_Pushbutton] = ACTIONS(244),
    [anon_sym_RADIOBUTTON] = ACTIONS(244),
    [anon_sym_radiobutton] = ACTIONS(244),
    [anon_sym_Radiobutton] = ACTIONS(244),
    [anon_sym_RTEXT] = ACTIONS(244),
    [anon_sym_rtext] = ACTIONS(244),
    [anon_sym_Rtext] = ACTIONS(244),
    [anon_sym_SCROLLBAR] = ACTIONS(244),
    [anon_sym_scrollbar] = ACTIONS(244),
    [anon_sym_Scrollbar] = ACTIONS(244),
    [anon_sym_STATE3] = ACTIONS(244),
    [anon_sym_state3] = ACTIONS(244),
    [anon_sym_State3] = ACTIONS(244),
    [anon_sym_VALUE] = ACTIONS(244),
    [anon_sym_value] = ACTIONS(244),
    [anon_sym_Value] = ACTIONS(244),
    [anon_sym_SEPARATOR] = ACTIONS(244),
    [anon_sym_separator] = ACTIONS(244),
    [anon_sym_Separator] = ACTIONS(244),
    [anon_sym_DASH] = ACTIONS(244),
    [anon_sym_TILDE] = ACTIONS(246),
    [anon_sym_PLUS] = ACTIONS(246),
    [anon_sym_NOT] = ACTIONS(244),
    [anon_sym_not] = ACTIONS(244),
    [anon_sym_Not] = ACTIONS(244),
    [anon_sym_LPAREN] = ACTIONS(246),
    [sym_number_literal] = ACTIONS(244),
    [sym_file_name] = ACTIONS(244),
    [anon_sym_DQUOTE] = ACTIONS(246),
    [anon_sym_L_DQUOTE] = ACTIONS(246),
    [anon_sym_l_DQUOTE] = ACTIONS(246),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(246),
    [aux_sym_preproc_define_token1] = ACTIONS(246),
    [aux_sym_preproc_directive_token1] = ACTIONS(244),
  },
  [40] = {
    [sym_identifier] = ACTIONS(212),
    [anon_sym_ICON] = ACTIONS(212),
    [anon_sym_icon] = ACTIONS(212),
    [anon_sym_Icon] = ACTIONS(212),
    [anon_sym_END] = ACTIONS(212),
    [anon_sym_end] = ACTIONS(212),
    [anon_sym_End] = ACTIONS(212),
    [anon_sym_RBRACE] = ACTIONS(214),
    [anon_sym_AUTO3STATE] = ACTIONS(212),
    [anon_sym_auto3state] = ACTIONS(212),
    [anon_sym_Auto3state] = ACTIONS(212),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(212),
    [anon_sym_autocheckbox] = ACTIONS(212),
    [anon_sym_Autocheckbox] = ACTIONS(212),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(212),
    [anon_sym_autoradiobutton] = ACTIONS(212),
    [anon_sym_Autoradiobutton] = ACTIONS(212),
    [anon_sym_BLOCK] = ACTIONS(212),
    [anon_sym_block] = ACTIONS(212),
    [anon_sym_Block] = ACTIONS(212),
    [anon_sym_BUTTON] = ACTIONS(212),
    [anon_sym_button] = ACTIONS(212),
    [anon_sym_Button] = ACTIONS(212),
    [anon_sym_CHECKBOX] = ACTIONS(212),
    [anon_sym_checkbox] = ACTIONS(212),
    [anon_sym_Checkbox] = ACTIONS(212),
    [anon_sym_COMBOBOX] = ACTIONS(212),
    [anon_sym_combobox] = ACTIONS(212),
    [anon_sym_Combobox] = ACTIONS(212),
    [anon_sym_CONTROL] = ACTIONS(212),
    [anon_sym_control] = ACTIONS(212),
    [anon_sym_Control] = ACTIONS(212),
    [anon_sym_CTEXT] = ACTIONS(212),
    [anon_sym_ctext] = ACTIONS(212),
    [anon_sym_Ctext] = ACTIONS(212),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(212),
    [anon_sym_defpushbutton] = ACTIONS(212),
    [anon_sym_Defpushbutton] = ACTIONS(212),
    [anon_sym_EDITTEXT] = ACTIONS(212),
    [anon_sym_edittext] = ACTIONS(212),
    [anon_sym_Edittext] = ACTIONS(212),
    [anon_sym_GROUPBOX] = ACTIONS(212),
    [anon_sym_groupbox] = ACTIONS(212),
    [anon_sym_Groupbox] = ACTIONS(212),
    [anon_sym_LISTBOX] = ACTIONS(212),
    [anon_sym_listbox] = ACTIONS(212),
    [anon_sym_Listbox] = ACTIONS(212),
    [anon_sym_LTEXT] = ACTIONS(212),
    [anon_sym_ltext] = ACTIONS(212),
    [anon_sym_Ltext] = ACTIONS(212),
    [anon_sym_MENUITEM] = ACTIONS(212),
    [anon_sym_menuitem] = ACTIONS(212),
    [anon_sym_Menuitem] = ACTIONS(212),
    [anon_sym_POPUP] = ACTIONS(212),
    [anon_sym_popup] = ACTIONS(212),
    [anon_sym_Popup] = ACTIONS(212),
    [anon_sym_PUSHBOX] = ACTIONS(212),
    [anon_sym_pushbox] = ACTIONS(212),
    [anon_sym_Pushbox] = ACTIONS(212),
    [anon_sym_PUSHBUTTON] = ACTIONS(212),
    [anon_sym_pushbutton] = ACTIONS(212),
    [anon_sym_Pushbutton] = ACTIONS(212),
    [anon_sym_RADIOBUTTON] = ACTIONS(212),
    [anon_sym_radiobutton] = ACTIONS(212),
    [anon_sym_Radiobutton] = ACTIONS(212),
    [anon_sym_RTEXT] = ACTIONS(212),
    [anon_sym_rtext] = ACTIONS(212),
    [anon_sym_Rtext] = ACTIONS(212),
    [anon_sym_SCROLLBAR] = ACTIONS(212),
    [anon_sym_scrollbar] = ACTIONS(212),
    [anon_sym_Scrollbar] = ACTIONS(212),
    [anon_sym_STATE3] = ACTIONS(212),
    [anon_sym_state3] = ACTIONS(212),
    [anon_sym_State3] = ACTIONS(212),
    [anon_sym_VALUE] = ACTIONS(212),
    [anon_sym_value] = ACTIONS(212),
    [anon_sym_Value] = ACTIONS(212),
    [anon_sym_SEPARATOR] = ACTIONS(212),
    [anon_sym_separator] = ACTIONS(212),
    [anon_sym_Separator] = ACTIONS(212),
    [anon_sym_DASH] = ACTIONS(212),
    [anon_sym_TILDE] = ACTIONS(214),
    [anon_sym_PLUS] = ACTIONS(214),
    [anon_sym_NOT] = ACTIONS(212),
    [anon_sym_not] = ACTIONS(212),
    [anon_sym_Not] = ACTIONS(212),
    [anon_sym_LPAREN] = ACTIONS(214),
    [sym_number_literal] = ACTIONS(212),
    [sym_file_name] = ACTIONS(212),
    [anon_sym_DQUOTE] = ACTIONS(214),
    [anon_sym_L_DQUOTE] = ACTIONS(214),
    [anon_sym_l_DQUOTE] = ACTIONS(214),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(214),
    [aux_sym_preproc_define_token1] = ACTIONS(214),
    [aux_sym_preproc_directive_token1] = ACTIONS(212),
  },
  [41] = {
    [sym_identifier] = ACTIONS(208),
    [anon_sym_ICON] = ACTIONS(208),
    [anon_sym_icon] = ACTIONS(208),
    [anon_sym_Icon] = ACTIONS(208),
    [anon_sym_END] = ACTIONS(208),
    [anon_sym_end] = ACTIONS(208),
    [anon_sym_End] = ACTIONS(208),
    [anon_sym_RBRACE] = ACTIONS(210),
    [anon_sym_AUTO3STATE] = ACTIONS(208),
    [anon_sym_auto3state] = ACTIONS(208),
    [anon_sym_Auto3state] = ACTIONS(208),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(208),
    [anon_sym_autocheckbox] = ACTIONS(208),
    [anon_sym_Autocheckbox] = ACTIONS(208),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(208),
    [anon_sym_autoradiobutton] = ACTIONS(208),
    [anon_sym_Autoradiobutton] = ACTIONS(208),
    [anon_sym_BLOCK] = ACTIONS(208),
    [anon_sym_block] = ACTIONS(208),
    [anon_sym_Block] = ACTIONS(208),
    [anon_sym_BUTTON] = ACTIONS(208),
    [anon_sym_button] = ACTIONS(208),
    [anon_sym_Button] = ACTIONS(208),
    [anon_sym_CHECKBOX] = ACTIONS(208),
    [anon_sym_checkbox] = ACTIONS(208),
    [anon_sym_Checkbox] = ACTIONS(208),
    [anon_sym_COMBOBOX] = ACTIONS(208),
    [anon_sym_combobox] = ACTIONS(208),
    [anon_sym_Combobox] = ACTIONS(208),
    [anon_sym_CONTROL] = ACTIONS(208),
    [anon_sym_control] = ACTIONS(208),
    [anon_sym_Control] = ACTIONS(208),
    [anon_sym_CTEXT] = ACTIONS(208),
    [anon_sym_ctext] = ACTIONS(208),
    [anon_sym_Ctext] = ACTIONS(208),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(208),
    [anon_sym_defpushbutton] = ACTIONS(208),
    [anon_sym_Defpushbutton] = ACTIONS(208),
    [anon_sym_EDITTEXT] = ACTIONS(208),
    [anon_sym_edittext] = ACTIONS(208),
    [anon_sym_Edittext] = ACTIONS(208),
    [anon_sym_GROUPBOX] = ACTIONS(208),
    [anon_sym_groupbox] = ACTIONS(208),
    [anon_sym_Groupbox] = ACTIONS(208),
    [anon_sym_LISTBOX] = ACTIONS(208),
    [anon_sym_listbox] = ACTIONS(208),
    [anon_sym_Listbox] = ACTIONS(208),
    [anon_sym_LTEXT] = ACTIONS(208),
    [anon_sym_ltext] = ACTIONS(208),
    [anon_sym_Ltext] = ACTIONS(208),
    [anon_sym_MENUITEM] = ACTIONS(208),
    [anon_sym_menuitem] = ACTIONS(208),
    [anon_sym_Menuitem] = ACTIONS(208),
    [anon_sym_POPUP] = ACTIONS(208),
    [anon_sym_popup] = ACTIONS(208),
    [anon_sym_Popup] = ACTIONS(208),
    [anon_sym_PUSHBOX] = ACTIONS(208),
    [anon_sym_pushbox] = ACTIONS(208),
    [anon_sym_Pushbox] = ACTIONS(208),
    [anon_sym_PUSHBUTTON] = ACTIONS(208),
    [anon_sym_pushbutton] = ACTIONS(208),
    [anon_sym_Pushbutton] = ACTIONS(208),
    [anon_sym_RADIOBUTTON] = ACTIONS(208),
    [anon_sym_radiobutton] = ACTIONS(208),
    [anon_sym_Radiobutton] = ACTIONS(208),
    [anon_sym_RTEXT] = ACTIONS(208),
    [anon_sym_rtext] = ACTIONS(208),
    [anon_sym_Rtext] = ACTIONS(208),
    [anon_sym_SCROLLBAR] = ACTIONS(208),
    [anon_sym_scrollbar] = ACTIONS(208),
    [anon_sym_Scrollbar] = ACTIONS(208),
    [anon_sym_STATE3] = ACTIONS(208),
    [anon_sym_state3] = ACTIONS(208),
    [anon_sym_State3] = ACTIONS(208),
    [anon_sym_VALUE] = ACTIONS(208),
    [anon_sym_value] = ACTIONS(208),
    [anon_sym_Value] = ACTIONS(208),
    [anon_sym_SEPARATOR] = ACTIONS(208),
    [anon_sym_separator] = ACTIONS(208),
    [anon_sym_Separator] = ACTIONS(208),
    [anon_sym_DASH] = ACTIONS(208),
    [anon_sym_TILDE] = ACTIONS(210),
    [anon_sym_PLUS] = ACTIONS(210),
    [anon_sym_NOT] = ACTIONS(208),
    [anon_sym_not] = ACTIONS(208),
    [anon_sym_Not] = ACTIONS(208),
    [anon_sym_LPAREN] = ACTIONS(210),
    [sym_number_literal] = ACTIONS(208),
    [sym_file_name] = ACTIONS(208),
    [anon_sym_DQUOTE] = ACTIONS(210),
    [anon_sym_L_DQUOTE] = ACTIONS(210),
    [anon_sym_l_DQUOTE] = ACTIONS(210),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(210),
    [aux_sym_preproc_define_token1] = ACTIONS(210),
    [aux_sym_preproc_directive_token1] = ACTIONS(208),
  },
  [42] = {
    [sym_identifier] = ACTIONS(248),
    [anon_sym_ICON] = ACTIONS(248),
    [anon_sym_icon] = ACTIONS(248),
    [anon_sym_Icon] = ACTIONS(248),
    [anon_sym_END] = ACTIONS(248),
    [anon_sym_end] = ACTIONS(248),
    [anon_sym_End] = ACTIONS(248),
    [anon_sym_RBRACE] = ACTIONS(250),
    [anon_sym_AUTO3STATE] = ACTIONS(248),
    [anon_sym_auto3state] = ACTIONS(248),
    [anon_sym_Auto3state] = ACTIONS(248),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(248),
    [anon_sym_autocheckbox] = ACTIONS(248),
    [anon_sym_Autocheckbox] = ACTIONS(248),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(248),
    [anon_sym_autoradiobutton] = ACTIONS(248),
    [anon_sym_Autoradiobutton] = ACTIONS(248),
    [anon_sym_BLOCK] = ACTIONS(248),
    [anon_sym_block] = ACTIONS(248),
    [anon_sym_Block] = ACTIONS(248),
    [anon_sym_BUTTON] = ACTIONS(248),
    [anon_sym_button] = ACTIONS(248),
    [anon_sym_Button] = ACTIONS(248),
    [anon_sym_CHECKBOX] = ACTIONS(248),
    [anon_sym_checkbox] = ACTIONS(248),
    [anon_sym_Checkbox] = ACTIONS(248),
    [anon_sym_COMBOBOX] = ACTIONS(248),
    [anon_sym_combobox] = ACTIONS(248),
    [anon_sym_Combobox] = ACTIONS(248),
    [anon_sym_CONTROL] = ACTIONS(248),
    [anon_sym_control] = ACTIONS(248),
    [anon_sym_Control] = ACTIONS(248),
    [anon_sym_CTEXT] = ACTIONS(248),
    [anon_sym_ctext] = ACTIONS(248),
    [anon_sym_Ctext] = ACTIONS(248),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(248),
    [anon_sym_defpushbutton] = ACTIONS(248),
    [anon_sym_Defpushbutton] = ACTIONS(248),
    [anon_sym_EDITTEXT] = ACTIONS(248),
    [anon_sym_edittext] = ACTIONS(248),
    [anon_sym_Edittext] = ACTIONS(248),
    [anon_sym_GROUPBOX] = ACTIONS(248),
    [anon_sym_groupbox] = ACTIONS(248),
    [anon_sym_Groupbox] = ACTIONS(248),
    [anon_sym_LISTBOX] = ACTIONS(248),
    [anon_sym_listbox] = ACTIONS(248),
    [anon_sym_Listbox] = ACTIONS(248),
    [anon_sym_LTEXT] = ACTIONS(248),
    [anon_sym_ltext] = ACTIONS(248),
    [anon_sym_Ltext] = ACTIONS(248),
    [anon_sym_MENUITEM] = ACTIONS(248),
    [anon_sym_menuitem] = ACTIONS(248),
    [anon_sym_Menuitem] = ACTIONS(248),
    [anon_sym_POPUP] = ACTIONS(248),
    [anon_sym_popup] = ACTIONS(248),
    [anon_sym_Popup] = ACTIONS(248),
    [anon_sym_PUSHBOX] = ACTIONS(248),
    [anon_sym_pushbox] = ACTIONS(248),
    [anon_sym_Pushbox] = ACTIONS(248),
    [anon_sym_PUSHBUTTON] = ACTIONS(248),
    [anon_sym_pushbutton] = ACTIONS(248),
    [anon_sym_Pushbutton] = ACTIONS(248),
    [anon_sym_RADIOBUTTON] = ACTIONS(248),
    [anon_sym_radiobutton] = ACTIONS(248),
    [anon_sym_Radiobutton] = ACTIONS(248),
    [anon_sym_RTEXT] = ACTIONS(248),
    [anon_sym_rtext] = ACTIONS(248),
    [anon_sym_Rtext] = ACTIONS(248),
    [anon_sym_SCROLLBAR] = ACTIONS(248),
    [anon_sym_scrollbar] = ACTIONS(248),
    [anon_sym_Scrollbar] = ACTIONS(248),
    [anon_sym_STATE3] = ACTIONS(248),
    [anon_sym_state3] = ACTIONS(248),
    [anon_sym_State3] = ACTIONS(248),
    [anon_sym_VALUE] = ACTIONS(248),
    [anon_sym_value] = ACTIONS(248),
    [anon_sym_Value] = ACTIONS(248),
    [anon_sym_SEPARATOR] = ACTIONS(248),
    [anon_sym_separator] = ACTIONS(248),
    [anon_sym_Separator] = ACTIONS(248),
    [anon_sym_DASH] = ACTIONS(248),
    [anon_sym_TILDE] = ACTIONS(250),
    [anon_sym_PLUS] = ACTIONS(250),
    [anon_sym_NOT] = ACTIONS(248),
    [anon_sym_not] = ACTIONS(248),
    [anon_sym_Not] = ACTIONS(248),
    [anon_sym_LPAREN] = ACTIONS(250),
    [sym_number_literal] = ACTIONS(248),
    [sym_file_name] = ACTIONS(248),
    [anon_sym_DQUOTE] = ACTIONS(250),
    [anon_sym_L_DQUOTE] = ACTIONS(250),
    [anon_sym_l_DQUOTE] = ACTIONS(250),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(250),
    [aux_sym_preproc_define_token1] = ACTIONS(250),
    [aux_sym_preproc_directive_token1] = ACTIONS(248),
  },
  [43] = {
    [sym_identifier] = ACTIONS(204),
    [anon_sym_ICON] = ACTIONS(204),
    [anon_sym_icon] = ACTIONS(204),
    [anon_sym_Icon] = ACTIONS(204),
    [anon_sym_END] = ACTIONS(204),
    [anon_sym_end] = ACTIONS(204),
    [anon_sym_End] = ACTIONS(204),
    [anon_sym_RBRACE] = ACTIONS(206),
    [anon_sym_AUTO3STATE] = ACTIONS(204),
    [anon_sym_auto3state] = ACTIONS(204),
    [anon_sym_Auto3state] = ACTIONS(204),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(204),
    [anon_sym_autocheckbox] = ACTIONS(204),
    [anon_sym_Autocheckbox] = ACTIONS(204),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(204),
    [anon_sym_autoradiobutton] = ACTIONS(204),
    [anon_sym_Autoradiobutton] = ACTIONS(204),
    [anon_sym_BLOCK] = ACTIONS(204),
    [anon_sym_block] = ACTIONS(204),
    [anon_sym_Block] = ACTIONS(204),
    [anon_sym_BUTTON] = ACTIONS(204),
    [anon_sym_button] = ACTIONS(204),
    [anon_sym_Button] = ACTIONS(204),
    [anon_sym_CHECKBOX] = ACTIONS(204),
    [anon_sym_checkbox] = ACTIONS(204),
    [anon_sym_Checkbox] = ACTIONS(204),
    [anon_sym_COMBOBOX] = ACTIONS(204),
    [anon_sym_combobox] = ACTIONS(204),
    [anon_sym_Combobox] = ACTIONS(204),
    [anon_sym_CONTROL] = ACTIONS(204),
    [anon_sym_control] = ACTIONS(204),
    [anon_sym_Control] = ACTIONS(204),
    [anon_sym_CTEXT] = ACTIONS(204),
    [anon_sym_ctext] = ACTIONS(204),
    [anon_sym_Ctext] = ACTIONS(204),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(204),
    [anon_sym_defpushbutton] = ACTIONS(204),
    [anon_sym_Defpushbutton] = ACTIONS(204),
    [anon_sym_EDITTEXT] = ACTIONS(204),
    [anon_sym_edittext] = ACTIONS(204),
    [anon_sym_Edittext] = ACTIONS(204),
    [anon_sym_GROUPBOX] = ACTIONS(204),
    [anon_sym_groupbox] = ACTIONS(204),
    [anon_sym_Groupbox] = ACTIONS(204),
    [anon_sym_LISTBOX] = ACTIONS(204),
    [anon_sym_listbox] = ACTIONS(204),
    [anon_sym_Listbox] = ACTIONS(204),
    [anon_sym_LTEXT] = ACTIONS(204),
    [anon_sym_ltext] = ACTIONS(204),
    [anon_sym_Ltext] = ACTIONS(204),
    [anon_sym_MENUITEM] = ACTIONS(204),
    [anon_sym_menuitem] = ACTIONS(204),
    [anon_sym_Menuitem] = ACTIONS(204),
    [anon_sym_POPUP] = ACTIONS(204),
    [anon_sym_popup] = ACTIONS(204),
    [anon_sym_Popup] = ACTIONS(204),
    [anon_sym_PUSHBOX] = ACTIONS(204),
    [anon_sym_pushbox] = ACTIONS(204),
    [anon_sym_Pushbox] = ACTIONS(204),
    [anon_sym_PUSHBUTTON] = ACTIONS(204),
    [anon_sym_pushbutton] = ACTIONS(204),
    [anon_sym_Pushbutton] = ACTIONS(204),
    [anon_sym_RADIOBUTTON] = ACTIONS(204),
    [anon_sym_radiobutton] = ACTIONS(204),
    [anon_sym_Radiobutton] = ACTIONS(204),
    [anon_sym_RTEXT] = ACTIONS(204),
    [anon_sym_rtext] = ACTIONS(204),
    [anon_sym_Rtext] = ACTIONS(204),
    [anon_sym_SCROLLBAR] = ACTIONS(204),
    [anon_sym_scrollbar] = ACTIONS(204),
    [anon_sym_Scrollbar] = ACTIONS(204),
    [anon_sym_STATE3] = ACTIONS(204),
    [anon_sym_state3] = ACTIONS(204),
    [anon_sym_State3] = ACTIONS(204),
    [anon_sym_VALUE] = ACTIONS(204),
    [anon_sym_value] = ACTIONS(204),
    [anon_sym_Value] = ACTIONS(204),
    [anon_sym_SEPARATOR] = ACTIONS(204),
    [anon_sym_separator] = ACTIONS(204),
    [anon_sym_Separator] = ACTIONS(204),
    [anon_sym_DASH] = ACTIONS(204),
    [anon_sym_TILDE] = ACTIONS(206),
    [anon_sym_PLUS] = ACTIONS(206),
    [anon_sym_NOT] = ACTIONS(204),
    [anon_sym_not] = ACTIONS(204),
    [anon_sym_Not] = ACTIONS(204),
    [anon_sym_LPAREN] = ACTIONS(206),
    [sym_number_literal] = ACTIONS(204),
    [sym_file_name] = ACTIONS(204),
    [anon_sym_DQUOTE] = ACTIONS(206),
    [anon_sym_L_DQUOTE] = ACTIONS(206),
    [anon_sym_l_DQUOTE] = ACTIONS(206),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(206),
    [aux_sym_preproc_define_token1] = ACTIONS(206),
    [aux_sym_preproc_directive_token1] = ACTIONS(204),
  },
  [44] = {
    [sym_identifier] = ACTIONS(252),
    [anon_sym_ICON] = ACTIONS(252),
    [anon_sym_icon] = ACTIONS(252),
    [anon_sym_Icon] = ACTIONS(252),
    [anon_sym_END] = ACTIONS(252),
    [anon_sym_end] = ACTIONS(252),
    [anon_sym_End] = ACTIONS(252),
    [anon_sym_RBRACE] = ACTIONS(254),
    [anon_sym_AUTO3STATE] = ACTIONS(252),
    [anon_sym_auto3state] = ACTIONS(252),
    [anon_sym_Auto3state] = ACTIONS(252),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(252),
    [anon_sym_autocheckbox] = ACTIONS(252),
    [anon_sym_Autocheckbox] = ACTIONS(252),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(252),
    [anon_sym_autoradiobutton] = ACTIONS(252),
    [anon_sym_Autoradiobutton] = ACTIONS(252),
    [anon_sym_BLOCK] = ACTIONS(252),
    [anon_sym_block] = ACTIONS(252),
    [anon_sym_Block] = ACTIONS(252),
    [anon_sym_BUTTON] = ACTIONS(252),
    [anon_sym_button] = ACTIONS(252),
    [anon_sym_Button] = ACTIONS(252),
    [anon_sym_CHECKBOX] = ACTIONS(252),
    [anon_sym_checkbox] = ACTIONS(252),
    [anon_sym_Checkbox] = ACTIONS(252),
    [anon_sym_COMBOBOX] = ACTIONS(252),
    [anon_sym_combobox] = ACTIONS(252),
    [anon_sym_Combobox] = ACTIONS(252),
    [anon_sym_CONTROL] = ACTIONS(252),
    [anon_sym_control] = ACTIONS(252),
    [anon_sym_Control] = ACTIONS(252),
    [anon_sym_CTEXT] = ACTIONS(252),
    [anon_sym_ctext] = ACTIONS(252),
    [anon_sym_Ctext] = ACTIONS(252),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(252),
    [anon_sym_defpushbutton] = ACTIONS(252),
    [anon_sym_Defpushbutton] = ACTIONS(252),
    [anon_sym_EDITTEXT] = ACTIONS(252),
    [anon_sym_edittext] = ACTIONS(252),
    [anon_sym_Edittext] = ACTIONS(252),
    [anon_sym_GROUPBOX] = ACTIONS(252),
    [anon_sym_groupbox] = ACTIONS(252),
    [anon_sym_Groupbox] = ACTIONS(252),
    [anon_sym_LISTBOX] = ACTIONS(252),
    [anon_sym_listbox] = ACTIONS(252),
    [anon_sym_Listbox] = ACTIONS(252),
    [anon_sym_LTEXT] = ACTIONS(252),
    [anon_sym_ltext] = ACTIONS(252),
    [anon_sym_Ltext] = ACTIONS(252),
    [anon_sym_MENUITEM] = ACTIONS(252),
    [anon_sym_menuitem] = ACTIONS(252),
    [anon_sym_Menuitem] = ACTIONS(252),
    [anon_sym_POPUP] = ACTIONS(252),
    [anon_sym_popup] = ACTIONS(252),
    [anon_sym_Popup] = ACTIONS(252),
    [anon_sym_PUSHBOX] = ACTIONS(252),
    [anon_sym_pushbox] = ACTIONS(252),
    [anon_sym_Pushbox] = ACTIONS(252),
    [anon_sym_PUSHBUTTON] = ACTIONS(252),
    [anon_sym_pushbutton] = ACTIONS(252),
    [anon_sym_Pushbutton] = ACTIONS(252),
    [anon_sym_RADIOBUTTON] = ACTIONS(252),
    [anon_sym_radiobutton] = ACTIONS(252),
    [anon_sym_Radiobutton] = ACTIONS(252),
    [anon_sym_RTEXT] = ACTIONS(252),
    [anon_sym_rtext] = ACTIONS(252),
    [anon_sym_Rtext] = ACTIONS(252),
    [anon_sym_SCROLLBAR] = ACTIONS(252),
    [anon_sym_scrollbar] = ACTIONS(252),
    [anon_sym_Scrollbar] = ACTIONS(252),
    [anon_sym_STATE3] = ACTIONS(252),
    [anon_sym_state3] = ACTIONS(252),
    [anon_sym_State3] = ACTIONS(252),
    [anon_sym_VALUE] = ACTIONS(252),
    [anon_sym_value] = ACTIONS(252),
    [anon_sym_Value] = ACTIONS(252),
    [anon_sym_SEPARATOR] = ACTIONS(252),
    [anon_sym_separator] = ACTIONS(252),
    [anon_sym_Separator] = ACTIONS(252),
    [anon_sym_DASH] = ACTIONS(252),
    [anon_sym_TILDE] = ACTIONS(254),
    [anon_sym_PLUS] = ACTIONS(254),
    [anon_sym_NOT] = ACTIONS(252),
    [anon_sym_not] = ACTIONS(252),
    [anon_sym_Not] = ACTIONS(252),
    [anon_sym_LPAREN] = ACTIONS(254),
    [sym_number_literal] = ACTIONS(252),
    [sym_file_name] = ACTIONS(252),
    [anon_sym_DQUOTE] = ACTIONS(254),
    [anon_sym_L_DQUOTE] = ACTIONS(254),
    [anon_sym_l_DQUOTE] = ACTIONS(254),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(254),
    [aux_sym_preproc_define_token1] = ACTIONS(254),
    [aux_sym_preproc_directive_token1] = ACTIONS(252),
  },
  [45] = {
    [sym_identifier] = ACTIONS(216),
    [anon_sym_ICON] = ACTIONS(216),
    [anon_sym_icon] = ACTIONS(216),
    [anon_sym_Icon] = ACTIONS(216),
    [anon_sym_END] = ACTIONS(216),
    [anon_sym_end] = ACTIONS(216),
    [anon_sym_End] = ACTIONS(216),
    [anon_sym_RBRACE] = ACTIONS(218),
    [anon_sym_AUTO3STATE] = ACTIONS(216),
    [anon_sym_auto3state] = ACTIONS(216),
    [anon_sym_Auto3state] = ACTIONS(216),
    [anon_sym_AUTOCHECKBOX] = ACTIONS(216),
    [anon_sym_autocheckbox] = ACTIONS(216),
    [anon_sym_Autocheckbox] = ACTIONS(216),
    [anon_sym_AUTORADIOBUTTON] = ACTIONS(216),
    [anon_sym_autoradiobutton] = ACTIONS(216),
    [anon_sym_Autoradiobutton] = ACTIONS(216),
    [anon_sym_BLOCK] = ACTIONS(216),
    [anon_sym_block] = ACTIONS(216),
    [anon_sym_Block] = ACTIONS(216),
    [anon_sym_BUTTON] = ACTIONS(216),
    [anon_sym_button] = ACTIONS(216),
    [anon_sym_Button] = ACTIONS(216),
    [anon_sym_CHECKBOX] = ACTIONS(216),
    [anon_sym_checkbox] = ACTIONS(216),
    [anon_sym_Checkbox] = ACTIONS(216),
    [anon_sym_COMBOBOX] = ACTIONS(216),
    [anon_sym_combobox] = ACTIONS(216),
    [anon_sym_Combobox] = ACTIONS(216),
    [anon_sym_CONTROL] = ACTIONS(216),
    [anon_sym_control] = ACTIONS(216),
    [anon_sym_Control] = ACTIONS(216),
    [anon_sym_CTEXT] = ACTIONS(216),
    [anon_sym_ctext] = ACTIONS(216),
    [anon_sym_Ctext] = ACTIONS(216),
    [anon_sym_DEFPUSHBUTTON] = ACTIONS(216),
    [anon_sym_defpushbutton] = ACTIONS(216),
    [anon_sym_Defpushbutton] = ACTIONS(216),
    [anon_sym_EDITTEXT] = ACTIONS(216),
    [anon_sym_edittext] = ACTIONS(216),
    [anon_sym_Edittext] = ACTIONS(216),
    [anon_sym_GROUPBOX] = ACTIONS(216),
    [anon_sym_groupbox] = ACTIONS(216),
    [anon_sym_Groupbox] = ACTIONS(216),
    [anon_sym_LISTBOX] = ACTIONS(216),
    [anon_sym_listbox] = ACTIONS(216),
    [anon_sym_Listbox] = ACTIONS(216),
    [anon_sym_LTEXT] = ACTIONS(216),
    [anon_sym_ltext] = ACTIONS(216),
    [anon_sym_Ltext] = ACTIONS(216),
    [anon_sym_MENUITEM] = ACTIONS(216),
    [anon_sym_menuitem] = ACTIONS(216),
    [anon_sym_Menuitem] = ACTIONS(216),
    [anon_sym_POPUP] = ACTIONS(216),
    [anon_sym_popup] = ACTIONS(216),
    [anon_sym_Popup] = ACTIONS(216),
    [anon_sym_PUSHBOX] = ACTIONS(216),
    [anon_sym_pushbox] = ACTIONS(216),
    [anon_sym_Pushbox] = ACTIONS(216),
    [anon_sym_PUSHBUTTON] = ACTIONS(216),
    [anon_sym_pushbutton] = ACTIONS(216),
    [anon_sym_Pushbutton] = ACTIONS(216),
    [anon_sym_RADIOBUTTON] = ACTIONS(216),
    [anon_sym_radiobutton] = ACTIONS(216),
    [anon_sym_Radiobutton] = ACTIONS(216),
    [anon_sym_RTEXT] = ACTIONS(216),
    [anon_sym_rtext] = ACTIONS(216),
    [anon_sym_Rtext] = ACTIONS(216),
    [anon_sym_SCROLLBAR] = ACTIONS(216),
    [anon_sym_scrollbar] = ACTIONS(216),
    [anon_sym_Scrollbar] = ACTIONS(216),
    [anon_sym_STATE3] = ACTIONS(216),
    [anon_sym_state3] = ACTIONS(216),
    [anon_sym_State3] = ACTIONS(216),
    [anon_sym_VALUE] = ACTIONS(216),
    [anon_sym_value] = ACTIONS(216),
    [anon_sym_Value] = ACTIONS(216),
    [anon_sym_SEPARATOR] = ACTIONS(216),
    [anon_sym_separator] = ACTIONS(216),
    [anon_sym_Separator] = ACTIONS(216),
    [anon_sym_DASH] = ACTIONS(216),
    [anon_sym_TILDE] = ACTIONS(218),
    [anon_sym_PLUS] = ACTIONS(218),
    [anon_sym_NOT] = ACTIONS(216),
    [anon_sym_not] = ACTIONS(216),
    [anon_sym_Not] = ACTIONS(216),
    [anon_sym_LPAREN] = ACTIONS(218),
    [sym_number_literal] = ACTIONS(216),
    [sym_file_name] = ACTIONS(216),
    [anon_sym_DQUOTE] = ACTIONS(218),
    [anon_sym_L_DQUOTE] = ACTIONS(218),
    [anon_sym_l_DQUOTE] = ACTIONS(218),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(218),
    [aux_sym_preproc_define_token1] = ACTIONS(218),
    [aux_sym_preproc_directive_token1] = ACTIONS(216),
  },
  [46] = {
    [sym_resource_attribute] = STATE(47),
    [sym_header_statement] = STATE(78),
    [sym_block] = STATE(105),
    [aux_sym_resource_declaration_repeat1] = STATE(47),
    [aux_sym_string_table_repeat1] = STATE(78),
    [anon_sym_FONT] = ACTIONS(256),
    [anon_sym_font] = ACTIONS(256),
    [anon_sym_Font] = ACTIONS(256),
    [anon_sym_MENU] = ACTIONS(256),
    [anon_sym_menu] = ACTIONS(256),
    [anon_sym_Menu] = ACTIONS(256),
    [anon_sym_PRELOAD] = ACTIONS(258),
    [anon_sym_preload] = ACTIONS(258),
    [anon_sym_Preload] = ACTIONS(258),
    [anon_sym_LOADONCALL] = ACTIONS(258),
    [anon_sym_loadoncall] = ACTIONS(258),
    [anon_sym_Loadoncall] = ACTIONS(258),
    [anon_sym_FIXED] = ACTIONS(258),
    [anon_sym_fixed] = ACTIONS(258),
    [anon_sym_Fixed] = ACTIONS(258),
    [anon_sym_MOVEABLE] = ACTIONS(258),
    [anon_sym_moveable] = ACTIONS(258),
    [anon_sym_Moveable] = ACTIONS(258),
    [anon_sym_DISCARDABLE] = ACTIONS(258),
    [anon_sym_discardable] = ACTIONS(258),
    [anon_sym_Discardable] = ACTIONS(258),
    [anon_sym_PURE] = ACTIONS(258),
    [anon_sym_pure] = ACTIONS(258),
    [anon_sym_Pure] = ACTIONS(258),
    [anon_sym_IMPURE] = ACTIONS(258),
    [anon_sym_impure] = ACTIONS(258),
    [anon_sym_Impure] = ACTIONS(258),
    [anon_sym_SHARED] = ACTIONS(258),
    [anon_sym_shared] = ACTIONS(258),
    [anon_sym_Shared] = ACTIONS(258),
    [anon_sym_NONSHARED] = ACTIONS(258),
    [anon_sym_nonshared] = ACTIONS(258),
    [anon_sym_Nonshared] = ACTIONS(258),
    [anon_sym_LANGUAGE] = ACTIONS(256),
    [anon_sym_language] = ACTIONS(256),
    [anon_sym_Language] = ACTIONS(256),
    [anon_sym_VERSION] = ACTIONS(256),
    [anon_sym_version] = ACTIONS(256),
    [anon_sym_Version] = ACTIONS(256),
    [anon_sym_CHARACTERISTICS] = ACTIONS(256),
    [anon_sym_characteristics] = ACTIONS(256),
    [anon_sym_Characteristics] = ACTIONS(256),
    [anon_sym_CAPTION] = ACTIONS(256),
    [anon_sym_caption] = ACTIONS(256),
    [anon_sym_Caption] = ACTIONS(256),
    [anon_sym_CLASS] = ACTIONS(256),
    [anon_sym_class] = ACTIONS(256),
    [anon_sym_Class] = ACTIONS(256),
    [anon_sym_EXSTYLE] = ACTIONS(256),
    [anon_sym_exstyle] = ACTIONS(256),
    [anon_sym_Exstyle] = ACTIONS(256),
    [anon_sym_STYLE] = ACTIONS(256),
    [anon_sym_style] = ACTIONS(256),
    [anon_sym_Style] = ACTIONS(256),
    [anon_sym_FILEVERSION] = ACTIONS(256),
    [anon_sym_fileversion] = ACTIONS(256),
    [anon_sym_Fileversion] = ACTIONS(256),
    [anon_sym_PRODUCTVERSION] = ACTIONS(256),
    [anon_sym_productversion] = ACTIONS(256),
    [anon_sym_Productversion] = ACTIONS(256),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(256),
    [anon_sym_fileflagsmask] = ACTIONS(256),
    [anon_sym_Fileflagsmask] = ACTIONS(256),
    [anon_sym_FILEFLAGS] = ACTIONS(260),
    [anon_sym_fileflags] = ACTIONS(260),
    [anon_sym_Fileflags] = ACTIONS(260),
    [anon_sym_FILEOS] = ACTIONS(256),
    [anon_sym_fileos] = ACTIONS(256),
    [anon_sym_Fileos] = ACTIONS(256),
    [anon_sym_FILETYPE] = ACTIONS(256),
    [anon_sym_filetype] = ACTIONS(256),
    [anon_sym_Filetype] = ACTIONS(256),
    [anon_sym_FILESUBTYPE] = ACTIONS(256),
    [anon_sym_filesubtype] = ACTIONS(256),
    [anon_sym_Filesubtype] = ACTIONS(256),
    [anon_sym_BEGIN] = ACTIONS(37),
    [anon_sym_begin] = ACTIONS(37),
    [anon_sym_Begin] = ACTIONS(37),
    [anon_sym_LBRACE] = ACTIONS(37),
    [sym_comment] = ACTIONS(3),
  },
  [47] = {
    [sym_resource_attribute] = STATE(49),
    [sym_header_statement] = STATE(79),
    [sym_block] = STATE(111),
    [aux_sym_resource_declaration_repeat1] = STATE(49),
    [aux_sym_string_table_repeat1] = STATE(79),
    [anon_sym_FONT] = ACTIONS(256),
    [anon_sym_font] = ACTIONS(256),
    [anon_sym_Font] = ACTIONS(256),
    [anon_sym_MENU] = ACTIONS(256),
    [anon_sym_menu] = ACTIONS(256),
    [anon_sym_Menu] = ACTIONS(256),
    [anon_sym_PRELOAD] = ACTIONS(258),
    [anon_sym_preload] = ACTIONS(258),
    [anon_sym_Preload] = ACTIONS(258),
    [anon_sym_LOADONCALL] = ACTIONS(258),
    [anon_sym_loadoncall] = ACTIONS(258),
    [anon_sym_Loadoncall] = ACTIONS(258),
    [anon_sym_FIXED] = ACTIONS(258),
    [anon_sym_fixed] = ACTIONS(258),
    [anon_sym_Fixed] = ACTIONS(258),
    [anon_sym_MOVEABLE] = ACTIONS(258),
    [anon_sym_moveable] = ACTIONS(258),
    [anon_sym_Moveable] = ACTIONS(258),
    [anon_sym_DISCARDABLE] = ACTIONS(258),
    [anon_sym_discardable] = ACTIONS(258),
    [anon_sym_Discardable] = ACTIONS(258),
    [anon_sym_PURE] = ACTIONS(258),
    [anon_sym_pure] = ACTIONS(258),
    [anon_sym_Pure] = ACTIONS(258),
    [anon_sym_IMPURE] = ACTIONS(258),
    [anon_sym_impure] = ACTIONS(258),
    [anon_sym_Impure] = ACTIONS(258),
    [anon_sym_SHARED] = ACTIONS(258),
    [anon_sym_shared] = ACTIONS(258),
    [anon_sym_Shared] = ACTIONS(258),
    [anon_sym_NONSHARED] = ACTIONS(258),
    [anon_sym_nonshared] = ACTIONS(258),
    [anon_sym_Nonshared] = ACTIONS(258),
    [anon_sym_LANGUAGE] = ACTIONS(256),
    [anon_sym_language] = ACTIONS(256),
    [anon_sym_Language] = ACTIONS(256),
    [anon_sym_VERSION] = ACTIONS(256),
    [anon_sym_version] = ACTIONS(256),
    [anon_sym_Version] = ACTIONS(256),
    [anon_sym_CHARACTERISTICS] = ACTIONS(256),
    [anon_sym_characteristics] = ACTIONS(256),
    [anon_sym_Characteristics] = ACTIONS(256),
    [anon_sym_CAPTION] = ACTIONS(256),
    [anon_sym_caption] = ACTIONS(256),
    [anon_sym_Caption] = ACTIONS(256),
    [anon_sym_CLASS] = ACTIONS(256),
    [anon_sym_class] = ACTIONS(256),
    [anon_sym_Class] = ACTIONS(256),
    [anon_sym_EXSTYLE] = ACTIONS(256),
    [anon_sym_exstyle] = ACTIONS(256),
    [anon_sym_Exstyle] = ACTIONS(256),
    [anon_sym_STYLE] = ACTIONS(256),
    [anon_sym_style] = ACTIONS(256),
    [anon_sym_Style] = ACTIONS(256),
    [anon_sym_FILEVERSION] = ACTIONS(256),
    [anon_sym_fileversion] = ACTIONS(256),
    [anon_sym_Fileversion] = ACTIONS(256),
    [anon_sym_PRODUCTVERSION] = ACTIONS(256),
    [anon_sym_productversion] = ACTIONS(256),
    [anon_sym_Productversion] = ACTIONS(256),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(256),
    [anon_sym_fileflagsmask] = ACTIONS(256),
    [anon_sym_Fileflagsmask] = ACTIONS(256),
    [anon_sym_FILEFLAGS] = ACTIONS(260),
    [anon_sym_fileflags] = ACTIONS(260),
    [anon_sym_Fileflags] = ACTIONS(260),
    [anon_sym_FILEOS] = ACTIONS(256),
    [anon_sym_fileos] = ACTIONS(256),
    [anon_sym_Fileos] = ACTIONS(256),
    [anon_sym_FILETYPE] = ACTIONS(256),
    [anon_sym_filetype] = ACTIONS(256),
    [anon_sym_Filetype] = ACTIONS(256),
    [anon_sym_FILESUBTYPE] = ACTIONS(256),
    [anon_sym_filesubtype] = ACTIONS(256),
    [anon_sym_Filesubtype] = ACTIONS(256),
    [anon_sym_BEGIN] = ACTIONS(37),
    [anon_sym_begin] = ACTIONS(37),
    [anon_sym_Begin] = ACTIONS(37),
    [anon_sym_LBRACE] = ACTIONS(37),
    [sym_comment] = ACTIONS(3),
  },
  [48] = {
    [sym_arguments] = STATE(75),
    [sym__expression] = STATE(60),
    [sym_unary_expression] = STATE(60),
    [sym_binary_expression] = STATE(60),
    [sym_parenthesized_expression] = STATE(60),
    [sym_string_literal] = STATE(60),
    [ts_builtin_sym_end] = ACTIONS(262),
    [sym_identifier] = ACTIONS(27),
    [anon_sym_FONT] = ACTIONS(264),
    [anon_sym_font] = ACTIONS(264),
    [anon_sym_Font] = ACTIONS(264),
    [anon_sym_MENU] = ACTIONS(264),
    [anon_sym_menu] = ACTIONS(264),
    [anon_sym_Menu] = ACTIONS(264),
    [anon_sym_STRINGTABLE] = ACTIONS(264),
    [anon_sym_stringtable] = ACTIONS(264),
    [anon_sym_Stringtable] = ACTIONS(264),
    [anon_sym_LANGUAGE] = ACTIONS(264),
    [anon_sym_language] = ACTIONS(264),
    [anon_sym_Language] = ACTIONS(264),
    [anon_sym_VERSION] = ACTIONS(264),
    [anon_sym_version] = ACTIONS(264),
    [anon_sym_Version] = ACTIONS(264),
    [anon_sym_CHARACTERISTICS] = ACTIONS(264),
    [anon_sym_characteristics] = ACTIONS(264),
    [anon_sym_Characteristics] = ACTIONS(264),
    [anon_sym_CAPTION] = ACTIONS(264),
    [anon_sym_caption] = ACTIONS(264),
    [anon_sym_Caption] = ACTIONS(264),
    [anon_sym_CLASS] = ACTIONS(264),
    [anon_sym_class] = ACTIONS(264),
    [anon_sym_Class] = ACTIONS(264),
    [anon_sym_EXSTYLE] = ACTIONS(264),
    [anon_sym_exstyle] = ACTIONS(264),
    [anon_sym_Exstyle] = ACTIONS(264),
    [anon_sym_STYLE] = ACTIONS(264),
    [anon_sym_style] = ACTIONS(264),
    [anon_sym_Style] = ACTIONS(264),
    [anon_sym_FILEVERSION] = ACTIONS(264),
    [anon_sym_fileversion] = ACTIONS(264),
    [anon_sym_Fileversion] = ACTIONS(264),
    [anon_sym_PRODUCTVERSION] = ACTIONS(264),
    [anon_sym_productversion] = ACTIONS(264),
    [anon_sym_Productversion] = ACTIONS(264),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(264),
    [anon_sym_fileflagsmask] = ACTIONS(264),
    [anon_sym_Fileflagsmask] = ACTIONS(264),
    [anon_sym_FILEFLAGS] = ACTIONS(264),
    [anon_sym_fileflags] = ACTIONS(264),
    [anon_sym_Fileflags] = ACTIONS(264),
    [anon_sym_FILEOS] = ACTIONS(264),
    [anon_sym_fileos] = ACTIONS(264),
    [anon_sym_Fileos] = ACTIONS(264),
    [anon_sym_FILETYPE] = ACTIONS(264),
    [anon_sym_filetype] = ACTIONS(264),
    [anon_sym_Filetype] = ACTIONS(264),
    [anon_sym_FILESUBTYPE] = ACTIONS(264),
    [anon_sym_filesubtype] = ACTIONS(264),
    [anon_sym_Filesubtype] = ACTIONS(264),
    [anon_sym_BEGIN] = ACTIONS(264),
    [anon_sym_begin] = ACTIONS(264),
    [anon_sym_Begin] = ACTIONS(264),
    [anon_sym_LBRACE] = ACTIONS(262),
    [anon_sym_SEPARATOR] = ACTIONS(27),
    [anon_sym_separator] = ACTIONS(27),
    [anon_sym_Separator] = ACTIONS(27),
    [anon_sym_DASH] = ACTIONS(39),
    [anon_sym_TILDE] = ACTIONS(41),
    [anon_sym_PLUS] = ACTIONS(41),
    [anon_sym_NOT] = ACTIONS(39),
    [anon_sym_not] = ACTIONS(39),
    [anon_sym_Not] = ACTIONS(39),
    [anon_sym_LPAREN] = ACTIONS(43),
    [sym_number_literal] = ACTIONS(27),
    [sym_file_name] = ACTIONS(27),
    [anon_sym_DQUOTE] = ACTIONS(45),
    [anon_sym_L_DQUOTE] = ACTIONS(45),
    [anon_sym_l_DQUOTE] = ACTIONS(45),
    [sym_comment] = ACTIONS(47),
    [aux_sym_preproc_include_token1] = ACTIONS(262),
    [aux_sym_preproc_define_token1] = ACTIONS(262),
    [aux_sym_preproc_directive_token1] = ACTIONS(264),
  },
  [49] = {
    [sym_resource_attribute] = STATE(49),
    [aux_sym_resource_declaration_repeat1] = STATE(49),
    [anon_sym_FONT] = ACTIONS(166),
    [anon_sym_font] = ACTIONS(166),
    [anon_sym_Font] = ACTIONS(166),
    [anon_sym_MENU] = ACTIONS(166),
    [anon_sym_menu] = ACTIONS(166),
    [anon_sym_Menu] = ACTIONS(166),
    [anon_sym_PRELOAD] = ACTIONS(266),
    [anon_sym_preload] = ACTIONS(266),
    [anon_sym_Preload] = ACTIONS(266),
    [anon_sym_LOADONCALL] = ACTIONS(266),
    [anon_sym_loadoncall] = ACTIONS(266),
    [anon_sym_Loadoncall] = ACTIONS(266),
    [anon_sym_FIXED] = ACTIONS(266),
    [anon_sym_fixed] = ACTIONS(266),
    [anon_sym_Fixed] = ACTIONS(266),
    [anon_sym_MOVEABLE] = ACTIONS(266),
    [anon_sym_moveable] = ACTIONS(266),
    [anon_sym_Moveable] = ACTIONS(266),
    [anon_sym_DISCARDABLE] = ACTIONS(266),
    [anon_sym_discardable] = ACTIONS(266),
    [anon_sym_Discardable] = ACTIONS(266),
    [anon_sym_PURE] = ACTIONS(266),
    [anon_sym_pure] = ACTIONS(266),
    [anon_sym_Pure] = ACTIONS(266),
    [anon_sym_IMPURE] = ACTIONS(266),
    [anon_sym_impure] = ACTIONS(266),
    [anon_sym_Impure] = ACTIONS(266),
    [anon_sym_SHARED] = ACTIONS(266),
    [anon_sym_shared] = ACTIONS(266),
    [anon_sym_Shared] = ACTIONS(266),
    [anon_sym_NONSHARED] = ACTIONS(266),
    [anon_sym_nonshared] = ACTIONS(266),
    [anon_sym_Nonshared] = ACTIONS(266),
    [anon_sym_LANGUAGE] = ACTIONS(166),
    [anon_sym_language] = ACTIONS(166),
    [anon_sym_Language] = ACTIONS(166),
    [anon_sym_VERSION] = ACTIONS(166),
    [anon_sym_version] = ACTIONS(166),
    [anon_sym_Version] = ACTIONS(166),
    [anon_sym_CHARACTERISTICS] = ACTIONS(166),
    [anon_sym_characteristics] = ACTIONS(166),
    [anon_sym_Characteristics] = ACTIONS(166),
    [anon_sym_CAPTION] = ACTIONS(166),
    [anon_sym_caption] = ACTIONS(166),
    [anon_sym_Caption] = ACTIONS(166),
    [anon_sym_CLASS] = ACTIONS(166),
    [anon_sym_class] = ACTIONS(166),
    [anon_sym_Class] = ACTIONS(166),
    [anon_sym_EXSTYLE] = ACTIONS(166),
    [anon_sym_exstyle] = ACTIONS(166),
    [anon_sym_Exstyle] = ACTIONS(166),
    [anon_sym_STYLE] = ACTIONS(166),
    [anon_sym_style] = ACTIONS(166),
    [anon_sym_Style] = ACTIONS(166),
    [anon_sym_FILEVERSION] = ACTIONS(166),
    [anon_sym_fileversion] = ACTIONS(166),
    [anon_sym_Fileversion] = ACTIONS(166),
    [anon_sym_PRODUCTVERSION] = ACTIONS(166),
    [anon_sym_productversion] = ACTIONS(166),
    [anon_sym_Productversion] = ACTIONS(166),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(166),
    [anon_sym_fileflagsmask] = ACTIONS(166),
    [anon_sym_Fileflagsmask] = ACTIONS(166),
    [anon_sym_FILEFLAGS] = ACTIONS(168),
    [anon_sym_fileflags] = ACTIONS(168),
    [anon_sym_Fileflags] = ACTIONS(168),
    [anon_sym_FILEOS] = ACTIONS(166),
    [anon_sym_fileos] = ACTIONS(166),
    [anon_sym_Fileos] = ACTIONS(166),
    [anon_sym_FILETYPE] = ACTIONS(166),
    [anon_sym_filetype] = ACTIONS(166),
    [anon_sym_Filetype] = ACTIONS(166),
    [anon_sym_FILESUBTYPE] = ACTIONS(166),
    [anon_sym_filesubtype] = ACTIONS(166),
    [anon_sym_Filesubtype] = ACTIONS(166),
    [anon_sym_BEGIN] = ACTIONS(166),
    [anon_sym_begin] = ACTIONS(166),
    [anon_sym_Begin] = ACTIONS(166),
    [anon_sym_LBRACE] = ACTIONS(166),
    [sym_comment] = ACTIONS(3),
  },
  [50] = {
    [anon_sym_FONT] = ACTIONS(193),
    [anon_sym_font] = ACTIONS(193),
    [anon_sym_Font] = ACTIONS(193),
    [anon_sym_MENU] = ACTIONS(193),
    [anon_sym_menu] = ACTIONS(193),
    [anon_sym_Menu] = ACTIONS(193),
    [anon_sym_PRELOAD] = ACTIONS(193),
    [anon_sym_preload] = ACTIONS(193),
    [anon_sym_Preload] = ACTIONS(193),
    [anon_sym_LOADONCALL] = ACTIONS(193),
    [anon_sym_loadoncall] = ACTIONS(193),
    [anon_sym_Loadoncall] = ACTIONS(193),
    [anon_sym_FIXED] = ACTIONS(193),
    [anon_sym_fixed] = ACTIONS(193),
    [anon_sym_Fixed] = ACTIONS(193),
    [anon_sym_MOVEABLE] = ACTIONS(193),
    [anon_sym_moveable] = ACTIONS(193),
    [anon_sym_Moveable] = ACTIONS(193),
    [anon_sym_DISCARDABLE] = ACTIONS(193),
    [anon_sym_discardable] = ACTIONS(193),
    [anon_sym_Discardable] = ACTIONS(193),
    [anon_sym_PURE] = ACTIONS(193),
    [anon_sym_pure] = ACTIONS(193),
    [anon_sym_Pure] = ACTIONS(193),
    [anon_sym_IMPURE] = ACTIONS(193),
    [anon_sym_impure] = ACTIONS(193),
    [anon_sym_Impure] = ACTIONS(193),
    [anon_sym_SHARED] = ACTIONS(193),
    [anon_sym_shared] = ACTIONS(193),
    [anon_sym_Shared] = ACTIONS(193),
    [anon_sym_NONSHARED] = ACTIONS(193),
    [anon_sym_nonshared] = ACTIONS(193),
    [anon_sym_Nonshared] = ACTIONS(193),
    [anon_sym_LANGUAGE] = ACTIONS(193),
    [anon_sym_language] = ACTIONS(193),
    [anon_sym_Language] = ACTIONS(193),
    [anon_sym_VERSION] = ACTIONS(193),
    [anon_sym_version] = ACTIONS(193),
    [anon_sym_Version] = ACTIONS(193),
    [anon_sym_CHARACTERISTICS] = ACTIONS(193),
    [anon_sym_characteristics] = ACTIONS(193),
    [anon_sym_Characteristics] = ACTIONS(193),
    [anon_sym_CAPTION] = ACTIONS(193),
    [anon_sym_caption] = ACTIONS(193),
    [anon_sym_Caption] = ACTIONS(193),
    [anon_sym_CLASS] = ACTIONS(193),
    [anon_sym_class] = ACTIONS(193),
    [anon_sym_Class] = ACTIONS(193),
    [anon_sym_EXSTYLE] = ACTIONS(193),
    [anon_sym_exstyle] = ACTIONS(193),
    [anon_sym_Exstyle] = ACTIONS(193),
    [anon_sym_STYLE] = ACTIONS(193),
    [anon_sym_style] = ACTIONS(193),
    [anon_sym_Style] = ACTIONS(193),
    [anon_sym_FILEVERSION] = ACTIONS(193),
    [anon_sym_fileversion] = ACTIONS(193),
    [anon_sym_Fileversion] = ACTIONS(193),
    [anon_sym_PRODUCTVERSION] = ACTIONS(193),
    [anon_sym_productversion] = ACTIONS(193),
    [anon_sym_Productversion] = ACTIONS(193),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(193),
    [anon_sym_fileflagsmask] = ACTIONS(193),
    [anon_sym_Fileflagsmask] = ACTIONS(193),
    [anon_sym_FILEFLAGS] = ACTIONS(195),
    [anon_sym_fileflags] = ACTIONS(195),
    [anon_sym_Fileflags] = ACTIONS(195),
    [anon_sym_FILEOS] = ACTIONS(193),
    [anon_sym_fileos] = ACTIONS(193),
    [anon_sym_Fileos] = ACTIONS(193),
    [anon_sym_FILETYPE] = ACTIONS(193),
    [anon_sym_filetype] = ACTIONS(193),
    [anon_sym_Filetype] = ACTIONS(193),
    [anon_sym_FILESUBTYPE] = ACTIONS(193),
    [anon_sym_filesubtype] = ACTIONS(193),
    [anon_sym_Filesubtype] = ACTIONS(193),
    [anon_sym_BEGIN] = ACTIONS(193),
    [anon_sym_begin] = ACTIONS(193),
    [anon_sym_Begin] = ACTIONS(193),
    [anon_sym_LBRACE] = ACTIONS(193),
    [sym_comment] = ACTIONS(3),
  },
  [51] = {
    [sym_arguments] = STATE(75),
    [sym__expression] = STATE(60),
    [sym_unary_expression] = STATE(60),
    [sym_binary_expression] = STATE(60),
    [sym_parenthesized_expression] = STATE(60),
    [sym_string_literal] = STATE(60),
    [sym_identifier] = ACTIONS(27),
    [anon_sym_FONT] = ACTIONS(264),
    [anon_sym_font] = ACTIONS(264),
    [anon_sym_Font] = ACTIONS(264),
    [anon_sym_MENU] = ACTIONS(264),
    [anon_sym_menu] = ACTIONS(264),
    [anon_sym_Menu] = ACTIONS(264),
    [anon_sym_LANGUAGE] = ACTIONS(264),
    [anon_sym_language] = ACTIONS(264),
    [anon_sym_Language] = ACTIONS(264),
    [anon_sym_VERSION] = ACTIONS(264),
    [anon_sym_version] = ACTIONS(264),
    [anon_sym_Version] = ACTIONS(264),
    [anon_sym_CHARACTERISTICS] = ACTIONS(264),
    [anon_sym_characteristics] = ACTIONS(264),
    [anon_sym_Characteristics] = ACTIONS(264),
    [anon_sym_CAPTION] = ACTIONS(264),
    [anon_sym_caption] = ACTIONS(264),
    [anon_sym_Caption] = ACTIONS(264),
    [anon_sym_CLASS] = ACTIONS(264),
    [anon_sym_class] = ACTIONS(264),
    [anon_sym_Class] = ACTIONS(264),
    [anon_sym_EXSTYLE] = ACTIONS(264),
    [anon_sym_exstyle] = ACTIONS(264),
    [anon_sym_Exstyle] = ACTIONS(264),
    [anon_sym_STYLE] = ACTIONS(264),
    [anon_sym_style] = ACTIONS(264),
    [anon_sym_Style] = ACTIONS(264),
    [anon_sym_FILEVERSION] = ACTIONS(264),
    [anon_sym_fileversion] = ACTIONS(264),
    [anon_sym_Fileversion] = ACTIONS(264),
    [anon_sym_PRODUCTVERSION] = ACTIONS(264),
    [anon_sym_productversion] = ACTIONS(264),
    [anon_sym_Productversion] = ACTIONS(264),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(264),
    [anon_sym_fileflagsmask] = ACTIONS(264),
    [anon_sym_Fileflagsmask] = ACTIONS(264),
    [anon_sym_FILEFLAGS] = ACTIONS(264),
    [anon_sym_fileflags] = ACTIONS(264),
    [anon_sym_Fileflags] = ACTIONS(264),
    [anon_sym_FILEOS] = ACTIONS(264),
    [anon_sym_fileos] = ACTIONS(264),
    [anon_sym_Fileos] = ACTIONS(264),
    [anon_sym_FILETYPE] = ACTIONS(264),
    [anon_sym_filetype] = ACTIONS(264),
    [anon_sym_Filetype] = ACTIONS(264),
    [anon_sym_FILESUBTYPE] = ACTIONS(264),
    [anon_sym_filesubtype] = ACTIONS(264),
    [anon_sym_Filesubtype] = ACTIONS(264),
    [anon_sym_BEGIN] = ACTIONS(264),
    [anon_sym_begin] = ACTIONS(264),
    [anon_sym_Begin] = ACTIONS(264),
    [anon_sym_LBRACE] = ACTIONS(262),
    [anon_sym_SEPARATOR] = ACTIONS(27),
    [anon_sym_separator] = ACTIONS(27),
    [anon_sym_Separator] = ACTIONS(27),
    [anon_sym_DASH] = ACTIONS(39),
    [anon_sym_TILDE] = ACTIONS(41),
    [anon_sym_PLUS] = ACTIONS(41),
    [anon_sym_NOT] = ACTIONS(39),
    [anon_sym_not] = ACTIONS(39),
    [anon_sym_Not] = ACTIONS(39),
    [anon_sym_LPAREN] = ACTIONS(43),
    [sym_number_literal] = ACTIONS(27),
    [sym_file_name] = ACTIONS(27),
    [anon_sym_DQUOTE] = ACTIONS(45),
    [anon_sym_L_DQUOTE] = ACTIONS(45),
    [anon_sym_l_DQUOTE] = ACTIONS(45),
    [sym_comment] = ACTIONS(47),
  },
  [52] = {
    [sym_resource_type] = STATE(2),
    [sym_string_literal] = STATE(24),
    [sym_identifier] = ACTIONS(269),
    [anon_sym_ACCELERATORS] = ACTIONS(269),
    [anon_sym_accelerators] = ACTIONS(269),
    [anon_sym_Accelerators] = ACTIONS(269),
    [anon_sym_ANICURSOR] = ACTIONS(269),
    [anon_sym_anicursor] = ACTIONS(269),
    [anon_sym_Anicursor] = ACTIONS(269),
    [anon_sym_ANIICON] = ACTIONS(269),
    [anon_sym_aniicon] = ACTIONS(269),
    [anon_sym_Aniicon] = ACTIONS(269),
    [anon_sym_BITMAP] = ACTIONS(269),
    [anon_sym_bitmap] = ACTIONS(269),
    [anon_sym_Bitmap] = ACTIONS(269),
    [anon_sym_CURSOR] = ACTIONS(269),
    [anon_sym_cursor] = ACTIONS(269),
    [anon_sym_Cursor] = ACTIONS(269),
    [anon_sym_DIALOG] = ACTIONS(269),
    [anon_sym_dialog] = ACTIONS(269),
    [anon_sym_Dialog] = ACTIONS(269),
    [anon_sym_DIALOGEX] = ACTIONS(269),
    [anon_sym_dialogex] = ACTIONS(269),
    [anon_sym_Dialogex] = ACTIONS(269),
    [anon_sym_DLGINCLUDE] = ACTIONS(269),
    [anon_sym_dlginclude] = ACTIONS(269),
    [anon_sym_Dlginclude] = ACTIONS(269),
    [anon_sym_DLGINIT] = ACTIONS(269),
    [anon_sym_dlginit] = ACTIONS(269),
    [anon_sym_Dlginit] = ACTIONS(269),
    [anon_sym_FONT] = ACTIONS(269),
    [anon_sym_font] = ACTIONS(269),
    [anon_sym_Font] = ACTIONS(269),
    [anon_sym_HTML] = ACTIONS(269),
    [anon_sym_html] = ACTIONS(269),
    [anon_sym_Html] = ACTIONS(269),
    [anon_sym_ICON] = ACTIONS(269),
    [anon_sym_icon] = ACTIONS(269),
    [anon_sym_Icon] = ACTIONS(269),
    [anon_sym_MENU] = ACTIONS(269),
    [anon_sym_menu] = ACTIONS(269),
    [anon_sym_Menu] = ACTIONS(269),
    [anon_sym_MENUEX] = ACTIONS(269),
    [anon_sym_menuex] = ACTIONS(269),
    [anon_sym_Menuex] = ACTIONS(269),
    [anon_sym_MESSAGETABLE] = ACTIONS(269),
    [anon_sym_messagetable] = ACTIONS(269),
    [anon_sym_Messagetable] = ACTIONS(269),
    [anon_sym_PLUGPLAY] = ACTIONS(269),
    [anon_sym_plugplay] = ACTIONS(269),
    [anon_sym_Plugplay] = ACTIONS(269),
    [anon_sym_RCDATA] = ACTIONS(269),
    [anon_sym_rcdata] = ACTIONS(269),
    [anon_sym_Rcdata] = ACTIONS(269),
    [anon_sym_TEXTINCLUDE] = ACTIONS(269),
    [anon_sym_textinclude] = ACTIONS(269),
    [anon_sym_Textinclude] = ACTIONS(269),
    [anon_sym_TOOLBAR] = ACTIONS(269),
    [anon_sym_toolbar] = ACTIONS(269),
    [anon_sym_Toolbar] = ACTIONS(269),
    [anon_sym_VERSIONINFO] = ACTIONS(269),
    [anon_sym_versioninfo] = ACTIONS(269),
    [anon_sym_Versioninfo] = ACTIONS(269),
    [anon_sym_VXD] = ACTIONS(269),
    [anon_sym_vxd] = ACTIONS(269),
    [anon_sym_Vxd] = ACTIONS(269),
    [sym_number_literal] = ACTIONS(271),
    [anon_sym_DQUOTE] = ACTIONS(273),
    [anon_sym_L_DQUOTE] = ACTIONS(273),
    [anon_sym_l_DQUOTE] = ACTIONS(273),
    [sym_comment] = ACTIONS(3),
  },
  [53] = {
    [ts_builtin_sym_end] = ACTIONS(179),
    [sym_identifier] = ACTIONS(177),
    [anon_sym_FONT] = ACTIONS(177),
    [anon_sym_font] = ACTIONS(177),
    [anon_sym_Font] = ACTIONS(177),
    [anon_sym_MENU] = ACTIONS(177),
    [anon_sym_menu] = ACTIONS(177),
    [anon_sym_Menu] = ACTIONS(177),
    [anon_sym_STRINGTABLE] = ACTIONS(177),
    [anon_sym_stringtable] = ACTIONS(177),
    [anon_sym_Stringtable] = ACTIONS(177),
    [anon_sym_LANGUAGE] = ACTIONS(177),
    [anon_sym_language] = ACTIONS(177),
    [anon_sym_Language] = ACTIONS(177),
    [anon_sym_VERSION] = ACTIONS(177),
    [anon_sym_version] = ACTIONS(177),
    [anon_sym_Version] = ACTIONS(177),
    [anon_sym_CHARACTERISTICS] = ACTIONS(177),
    [anon_sym_characteristics] = ACTIONS(177),
    [anon_sym_Characteristics] = ACTIONS(177),
    [anon_sym_CAPTION] = ACTIONS(177),
    [anon_sym_caption] = ACTIONS(177),
    [anon_sym_Caption] = ACTIONS(177),
    [anon_sym_CLASS] = ACTIONS(177),
    [anon_sym_class] = ACTIONS(177),
    [anon_sym_Class] = ACTIONS(177),
    [anon_sym_EXSTYLE] = ACTIONS(177),
    [anon_sym_exstyle] = ACTIONS(177),
    [anon_sym_Exstyle] = ACTIONS(177),
    [anon_sym_STYLE] = ACTIONS(177),
    [anon_sym_style] = ACTIONS(177),
    [anon_sym_Style] = ACTIONS(177),
    [anon_sym_FILEVERSION] = ACTIONS(177),
    [anon_sym_fileversion] = ACTIONS(177),
    [anon_sym_Fileversion] = ACTIONS(177),
    [anon_sym_PRODUCTVERSION] = ACTIONS(177),
    [anon_sym_productversion] = ACTIONS(177),
    [anon_sym_Productversion] = ACTIONS(177),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(177),
    [anon_sym_fileflagsmask] = ACTIONS(177),
    [anon_sym_Fileflagsmask] = ACTIONS(177),
    [anon_sym_FILEFLAGS] = ACTIONS(177),
    [anon_sym_fileflags] = ACTIONS(177),
    [anon_sym_Fileflags] = ACTIONS(177),
    [anon_sym_FILEOS] = ACTIONS(177),
    [anon_sym_fileos] = ACTIONS(177),
    [anon_sym_Fileos] = ACTIONS(177),
    [anon_sym_FILETYPE] = ACTIONS(177),
    [anon_sym_filetype] = ACTIONS(177),
    [anon_sym_Filetype] = ACTIONS(177),
    [anon_sym_FILESUBTYPE] = ACTIONS(177),
    [anon_sym_filesubtype] = ACTIONS(177),
    [anon_sym_Filesubtype] = ACTIONS(177),
    [anon_sym_BEGIN] = ACTIONS(177),
    [anon_sym_begin] = ACTIONS(177),
    [anon_sym_Begin] = ACTIONS(177),
    [anon_sym_LBRACE] = ACTIONS(179),
    [anon_sym_COMMA] = ACTIONS(179),
    [anon_sym_DASH] = ACTIONS(275),
    [anon_sym_PLUS] = ACTIONS(275),
    [anon_sym_PIPE] = ACTIONS(179),
    [anon_sym_AMP] = ACTIONS(179),
    [anon_sym_STAR] = ACTIONS(277),
    [anon_sym_SLASH] = ACTIONS(279),
    [anon_sym_RPAREN] = ACTIONS(179),
    [sym_number_literal] = ACTIONS(179),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(179),
    [aux_sym_preproc_define_token1] = ACTIONS(179),
    [aux_sym_preproc_directive_token1] = ACTIONS(177),
  },
  [54] = {
    [ts_builtin_sym_end] = ACTIONS(187),
    [sym_identifier] = ACTIONS(185),
    [anon_sym_FONT] = ACTIONS(185),
    [anon_sym_font] = ACTIONS(185),
    [anon_sym_Font] = ACTIONS(185),
    [anon_sym_MENU] = ACTIONS(185),
    [anon_sym_menu] = ACTIONS(185),
    [anon_sym_Menu] = ACTIONS(185),
    [anon_sym_STRINGTABLE] = ACTIONS(185),
    [anon_sym_stringtable] = ACTIONS(185),
    [anon_sym_Stringtable] = ACTIONS(185),
    [anon_sym_LANGUAGE] = ACTIONS(185),
    [anon_sym_language] = ACTIONS(185),
    [anon_sym_Language] = ACTIONS(185),
    [anon_sym_VERSION] = ACTIONS(185),
    [anon_sym_version] = ACTIONS(185),
    [anon_sym_Version] = ACTIONS(185),
    [anon_sym_CHARACTERISTICS] = ACTIONS(185),
    [anon_sym_characteristics] = ACTIONS(185),
    [anon_sym_Characteristics] = ACTIONS(185),
    [anon_sym_CAPTION] = ACTIONS(185),
    [anon_sym_caption] = ACTIONS(185),
    [anon_sym_Caption] = ACTIONS(185),
    [anon_sym_CLASS] = ACTIONS(185),
    [anon_sym_class] = ACTIONS(185),
    [anon_sym_Class] = ACTIONS(185),
    [anon_sym_EXSTYLE] = ACTIONS(185),
    [anon_sym_exstyle] = ACTIONS(185),
    [anon_sym_Exstyle] = ACTIONS(185),
    [anon_sym_STYLE] = ACTIONS(185),
    [anon_sym_style] = ACTIONS(185),
    [anon_sym_Style] = ACTIONS(185),
    [anon_sym_FILEVERSION] = ACTIONS(185),
    [anon_sym_fileversion] = ACTIONS(185),
    [anon_sym_Fileversion] = ACTIONS(185),
    [anon_sym_PRODUCTVERSION] = ACTIONS(185),
    [anon_sym_productversion] = ACTIONS(185),
    [anon_sym_Productversion] = ACTIONS(185),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(185),
    [anon_sym_fileflagsmask] = ACTIONS(185),
    [anon_sym_Fileflagsmask] = ACTIONS(185),
    [anon_sym_FILEFLAGS] = ACTIONS(185),
    [anon_sym_fileflags] = ACTIONS(185),
    [anon_sym_Fileflags] = ACTIONS(185),
    [anon_sym_FILEOS] = ACTIONS(185),
    [anon_sym_fileos] = ACTIONS(185),
    [anon_sym_Fileos] = ACTIONS(185),
    [anon_sym_FILETYPE] = ACTIONS(185),
    [anon_sym_filetype] = ACTIONS(185),
    [anon_sym_Filetype] = ACTIONS(185),
    [anon_sym_FILESUBTYPE] = ACTIONS(185),
    [anon_sym_filesubtype] = ACTIONS(185),
    [anon_sym_Filesubtype] = ACTIONS(185),
    [anon_sym_BEGIN] = ACTIONS(185),
    [anon_sym_begin] = ACTIONS(185),
    [anon_sym_Begin] = ACTIONS(185),
    [anon_sym_LBRACE] = ACTIONS(187),
    [anon_sym_COMMA] = ACTIONS(187),
    [anon_sym_DASH] = ACTIONS(187),
    [anon_sym_PLUS] = ACTIONS(187),
    [anon_sym_PIPE] = ACTIONS(187),
    [anon_sym_AMP] = ACTIONS(187),
    [anon_sym_STAR] = ACTIONS(187),
    [anon_sym_SLASH] = ACTIONS(185),
    [anon_sym_RPAREN] = ACTIONS(187),
    [sym_number_literal] = ACTIONS(187),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(187),
    [aux_sym_preproc_define_token1] = ACTIONS(187),
    [aux_sym_preproc_directive_token1] = ACTIONS(185),
  },
  [55] = {
    [ts_builtin_sym_end] = ACTIONS(164),
    [sym_identifier] = ACTIONS(162),
    [anon_sym_FONT] = ACTIONS(162),
    [anon_sym_font] = ACTIONS(162),
    [anon_sym_Font] = ACTIONS(162),
    [anon_sym_MENU] = ACTIONS(162),
    [anon_sym_menu] = ACTIONS(162),
    [anon_sym_Menu] = ACTIONS(162),
    [anon_sym_STRINGTABLE] = ACTIONS(162),
    [anon_sym_stringtable] = ACTIONS(162),
    [anon_sym_Stringtable] = ACTIONS(162),
    [anon_sym_LANGUAGE] = ACTIONS(162),
    [anon_sym_language] = ACTIONS(162),
    [anon_sym_Language] = ACTIONS(162),
    [anon_sym_VERSION] = ACTIONS(162),
    [anon_sym_version] = ACTIONS(162),
    [anon_sym_Version] = ACTIONS(162),
    [anon_sym_CHARACTERISTICS] = ACTIONS(162),
    [anon_sym_characteristics] = ACTIONS(162),
    [anon_sym_Characteristics] = ACTIONS(162),
    [anon_sym_CAPTION] = ACTIONS(162),
    [anon_sym_caption] = ACTIONS(162),
    [anon_sym_Caption] = ACTIONS(162),
    [anon_sym_CLASS] = ACTIONS(162),
    [anon_sym_class] = ACTIONS(162),
    [anon_sym_Class] = ACTIONS(162),
    [anon_sym_EXSTYLE] = ACTIONS(162),
    [anon_sym_exstyle] = ACTIONS(162),
    [anon_sym_Exstyle] = ACTIONS(162),
    [anon_sym_STYLE] = ACTIONS(162),
    [anon_sym_style] = ACTIONS(162),
    [anon_sym_Style] = ACTIONS(162),
    [anon_sym_FILEVERSION] = ACTIONS(162),
    [anon_sym_fileversion] = ACTIONS(162),
    [anon_sym_Fileversion] = ACTIONS(162),
    [anon_sym_PRODUCTVERSION] = ACTIONS(162),
    [anon_sym_productversion] = ACTIONS(162),
    [anon_sym_Productversion] = ACTIONS(162),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(162),
    [anon_sym_fileflagsmask] = ACTIONS(162),
    [anon_sym_Fileflagsmask] = ACTIONS(162),
    [anon_sym_FILEFLAGS] = ACTIONS(162),
    [anon_sym_fileflags] = ACTIONS(162),
    [anon_sym_Fileflags] = ACTIONS(162),
    [anon_sym_FILEOS] = ACTIONS(162),
    [anon_sym_fileos] = ACTIONS(162),
    [anon_sym_Fileos] = ACTIONS(162),
    [anon_sym_FILETYPE] = ACTIONS(162),
    [anon_sym_filetype] = ACTIONS(162),
    [anon_sym_Filetype] = ACTIONS(162),
    [anon_sym_FILESUBTYPE] = ACTIONS(162),
    [anon_sym_filesubtype] = ACTIONS(162),
    [anon_sym_Filesubtype] = ACTIONS(162),
    [anon_sym_BEGIN] = ACTIONS(162),
    [anon_sym_begin] = ACTIONS(162),
    [anon_sym_Begin] = ACTIONS(162),
    [anon_sym_LBRACE] = ACTIONS(164),
    [anon_sym_COMMA] = ACTIONS(164),
    [anon_sym_DASH] = ACTIONS(164),
    [anon_sym_PLUS] = ACTIONS(164),
    [anon_sym_PIPE] = ACTIONS(164),
    [anon_sym_AMP] = ACTIONS(164),
    [anon_sym_STAR] = ACTIONS(164),
    [anon_sym_SLASH] = ACTIONS(162),
    [anon_sym_RPAREN] = ACTIONS(164),
    [sym_number_literal] = ACTIONS(164),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(164),
    [aux_sym_preproc_define_token1] = ACTIONS(164),
    [aux_sym_preproc_directive_token1] = ACTIONS(162),
  },
  [56] = {
    [ts_builtin_sym_end] = ACTIONS(179),
    [sym_identifier] = ACTIONS(177),
    [anon_sym_FONT] = ACTIONS(177),
    [anon_sym_font] = ACTIONS(177),
    [anon_sym_Font] = ACTIONS(177),
    [anon_sym_MENU] = ACTIONS(177),
    [anon_sym_menu] = ACTIONS(177),
    [anon_sym_Menu] = ACTIONS(177),
    [anon_sym_STRINGTABLE] = ACTIONS(177),
    [anon_sym_stringtable] = ACTIONS(177),
    [anon_sym_Stringtable] = ACTIONS(177),
    [anon_sym_LANGUAGE] = ACTIONS(177),
    [anon_sym_language] = ACTIONS(177),
    [anon_sym_Language] = ACTIONS(177),
    [anon_sym_VERSION] = ACTIONS(177),
    [anon_sym_version] = ACTIONS(177),
    [anon_sym_Version] = ACTIONS(177),
    [anon_sym_CHARACTERISTICS] = ACTIONS(177),
    [anon_sym_characteristics] = ACTIONS(177),
    [anon_sym_Characteristics] = ACTIONS(177),
    [anon_sym_CAPTION] = ACTIONS(177),
    [anon_sym_caption] = ACTIONS(177),
    [anon_sym_Caption] = ACTIONS(177),
    [anon_sym_CLASS] = ACTIONS(177),
    [anon_sym_class] = ACTIONS(177),
    [anon_sym_Class] = ACTIONS(177),
    [anon_sym_EXSTYLE] = ACTIONS(177),
    [anon_sym_exstyle] = ACTIONS(177),
    [anon_sym_Exstyle] = ACTIONS(177),
    [anon_sym_STYLE] = ACTIONS(177),
    [anon_sym_style] = ACTIONS(177),
    [anon_sym_Style] = ACTIONS(177),
    [anon_sym_FILEVERSION] = ACTIONS(177),
    [anon_sym_fileversion] = ACTIONS(177),
    [anon_sym_Fileversion] = ACTIONS(177),
    [anon_sym_PRODUCTVERSION] = ACTIONS(177),
    [anon_sym_productversion] = ACTIONS(177),
    [anon_sym_Productversion] = ACTIONS(177),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(177),
    [anon_sym_fileflagsmask] = ACTIONS(177),
    [anon_sym_Fileflagsmask] = ACTIONS(177),
    [anon_sym_FILEFLAGS] = ACTIONS(177),
    [anon_sym_fileflags] = ACTIONS(177),
    [anon_sym_Fileflags] = ACTIONS(177),
    [anon_sym_FILEOS] = ACTIONS(177),
    [anon_sym_fileos] = ACTIONS(177),
    [anon_sym_Fileos] = ACTIONS(177),
    [anon_sym_FILETYPE] = ACTIONS(177),
    [anon_sym_filetype] = ACTIONS(177),
    [anon_sym_Filetype] = ACTIONS(177),
    [anon_sym_FILESUBTYPE] = ACTIONS(177),
    [anon_sym_filesubtype] = ACTIONS(177),
    [anon_sym_Filesubtype] = ACTIONS(177),
    [anon_sym_BEGIN] = ACTIONS(177),
    [anon_sym_begin] = ACTIONS(177),
    [anon_sym_Begin] = ACTIONS(177),
    [anon_sym_LBRACE] = ACTIONS(179),
    [anon_sym_COMMA] = ACTIONS(179),
    [anon_sym_DASH] = ACTIONS(179),
    [anon_sym_PLUS] = ACTIONS(179),
    [anon_sym_PIPE] = ACTIONS(179),
    [anon_sym_AMP] = ACTIONS(179),
    [anon_sym_STAR] = ACTIONS(277),
    [anon_sym_SLASH] = ACTIONS(279),
    [anon_sym_RPAREN] = ACTIONS(179),
    [sym_number_literal] = ACTIONS(179),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(179),
    [aux_sym_preproc_define_token1] = ACTIONS(179),
    [aux_sym_preproc_directive_token1] = ACTIONS(177),
  },
  [57] = {
    [ts_builtin_sym_end] = ACTIONS(179),
    [sym_identifier] = ACTIONS(177),
    [anon_sym_FONT] = ACTIONS(177),
    [anon_sym_font] = ACTIONS(177),
    [anon_sym_Font] = ACTIONS(177),
    [anon_sym_MENU] = ACTIONS(177),
    [anon_sym_menu] = ACTIONS(177),
    [anon_sym_Menu] = ACTIONS(177),
    [anon_sym_STRINGTABLE] = ACTIONS(177),
    [anon_sym_stringtable] = ACTIONS(177),
    [anon_sym_Stringtable] = ACTIONS(177),
    [anon_sym_LANGUAGE] = ACTIONS(177),
    [anon_sym_language] = ACTIONS(177),
    [anon_sym_Language] = ACTIONS(177),
    [anon_sym_VERSION] = ACTIONS(177),
    [anon_sym_version] = ACTIONS(177),
    [anon_sym_Version] = ACTIONS(177),
    [anon_sym_CHARACTERISTICS] = ACTIONS(177),
    [anon_sym_characteristics] = ACTIONS(177),
    [anon_sym_Characteristics] = ACTIONS(177),
    [anon_sym_CAPTION] = ACTIONS(177),
    [anon_sym_caption] = ACTIONS(177),
    [anon_sym_Caption] = ACTIONS(177),
    [anon_sym_CLASS] = ACTIONS(177),
    [anon_sym_class] = ACTIONS(177),
    [anon_sym_Class] = ACTIONS(177),
    [anon_sym_EXSTYLE] = ACTIONS(177),
    [anon_sym_exstyle] = ACTIONS(177),
    [anon_sym_Exstyle] = ACTIONS(177),
    [anon_sym_STYLE] = ACTIONS(177),
    [anon_sym_style] = ACTIONS(177),
    [anon_sym_Style] = ACTIONS(177),
    [anon_sym_FILEVERSION] = ACTIONS(177),
    [anon_sym_fileversion] = ACTIONS(177),
    [anon_sym_Fileversion] = ACTIONS(177),
    [anon_sym_PRODUCTVERSION] = ACTIONS(177),
    [anon_sym_productversion] = ACTIONS(177),
    [anon_sym_Productversion] = ACTIONS(177),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(177),
    [anon_sym_fileflagsmask] = ACTIONS(177),
    [anon_sym_Fileflagsmask] = ACTIONS(177),
    [anon_sym_FILEFLAGS] = ACTIONS(177),
    [anon_sym_fileflags] = ACTIONS(177),
    [anon_sym_Fileflags] = ACTIONS(177),
    [anon_sym_FILEOS] = ACTIONS(177),
    [anon_sym_fileos] = ACTIONS(177),
    [anon_sym_Fileos] = ACTIONS(177),
    [anon_sym_FILETYPE] = ACTIONS(177),
    [anon_sym_filetype] = ACTIONS(177),
    [anon_sym_Filetype] = ACTIONS(177),
    [anon_sym_FILESUBTYPE] = ACTIONS(177),
    [anon_sym_filesubtype] = ACTIONS(177),
    [anon_sym_Filesubtype] = ACTIONS(177),
    [anon_sym_BEGIN] = ACTIONS(177),
    [anon_sym_begin] = ACTIONS(177),
    [anon_sym_Begin] = ACTIONS(177),
    [anon_sym_LBRACE] = ACTIONS(179),
    [anon_sym_COMMA] = ACTIONS(179),
    [anon_sym_DASH] = ACTIONS(179),
    [anon_sym_PLUS] = ACTIONS(179),
    [anon_sym_PIPE] = ACTIONS(179),
    [anon_sym_AMP] = ACTIONS(179),
    [anon_sym_STAR] = ACTIONS(179),
    [anon_sym_SLASH] = ACTIONS(177),
    [anon_sym_RPAREN] = ACTIONS(179),
    [sym_number_literal] = ACTIONS(179),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(179),
    [aux_sym_preproc_define_token1] = ACTIONS(179),
    [aux_sym_preproc_directive_token1] = ACTIONS(177),
  },
  [58] = {
    [ts_builtin_sym_end] = ACTIONS(179),
    [sym_identifier] = ACTIONS(177),
    [anon_sym_FONT] = ACTIONS(177),
    [anon_sym_font] = ACTIONS(177),
    [anon_sym_Font] = ACTIONS(177),
    [anon_sym_MENU] = ACTIONS(177),
    [anon_sym_menu] = ACTIONS(177),
    [anon_sym_Menu] = ACTIONS(177),
    [anon_sym_STRINGTABLE] = ACTIONS(177),
    [anon_sym_stringtable] = ACTIONS(177),
    [anon_sym_Stringtable] = ACTIONS(177),
    [anon_sym_LANGUAGE] = ACTIONS(177),
    [anon_sym_language] = ACTIONS(177),
    [anon_sym_Language] = ACTIONS(177),
    [anon_sym_VERSION] = ACTIONS(177),
    [anon_sym_version] = ACTIONS(177),
    [anon_sym_Version] = ACTIONS(177),
    [anon_sym_CHARACTERISTICS] = ACTIONS(177),
    [anon_sym_characteristics] = ACTIONS(177),
    [anon_sym_Characteristics] = ACTIONS(177),
    [anon_sym_CAPTION] = ACTIONS(177),
    [anon_sym_caption] = ACTIONS(177),
    [anon_sym_Caption] = ACTIONS(177),
    [anon_sym_CLASS] = ACTIONS(177),
    [anon_sym_class] = ACTIONS(177),
    [anon_sym_Class] = ACTIONS(177),
    [anon_sym_EXSTYLE] = ACTIONS(177),
    [anon_sym_exstyle] = ACTIONS(177),
    [anon_sym_Exstyle] = ACTIONS(177),
    [anon_sym_STYLE] = ACTIONS(177),
    [anon_sym_style] = ACTIONS(177),
    [anon_sym_Style] = ACTIONS(177),
    [anon_sym_FILEVERSION] = ACTIONS(177),
    [anon_sym_fileversion] = ACTIONS(177),
    [anon_sym_Fileversion] = ACTIONS(177),
    [anon_sym_PRODUCTVERSION] = ACTIONS(177),
    [anon_sym_productversion] = ACTIONS(177),
    [anon_sym_Productversion] = ACTIONS(177),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(177),
    [anon_sym_fileflagsmask] = ACTIONS(177),
    [anon_sym_Fileflagsmask] = ACTIONS(177),
    [anon_sym_FILEFLAGS] = ACTIONS(177),
    [anon_sym_fileflags] = ACTIONS(177),
    [anon_sym_Fileflags] = ACTIONS(177),
    [anon_sym_FILEOS] = ACTIONS(177),
    [anon_sym_fileos] = ACTIONS(177),
    [anon_sym_Fileos] = ACTIONS(177),
    [anon_sym_FILETYPE] = ACTIONS(177),
    [anon_sym_filetype] = ACTIONS(177),
    [anon_sym_Filetype] = ACTIONS(177),
    [anon_sym_FILESUBTYPE] = ACTIONS(177),
    [anon_sym_filesubtype] = ACTIONS(177),
    [anon_sym_Filesubtype] = ACTIONS(177),
    [anon_sym_BEGIN] = ACTIONS(177),
    [anon_sym_begin] = ACTIONS(177),
    [anon_sym_Begin] = ACTIONS(177),
    [anon_sym_LBRACE] = ACTIONS(179),
    [anon_sym_COMMA] = ACTIONS(179),
    [anon_sym_DASH] = ACTIONS(275),
    [anon_sym_PLUS] = ACTIONS(275),
    [anon_sym_PIPE] = ACTIONS(179),
    [anon_sym_AMP] = ACTIONS(281),
    [anon_sym_STAR] = ACTIONS(277),
    [anon_sym_SLASH] = ACTIONS(279),
    [anon_sym_RPAREN] = ACTIONS(179),
    [sym_number_literal] = ACTIONS(179),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(179),
    [aux_sym_preproc_define_token1] = ACTIONS(179),
    [aux_sym_preproc_directive_token1] = ACTIONS(177),
  },
  [59] = {
    [ts_builtin_sym_end] = ACTIONS(160),
    [sym_identifier] = ACTIONS(158),
    [anon_sym_FONT] = ACTIONS(158),
    [anon_sym_font] = ACTIONS(158),
    [anon_sym_Font] = ACTIONS(158),
    [anon_sym_MENU] = ACTIONS(158),
    [anon_sym_menu] = ACTIONS(158),
    [anon_sym_Menu] = ACTIONS(158),
    [anon_sym_STRINGTABLE] = ACTIONS(158),
    [anon_sym_stringtable] = ACTIONS(158),
    [anon_sym_Stringtable] = ACTIONS(158),
    [anon_sym_LANGUAGE] = ACTIONS(158),
    [anon_sym_language] = ACTIONS(158),
    [anon_sym_Language] = ACTIONS(158),
    [anon_sym_VERSION] = ACTIONS(158),
    [anon_sym_version] = ACTIONS(158),
    [anon_sym_Version] = ACTIONS(158),
    [anon_sym_CHARACTERISTICS] = ACTIONS(158),
    [anon_sym_characteristics] = ACTIONS(158),
    [anon_sym_Characteristics] = ACTIONS(158),
    [anon_sym_CAPTION] = ACTIONS(158),
    [anon_sym_caption] = ACTIONS(158),
    [anon_sym_Caption] = ACTIONS(158),
    [anon_sym_CLASS] = ACTIONS(158),
    [anon_sym_class] = ACTIONS(158),
    [anon_sym_Class] = ACTIONS(158),
    [anon_sym_EXSTYLE] = ACTIONS(158),
    [anon_sym_exstyle] = ACTIONS(158),
    [anon_sym_Exstyle] = ACTIONS(158),
    [anon_sym_STYLE] = ACTIONS(158),
    [anon_sym_style] = ACTIONS(158),
    [anon_sym_Style] = ACTIONS(158),
    [anon_sym_FILEVERSION] = ACTIONS(158),
    [anon_sym_fileversion] = ACTIONS(158),
    [anon_sym_Fileversion] = ACTIONS(158),
    [anon_sym_PRODUCTVERSION] = ACTIONS(158),
    [anon_sym_productversion] = ACTIONS(158),
    [anon_sym_Productversion] = ACTIONS(158),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(158),
    [anon_sym_fileflagsmask] = ACTIONS(158),
    [anon_sym_Fileflagsmask] = ACTIONS(158),
    [anon_sym_FILEFLAGS] = ACTIONS(158),
    [anon_sym_fileflags] = ACTIONS(158),
    [anon_sym_Fileflags] = ACTIONS(158),
    [anon_sym_FILEOS] = ACTIONS(158),
    [anon_sym_fileos] = ACTIONS(158),
    [anon_sym_Fileos] = ACTIONS(158),
    [anon_sym_FILETYPE] = ACTIONS(158),
    [anon_sym_filetype] = ACTIONS(158),
    [anon_sym_Filetype] = ACTIONS(158),
    [anon_sym_FILESUBTYPE] = ACTIONS(158),
    [anon_sym_filesubtype] = ACTIONS(158),
    [anon_sym_Filesubtype] = ACTIONS(158),
    [anon_sym_BEGIN] = ACTIONS(158),
    [anon_sym_begin] = ACTIONS(158),
    [anon_sym_Begin] = ACTIONS(158),
    [anon_sym_LBRACE] = ACTIONS(160),
    [anon_sym_COMMA] = ACTIONS(160),
    [anon_sym_DASH] = ACTIONS(160),
    [anon_sym_PLUS] = ACTIONS(160),
    [anon_sym_PIPE] = ACTIONS(160),
    [anon_sym_AMP] = ACTIONS(160),
    [anon_sym_STAR] = ACTIONS(160),
    [anon_sym_SLASH] = ACTIONS(158),
    [anon_sym_RPAREN] = ACTIONS(160),
    [sym_number_literal] = ACTIONS(160),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(160),
    [aux_sym_preproc_define_token1] = ACTIONS(160),
    [aux_sym_preproc_directive_token1] = ACTIONS(158),
  },
  [60] = {
    [aux_sym_arguments_repeat1] = STATE(71),
    [ts_builtin_sym_end] = ACTIONS(150),
    [sym_identifier] = ACTIONS(148),
    [anon_sym_FONT] = ACTIONS(148),
    [anon_sym_font] = ACTIONS(148),
    [anon_sym_Font] = ACTIONS(148),
    [anon_sym_MENU] = ACTIONS(148),
    [anon_sym_menu] = ACTIONS(148),
    [anon_sym_Menu] = ACTIONS(148),
    [anon_sym_STRINGTABLE] = ACTIONS(148),
    [anon_sym_stringtable] = ACTIONS(148),
    [anon_sym_Stringtable] = ACTIONS(148),
    [anon_sym_LANGUAGE] = ACTIONS(148),
    [anon_sym_language] = ACTIONS(148),
    [anon_sym_Language] = ACTIONS(148),
    [anon_sym_VERSION] = ACTIONS(148),
    [anon_sym_version] = ACTIONS(148),
    [anon_sym_Version] = ACTIONS(148),
    [anon_sym_CHARACTERISTICS] = ACTIONS(148),
    [anon_sym_characteristics] = ACTIONS(148),
    [anon_sym_Characteristics] = ACTIONS(148),
    [anon_sym_CAPTION] = ACTIONS(148),
    [anon_sym_caption] = ACTIONS(148),
    [anon_sym_Caption] = ACTIONS(148),
    [anon_sym_CLASS] = ACTIONS(148),
    [anon_sym_class] = ACTIONS(148),
    [anon_sym_Class] = ACTIONS(148),
    [anon_sym_EXSTYLE] = ACTIONS(148),
    [anon_sym_exstyle] = ACTIONS(148),
    [anon_sym_Exstyle] = ACTIONS(148),
    [anon_sym_STYLE] = ACTIONS(148),
    [anon_sym_style] = ACTIONS(148),
    [anon_sym_Style] = ACTIONS(148),
    [anon_sym_FILEVERSION] = ACTIONS(148),
    [anon_sym_fileversion] = ACTIONS(148),
    [anon_sym_Fileversion] = ACTIONS(148),
    [anon_sym_PRODUCTVERSION] = ACTIONS(148),
    [anon_sym_productversion] = ACTIONS(148),
    [anon_sym_Productversion] = ACTIONS(148),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(148),
    [anon_sym_fileflagsmask] = ACTIONS(148),
    [anon_sym_Fileflagsmask] = ACTIONS(148),
    [anon_sym_FILEFLAGS] = ACTIONS(148),
    [anon_sym_fileflags] = ACTIONS(148),
    [anon_sym_Fileflags] = ACTIONS(148),
    [anon_sym_FILEOS] = ACTIONS(148),
    [anon_sym_fileos] = ACTIONS(148),
    [anon_sym_Fileos] = ACTIONS(148),
    [anon_sym_FILETYPE] = ACTIONS(148),
    [anon_sym_filetype] = ACTIONS(148),
    [anon_sym_Filetype] = ACTIONS(148),
    [anon_sym_FILESUBTYPE] = ACTIONS(148),
    [anon_sym_filesubtype] = ACTIONS(148),
    [anon_sym_Filesubtype] = ACTIONS(148),
    [anon_sym_BEGIN] = ACTIONS(148),
    [anon_sym_begin] = ACTIONS(148),
    [anon_sym_Begin] = ACTIONS(148),
    [anon_sym_LBRACE] = ACTIONS(150),
    [anon_sym_COMMA] = ACTIONS(283),
    [anon_sym_DASH] = ACTIONS(275),
    [anon_sym_PLUS] = ACTIONS(275),
    [anon_sym_PIPE] = ACTIONS(285),
    [anon_sym_AMP] = ACTIONS(281),
    [anon_sym_STAR] = ACTIONS(277),
    [anon_sym_SLASH] = ACTIONS(279),
    [sym_number_literal] = ACTIONS(150),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(150),
    [aux_sym_preproc_define_token1] = ACTIONS(150),
    [aux_sym_preproc_directive_token1] = ACTIONS(148),
  },
  [61] = {
    [ts_builtin_sym_end] = ACTIONS(183),
    [sym_identifier] = ACTIONS(181),
    [anon_sym_FONT] = ACTIONS(181),
    [anon_sym_font] = ACTIONS(181),
    [anon_sym_Font] = ACTIONS(181),
    [anon_sym_MENU] = ACTIONS(181),
    [anon_sym_menu] = ACTIONS(181),
    [anon_sym_Menu] = ACTIONS(181),
    [anon_sym_STRINGTABLE] = ACTIONS(181),
    [anon_sym_stringtable] = ACTIONS(181),
    [anon_sym_Stringtable] = ACTIONS(181),
    [anon_sym_LANGUAGE] = ACTIONS(181),
    [anon_sym_language] = ACTIONS(181),
    [anon_sym_Language] = ACTIONS(181),
    [anon_sym_VERSION] = ACTIONS(181),
    [anon_sym_version] = ACTIONS(181),
    [anon_sym_Version] = ACTIONS(181),
    [anon_sym_CHARACTERISTICS] = ACTIONS(181),
    [anon_sym_characteristics] = ACTIONS(181),
    [anon_sym_Characteristics] = ACTIONS(181),
    [anon_sym_CAPTION] = ACTIONS(181),
    [anon_sym_caption] = ACTIONS(181),
    [anon_sym_Caption] = ACTIONS(181),
    [anon_sym_CLASS] = ACTIONS(181),
    [anon_sym_class] = ACTIONS(181),
    [anon_sym_Class] = ACTIONS(181),
    [anon_sym_EXSTYLE] = ACTIONS(181),
    [anon_sym_exstyle] = ACTIONS(181),
    [anon_sym_Exstyle] = ACTIONS(181),
    [anon_sym_STYLE] = ACTIONS(181),
    [anon_sym_style] = ACTIONS(181),
    [anon_sym_Style] = ACTIONS(181),
    [anon_sym_FILEVERSION] = ACTIONS(181),
    [anon_sym_fileversion] = ACTIONS(181),
    [anon_sym_Fileversion] = ACTIONS(181),
    [anon_sym_PRODUCTVERSION] = ACTIONS(181),
    [anon_sym_productversion] = ACTIONS(181),
    [anon_sym_Productversion] = ACTIONS(181),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(181),
    [anon_sym_fileflagsmask] = ACTIONS(181),
    [anon_sym_Fileflagsmask] = ACTIONS(181),
    [anon_sym_FILEFLAGS] = ACTIONS(181),
    [anon_sym_fileflags] = ACTIONS(181),
    [anon_sym_Fileflags] = ACTIONS(181),
    [anon_sym_FILEOS] = ACTIONS(181),
    [anon_sym_fileos] = ACTIONS(181),
    [anon_sym_Fileos] = ACTIONS(181),
    [anon_sym_FILETYPE] = ACTIONS(181),
    [anon_sym_filetype] = ACTIONS(181),
    [anon_sym_Filetype] = ACTIONS(181),
    [anon_sym_FILESUBTYPE] = ACTIONS(181),
    [anon_sym_filesubtype] = ACTIONS(181),
    [anon_sym_Filesubtype] = ACTIONS(181),
    [anon_sym_BEGIN] = ACTIONS(181),
    [anon_sym_begin] = ACTIONS(181),
    [anon_sym_Begin] = ACTIONS(181),
    [anon_sym_LBRACE] = ACTIONS(183),
    [anon_sym_COMMA] = ACTIONS(183),
    [anon_sym_DASH] = ACTIONS(183),
    [anon_sym_PLUS] = ACTIONS(183),
    [anon_sym_PIPE] = ACTIONS(183),
    [anon_sym_AMP] = ACTIONS(183),
    [anon_sym_STAR] = ACTIONS(183),
    [anon_sym_SLASH] = ACTIONS(181),
    [anon_sym_RPAREN] = ACTIONS(183),
    [sym_number_literal] = ACTIONS(183),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(183),
    [aux_sym_preproc_define_token1] = ACTIONS(183),
    [aux_sym_preproc_directive_token1] = ACTIONS(181),
  },
  [62] = {
    [sym_identifier] = ACTIONS(287),
    [anon_sym_ACCELERATORS] = ACTIONS(287),
    [anon_sym_accelerators] = ACTIONS(287),
    [anon_sym_Accelerators] = ACTIONS(287),
    [anon_sym_ANICURSOR] = ACTIONS(287),
    [anon_sym_anicursor] = ACTIONS(287),
    [anon_sym_Anicursor] = ACTIONS(287),
    [anon_sym_ANIICON] = ACTIONS(287),
    [anon_sym_aniicon] = ACTIONS(287),
    [anon_sym_Aniicon] = ACTIONS(287),
    [anon_sym_BITMAP] = ACTIONS(287),
    [anon_sym_bitmap] = ACTIONS(287),
    [anon_sym_Bitmap] = ACTIONS(287),
    [anon_sym_CURSOR] = ACTIONS(287),
    [anon_sym_cursor] = ACTIONS(287),
    [anon_sym_Cursor] = ACTIONS(287),
    [anon_sym_DIALOG] = ACTIONS(287),
    [anon_sym_dialog] = ACTIONS(287),
    [anon_sym_Dialog] = ACTIONS(287),
    [anon_sym_DIALOGEX] = ACTIONS(287),
    [anon_sym_dialogex] = ACTIONS(287),
    [anon_sym_Dialogex] = ACTIONS(287),
    [anon_sym_DLGINCLUDE] = ACTIONS(287),
    [anon_sym_dlginclude] = ACTIONS(287),
    [anon_sym_Dlginclude] = ACTIONS(287),
    [anon_sym_DLGINIT] = ACTIONS(287),
    [anon_sym_dlginit] = ACTIONS(287),
    [anon_sym_Dlginit] = ACTIONS(287),
    [anon_sym_FONT] = ACTIONS(287),
    [anon_sym_font] = ACTIONS(287),
    [anon_sym_Font] = ACTIONS(287),
    [anon_sym_HTML] = ACTIONS(287),
    [anon_sym_html] = ACTIONS(287),
    [anon_sym_Html] = ACTIONS(287),
    [anon_sym_ICON] = ACTIONS(287),
    [anon_sym_icon] = ACTIONS(287),
    [anon_sym_Icon] = ACTIONS(287),
    [anon_sym_MENU] = ACTIONS(287),
    [anon_sym_menu] = ACTIONS(287),
    [anon_sym_Menu] = ACTIONS(287),
    [anon_sym_MENUEX] = ACTIONS(287),
    [anon_sym_menuex] = ACTIONS(287),
    [anon_sym_Menuex] = ACTIONS(287),
    [anon_sym_MESSAGETABLE] = ACTIONS(287),
    [anon_sym_messagetable] = ACTIONS(287),
    [anon_sym_Messagetable] = ACTIONS(287),
    [anon_sym_PLUGPLAY] = ACTIONS(287),
    [anon_sym_plugplay] = ACTIONS(287),
    [anon_sym_Plugplay] = ACTIONS(287),
    [anon_sym_RCDATA] = ACTIONS(287),
    [anon_sym_rcdata] = ACTIONS(287),
    [anon_sym_Rcdata] = ACTIONS(287),
    [anon_sym_TEXTINCLUDE] = ACTIONS(287),
    [anon_sym_textinclude] = ACTIONS(287),
    [anon_sym_Textinclude] = ACTIONS(287),
    [anon_sym_TOOLBAR] = ACTIONS(287),
    [anon_sym_toolbar] = ACTIONS(287),
    [anon_sym_Toolbar] = ACTIONS(287),
    [anon_sym_VERSIONINFO] = ACTIONS(287),
    [anon_sym_versioninfo] = ACTIONS(287),
    [anon_sym_Versioninfo] = ACTIONS(287),
    [anon_sym_VXD] = ACTIONS(287),
    [anon_sym_vxd] = ACTIONS(287),
    [anon_sym_Vxd] = ACTIONS(287),
    [sym_number_literal] = ACTIONS(289),
    [anon_sym_DQUOTE] = ACTIONS(289),
    [anon_sym_L_DQUOTE] = ACTIONS(289),
    [anon_sym_l_DQUOTE] = ACTIONS(289),
    [sym_comment] = ACTIONS(3),
  },
  [63] = {
    [ts_builtin_sym_end] = ACTIONS(175),
    [sym_identifier] = ACTIONS(173),
    [anon_sym_FONT] = ACTIONS(173),
    [anon_sym_font] = ACTIONS(173),
    [anon_sym_Font] = ACTIONS(173),
    [anon_sym_MENU] = ACTIONS(173),
    [anon_sym_menu] = ACTIONS(173),
    [anon_sym_Menu] = ACTIONS(173),
    [anon_sym_STRINGTABLE] = ACTIONS(173),
    [anon_sym_stringtable] = ACTIONS(173),
    [anon_sym_Stringtable] = ACTIONS(173),
    [anon_sym_LANGUAGE] = ACTIONS(173),
    [anon_sym_language] = ACTIONS(173),
    [anon_sym_Language] = ACTIONS(173),
    [anon_sym_VERSION] = ACTIONS(173),
    [anon_sym_version] = ACTIONS(173),
    [anon_sym_Version] = ACTIONS(173),
    [anon_sym_CHARACTERISTICS] = ACTIONS(173),
    [anon_sym_characteristics] = ACTIONS(173),
    [anon_sym_Characteristics] = ACTIONS(173),
    [anon_sym_CAPTION] = ACTIONS(173),
    [anon_sym_caption] = ACTIONS(173),
    [anon_sym_Caption] = ACTIONS(173),
    [anon_sym_CLASS] = ACTIONS(173),
    [anon_sym_class] = ACTIONS(173),
    [anon_sym_Class] = ACTIONS(173),
    [anon_sym_EXSTYLE] = ACTIONS(173),
    [anon_sym_exstyle] = ACTIONS(173),
    [anon_sym_Exstyle] = ACTIONS(173),
    [anon_sym_STYLE] = ACTIONS(173),
    [anon_sym_style] = ACTIONS(173),
    [anon_sym_Style] = ACTIONS(173),
    [anon_sym_FILEVERSION] = ACTIONS(173),
    [anon_sym_fileversion] = ACTIONS(173),
    [anon_sym_Fileversion] = ACTIONS(173),
    [anon_sym_PRODUCTVERSION] = ACTIONS(173),
    [anon_sym_productversion] = ACTIONS(173),
    [anon_sym_Productversion] = ACTIONS(173),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(173),
    [anon_sym_fileflagsmask] = ACTIONS(173),
    [anon_sym_Fileflagsmask] = ACTIONS(173),
    [anon_sym_FILEFLAGS] = ACTIONS(173),
    [anon_sym_fileflags] = ACTIONS(173),
    [anon_sym_Fileflags] = ACTIONS(173),
    [anon_sym_FILEOS] = ACTIONS(173),
    [anon_sym_fileos] = ACTIONS(173),
    [anon_sym_Fileos] = ACTIONS(173),
    [anon_sym_FILETYPE] = ACTIONS(173),
    [anon_sym_filetype] = ACTIONS(173),
    [anon_sym_Filetype] = ACTIONS(173),
    [anon_sym_FILESUBTYPE] = ACTIONS(173),
    [anon_sym_filesubtype] = ACTIONS(173),
    [anon_sym_Filesubtype] = ACTIONS(173),
    [anon_sym_BEGIN] = ACTIONS(173),
    [anon_sym_begin] = ACTIONS(173),
    [anon_sym_Begin] = ACTIONS(173),
    [anon_sym_LBRACE] = ACTIONS(175),
    [anon_sym_COMMA] = ACTIONS(175),
    [anon_sym_DASH] = ACTIONS(275),
    [anon_sym_PLUS] = ACTIONS(275),
    [anon_sym_PIPE] = ACTIONS(285),
    [anon_sym_AMP] = ACTIONS(281),
    [anon_sym_STAR] = ACTIONS(277),
    [anon_sym_SLASH] = ACTIONS(279),
    [sym_number_literal] = ACTIONS(175),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(175),
    [aux_sym_preproc_define_token1] = ACTIONS(175),
    [aux_sym_preproc_directive_token1] = ACTIONS(173),
  },
  [64] = {
    [sym_header_statement] = STATE(69),
    [sym_block] = STATE(112),
    [sym__preproc] = STATE(69),
    [sym_preproc_include] = STATE(69),
    [sym_preproc_define] = STATE(69),
    [sym_preproc_directive] = STATE(69),
    [aux_sym_resource_declaration_repeat2] = STATE(69),
    [ts_builtin_sym_end] = ACTIONS(291),
    [sym_identifier] = ACTIONS(293),
    [anon_sym_FONT] = ACTIONS(29),
    [anon_sym_font] = ACTIONS(29),
    [anon_sym_Font] = ACTIONS(29),
    [anon_sym_MENU] = ACTIONS(29),
    [anon_sym_menu] = ACTIONS(29),
    [anon_sym_Menu] = ACTIONS(29),
    [anon_sym_STRINGTABLE] = ACTIONS(293),
    [anon_sym_stringtable] = ACTIONS(293),
    [anon_sym_Stringtable] = ACTIONS(293),
    [anon_sym_LANGUAGE] = ACTIONS(29),
    [anon_sym_language] = ACTIONS(29),
    [anon_sym_Language] = ACTIONS(29),
    [anon_sym_VERSION] = ACTIONS(29),
    [anon_sym_version] = ACTIONS(29),
    [anon_sym_Version] = ACTIONS(29),
    [anon_sym_CHARACTERISTICS] = ACTIONS(29),
    [anon_sym_characteristics] = ACTIONS(29),
    [anon_sym_Characteristics] = ACTIONS(29),
    [anon_sym_CAPTION] = ACTIONS(29),
    [anon_sym_caption] = ACTIONS(29),
    [anon_sym_Caption] = ACTIONS(29),
    [anon_sym_CLASS] = ACTIONS(29),
    [anon_sym_class] = ACTIONS(29),
    [anon_sym_Class] = ACTIONS(29),
    [anon_sym_EXSTYLE] = ACTIONS(29),
    [anon_sym_exstyle] = ACTIONS(29),
    [anon_sym_Exstyle] = ACTIONS(29),
    [anon_sym_STYLE] = ACTIONS(29),
    [anon_sym_style] = ACTIONS(29),
    [anon_sym_Style] = ACTIONS(29),
    [anon_sym_FILEVERSION] = ACTIONS(29),
    [anon_sym_fileversion] = ACTIONS(29),
    [anon_sym_Fileversion] = ACTIONS(29),
    [anon_sym_PRODUCTVERSION] = ACTIONS(29),
    [anon_sym_productversion] = ACTIONS(29),
    [anon_sym_Productversion] = ACTIONS(29),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(29),
    [anon_sym_fileflagsmask] = ACTIONS(29),
    [anon_sym_Fileflagsmask] = ACTIONS(29),
    [anon_sym_FILEFLAGS] = ACTIONS(29),
    [anon_sym_fileflags] = ACTIONS(29),
    [anon_sym_Fileflags] = ACTIONS(29),
    [anon_sym_FILEOS] = ACTIONS(29),
    [anon_sym_fileos] = ACTIONS(29),
    [anon_sym_Fileos] = ACTIONS(29),
    [anon_sym_FILETYPE] = ACTIONS(29),
    [anon_sym_filetype] = ACTIONS(29),
    [anon_sym_Filetype] = ACTIONS(29),
    [anon_sym_FILESUBTYPE] = ACTIONS(29),
    [anon_sym_filesubtype] = ACTIONS(29),
    [anon_sym_Filesubtype] = ACTIONS(29),
    [anon_sym_BEGIN] = ACTIONS(35),
    [anon_sym_begin] = ACTIONS(35),
    [anon_sym_Begin] = ACTIONS(35),
    [anon_sym_LBRACE] = ACTIONS(37),
    [sym_number_literal] = ACTIONS(291),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(19),
    [aux_sym_preproc_define_token1] = ACTIONS(21),
    [aux_sym_preproc_directive_token1] = ACTIONS(23),
  },
  [65] = {
    [sym_header_statement] = STATE(66),
    [sym_block] = STATE(112),
    [sym__preproc] = STATE(66),
    [sym_preproc_include] = STATE(66),
    [sym_preproc_define] = STATE(66),
    [sym_preproc_directive] = STATE(66),
    [aux_sym_resource_declaration_repeat2] = STATE(66),
    [ts_builtin_sym_end] = ACTIONS(291),
    [sym_identifier] = ACTIONS(293),
    [anon_sym_FONT] = ACTIONS(29),
    [anon_sym_font] = ACTIONS(29),
    [anon_sym_Font] = ACTIONS(29),
    [anon_sym_MENU] = ACTIONS(29),
    [anon_sym_menu] = ACTIONS(29),
    [anon_sym_Menu] = ACTIONS(29),
    [anon_sym_STRINGTABLE] = ACTIONS(293),
    [anon_sym_stringtable] = ACTIONS(293),
    [anon_sym_Stringtable] = ACTIONS(293),
    [anon_sym_LANGUAGE] = ACTIONS(29),
    [anon_sym_language] = ACTIONS(29),
    [anon_sym_Language] = ACTIONS(29),
    [anon_sym_VERSION] = ACTIONS(29),
    [anon_sym_version] = ACTIONS(29),
    [anon_sym_Version] = ACTIONS(29),
    [anon_sym_CHARACTERISTICS] = ACTIONS(29),
    [anon_sym_characteristics] = ACTIONS(29),
    [anon_sym_Characteristics] = ACTIONS(29),
    [anon_sym_CAPTION] = ACTIONS(29),
    [anon_sym_caption] = ACTIONS(29),
    [anon_sym_Caption] = ACTIONS(29),
    [anon_sym_CLASS] = ACTIONS(29),
    [anon_sym_class] = ACTIONS(29),
    [anon_sym_Class] = ACTIONS(29),
    [anon_sym_EXSTYLE] = ACTIONS(29),
    [anon_sym_exstyle] = ACTIONS(29),
    [anon_sym_Exstyle] = ACTIONS(29),
    [anon_sym_STYLE] = ACTIONS(29),
    [anon_sym_style] = ACTIONS(29),
    [anon_sym_Style] = ACTIONS(29),
    [anon_sym_FILEVERSION] = ACTIONS(29),
    [anon_sym_fileversion] = ACTIONS(29),
    [anon_sym_Fileversion] = ACTIONS(29),
    [anon_sym_PRODUCTVERSION] = ACTIONS(29),
    [anon_sym_productversion] = ACTIONS(29),
    [anon_sym_Productversion] = ACTIONS(29),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(29),
    [anon_sym_fileflagsmask] = ACTIONS(29),
    [anon_sym_Fileflagsmask] = ACTIONS(29),
    [anon_sym_FILEFLAGS] = ACTIONS(29),
    [anon_sym_fileflags] = ACTIONS(29),
    [anon_sym_Fileflags] = ACTIONS(29),
    [anon_sym_FILEOS] = ACTIONS(29),
    [anon_sym_fileos] = ACTIONS(29),
    [anon_sym_Fileos] = ACTIONS(29),
    [anon_sym_FILETYPE] = ACTIONS(29),
    [anon_sym_filetype] = ACTIONS(29),
    [anon_sym_Filetype] = ACTIONS(29),
    [anon_sym_FILESUBTYPE] = ACTIONS(29),
    [anon_sym_filesubtype] = ACTIONS(29),
    [anon_sym_Filesubtype] = ACTIONS(29),
    [anon_sym_BEGIN] = ACTIONS(35),
    [anon_sym_begin] = ACTIONS(35),
    [anon_sym_Begin] = ACTIONS(35),
    [anon_sym_LBRACE] = ACTIONS(37),
    [sym_number_literal] = ACTIONS(291),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(19),
    [aux_sym_preproc_define_token1] = ACTIONS(21),
    [aux_sym_preproc_directive_token1] = ACTIONS(23),
  },
  [66] = {
    [sym_header_statement] = STATE(69),
    [sym_block] = STATE(104),
    [sym__preproc] = STATE(69),
    [sym_preproc_include] = STATE(69),
    [sym_preproc_define] = STATE(69),
    [sym_preproc_directive] = STATE(69),
    [aux_sym_resource_declaration_repeat2] = STATE(69),
    [ts_builtin_sym_end] = ACTIONS(295),
    [sym_identifier] = ACTIONS(297),
    [anon_sym_FONT] = ACTIONS(29),
    [anon_sym_font] = ACTIONS(29),
    [anon_sym_Font] = ACTIONS(29),
    [anon_sym_MENU] = ACTIONS(29),
    [anon_sym_menu] = ACTIONS(29),
    [anon_sym_Menu] = ACTIONS(29),
    [anon_sym_STRINGTABLE] = ACTIONS(297),
    [anon_sym_stringtable] = ACTIONS(297),
    [anon_sym_Stringtable] = ACTIONS(297),
    [anon_sym_LANGUAGE] = ACTIONS(29),
    [anon_sym_language] = ACTIONS(29),
    [anon_sym_Language] = ACTIONS(29),
    [anon_sym_VERSION] = ACTIONS(29),
    [anon_sym_version] = ACTIONS(29),
    [anon_sym_Version] = ACTIONS(29),
    [anon_sym_CHARACTERISTICS] = ACTIONS(29),
    [anon_sym_characteristics] = ACTIONS(29),
    [anon_sym_Characteristics] = ACTIONS(29),
    [anon_sym_CAPTION] = ACTIONS(29),
    [anon_sym_caption] = ACTIONS(29),
    [anon_sym_Caption] = ACTIONS(29),
    [anon_sym_CLASS] = ACTIONS(29),
    [anon_sym_class] = ACTIONS(29),
    [anon_sym_Class] = ACTIONS(29),
    [anon_sym_EXSTYLE] = ACTIONS(29),
    [anon_sym_exstyle] = ACTIONS(29),
    [anon_sym_Exstyle] = ACTIONS(29),
    [anon_sym_STYLE] = ACTIONS(29),
    [anon_sym_style] = ACTIONS(29),
    [anon_sym_Style] = ACTIONS(29),
    [anon_sym_FILEVERSION] = ACTIONS(29),
    [anon_sym_fileversion] = ACTIONS(29),
    [anon_sym_Fileversion] = ACTIONS(29),
    [anon_sym_PRODUCTVERSION] = ACTIONS(29),
    [anon_sym_productversion] = ACTIONS(29),
    [anon_sym_Productversion] = ACTIONS(29),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(29),
    [anon_sym_fileflagsmask] = ACTIONS(29),
    [anon_sym_Fileflagsmask] = ACTIONS(29),
    [anon_sym_FILEFLAGS] = ACTIONS(29),
    [anon_sym_fileflags] = ACTIONS(29),
    [anon_sym_Fileflags] = ACTIONS(29),
    [anon_sym_FILEOS] = ACTIONS(29),
    [anon_sym_fileos] = ACTIONS(29),
    [anon_sym_Fileos] = ACTIONS(29),
    [anon_sym_FILETYPE] = ACTIONS(29),
    [anon_sym_filetype] = ACTIONS(29),
    [anon_sym_Filetype] = ACTIONS(29),
    [anon_sym_FILESUBTYPE] = ACTIONS(29),
    [anon_sym_filesubtype] = ACTIONS(29),
    [anon_sym_Filesubtype] = ACTIONS(29),
    [anon_sym_BEGIN] = ACTIONS(35),
    [anon_sym_begin] = ACTIONS(35),
    [anon_sym_Begin] = ACTIONS(35),
    [anon_sym_LBRACE] = ACTIONS(37),
    [sym_number_literal] = ACTIONS(295),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(19),
    [aux_sym_preproc_define_token1] = ACTIONS(21),
    [aux_sym_preproc_directive_token1] = ACTIONS(23),
  },
  [67] = {
    [sym_header_statement] = STATE(69),
    [sym_block] = STATE(113),
    [sym__preproc] = STATE(69),
    [sym_preproc_include] = STATE(69),
    [sym_preproc_define] = STATE(69),
    [sym_preproc_directive] = STATE(69),
    [aux_sym_resource_declaration_repeat2] = STATE(69),
    [ts_builtin_sym_end] = ACTIONS(49),
    [sym_identifier] = ACTIONS(51),
    [anon_sym_FONT] = ACTIONS(29),
    [anon_sym_font] = ACTIONS(29),
    [anon_sym_Font] = ACTIONS(29),
    [anon_sym_MENU] = ACTIONS(29),
    [anon_sym_menu] = ACTIONS(29),
    [anon_sym_Menu] = ACTIONS(29),
    [anon_sym_STRINGTABLE] = ACTIONS(51),
    [anon_sym_stringtable] = ACTIONS(51),
    [anon_sym_Stringtable] = ACTIONS(51),
    [anon_sym_LANGUAGE] = ACTIONS(29),
    [anon_sym_language] = ACTIONS(29),
    [anon_sym_Language] = ACTIONS(29),
    [anon_sym_VERSION] = ACTIONS(29),
    [anon_sym_version] = ACTIONS(29),
    [anon_sym_Version] = ACTIONS(29),
    [anon_sym_CHARACTERISTICS] = ACTIONS(29),
    [anon_sym_characteristics] = ACTIONS(29),
    [anon_sym_Characteristics] = ACTIONS(29),
    [anon_sym_CAPTION] = ACTIONS(29),
    [anon_sym_caption] = ACTIONS(29),
    [anon_sym_Caption] = ACTIONS(29),
    [anon_sym_CLASS] = ACTIONS(29),
    [anon_sym_class] = ACTIONS(29),
    [anon_sym_Class] = ACTIONS(29),
    [anon_sym_EXSTYLE] = ACTIONS(29),
    [anon_sym_exstyle] = ACTIONS(29),
    [anon_sym_Exstyle] = ACTIONS(29),
    [anon_sym_STYLE] = ACTIONS(29),
    [anon_sym_style] = ACTIONS(29),
    [anon_sym_Style] = ACTIONS(29),
    [anon_sym_FILEVERSION] = ACTIONS(29),
    [anon_sym_fileversion] = ACTIONS(29),
    [anon_sym_Fileversion] = ACTIONS(29),
    [anon_sym_PRODUCTVERSION] = ACTIONS(29),
    [anon_sym_productversion] = ACTIONS(29),
    [anon_sym_Productversion] = ACTIONS(29),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(29),
    [anon_sym_fileflagsmask] = ACTIONS(29),
    [anon_sym_Fileflagsmask] = ACTIONS(29),
    [anon_sym_FILEFLAGS] = ACTIONS(29),
    [anon_sym_fileflags] = ACTIONS(29),
    [anon_sym_Fileflags] = ACTIONS(29),
    [anon_sym_FILEOS] = ACTIONS(29),
    [anon_sym_fileos] = ACTIONS(29),
    [anon_sym_Fileos] = ACTIONS(29),
    [anon_sym_FILETYPE] = ACTIONS(29),
    [anon_sym_filetype] = ACTIONS(29),
    [anon_sym_Filetype] = ACTIONS(29),
    [anon_sym_FILESUBTYPE] = ACTIONS(29),
    [anon_sym_filesubtype] = ACTIONS(29),
    [anon_sym_Filesubtype] = ACTIONS(29),
    [anon_sym_BEGIN] = ACTIONS(35),
    [anon_sym_begin] = ACTIONS(35),
    [anon_sym_Begin] = ACTIONS(35),
    [anon_sym_LBRACE] = ACTIONS(37),
    [sym_number_literal] = ACTIONS(49),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(19),
    [aux_sym_preproc_define_token1] = ACTIONS(21),
    [aux_sym_preproc_directive_token1] = ACTIONS(23),
  },
  [68] = {
    [sym_header_statement] = STATE(64),
    [sym_block] = STATE(113),
    [sym__preproc] = STATE(64),
    [sym_preproc_include] = STATE(64),
    [sym_preproc_define] = STATE(64),
    [sym_preproc_directive] = STATE(64),
    [aux_sym_resource_declaration_repeat2] = STATE(64),
    [ts_builtin_sym_end] = ACTIONS(49),
    [sym_identifier] = ACTIONS(51),
    [anon_sym_FONT] = ACTIONS(29),
    [anon_sym_font] = ACTIONS(29),
    [anon_sym_Font] = ACTIONS(29),
    [anon_sym_MENU] = ACTIONS(29),
    [anon_sym_menu] = ACTIONS(29),
    [anon_sym_Menu] = ACTIONS(29),
    [anon_sym_STRINGTABLE] = ACTIONS(51),
    [anon_sym_stringtable] = ACTIONS(51),
    [anon_sym_Stringtable] = ACTIONS(51),
    [anon_sym_LANGUAGE] = ACTIONS(29),
    [anon_sym_language] = ACTIONS(29),
    [anon_sym_Language] = ACTIONS(29),
    [anon_sym_VERSION] = ACTIONS(29),
    [anon_sym_version] = ACTIONS(29),
    [anon_sym_Version] = ACTIONS(29),
    [anon_sym_CHARACTERISTICS] = ACTIONS(29),
    [anon_sym_characteristics] = ACTIONS(29),
    [anon_sym_Characteristics] = ACTIONS(29),
    [anon_sym_CAPTION] = ACTIONS(29),
    [anon_sym_caption] = ACTIONS(29),
    [anon_sym_Caption] = ACTIONS(29),
    [anon_sym_CLASS] = ACTIONS(29),
    [anon_sym_class] = ACTIONS(29),
    [anon_sym_Class] = ACTIONS(29),
    [anon_sym_EXSTYLE] = ACTIONS(29),
    [anon_sym_exstyle] = ACTIONS(29),
    [anon_sym_Exstyle] = ACTIONS(29),
    [anon_sym_STYLE] = ACTIONS(29),
    [anon_sym_style] = ACTIONS(29),
    [anon_sym_Style] = ACTIONS(29),
    [anon_sym_FILEVERSION] = ACTIONS(29),
    [anon_sym_fileversion] = ACTIONS(29),
    [anon_sym_Fileversion] = ACTIONS(29),
    [anon_sym_PRODUCTVERSION] = ACTIONS(29),
    [anon_sym_productversion] = ACTIONS(29),
    [anon_sym_Productversion] = ACTIONS(29),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(29),
    [anon_sym_fileflagsmask] = ACTIONS(29),
    [anon_sym_Fileflagsmask] = ACTIONS(29),
    [anon_sym_FILEFLAGS] = ACTIONS(29),
    [anon_sym_fileflags] = ACTIONS(29),
    [anon_sym_Fileflags] = ACTIONS(29),
    [anon_sym_FILEOS] = ACTIONS(29),
    [anon_sym_fileos] = ACTIONS(29),
    [anon_sym_Fileos] = ACTIONS(29),
    [anon_sym_FILETYPE] = ACTIONS(29),
    [anon_sym_filetype] = ACTIONS(29),
    [anon_sym_Filetype] = ACTIONS(29),
    [anon_sym_FILESUBTYPE] = ACTIONS(29),
    [anon_sym_filesubtype] = ACTIONS(29),
    [anon_sym_Filesubtype] = ACTIONS(29),
    [anon_sym_BEGIN] = ACTIONS(35),
    [anon_sym_begin] = ACTIONS(35),
    [anon_sym_Begin] = ACTIONS(35),
    [anon_sym_LBRACE] = ACTIONS(37),
    [sym_number_literal] = ACTIONS(49),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(19),
    [aux_sym_preproc_define_token1] = ACTIONS(21),
    [aux_sym_preproc_directive_token1] = ACTIONS(23),
  },
  [69] = {
    [sym_header_statement] = STATE(69),
    [sym__preproc] = STATE(69),
    [sym_preproc_include] = STATE(69),
    [sym_preproc_define] = STATE(69),
    [sym_preproc_directive] = STATE(69),
    [aux_sym_resource_declaration_repeat2] = STATE(69),
    [ts_builtin_sym_end] = ACTIONS(299),
    [sym_identifier] = ACTIONS(301),
    [anon_sym_FONT] = ACTIONS(303),
    [anon_sym_font] = ACTIONS(303),
    [anon_sym_Font] = ACTIONS(303),
    [anon_sym_MENU] = ACTIONS(303),
    [anon_sym_menu] = ACTIONS(303),
    [anon_sym_Menu] = ACTIONS(303),
    [anon_sym_STRINGTABLE] = ACTIONS(301),
    [anon_sym_stringtable] = ACTIONS(301),
    [anon_sym_Stringtable] = ACTIONS(301),
    [anon_sym_LANGUAGE] = ACTIONS(303),
    [anon_sym_language] = ACTIONS(303),
    [anon_sym_Language] = ACTIONS(303),
    [anon_sym_VERSION] = ACTIONS(303),
    [anon_sym_version] = ACTIONS(303),
    [anon_sym_Version] = ACTIONS(303),
    [anon_sym_CHARACTERISTICS] = ACTIONS(303),
    [anon_sym_characteristics] = ACTIONS(303),
    [anon_sym_Characteristics] = ACTIONS(303),
    [anon_sym_CAPTION] = ACTIONS(303),
    [anon_sym_caption] = ACTIONS(303),
    [anon_sym_Caption] = ACTIONS(303),
    [anon_sym_CLASS] = ACTIONS(303),
    [anon_sym_class] = ACTIONS(303),
    [anon_sym_Class] = ACTIONS(303),
    [anon_sym_EXSTYLE] = ACTIONS(303),
    [anon_sym_exstyle] = ACTIONS(303),
    [anon_sym_Exstyle] = ACTIONS(303),
    [anon_sym_STYLE] = ACTIONS(303),
    [anon_sym_style] = ACTIONS(303),
    [anon_sym_Style] = ACTIONS(303),
    [anon_sym_FILEVERSION] = ACTIONS(303),
    [anon_sym_fileversion] = ACTIONS(303),
    [anon_sym_Fileversion] = ACTIONS(303),
    [anon_sym_PRODUCTVERSION] = ACTIONS(303),
    [anon_sym_productversion] = ACTIONS(303),
    [anon_sym_Productversion] = ACTIONS(303),
    [anon_sym_FILEFLAGSMASK] = ACTIONS(303),
    [anon_sym_fileflagsmask] = ACTIONS(303),
    [anon_sym_Fileflagsmask] = ACTIONS(303),
    [anon_sym_FILEFLAGS] = ACTIONS(303),
    [anon_sym_fileflags] = ACTIONS(303),
    [anon_sym_Fileflags] = ACTIONS(303),
    [anon_sym_FILEOS] = ACTIONS(303),
    [anon_sym_fileos] = ACTIONS(303),
    [anon_sym_Fileos] = ACTIONS(303),
    [anon_sym_FILETYPE] = ACTIONS(303),
    [anon_sym_filetype] = ACTIONS(303),
    [anon_sym_Filetype] = ACTIONS(303),
    [anon_sym_FILESUBTYPE] = ACTIONS(303),
    [anon_sym_filesubtype] = ACTIONS(303),
    [anon_sym_Filesubtype] = ACTIONS(303),
    [anon_sym_BEGIN] = ACTIONS(301),
    [anon_sym_begin] = ACTIONS(301),
    [anon_sym_Begin] = ACTIONS(301),
    [anon_sym_LBRACE] = ACTIONS(299),
    [sym_number_literal] = ACTIONS(299),
    [sym_comment] = ACTIONS(3),
    [aux_sym_preproc_include_token1] = ACTIONS(306),
    [aux_sym_preproc_define_token1] = ACTIONS(309),
    [aux_sym_preproc_directive_token1] = ACTIONS(312),
  },
};

static const uint16_t ts_small_parse_table[] = {
  [0] = 5,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(315), 1,
      anon_sym_COMMA,
    STATE(70), 1,
      aux_sym_arguments_repeat1,
    ACTIONS(175), 5,
      ts_builtin_sym_end,
      anon_sym_LBRACE,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(173), 56,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [75] = 5,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(283), 1,
      anon_sym_COMMA,
    STATE(70), 1,
      aux_sym_arguments_repeat1,
    ACTIONS(199), 5,
      ts_builtin_sym_end,
      anon_sym_LBRACE,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(197), 56,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [150] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(318), 1,
      ts_builtin_sym_end,
    ACTIONS(320), 1,
      sym_preproc_arg,
    ACTIONS(220), 60,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      anon_sym_LBRACE,
      sym_identifier,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
      aux_sym_preproc_directive_token1,
  [222] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(322), 1,
      ts_builtin_sym_end,
    ACTIONS(324), 1,
      sym_preproc_arg,
    ACTIONS(224), 60,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      anon_sym_LBRACE,
      sym_identifier,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
      aux_sym_preproc_directive_token1,
  [294] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(242), 5,
      ts_builtin_sym_end,
      anon_sym_LBRACE,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(240), 56,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [363] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(326), 5,
      ts_builtin_sym_end,
      anon_sym_LBRACE,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(328), 56,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [432] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(254), 5,
      ts_builtin_sym_end,
      anon_sym_LBRACE,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(252), 56,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [501] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(238), 5,
      ts_builtin_sym_end,
      anon_sym_LBRACE,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(236), 56,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [570] = 6,
    ACTIONS(3), 1,
      sym_comment,
    STATE(111), 1,
      sym_block,
    STATE(80), 2,
      sym_header_statement,
      aux_sym_string_table_repeat1,
    ACTIONS(260), 3,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
    ACTIONS(37), 4,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      anon_sym_LBRACE,
    ACTIONS(256), 45,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
  [639] = 6,
    ACTIONS(3), 1,
      sym_comment,
    STATE(114), 1,
      sym_block,
    STATE(80), 2,
      sym_header_statement,
      aux_sym_string_table_repeat1,
    ACTIONS(260), 3,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
    ACTIONS(37), 4,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      anon_sym_LBRACE,
    ACTIONS(256), 45,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
  [708] = 5,
    ACTIONS(3), 1,
      sym_comment,
    STATE(80), 2,
      sym_header_statement,
      aux_sym_string_table_repeat1,
    ACTIONS(333), 3,
      anon_sym_FILEFLAGS,
      anon_sym_fileflags,
      anon_sym_Fileflags,
    ACTIONS(336), 4,
      anon_sym_BEGIN,
      anon_sym_begin,
      anon_sym_Begin,
      anon_sym_LBRACE,
    ACTIONS(330), 45,
      anon_sym_FONT,
      anon_sym_font,
      anon_sym_Font,
      anon_sym_MENU,
      anon_sym_menu,
      anon_sym_Menu,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      anon_sym_CAPTION,
      anon_sym_caption,
      anon_sym_Caption,
      anon_sym_CLASS,
      anon_sym_class,
      anon_sym_Class,
      anon_sym_EXSTYLE,
      anon_sym_exstyle,
      anon_sym_Exstyle,
      anon_sym_STYLE,
      anon_sym_style,
      anon_sym_Style,
      anon_sym_FILEVERSION,
      anon_sym_fileversion,
      anon_sym_Fileversion,
      anon_sym_PRODUCTVERSION,
      anon_sym_productversion,
      anon_sym_Productversion,
      anon_sym_FILEFLAGSMASK,
      anon_sym_fileflagsmask,
      anon_sym_Fileflagsmask,
      anon_sym_FILEOS,
      anon_sym_fileos,
      anon_sym_Fileos,
      anon_sym_FILETYPE,
      anon_sym_filetype,
      anon_sym_Filetype,
      anon_sym_FILESUBTYPE,
      anon_sym_filesubtype,
      anon_sym_Filesubtype,
  [774] = 13,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(338), 1,
      ts_builtin_sym_end,
    ACTIONS(340), 1,
      sym_identifier,
    ACTIONS(355), 1,
      sym_number_literal,
    ACTIONS(358), 1,
      aux_sym_preproc_include_token1,
    ACTIONS(361), 1,
      aux_sym_preproc_define_token1,
    ACTIONS(364), 1,
      aux_sym_preproc_directive_token1,
    STATE(52), 1,
      sym_resource_identifier,
    ACTIONS(343), 3,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
    ACTIONS(346), 3,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
    ACTIONS(349), 3,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
    ACTIONS(352), 3,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
    STATE(81), 11,
      sym__top_level,
      sym_resource_declaration,
      sym_string_table,
      sym_language_statement,
      sym_version_statement,
      sym_characteristics_statement,
      sym__preproc,
      sym_preproc_include,
      sym_preproc_define,
      sym_preproc_directive,
      aux_sym_source_file_repeat1,
  [832] = 13,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(7), 1,
      sym_identifier,
    ACTIONS(17), 1,
      sym_number_literal,
    ACTIONS(19), 1,
      aux_sym_preproc_include_token1,
    ACTIONS(21), 1,
      aux_sym_preproc_define_token1,
    ACTIONS(23), 1,
      aux_sym_preproc_directive_token1,
    ACTIONS(367), 1,
      ts_builtin_sym_end,
    STATE(52), 1,
      sym_resource_identifier,
    ACTIONS(9), 3,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
    ACTIONS(11), 3,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
    ACTIONS(13), 3,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
    ACTIONS(15), 3,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
    STATE(81), 11,
      sym__top_level,
      sym_resource_declaration,
      sym_string_table,
      sym_language_statement,
      sym_version_statement,
      sym_characteristics_statement,
      sym__preproc,
      sym_preproc_include,
      sym_preproc_define,
      sym_preproc_directive,
      aux_sym_source_file_repeat1,
  [890] = 8,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    STATE(109), 1,
      sym_arguments,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(60), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(27), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [930] = 8,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    STATE(32), 1,
      sym_arguments,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(11), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(53), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [970] = 8,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    STATE(106), 1,
      sym_arguments,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(60), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(27), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1010] = 8,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    STATE(29), 1,
      sym_arguments,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(11), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(53), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1050] = 8,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    STATE(110), 1,
      sym_arguments,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(60), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(27), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1090] = 7,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(53), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(369), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1127] = 7,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(59), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(371), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1164] = 7,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(12), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(373), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1201] = 7,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(13), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(375), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1238] = 7,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(115), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(377), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1275] = 7,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(63), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(379), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1312] = 7,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(56), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(381), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1349] = 7,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(58), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(383), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1386] = 7,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(16), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(385), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1423] = 7,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(57), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(387), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1460] = 7,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(17), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(389), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1497] = 7,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(18), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(391), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1534] = 7,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(19), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(393), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1571] = 7,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(81), 1,
      anon_sym_LPAREN,
    ACTIONS(67), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(71), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(20), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(395), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1608] = 7,
    ACTIONS(43), 1,
      anon_sym_LPAREN,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(41), 2,
      anon_sym_TILDE,
      anon_sym_PLUS,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
    ACTIONS(39), 4,
      anon_sym_DASH,
      anon_sym_NOT,
      anon_sym_not,
      anon_sym_Not,
    STATE(116), 5,
      sym__expression,
      sym_unary_expression,
      sym_binary_expression,
      sym_parenthesized_expression,
      sym_string_literal,
    ACTIONS(397), 6,
      anon_sym_SEPARATOR,
      anon_sym_separator,
      anon_sym_Separator,
      sym_identifier,
      sym_number_literal,
      sym_file_name,
  [1645] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(49), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(51), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1671] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(399), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(401), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1697] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(403), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(405), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1723] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(407), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(409), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1749] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(250), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(248), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1775] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(246), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(244), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1801] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(411), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(413), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1827] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(415), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(417), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1853] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(419), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(421), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1879] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(295), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(297), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1905] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(291), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(293), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1931] = 3,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(423), 4,
      ts_builtin_sym_end,
      sym_number_literal,
      aux_sym_preproc_include_token1,
      aux_sym_preproc_define_token1,
    ACTIONS(425), 14,
      anon_sym_STRINGTABLE,
      anon_sym_stringtable,
      anon_sym_Stringtable,
      anon_sym_LANGUAGE,
      anon_sym_language,
      anon_sym_Language,
      anon_sym_VERSION,
      anon_sym_version,
      anon_sym_Version,
      anon_sym_CHARACTERISTICS,
      anon_sym_characteristics,
      anon_sym_Characteristics,
      sym_identifier,
      aux_sym_preproc_directive_token1,
  [1957] = 7,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(277), 1,
      anon_sym_STAR,
    ACTIONS(279), 1,
      anon_sym_SLASH,
    ACTIONS(281), 1,
      anon_sym_AMP,
    ACTIONS(285), 1,
      anon_sym_PIPE,
    ACTIONS(427), 1,
      anon_sym_RPAREN,
    ACTIONS(275), 2,
      anon_sym_DASH,
      anon_sym_PLUS,
  [1980] = 7,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(277), 1,
      anon_sym_STAR,
    ACTIONS(279), 1,
      anon_sym_SLASH,
    ACTIONS(281), 1,
      anon_sym_AMP,
    ACTIONS(285), 1,
      anon_sym_PIPE,
    ACTIONS(429), 1,
      anon_sym_RPAREN,
    ACTIONS(275), 2,
      anon_sym_DASH,
      anon_sym_PLUS,
  [2003] = 4,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(431), 1,
      sym_system_lib_string,
    STATE(38), 1,
      sym_string_literal,
    ACTIONS(83), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
  [2018] = 4,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(433), 1,
      sym_system_lib_string,
    STATE(74), 1,
      sym_string_literal,
    ACTIONS(45), 3,
      anon_sym_DQUOTE,
      anon_sym_L_DQUOTE,
      anon_sym_l_DQUOTE,
  [2033] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(437), 1,
      anon_sym_DQUOTE2,
    STATE(121), 1,
      aux_sym_string_literal_repeat1,
    ACTIONS(435), 2,
      aux_sym_string_literal_token1,
      sym_escape_sequence,
  [2047] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(442), 1,
      anon_sym_DQUOTE2,
    STATE(120), 1,
      aux_sym_string_literal_repeat1,
    ACTIONS(439), 2,
      aux_sym_string_literal_token1,
      sym_escape_sequence,
  [2061] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(446), 1,
      anon_sym_DQUOTE2,
    STATE(120), 1,
      aux_sym_string_literal_repeat1,
    ACTIONS(444), 2,
      aux_sym_string_literal_token1,
      sym_escape_sequence,
  [2075] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(448), 1,
      anon_sym_DQUOTE2,
    STATE(120), 1,
      aux_sym_string_literal_repeat1,
    ACTIONS(444), 2,
      aux_sym_string_literal_token1,
      sym_escape_sequence,
  [2089] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(450), 1,
      anon_sym_DQUOTE2,
    STATE(120), 1,
      aux_sym_string_literal_repeat1,
    ACTIONS(444), 2,
      aux_sym_string_literal_token1,
      sym_escape_sequence,
  [2103] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(454), 1,
      anon_sym_DQUOTE2,
    STATE(122), 1,
      aux_sym_string_literal_repeat1,
    ACTIONS(452), 2,
      aux_sym_string_literal_token1,
      sym_escape_sequence,
  [2117] = 4,
    ACTIONS(47), 1,
      sym_comment,
    ACTIONS(458), 1,
      anon_sym_DQUOTE2,
    STATE(123), 1,
      aux_sym_string_literal_repeat1,
    ACTIONS(456), 2,
      aux_sym_string_literal_token1,
      sym_escape_sequence,
  [2131] = 2,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(460), 1,
      sym_identifier,
  [2138] = 2,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(462), 1,
      ts_builtin_sym_end,
  [2145] = 2,
    ACTIONS(3), 1,
      sym_comment,
    ACTIONS(464), 1,
      sym_identifier,
};

static const uint32_t ts_small_parse_table_map[] = {
  [SMALL_STATE(70)] = 0,
  [SMALL_STATE(71)] = 75,
  [SMALL_STATE(72)] = 150,
  [SMALL_STATE(73)] = 222,
  [SMALL_STATE(74)] = 294,
  [SMALL_STATE(75)] = 363,
  [SMALL_STATE(76)] = 432,
  [SMALL_STATE(77)] = 501,
  [SMALL_STATE(78)] = 570,
  [SMALL_STATE(79)] = 639,
  [SMALL_STATE(80)] = 708,
  [SMALL_STATE(81)] = 774,
  [SMALL_STATE(82)] = 832,
  [SMALL_STATE(83)] = 890,
  [SMALL_STATE(84)] = 930,
  [SMALL_STATE(85)] = 970,
  [SMALL_STATE(86)] = 1010,
  [SMALL_STATE(87)] = 1050,
  [SMALL_STATE(88)] = 1090,
  [SMALL_STATE(89)] = 1127,
  [SMALL_STATE(90)] = 1164,
  [SMALL_STATE(91)] = 1201,
  [SMALL_STATE(92)] = 1238,
  [SMALL_STATE(93)] = 1275,
  [SMALL_STATE(94)] = 1312,
  [SMALL_STATE(95)] = 1349,
  [SMALL_STATE(96)] = 1386,
  [SMALL_STATE(97)] = 1423,
  [SMALL_STATE(98)] = 1460,
  [SMALL_STATE(99)] = 1497,
  [SMALL_STATE(100)] = 1534,
  [SMALL_STATE(101)] = 1571,
  [SMALL_STATE(102)] = 1608,
  [SMALL_STATE(103)] = 1645,
  [SMALL_STATE(104)] = 1671,
  [SMALL_STATE(105)] = 1697,
  [SMALL_STATE(106)] = 1723,
  [SMALL_STATE(107)] = 1749,
  [SMALL_STATE(108)] = 1775,
  [SMALL_STATE(109)] = 1801,
  [SMALL_STATE(110)] = 1827,
  [SMALL_STATE(111)] = 1853,
  [SMALL_STATE(112)] = 1879,
  [SMALL_STATE(113)] = 1905,
  [SMALL_STATE(114)] = 1931,
  [SMALL_STATE(115)] = 1957,
  [SMALL_STATE(116)] = 1980,
  [SMALL_STATE(117)] = 2003,
  [SMALL_STATE(118)] = 2018,
  [SMALL_STATE(119)] = 2033,
  [SMALL_STATE(120)] = 2047,
  [SMALL_STATE(121)] = 2061,
  [SMALL_STATE(122)] = 2075,
  [SMALL_STATE(123)] = 2089,
  [SMALL_STATE(124)] = 2103,
  [SMALL_STATE(125)] = 2117,
  [SMALL_STATE(126)] = 2131,
  [SMALL_STATE(127)] = 2138,
  [SMALL_STATE(128)] = 2145,
};

static const TSParseActionEntry ts_parse_actions[] = {
  [0] = {.entry = {.count = 0, .reusable = false}},
  [1] = {.entry = {.count = 1, .reusable = false}}, RECOVER(),
  [3] = {.entry = {.count = 1, .reusable = true}}, SHIFT_EXTRA(),
  [5] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_source_file, 0, 0, 0),
  [7] = {.entry = {.count = 1, .reusable = false}}, SHIFT(62),
  [9] = {.entry = {.count = 1, .reusable = false}}, SHIFT(46),
  [11] = {.entry = {.count = 1, .reusable = false}}, SHIFT(85),
  [13] = {.entry = {.count = 1, .reusable = false}}, SHIFT(83),
  [15] = {.entry = {.count = 1, .reusable = false}}, SHIFT(87),
  [17] = {.entry = {.count = 1, .reusable = true}}, SHIFT(62),
  [19] = {.entry = {.count = 1, .reusable = true}}, SHIFT(118),
  [21] = {.entry = {.count = 1, .reusable = true}}, SHIFT(126),
  [23] = {.entry = {.count = 1, .reusable = false}}, SHIFT(73),
  [25] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_resource_declaration, 2, 0, 5),
  [27] = {.entry = {.count = 1, .reusable = false}}, SHIFT(60),
  [29] = {.entry = {.count = 1, .reusable = false}}, SHIFT(48),
  [31] = {.entry = {.count = 1, .reusable = false}}, SHIFT(25),
  [33] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_resource_declaration, 2, 0, 5),
  [35] = {.entry = {.count = 1, .reusable = false}}, SHIFT(6),
  [37] = {.entry = {.count = 1, .reusable = true}}, SHIFT(6),
  [39] = {.entry = {.count = 1, .reusable = false}}, SHIFT(89),
  [41] = {.entry = {.count = 1, .reusable = true}}, SHIFT(89),
  [43] = {.entry = {.count = 1, .reusable = true}}, SHIFT(92),
  [45] = {.entry = {.count = 1, .reusable = true}}, SHIFT(119),
  [47] = {.entry = {.count = 1, .reusable = false}}, SHIFT_EXTRA(),
  [49] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_resource_declaration, 3, 0, 5),
  [51] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_resource_declaration, 3, 0, 5),
  [53] = {.entry = {.count = 1, .reusable = false}}, SHIFT(11),
  [55] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_statement, 1, 0, 7),
  [57] = {.entry = {.count = 1, .reusable = false}}, SHIFT(10),
  [59] = {.entry = {.count = 1, .reusable = true}}, SHIFT(10),
  [61] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_statement, 1, 0, 7),
  [63] = {.entry = {.count = 1, .reusable = true}}, SHIFT(84),
  [65] = {.entry = {.count = 1, .reusable = false}}, SHIFT(90),
  [67] = {.entry = {.count = 1, .reusable = true}}, SHIFT(91),
  [69] = {.entry = {.count = 1, .reusable = true}}, SHIFT(90),
  [71] = {.entry = {.count = 1, .reusable = false}}, SHIFT(91),
  [73] = {.entry = {.count = 1, .reusable = true}}, SHIFT(99),
  [75] = {.entry = {.count = 1, .reusable = true}}, SHIFT(100),
  [77] = {.entry = {.count = 1, .reusable = true}}, SHIFT(101),
  [79] = {.entry = {.count = 1, .reusable = false}}, SHIFT(101),
  [81] = {.entry = {.count = 1, .reusable = true}}, SHIFT(102),
  [83] = {.entry = {.count = 1, .reusable = true}}, SHIFT(124),
  [85] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_statement, 1, 0, 6),
  [87] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_statement, 1, 0, 6),
  [89] = {.entry = {.count = 1, .reusable = true}}, SHIFT(86),
  [91] = {.entry = {.count = 1, .reusable = false}}, SHIFT(4),
  [93] = {.entry = {.count = 1, .reusable = false}}, SHIFT(5),
  [95] = {.entry = {.count = 1, .reusable = false}}, SHIFT(108),
  [97] = {.entry = {.count = 1, .reusable = true}}, SHIFT(108),
  [99] = {.entry = {.count = 1, .reusable = true}}, SHIFT(117),
  [101] = {.entry = {.count = 1, .reusable = true}}, SHIFT(128),
  [103] = {.entry = {.count = 1, .reusable = false}}, SHIFT(34),
  [105] = {.entry = {.count = 1, .reusable = false}}, SHIFT(107),
  [107] = {.entry = {.count = 1, .reusable = true}}, SHIFT(107),
  [109] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(4),
  [112] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(5),
  [115] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0),
  [117] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0),
  [119] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(91),
  [122] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(91),
  [125] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(102),
  [128] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(124),
  [131] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(117),
  [134] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(128),
  [137] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_block_repeat1, 2, 0, 0), SHIFT_REPEAT(34),
  [140] = {.entry = {.count = 1, .reusable = false}}, SHIFT(42),
  [142] = {.entry = {.count = 1, .reusable = true}}, SHIFT(42),
  [144] = {.entry = {.count = 1, .reusable = false}}, SHIFT(39),
  [146] = {.entry = {.count = 1, .reusable = true}}, SHIFT(39),
  [148] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_arguments, 1, 0, 0),
  [150] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_arguments, 1, 0, 0),
  [152] = {.entry = {.count = 1, .reusable = true}}, SHIFT(96),
  [154] = {.entry = {.count = 1, .reusable = false}}, SHIFT(98),
  [156] = {.entry = {.count = 1, .reusable = true}}, SHIFT(98),
  [158] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_unary_expression, 2, 0, 0),
  [160] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_unary_expression, 2, 0, 0),
  [162] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_parenthesized_expression, 3, 0, 0),
  [164] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_parenthesized_expression, 3, 0, 0),
  [166] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_resource_declaration_repeat1, 2, 0, 0),
  [168] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_resource_declaration_repeat1, 2, 0, 0),
  [170] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_resource_declaration_repeat1, 2, 0, 0), SHIFT_REPEAT(25),
  [173] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_arguments_repeat1, 2, 0, 0),
  [175] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_arguments_repeat1, 2, 0, 0),
  [177] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_binary_expression, 3, 0, 0),
  [179] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_binary_expression, 3, 0, 0),
  [181] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_string_literal, 2, 0, 0),
  [183] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_string_literal, 2, 0, 0),
  [185] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_string_literal, 3, 0, 0),
  [187] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_string_literal, 3, 0, 0),
  [189] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_resource_type, 1, 0, 0),
  [191] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_resource_type, 1, 0, 0),
  [193] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_resource_attribute, 1, 0, 0),
  [195] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_resource_attribute, 1, 0, 0),
  [197] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_arguments, 2, 0, 0),
  [199] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_arguments, 2, 0, 0),
  [201] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_arguments_repeat1, 2, 0, 0), SHIFT_REPEAT(96),
  [204] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_statement, 3, 0, 6),
  [206] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_statement, 3, 0, 6),
  [208] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_statement, 2, 0, 7),
  [210] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_statement, 2, 0, 7),
  [212] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_statement, 2, 0, 6),
  [214] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_statement, 2, 0, 6),
  [216] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_statement, 3, 0, 7),
  [218] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_statement, 3, 0, 7),
  [220] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_preproc_define, 2, 0, 3),
  [222] = {.entry = {.count = 1, .reusable = true}}, SHIFT(44),
  [224] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_preproc_directive, 1, 0, 1),
  [226] = {.entry = {.count = 1, .reusable = true}}, SHIFT(37),
  [228] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_statement, 4, 0, 7),
  [230] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_statement, 4, 0, 7),
  [232] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_statement, 4, 0, 6),
  [234] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_statement, 4, 0, 6),
  [236] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_preproc_directive, 2, 0, 4),
  [238] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_preproc_directive, 2, 0, 4),
  [240] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_preproc_include, 2, 0, 2),
  [242] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_preproc_include, 2, 0, 2),
  [244] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_block, 2, 0, 0),
  [246] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_block, 2, 0, 0),
  [248] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_block, 3, 0, 0),
  [250] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_block, 3, 0, 0),
  [252] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_preproc_define, 3, 0, 8),
  [254] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_preproc_define, 3, 0, 8),
  [256] = {.entry = {.count = 1, .reusable = true}}, SHIFT(51),
  [258] = {.entry = {.count = 1, .reusable = true}}, SHIFT(50),
  [260] = {.entry = {.count = 1, .reusable = false}}, SHIFT(51),
  [262] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_header_statement, 1, 0, 0),
  [264] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_header_statement, 1, 0, 0),
  [266] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_resource_declaration_repeat1, 2, 0, 0), SHIFT_REPEAT(50),
  [269] = {.entry = {.count = 1, .reusable = false}}, SHIFT(24),
  [271] = {.entry = {.count = 1, .reusable = true}}, SHIFT(24),
  [273] = {.entry = {.count = 1, .reusable = true}}, SHIFT(125),
  [275] = {.entry = {.count = 1, .reusable = true}}, SHIFT(94),
  [277] = {.entry = {.count = 1, .reusable = true}}, SHIFT(97),
  [279] = {.entry = {.count = 1, .reusable = false}}, SHIFT(97),
  [281] = {.entry = {.count = 1, .reusable = true}}, SHIFT(88),
  [283] = {.entry = {.count = 1, .reusable = true}}, SHIFT(93),
  [285] = {.entry = {.count = 1, .reusable = true}}, SHIFT(95),
  [287] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_resource_identifier, 1, 0, 0),
  [289] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_resource_identifier, 1, 0, 0),
  [291] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_resource_declaration, 4, 0, 5),
  [293] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_resource_declaration, 4, 0, 5),
  [295] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_resource_declaration, 5, 0, 5),
  [297] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_resource_declaration, 5, 0, 5),
  [299] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_resource_declaration_repeat2, 2, 0, 0),
  [301] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_resource_declaration_repeat2, 2, 0, 0),
  [303] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_resource_declaration_repeat2, 2, 0, 0), SHIFT_REPEAT(48),
  [306] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_resource_declaration_repeat2, 2, 0, 0), SHIFT_REPEAT(118),
  [309] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_resource_declaration_repeat2, 2, 0, 0), SHIFT_REPEAT(126),
  [312] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_resource_declaration_repeat2, 2, 0, 0), SHIFT_REPEAT(73),
  [315] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_arguments_repeat1, 2, 0, 0), SHIFT_REPEAT(93),
  [318] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_preproc_define, 2, 0, 3),
  [320] = {.entry = {.count = 1, .reusable = true}}, SHIFT(76),
  [322] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_preproc_directive, 1, 0, 1),
  [324] = {.entry = {.count = 1, .reusable = true}}, SHIFT(77),
  [326] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_header_statement, 2, 0, 0),
  [328] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_header_statement, 2, 0, 0),
  [330] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_string_table_repeat1, 2, 0, 0), SHIFT_REPEAT(51),
  [333] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_string_table_repeat1, 2, 0, 0), SHIFT_REPEAT(51),
  [336] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_string_table_repeat1, 2, 0, 0),
  [338] = {.entry = {.count = 1, .reusable = true}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0),
  [340] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(62),
  [343] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(46),
  [346] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(85),
  [349] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(83),
  [352] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(87),
  [355] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(62),
  [358] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(118),
  [361] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(126),
  [364] = {.entry = {.count = 2, .reusable = false}}, REDUCE(aux_sym_source_file_repeat1, 2, 0, 0), SHIFT_REPEAT(73),
  [367] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_source_file, 1, 0, 0),
  [369] = {.entry = {.count = 1, .reusable = false}}, SHIFT(53),
  [371] = {.entry = {.count = 1, .reusable = false}}, SHIFT(59),
  [373] = {.entry = {.count = 1, .reusable = false}}, SHIFT(12),
  [375] = {.entry = {.count = 1, .reusable = false}}, SHIFT(13),
  [377] = {.entry = {.count = 1, .reusable = false}}, SHIFT(115),
  [379] = {.entry = {.count = 1, .reusable = false}}, SHIFT(63),
  [381] = {.entry = {.count = 1, .reusable = false}}, SHIFT(56),
  [383] = {.entry = {.count = 1, .reusable = false}}, SHIFT(58),
  [385] = {.entry = {.count = 1, .reusable = false}}, SHIFT(16),
  [387] = {.entry = {.count = 1, .reusable = false}}, SHIFT(57),
  [389] = {.entry = {.count = 1, .reusable = false}}, SHIFT(17),
  [391] = {.entry = {.count = 1, .reusable = false}}, SHIFT(18),
  [393] = {.entry = {.count = 1, .reusable = false}}, SHIFT(19),
  [395] = {.entry = {.count = 1, .reusable = false}}, SHIFT(20),
  [397] = {.entry = {.count = 1, .reusable = false}}, SHIFT(116),
  [399] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_resource_declaration, 6, 0, 5),
  [401] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_resource_declaration, 6, 0, 5),
  [403] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_string_table, 2, 0, 0),
  [405] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_string_table, 2, 0, 0),
  [407] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_language_statement, 2, 0, 0),
  [409] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_language_statement, 2, 0, 0),
  [411] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_version_statement, 2, 0, 0),
  [413] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_version_statement, 2, 0, 0),
  [415] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_characteristics_statement, 2, 0, 0),
  [417] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_characteristics_statement, 2, 0, 0),
  [419] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_string_table, 3, 0, 0),
  [421] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_string_table, 3, 0, 0),
  [423] = {.entry = {.count = 1, .reusable = true}}, REDUCE(sym_string_table, 4, 0, 0),
  [425] = {.entry = {.count = 1, .reusable = false}}, REDUCE(sym_string_table, 4, 0, 0),
  [427] = {.entry = {.count = 1, .reusable = true}}, SHIFT(55),
  [429] = {.entry = {.count = 1, .reusable = true}}, SHIFT(14),
  [431] = {.entry = {.count = 1, .reusable = true}}, SHIFT(38),
  [433] = {.entry = {.count = 1, .reusable = true}}, SHIFT(74),
  [435] = {.entry = {.count = 1, .reusable = true}}, SHIFT(121),
  [437] = {.entry = {.count = 1, .reusable = false}}, SHIFT(61),
  [439] = {.entry = {.count = 2, .reusable = true}}, REDUCE(aux_sym_string_literal_repeat1, 2, 0, 0), SHIFT_REPEAT(120),
  [442] = {.entry = {.count = 1, .reusable = false}}, REDUCE(aux_sym_string_literal_repeat1, 2, 0, 0),
  [444] = {.entry = {.count = 1, .reusable = true}}, SHIFT(120),
  [446] = {.entry = {.count = 1, .reusable = false}}, SHIFT(54),
  [448] = {.entry = {.count = 1, .reusable = false}}, SHIFT(22),
  [450] = {.entry = {.count = 1, .reusable = false}}, SHIFT(23),
  [452] = {.entry = {.count = 1, .reusable = true}}, SHIFT(122),
  [454] = {.entry = {.count = 1, .reusable = false}}, SHIFT(21),
  [456] = {.entry = {.count = 1, .reusable = true}}, SHIFT(123),
  [458] = {.entry = {.count = 1, .reusable = false}}, SHIFT(26),
  [460] = {.entry = {.count = 1, .reusable = true}}, SHIFT(72),
  [462] = {.entry = {.count = 1, .reusable = true}},  ACCEPT_INPUT(),
  [464] = {.entry = {.count = 1, .reusable = true}}, SHIFT(33),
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

TS_PUBLIC const TSLanguage *tree_sitter_windows_resource(void) {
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
    .keyword_lex_fn = ts_lex_keywords,
    .keyword_capture_token = sym_identifier,
    .primary_state_ids = ts_primary_state_ids,
  };
  return &language;
}
#ifdef __cplusplus
}
#endif
