/*
 * Draws the editor's windows into a frame and works out the geometry and inputs that drawing
 * shares with the cursor and the scrollbar. The console size is cut into an editor area and a
 * status row, the editor area into one rectangle per layout leaf, and the focused leaf gives up
 * its top row when the header is on. Each pane is then gathered from editor, view and service
 * state and rendered, and the status row and popups go over the result. A frame is either drawn
 * whole or over the last one; the second case relies on the records of the header and status rows
 * kept in the view state, so those must match what is on screen.
 */
#include "app/src/loop/window_panes.hpp"

#include <algorithm>
#include <tuple>

#include "app/src/base/language_catalog.hpp"
#include "app/src/completion/completion_loop.hpp"
#include "app/src/copilot/copilot_indicator.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/command_line.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/language_servers/diagnostic_marks.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/outline/breadcrumb_bar.hpp"
#include "app/src/outline/outline_surface.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/spelling/spelling_service.hpp"
#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/state/syntax_overrides.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_highlight.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/pane_render.hpp"
#include "app/src/view/popups.hpp"
#include "app/src/view/status_line.hpp"
#include "core/src/breadcrumbs.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/highlight_cache.hpp"
#include "core/src/layout_geometry.hpp"
#include "core/src/line_columns.hpp"
#include "core/src/markdown/line_rendering.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {


// Copies the start and end pairs into the type the pane's drawing takes. The caller keeps the
// vector alive while panes hold spans into it.
std::vector<ByteRange> yank_ranges_of(const YankHighlight& yank) {
    std::vector<ByteRange> ranges;
    ranges.reserve(yank.ranges.size());
    for (const auto& [start, end] : yank.ranges) ranges.push_back({start, end});
    return ranges;
}

// Through the row counts the mouse drags the thumb by, so the thumb drawn is the one grabbed.
void draw_focused_scrollbar(tui::Frame& frame, const EditorState& editor, ViewState& view,
                            const ServiceState& services, const core::Window& window, Rect pane) {
    // `pane` is the area below the header row, so the track does not run through the header. The
    // window must show a buffer, since the context dereferences it; the drawing loop has checked
    // that by now.
    const PaneContext context = window_pane_context(editor, view, services, window, pane);
    const auto track = pane_scrollbar_geometry(view.scrollbar, window, context);
    if (!track) return;
    // The thumb is passed as an offset within the track, not as a screen row: with the track at
    // row 1 and the thumb at row 5, the offset is 4.
    draw_scrollbar(frame, track->column, track->track_top, track->track_height,
                   static_cast<std::uint16_t>(track->thumb_top - track->track_top), track->thumb_size, editor.theme);
}

// The header row: the file name and the symbols around the cursor. Drawn `over_last` (the frame
// holds the last one, and nothing changed since but the cursor), the row is kept when its crumbs
// would be built from what the last frame's were: the same bar, file name, item list and path.
// Returns whether the row was drawn.
bool draw_header_row(tui::Frame& frame, const EditorState& editor, ViewState& view, const ServiceState& services,
                     const core::Window& window, Rect header, bool over_last) {
    // The inputs are gathered on every call, but the crumbs are built only after the comparison
    // fails, so a cursor move inside the same symbols costs no rebuild.
    const core::BreadcrumbInputs in = window_breadcrumb_inputs(editor, view, services, window, header);
    if (over_last && view.drawn_header_row && core::same_breadcrumbs(*view.drawn_header_row, in)) return false;
    render_breadcrumb_bar(frame, header, core::build_breadcrumbs(in), editor.theme);  // fills the whole row
    // Recorded only when the row is really drawn, so the next comparison is against the cells on
    // screen.
    view.drawn_header_row = core::drawn_breadcrumbs(in);
    return true;
}

// The catalog is turned into completion rows once, on the first call. The span stays valid for the
// rest of the run because the table is static and does not change.
std::span<const ExCommandCompletion> ex_command_completions() {
    static const std::vector<ExCommandCompletion> table = [] {
        std::vector<ExCommandCompletion> rows;
        for (const ExCommandEntry& e : ex_command_catalog()) rows.push_back({e.name, e.description});
        return rows;
    }();
    return table;
}

}  // namespace

// Both must hold: a file listed as rendered is still shown as plain text once its language is no
// longer Markdown.
bool markdown_rendered(const ViewState& state, const core::Buffer& buffer) {
    return buffer.language() == core::Language::Markdown && is_markdown_rendered_file(state.markdown_rendered, buffer);
}

SelectionInputs focused_selection(const EditorState& state) {
    SelectionInputs selection;
    selection.mode = static_cast<std::uint8_t>(state.mode);
    // An unset anchor is passed as byte 0, which is also a real position, so this flag is what
    // tells the two apart.
    selection.anchor_set = state.visual.anchor.has_value();
    selection.anchor = state.visual.anchor.value_or(core::ByteOffset{0});
    return selection;
}

