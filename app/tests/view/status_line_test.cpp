/*
 * Checks the bottom row of the editor in two ways: the text helpers on their own, and whole rows
 * drawn into a small frame and compared cell by cell. The expected rows fix the order of the
 * parts, from mode badge, modified marker and indicators to file icon, path and right-aligned
 * text, so a change of width in one part moves the columns that later checks use. The hit test
 * works out its columns apart from drawing, which is why its results are compared with a drawn
 * row. The last test covers redrawing over an earlier row, where a record filled by one call is
 * handed to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/src/view/icon_catalog.hpp"
#include "app/src/view/status_line.hpp"
#include "app/tests/ascii_profile.hpp"
#include "core/src/utf8.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using nembra::testing::row_text;

using nembra::testing::AsciiProfile;

// The unit is picked from the byte count before rounding, so 1048575 stays in K and prints as
// 1024.0K, while one byte more gives 1.0M. The pairs one byte apart pin the rounding: 52428 bytes
// over 1M is just under 1.05 and prints 1.0M, 52429 is just over and prints 1.1M.
TEST(StatusLine, RightTextAndSizes) {
    StatusBufferInfo scratch;
    scratch.crlf = true;
    EXPECT_EQ(status_line_right_text(scratch, {}), " 1:1  CRLF  utf-8  0B ");
    struct Case {
        uint64_t n;
        const char* text;
    };
    for (auto [n, text] : {Case{1023, "1023B"}, Case{1024, "1.0K"}, Case{1048575, "1024.0K"},
                           Case{1048576, "1.0M"}, Case{5 * 1048576 + 104858, "5.1M"},
                           // 1.25K and 1.75K lie halfway: to the even digit, as "{:.1f}" prints them
                           Case{1280, "1.2K"}, Case{1281, "1.3K"}, Case{1792, "1.8K"},
                           Case{3 * 1048576 + 524288 + 52428, "3.5M"}, Case{1048576 + 52428, "1.0M"},
                           Case{1048576 + 52429, "1.1M"}})
        EXPECT_EQ(format_buffer_size(n), text);
    StatusBufferInfo b;
    b.cursor_line = 9;
    b.cursor_column = 3;
    b.len_bytes = 20;
    // Once either count is non-zero both are shown, here 0 errors beside 2 warnings; with both at
    // zero, as for the scratch buffer, the whole part is left out.
    EXPECT_EQ(status_line_right_text(b, {0, 2}), " \uEA87 0 \uEA6C 2  10:4  LF  utf-8  20B ");
    // Nothing takes this object as an argument: while it lives, the same calls answer with plain
    // letters in place of the icon glyphs, so it has to be declared before the text is built.
    AsciiProfile ascii;
    EXPECT_EQ(status_line_right_text(b, {1, 0}), " E:1 W:0  10:4  LF  utf-8  20B ");
}

TEST(StatusLine, DiagnosticCountsBySeverity) {
    // The second value is the severity: 1 counts as an error and 2 as a warning, while 3, 4 and a
    // missing one count as neither. Marks that share a first value are counted separately, so both
    // marks at 0 add to the result.
    const DiagnosticMark marks[] = {{0, 1}, {0, 2}, {4, 2}, {4, 3}, {5, std::nullopt}, {5, 4}, {9, 1}};
    auto c = count_diagnostics(marks);
    EXPECT_EQ(c.errors, 2u);
    EXPECT_EQ(c.warnings, 2u);
}

TEST(StatusLine, AsciiSnapshotWithPathAndHitTest) {
    AsciiProfile ascii;
    Theme theme = build_theme(ThemeId::CatppuccinMocha);
    StatusBufferInfo b;
    b.path = "/work/src/main.rs";
    b.modified = true;
    b.len_bytes = 1536;
    // The input points at the buffer and does not hold it, so the buffer must outlive each draw.
    // The two null pointers stand for no message and no command line, which lets the normal row be
    // drawn.
    StatusLineInput in{Rect{0, 0, 80, 1}, &b, Mode::VisualLine, nullptr, nullptr, {}, std::nullopt, {}};
    in.indicators.language_server = IndicatorState::Ready;
    in.indicators.copilot = IndicatorState::Attention;
    // Attention turns the second indicator into "!", but this one keeps its letter, so the row
    // reads "L | ! | S".
    in.indicators.spelling = IndicatorState::Attention;
    tui::Frame f = tui::new_frame(80, 1);
    render_status_line(f, in, theme);
    EXPECT_EQ(row_text(f),
              " VISUAL LINE  [+] L | ! | S | f /work/src/main.rs          1:1  LF  utf-8  1.5K ");
    EXPECT_EQ(tui::cell_at(f, 1, 0).style.bg, theme.mode_visual_line);
    EXPECT_TRUE(tui::cell_at(f, 1, 0).style.bold);
    EXPECT_EQ(tui::cell_at(f, 14, 0).style.fg, theme.modified_marker);
    EXPECT_EQ(tui::cell_at(f, 18, 0).style.fg, theme.git_added);  // "L", ready

    // The icon sits at 13 + 4 + 13 = 30; the directory (leading space included) follows.
    const auto seg = [&](uint16_t x) { return status_line_segment_at(in.rect, b, in.mode, {}, x, 0); };
    EXPECT_EQ(seg(30), StatusLineSegment::Icon);
    EXPECT_EQ(seg(31), StatusLineSegment::Directory);
    EXPECT_EQ(seg(41), StatusLineSegment::Directory);
    // The leading space and "/work/src/" fill the 11 columns 31 to 41, and "main.rs" the 7 columns
    // 42 to 48, so 49 is already outside the path.
    EXPECT_EQ(seg(42), StatusLineSegment::FileName);
    EXPECT_TRUE(tui::cell_at(f, 42, 0).style.bold);
    EXPECT_EQ(seg(49), StatusLineSegment::None);
    // Column 42 is in the file name, but row 1 lies below the one-row rect.
    EXPECT_EQ(status_line_segment_at(in.rect, b, in.mode, {}, 42, 1), StatusLineSegment::None);
}

// With the icon font: each indicator's own glyph, the spinner while busy, the warning glyph on
// attention (the spelling indicator keeps its own), each in its state's colour; the file icon.
TEST(StatusLine, IconFontIndicatorsAndFileIcon) {
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    StatusBufferInfo b;
    b.path = "/w/a.txt";
    b.len_bytes = 10;
    std::string icon;
    core::append_utf8(icon, file_icon_for_path("/w/a.txt").glyph);
    const std::string right = status_line_right_text(b, {});
    using S = IndicatorState;
    struct Case {
        S ls, copilot, spelling;
        const char* indicators;
    };
    // Off still draws the indicator's glyph and differs by colour alone, and Pending shows the
    // spinner just as Busy does.
    const Case cases[] = {
        {S::Off, S::Ready, S::Error, " \uF085 | \uF4B8 | \U000F04C6 | "},
        {S::Busy, S::Attention, S::Attention, " \u280B | \uF071 | \U000F04C6 | "},
        {S::Attention, S::Pending, S::Ready, " \uF071 | \u280B | \U000F04C6 | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indicators);
        StatusLineInput in{Rect{0, 0, 60, 1}, &b, Mode::Normal, nullptr, nullptr, {}, "\u280B", {c.ls, c.copilot, c.spelling}};
        tui::Frame f = tui::new_frame(60, 1);
        render_status_line(f, in, theme);
        const std::string left = " NORMAL " + std::string(c.indicators) + icon + " /w/a.txt";
        // The left part is 31 columns: 8 for the badge, 13 for the indicators, 1 for the icon and
        // 9 for the path with its space. It is written as a number because left.size() counts
        // bytes and the glyphs take several each; the right text is plain ASCII here, so its size
        // is its width.
        EXPECT_EQ(row_text(f), left + std::string(60 - 31 - right.size(), ' ') + right);
        const S states[3] = {c.ls, c.copilot, c.spelling};
        for (int i = 0; i < 3; ++i) {
            // The badge ends at column 7 and a space follows, so the first glyph is at 9; glyph,
            // space, bar and space make a step of 4, giving 9, 13 and 17.
            const tui::Style& glyph = tui::cell_at(f, static_cast<uint16_t>(9 + 4 * i), 0).style;
            EXPECT_EQ(glyph.fg, states[i] == S::Off     ? theme.separator
                                : states[i] == S::Ready ? theme.git_added
                                : states[i] == S::Error ? theme.git_removed
                                                        : theme.diagnostic_warning);
            EXPECT_EQ(glyph.bold, states[i] == S::Ready);
        }
        // Too narrow for the path: the right text starts after the icon, over the cut glyphs
        // it leaves none half drawn.
        tui::Frame g = tui::new_frame(30, 1);
        in.rect = Rect{0, 0, 30, 1};
        render_status_line(g, in, theme);
        // The right text is 21 columns wide, so in a row of 30 it starts at column 9 and covers
        // the indicators, while the badge in columns 0 to 7 stays whole.
        EXPECT_EQ(row_text(g, 0, 30 - static_cast<uint16_t>(right.size())), right);
        EXPECT_EQ(row_text(g, 0, 0, 8), " NORMAL ");
    }
}

TEST(StatusLine, ScratchBufferCommandLineMessageAndNarrowRows) {
    AsciiProfile ascii;
    Theme theme = build_theme(ThemeId::Terminal);
    StatusBufferInfo scratch;
    StatusLineInput in{Rect{0, 0, 60, 1}, &scratch, Mode::Grep, nullptr, nullptr, {}, std::nullopt, {}};
    tui::Frame f = tui::new_frame(60, 1);
    render_status_line(f, in, theme);
    EXPECT_EQ(row_text(f), " GREP  L | C | S | f [No Name]           1:1  LF  utf-8  0B ");
    EXPECT_EQ(tui::cell_at(f, 1, 0).style.fg, theme.panel_background);  // no palette: no contrast test
    // Without a path no column answers to a click, not even those of the icon and "[No Name]".
    for (uint16_t x = 0; x < 60; ++x)
        EXPECT_EQ(status_line_segment_at(in.rect, scratch, in.mode, {}, x, 0), StatusLineSegment::None);

    std::string message = "Written";
    CommandLineText command{':', "w"};
    // Both are set at once to show that the command line wins over the message.
    in.status_message = &message;
    in.command_line = &command;
    tui::Frame g = tui::new_frame(10, 1);
    in.rect = Rect{0, 0, 10, 1};
    render_status_line(g, in, theme);
    EXPECT_EQ(row_text(g), ":w        ");
    EXPECT_EQ(tui::cell_at(g, 0, 0).style, tui::Style{});

    in.command_line = nullptr;
    in.status_message = nullptr;
    StatusBufferInfo named;
    named.path = "/a/very/long/path/name.txt";
    in.buffer = &named;
    // Badge, indicators and icon take 6 + 13 + 1 = 20 columns and the right text takes 20, so a
    // width of 40 leaves the path none at all.
    in.rect = Rect{0, 0, 40, 1};
    tui::Frame h = tui::new_frame(40, 1);
    render_status_line(h, in, theme);
    // The right text starts right after the icon: the path stops where it starts.
    EXPECT_EQ(row_text(h), " GREP  L | C | S | f 1:1  LF  utf-8  0B ");

    tui::Frame empty = tui::new_frame(5, 1);
    // A rect of width zero must leave the frame untouched, even though the frame itself has cells.
    in.rect = Rect{0, 0, 0, 1};
    render_status_line(empty, in, theme);
    EXPECT_EQ(row_text(empty), "     ");
}

// A row drawn over the last one, from what that one recorded, is the row drawn afresh; when only
// the cursor's position changed and the right text keeps its column, nothing left of it is
// written (a mark put there stays).
TEST(StatusLine, ARowDrawnOverTheLastIsTheRowDrawnAfresh) {
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    const std::string message = "search hit BOTTOM";
    const CommandLineText command{':', "wri"};
    // Holds everything one draw reads, so that a case can change any of it, the theme included,
    // without touching the row drawn before.
    struct Row {
        StatusBufferInfo buffer;
        StatusLineInput in;
        Theme theme;
    };
    // The buffer pointer is left null here, since a pointer to this local row's own buffer could
    // dangle once the row is returned; callers set it on their own copy.
    const auto base = [&] {
        Row row{{}, {}, theme};
        row.buffer.path = "/work/src/main.cpp";
        row.buffer.len_bytes = 4000;
        row.buffer.cursor_line = 41;
        row.buffer.cursor_column = 9;
        row.in = StatusLineInput{Rect{0, 1, 90, 1}, nullptr, Mode::Normal, nullptr, nullptr, {1, 2}, "|", {}};
        row.in.indicators.language_server = IndicatorState::Ready;
        return row;
    };
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the message and the
        // command line are passed in as arguments.
        void (*change)(Row&, const std::string&, const CommandLineText&);
        bool left_kept;  // only the right text can have changed
    };
    const Case cases[] = {
        {"the line", [](Row& r, auto&, auto&) { r.buffer.cursor_line = 42; }, true},
        {"the column", [](Row& r, auto&, auto&) { r.buffer.cursor_column = 12; }, true},
        {"nothing", [](Row&, auto&, auto&) {}, true},
        {"a longer line number", [](Row& r, auto&, auto&) { r.buffer.cursor_line = 141; }, false},
        {"a shorter column", [](Row& r, auto&, auto&) { r.buffer.cursor_column = 0; }, false},
        {"the counts' width", [](Row& r, auto&, auto&) { r.in.diagnostics = {10, 2}; }, false},
        {"the size", [](Row& r, auto&, auto&) { r.buffer.len_bytes = 40; }, false},
        {"the modified marker", [](Row& r, auto&, auto&) { r.buffer.modified = true; }, false},
        {"the mode", [](Row& r, auto&, auto&) { r.in.mode = Mode::Insert; }, false},
        {"an indicator", [](Row& r, auto&, auto&) { r.in.indicators.spelling = IndicatorState::Error; }, false},
        {"a spinner's frame", [](Row& r, auto&, auto&) {
             // The spinner's frame is seen only in a busy or pending indicator, so this case has
             // to make one busy as well.
             r.in.indicators.copilot = IndicatorState::Busy;
             r.in.spinner_frame = "/";
         }, false},
        {"the path", [](Row& r, auto&, auto&) { r.buffer.path = "/work/src/mains.cpp"; }, false},
        {"no path", [](Row& r, auto&, auto&) { r.buffer.path.reset(); }, false},
        {"the panel colour", [](Row& r, auto&, auto&) { r.theme.panel_background = Color::rgb(1, 2, 3); }, false},
        {"the badge colour", [](Row& r, auto&, auto&) { r.theme.mode_normal = Color::rgb(200, 2, 3); }, false},
        {"a message", [](Row& r, const std::string& m, auto&) { r.in.status_message = &m; }, false},
        {"the command line", [](Row& r, auto&, const CommandLineText& c) { r.in.command_line = &c; }, false},
    };
    for (const Case& c : cases) {
        // After a message the frame holds no normal row to build on, so even the cases marked as
        // kept must then be drawn in full.
        for (const bool message_first : {false, true}) {
            Row last = base();
            last.in.buffer = &last.buffer;
            if (message_first) last.in.status_message = &message;
            // Three rows with the status line on the middle one: whole frames are compared at the
            // end, so a write to a neighbouring row fails too.
            tui::Frame frame = tui::new_frame(90, 3);
            std::optional<DrawnStatusRow> drawn;
            render_status_line(frame, last.in, last.theme, &drawn);
            tui::set_cell(frame, 2, 1, tui::Cell{"#", {}});  // a mark left of the right text

            Row next = base();
            next.in.buffer = &next.buffer;
            c.change(next, message, command);
            // Same frame and same record as the first draw: this is the call that may leave cells
            // alone.
            render_status_line(frame, next.in, next.theme, &drawn, true);
            tui::Frame fresh = tui::new_frame(90, 3);
            render_status_line(fresh, next.in, next.theme);
            if (c.left_kept && !message_first) {
                EXPECT_EQ(std::string_view(tui::cell_at(frame, 2, 1).symbol), "#") << c.name;
                // The surviving mark is swapped for the proper cell so that the comparison below
                // can cover the whole frame. In the other cases the mark is not removed here, so
                // the frames are equal only if the second draw wrote over it.
                tui::set_cell(frame, 2, 1, tui::cell_at(fresh, 2, 1));
            }
            EXPECT_TRUE(frame == fresh) << c.name << (message_first ? ", after a message" : "") << "\n"
                                        << row_text(frame, 1) << "\n"
                                        << row_text(fresh, 1);
        }
    }
}

}  // namespace
}  // namespace nembra::app
