/*
 * Translates between languages and the names they go by outside the program, using one constant
 * table whose row order follows the numbering of `Language`. A lookup by language indexes the
 * table directly, while lookups from a path, a protocol id or a configuration key scan it from the
 * top and return the first match. The path lookup cuts the path down to its last component, then
 * tries whole names before the extension. A search that finds nothing yields PlainText, which has
 * no row, so callers must rule it out before asking for a spec or a configuration key.
 */
#include "app/src/base/language_catalog.hpp"
#include "app/src/base/path_separators.hpp"

#include "app/src/base/text_escape.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

using sv = std::string_view;

constexpr std::span<const sv> none() { return {}; }

// The rows keep spans over these arrays, not copies, so the arrays need static storage; a
// temporary list would leave a row's span dangling.
constexpr sv kStdio[] = {"--stdio"};
constexpr sv kStart[] = {"start"};

// Extensions are written without the dot and compared byte for byte with the text after the last
// dot, so `main.rs` matches here and `main.RS` does not.
constexpr sv kRs[] = {"rs"};
constexpr sv kTs[] = {"ts"};
constexpr sv kTsx[] = {"tsx"};
constexpr sv kJs[] = {"js", "mjs", "cjs"};
constexpr sv kGroovy[] = {"groovy"};
constexpr sv kJenkins[] = {"Jenkinsfile"};
constexpr sv kCpp[] = {"cpp", "cc", "cxx", "c", "hpp", "h", "hh"};
constexpr sv kRc[] = {"rc"};
constexpr sv kMd[] = {"md"};
constexpr sv kToml[] = {"toml"};
constexpr sv kJson[] = {"json"};
constexpr sv kYaml[] = {"yaml", "yml"};
constexpr sv kPy[] = {"py", "pyi"};
constexpr sv kHtml[] = {"html", "htm"};
constexpr sv kXml[] = {"xml",    "csproj", "fsproj",  "vbproj",  "vcxproj", "props",       "targets",
                       "filters", "proj",  "resx",    "ruleset", "nuspec",  "vsixmanifest"};
constexpr sv kIni[] = {"ini"};
constexpr sv kPs[] = {"ps1", "psm1", "psd1"};
constexpr sv kSh[] = {"sh", "bash"};
constexpr sv kBashNames[] = {".bashrc", ".bash_profile"};
constexpr sv kEnv[] = {"env"};
// A name whose only dot comes first has no extension for detection, so dotfiles must be listed as
// whole names; the `env` extension serves names such as `prod.env`.
constexpr sv kEnvNames[] = {".env"};
constexpr sv kCmake[] = {"cmake"};
constexpr sv kCmakeNames[] = {"CMakeLists.txt"};
constexpr sv kCss[] = {"css"};
constexpr sv kScss[] = {"scss"};
constexpr sv kHttp[] = {"http"};
constexpr sv kGitIgnoreNames[] = {".gitignore"};
constexpr sv kGitAttributesNames[] = {".gitattributes"};

// Shared by the TypeScript, TSX and JavaScript rows, so a change here affects all three.
constexpr DefaultLanguageServer kTsServer{"typescript-language-server", "typescript-language-server",
                                          kStdio,
                                          "https://github.com/typescript-language-server/typescript-language-server",
                                          true};