// The pane's drawing, the cursor position and the pane context all take their hints from here.
// Hints take up columns, so if one of them used another source, the cursor or the scrollbar would
// disagree with the text drawn.
std::span<const InlayText> shown_inlay_hints(const ViewState& view, const ServiceState& services,
                                             const core::Buffer& buffer) {
    if (!services.lsp || !view.inlay_hints_enabled) return {};
    return services.lsp->inlay_texts(buffer);
}

PaneContext window_pane_context(const EditorState& editor, ViewState& view, const ServiceState& services,
                                const core::Window& window, Rect rect) {
    // The caller makes sure that the window shows a buffer; there is no empty result for a window
    // without one.
    const core::Buffer& buffer = *buffer_shown(editor, window);
    PaneContext pane{buffer,          rect, view.soft_wrap, editor.mode, tab_width_of(editor),
                     shown_inlay_hints(view, services, buffer), focused_selection(editor)};
    pane.markdown_rendering = markdown_rendered(view, buffer);
    pane.cursor = window.cursor.byte;
    // The tables and line layouts are pointers into the view's own caches, so the context is for
    // use at once and must not outlive them. Layouts are picked by window id, because two windows
    // on one buffer may differ in width.
    pane.tables = &*view.table_geometry;
    pane.line_layouts = &(*view.pane_render_caches)[window.id].line_layouts;
    return pane;
}

// With 24 rows the editor gets rows 0 to 22 and the status line row 23. With a single row the
// status line takes it and the editor has height 0; with none, both have height 0.
FrameAreas frame_areas(platform::ConsoleSize size) {
    FrameAreas a;
    a.screen = Rect{0, 0, size.columns, size.rows};
    a.editor = Rect{0, 0, size.columns, sat_sub_u16(size.rows, 1)};
    a.status_row = Rect{0, sat_sub_u16(size.rows, 1), size.columns, static_cast<std::uint16_t>(size.rows == 0 ? 0 : 1)};
    return a;
}

std::vector<LeafPane> leaf_panes(const EditorState& editor, const ViewState& view, Rect editor_area) {
    const auto rects = core::layout_leaf_rects(editor.layout, editor_area);
    // A focused index past the last leaf falls back to the last one, so with 3 leaves an index of
    // 5 focuses leaf 2. Without leaves the subtraction wraps around, but the loop does not run and
    // the value goes unused.
    const std::size_t focused = std::min(editor.focused_leaf, rects.size() - 1);
    std::vector<LeafPane> panes;
    panes.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        LeafPane p;
        p.leaf = i;
        p.window = rects[i].first;
        // The pane starts as the whole leaf and shrinks only if a header takes its top row;
        // `leaf_rect` keeps the full size.
        p.leaf_rect = p.pane = rects[i].second;
        p.focused = i == focused;
        if (p.focused && view.header_row) {
            const Rect r = rects[i].second;
            p.header = Rect{r.x, r.y, r.width, static_cast<std::uint16_t>(r.height == 0 ? 0 : 1)};
            // A focused leaf at row 0 with height 10 gets its header on row 0 and its pane on rows
            // 1 to 9. With height 1 the header takes the only row and the pane has height 0. With
            // height 0 the pane stays as it is, and the guard keeps `r.height - 1` from wrapping
            // to 65535.
            if (r.height > 0) p.pane = Rect{r.x, sat_add_u16(r.y, 1), r.width, static_cast<std::uint16_t>(r.height - 1)};
        }
        panes.push_back(p);
    }
    return panes;
}

// Goes through the same leaves as the drawing, so the header row is already taken off. An empty
// rectangle means there was no focused leaf.
Rect focused_pane_rect(const EditorState& editor, const ViewState& view, Rect editor_area) {
    for (const LeafPane& p : leaf_panes(editor, view, editor_area))
        if (p.focused) return p.pane;
    return Rect{};
}

void expire_yank_highlight(std::optional<YankHighlight>& yank, const std::vector<core::Buffer>& buffers,
                           RunLoopClockTime now) {
    if (!yank) return;
    const core::Buffer* shown = core::buffer_for_id(buffers, yank->buffer_id);
    // The highlight is dropped when its buffer has closed as well as when it is no longer visible
    // for that buffer's current version and time. Its ranges are byte offsets, which mean nothing
    // in another text.
    if (!shown || !yank_highlight_visible(*yank, shown->id(), shown->version(), now)) yank.reset();
}

