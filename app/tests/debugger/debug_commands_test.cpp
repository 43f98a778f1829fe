/*
 * Runs debug commands on a DebuggerState without a session and checks the outcome variant that
 * comes back, then the breakpoint store and the profile arguments. A command is given with a
 * folder, the focused file if there is one and a zero-based line; a refusal comes back as Failed
 * with its text. Breakpoint toggles change a map keyed by file, in which different spellings of a
 * path can meet. Profile arguments go from TOML to JSON with their placeholders filled in, or end
 * in an error.
 */
#include <gtest/gtest.h>

#include "app/src/debugger/debug_commands.hpp"
#include "app/src/debugger/debug_profiles.hpp"

namespace nembra::app {
namespace {

using namespace debug_outcome;
namespace dc = debug_command;

// Builds a debugger whose adapters are fixed, lldb and debugpy, while the profiles come from the
// caller. A profile may therefore name an adapter that does not exist, which the tests use. Of two
// profiles with the same name the later one wins.
DebuggerState debugger_with(std::initializer_list<std::tuple<std::string, std::string, DebugRequest>> profiles) {
    std::map<std::string, DebugProfile> map;
    for (const auto& [name, adapter, kind] : profiles) map[name] = DebugProfile{adapter, kind, {}};
    return DebuggerState({{"lldb", {"lldb-vscode-16", {}}}, {"debugpy", {"python3", {"-m", "debugpy.adapter"}}}},
                         std::move(map));
}

// Returns a marker text for any other outcome, so a comparison fails with a readable difference
// instead of throwing.
std::string failure(const DebugCommandOutcome& outcome) {
    const auto* failed = std::get_if<Failed>(&outcome);
    return failed ? failed->text : "<not failed>";
}

TEST(DebugCommands, ListingAndCheckingProfiles) {
    DebuggerState none = debugger_with({});
    EXPECT_EQ(failure(run_debug_command(none, dc::Start{}, "/w", std::nullopt, 0)),
              "no launch debug profiles are configured");
    EXPECT_EQ(failure(run_debug_command(none, dc::Attach{}, "/w", std::nullopt, 0)),
              "no attach debug profiles are configured");

    // The profiles are given out of order, beta before alpha, because the listing is expected
    // sorted by name.
    DebuggerState debugger = debugger_with({{"beta", "lldb", DebugRequest::Launch},
                                            {"alpha", "debugpy", DebugRequest::Launch},
                                            {"near", "lldb", DebugRequest::Attach},
                                            {"lost", "gdb", DebugRequest::Attach}});
    const auto launch = run_debug_command(debugger, dc::Start{}, "/w", std::nullopt, 0);
    ASSERT_TRUE(std::holds_alternative<LaunchProfiles>(launch));
    EXPECT_EQ(std::get<LaunchProfiles>(launch).profiles,
              (std::vector<DebugProfileChoice>{{"alpha", "debugpy"}, {"beta", "lldb"}}));
    const auto attach = run_debug_command(debugger, dc::Attach{}, "/w", std::nullopt, 0);
    ASSERT_TRUE(std::holds_alternative<AttachProfiles>(attach));
    // The list includes lost although its adapter is unknown: listing does not check adapters, and
    // the refusal comes when the profile is chosen.
    EXPECT_EQ(std::get<AttachProfiles>(attach).profiles.size(), 2u);

    // Choosing an attach profile does not attach yet; the outcome asks for a process and carries
    // the profile name along for the next command.
    const auto chosen = run_debug_command(debugger, dc::AttachProfile{"near"}, "/w", std::nullopt, 0);
    ASSERT_TRUE(std::holds_alternative<ChooseProcess>(chosen));
    EXPECT_EQ(std::get<ChooseProcess>(chosen).profile, "near");

    struct Case {
        DebugCommand command;
        std::string text;
    };
    // The texts pin which check answers: alpha exists and has a known adapter but is of the wrong
    // kind, while lost is of the right kind and fails on its adapter.
    const Case refusals[] = {
        {dc::AttachProfile{"nope"}, "unknown debug profile nope"},
        {dc::AttachProfile{"alpha"}, "debug profile alpha is launch, not attach"},
        {dc::StartProfile{"near"}, "debug profile near is attach, not launch"},
        {dc::AttachProfile{"lost"}, "debug profile references unknown adapter gdb"},
        {dc::AttachProcess{"near", 0}, "attach requires a positive process ID"},
        {dc::Control{DebugControl::Continue}, "no debug session is active"},
        {dc::Breakpoint{}, "the focused buffer has no file path"},
    };
    // No file is focused in these calls, which is what makes the Breakpoint command fail.
    for (const Case& c : refusals) EXPECT_EQ(failure(run_debug_command(debugger, c.command, "/w", std::nullopt, 0)), c.text);
    EXPECT_TRUE(std::holds_alternative<ShowPanel>(run_debug_command(debugger, dc::Open{}, "/w", std::nullopt, 0)));
    EXPECT_TRUE(
        std::holds_alternative<EditConfiguration>(run_debug_command(debugger, dc::Profiles{}, "/w", std::nullopt, 0)));
}

TEST(DebugCommands, BreakpointsToggleInTheStoreByFile) {
    DebuggerState debugger = debugger_with({});
    const std::filesystem::path file = "/src/a.rs";
    EXPECT_TRUE(std::holds_alternative<Done>(run_debug_command(debugger, dc::Breakpoint{}, "/w", file, 9)));
    ASSERT_EQ(debugger.breakpoints().size(), 1u);
    EXPECT_EQ(debugger.breakpoints().at(file),
              (std::vector<DebugBreakpoint>{{std::nullopt, file, std::nullopt, 10, false}}));
    EXPECT_EQ(debug_gutter_state(debugger, file).breakpoints.size(), 1u);
    EXPECT_TRUE(debug_gutter_state(debugger, std::filesystem::path("/src/b.rs")).breakpoints.empty());
    run_debug_command(debugger, dc::Breakpoint{}, "/w", file, 9);
    EXPECT_TRUE(debugger.breakpoints().empty());  // the emptied file's key goes too

    // A key naming the same file in another spelling is reused; a resolved line removes too.
    DebugBreakpointMap map;
    map["c:/SRC/A.rs"] = {{12, "c:/SRC/A.rs", std::nullopt, 10, true}};
    std::filesystem::path key;
    // The last argument receives the key the map really uses, which can differ from the path
    // passed in; the lookups below depend on it.
    EXPECT_EQ(toggle_breakpoint_in(map, "C:\\src\\a.rs", 3, &key), BreakpointToggle::Added);
    EXPECT_EQ(key, "c:/SRC/A.rs");
    EXPECT_EQ(map.at(key).front().line, 3u);
    EXPECT_EQ(toggle_breakpoint_in(map, "c:/SRC/A.rs", 12), BreakpointToggle::Removed);
    EXPECT_EQ(map.at(key).size(), 1u);

    // The extended-length prefix, the direction of the slashes and the letter case make no
    // difference for these Windows paths.
    EXPECT_TRUE(debug_paths_match("\\\\?\\C:\\x\\Y.c", "c:/x/y.c"));
    EXPECT_TRUE(debug_paths_match("\\\\?\\UNC\\srv\\share\\f", "//srv/share/F"));
    EXPECT_FALSE(debug_paths_match("/src/a.rs", "/src/b.rs"));
}

TEST(DebugProfiles, ArgumentsExpandPlaceholdersAndRefuseTheRest) {
    const toml::table args = toml::parse(R"(
program = "${workspace}/app"
args = ["${file}", 1, -2, 1.5, true]
when = 1979-05-27T07:32:00Z
[env]
mode = "${workspace}${workspace}"
)");
    auto expanded = expand_debug_arguments(args, "/w", std::optional<std::string>("/w/a.txt"));
    ASSERT_TRUE(expanded) << expanded.error();
    // The JSON keys come out in sorted order whatever the TOML order was. Numbers keep their kind,
    // the date becomes a string, nested tables are expanded too, and both placeholders in one
    // string are replaced.
    EXPECT_EQ(expanded->dump(), R"({"args":["/w/a.txt",1,-2,1.5,true],"env":{"mode":"/w/w"},"program":"/w/app","when":"1979-05-27T07:32:00Z"})");

    struct Case {
        std::string toml;
        std::string error;
    };
    const Case refusals[] = {
        {"a = '${file}'", "debug profile uses ${file}, but the focused buffer has no path"},
        {"a = '${cwd}'", "debug argument contains an unsupported placeholder: ${cwd}"},
        {"a = '${workspace}/${home}'", "debug argument contains an unsupported placeholder: ${workspace}/${home}"},
        {"a = nan", "debug argument contains a non-finite number"},
        {"a = [[-inf]]", "debug argument contains a non-finite number"},
    };
    for (const Case& c : refusals) {
        // No file is focused here, so the file placeholder has nothing to stand for; the nested
        // array in the last case shows that values are checked at every depth.
        auto result = expand_debug_arguments(toml::parse(c.toml), "/w", std::nullopt);
        ASSERT_FALSE(result) << c.toml;
        EXPECT_EQ(result.error(), c.error);
    }
}

}  // namespace
}  // namespace nembra::app
