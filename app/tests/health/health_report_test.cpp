/*
 * Checks the health report as plain data: inputs go into a `Report`, `build()` turns them into one
 * flat list of rows, and the tests cut that list back into sections and groups to compare text,
 * kind and action. Headings mark the sections, while a language key or service key marks the rows
 * of a group. A long value is wrapped over several rows, so the helpers first collect the pieces
 * and then rebuild the value by undoing the label column and the indent. Nothing is drawn here,
 * and no state is shared between tests.
 */
#include "app/src/health/health_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/src/base/language_catalog.hpp"
#include "app/src/installs/install_commands.hpp"
#include "app/src/installs/recipes.hpp"

namespace nembra::app {
namespace {

using core::Language;
using K = HealthRowKind;
using A = HealthAction;

// `text` with each '/' as the system's own separator: how a path under the home is shown.
std::string native(std::string text) {
    // On POSIX systems this replaces '/' by itself and changes nothing. On Windows the separator
    // is a wide character, hence the cast to char.
    std::ranges::replace(text, '/', static_cast<char>(std::filesystem::path::preferred_separator));
    return text;
}

// The config file lies under the home and the log file outside it, so one report shows both an
// abbreviated and a full path. The state directory is left unset, which gives the "unavailable"
// row. The default width of 100 is above the 80 columns that rows are wrapped to, so the expected
// breaks come from that limit and not from the terminal.
HealthEnvironment environment(std::uint16_t width = 100) {
    HealthEnvironment env;
    env.home = "/home/ada";
    env.config_file = "/home/ada/.config/nembra/config.toml";
    env.log_file = "/var/log/nembra.log";
    env.width = width;
    env.height = 30;
    return env;
}

// Holds the arguments of build_health_report with defaults for a plain start: no servers, no
// Copilot status, Copilot as the prompt provider and no debug configuration. A test changes only
// the fields it is about. A report already built does not follow later changes to the fields, so a
// test must call `build()` again to see them.
struct Report {
    HealthEnvironment env = environment();
    std::vector<core::LspServerStatus> servers;
    std::optional<CopilotStatus> copilot;
    AiProvider provider = AiProvider::Copilot;
    std::optional<claude::ClaudeKeyReport> ai_status;
    DebugConfig debug;

