/*
 * Checks the two steps that give a formatter its arguments: filling placeholders in an argument
 * template from the facts of one request, and finding the Rust edition that applies to a path. The
 * first works on plain context values, while the second reads Cargo manifests that the test lays
 * out in a temporary directory. Template problems come back as errors with exact texts; an edition
 * lookup that finds nothing usable still answers, with 2024.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/src/formatting/formatter_args.hpp"
#include "app/tests/formatting/formatting_fixture.hpp"
#include "platform/testing/file_modes.hpp"


namespace nembra::app::formatting {
namespace {

using test::FormatterDir;

TEST(ExpandFormatterArgs, PlaceholdersBecomeTheRequestsFacts) {
    // The range holds start line and column, end line and column, then the byte pair 10 and 25 and
    // the UTF-16 pair 9 and 20. All eight differ, so a mixed-up field shows in the output.
    FormatterArgContext ranged{"fmt", "/src/a b.rs", "rust", "2021", FormatRange{1, 2, 3, 4, 10, 25, 9, 20}};
    FormatterArgContext whole{"fmt", std::nullopt, "python", "2024", std::nullopt};
    FormatterArgContext not_utf8{"fmt", std::filesystem::path("/src/\xff.py"), "python", "2024", std::nullopt};
    // Braces have no escape form: a lone closing brace is plain text, while a doubled opening
    // brace is an unsupported placeholder. Names are case-sensitive.
    struct Case {
        const FormatterArgContext* context;
        std::string tmpl;
        std::string expected;  // or the error text
        bool ok;
    } cases[] = {
        {&ranged, "--file={path}", "--file=/src/a b.rs", true},
        {&ranged, "{language}/{rust_edition}", "rust/2021", true},
        {&ranged, "{range_start_byte},{range_end_byte},{range_length_byte}", "10,25,15", true},
        {&ranged, "{range_start_utf16}-{range_end_utf16}", "9-20", true},
        {&ranged, "{range_start_line}:{range_start_column}-{range_end_line}:{range_end_column}", "1:2-3:4", true},
        {&ranged, "a}b", "a}b", true},
        {&ranged, "plain", "plain", true},
        {&whole, "--stdin={path}", "formatter fmt requires {path}, but the buffer has no path", false},
        {&whole, "{range_start_line}", "formatter fmt cannot use {range_start_line} for this request", false},
        {&whole, "x{", "formatter fmt has an invalid argument template: unterminated placeholder", false},
        {&whole, "{PATH}", "formatter fmt has an invalid argument template: unsupported placeholder", false},
        {&whole, "{{path}}", "formatter fmt has an invalid argument template: unsupported placeholder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpl);
        auto result = expand_formatter_args(c.tmpl, *c.context);
        ASSERT_EQ(result.has_value(), c.ok);
        EXPECT_EQ(result ? *result : format_error_text(result.error()), c.expected);
    }
    // A name of bytes that are not UTF-8 exists only where names are bytes (Windows' are UTF-16).
    if (std::filesystem::path::preferred_separator == '/') {
        auto result = expand_formatter_args("{path}", not_utf8);
        ASSERT_FALSE(result);
        EXPECT_EQ(format_error_text(result.error()), "formatter fmt cannot expand {path} because the path is not UTF-8");
    }
}

TEST(ResolveRustEdition, ManifestsAboveThePathDecide) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    auto write = [&](const std::string& relative, const std::string& text) {
        std::filesystem::path p = dir.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    };
    write("own/Cargo.toml", "[package]\nname = \"a\"\nedition = \"2018\"\n");
    // A package without an edition key counts as 2015, whereas a missing manifest gives 2024.
    write("old/Cargo.toml", "[package]\nname = \"a\"\n");
    // 2019 is not a Rust edition, so the value is passed over for 2024.
    write("odd/Cargo.toml", "[package]\nedition = \"2019\"\n");
    write("broken/Cargo.toml", "[package\n");
    write("ws/Cargo.toml", "[workspace]\n[workspace.package]\nedition = \"2021\"\n");
    write("ws/crates/member/Cargo.toml", "[package]\nedition.workspace = true\n");
    // The workspace lies beside this package, not above it, so only the explicit workspace key can
    // lead to the 2021 edition.
    write("pointed/Cargo.toml", "[package]\nedition.workspace = true\nworkspace = \"../ws\"\n");
    // With no package table, the edition under workspace.package applies directly.
    write("virtual/Cargo.toml", "[workspace.package]\nedition = \"2015\"\n");
    write("locked/Cargo.toml", "[package]\nedition = \"2018\"\n");
    write("locked/inner/Cargo.toml", "[package]\nedition = \"2021\"\n");
    // The outer manifest says 2018, yet 2024 is expected: an unreadable nearest manifest ends the
    // search instead of handing it to the next one up.
    ASSERT_TRUE(platform::test_support::make_unreadable(dir.path() / "locked/inner/Cargo.toml"));
    const bool root = platform::test_support::process_is_privileged();  // root reads the file anyway

    struct Case {
        std::string file;
        std::string expected;
    } cases[] = {
        {"own/src/main.rs", "2018"},
        {"old/src/lib.rs", "2015"},
        {"odd/x.rs", "2024"},
        {"broken/x.rs", "2024"},
        {"ws/crates/member/src/lib.rs", "2021"},
        {"pointed/x.rs", "2021"},
        {"virtual/x.rs", "2015"},
        {"nowhere/x.rs", "2024"},
        {"locked/inner/x.rs", root ? "2021" : "2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(resolve_rust_edition(core::Language::Rust, dir.path() / c.file), c.expected);
    }
    // The manifest above this path says 2018, but it does not count for a language other than
    // Rust.
    EXPECT_EQ(resolve_rust_edition(core::Language::Python, dir.path() / "own/src/x.py"), "2024");
    EXPECT_EQ(resolve_rust_edition(core::Language::Rust, std::nullopt), "2024");
}

}  // namespace
}  // namespace nembra::app::formatting
