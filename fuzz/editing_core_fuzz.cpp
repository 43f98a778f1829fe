// Edits one buffer shown in three windows with a script cut from the input: steps of raw edits
// (one, a few, or more than the change log keeps), undo and redo with counts, cursor moves and
// focus changes, each followed by the look the run loop takes after a key or a worker's edit.
// After every step the text is the model's (a plain string per undo state, a tree of them as
// undo keeps it); every window stands on a grapheme in the text, and one that nobody moved
// lands where the change puts it: an offset the edit did not touch moves by what was inserted
// and removed before it, and after an undo or redo each other window lands where comparing the
// whole texts before and after puts it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/editor/edit_following.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/loop/normal_actions.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/src/text_replacement.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

using namespace nembra;

// Line breaks of both kinds, a lone CR, multi-byte characters, a combining mark and a joiner:
// the pieces that make grapheme and line boundaries move under an edit.
constexpr std::array<std::string_view, 12> kPieces = {
    "a", "b", " ", "\n", "\r\n", "\r", "\xC3\xA9", "\xCC\x81", "\xF0\x9F\x99\x82", "\xE2\x80\x8D", "\t", "xyz\n"};

struct Node {
    std::string text;
    std::size_t parent = 0;
    std::vector<std::size_t> children;  // creation order, the newest last
};

struct Run {
    app::EditorState editor;
    std::vector<Node> nodes;
    std::size_t current = 0;
    core::Buffer& buffer() { return editor.buffers.front(); }
};

std::uint64_t placed(const core::Buffer& buffer, std::uint64_t byte) {
    core::Cursor cursor;
    core::place_cursor_normal(cursor, buffer, core::ByteOffset{std::min(byte, buffer.len_bytes())});
    return cursor.byte.value();
}

std::uint64_t boundary(fuzz::FuzzInput& in, const core::Buffer& buffer) {
    return buffer.floor_char_boundary(core::ByteOffset{in.below(buffer.len_bytes() + 1)}).value();
}

struct Seen {
    std::uint64_t cursor;
    std::uint64_t top_start;
};

std::vector<Seen> seen_places(Run& run) {
    std::vector<Seen> out;
    for (core::Window* w : core::layout_leaves(run.editor.layout)) {
        const std::uint64_t top = std::min(w->viewport_scroll_top.value(), run.buffer().len_lines() - 1);
        out.push_back({w->cursor.byte.value(), run.buffer().line_to_byte(core::LineIndex{top}).value()});
    }
    return out;
}

// Where an offset of the text before one raw edit stands after it; none inside the replaced span.
std::optional<std::uint64_t> shifted(std::uint64_t at, std::uint64_t start, std::uint64_t end, std::uint64_t inserted) {
    if (at < start) return at;
    if (at >= end) return at - (end - start) + inserted;
    return std::nullopt;
}

void check_windows(Run& run) {
    const core::Buffer& buffer = run.buffer();
    if (core::fmt_buffer_text(buffer) != run.nodes[run.current].text) std::abort();
    buffer.check_invariants();
    for (const core::Window* w : core::layout_leaves(run.editor.layout)) {
        if (placed(buffer, w->cursor.byte.value()) != w->cursor.byte.value()) std::abort();
        if (w->viewport_scroll_top >= buffer.end_line()) std::abort();
    }
}

// The model follows the buffer's undo tree: a step that changed the text is a new state.
void edited(Run& run, std::size_t nodes_before) {
    const std::string now = core::fmt_buffer_text(run.buffer());
    const bool stepped = run.buffer().undo().nodes().size() > nodes_before;
    if (!stepped) {
        if (now != run.nodes[run.current].text) std::abort();  // a change undo cannot take back
        return;
    }
    run.nodes.push_back({now, run.current, {}});
    run.nodes[run.current].children.push_back(run.nodes.size() - 1);
    run.current = run.nodes.size() - 1;
}