    HealthReport build() const { return build_health_report(env, servers, copilot, provider, ai_status, debug); }
};

// The rows from the heading `name` up to the next heading.
std::vector<HealthRow> section(const HealthReport& rows, std::string_view name) {
    // Kind and text must both match, so a detail row that happens to have the same text as a
    // heading is not taken for one.
    auto at = std::ranges::find_if(rows, [&](const HealthRow& r) { return r.kind == K::Heading && r.text == name; });
    std::vector<HealthRow> out;
    if (at == rows.end()) return out;
    // The increment steps over the heading itself. A missing heading gives an empty list, the same
    // as a heading without rows, so callers that index into the result depend on the section being
    // there.
    for (++at; at != rows.end() && at->kind != K::Heading; ++at) out.push_back(*at);
    return out;
}

// Reduces rows to their text so that a whole section can be compared in one expectation, which
// also catches extra, missing and reordered rows.
std::vector<std::string> texts(const std::vector<HealthRow>& rows) {
    std::vector<std::string> out;
    for (const HealthRow& r : rows) out.push_back(r.text);
    return out;
}

// The value of a group of detail rows, put back together: the label column cut from the first
// row, the indent from the others, the pieces joined by blanks.
std::string value_of(const std::vector<HealthRow>& rows, std::string_view label) {
    // The label column is 4 blanks plus the label padded to 12, or the label and one blank when it
    // is longer. "Rust" gives 4 + 12 = 16, and "Windows resource" with its 16 characters gives 4 +
    // 17 = 21. The label passed in must be the one the row was built with, or the cut falls in the
    // wrong place; substr throws if the row is shorter than the cut. A word broken in the middle
    // comes back with a blank inside it, so this suits values that wrap between words.
    std::string out;
    const std::size_t label_width = 4 + std::max<std::size_t>(label.size() + 1, 12);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string piece = rows[i].text.substr(i == 0 ? label_width : 4);
        out += (i == 0 ? "" : " ") + piece;
    }
    return out;
}

// Wrapping joins the words of a value with one blank each.
std::string single_blanks(std::string text) {
    // Each pass removes one blank of the first pair found, so a run of three takes two passes. The
    // text gets shorter every time, which ends the loop. Expected texts go through this before
    // they are compared with value_of.
    for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
    return text;
}

// Looks only in the LSP section, because the Tree-sitter and Filetypes rows carry a language too.
// One key can give several rows, since each piece of a wrapped value has the tags of the whole;
// they come back in report order, as value_of needs them.
std::vector<HealthRow> rows_of(const HealthReport& rows, Language language, std::string_view key) {
    std::vector<HealthRow> out;
    for (const HealthRow& r : section(rows, "LSP"))
        if (r.language == language && r.row_key == key) out.push_back(r);
    return out;
}

// The Copilot counterpart of rows_of: these rows are told apart by their service key, as their
// language is PlainText. An empty result means that the report leaves this service row out.
std::vector<HealthRow> service_rows(const HealthReport& rows, std::string_view key) {
    std::vector<HealthRow> out;
    for (const HealthRow& r : section(rows, "Copilot"))
        if (r.service_key == key) out.push_back(r);
    return out;
}

// A configured server with the least a report needs. Its presence in `servers` is what makes a
// language count as configured, whatever the source; the probe, connection and counters keep their
// defaults.
core::LspServerStatus server(Language language, core::ServerLaunchSource source = core::launch_source::BuiltIn{}) {
    core::LspServerStatus s;
    s.language = language;
    s.command = "srv";
    s.source = std::move(source);
    return s;
}

// Compares the section as a whole, then the kinds of single rows by index: 3 is the keyboard, 5
// the config file and 6 the state directory. The values start at column 19, two blanks after the
// longest label, "State directory".
TEST(HealthReport, BuildAndRuntimeRowsWithPathsFromTheHome) {
    Report report;
    const HealthReport rows = report.build();
    ASSERT_EQ(rows.front().text, "Build/runtime");
    const std::vector<HealthRow> runtime = section(rows, "Build/runtime");
    EXPECT_EQ(texts(runtime), (std::vector<std::string>{
                                  "  Version          0.18.0",
                                  "  Platform         linux / x86_64",
                                  "  Terminal size    100 x 30",
                                  "  Kitty keyboard   not enabled",
                                  "  Glyph profile    unicode",
                                  "  Config file      " + native("~/.config/nembra/config.toml"),
                                  "  State directory  unavailable",
                                  "  Log file         /var/log/nembra.log",
                              }));
    EXPECT_EQ(runtime[3].kind, K::Warning);
    EXPECT_EQ(runtime[6].kind, K::Warning);
    EXPECT_EQ(runtime[5].kind, K::Ok);
    // Rows that belong to no language carry PlainText, so code that looks rows up by language must
    // expect that value here.
    for (const HealthRow& r : runtime) EXPECT_EQ(r.language, Language::PlainText);

    // Both switches change a text, but only the keyboard row changes its kind as well, from
    // Warning to Ok. The earlier `rows` keeps the old state and is still used for the headings
    // below.
    report.env.keyboard_enhancement = true;
    report.env.ascii_glyphs = true;
    const std::vector<HealthRow> changed = section(report.build(), "Build/runtime");
    EXPECT_EQ(changed[3].text, "  Kitty keyboard   enabled");
    EXPECT_EQ(changed[3].kind, K::Ok);
    EXPECT_EQ(changed[4].text, "  Glyph profile    ascii");

    // The headings are collected from the full list, so this fixes the order of the sections as
    // well as their names. The helper `section` relies on this layout, where a section ends at the
    // next heading.
    const std::vector<std::string> headings = [&] {
        std::vector<std::string> out;
        for (const HealthRow& r : rows)
            if (r.kind == K::Heading) out.push_back(r.text);
        return out;
    }();
    EXPECT_EQ(headings, (std::vector<std::string>{"Build/runtime", "Tree-sitter", "Filetypes", "LSP", "Copilot",
                                                  "AI prompt provider", "Debug adapters", "Optional dependencies"}));
    // The last section has no heading after it, so the last row of the report is also the last row
    // of "Optional dependencies".
    EXPECT_EQ(rows.back().text, "  Clipboard        compiled; runtime checked on first use");
    EXPECT_EQ(rows.back().kind, K::Note);
}

// The home must match by whole path components and not as a string prefix: "/home/adalovelace/x"
// begins with "/home/ada" but stays as it is. The home itself becomes "~/", with or without a
// trailing slash on either side. Without a home nothing is shortened.
TEST(HealthReport, AbbreviatesPathsUnderTheHomeOnly) {
    const std::optional<std::filesystem::path> home = "/home/ada";
    struct Case {
        std::filesystem::path path;
        std::optional<std::filesystem::path> home;
        std::string shown;
    };
    // Not const, as the POSIX-only case is added below. That case passes its length, 14, for ten
    // characters of "/home/ada/", three of "bad" and the single byte 0xFF. The expected
    // \xEF\xBF\xBD is the UTF-8 form of U+FFFD, the replacement character, so the shown text stays
    // valid UTF-8.
    std::vector<Case> cases = {
        {"/home/ada/notes/a.txt", home, native("~/notes/a.txt")},
        {"/home/ada", home, native("~/")},
        {"/home/ada/", home, native("~/")},
        {"/home/ada/x", std::filesystem::path("/home/ada/"), native("~/x")},
        {"/home/adalovelace/x", home, "/home/adalovelace/x"},
        {"/etc/passwd", home, "/etc/passwd"},
        {"/home/ada/x", std::nullopt, "/home/ada/x"},
    };
    // A name of bytes that are not UTF-8 exists only where names are bytes (Windows' are UTF-16).
    if (std::filesystem::path::preferred_separator == '/')
        cases.push_back({std::string("/home/ada/bad\xff", 14), home, "~/bad\xEF\xBF\xBD"});
    for (const Case& c : cases) EXPECT_EQ(abbreviate_home_path(c.path, c.home), c.shown) << c.path;
}

// The grammar section has one row per language in a fixed order, so a new language changes the
// count of 24 and may shift the indexes used here. Names are padded to 12 columns; "Windows
// resource" is longer and pushes its text to the right, with one blank still between them.
TEST(HealthReport, GrammarAndFiletypeRowsForEveryLanguage) {
    const HealthReport rows = Report{}.build();
    const std::vector<HealthRow> grammars = section(rows, "Tree-sitter");
    ASSERT_EQ(grammars.size(), 24u);
    EXPECT_EQ(grammars[0].text, "  Rust         parser: compiled  highlights: compiled");
    EXPECT_EQ(grammars[6].text, "  Windows resource parser: compiled  highlights: compiled");
    EXPECT_EQ(grammars[23].language, Language::GitAttributes);

    const std::vector<HealthRow> types = section(rows, "Filetypes");
    // A language has up to three kinds of Filetypes rows: the document id, the extensions and the
    // exact filenames. A kind with nothing to list is left out, as for Gitignore, which has no
    // extensions. The first XML row of extensions ends at 75 columns because ", .filters" would
    // make it 85; the next row starts under the first extension, and the comma at the break is
    // dropped.
    auto of = [&](Language language) {
        std::vector<std::string> out;
        for (const HealthRow& r : types)
            if (r.language == language) out.push_back(r.text);
        return out;
    };
    EXPECT_EQ(of(Language::Xml),
              (std::vector<std::string>{
                  "  XML          document id: xml",
                  "    extensions: .xml, .csproj, .fsproj, .vbproj, .vcxproj, .props, .targets",
                  "                .filters, .proj, .resx, .ruleset, .nuspec, .vsixmanifest",
              }));
    EXPECT_EQ(of(Language::Bash), (std::vector<std::string>{"  Bash         document id: shellscript",
                                                             "    extensions: .sh, .bash",
                                                             "    exact filenames: .bashrc, .bash_profile"}));
    EXPECT_EQ(of(Language::GitIgnore), (std::vector<std::string>{"  Gitignore    document id: gitignore",
                                                                  "    exact filenames: .gitignore"}));
    // The exact filenames come last within a language, so `back()` reaches them without spelling
    // out the extension rows.
    EXPECT_EQ(of(Language::Groovy).back(), "    exact filenames: Jenkinsfile");
    EXPECT_EQ(of(Language::Cmake).back(), "    exact filenames: CMakeLists.txt");
    for (const HealthRow& r : types) EXPECT_EQ(r.kind, K::Ok);
}

// A support row is made of two parts: what serves the language now, which depends on the source of
// the server, and what a managed install could do, which depends on the recipe and the installed
// version. The action must agree with the second part, because the row's text tells the user what
// Enter would do.
TEST(HealthReport, WhatServesEachLanguageAndWhatAManagedInstallCanDo) {
    // Both results are dereferenced at once, so Rust and Bash must keep a managed recipe for this
    // test to run.
    const ManagedInstallRecipe& rust = *managed_recipe_for_language(Language::Rust);
    const ManagedInstallRecipe& bash = *managed_recipe_for_language(Language::Bash);
    // The Rust cases take the pinned version from the recipe, so they follow a new pin. The Bash
    // update case spells out v5.6.0 and has to be edited when that pin moves.
    const std::string pinned = rust.version;
    // The architecture comes from the host, but the rest of the archive name is fixed to Linux.
    // The same sentence is expected with no server and with an older managed one: without a digest
    // there is neither an install nor an update to offer.
    const std::string rust_unpinned = "rust-analyzer v" + pinned + " is not installable in this build: no pinned "
                                      "digest for rust-analyzer-" + host_install_target().arch + "-unknown-linux-gnu.gz";
    // Clangd has no managed install, so this advice follows the status whether or not a server is
    // active, and the action stays None in both cases.
    const std::string clangd =
        "clangd is distributed with LLVM; install LLVM for your platform, then put clangd on PATH or configure [lsp.cpp]";
    struct Case {
        std::string name;
        Language language;
        std::optional<core::ServerLaunchSource> source;  // none: not configured
        std::string support;
        HealthRowKind kind;
        HealthAction action;
    };
    // An unconfigured language is a Note when it takes custom servers only, but Ok when the build
    // knows a server for it. A managed server counts as this recipe's install only if the recipe
    // name matches: Bash served by "other" is still offered an install. With a matching name the
    // versions decide: equal is up to date, 5.0.0 against 5.6.0 offers an update, a newer one is
    // left alone, and one with a "-beta" suffix is not ordered at all and gets no action.
    const std::vector<Case> cases = {
        {"markdown unconfigured", Language::Markdown, std::nullopt,
         "custom servers only; not configured (use [lsp.markdown])", K::Note, A::None},
        {"groovy configured", Language::Groovy, core::launch_source::UserOverride{},
         "custom server; configured via [lsp.groovy]", K::Ok, A::None},
        {"cpp unconfigured", Language::Cpp, std::nullopt, "clangd; not configured (use [lsp.cpp]); " + clangd, K::Ok,
         A::None},
        {"cpp from the catalogue", Language::Cpp, core::launch_source::BuiltIn{},
         "built-in recipe: clangd; server active (override via [lsp.cpp]); " + clangd, K::Ok, A::None},
        {"powershell unconfigured", Language::Powershell, std::nullopt,
         "custom servers only; not configured (use [lsp.powershell]); PowerShell Editor Services needs an "
         "installation-specific pwsh launch command; install it manually and configure [lsp.powershell] (see "
         "docs/lsp.md)",
         K::Note, A::None},
        {"bash unconfigured", Language::Bash, std::nullopt,
         "bash-language-server; not configured (use [lsp.bash]); managed install available: " + format_recipe_row(bash),
         K::Ok, A::InstallLanguageServer},
        {"bash from another recipe", Language::Bash, core::launch_source::Managed{"other", "1.0.0"},
         "built-in recipe: bash-language-server; server active (override via [lsp.bash]); managed install available: " +
             format_recipe_row(bash),
         K::Ok, A::InstallLanguageServer},
        // Recipes whose downloads have no pinned digest yet offer no install that would fail.
        {"rust unconfigured", Language::Rust, std::nullopt,
         "rust-analyzer; not configured (use [lsp.rust]); " + rust_unpinned, K::Ok, A::None},
        {"cmake unconfigured", Language::Cmake, std::nullopt,
         "CMake Language Server; not configured (use [lsp.cmake]); CMake Language Server v0.1.11 is not installable "
         "in this build: no pinned digest for pygls-1.3.1-py3-none-any.whl, lsprotocol-2023.0.1-py3-none-any.whl, "
         "cattrs-23.2.3-py3-none-any.whl, attrs-23.2.0-py3-none-any.whl, exceptiongroup-1.2.2-py3-none-any.whl, "
         "typing_extensions-4.12.2-py3-none-any.whl",
         K::Ok, A::None},
        {"rust managed, up to date", Language::Rust, core::launch_source::Managed{"rust-analyzer", pinned},
         "built-in recipe: rust-analyzer; server active (override via [lsp.rust]); managed v" + pinned +
             " is up to date",
         K::Ok, A::None},
        {"rust managed, older", Language::Rust, core::launch_source::Managed{"rust-analyzer", "2020-01-01.1"},
         "built-in recipe: rust-analyzer; server active (override via [lsp.rust]); managed v2020-01-01.1 is "
         "installed; " + rust_unpinned,
         K::Ok, A::None},
        {"bash managed, older", Language::Bash, core::launch_source::Managed{"bash-language-server", "5.0.0"},
         "built-in recipe: bash-language-server; server active (override via [lsp.bash]); managed update available: "
         "v5.0.0 -> v5.6.0",
         K::Ok, A::UpdateLanguageServer},
        {"rust managed, newer", Language::Rust, core::launch_source::Managed{"rust-analyzer", "9999-01-01.1"},
         "built-in recipe: rust-analyzer; server active (override via [lsp.rust]); managed v9999-01-01.1 is newer "
         "than this build's pinned v" +
             pinned,
         K::Ok, A::None},
        {"rust managed, a pre-release", Language::Rust, core::launch_source::Managed{"rust-analyzer", "2026-08-17.4-beta"},
         "built-in recipe: rust-analyzer; server active (override via [lsp.rust]); managed v2026-08-17.4-beta cannot "
         "be safely compared with pinned v" +
             pinned,
         K::Ok, A::None},
    };
    for (const Case& c : cases) {
        Report report;
        // Leaving the list empty is what "not configured" means to the report; there is no
        // separate flag.
        if (c.source) report.servers.push_back(server(c.language, *c.source));
        const HealthReport rows = report.build();
        const std::vector<HealthRow> support = rows_of(rows, c.language, "support");
        ASSERT_FALSE(support.empty()) << c.name;
        // The support row is labelled with the display name of the language and not with its key,
        // so value_of needs that name to find the width of the label column.
        const std::string label(language_spec(c.language).display_name);
        EXPECT_EQ(value_of(support, label), single_blanks(c.support)) << c.name;
        // Each wrapped piece must carry the full kind and action. The selection can rest on any of
        // them, and Enter has to do the same on the second piece as on the first.
        for (const HealthRow& r : support) {
            EXPECT_EQ(r.kind, c.kind) << c.name;
            EXPECT_EQ(r.action.action, c.action) << c.name;
            EXPECT_EQ(r.action.language, c.language) << c.name;
            // The terminal is 100 columns wide in this report, so this checks the limit of 80 and
            // not the terminal width.
            EXPECT_LE(r.text.size(), 80u) << c.name;
        }
        // Detail rows only for a configured server.
        EXPECT_EQ(rows_of(rows, c.language, "configured").empty(), !c.source) << c.name;
    }
}

// Each detail row depends on its own input: the source on how the server was launched, the
// executable on the probe, and the connection on the summary state. The cases pair these inputs so
// that each of the four connection states used here appears once with its text and kind.
TEST(HealthReport, TheRowsOfAConfiguredServer) {
    struct Case {
        std::string name;
        core::ServerLaunchSource source;
        core::ExecutableProbeStatus probe;
        core::LspConnectionSummary connection;
        std::string source_text;
        HealthRowKind source_kind;
        HealthAction source_action;
        std::string executable;
        HealthRowKind executable_kind;
        std::string connection_text;
        HealthRowKind connection_kind;
    };
    // The probe's message is expected unchanged as the value of the executable row, so its
    // wording, quotes included, reaches the user as it is.
    const std::string missing = "\"basedpyright-langserver\" was not found on PATH; install it or configure an "
                                "absolute command path";
    // Only a managed server has an action on its source row, the uninstall; a built-in recipe is a
    // Note and a user override a Warning, both without one. A found path is shortened under the
    // home, while "/opt/lsp/basedpyright" is shown in full.
    const std::vector<Case> cases = {
        {"probing, not started", core::launch_source::BuiltIn{}, core::ProbePending{},
         core::LspConnectionSummary::NotStarted, "built-in recipe", K::Note, A::None, "probing...", K::Note,
         "not started", K::Note},
        {"found under the home, starting", core::launch_source::UserOverride{},
         core::ProbeResolved{"/home/ada/bin/basedpyright-langserver"}, core::LspConnectionSummary::Starting,
         "user override", K::Warning, A::None, "found " + native("~/bin/basedpyright-langserver"), K::Ok, "starting...", K::Warning},
        {"managed, ready", core::launch_source::Managed{"basedpyright", "1.39.10"},
         core::ProbeResolved{"/opt/lsp/basedpyright"}, core::LspConnectionSummary::Ready,
         "managed recipe basedpyright v1.39.10", K::Ok, A::UninstallLanguageServer, "found /opt/lsp/basedpyright",
         K::Ok, "ready", K::Ok},
        {"missing, failed", core::launch_source::BuiltIn{}, core::ProbeFailed{missing}, core::LspConnectionSummary::Failed,
         "built-in recipe", K::Note, A::None, missing, K::Error, "failed: the server exited", K::Error},
    };
    for (const Case& c : cases) {
        Report report;
        core::LspServerStatus s = server(Language::Python, c.source);
        s.command = "basedpyright-langserver";
        s.probe = c.probe;
        s.connection = c.connection;
        // Set in every case, but expected only in the Failed one, so a failure text left over from
        // before must not show up in another state.
        s.failure = "the server exited";
        s.open_documents = 2;
        s.diagnostic_count = 17;
        report.servers.push_back(s);
        const HealthReport rows = report.build();
        // The key is also the label of these rows, so it serves both for the lookup and for
        // cutting the label column. The ASSERT returns from the lambda only, which keeps
        // `found[0]` from being read when empty and lets the checks of the other keys go on. Kind
        // and action are read from the first piece of a wrapped value.
        auto check = [&](std::string_view key, const std::string& value, HealthRowKind kind,
                         HealthAction action = A::None) {
            const std::vector<HealthRow> found = rows_of(rows, Language::Python, key);
            ASSERT_FALSE(found.empty()) << c.name << " " << key;
            EXPECT_EQ(value_of(found, key), value) << c.name << " " << key;
            EXPECT_EQ(found[0].kind, kind) << c.name << " " << key;
            EXPECT_EQ(found[0].action.action, action) << c.name << " " << key;
        };
        check("configured", "basedpyright-langserver", K::Ok);
        check("source", c.source_text, c.source_kind, c.source_action);
        check("executable", c.executable, c.executable_kind);
        check("connection", c.connection_text, c.connection_kind);
        check("activity", "2 buffer(s), 17 diagnostic(s)", K::Note);
    }

    // The rows come in this order under the language's support row.
    Report report;
    report.servers.push_back(server(Language::Python));
    std::vector<std::string_view> keys;
    for (const HealthRow& r : section(report.build(), "LSP"))
        if (r.language == Language::Python) keys.push_back(*r.row_key);
    // Only neighbours that are equal are merged. A wrapped value counts once, but a group whose
    // rows were split by another group would leave its key twice and fail the comparison.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string_view>{"support", "configured", "source", "executable", "connection",
                                                   "activity"}));
}