StatusBufferInfo status_buffer_info(const core::Buffer& buffer, const core::Window& window,
                                    std::optional<std::uint64_t> cursor_line) {
    StatusBufferInfo info;
    if (buffer.path) info.path = platform::path_text(*buffer.path);
    info.modified = buffer.modified;
    info.crlf = buffer.line_ending == core::LineEnding::Crlf;
    info.len_bytes = buffer.len_bytes();
    // The cursor may lie past the end of a buffer that has become shorter, so the byte is clamped
    // before it is turned into a line and column.
    const core::ByteOffset byte = std::min(window.cursor.byte, buffer.end_byte());
    // A caller that already knows the cursor's line passes it, and only the column is worked out
    // within that line. It must be the line that holds the clamped byte, or the column is counted
    // from the wrong start.
    if (cursor_line) {
        info.cursor_line = *cursor_line;
        info.cursor_column = (core::grapheme_column(buffer, core::LineIndex{*cursor_line}, byte)).value();
    } else {
        const auto [line, column] = buffer.byte_to_line_col(byte);
        info.cursor_line = line.value();
        info.cursor_column = column.value();
    }
    return info;
}

// A service that is not running leaves its indicator at the default value.
StatusIndicators status_indicator_states(const ServiceState& services, const core::Buffer& buffer) {
    StatusIndicators indicators;
    if (services.lsp) indicators.language_server = services.lsp->indicator(buffer);
    if (services.copilot) indicators.copilot = copilot_indicator(copilot_status_snapshot(*services.copilot));
    if (services.spell) indicators.spelling = spelling_indicator(spell_status_for_buffer(*services.spell, buffer));
    return indicators;
}

std::optional<CommandLineText> active_command_line(const EditorState& state) {
    if (!state.command_prompt) return std::nullopt;
    // The cast through `unsigned char` keeps a byte above 127 from being sign-extended: where
    // `char` is signed, 0xE9 would otherwise become 0xFFFFFFE9.
    return CommandLineText{static_cast<char32_t>(static_cast<unsigned char>(state.command_prompt->prompt)),
                           state.command_prompt->input};
}

std::optional<ScreenCell> focused_cursor_position(const EditorState& editor, ViewState& view,
                                                  const ServiceState& services, Rect pane) {
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) return std::nullopt;
    // Wrapping, Markdown rendering, tab width and inlay hints must be the ones the pane is drawn
    // with, since each can move the cell that a byte lands on.
    const CursorInputs in{*buffer,         window, pane, view.soft_wrap, markdown_rendered(view, *buffer),
                          focused_selection(editor), tab_width_of(editor), shown_inlay_hints(view, services, *buffer)};
    return cursor_screen_position((*view.pane_render_caches)[window.id], view.table_geometry,
                                  gutter_width(buffer->len_lines()), in);
}

void draw_status_row(tui::Frame& frame, const EditorState& editor, const QuestionQueue& questions, ViewState& view,
                     const ServiceState& services, Rect status_row, Mode label, bool with_command_line,
                     bool over_last, std::optional<std::uint64_t> cursor_line) {
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) {
        // A frame drawn over the last one still holds the old status text, so the row has to be
        // blanked by hand.
        if (over_last) fill_rect(frame, status_row, tui::Style{});
        // The row on screen no longer matches any record, so the next call must not compare with
        // the old one.
        view.drawn_status_row.reset();
        return;
    }
    const StatusBufferInfo info = status_buffer_info(*buffer, window, cursor_line);
    const std::optional<CommandLineText> command_line =
        with_command_line ? active_command_line(editor) : std::nullopt;
    // The input points at `info`, `command_line` and the status message instead of owning them, so
    // all three have to live until the row is rendered.
    const StatusLineInput in{status_row,
                             &info,
                             label,
                             command_line ? &*command_line : nullptr,
                             questions.status_message ? &*questions.status_message : nullptr,
                             services.lsp ? services.lsp->diagnostic_marks(*buffer).counts : DiagnosticCounts{},
                             spinner_frame(view.spinner_tick),
                             status_indicator_states(services, *buffer)};
    render_status_line(frame, in, editor.theme, &view.drawn_status_row.optional(), over_last);
}

