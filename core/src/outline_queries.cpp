// The built-in outline query of each language. Each pattern captures a definition node as
// `@definition.` plus a kind word and the node holding its name as `@name`; the kind word and the
// definition node's type give the symbol kind. Rust, JavaScript, TypeScript, C, C++ and Python
// use the tag queries their grammars publish, unchanged; the others are ours, written in the
// same style against our grammars' node names.

#include <string>

#include "core/src/outline.hpp"

namespace nembra::core {
namespace {

// A function in the body of an `impl`, a trait or an inline `mod` sits in a declaration_list and
// matches two patterns, one capturing it as a method and one as a function; a top-level `fn`
// matches just the second. Code reading the matches must expect the same node twice. The `!trait`
// in the last pattern keeps `impl T for S` from being captured under S as well as under T.
// Captures that start with `@reference.` mark uses, not definitions.
constexpr std::string_view kRust = R"~(; ADT definitions

(struct_item
    name: (type_identifier) @name) @definition.class

(enum_item
    name: (type_identifier) @name) @definition.class

(union_item
    name: (type_identifier) @name) @definition.class

; type aliases

(type_item
    name: (type_identifier) @name) @definition.class

; method definitions

(declaration_list
    (function_item
        name: (identifier) @name) @definition.method)

; function definitions

(function_item
    name: (identifier) @name) @definition.function

; trait definitions
(trait_item
    name: (type_identifier) @name) @definition.interface

; module definitions
(mod_item
    name: (identifier) @name) @definition.module

; macro definitions

(macro_definition
    name: (identifier) @name) @definition.macro

; references

(call_expression
    function: (identifier) @name) @reference.call

(call_expression
    function: (field_expression
        field: (field_identifier) @name)) @reference.call

(macro_invocation
    macro: (identifier) @name) @reference.call

; implementations

(impl_item
    trait: (type_identifier) @name) @reference.implementation

(impl_item
    type: (type_identifier) @name
    !trait) @reference.implementation
)~";

// Backslashes are doubled although the literal is raw, because the query language unescapes its
// own strings: `\\s` reaches the regex as `\s`. Tree-sitter's core parses predicates but leaves
// applying them to the code that runs the query; without `#not-eq?`, a class's `constructor` would
// count as a method. The two declaration patterns capture the variable_declarator, so `const a =
// () => 1, b = () => 2` gives two functions, and `const` is part of neither. Class names use the
// wildcard `_` because TypeScript, which shares this text, has a type_identifier where JavaScript
// has an identifier.
constexpr std::string_view kJavascript = R"~((
  (comment)* @doc
  .
  (method_definition
    name: (property_identifier) @name) @definition.method
  (#not-eq? @name "constructor")
  (#strip! @doc "^[\\s\\*/]+|^[\\s\\*/]$")
  (#select-adjacent! @doc @definition.method)
)

(
  (comment)* @doc
  .
  [
    (class
      name: (_) @name)
    (class_declaration
      name: (_) @name)
  ] @definition.class
  (#strip! @doc "^[\\s\\*/]+|^[\\s\\*/]$")
  (#select-adjacent! @doc @definition.class)
)

(
  (comment)* @doc
  .
  [
    (function_expression
      name: (identifier) @name)
    (function_declaration
      name: (identifier) @name)
    (generator_function
      name: (identifier) @name)
    (generator_function_declaration
      name: (identifier) @name)
  ] @definition.function
  (#strip! @doc "^[\\s\\*/]+|^[\\s\\*/]$")
  (#select-adjacent! @doc @definition.function)
)

(
  (comment)* @doc
  .
  (lexical_declaration
    (variable_declarator
      name: (identifier) @name
      value: [(arrow_function) (function_expression)]) @definition.function)
  (#strip! @doc "^[\\s\\*/]+|^[\\s\\*/]$")
  (#select-adjacent! @doc @definition.function)
)

(
  (comment)* @doc
  .
  (variable_declaration
    (variable_declarator
      name: (identifier) @name
      value: [(arrow_function) (function_expression)]) @definition.function)
  (#strip! @doc "^[\\s\\*/]+|^[\\s\\*/]$")
  (#select-adjacent! @doc @definition.function)
)

(assignment_expression
  left: [
    (identifier) @name
    (member_expression
      property: (property_identifier) @name)
  ]
  right: [(arrow_function) (function_expression)]
) @definition.function

(pair
  key: (property_identifier) @name
  value: [(arrow_function) (function_expression)]) @definition.function

(
  (call_expression
    function: (identifier) @name) @reference.call
  (#not-match? @name "^(require)$")
)

(call_expression
  function: (member_expression
    property: (property_identifier) @name)
  arguments: (_) @reference.call)

(new_expression
  constructor: (_) @name) @reference.class

(export_statement value: (assignment_expression left: (identifier) @name right: ([
 (number)
 (string)
 (identifier)
 (undefined)
 (null)
 (new_expression)
 (binary_expression)
 (call_expression)
]))) @definition.constant
)~";

// Holds just what TypeScript adds to JavaScript: signatures without a body, abstract classes,
// modules and interfaces. Ordinary classes, functions and methods have no pattern here, so this
// text has to be joined with kJavascript to cover a file.
constexpr std::string_view kTypescript = R"~((function_signature
  name: (identifier) @name) @definition.function

(method_signature
  name: (property_identifier) @name) @definition.method

(abstract_method_signature
  name: (property_identifier) @name) @definition.method

(abstract_class_declaration
  name: (type_identifier) @name) @definition.class

(module
  name: (identifier) @name) @definition.module

(interface_declaration
  name: (type_identifier) @name) @definition.interface

(type_annotation
  (type_identifier) @name) @reference.type

(new_expression
  constructor: (identifier) @name) @reference.class
)~";

// Requiring a body separates a struct's definition from its use: `struct A { int x; };` matches
// and `struct A *p;` does not. Functions are found by their declarator, so a prototype `int
// f(void);` matches like a definition, and the captured node ends with the parameter list instead
// of spanning the body.
constexpr std::string_view kC = R"~((struct_specifier name: (type_identifier) @name body:(_)) @definition.class

(declaration type: (union_specifier name: (type_identifier) @name)) @definition.class

(function_declarator declarator: (identifier) @name) @definition.function

(type_definition declarator: (type_identifier) @name) @definition.type

(enum_specifier name: (type_identifier) @name) @definition.type
)~";

// Repeats the patterns of kC and adds those for class members, qualified names and classes. A
// function declared inside a class has a field_identifier as its name, hence the separate pattern.
// For `void A::f() {}` the name is `f`, and `A` is captured apart from it as `@local.scope`.
constexpr std::string_view kCpp = R"~((struct_specifier name: (type_identifier) @name body:(_)) @definition.class

(declaration type: (union_specifier name: (type_identifier) @name)) @definition.class

(function_declarator declarator: (identifier) @name) @definition.function

(function_declarator declarator: (field_identifier) @name) @definition.function

(function_declarator declarator: (qualified_identifier scope: (namespace_identifier) @local.scope name: (identifier) @name)) @definition.method

(type_definition declarator: (type_identifier) @name) @definition.type

(enum_specifier name: (type_identifier) @name) @definition.type

(class_specifier name: (type_identifier) @name) @definition.class
)~";

// An assignment counts as a constant only directly under the module, so `X = 1` at top level
// matches and the same line inside a function or class does not. Functions have no such condition:
// a method in a class is captured as a function too.
constexpr std::string_view kPython = R"~((module (expression_statement (assignment left: (identifier) @name) @definition.constant))

(class_definition
  name: (identifier) @name) @definition.class

(function_definition
  name: (identifier) @name) @definition.function

(call
  function: [
      (identifier) @name
      (attribute
        attribute: (identifier) @name)
  ]) @reference.call
)~";

// The grammar has no pipeline nodes: a Jenkins pipeline is nested method calls with closures, and
// a single-quoted stage name is a character literal.
constexpr std::string_view kGroovy = R"~(
(method_invocation
  name: (identifier) @name
  body: (closure)
  (#eq? @name "pipeline")) @definition.module

(method_invocation
  name: (identifier) @name
  body: (closure)
  (#eq? @name "stages")) @definition.module

(method_invocation
  name: (identifier) @_stage
  arguments: (argument_list . [(string_literal) (character_literal)] @name)
  body: (closure)
  (#eq? @_stage "stage")) @definition.function

(class_declaration
  name: (identifier) @name) @definition.class

(interface_declaration
  name: (identifier) @name) @definition.interface

(enum_declaration
  name: (identifier) @name) @definition.enum

(record_declaration
  name: (identifier) @name) @definition.class

(method_declaration
  name: (identifier) @name) @definition.method

(function_definition
  name: (identifier) @name) @definition.function

(constructor_declaration
  name: (identifier) @name) @definition.constructor

(field_declaration
  declarator: (variable_declarator
    name: (identifier) @name)) @definition.field
)~";

// An ordinary literal, unlike the raw strings around it, so that the `\r\n` line ends can be
// spelled as escapes. Query syntax takes them as white space.
constexpr std::string_view kWindowsResource =
    "(resource_declaration\r\n  name: (resource_identifier) @name) @definition.constant\r\n";

// Only ATX headings open sections in this grammar; the blocks before the first one form a
// section of their own. A setext heading that opens that leading section names all of it; any
// other setext heading is only its own lines, so that it never claims the span (and the
// symbols) of the ATX section around it. (The wildcard needs its capture: without one, the
// anchor after it never matches.)
constexpr std::string_view kMarkdown = R"~((section
  (atx_heading
    heading_content: (inline) @name)) @definition.module

(section
  .
  (setext_heading
    heading_content: (paragraph) @name)) @definition.module

(section
  (_) @_before
  .
  (setext_heading
    heading_content: (paragraph) @name) @definition.module)

(link_reference_definition
  (link_label) @name) @definition.key
)~";

// A key must be a direct child of the captured node, so a dotted name stays whole: `[a.b]` gives
// one module named `a.b`, not `a` and `b`. The `[[x]]` form is captured as a class, which keeps it
// distinct from a plain `[x]`.
constexpr std::string_view kToml = R"~((table
  [(bare_key) (dotted_key) (quoted_key)] @name) @definition.module

(table_array_element
  [(bare_key) (dotted_key) (quoted_key)] @name) @definition.class

(pair
  [(bare_key) (dotted_key) (quoted_key)] @name) @definition.key
)~";

// Pairs match at every depth: `{"a": {"b": 1}}` gives two keys. The captured name is the whole
// string node, quotes included.
constexpr std::string_view kJson = R"~((pair
  key: (_) @name) @definition.key
)~";

// Block and flow mappings have different node types, so each needs its own pattern: `a: 1` is
// found by the first and the pair in `{a: 1}` by the second. Sequence items without a key give
// nothing.
constexpr std::string_view kYaml = R"~((block_mapping_pair
  key: [(block_node) (flow_node)] @name) @definition.key

(flow_pair
  key: (flow_node) @name) @definition.key
)~";

// Names are taken from the start tag, so an end tag adds no second symbol. Script and style
// elements have node types of their own and would be missed by the first pattern. An element
// written `<br/>` has no start_tag and is found through its self_closing_tag.
constexpr std::string_view kHtml = R"~((element
  (start_tag
    (tag_name) @name)) @definition.module

(script_element
  (start_tag
    (tag_name) @name)) @definition.module

(style_element
  (start_tag
    (tag_name) @name)) @definition.module

(self_closing_tag
  (tag_name) @name) @definition.module

(attribute
  (attribute_name) @name) @definition.property
)~";

// Both tag forms are alternatives inside one element pattern, so `<a></a>` and `<a/>` are each
// captured as the whole element.
constexpr std::string_view kXml = R"~((element
  [(STag (Name) @name)
   (EmptyElemTag (Name) @name)]) @definition.module
)~";