// Calls push_detail_rows directly, so that widths, labels and values can be chosen freely. The
// expected rows are written out in full and not passed through value_of, because the blanks of the
// label column and the indent are the point here.
TEST(HealthReport, DetailRowsWrapToTheTerminalWidthUpToEightyColumns) {
    const HealthRowTags tags{K::Ok, Language::Rust, "support", std::nullopt, {}};
    struct Case {
        std::uint16_t width;
        std::string label;
        std::string value;
        std::vector<std::string> rows;
    };
    // At width 30 the label takes 16 columns and "one two three" 13, which makes 29; " four" would
    // make 34 and moves down. At width 16 the label leaves no room, so the value starts on the
    // next row. At width 3 the indent shrinks to 2 to leave one column, and width 0 still puts one
    // character on a row, so the text is never lost. At width 200 the limit is 80: 80 - 16 = 64
    // characters fit on the first row and 6 follow, although the whole word would fit on an
    // indented row.
    const std::vector<Case> cases = {
        {30, "Rust", "one two three four five six", {"    Rust        one two three", "    four five six"}},
        {0, "Rust", "ab c", {"    Rust        ", "a", "b", "c"}},
        {3, "Rust", "ab", {"    Rust        ", "  a", "  b"}},
        {16, "Rust", "x", {"    Rust        ", "    x"}},
        {40, "Windows resource", "a value", {"    Windows resource a value"}},
        {40, "twelve chars", "v", {"    twelve chars v"}},
        {40, "Rust", "", {"    Rust        "}},
        {200, "Rust", std::string(70, 'x'),
         {"    Rust        " + std::string(64, 'x'), "    " + std::string(6, 'x')}},
    };
    for (const Case& c : cases) {
        HealthReport rows;
        push_detail_rows(rows, c.label, c.value, tags, c.width);
        EXPECT_EQ(texts(rows), c.rows) << c.width << " " << c.value;
        for (const HealthRow& r : rows) {
            // The tags go on every piece, including the label row that stands alone when the value
            // is empty. Lookups by key and language depend on it.
            EXPECT_EQ(r.row_key, "support");
            EXPECT_EQ(r.language, Language::Rust);
        }
    }
}

