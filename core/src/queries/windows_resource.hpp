#pragma once
// Highlight query for our Windows resource script grammar. Its lines end in CR LF, like the
// resource scripts it colours.

#include <string_view>

namespace nembra::core::queries {

// Keyword tokens that name a resource type are coloured as types by the last pattern, which
// comes after the keyword and identifier patterns so that it wins on the same node.
inline constexpr std::string_view kWindowsResource =
    "(comment) @comment\r\n"
    "[\"#include\" \"#define\" (directive_name)] @keyword.directive\r\n"
    "(resource_type) @type\r\n"
    "[\r\n"
    "  \"AUTO3STATE\" \"AUTOCHECKBOX\" \"AUTORADIOBUTTON\" \"BEGIN\" \"BLOCK\" \"BUTTON\" \"CAPTION\"\r\n"
    "  \"CHARACTERISTICS\" \"CHECKBOX\" \"CLASS\" \"COMBOBOX\" \"CONTROL\" \"CTEXT\" \"DEFPUSHBUTTON\"\r\n"
    "  \"DISCARDABLE\" \"EDITTEXT\" \"END\" \"EXSTYLE\" \"FILEFLAGS\" \"FILEFLAGSMASK\" \"FILEOS\"\r\n"
    "  \"FILESUBTYPE\" \"FILETYPE\" \"FILEVERSION\" \"FIXED\" \"FONT\" \"GROUPBOX\" \"ICON\" \"IMPURE\"\r\n"
    "  \"LANGUAGE\" \"LISTBOX\" \"LOADONCALL\" \"LTEXT\" \"MENU\" \"MENUITEM\" \"MOVEABLE\" \"NONSHARED\"\r\n"
    "  \"POPUP\" \"PRELOAD\" \"PRODUCTVERSION\" \"PURE\" \"PUSHBOX\" \"PUSHBUTTON\" \"RADIOBUTTON\"\r\n"
    "  \"RTEXT\" \"SCROLLBAR\" \"SEPARATOR\" \"SHARED\" \"STATE3\" \"STRINGTABLE\" \"STYLE\" \"VALUE\"\r\n"
    "  \"VERSION\"\r\n"
    "] @keyword\r\n"
    "[(string_literal) (system_lib_string) (file_name)] @string\r\n"
    "(escape_sequence) @string.escape\r\n"
    "(number_literal) @number\r\n"
    "(identifier) @variable\r\n"
    "(resource_identifier) @constant\r\n"
    "(preproc_define name: (identifier) @constant)\r\n"
    "[\"|\" \"&\" \"+\" \"-\" \"*\" \"/\" \"~\" \"NOT\"] @operator\r\n"
    "\",\" @punctuation.delimiter\r\n"
    "(resource_type _ @type)\r\n";

}  // namespace nembra::core::queries