// The name is the text inside section_name, which leaves out the brackets: `[core]` is named
// `core`.
constexpr std::string_view kIni = R"~((section
  (section_name
    (text) @name)) @definition.module

(setting
  (setting_name) @name) @definition.key
)~";

// The `.` anchor ties the name to the first child. In `class A : B` the base is a simple_name as
// well, and without the anchor B would be captured as a second name for the same class. A
// property's name is its variable node, `$` included.
constexpr std::string_view kPowershell = R"~((function_statement
  (function_name) @name) @definition.function

(class_statement
  . (simple_name) @name) @definition.class

(enum_statement
  . (simple_name) @name) @definition.enum

(class_method_definition
  (simple_name) @name) @definition.method

(class_property_definition
  (variable) @name) @definition.property

(enum_member
  (simple_name) @name) @definition.constant

(named_block
  (block_name) @name) @definition.module

(data_statement
  (data_name) @name) @definition.module
)~";

// `export A=1` matches two patterns, once as the assignment and once as the declaration_command
// around it, both named `A`. The last pattern is for a declaration without a value, such as
// `export A`. Subscripts are accepted so that `a[0]=1` is found, under the name `a[0]`.
constexpr std::string_view kBash = R"~((function_definition
  name: (word) @name) @definition.function

(variable_assignment
  name: [(variable_name) (subscript)] @name) @definition.variable