// The Copilot section has two forms. Without a status there is a single "service" row saying that
// it is disabled; with one, that row goes away and server, account, status and prompt rows
// describe it, each driven by its own field and left out when it has nothing to say.
TEST(HealthReport, CopilotRowsByConnectionAccountAndStatus) {
    Report report;
    std::vector<HealthRow> service = service_rows(report.build(), "service");
    ASSERT_EQ(service.size(), 1u);
    EXPECT_EQ(value_of(service, "service"), "disabled; run :copilot or set [copilot] enabled = true");
    EXPECT_EQ(service[0].kind, K::Note);

    namespace s = copilot_sign_in;
    struct Case {
        CopilotSignInState sign_in;
        std::string account;
        HealthRowKind kind;
        HealthAction action;
    };
    // Only states in which the user can do something carry an action: signed out, a pending device
    // code, and signed in. A device login without an address names the GitHub device page instead,
    // and an account without a name drops the "as ..." part.
    const std::vector<Case> cases = {
        {s::Checking{}, "checking authentication...", K::Warning, A::None},
        {s::SignedOut{}, "signed out; press Enter to sign in", K::Warning, A::CopilotSignIn},
        {s::PendingDeviceLogin{"AB12-CD34", "https://github.com/login/device"},
         "enter code AB12-CD34 at https://github.com/login/device; press Enter to continue sign-in", K::Warning,
         A::CopilotContinueSignIn},
        {s::PendingDeviceLogin{"AB12-CD34", std::nullopt},
         "enter code AB12-CD34 at the GitHub device page; press Enter to continue sign-in", K::Warning,
         A::CopilotContinueSignIn},
        {s::InProgress{}, "waiting for GitHub authorization...", K::Warning, A::None},
        {s::SignedIn{"ada"}, "signed in as ada; press Enter to sign out", K::Ok, A::CopilotSignOut},
        {s::SignedIn{std::nullopt}, "signed in; press Enter to sign out", K::Ok, A::CopilotSignOut},
        {s::Failed{"no network"}, "error: no network", K::Error, A::None},
    };
    for (const Case& c : cases) {
        // No message, no prompt and not busy: with these fields empty the status and prompt rows
        // must be missing, which is checked below along with the service row.
        report.copilot = CopilotStatus{std::nullopt, std::nullopt, copilot_status::Running{}, c.sign_in};
        const HealthReport rows = report.build();
        const std::vector<HealthRow> account = service_rows(rows, "account");
        EXPECT_EQ(value_of(account, "account"), c.account);
        EXPECT_EQ(account[0].kind, c.kind) << c.account;
        EXPECT_EQ(account[0].action.action, c.action) << c.account;
        EXPECT_EQ(account[0].language, Language::PlainText);
        EXPECT_TRUE(service_rows(rows, "service").empty());
        EXPECT_TRUE(service_rows(rows, "status").empty());
        EXPECT_TRUE(service_rows(rows, "prompt").empty());
    }

    struct Server {
        CopilotStatusConnection connection;
        std::string text;
        HealthRowKind kind;
    };
    // The sign-in state is the same in each case, so only the connection can change the server
    // row. The reason of a stopped server is put after "failed: ".
    for (const Server& c : std::vector<Server>{{copilot_status::Starting{}, "starting...", K::Warning},
                                               {copilot_status::Running{}, "ready", K::Ok},
                                               {copilot_status::Stopped{"Copilot Language Server stopped "
                                                                            "unexpectedly"},
                                                "failed: Copilot Language Server stopped unexpectedly", K::Error}}) {
        report.copilot = CopilotStatus{std::nullopt, std::nullopt, c.connection, s::Checking{}};
        const std::vector<HealthRow> row = service_rows(report.build(), "server");
        EXPECT_EQ(value_of(row, "server"), c.text);
        EXPECT_EQ(row[0].kind, c.kind);
    }

    struct Status {
        std::optional<std::string> message;
        bool busy;
        bool command;
        CopilotStatusKind kind;
        std::optional<std::string> text;
        HealthRowKind row_kind;
        HealthAction action;
    };
    // A message is shown with the kind of the status, and being busy only puts "busy: " in front
    // of it. Busy without a message is a Warning even though the status kind is Normal. With
    // neither there is no row, so a command alone has nowhere to appear; with the "Quota" message
    // the same flag gives the row its action.
    const std::vector<Status> statuses = {
        {"Ready", false, false, CopilotStatusKind::Normal, "Ready", K::Ok, A::None},
        {"Indexing", true, false, CopilotStatusKind::Normal, "busy: Indexing", K::Ok, A::None},
        {"Quota", false, true, CopilotStatusKind::Error, "Quota", K::Error, A::CopilotRunStatusCommand},
        {"Slow", false, false, CopilotStatusKind::Warning, "Slow", K::Warning, A::None},
        {"Off", false, false, CopilotStatusKind::Inactive, "Off", K::Warning, A::None},
        {"Odd", false, false, CopilotStatusKind::Unrecognized, "Odd", K::Note, A::None},
        {std::nullopt, true, false, CopilotStatusKind::Normal, "busy", K::Warning, A::None},
        {std::nullopt, false, true, CopilotStatusKind::Normal, std::nullopt, K::Note, A::None},
    };
    for (const Status& c : statuses) {
        report.copilot = CopilotStatus{c.message, std::nullopt, copilot_status::Running{}, s::Checking{}, c.busy,
                                       c.command, c.kind};
        const std::vector<HealthRow> row = service_rows(report.build(), "status");
        // An absent text means that no row is expected; the checks after this read the first row
        // and need one.
        if (!c.text) {
            EXPECT_TRUE(row.empty());
            continue;
        }
        ASSERT_EQ(row.size(), 1u) << *c.text;
        EXPECT_EQ(value_of(row, "status"), *c.text);
        EXPECT_EQ(row[0].kind, c.row_kind) << *c.text;
        EXPECT_EQ(row[0].action.action, c.action) << *c.text;
    }

    // The row only tells that a prompt is open. Neither the question "Allow?" nor the answer "Yes"
    // is repeated in the report.
    report.copilot = CopilotStatus{std::nullopt, CopilotPrompt{std::int64_t{4}, "Allow?", {nlohmann::json{{"title", "Yes"}}}},
                                   copilot_status::Running{}, s::Checking{}};
    const std::vector<HealthRow> prompt = service_rows(report.build(), "prompt");
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_EQ(value_of(prompt, "prompt"), "waiting for a response");
    EXPECT_EQ(prompt[0].kind, K::Warning);
}

