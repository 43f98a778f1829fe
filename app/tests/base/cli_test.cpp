/*
 * Pins down how command line arguments become a launch. Argument lists are parsed into a command
 * or an error, odd arguments are quoted for the error texts, and an operand is resolved against a
 * base directory into a file or a directory to open. Parser cases are tables walked by one loop,
 * accepted forms being compared by value and rejected ones by their full message. The launch cases
 * work on a real directory, because an operand that exists as a directory gives a different
 * alternative from one that does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/src/base/cli.hpp"
#include "app/src/program/program_main.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

std::expected<CliCommand, CliError> parse(std::vector<std::string_view> args) {
    return parse_command_line(args);
}

// A plain start and an empty operand must stay distinct: no arguments expect run(std::nullopt),
// while one empty argument expects run("").
CliRun run(std::optional<std::string> operand, std::optional<uint64_t> line = std::nullopt) {
    return CliRun{std::move(operand), line};
}

TEST(CommandLine, AcceptedForms) {
    struct Case {
        std::vector<std::string_view> args;
        CliCommand expected;
    };
    // 18446744073709551615 is 2^64 - 1, the largest line a uint64_t can hold, and leading zeros
    // are accepted, so 007 is 7. Only the first -- ends the options; a second one is an ordinary
    // operand.
    const Case cases[] = {
        {{}, run(std::nullopt)},
        {{"--version"}, CliVersion{}},
        {{"a.txt"}, run("a.txt")},
        {{"--", "--version"}, run("--version")},
        {{"--", "-x"}, run("-x")},
        {{"a", "--"}, run("a")},
        {{"--goto", "007", "f"}, run("f", 7)},
        {{"--goto", "18446744073709551615", "--", "f"}, run("f", 18446744073709551615ull)},
        {{""}, run("")},
        {{"--goto", "3", "--", "--"}, run("--", 3)},
    };
    for (const auto& c : cases) {
        auto got = parse(c.args);
        // The streamed text is evaluated only when the assertion fails, so error() is not called
        // on a result that holds a command.
        ASSERT_TRUE(got) << (c.args.empty() ? "" : c.args[0]) << ": " << got.error().text();
        EXPECT_EQ(*got, c.expected);
    }
}

TEST(CommandLine, RejectedFormsWithTheirTexts) {
    struct Case {
        std::vector<std::string_view> args;
        std::string text;
    };
    // A std::string rather than a literal, since two string literals cannot be joined with +.
    const std::string invalid_tail = ": expected a positive decimal number fitting usize";
    // 18446744073709551616 is one past the largest uint64_t and must be refused, not wrapped to 0.
    // --goto takes the next argument as its value whatever it looks like, so -- in that place is a
    // bad line number and not the end of the options.
    const Case cases[] = {
        {{"--version", "x"}, "--version must be used without other arguments"},
        {{"a", "--version"}, "--version must be used without other arguments"},
        {{"--goto", "2", "--version"}, "--version must be used without other arguments"},
        {{"--goto"}, "--goto requires a line number"},
        {{"--goto", "0", "f"}, R"(invalid --goto line "0")" + invalid_tail},
        {{"--goto", "+3", "f"}, R"(invalid --goto line "+3")" + invalid_tail},
        {{"--goto", "3x", "f"}, R"(invalid --goto line "3x")" + invalid_tail},
        {{"--goto", "", "f"}, R"(invalid --goto line "")" + invalid_tail},
        {{"--goto", "18446744073709551616", "f"},
         R"(invalid --goto line "18446744073709551616")" + invalid_tail},
        {{"--goto", "--", "f"}, R"(invalid --goto line "--")" + invalid_tail},
        {{"f", "--goto", "2"}, "--goto must precede the file operand"},
        {{"--goto", "1", "--goto", "2", "f"}, "--goto may only be specified once"},
        {{"--goto", "5"}, "expected one file operand"},
        {{"--"}, "expected one file operand"},
        {{"a", "b"}, R"(unexpected extra operand "b": only one path is supported)"},
        {{"-x"}, R"(unsupported option "-x")"},
        {{"-"}, R"(unsupported option "-")"},
        {{"--goto=5", "f"}, R"(unsupported option "--goto=5")"},
        {{"--help"}, R"(unsupported option "--help")"},
        {{"-h", "b", "c"}, R"(unsupported option "-h")"},  // the first error ends parsing
    };
    for (const auto& c : cases) {
        auto got = parse(c.args);
        ASSERT_FALSE(got) << c.text;
        EXPECT_EQ(got.error().text(), c.text);
    }
}

TEST(CommandLine, QuotedArgumentsUseTheEscapedForm) {
    struct Case {
        std::string raw;
        std::string shown;
    };
    // The explicit length of 8 keeps the final NUL, which construction from the pointer alone
    // would drop. Printable non-ASCII text stays as it is, while a combining mark, a no-break
    // space and a byte that is not UTF-8 are escaped.
    const Case cases[] = {
        {R"(C:\a)", R"("C:\\a")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {std::string("t\tr\rn\nz\0", 8), R"("t\tr\rn\nz\0")"},
        {"\x1b[2J", R"("\u{1b}[2J")"},
        {"e\u0301", R"("e\u{301}")"},
        {"日本 x", "\"日本 x\""},
        {"\u00a0", R"("\u{a0}")"},
        {"bad\xff", R"("bad\xff")"},
    };
    for (const auto& c : cases) EXPECT_EQ(quote_argument(c.raw), c.shown) << c.raw;
}

TEST(CommandLine, UsageTextIsEightLinesWithoutFinalNewline) {
    std::string_view usage = usage_text();
    // Seven breaks separate eight lines, as the last line has none.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 7);
    EXPECT_TRUE(usage.starts_with("Usage: nembra\n       nembra <path>\n"));
    EXPECT_TRUE(usage.ends_with("Use -- before literal paths beginning with a dash."));
}

TEST(LaunchTarget, OperandResolvesToFileOrDirectory) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("nembra-cli-" + std::to_string(platform::current_process_id())
);
    fs::create_directories(dir / "sub");
    fs::path missing = "new.txt";
    fs::path sub = "sub";
    fs::path empty = "";

    auto none = launch_target_for(nullptr, dir);
    EXPECT_EQ(std::get<LaunchDirectory>(none).root, dir);

    // new.txt is never created: a missing path still counts as a file to open, with its parent as
    // the root.
    auto file = std::get<LaunchFile>(launch_target_for(&missing, dir));
    EXPECT_EQ(file.path, dir / "new.txt");
    EXPECT_EQ(file.root, dir);

    EXPECT_EQ(std::get<LaunchDirectory>(launch_target_for(&sub, dir)).root, dir / "sub");
    EXPECT_TRUE(std::holds_alternative<LaunchDirectory>(launch_target_for(&empty, dir)));

    // Absolute in the system's own form: from the root ("/" here, a drive's on Windows).
    const fs::path absolute = dir.root_path() / "nonexistent-nembra" / "x.rs";
    auto abs = std::get<LaunchFile>(launch_target_for(&absolute, dir));
    EXPECT_EQ(abs.path, absolute);
    EXPECT_EQ(abs.root, dir.root_path() / "nonexistent-nembra");
    fs::remove_all(dir);
}

TEST(LaunchTarget, VerbatimOperandNamesThePlainPath) {
    // `\\?\C:\x` is C:\x where `\` separates, never joined onto the base; elsewhere it is a
    // relative name like any other.
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path();
    const fs::path absolute = base.root_path() / "nonexistent-nembra" / "x.rs";
    const fs::path verbatim = platform::text_path(std::string(R"(\\?\)") + platform::path_text(absolute));
    // True where a backslash separates path parts; only there is the prefix dropped.
    const bool windows_forms = platform::path_separators.find('\\') != std::string_view::npos;
    EXPECT_EQ(resolve_cli_path(verbatim, base), windows_forms ? absolute : base / verbatim);
    EXPECT_EQ(resolve_cli_path(absolute, base), absolute);
}

}  // namespace
}  // namespace nembra::app
