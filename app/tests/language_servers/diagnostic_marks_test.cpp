// The gutter and status-line view of published diagnostics: sorted by line, only the protocol's
// four severities drawn, counts of errors and warnings, and a pane's share found by its lines.
#include <gtest/gtest.h>

#include "app/src/language_servers/diagnostic_marks.hpp"
#include "app/src/language_servers/language_server_indicator.hpp"

namespace nembra::app {
namespace {

// Takes the raw protocol number, so tests can pass a missing severity or one outside 1 to 4.
core::Diagnostic with_severity(std::optional<std::int64_t> severity) {
    core::Diagnostic d;
    d.severity = severity;
    return d;
}

TEST(DiagnosticMarks, SortedByLineWithTheProtocolsSeveritiesAndCounts) {
    const core::Diagnostic published[] = {with_severity(2), with_severity(1), with_severity(0),
                                          with_severity(5), with_severity(std::nullopt), with_severity(4),
                                          with_severity(1)};
    const std::uint64_t lines[] = {9, 3, 3, 0, 7, 3, 12};
    const BufferDiagnosticMarks built = build_diagnostic_marks(published, lines);
    const std::vector<DiagnosticMark> expected{{0, std::nullopt}, {3, 1}, {3, std::nullopt}, {3, 4},
                                               {7, std::nullopt}, {9, 2}, {12, 1}};
    ASSERT_EQ(built.marks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(built.marks[i].start_line, expected[i].start_line) << i;
        EXPECT_EQ(built.marks[i].severity, expected[i].severity) << i;
    }
    EXPECT_EQ(built.counts.errors, 2u);
    EXPECT_EQ(built.counts.warnings, 1u);
}

TEST(DiagnosticMarks, APaneTakesOnlyTheMarksOfItsLines) {
    std::vector<core::Diagnostic> published(100000, with_severity(1));
    std::vector<std::uint64_t> lines(published.size());
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = i / 4;  // four on each of 25,000 lines
    const BufferDiagnosticMarks built = build_diagnostic_marks(published, lines);
    EXPECT_EQ(built.counts.errors, 100000u);
    struct Case {
        std::uint64_t first, end;
        std::size_t count;
    } cases[] = {{0, 40, 160}, {24990, 25040, 40}, {25000, 25040, 0}, {7, 7, 0}, {7, 8, 4}};
    for (const Case& c : cases) {
        auto shown = marks_on_lines(built.marks, c.first, c.end);
        EXPECT_EQ(shown.size(), c.count) << c.first;
        // The count alone could match with marks from the wrong lines, so each one is checked
        // against the range.
        for (const DiagnosticMark& m : shown) EXPECT_TRUE(m.start_line >= c.first && m.start_line < c.end);
    }
}

TEST(LanguageServerIndicator, OffMissingAndBrokenServers) {
    core::LspManager manager;
    // Goes by extension alone, so the paths below need not exist on disk.
    manager.detect_language = [](const std::filesystem::path& p) {
        return p.extension() == ".cpp" ? core::Language::Cpp
               : p.extension() == ".rs" ? core::Language::Rust
                                        : core::Language::PlainText;
    };
    manager.configured_servers[core::Language::Cpp] = {"clangd", {}, "cpp", "cpp"};
    // Has no path, so there is no file to take a language from.
    core::Buffer scratch = core::Buffer("x");
    core::Buffer text = core::Buffer("x");
    text.path = "/p/notes.txt";
    core::Buffer rust = core::Buffer("x");
    rust.path = "/p/main.rs";
    core::Buffer cpp = core::Buffer("x");
    cpp.path = "/p/main.cpp";
    EXPECT_EQ(language_server_indicator(manager, scratch), IndicatorState::Off);
    EXPECT_EQ(language_server_indicator(manager, text), IndicatorState::Off);
    EXPECT_EQ(language_server_indicator(manager, rust), IndicatorState::Off);  // no server configured
    // A server is configured, but there is neither a connection nor a probe result for it yet.
    EXPECT_EQ(language_server_indicator(manager, cpp), IndicatorState::Attention);
    manager.connections.insert_or_assign(core::Language::Cpp, core::LspFailed{"gone"});
    EXPECT_EQ(language_server_indicator(manager, cpp), IndicatorState::Error);
    // The failed connection would report Error by itself, so it is removed to show that a failed
    // probe alone is enough.
    manager.connections.clear();
    manager.probes[core::Language::Cpp].status = core::ProbeFailed{"clangd: not found"};
    EXPECT_EQ(language_server_indicator(manager, cpp), IndicatorState::Error);
}

}  // namespace
}  // namespace nembra::app
