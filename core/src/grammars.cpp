/*
 * Maps a language, or a grammar's name, to the tree-sitter grammar linked into the program. Both
 * lookups end in the same C entry points: one through a switch over the enum, the other through a
 * table of names and function pointers. An entry point runs only once its language or name has
 * matched, and a lookup without a match gives nullptr, which callers must expect.
 */
#include "core/src/grammars.hpp"

#include <array>
#include <utility>

extern "C" {
// C linkage keeps these names unmangled, so they link against the symbols the grammars' C code
// defines. They stand outside the namespace so that `TSLanguage` is the global struct.
const TSLanguage* tree_sitter_rust();
const TSLanguage* tree_sitter_typescript();
const TSLanguage* tree_sitter_tsx();
const TSLanguage* tree_sitter_javascript();
const TSLanguage* tree_sitter_groovy();
const TSLanguage* tree_sitter_cpp();
const TSLanguage* tree_sitter_markdown();
const TSLanguage* tree_sitter_markdown_inline();
const TSLanguage* tree_sitter_toml();
const TSLanguage* tree_sitter_json();
const TSLanguage* tree_sitter_yaml();
const TSLanguage* tree_sitter_python();
const TSLanguage* tree_sitter_html();
const TSLanguage* tree_sitter_xml();
const TSLanguage* tree_sitter_powershell();
const TSLanguage* tree_sitter_bash();
const TSLanguage* tree_sitter_css();
const TSLanguage* tree_sitter_scss();
const TSLanguage* tree_sitter_gitattributes();
const TSLanguage* tree_sitter_ini();
const TSLanguage* tree_sitter_gitignore();
const TSLanguage* tree_sitter_http();
const TSLanguage* tree_sitter_cmake();
const TSLanguage* tree_sitter_windows_resource();
}

namespace nembra::core {
namespace {

using Entry = const TSLanguage* (*)();

const TSLanguage* call(Entry e) { return e(); }

// The size must equal the number of rows. A row too many does not compile, but a row too few
// leaves an entry with an empty name and a null function, which a lookup of "" would then call.
constexpr std::array<std::pair<std::string_view, Entry>, 24> kByName{{
    {"bash", tree_sitter_bash},
    {"cmake", tree_sitter_cmake},
    {"cpp", tree_sitter_cpp},
    {"css", tree_sitter_css},
    {"gitattributes", tree_sitter_gitattributes},
    {"gitignore", tree_sitter_gitignore},
    {"groovy", tree_sitter_groovy},
    {"html", tree_sitter_html},
    {"http", tree_sitter_http},
    {"ini", tree_sitter_ini},
    {"javascript", tree_sitter_javascript},
    {"json", tree_sitter_json},
    {"markdown", tree_sitter_markdown},
    {"markdown_inline", tree_sitter_markdown_inline},
    {"powershell", tree_sitter_powershell},
    {"python", tree_sitter_python},
    {"rust", tree_sitter_rust},
    {"scss", tree_sitter_scss},
    {"toml", tree_sitter_toml},
    {"tsx", tree_sitter_tsx},
    {"typescript", tree_sitter_typescript},
    {"windows_resource", tree_sitter_windows_resource},
    {"xml", tree_sitter_xml},
    {"yaml", tree_sitter_yaml},
}};

}  // namespace

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a language added without a grammar.
const TSLanguage* grammar_for(Language language) {
    switch (language) {
        case Language::Rust: return call(tree_sitter_rust);
        case Language::TypeScript: return call(tree_sitter_typescript);
        case Language::Tsx: return call(tree_sitter_tsx);
        case Language::JavaScript: return call(tree_sitter_javascript);
        case Language::Groovy: return call(tree_sitter_groovy);
        case Language::Cpp: return call(tree_sitter_cpp);
        case Language::WindowsResource: return call(tree_sitter_windows_resource);
        case Language::Markdown: return call(tree_sitter_markdown);
        case Language::Toml: return call(tree_sitter_toml);
        case Language::Json: return call(tree_sitter_json);
        case Language::Yaml: return call(tree_sitter_yaml);
        case Language::Python: return call(tree_sitter_python);
        case Language::Html: return call(tree_sitter_html);
        case Language::Xml: return call(tree_sitter_xml);
        case Language::Ini: return call(tree_sitter_ini);
        case Language::Powershell: return call(tree_sitter_powershell);
        // Env has no grammar of its own and so no row in `kByName`: the name "env" finds nothing
        // there, while this case gives the bash grammar.
        case Language::Bash:
        case Language::Env: return call(tree_sitter_bash);
        case Language::Cmake: return call(tree_sitter_cmake);
        case Language::Css: return call(tree_sitter_css);
        case Language::Scss: return call(tree_sitter_scss);
        case Language::Http: return call(tree_sitter_http);
        case Language::GitIgnore: return call(tree_sitter_gitignore);
        case Language::GitAttributes: return call(tree_sitter_gitattributes);
        case Language::PlainText: return nullptr;
    }
    // Reached only by a value that matches no case above; without it the function would end
    // without returning a value.
    return nullptr;
}

const TSLanguage* markdown_inline_grammar() { return call(tree_sitter_markdown_inline); }

// The match is exact and case-sensitive: "tsx" finds its row, "TSX" runs through the whole table
// and gives nullptr. The order of the rows does not affect the result.
const TSLanguage* grammar_by_name(std::string_view name) {
    for (const auto& [n, e] : kByName)
        if (n == name) return call(e);
    return nullptr;
}

}  // namespace nembra::core