// The provider decides which rows follow. For Claude, a missing report is an error and leaves no
// model to name, whereas a report with any key status gives the model row and then the credential
// row. Copilot and Disabled are tested without a report.
TEST(HealthReport, AiProviderRowsForEachProviderAndKeyStatus) {
    namespace k = claude::key_status;
    struct Case {
        AiProvider provider;
        std::optional<claude::ClaudeKeyReport> status;
        std::vector<std::string> rows;
        std::vector<HealthRowKind> kinds;
    };
    // The Copilot source text breaks at 73 columns, since " separate" would make 82. Both pieces
    // are Notes, which is why two values have three kinds.
    const std::vector<Case> cases = {
        {AiProvider::Copilot, std::nullopt,
         {"    provider    copilot",
          "    source      uses the installed Copilot CLI; popup completion uses the", "    separate service above"},
         {K::Ok, K::Note, K::Note}},
        {AiProvider::Disabled, std::nullopt,
         {"    provider    disabled", "    status      prompt actions are disabled by [ai] provider"},
         {K::Note, K::Note}},
        {AiProvider::Claude, std::nullopt,
         {"    provider    claude", "    credential  Claude provider unavailable"},
         {K::Ok, K::Error}},
        {AiProvider::Claude, claude::ClaudeKeyReport{"claude-sonnet-5", k::Checking{}},
         {"    provider    claude", "    model       claude-sonnet-5", "    credential  checking OS keychain"},
         {K::Ok, K::Ok, K::Warning}},
        {AiProvider::Claude, claude::ClaudeKeyReport{"m", k::Available{}},
         {"    provider    claude", "    model       m", "    credential  API key available in OS keychain"},
         {K::Ok, K::Ok, K::Ok}},
        {AiProvider::Claude, claude::ClaudeKeyReport{"m", k::Missing{}},
         {"    provider    claude", "    model       m",
          "    credential  API key missing; copy it and run :claude login"},
         {K::Ok, K::Ok, K::Warning}},
        {AiProvider::Claude, claude::ClaudeKeyReport{"m", k::Failed{"could not access the OS keychain: locked"}},
         {"    provider    claude", "    model       m",
          "    credential  error: could not access the OS keychain: locked"},
         {K::Ok, K::Ok, K::Error}},
    };
    for (const Case& c : cases) {
        Report report;
        report.provider = c.provider;
        report.ai_status = c.status;
        const std::vector<HealthRow> rows = section(report.build(), "AI prompt provider");
        EXPECT_EQ(texts(rows), c.rows);
        std::vector<HealthRowKind> kinds;
        for (const HealthRow& r : rows) kinds.push_back(r.kind);
        // The last text names the failing case, as the provider row alone is the same for all the
        // Claude cases.
        EXPECT_EQ(kinds, c.kinds) << c.rows.back();
    }
}