namespace {

// One window's pane: what it shows gathered for the pane's drawing. The focused window alone
// shows the selection, search matches, substitution previews and the cursor line.
void draw_leaf_pane(tui::Frame& frame, const EditorState& editor, ViewState& view, ServiceState& services,
                    const LeafPane& leaf, core::Buffer& buffer, const FrameRows& rows,
                    std::span<const ByteRange> yank_ranges, RunLoopClockTime now) {
    const core::Window& window = *leaf.window;
    PaneInputs in{editor.theme};
    in.relative_numbers = editor.settings.line_number_mode == LineNumberMode::Relative;
    in.soft_wrap = view.soft_wrap;
    in.tab_width = tab_width_of(editor);
    in.markdown_rendering = markdown_rendered(view, buffer);
    // The git gutter is required here, while the language servers, spell checker and debugger may
    // each be absent and then leave their marks empty.
    in.hunks = services.git_gutter->hunks(buffer.id());
    in.inlays = shown_inlay_hints(view, services, buffer);
    // Held until the pane is drawn: the spans point into it.
    const core::SharedSpans spans = pane_highlight_spans(view.highlight_caches, buffer, window, leaf.pane, in);
    in.spans = *spans;
    // A line takes at least one row, so no line past top + height is on screen.
    if (services.lsp)
        in.diagnostics = marks_on_lines(services.lsp->diagnostic_marks(buffer).marks, window.viewport_scroll_top.value(),
                                        (window.viewport_scroll_top + leaf.pane.height).value());
    if (services.spell) in.misspellings = cached_spell_errors_for_buffer(*services.spell, buffer);
    if (services.debugger) in.debug = debug_gutter_state(*services.debugger, buffer.path);
    // Asked again for each pane, because this pane may show a different buffer from the one
    // yanked, and the ranges belong to that one alone.
    if (view.yank_highlight && yank_highlight_visible(*view.yank_highlight, buffer.id(), buffer.version(), now))
        in.yank_ranges = yank_ranges;
    if (leaf.focused) {
        in.selection = focused_selection(editor);
        in.search_matches = view.search_matches;
        in.previews = view.substitute_preview_lines;
        in.cursor_line_highlight = view.cursor_line_highlight;
    }
    in.rows = rows;
    render_buffer_pane((*view.pane_render_caches)[window.id], view.table_geometry, frame, leaf.pane, buffer, window, in);
}

}  // namespace

void draw_windows_view(tui::Frame& frame, EditorState& editor, const QuestionQueue& questions, ViewState& view,
                       ServiceState& services, const FrameAreas& areas, RunLoopClockTime now, const FrameRows& rows,
                       std::optional<std::uint64_t> cursor_line) {
    // Comes before the ranges are taken, so that an expired highlight yields none.
    expire_yank_highlight(view.yank_highlight, editor.buffers, now);
    view.tooltip_float_geometry.reset();  // no float is drawn yet
    const std::vector<ByteRange> yank_ranges =
        view.yank_highlight ? yank_ranges_of(*view.yank_highlight) : std::vector<ByteRange>{};
    // A whole frame may end up without a header row. An old record left in place would let a later
    // frame keep a row that is not on screen.
    if (rows.whole()) view.drawn_header_row.reset();  // set again where a header row is drawn

    Rect focused_pane{};  // as `focused_pane_rect` finds it, from the same leaves
    for (const LeafPane& leaf : leaf_panes(editor, view, areas.editor)) {
        // Taken before the skips below, so the popups have their pane even when its text is not
        // redrawn.
        if (leaf.focused) focused_pane = leaf.pane;
        // Over the last frame, nothing changed but the focused window's cursor.
        if (!rows.whole() && !leaf.focused) continue;
        core::Buffer* buffer = buffer_shown(editor, *leaf.window);
        if (!buffer) continue;
        // Settled before the header and pane read the buffer, since the language decides whether
        // Markdown is rendered.
        settle_buffer_language(view.syntax_overrides, *buffer);
        if (leaf.header && draw_header_row(frame, editor, view, services, *leaf.window, *leaf.header, !rows.whole()))
            rows.drawn_again(leaf.header->y, leaf.header->height);
        // Redrawing a line the cursor moved along would give the cells it has, and a wrapped
        // line that fills the pane would be drawn again row by row for each key.
        if (!rows.whole() && rows.lines().empty()) continue;
        draw_leaf_pane(frame, editor, view, services, leaf, *buffer, rows, yank_ranges, now);
        if (leaf.focused && rows.whole()) draw_focused_scrollbar(frame, editor, view, services, *leaf.window, leaf.pane);
    }

    // Separators depend on the layout alone, and a frame drawn over the last one still has them.
    if (rows.whole()) {
        const std::vector<Rect> separators = core::layout_separator_rects(editor.layout, areas.editor);
        draw_window_separators(frame, separators, editor.theme);
    }
    // The status row is reported as redrawn on every frame, even when the cursor stayed on its
    // line, because it shows the cursor's column.
    rows.drawn_again(areas.status_row.y, areas.status_row.height);
    draw_status_row(frame, editor, questions, view, services, areas.status_row, editor.mode, true, !rows.whole(),
                    cursor_line);
    if (const auto& line = editor.command_prompt) {
        const CommandLineState shown{line->prompt, line->input, line->completion_prefix, line->completion_index};
        draw_ex_command_completions(frame, areas.screen, shown, ex_command_completions(), editor.keymap_hints,
                                    editor.theme);
    }
    // The popups come after the panes and the status row so that they cover what lies beneath
    // them.
    draw_completion_popup(frame, editor, view, services, focused_pane);
    draw_cursor_tooltip(frame, editor, view, services, focused_pane);
}

}  // namespace nembra::app
