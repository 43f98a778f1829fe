// The built-in highlight query of each language, with its joins and rewrites.

#include <string>

#include "core/src/highlight.hpp"
#include "core/src/queries/bash.hpp"
#include "core/src/queries/c.hpp"
#include "core/src/queries/cmake.hpp"
#include "core/src/queries/cpp.hpp"
#include "core/src/queries/css.hpp"
#include "core/src/queries/env.hpp"
#include "core/src/queries/gitattributes.hpp"
#include "core/src/queries/gitignore.hpp"
#include "core/src/queries/groovy.hpp"
#include "core/src/queries/html.hpp"
#include "core/src/queries/http.hpp"
#include "core/src/queries/ini.hpp"
#include "core/src/queries/javascript.hpp"
#include "core/src/queries/json.hpp"
#include "core/src/queries/markdown.hpp"
#include "core/src/queries/powershell.hpp"
#include "core/src/queries/python.hpp"
#include "core/src/queries/rust.hpp"
#include "core/src/queries/scss.hpp"
#include "core/src/queries/toml.hpp"
#include "core/src/queries/typescript.hpp"
#include "core/src/queries/windows_resource.hpp"
#include "core/src/queries/xml.hpp"
#include "core/src/queries/yaml.hpp"

namespace nembra::core {
namespace {

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty, since an empty text is found at every position.
std::string replace_all(std::string s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace

// Builds a new string on each call. The constants stay untouched, and the rewrites for SCSS, HTTP
// and CMake work on copies.
std::string highlight_query_text(Language language) {
    using namespace queries;
    switch (language) {
        case Language::Rust: return std::string(kRust);
        case Language::TypeScript:
        // Both TypeScript languages get the same text, with the JavaScript query first and the
        // TypeScript one after it.
        case Language::Tsx: return join_query_texts(kJavascript, kTypescript);
        case Language::JavaScript: return std::string(kJavascript);
        case Language::Groovy: return std::string(kGroovy);
        case Language::Cpp: return join_query_texts(kC, kCpp);
        case Language::Markdown: return join_query_texts(kMarkdownBlockOlder, kMarkdownBlockNewer);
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
        case Language::Css: return std::string(kCss);
        // Only the SCSS part is rewritten; the CSS part is joined as it stands. The leading space
        // belongs to the searched text, so "@comment @spell" becomes "@comment" with no blank left
        // over.
        case Language::Scss: return join_query_texts(kCss, replace_all(std::string(kScss), " @spell", ""));
        case Language::Http: return replace_all(std::string(kHttp), " @spell", "");
        case Language::GitIgnore: return std::string(kGitIgnore);
        case Language::GitAttributes: return std::string(kGitattributes);
        case Language::Cmake: {
            // Lua patterns and spelling captures into our predicate language.
            std::string t = replace_all(std::string(kCmake), "#lua-match?", "#match?");
            // This replaces one exact pattern text, in which Lua writes %u for an upper-case
            // letter and %d for a digit. Another Lua pattern added to the query would pass through
            // unchanged and needs a rewrite of its own.
            t = replace_all(std::move(t), "^[%u@][%u%d_]+$", "^[A-Z@][A-Z0-9_]+$");
            t = replace_all(std::move(t), " @spell", "");
            return replace_all(std::move(t), " @nospell", "");
        }
        case Language::WindowsResource: return std::string(kWindowsResource);
        case Language::PlainText: return {};
    }
    // Reached only by a value that no case names. The switch has no default, so a compiler can
    // warn about a language left out.
    return {};
}

// Kept apart from the Markdown case above, which joins only the block texts.
std::string markdown_inline_highlight_query_text() {
    return join_query_texts(queries::kMarkdownInlineOlder, queries::kMarkdownInlineNewer);
}

}  // namespace nembra::core
