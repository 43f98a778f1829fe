/*
 * Pins how the text of a command line becomes an ExCommand and where that command runs. Parsing
 * always yields a command value: text it cannot accept becomes one of the invalid alternatives,
 * which keeps the offending text so that ex_command_error_message can quote it. From a parsed
 * command, ex_command_row leads back to a table row, whose editor and loop parts and from_alias
 * flag say who carries it out. The catalog tests at the end check the list offered for completion
 * against the same parser.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/src/keys/ex_command.hpp"

namespace nembra::app {
namespace {

using core::Language;
using namespace debug_command;

// Builds an expected substitute command: entire stands for the %s form and global for the g flag.
SubstituteCommand sub(std::string pattern, std::string replacement, bool entire, bool global) {
    return {std::move(pattern), std::move(replacement), entire, global};
}

// Every row's name means the row's own command, and a command finds its kind's row again.
TEST(ExCommand, EveryRowNameParsesToItsCommand) {
    std::set<std::string> names;
    for (const ExCommandRow& row : ex_command_rows()) {
        // Parsing goes from a name to one command, so a name listed twice would leave one of its
        // rows unreachable by name.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        const ExCommand parsed = parse_ex_command(row.name);
        if (row.command) {
            EXPECT_EQ(parsed, *row.command) << row.name;
            // Blanks around the command are dropped before matching, a tab included.
            EXPECT_EQ(parse_ex_command("  " + row.name + "\t"), *row.command) << row.name;
            // The row found is the one for the command's kind and need not be the row being
            // visited, since several names can share a kind, such as "syntax text" and "syntax
            // rust". That is why the parts are compared and not the pointers: rows of one kind
            // must agree on where they run.
            const ExCommandRow* kind = ex_command_row(parsed);
            ASSERT_NE(kind, nullptr) << row.name;
            EXPECT_EQ(kind->editor, row.editor) << row.name;
            EXPECT_EQ(kind->loop, row.loop) << row.name;
            EXPECT_EQ(kind->from_alias, row.from_alias) << row.name;
        } else {
            EXPECT_TRUE(row.stem) << row.name;  // only a stem needs its argument
            // A stem alone is refused and reported under its own name: "s/" parses to
            // Invalid{"s/"}.
            EXPECT_EQ(parsed, ExCommand{ex::Invalid{row.name}}) << row.name;
        }
        // A command runs somewhere; a stem's command is its argument's.
        EXPECT_NE(row.editor == nullptr && row.loop == nullptr, row.command.has_value()) << row.name;
        // A row barred from aliases must have a loop part, so a command that runs only in the
        // editor part can be used from an alias. runs_in below relies on this.
        EXPECT_TRUE(row.from_alias || row.loop != nullptr) << row.name;
    }
}

TEST(ExCommand, ExactNames) {
    struct Case {
        std::string_view text;
        ExCommand command;
    };
    // Commands with an optional argument parse without it to nullopt, as "vsp" and "lsp update"
    // do. "debug stop" maps to the Disconnect control, so the word typed and the enumerator
    // differ. The last row shows that trimming covers Unicode blanks as well, here an ideographic
    // space before w and a line separator after it.
    const Case cases[] = {
        {"q!", ex::Quit{true}},
        {"vsp", ex::Split{true, std::nullopt}},
        {"eol crlf", ex::Eol{EolChoice::Crlf}},
        {"syntax text", ex::Syntax{SyntaxChoice::text()}},
        {"syntax gitattributes", ex::Syntax{SyntaxChoice::of(Language::GitAttributes)}},
        {"clarity", ex::AiTextAction{AiTextAction::ClaritySuggestion}},
        {"relpath", ex::CopyPath{false}},
        {"hunks", ex::Hunks{}},
        {"lsp update", ex::LspUpdate{std::nullopt}},
        {"debug attach", ex::Debug{Attach{}}},
        {"debug step-out", ex::Debug{Control{DebugControl::StepOut}}},
        {"debug stop", ex::Debug{Control{DebugControl::Disconnect}}},
        {"  q!\t", ex::Quit{true}},
        {"\u3000w\u2028", ex::Write{}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_ex_command(c.text), c.command) << c.text;
}

// Covers commands that take an argument, plus bare numbers. The alternatives differ in what they
// keep: Invalid holds the whole trimmed command, while InvalidEolArgument, InvalidSyntaxArgument
// and InvalidSubstituteFlags hold just the part that was refused.
TEST(ExCommand, ArgumentFormsAndLineNumbers) {
    struct Case {
        std::string_view text;
        ExCommand command;
    };
    // Blanks before an argument are treated differently per command. "syntax  rust" skips both,
    // but eol removes one and compares the rest exactly, so "eol  lf" is refused with " lf". Paths
    // lose their leading blanks and keep inner ones, as in "/tmp/a b.txt", whereas a name for lsp
    // or debug must be a single word. A process id must fit 32 bits and not be zero: 4294967295
    // passes and 4294967296 does not. A line number may have a plus sign and must fit 64 bits;
    // zero is accepted.
    const Case cases[] = {
        {"lsp install clangd", ex::LspInstall{"clangd"}},
        {"lsp install  clangd ", ex::LspInstall{"clangd"}},
        {"lsp install a b", ex::Invalid{"lsp install a b"}},
        {"lsp update pyright", ex::LspUpdate{"pyright"}},
        {"lsp update a b", ex::Invalid{"lsp update a b"}},
        {"lsp uninstall x", ex::LspUninstall{"x"}},
        {"lsp uninstall x y", ex::Invalid{"lsp uninstall x y"}},
        {"eol  lf", ex::InvalidEolArgument{" lf"}},
        {"eol CRLF", ex::InvalidEolArgument{"CRLF"}},
        {"eol lf crlf", ex::InvalidEolArgument{"lf crlf"}},
        {"syntax rust", ex::Syntax{SyntaxChoice::of(Language::Rust)}},
        {"syntax  rust", ex::Syntax{SyntaxChoice::of(Language::Rust)}},
        {"syntax  auto", ex::Syntax{SyntaxChoice::automatic()}},
        {"syntax\u00a0text", ex::Invalid{"syntax\u00a0text"}},  // the word must end in a blank
        {"syntax rc", ex::Syntax{SyntaxChoice::of(Language::WindowsResource)}},
        {"syntax gitattributes", ex::Syntax{SyntaxChoice::of(Language::GitAttributes)}},
        {"syntax Rust", ex::InvalidSyntaxArgument{"Rust"}},
        {"syntax shellscript", ex::InvalidSyntaxArgument{"shellscript"}},
        {"syntax rust x", ex::Invalid{"syntax rust x"}},
        {"debug start app", ex::Debug{StartProfile{"app"}}},
        {"debug start a b", ex::Invalid{"debug start a b"}},
        {"debug attach app", ex::Debug{AttachProfile{"app"}}},
        {"debug attach app 4242", ex::Debug{AttachProcess{"app", 4242}}},
        {"debug attach app +7", ex::Debug{AttachProcess{"app", 7}}},
        {"debug attach app 4294967295", ex::Debug{AttachProcess{"app", 4294967295u}}},
        {"debug attach app 4294967296", ex::Invalid{"debug attach app 4294967296"}},
        {"debug attach app 0", ex::Invalid{"debug attach app 0"}},
        {"debug attach app pid", ex::Invalid{"debug attach app pid"}},
        {"debug attach app 1 2", ex::Invalid{"debug attach app 1 2"}},
        {"debug frobnicate", ex::Invalid{"debug frobnicate"}},
        {"sp   notes.txt", ex::Split{false, "notes.txt"}},
        {"vsp /tmp/a b.txt", ex::Split{true, "/tmp/a b.txt"}},
        {"new ../x", ex::New{"../x"}},
        {"%s/\\//-/g", ex::Substitute{sub("/", "-", true, true)}},
        {"s/a/b", ex::Substitute{sub("a", "b", false, false)}},
        {"s/a/b/gi", ex::InvalidSubstituteFlags{"gi"}},
        {"%s/a/b/c", ex::InvalidSubstituteFlags{"c"}},
        {"s/a", ex::Invalid{"s/a"}},
        {"%s//b", ex::Invalid{"%s//b"}},
        {"s/", ex::Invalid{"s/"}},
        {"12", ex::GoToLine{12}},
        {"+12", ex::GoToLine{12}},
        {"0", ex::GoToLine{0}},
        {"18446744073709551615", ex::GoToLine{18446744073709551615u}},
        {"18446744073709551616", ex::Invalid{"18446744073709551616"}},
        {"-3", ex::Invalid{"-3"}},
        {"+", ex::Invalid{"+"}},
        {"12a", ex::Invalid{"12a"}},
        {"1 2", ex::Invalid{"1 2"}},
        {"", ex::Invalid{""}},
        {" \t ", ex::Invalid{""}},
        {"Q", ex::Invalid{"Q"}},
        {"W", ex::Invalid{"W"}},
        {" health now ", ex::Invalid{"health now"}},
        {"spell-errors x", ex::Invalid{"spell-errors x"}},
        {"\xff", ex::Invalid{"\xff"}},
    };
    // The raw text is streamed on failure, since a row is otherwise hard to find in a table of
    // this size.
    for (const Case& c : cases) EXPECT_EQ(parse_ex_command(c.text), c.command) << c.text;
}

// parse_substitute receives what follows "s/" or "%s/", so its input starts directly with the
// pattern. Whether the whole buffer is meant cannot be read from that text and comes in as the
// second argument.
TEST(ExCommand, ParseSubstitute) {
    struct Case {
        std::string_view rest;
        std::optional<SubstituteCommand> command;
    };
    // The first unescaped slash ends the pattern and the next one the replacement; what remains is
    // the flags. In "x\/y/z" the escaped slash becomes a plain one, giving pattern x/y, while
    // other escapes such as \d stay as typed for the regular expression. "a/b//g" fails because
    // its flags are "/g". An empty replacement is allowed and deletes the match, but an empty
    // pattern or a missing second part is refused. Repeating g changes nothing.
    const Case cases[] = {
        {"a/b", sub("a", "b", false, false)},
        {"a/b/g", sub("a", "b", false, true)},
        {"a/", sub("a", "", false, false)},
        {"a/b/", sub("a", "b", false, false)},
        {"a/b/gg", sub("a", "b", false, true)},
        // A flag it cannot honour (confirm, ignore case, ...) refuses the whole command.
        {"a/b/x", std::nullopt},
        {"a/b/c", std::nullopt},
        {"a/b/gi", std::nullopt},
        {"a/b//g", std::nullopt},
        {"a/b/g/more", std::nullopt},
        {"x\\/y/z", sub("x/y", "z", false, false)},
        {"\\d+\\b/#", sub("\\d+\\b", "#", false, false)},
        {"a/b\\", sub("a", "b\\", false, false)},
        {"a", std::nullopt},
        {"/b", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_substitute(c.rest, false), c.command) << c.rest;
    // The dereference is sound because "a/b" is the first accepted row of the table above.
    EXPECT_TRUE(parse_substitute("a/b", true)->entire_buffer);
}

TEST(ExCommand, ErrorMessages) {
    // The message quotes the trimmed command, so the blanks around frob are gone. For empty input
    // nothing follows the colon but its blank.
    EXPECT_EQ(ex_command_error_message(parse_ex_command("  frob  ")),
              "E492: Not an editor command: frob");
    EXPECT_EQ(ex_command_error_message(parse_ex_command("")), "E492: Not an editor command: ");
    // Both blanks survive in the message, because the refused argument is kept as " LF" and
    // printed after "eol ".
    EXPECT_EQ(ex_command_error_message(parse_ex_command("eol  LF")),
              "E474: Invalid argument: eol  LF (expected lf or crlf)");
    // The list of languages is part of the expected text, so adding or reordering a syntax choice
    // changes this message.
    EXPECT_EQ(ex_command_error_message(parse_ex_command("syntax Rust")),
              "E474: Invalid argument: syntax Rust (expected one of: text, auto, rust, typescript, "
              "tsx, javascript, groovy, cpp, rc, markdown, toml, json, yaml, python, html, xml, "
              "ini, powershell, bash, env, cmake, css, scss, http, gitignore, gitattributes)");
    EXPECT_EQ(ex_command_error_message(parse_ex_command("%s/a/b/gc")),
              "E: unsupported substitute flags: gc (only g is supported)");
    // nullopt means the command is not an error, which is how a caller tells a valid command from
    // one to report.
    EXPECT_EQ(ex_command_error_message(parse_ex_command("w")), std::nullopt);
}

// Where a row's command runs: the run loop's part, from ':' and aliases or from ':' only, or the
// editor part on the focused buffer and window.
enum class RunsIn : uint8_t { Editor, Loop, LoopColon };

// The loop part is tested first, so a row that has both parts counts as a loop command. from_alias
// needs a look only in that case, since a row without a loop part always allows aliases.
RunsIn runs_in(const ExCommandRow& row) {
    if (row.loop == nullptr) return RunsIn::Editor;
    return row.from_alias ? RunsIn::Loop : RunsIn::LoopColon;
}

TEST(ExCommand, WhereSubmittedCommandsRun) {
    struct Case {
        std::string_view text;
        std::optional<RunsIn> runs_in;  // none: no row, the editor part reports or runs it
    };
    // The same word can land in different places depending on its argument: "eol lf" has a row and
    // goes to the run loop, while "eol x" parses to an invalid alternative that has none. Line
    // numbers and substitutions are valid commands without a row, and they too must not ask for
    // the loop.
    const Case cases[] = {
        {"format", RunsIn::Loop},        {"eol lf", RunsIn::Loop},       {"syntax rust", RunsIn::Loop},
        {"hunks", RunsIn::Loop},         {"spell-errors", RunsIn::Loop}, {"config", RunsIn::Loop},
        {"sp x", RunsIn::LoopColon},     {"new", RunsIn::LoopColon},     {"lsp install", RunsIn::LoopColon},
        {"debug stop", RunsIn::LoopColon}, {"debug start app", RunsIn::LoopColon},
        {"grammar", RunsIn::LoopColon},  {"copilot install", RunsIn::LoopColon},
        {"lsp cancel", RunsIn::LoopColon},
        {"w", RunsIn::Editor},         {"q", RunsIn::Editor},        {"format-line", RunsIn::Editor},
        {"format-on-save", RunsIn::Editor}, {"abspath", RunsIn::Editor},
        {"12", std::nullopt},              {"s/a/b", std::nullopt},          {"eol x", std::nullopt},
        {"syntax x", std::nullopt},        {"nope", std::nullopt},
    };
    for (const Case& c : cases) {
        const ExCommand command = parse_ex_command(c.text);
        const ExCommandRow* row = ex_command_row(command);
        EXPECT_EQ(row ? std::optional(runs_in(*row)) : std::nullopt, c.runs_in) << c.text;
        // The left operand guards the dereference: with no expected row the result is false, so a
        // command without a row must not need the loop.
        EXPECT_EQ(ex_command_needs_loop(command), c.runs_in && *c.runs_in != RunsIn::Editor) << c.text;
    }
}

TEST(ExCommandCatalog, RowsInCompletionOrder) {
    const auto catalog = ex_command_catalog();
    // An ASSERT, because the table below indexes up to entry 67 and would read past a shorter
    // catalog.
    ASSERT_EQ(catalog.size(), 67u);
    struct Row {
        size_t index;  // 1-based
        std::string_view name;
        std::string_view description;
    };
    // A sample of positions in the order completion shows them. A row inserted in the middle moves
    // all that follow it, so the later indices here must then be raised.
    const Row rows[] = {
        {1, "w", "Write buffer"},
        {6, "new", "Open a new buffer in a horizontal split"},
        {16, "syntax text", "Disable syntax coloring for this filename"},
        {17, "syntax rust", "Use Rust syntax coloring for this filename"},
        {22, "syntax cpp", "Use C/C++ syntax coloring for this filename"},
        {34, "syntax env", "Use dotenv syntax coloring for this filename"},
        {35, "syntax gitignore", "Use Gitignore syntax coloring for this filename"},
        {36, "syntax gitattributes", "Use Git attributes syntax coloring for this filename"},
        {37, "syntax cmake", "Use CMake syntax coloring for this filename"},
        {40, "syntax http", "Use HTTP syntax coloring for this filename"},
        {41, "grammar", "Improve selected text grammar"},
        {60, "lsp cancel", "Cancel the running managed install"},
        {64, "debug attach", "Pick a profile and process, or attach to a PID"},
        {66, "s/", "Substitute on current line"},
        {67, "%s/", "Substitute in entire buffer"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(catalog[r.index - 1].name, r.name) << r.index;
        EXPECT_EQ(catalog[r.index - 1].description, r.description) << r.index;
    }
    // Every name is a command of its own, except the two substitute stems that need a pattern.
    std::set<std::string> names;
    for (const ExCommandEntry& e : catalog) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        // The two stems are the only names allowed to be Invalid. A stem has no pattern yet, but
        // it is offered so that the user can go on typing after it.
        const bool invalid = std::holds_alternative<ex::Invalid>(parse_ex_command(e.name));
        EXPECT_EQ(invalid, e.name == "s/" || e.name == "%s/") << e.name;
        // An unknown language gives InvalidSyntaxArgument, which the Invalid check above would let
        // through. This one catches a "syntax" entry in the catalog that the parser does not know.
        EXPECT_FALSE(std::holds_alternative<ex::InvalidSyntaxArgument>(parse_ex_command(e.name)))
            << e.name;
    }
}

}  // namespace
}  // namespace nembra::app