TEST(HealthReport, DebugAdaptersAndProfilesInNameOrder) {
    Report report;
    // Given with python first, but expected with lldb first, so the rows are ordered by name. Only
    // the command is shown: the arguments "-m debugpy.adapter" do not appear.
    report.debug.adapters = {{"python", {"python3", {"-m", "debugpy.adapter"}}}, {"lldb", {"lldb-vscode-16", {}}}};
    std::vector<HealthRow> rows = section(report.build(), "Debug adapters");
    EXPECT_EQ(texts(rows), (std::vector<std::string>{"    lldb        command: lldb-vscode-16",
                                                     "    python      command: python3",
                                                     "    profiles    none configured; add [debug.profiles.<name>]"}));
    EXPECT_EQ(rows.back().kind, K::Warning);

    // With the adapters cleared, both profiles name an adapter that is not configured and are
    // still Ok, so that kind says nothing about whether the adapter exists. "attach server" has 13
    // characters and overflows the 12-column label, leaving one blank before its value.
    report.debug.adapters.clear();
    report.debug.profiles["test suite"] = DebugProfile{"python", DebugRequest::Launch, {}};
    report.debug.profiles["attach server"] = DebugProfile{"lldb", DebugRequest::Attach, {}};
    rows = section(report.build(), "Debug adapters");
    EXPECT_EQ(texts(rows), (std::vector<std::string>{"    attach server attach via lldb",
                                                     "    test suite  launch via python"}));
    for (const HealthRow& r : rows) EXPECT_EQ(r.kind, K::Ok);
}

}  // namespace
}  // namespace nembra::app
