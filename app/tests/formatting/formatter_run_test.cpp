/*
 * Runs real child processes through run_format_request and checks the result or the exact error
 * text. A test writes shell scripts with FormatterDir, turns them into a request with
 * request_with, and gets the outcome back synchronously from run; error_text makes either outcome
 * comparable as a string. Scripts that must be traced afterwards write their process id to a file
 * in the same directory, which written_pid reads back. The last test uses installed formatters in
 * place of scripts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "app/src/formatting/formatter_executor.hpp"
#include "app/tests/formatting/formatting_fixture.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/file_modes.hpp"

namespace nembra::app::formatting {
namespace {

using namespace std::chrono_literals;
using test::FormatterDir;
namespace fs = std::filesystem;
using L = core::Language;

// Each call makes a separate shared flag, so raising one cannot cancel another request.
CancelFlag flag(bool value = false) { return std::make_shared<std::atomic<bool>>(value); }

// The order of the vector becomes the order of the language's list, which is the order in which
// formatters are tried. Definitions are stored apart from the names, so a test can remove one and
// leave its name listed.
FormatRequest request_with(std::vector<std::pair<std::string, FormatterDefinition>> formatters, std::string text,
                           L language = L::Bash) {
    FormatRequest request;
    // An arbitrary but fixed identity; the first test expects to find the same one in the result.
    request.identity = {core::BufferId{7}, 3, 1};
    request.language = language;
    request.scope = format_scope::WholeBuffer{};
    request.text = std::move(text);
    for (auto& [name, definition] : formatters) {
        request.lists[language].push_back(name);
        request.definitions.emplace(name, std::move(definition));
    }
    return request;
}

FormatJobResult run(FormatRequest request) { return run_format_request(std::move(request), flag(), flag()); }

// An unexpected success becomes text too, so a comparison with an expected error fails showing the
// output, and error() is not called on a result that holds a value.
std::string error_text(const FormatJobResult& result) {
    return result ? "no error: " + result->text : format_error_text(result.error());
}

TEST(FormatterRun, OutputOfAFormatterThatSucceedsIsTheResult) {
    // GTEST_SKIP returns from the function it stands in, so this belongs in the test body, ahead
    // of the first script.
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    auto result = run(request_with({{"upper", dir.formatter("upper", "tr a-z A-Z\n")}}, "echo hi\n"));
    ASSERT_TRUE(result) << error_text(result);
    EXPECT_EQ(result->text, "ECHO HI\n");
    EXPECT_EQ(result->formatter, "upper");
    EXPECT_EQ(result->identity, (FormatRequestIdentity{core::BufferId{7}, 3, 1}));

    // Blank lines may format to nothing at all.
    auto blank = run(request_with({{"silent", dir.formatter("silent", "cat >/dev/null\n")}}, "\n \n\t\n"));
    // Empty output is accepted because the input is white space only. The same script given "echo
    // hi" ends in an error in the next test.
    ASSERT_TRUE(blank) << error_text(blank);
    EXPECT_EQ(blank->text, "");
}

// Each of these ends in a fixed error text; `{}` stands for the script's path.
TEST(FormatterRun, FaultyFormattersEndInTheirError) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    // Most bodies drain stdin with cat first, so that the input is written in full and the fault
    // under test is the one reported. The closes-stdin case does the reverse: its 4 MiB input is
    // far more than a pipe holds, so the write is still under way when the script closes its end.
    struct Case {
        std::string name;
        std::string body;
        std::string input;
        // For stderr, runs of white space shrink to one space and the line end is dropped:
        // "error:\n\n  bad  input\n" gives "error: bad input". A leading newline leaves a space,
        // hence two after the colon in blank-first, and the escape byte becomes U+FFFD. Of 20000
        // bytes, 16384 are kept before the ellipsis. The stdout limit is 1048576 bytes for a
        // one-byte input, but 4 * 1048576 = 4194304 for an input of 1 MiB.
        std::string expected;
        uint64_t timeout_ms = 10000;
    } cases[] = {
        {"status", "cat >/dev/null; printf 'error:\\n\\n  bad  input\\n' >&2; exit 2\n", "x",
         "formatter status ({}) exited with status 2: error: bad input"},
        {"blank-first", "cat >/dev/null; printf '\\nfirst\\tline\\033\\n' >&2; exit 1\n", "x",
         "formatter blank-first ({}) exited with status 1:  first line\xEF\xBF\xBD"},
        {"chatty", "cat >/dev/null; head -c 20000 /dev/zero | tr '\\0' e >&2; exit 1\n", "x",
         "formatter chatty ({}) exited with status 1: " + std::string(16384, 'e') + "\u2026"},
        {"latin1", "cat >/dev/null; printf 'caf\\351\\n'\n", "x", "formatter latin1 ({}) returned invalid UTF-8"},
        {"gigabyte", "head -c 1000000000 /dev/zero\n", "x",
         "formatter gigabyte ({}) exceeded the 1048576-byte stdout limit"},
        {"four-times", "cat >/dev/null; head -c 20000000 /dev/zero\n", std::string(1 << 20, 'a'),
         "formatter four-times ({}) exceeded the 4194304-byte stdout limit"},
        {"closes-stdin", "exec 0<&-; echo done\n", std::string(4 << 20, 'a'),
         "formatter closes-stdin ({}) stdin write failed: Broken pipe (os error 32)"},
        {"sleeper", "sleep 30\n", "x", "formatter sleeper ({}) timed out after 300 ms", 300},
        {"silent", "cat >/dev/null\n", "echo hi\n", "formatter silent ({}) printed nothing for a buffer with text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto definition = dir.formatter(c.name, c.body, {}, c.timeout_ms);
        std::string expected = c.expected;
        // Each expected text must contain "{}": without it find gives npos and replace throws.
        expected.replace(expected.find("{}"), 2, definition.command);
        auto start = std::chrono::steady_clock::now();
        auto result = run(request_with({{c.name, definition}}, c.input));
        // Half the default limit of 10 s, so a fault noticed only by timing out fails here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        ASSERT_FALSE(result);
        EXPECT_EQ(error_text(result), expected);
    }
}

// A formatter that hangs with children, one of which ignores SIGTERM and one of which left for
// a session of its own: at the limit no process of its tree is left.
TEST(FormatterRun, TimeOutKillsTheWholeProcessTree) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    // The script waits on its children and so is still running at the 1000 ms limit, which must
    // also be long enough for the setsid child to start. That child writes its pid under a
    // temporary name and renames it, so "escaped" never exists without its number; exec then keeps
    // the pid for the sleep.
    auto definition = dir.formatter("tree",
                                    "echo $$ > \"$DIR/group\"\n"
                                    "sh -c \"trap '' TERM; sleep 30\" &\n"
                                    "sleep 30 &\n"
                                    "setsid sh -c 'echo $$ > \"$DIR/escaped.tmp\"; mv \"$DIR/escaped.tmp\" "
                                    "\"$DIR/escaped\"; exec sleep 30' &\n"
                                    "wait\n",
                                    {}, 1000);
    auto result = run(request_with({{"tree", definition}}, "x"));
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<format_error::TimedOut>(result.error())) << error_text(result);
    const long group = dir.written_pid("group");
    // written_pid gives 0 when the file is missing or holds no number.
    ASSERT_GT(group, 0);
    EXPECT_TRUE(test::group_ends_soon(group));
    // After setsid this process is no longer in the script's group, so the check above does not
    // cover it.
    const long escaped = dir.written_pid("escaped");
    ASSERT_GT(escaped, 0) << "the escaping grandchild did not start within the time limit";
    EXPECT_TRUE(platform::test_support::ends_soon(escaped));
    // Should the expectation above fail, this keeps the sleep from outliving the test.
    platform::test_support::send_signal(escaped, platform::test_support::Signal::Kill);
}

// A formatter that exits normally but leaves a child behind: the child is killed so that the
// pipes close, also one that escaped into a session of its own while holding stdout open.
TEST(FormatterRun, LeftoverDescendantsAreEndedOrReported) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    // The background child inherits stdout and ignores SIGTERM. Left alone it would hold the pipe
    // open for 30 s, well past the default limit of 10 s.
    auto leftover = dir.formatter("leftover",
                                  "echo $$ > \"$DIR/group\"\n"
                                  "sh -c \"trap '' TERM; sleep 30\" &\n"
                                  "cat\n");
    auto result = run(request_with({{"leftover", leftover}}, "kept\n"));
    ASSERT_TRUE(result) << error_text(result);
    EXPECT_EQ(result->text, "kept\n");
    EXPECT_TRUE(test::group_ends_soon(dir.written_pid("group")));

    // The loop keeps the script alive until the child has written its pid from the new session.
    // Otherwise the script could exit before the escape, and the child would still be in its
    // group.
    auto escaped = dir.formatter("escaped",
                                 "cat; setsid sh -c 'echo $$ >\"$DIR/out.tmp\"; mv \"$DIR/out.tmp\" \"$DIR/out\"; "
                                 "exec sleep 30' &\n"
                                 "while [ ! -e \"$DIR/out\" ]; do sleep 0.01; done\n");
    result = run(request_with({{"escaped", escaped}}, "x"));
    ASSERT_TRUE(result) << error_text(result);
    EXPECT_EQ(result->text, "x");
    EXPECT_TRUE(platform::test_support::ends_soon(dir.written_pid("out")));
}

TEST(FormatterRun, CancellingStopsTheRunningFormatter) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    auto definition = dir.formatter("slow", "echo $$ > \"$DIR/group\"; sleep 30\n");
    auto cancel = flag();
    // Waiting for the pid file makes sure the script is running when the flag goes up; a flag
    // raised earlier gives the other message, checked at the end.
    std::thread canceller([&] {
        while (dir.written_pid("group") == 0) std::this_thread::sleep_for(5ms);
        cancel->store(true);
    });
    auto result = run_format_request(request_with({{"slow", definition}}, "x"), cancel, flag());
    // Joined before the first ASSERT, which may return: destroying a joinable std::thread ends the
    // program.
    canceller.join();
    ASSERT_FALSE(result);
    EXPECT_EQ(error_text(result), "formatter slow (" + definition.command + ") was cancelled");
    EXPECT_TRUE(test::group_ends_soon(dir.written_pid("group")));

    // With the flag already up no formatter is started, so the error names none.
    result = run_format_request(request_with({{"slow", definition}}, "x"), flag(true), flag());
    EXPECT_EQ(error_text(result), "formatting request was cancelled");
}

TEST(FormatterRun, UnusableFormattersArePassedOverInOrder) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    fs::path plain = dir.path() / "plain";
    std::ofstream(plain) << "not a program";
    (void)platform::test_support::set_permission_bits(plain, 0644);

    // script() sets the run permission, and rewriting the file keeps it. The file therefore counts
    // as executable, and the failure comes only at launch, from the interpreter that does not
    // exist.
    fs::path no_interpreter = dir.script("bad", "");
    std::ofstream(no_interpreter) << "#!/nonexistent/interpreter\n";
    auto request = request_with({{"ghost", FormatterDefinition{}},
                                 {"missing", FormatterDefinition{"nembra-no-such-formatter", {}, std::nullopt, 1000}},
                                 {"plain", FormatterDefinition{plain.string(), {}, std::nullopt, 1000}},
                                 {"bad", FormatterDefinition{no_interpreter.string(), {}, std::nullopt, 1000}}},
                                "x");
    // The name stays in the list without a definition, which the error shows as <undefined>.
    request.definitions.erase("ghost");
    auto result = run(std::move(request));
    EXPECT_EQ(error_text(result),
              "no configured formatter is available for bash: ghost (<undefined>): formatter definition is missing; "
              "missing (nembra-no-such-formatter): \"nembra-no-such-formatter\" was not found on PATH; install it or "
              "configure an absolute command path; plain (" +
                  plain.string() + "): \"" + plain.string() + "\" resolves to " + plain.string() +
                  ", which cannot be launched directly; set its run permission or configure an executable command "
                  "path; bad (" + no_interpreter.string() +
                  "): executable could not be launched: No such file or directory (os error 2)");

    // A formatter that runs and fails ends the request: the next one is not tried.
    request = request_with({{"fails", dir.formatter("fails", "exit 3\n")}, {"upper", dir.formatter("upper", "tr a-z A-Z\n")}},
                           "x");
    // "upper" would have succeeded, so getting the error of "fails" shows that it was not tried.
    EXPECT_EQ(error_text(run(std::move(request))), "formatter fails (" + (dir.path() / "fails").string() +
                                                       ") exited with status 3");
}

TEST(FormatterRun, RangeRequestsUseRangeArgumentsOrFallBack) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    // Both scripts print their arguments, so the result text shows which set was used: range_args
    // replace "whole", they are not added to it.
    auto ranged = dir.formatter("ranged", "cat >/dev/null; echo \"$@\"\n", {"whole"});
    ranged.range_args = std::vector<std::string>{"--lines={range_start_line}:{range_end_line}"};
    auto whole_only = dir.formatter("whole-only", "cat >/dev/null; echo \"$@\"\n", {"whole"});
    FormatRange range{1, 0, 2, 0, 4, 8, 4, 8};
    struct Case {
        FormatScope scope;
        std::string name;
        // Either the output or the error text. Without range_args a selection falls back to
        // formatting the whole buffer, while a current-line request is refused.
        std::string expected;
    } cases[] = {
        {format_scope::Selection{range}, "ranged", "--lines=1:2\n"},
        {format_scope::CurrentLine{range}, "ranged", "--lines=1:2\n"},
        {format_scope::Selection{range}, "whole-only", "whole\n"},
        {format_scope::CurrentLine{range}, "whole-only",
         "no configured formatter is available for bash: whole-only (" + whole_only.command +
             "): current-line formatting requires range_args"},
    };
    for (const auto& c : cases) {
        // The index of the scope tells apart cases that share a formatter name.
        SCOPED_TRACE(c.name + " " + std::to_string(c.scope.index()));
        auto request = request_with({{c.name, c.name == "ranged" ? ranged : whole_only}}, "a\nb\nc\n");
        request.scope = c.scope;
        auto result = run(std::move(request));
        if (result) {
            EXPECT_EQ(result->text, c.expected);
            // Only the selection case of whole-only gets here with a fallback, its current-line
            // case being an error.
            EXPECT_EQ(result->range_fell_back, c.name == "whole-only");
        } else {
            EXPECT_EQ(error_text(result), c.expected);
        }
    }
}

// The formatters users have, where this machine has them.
TEST(FormatterRun, RealFormattersFromTheBuiltInTable) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    struct Case {
        std::string formatter;
        std::string program;
        L language;
        std::string file;
        std::string input;
        std::string expected;
    } cases[] = {
        {"black", "black", L::Python, "t.py", "x = {  'a':1 }\n", "x = {\"a\": 1}\n"},
        {"clang-format", "clang-format", L::Cpp, "t.cpp", "int  main( ){return 0;}\n",
         "int main() { return 0; }\n"},
        {"shfmt", "shfmt", L::Bash, "t.sh", "if true;then\necho  hi\nfi\n", "if true; then\n\techo hi\nfi\n"},
    };
    BuiltinFormatters builtin = builtin_formatters();
    FormatterDir dir;
    int ran = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formatter);
        // A missing program passes over its own case only; the others still run.
        if (!platform::find_program(c.program)) {
            std::printf("skipping %s: %s is not installed\n", c.formatter.c_str(), c.program.c_str());
            continue;
        }
        ++ran;
        FormatRequest request = request_with({{c.formatter, builtin.formatters.at(c.formatter)}}, c.input, c.language);
        // The file is never created: the text travels in the request, and the path only names a
        // place in an empty directory.
        request.path = dir.path() / c.file;
        auto result = run(std::move(request));
        ASSERT_TRUE(result) << error_text(result);
        EXPECT_EQ(result->text, c.expected);
    }
    // Reports a skip when no case ran, since the test would otherwise pass without having checked
    // anything.
    if (ran == 0) GTEST_SKIP() << "none of black, clang-format, shfmt is installed";
}

}  // namespace
}  // namespace nembra::app::formatting
