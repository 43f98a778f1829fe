/*
 * Sorts CMake's commands, arguments and references into captures with tree-sitter patterns and
 * predicates. Control-flow words are tokens of the grammar, while commands such as set or list
 * share the node type normal_command, so their kind is found from the identifier's text. Those
 * matches ignore case, as CMake does for command names, whereas argument keywords such as CACHE or
 * TRANSFORM are compared exactly. The _function capture feeds the predicates that tie a pattern to
 * set, unset or list, so the same word in another command does not match that pattern. Dots
 * between arguments anchor a pattern to neighbouring positions.
 */
#pragma once
// Highlight query for the CMake grammar, in the Lua-pattern dialect with spelling captures; it is rewritten into our predicate language before compiling.

#include <string_view>

namespace nembra::core::queries {

// The q delimiter is needed because the text holds a closing parenthesis followed by a quote,
// which would end a plain raw string. The first pattern wants at least two characters, so MY_DIR2
// and @ONLY match but X does not. In set(OUT 1 CACHE PATH text), OUT is the variable, CACHE the
// modifier and PATH the type, as the type must directly follow CACHE. In list(TRANSFORM SRC STRIP
// OUTPUT_VARIABLE DST), STRIP is taken as the action for standing third, and DST as a variable for
// standing right after OUTPUT_VARIABLE.
inline constexpr std::string_view kCmake = R"q(; Upper-case words are constants
((argument (unquoted_argument)) @constant
 (#lua-match? @constant "^[%u@][%u%d_]+$"))

[
  (quoted_argument)
  (bracket_argument)
] @string

(variable_ref) @none
(variable) @variable @nospell

[
  (bracket_comment)
  (line_comment)
] @comment @spell

(normal_command (identifier) @function)

[
  "$ENV{"
  "$CACHE{"
] @module

[
  "${"
  "}"
  "$<"
  ">"
] @punctuation.special

(generator_expression
  [
    ":"
    ","
    ";"
  ] @punctuation.special)

[
  "("
  ")"
] @punctuation.bracket

[
  "function"
  "endfunction"
  "macro"
  "endmacro"
  "block"
  "endblock"
] @keyword.function

[
  "if"
  "elseif"
  "else"
  "endif"
] @keyword.conditional

[
  "foreach"
  "endforeach"
  "while"
  "endwhile"
] @keyword.repeat

((normal_command (identifier) @keyword.repeat)
 (#match? @keyword.repeat "(?i)^(continue|break)$"))

((normal_command (identifier) @keyword.return)
 (#match? @keyword.return "(?i)^return$"))

(function_command
  (argument_list
    . (argument) @function
    (argument)* @variable.parameter))

(macro_command
  (argument_list
    . (argument) @function.macro
    (argument)* @variable.parameter))

((normal_command (identifier) @function.builtin)
 (#match? @function.builtin "(?i)^(add_compile_definitions|add_compile_options|add_custom_command|add_custom_target|add_definitions|add_dependencies|add_executable|add_library|add_link_options|add_subdirectory|add_test|aux_source_directory|cmake_host_system_information|cmake_language|cmake_minimum_required|cmake_parse_arguments|cmake_path|cmake_policy|configure_file|create_test_sourcelist|define_property|enable_language|enable_testing|execute_process|export|file|find_file|find_library|find_package|find_path|find_program|fltk_wrap_ui|get_cmake_property|get_directory_property|get_filename_component|get_property|get_source_file_property|get_target_property|get_test_property|include|include_directories|include_external_msproject|include_guard|include_regular_expression|install|link_directories|link_libraries|list|load_cache|mark_as_advanced|math|message|option|project|qt_wrap_cpp|qt_wrap_ui|remove_definitions|separate_arguments|set|set_directory_properties|set_property|set_source_files_properties|set_target_properties|set_tests_properties|site_name|source_group|string|target_compile_definitions|target_compile_features|target_compile_options|target_include_directories|target_link_directories|target_link_libraries|target_link_options|target_precompile_headers|target_sources|try_compile|try_run|unset|variable_watch)$"))

((argument (unquoted_argument)) @boolean
 (#match? @boolean "(?i)^(1|on|yes|true|y|0|off|no|false|n|ignore|notfound|.*-notfound)$"))

(if_command
  (argument_list
    (argument) @keyword.operator)
  (#any-of? @keyword.operator "NOT" "AND" "OR" "COMMAND" "POLICY" "TARGET" "TEST" "DEFINED"
    "IN_LIST" "EXISTS" "IS_NEWER_THAN" "IS_DIRECTORY" "IS_SYMLINK" "IS_ABSOLUTE" "IS_READABLE"
    "IS_WRITABLE" "IS_EXECUTABLE" "MATCHES" "LESS" "GREATER" "EQUAL" "LESS_EQUAL"
    "GREATER_EQUAL" "STRLESS" "STRGREATER" "STREQUAL" "STRLESS_EQUAL" "STRGREATER_EQUAL"
    "VERSION_LESS" "VERSION_GREATER" "VERSION_EQUAL" "VERSION_LESS_EQUAL"
    "VERSION_GREATER_EQUAL" "PATH_EQUAL"))

(elseif_command
  (argument_list
    (argument) @keyword.operator)
  (#any-of? @keyword.operator "NOT" "AND" "OR" "COMMAND" "POLICY" "TARGET" "TEST" "DEFINED"
    "IN_LIST" "EXISTS" "IS_NEWER_THAN" "IS_DIRECTORY" "IS_SYMLINK" "IS_ABSOLUTE" "IS_READABLE"
    "IS_WRITABLE" "IS_EXECUTABLE" "MATCHES" "LESS" "GREATER" "EQUAL" "LESS_EQUAL"
    "GREATER_EQUAL" "STRLESS" "STRGREATER" "STREQUAL" "STRLESS_EQUAL" "STRGREATER_EQUAL"
    "VERSION_LESS" "VERSION_GREATER" "VERSION_EQUAL" "VERSION_LESS_EQUAL"
    "VERSION_GREATER_EQUAL" "PATH_EQUAL"))

; The variable that set, unset and list work on
((normal_command
  (identifier) @_function
  (argument_list
    . (argument) @variable))
 (#match? @_function "(?i)^(set|unset)$"))

((normal_command
  (identifier) @_function
  (argument_list
    . (argument)
    (argument) @_cache @keyword.modifier
    .
    (argument) @_type @type))
 (#match? @_function "(?i)^set$")
 (#any-of? @_cache "CACHE")
 (#any-of? @_type "BOOL" "FILEPATH" "PATH" "STRING" "INTERNAL"))

((normal_command
  (identifier) @_function
  (argument_list
    (argument) @keyword.modifier))
 (#match? @_function "(?i)^(set|unset)$")
 (#any-of? @keyword.modifier "CACHE" "PARENT_SCOPE"))

((normal_command
  (identifier) @_function
  (argument_list
    . (argument) @constant))
 (#match? @_function "(?i)^list$")
 (#any-of? @constant "LENGTH" "GET" "JOIN" "SUBLIST" "FIND" "APPEND" "FILTER" "INSERT"
   "POP_BACK" "POP_FRONT" "PREPEND" "REMOVE_ITEM" "REMOVE_AT" "REMOVE_DUPLICATES" "TRANSFORM"
   "REVERSE" "SORT"))

((normal_command
  (identifier) @_function
  (argument_list
    . (argument) @_transform
    .
    (argument)
    .
    (argument) @_action @constant))
 (#match? @_function "(?i)^list$")
 (#eq? @_transform "TRANSFORM")
 (#any-of? @_action "APPEND" "PREPEND" "TOLOWER" "TOUPPER" "STRIP" "GENEX_STRIP" "REPLACE"))

((normal_command
  (identifier) @_function
  (argument_list
    . (argument) @_transform
    (argument) @_selector @constant))
 (#match? @_function "(?i)^list$")
 (#eq? @_transform "TRANSFORM")
 (#any-of? @_selector "AT" "FOR" "REGEX"))

((normal_command
  (identifier) @_function
  (argument_list
    . (argument) @_transform
    (argument) @constant
    .
    (argument) @variable))
 (#match? @_function "(?i)^list$")
 (#eq? @_transform "TRANSFORM")
 (#eq? @constant "OUTPUT_VARIABLE"))

(escape_sequence) @string.escape

((source_file
  .
  (line_comment) @keyword.directive)
 (#lua-match? @keyword.directive "^#!/"))
)q";

}  // namespace nembra::core::queries