void raw_edits(Run& run, fuzz::FuzzInput& in, std::size_t edits) {
    core::Buffer& buffer = run.buffer();
    const std::vector<Seen> before = seen_places(run);
    const std::size_t nodes_before = buffer.undo().nodes().size();
    std::optional<std::array<std::uint64_t, 3>> only;  // start, end, inserted of a single edit
    buffer.begin_undo_group();
    for (std::size_t i = 0; i < edits; ++i) {
        const std::uint64_t start = boundary(in, buffer);
        const std::uint64_t end = std::max(start, buffer.floor_char_boundary(core::ByteOffset{std::min(buffer.len_bytes(), start + in.byte() % 8)}).value());
        std::string text;
        for (std::size_t n = edits > 8 ? 1 : in.byte() % 4; n > 0; --n) text += kPieces[in.byte() % kPieces.size()];
        buffer.replace_text_range(core::ByteOffset{start}, core::ByteOffset{end}, text);
        only = std::array<std::uint64_t, 3>{start, end, text.size()};
    }
    buffer.end_undo_group();
    edited(run, nodes_before);
    app::follow_edits(run.editor, app::EditsBy::Workers);
    check_windows(run);
    if (edits != 1) return;
    const auto [start, end, inserted] = *only;
    const std::vector<core::Window*> windows = core::layout_leaves(run.editor.layout);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (auto at = shifted(before[i].cursor, start, end, inserted); at && windows[i]->cursor.byte.value() != placed(buffer, *at))
            std::abort();
        if (auto top = shifted(before[i].top_start, start, end, inserted);
            top && windows[i]->viewport_scroll_top != buffer.byte_to_line(core::ByteOffset{std::min(*top, buffer.len_bytes())}))
            std::abort();
    }
}

void undo_redo(Run& run, bool redo, std::uint64_t count) {
    core::Buffer& buffer = run.buffer();
    const std::string before = core::fmt_buffer_text(buffer);
    const std::vector<Seen> places = seen_places(run);
    const std::size_t focused = run.editor.focused_leaf;
    app::undo_redo_all_windows(run.editor, redo, count);
    app::follow_edits(run.editor, app::EditsBy::Key);
    for (std::uint64_t i = 0; i < count; ++i) {
        const Node& node = run.nodes[run.current];
        if (redo && !node.children.empty()) run.current = node.children.back();
        else if (!redo && run.current != 0) run.current = node.parent;
    }
    check_windows(run);
    const core::FormatTextEdit whole = core::text_edit_common_affixes(before, core::fmt_buffer_text(buffer));
    const std::vector<core::Window*> windows = core::layout_leaves(run.editor.layout);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (i == focused) continue;  // it takes the step's own cursor
        if (windows[i]->cursor.byte.value() != placed(buffer, core::remap_offset_through_format_edit(whole, core::ByteOffset{places[i].cursor}).value()))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    Run run;
    std::string initial;
    for (std::size_t n = in.byte() % 16; n > 0; --n) initial += kPieces[in.byte() % kPieces.size()];
    run.editor.buffers.emplace_back(initial);
    const core::BufferId id = run.buffer().id();
    std::vector<core::Layout> leaves;
    for (int i = 0; i < 3; ++i) leaves.push_back(core::Layout::leaf(core::make_window(id)));
    run.editor.layout = core::Layout::split(core::SplitDirection::Vertical, std::move(leaves), {1, 1, 1});
    run.nodes.push_back({initial, 0, {}});
    app::follow_edits(run.editor, app::EditsBy::Key);

    for (int step = 0; step < 64 && !in.empty(); ++step) {
        const std::uint8_t op = in.byte();
        switch (op % 8) {
            case 0:
            case 1: raw_edits(run, in, 1); break;
            case 2: raw_edits(run, in, 2 + op / 8 % 3); break;
            case 3: undo_redo(run, false, 1 + op / 8 % 3); break;
            case 4: undo_redo(run, true, 1 + op / 8 % 3); break;
            case 5: {
                // Someone moves a window; the next look takes it as it is.
                core::Window& w = *core::layout_leaves(run.editor.layout)[op / 8 % 3];
                core::place_cursor_normal(w.cursor, run.buffer(), core::ByteOffset{boundary(in, run.buffer())});
                w.viewport_scroll_top = core::LineIndex{in.below(run.buffer().len_lines())};
                app::follow_edits(run.editor, app::EditsBy::Key);
                break;
            }
            case 6:
                run.editor.focused_leaf = op / 8 % 3;
                app::follow_edits(run.editor, app::EditsBy::Key);
                break;
            default:
                // More raw edits in one step than the change log keeps: remaps compare whole texts.
                if (op / 8 % 8 == 0) raw_edits(run, in, core::kMaxLoggedChanges + 2);
                else raw_edits(run, in, 1);
        }
        check_windows(run);
    }
    return 0;
}