(declaration_command
  (variable_assignment
    name: [(variable_name) (subscript)] @name)) @definition.variable

(declaration_command
  (variable_name) @name) @definition.variable
)~";

// Env files parse with the Bash grammar: only their assignments are symbols.
constexpr std::string_view kEnv = R"~((variable_assignment
  name: [(variable_name) (subscript)] @name) @definition.variable
)~";

// The anchor before the argument picks the first one: `function(f x y)` is named `f`, and its
// parameters are not captured. A block has no name of its own, so its keyword serves as one.
constexpr std::string_view kCmake = R"~((function_def
  (function_command
    (argument_list . (argument) @name))) @definition.function

(macro_def
  (macro_command
    (argument_list . (argument) @name))) @definition.function

(block_def
  (block_command
    "block" @name)) @definition.module
)~";

// The name is the whole selector list, so `.a, .b { }` is named `.a, .b`. At least one direct
// child must be a class, id or tag selector; a rule with just `ul > li` has a combinator node
// there and does not match.
constexpr std::string_view kCss = R"~((rule_set
  (selectors
    [(class_selector) (id_selector) (tag_name)]) @name) @definition.class

(declaration
  (property_name) @name) @definition.property

(keyframes_statement
  (keyframes_name) @name) @definition.constant

(namespace_statement
  (namespace_name) @name) @definition.module
)~";

