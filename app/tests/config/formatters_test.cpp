/*
 * Pins down the built-in formatter tables and the check of argument templates. The table test
 * guards properties that hold across the entries, and the template test compares each warning word
 * for word, including the list of placeholders it offers.
 */
#include <gtest/gtest.h>

#include "app/src/config/formatters.hpp"

namespace nembra::app {
namespace {

TEST(Formatters, BuiltinTables) {
    auto b = builtin_formatters();
    EXPECT_EQ(b.formatters.size(), 8u);
    for (const auto& [name, def] : b.formatters) {
        EXPECT_EQ(name, def.command);
        EXPECT_EQ(def.timeout_ms, 10000u);
        // Just these two can format part of a file; for the others range_args must be absent, not
        // empty.
        EXPECT_EQ(def.range_args.has_value(), name == "clang-format" || name == "prettier") << name;
    }
    EXPECT_EQ(b.lists.at(core::Language::Python), (std::vector<std::string>{"ruff", "black"}));
    EXPECT_FALSE(b.lists.contains(core::Language::Groovy));
    EXPECT_EQ(b.lists.size(), 15u);
}

TEST(Formatters, TemplateChecks) {
    const std::string supported =
        "(supported: {path}, {language}, {range_start_byte}, {range_end_byte}, {range_length_byte}, "
        "{range_start_utf16}, {range_end_utf16}, {range_start_line}, {range_start_column}, {range_end_line}, "
        "{range_end_column}, {rust_edition})";
    struct Case {
        std::string_view tmpl;
        std::string warning;  // empty: well formed
    };
    // A name runs from '{' to the next '}', so "{{path}}" is reported as "{path". A '}' outside a
    // placeholder is plain text. The check stops at the first fault: "{bad}{}" gives one warning.
    // Quoted templates are escaped, which keeps a line break out of the message.
    const Case cases[] = {
        {"", ""},
        {"plain", ""},
        {"}{path}", ""},
        {"x}", ""},
        {"{path}{language}", ""},
        {"--offset={range_start_byte}", ""},
        {"{path}{", "L contains an unterminated placeholder: \"{path}{\""},
        {"-{}", "L contains an empty placeholder: \"-{}\""},
        {"{Path}", "L uses unsupported placeholder {Path} " + supported},
        {"{ path }", "L uses unsupported placeholder { path } " + supported},
        {"{{path}}", "L uses unsupported placeholder {{path} " + supported},
        {"{bad}{}", "L uses unsupported placeholder {bad} " + supported},
        {"a\"\n{", "L contains an unterminated placeholder: \"a\\\"\\n{\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> w;
        // The result and the warning list must agree: true with no warning, or false with exactly
        // one.
        EXPECT_EQ(check_formatter_template(c.tmpl, "L", w), c.warning.empty()) << c.tmpl;
        if (c.warning.empty()) EXPECT_TRUE(w.empty());
        else EXPECT_EQ(w, std::vector<std::string>{c.warning});
    }
}

}  // namespace
}  // namespace nembra::app
