/*
 * Checks the language table and the lookups over it. Rows stand in the order of the language
 * values, so a language's byte is also its row number. Detection works from the last name in a
 * path, while two separate sets of names, LSP ids and configuration keys, lead back to a language.
 * Plain text is the answer whenever nothing matches.
 */
#include <gtest/gtest.h>

#include "app/src/base/language_catalog.hpp"

namespace nembra::app {
namespace {

TEST(LanguageCatalog, RowsIndexTheirLanguage) {
    auto rows = language_catalog();
    // A row inserted or moved without the matching change to the language values fails here.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(core::language_byte(rows[i].language), i);
    int with_server = 0;
    // has_value() adds 1 for a row with a server and 0 for one without.
    for (const auto& r : rows) with_server += r.default_server.has_value();
    EXPECT_EQ(with_server, 9);
    EXPECT_EQ(language_spec(Language::Tsx).language_id, "typescriptreact");
    EXPECT_EQ(language_spec(Language::Bash).default_server->args.front(), "start");
}

TEST(LanguageCatalog, DetectFromPath) {
    struct Case {
        std::optional<std::string_view> path;
        Language expected;
    };
    // Names and extensions match by exact case, so MAIN.RS is plain text. .env.local is recognised
    // by the .env. in front, which .envrc lacks. .gitignore counts only as the whole name, whereas
    // app.env matches by extension. A trailing slash or /. is skipped before the name is taken.
    const Case cases[] = {
        {std::nullopt, Language::PlainText},
        {"src/main.rs", Language::Rust},
        {"MAIN.RS", Language::PlainText},
        {"README.MD", Language::PlainText},
        {"ci/Jenkinsfile", Language::Groovy},
        {"jenkinsfile", Language::PlainText},
        {"CMakeLists.txt", Language::Cmake},
        {"cmakelists.txt", Language::PlainText},
        {"notes.txt", Language::PlainText},
        {"/home/u/.bashrc", Language::Bash},
        {".bash_profile", Language::Bash},
        {"run.sh", Language::Bash},
        {"setup.bash", Language::Bash},
        {".env", Language::Env},
        {".env.local", Language::Env},
        {".env.", Language::Env},
        {"app.env", Language::Env},
        {".envrc", Language::PlainText},
        {".gitignore", Language::GitIgnore},
        {".gitattributes", Language::GitAttributes},
        {"x.gitignore", Language::PlainText},
        {"name.", Language::PlainText},
        {"a/..", Language::PlainText},
        {"/", Language::PlainText},
        {".", Language::PlainText},
        {"dir/main.rs/.", Language::Rust},
        {"dir/main.rs/", Language::Rust},
        {"x.h", Language::Cpp},
        {"src/main.c", Language::Cpp},
        {"proj.vcxproj", Language::Xml},
        {"bad\xff\xfe.rs", Language::Rust},  // invalid name, valid extension
        {"a.b.json", Language::Json},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detect_language_from_path(c.path), c.expected) << (c.path ? *c.path : "(none)");
}

TEST(LanguageCatalog, NameLookups) {
    EXPECT_EQ(language_from_lsp_id("typescriptreact"), Language::Tsx);
    EXPECT_EQ(language_from_lsp_id("shellscript"), Language::Bash);
    EXPECT_EQ(language_from_lsp_id("dotenv"), Language::Env);
    // These are configuration keys, which must not be accepted as LSP ids.
    for (auto id : {"tsx", "bash", "env"}) EXPECT_EQ(language_from_lsp_id(id), Language::PlainText);
    EXPECT_EQ(language_from_config_key("tsx"), Language::Tsx);
    EXPECT_EQ(language_from_config_key("rc"), Language::WindowsResource);
    // The reverse check: LSP ids are no keys. "c" is no key either, although .c files are detected
    // as Cpp, and "Rust" fails on its capital.
    for (auto key : {"typescriptreact", "shellscript", "dotenv", "c", "Rust"})
        EXPECT_EQ(language_from_config_key(key), Language::PlainText) << key;
    EXPECT_EQ(language_from_config_key("cpp"), Language::Cpp);
    EXPECT_EQ(language_from_lsp_id("cpp"), Language::Cpp);
    EXPECT_EQ(language_config_key(Language::GitAttributes), "gitattributes");
}

}  // namespace
}  // namespace nembra::app