// A variable declaration is a declaration whose property name starts with "$".
constexpr std::string_view kScss = R"~((rule_set
  (selectors
    [(class_selector) (id_selector) (tag_name)]) @name) @definition.class

((declaration
  (property_name) @name) @definition.property
  (#not-match? @name "^\\$"))

((declaration
  (property_name) @name) @definition.variable
  (#match? @name "^\\$"))

(function_statement
  name: (identifier) @name) @definition.function

(mixin_statement
  name: (identifier) @name) @definition.function

(keyframes_statement
  (keyframes_name) @name) @definition.constant

(namespace_statement
  (namespace_name) @name) @definition.module
)~";

// A request is named by its method, such as `GET`; the target is not part of the name.
constexpr std::string_view kHttp = R"~((request
  method: (method) @name) @definition.function
)~";

}  // namespace

// Returns a fresh copy of the query source on each call and compiles nothing. An empty string
// means the language has no outline query.
std::string outline_query_text(Language language) {
    switch (language) {
        case Language::Rust: return std::string(kRust);
        case Language::TypeScript:
        // Both TypeScript variants need the JavaScript patterns for their common constructs, as
        // kTypescript covers only the additions.
        case Language::Tsx: return join_query_texts(kJavascript, kTypescript);
        case Language::JavaScript: return std::string(kJavascript);
        case Language::Groovy: return std::string(kGroovy);
        // Since kCpp already contains the patterns of kC, a struct with a body or a plain function
        // is matched by both halves of the joined text.
        case Language::Cpp: return join_query_texts(kC, kCpp);
        case Language::WindowsResource: return std::string(kWindowsResource);
        case Language::Markdown: return std::string(kMarkdown);
        case Language::Toml: return std::string(kToml);
        case Language::Json: return std::string(kJson);
        case Language::Yaml: return std::string(kYaml);
        case Language::Python: return std::string(kPython);
        case Language::Html: return std::string(kHtml);
        case Language::Xml: return std::string(kXml);
        case Language::Ini: return std::string(kIni);
        case Language::Powershell: return std::string(kPowershell);
        case Language::Bash: return std::string(kBash);
        case Language::Env: return std::string(kEnv);
        case Language::Cmake: return std::string(kCmake);
        case Language::Css: return std::string(kCss);
        case Language::Scss: return std::string(kScss);
        case Language::Http: return std::string(kHttp);
        case Language::GitIgnore:
        case Language::GitAttributes:
        case Language::PlainText: return {};
    }
    // Reached only with a value outside the cases above. The switch has no default label, so a
    // compiler that checks enum switches can report a newly added language.
    return {};
}

}  // namespace nembra::core