// A new language must be inserted at its position in `Language`, since lookups by language use the
// position and the scans return the row's `language` field; the two must agree. An initialiser
// list that is too short still compiles and leaves empty rows at the end. The second and third
// strings are the configuration key and the protocol id, which differ for TSX, Bash and Env.
const std::array<LanguageSpec, core::kLanguageCount> kCatalog = {{
    {"Rust", "rust", "rust", kRs, none(),
     DefaultLanguageServer{"rust-analyzer", "rust-analyzer", none(),
                           "https://rust-analyzer.github.io/manual.html", true},
     Language::Rust},
    {"TypeScript", "typescript", "typescript", kTs, none(), kTsServer, Language::TypeScript},
    {"TSX", "tsx", "typescriptreact", kTsx, none(), kTsServer, Language::Tsx},
    {"JavaScript", "javascript", "javascript", kJs, none(), kTsServer, Language::JavaScript},
    {"Groovy", "groovy", "groovy", kGroovy, kJenkins, std::nullopt, Language::Groovy},
    {"C/C++", "cpp", "cpp", kCpp, none(),
     DefaultLanguageServer{"clangd", "clangd", none(), "https://clangd.llvm.org/installation", true},
     Language::Cpp},
    {"Windows resource", "rc", "rc", kRc, none(), std::nullopt, Language::WindowsResource},
    {"Markdown", "markdown", "markdown", kMd, none(), std::nullopt, Language::Markdown},
    {"TOML", "toml", "toml", kToml, none(), std::nullopt, Language::Toml},
    {"JSON", "json", "json", kJson, none(), std::nullopt, Language::Json},
    {"YAML", "yaml", "yaml", kYaml, none(), std::nullopt, Language::Yaml},
    {"Python", "python", "python", kPy, none(),
     DefaultLanguageServer{"BasedPyright", "basedpyright-langserver", kStdio,
                           "https://docs.basedpyright.com/latest/installation/command-line-and-language-server/",
                           true},
     Language::Python},
    {"HTML", "html", "html", kHtml, none(),
     DefaultLanguageServer{"vscode-html-language-server", "vscode-html-language-server", kStdio,
                           "https://github.com/hrsh7th/vscode-langservers-extracted", true},
     Language::Html},
    {"XML", "xml", "xml", kXml, none(), std::nullopt, Language::Xml},
    {"INI", "ini", "ini", kIni, none(), std::nullopt, Language::Ini},
    {"PowerShell", "powershell", "powershell", kPs, none(), std::nullopt, Language::Powershell},
    {"Bash", "bash", "shellscript", kSh, kBashNames,
     DefaultLanguageServer{"bash-language-server", "bash-language-server", kStart,
                           "https://github.com/bash-lsp/bash-language-server", true},
     Language::Bash},
    {"Env", "env", "dotenv", kEnv, kEnvNames, std::nullopt, Language::Env},
    {"CMake", "cmake", "cmake", kCmake, kCmakeNames,
     DefaultLanguageServer{"CMake Language Server", "cmake-language-server", none(),
                           "https://github.com/regen100/cmake-language-server", true},
     Language::Cmake},
    {"CSS", "css", "css", kCss, none(), std::nullopt, Language::Css},
    {"SCSS", "scss", "scss", kScss, none(), std::nullopt, Language::Scss},
    {"HTTP", "http", "http", kHttp, none(), std::nullopt, Language::Http},
    {"Gitignore", "gitignore", "gitignore", none(), kGitIgnoreNames, std::nullopt, Language::GitIgnore},
    {"Git attributes", "gitattributes", "gitattributes", none(), kGitAttributesNames, std::nullopt,
     Language::GitAttributes},
}};

// The last component when it is a name: trailing separators and a trailing "." are ignored;
// "..", a bare root or "." have none.
std::optional<std::string_view> file_name_of(std::string_view path) {
    // Each pass drops at least one character, so the loop ends. For `src/main.rs/./` the first
    // pass strips the slash, finds `.` and keeps `src/main.rs`; the second returns `main.rs`.
    for (;;) {
        while (!path.empty() && path_separators.find(path.back()) != std::string_view::npos) path.remove_suffix(1);
        if (path.empty()) return std::nullopt;
        size_t slash = path.find_last_of(path_separators);
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (last == "..") return std::nullopt;
        if (last == ".") {
            // A lone `.` has nothing before it to fall back on.
            if (slash == std::string_view::npos) return std::nullopt;
            path = path.substr(0, slash);
            continue;
        }
        return last;
    }
}

}  // namespace

std::span<const LanguageSpec, core::kLanguageCount> language_catalog() { return kCatalog; }

const LanguageSpec& language_spec(Language language) {
    auto index = core::language_byte(language);
    // The byte of PlainText lies outside the table, so this must be checked before indexing.
    nembra::platform::invariant(index < core::kLanguageCount, "plain text has no catalogue row");
    return kCatalog[index];
}

Language detect_language_from_path(const std::optional<std::string_view>& path) {
    if (!path) return Language::PlainText;
    std::optional<std::string_view> name = file_name_of(*path);
    // A name that is not valid UTF-8 skips the whole-name checks but may still match by extension,
    // which is validated separately below.
    if (name && is_valid_utf8(*name)) {
        // Comes before the extension check so that `.env.json` is Env rather than JSON, and
        // `.env.local` is recognised at all.
        if (name->starts_with(".env.")) return Language::Env;
        for (const auto& row : kCatalog)
            for (sv n : row.file_names)
                if (n == *name) return row.language;
    }
    if (!name) return Language::PlainText;
    size_t dot = name->rfind('.');
    // A leading dot marks a dotfile, not an extension. The last dot decides otherwise, so
    // `a.test.ts` gives `ts`; a trailing dot gives an empty extension, which matches no row.
    if (dot == std::string_view::npos || dot == 0) return Language::PlainText;
    std::string_view ext = name->substr(dot + 1);
    if (!is_valid_utf8(ext)) return Language::PlainText;
    for (const auto& row : kCatalog)
        for (sv e : row.extensions)
            if (e == ext) return row.language;
    return Language::PlainText;
}

Language language_from_lsp_id(std::string_view id) {
    for (const auto& row : kCatalog)
        if (row.language_id == id) return row.language;
    return Language::PlainText;
}

Language language_from_config_key(std::string_view key) {
    for (const auto& row : kCatalog)
        if (row.config_key == key) return row.language;
    return Language::PlainText;
}

// PlainText breaks the precondition of `language_spec`, so it must not be passed here either.
std::string_view language_config_key(Language language) { return language_spec(language).config_key; }

}  // namespace nembra::app
