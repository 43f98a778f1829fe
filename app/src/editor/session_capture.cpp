/*
 * Two recursive walks mirror each other here: one turns the window layout into a stored tree, the
 * other turns a stored tree into a layout, opening files as it meets them. Both visit leaves
 * depth-first, drop leaves they can't keep, drop splits left empty and replace a split of one
 * child by that child. As they go they fill a shared slot list and a running count of kept leaves,
 * which translate the focused leaf's index once the walk is over. Capture stores that translated
 * index, so it counts the same leaves the restore walk will meet.
 */
#include "app/src/editor/session_capture.hpp"

#include <algorithm>
#include <map>
#include <system_error>

#include "app/src/state/persisted_path.hpp"
#include "app/src/state/workspace_ui_state.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/file_buffers.hpp"
#include "core/src/motion.hpp"
#include "core/src/path_display.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using state::PersistedPath;
using state::WorkspaceSessionLeaf;
using state::WorkspaceSessionNode;
using state::WorkspaceSessionSplit;
using state::WorkspaceSplitDirection;

// One per leaf met depth-first: its position among the kept leaves, or dropped.
using LeafSlot = std::optional<std::size_t>;

// Turns a depth-first leaf index into an index among the kept leaves. If the wanted leaf was
// dropped, the next kept one takes the focus, else the nearest one before it. With slots {0, none,
// 1}, wanted 1 gives 1; with {0, none}, wanted 5 is cut to 1, finds nothing after it and falls
// back to 0.
std::optional<std::size_t> resolve_focus(const std::vector<LeafSlot>& slots, std::uint64_t wanted) {
    if (slots.empty()) return std::nullopt;
    // The minimum is taken in 64 bits before the cast, so a huge stored index is cut to the last
    // slot rather than truncated. The empty check above keeps the subtraction from wrapping.
    const std::size_t i = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, slots.size() - 1));
    if (slots[i]) return slots[i];
    for (std::size_t j = i + 1; j < slots.size(); ++j)
        if (slots[j]) return slots[j];
    // Testing before the decrement lets the unsigned index reach 0 and stop there: from i = 2 it
    // visits 1, then 0.
    for (std::size_t j = i; j-- > 0;)
        if (slots[j]) return slots[j];
    return std::nullopt;
}

// A weight list shorter than the children is accepted; each child without an entry counts as 1.
std::uint32_t weight_at(const std::vector<std::uint32_t>& weights, std::size_t i) {
    return i < weights.size() ? weights[i] : 1;
}

// `slots` and `kept` run through the whole recursion, so the numbering spans all splits. None
// means that nothing below this node was kept.
std::optional<WorkspaceSessionNode> capture_node(const core::Layout& node, const std::vector<core::Buffer>& buffers,
                                                 std::vector<LeafSlot>& slots, std::size_t& kept) {
    if (const core::Window* window = node.window()) {
        const core::Buffer* buffer = core::buffer_for_id(buffers, window->buffer_id);
        if (!buffer || !buffer->path) {
            // A dropped window still takes a slot; without it every later leaf would shift and the
            // focus would land on the wrong window.
            slots.emplace_back();
            return std::nullopt;
        }
        slots.emplace_back(kept++);
        const core::LineCol lc = core::cursor_line_col(window->cursor, *buffer);
        return WorkspaceSessionNode{WorkspaceSessionLeaf{
            .file_path = state::persisted_path_from_path(*buffer->path),
            .cursor_line = lc.line.value(),
            .cursor_col = lc.col.value(),
            .viewport_scroll_top = window->viewport_scroll_top.value(),
            .viewport_scroll_top_visual_row = window->viewport_scroll_top_visual_row,
            .viewport_scroll_left = window->viewport_scroll_left,
        }};
    }
    // A node that is not a window is taken to be a split, with no check.
    const core::LayoutSplit& split = *node.as_split();
    WorkspaceSessionSplit out;
    out.direction = split.direction == core::SplitDirection::Horizontal ? WorkspaceSplitDirection::Horizontal
                                                                        : WorkspaceSplitDirection::Vertical;
    for (std::size_t i = 0; i < split.children.size(); ++i) {
        auto child = capture_node(split.children[i], buffers, slots, kept);
        if (!child) continue;
        out.children.push_back(std::move(*child));
        // The weight is looked up by the child's original position, since dropped children leave
        // gaps: weights {2, 1, 3} with the middle child dropped become {2, 3}.
        out.weights.push_back(weight_at(split.weights, i));
    }
    if (out.children.empty()) return std::nullopt;
    // The lone child takes this split's place in the parent, and so the weight the parent gave
    // this split; its weight in here is discarded.
    if (out.children.size() == 1) return std::move(out.children.front());
    return WorkspaceSessionNode{std::move(out)};
}

// Files are compared by normalized path but stored in the spelling first met, in list order.
std::vector<PersistedPath> first_of_each_file(const std::vector<std::filesystem::path>& paths) {
    std::vector<PersistedPath> out;
    std::vector<std::filesystem::path> seen;
    for (const auto& path : paths) {
        std::filesystem::path normal = normalize_path_for_comparison(path);
        if (std::find(seen.begin(), seen.end(), normal) != seen.end()) continue;
        seen.push_back(std::move(normal));
        out.push_back(state::persisted_path_from_path(path));
    }
    return out;
}

// What a restore keeps while it walks: the buffers by normalized path and the warnings so far.
struct Restorer {
    std::vector<core::Buffer>& buffers;
    std::vector<SessionRestoreWarning> warnings;

    explicit Restorer(std::vector<core::Buffer>& list) : buffers(list) {}

    // The same file can fail twice, once from the open-file list and again from a leaf; equal
    // warnings are kept once.
    void warn(SessionRestoreWarning warning) {
        if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end()) warnings.push_back(std::move(warning));
    }

    // Yields an index rather than a pointer, because a later open may append to the list and move
    // its buffers.
    std::optional<std::size_t> open_file(const PersistedPath& stored) {
        auto path = state::persisted_path_to_path(stored);
        if (!path) {
            warn(restore_warning::InvalidPath{});
            return std::nullopt;
        }
        // An open buffer of the file (an unsaved one first) is the session's.
        auto opened = core::find_or_open_buffer(buffers, *path);
        if (!opened) {
            if (opened.error().kind == platform::IoErrorKind::NotFound)
                warn(restore_warning::Missing{*path});
            else
                warn(restore_warning::OpenFailed{*path, opened.error().text()});
            return std::nullopt;
        }
        return opened->index;
    }

    std::optional<core::Layout> rebuild(const WorkspaceSessionNode& node, std::vector<LeafSlot>& slots,
                                        std::size_t& kept) {
        if (const auto* leaf = std::get_if<WorkspaceSessionLeaf>(&node.content)) {
            auto index = open_file(leaf->file_path);
            if (!index) {
                slots.emplace_back();
                return std::nullopt;
            }
            slots.emplace_back(kept++);
            // Taken after the open and used for this leaf only; opening the next file could leave
            // the reference dangling.
            const core::Buffer& buffer = buffers[*index];
            const std::uint64_t last_line = buffer.len_lines() - 1;
            core::Window window = core::make_window(buffer.id());
            core::place_cursor_normal(window.cursor, buffer,
                                      buffer.line_col_to_byte(core::LineIndex{std::min(leaf->cursor_line, last_line)}, core::GraphemeColumn{leaf->cursor_col}));
            window.viewport_scroll_top = core::LineIndex{std::min(leaf->viewport_scroll_top, last_line)};
            window.viewport_scroll_top_visual_row = leaf->viewport_scroll_top_visual_row;
            window.viewport_scroll_left = leaf->viewport_scroll_left;
            return core::Layout::leaf(window);
        }
        const auto& split = std::get<WorkspaceSessionSplit>(node.content);
        std::vector<core::Layout> children;
        std::vector<std::uint32_t> weights;
        for (std::size_t i = 0; i < split.children.size(); ++i) {
            auto child = rebuild(split.children[i], slots, kept);
            if (!child) continue;
            children.push_back(std::move(*child));
            // Pushed together with the child so that both lists stay the same length and in step.
            weights.push_back(weight_at(split.weights, i));
        }
        if (children.empty()) return std::nullopt;
        if (children.size() == 1) return std::move(children.front());
        return core::Layout::split(split.direction == WorkspaceSplitDirection::Horizontal
                                       ? core::SplitDirection::Horizontal
                                       : core::SplitDirection::Vertical,
                                   std::move(children), std::move(weights));
    }
};

// One overload per warning kind, as `std::visit` requires: a new kind does not compile until it
// has its text. Paths go through a lossy conversion because their bytes need not be UTF-8.
struct WarningText {
    std::string operator()(const restore_warning::InvalidPath&) const {
        return "workspace session skipped an invalid persisted path";
    }
    std::string operator()(const restore_warning::Missing& w) const {
        return "workspace session file is missing: " + core::utf8_lossy(platform::path_text(w.path));
    }
    std::string operator()(const restore_warning::OpenFailed& w) const {
        return "workspace session could not open " + core::utf8_lossy(platform::path_text(w.path)) + ": " + w.error;
    }
};

}  // namespace

std::filesystem::path normalize_path_for_comparison(const std::filesystem::path& path) {
    std::error_code ec;
    // The error-code overload reports a missing file through `ec` instead of throwing. Two
    // spellings of a file that can't be resolved therefore stay different.
    std::filesystem::path canonical = std::filesystem::canonical(path, ec);
    return core::strip_verbatim_prefix(ec ? path : canonical);
}

state::WorkspaceProfile capture_workspace_profile(const WorkspaceStateSnapshot& snapshot, const core::Layout& root,
                                                  const std::vector<core::Buffer>& buffers,
                                                  std::size_t focused_leaf, std::vector<std::string> workspace_words,
                                                  const std::vector<DebugBreakpoint>& breakpoints) {
    state::WorkspaceProfile profile = state::seed_profile_from_ui_state(snapshot.ui_fields);
    profile.spell_words = std::move(workspace_words);
    for (const DebugBreakpoint& breakpoint : breakpoints)
        profile.breakpoints.push_back({state::persisted_path_from_path(breakpoint.path), breakpoint.line});

    std::vector<LeafSlot> slots;
    std::size_t kept = 0;
    auto session_root = capture_node(root, buffers, slots, kept);
    // With only scratch windows there is no session to store, yet the profile still carries the
    // words and breakpoints set above.
    if (!session_root || kept == 0) return profile;
    // `focused_leaf` counts every live window. For a file, a scratch window and a second file with
    // focus 2, the stored index is 1.
    auto focus = resolve_focus(slots, focused_leaf);
    profile.session = state::WorkspaceSession{
        .focused_leaf_index = focus.value_or(0),
        .open_files = first_of_each_file(snapshot.open_file_paths),
        .root = std::move(*session_root),
    };
    return profile;
}

RestoredSession restore_workspace_session(const state::WorkspaceProfile& profile, std::vector<core::Buffer>& buffers) {
    if (!profile.session) return restored_session::NoSession{};
    Restorer restorer(buffers);
    // Runs before the layout so that new buffers are appended in the stored list's order and files
    // without a window are opened too. The returned index is not needed; failures are recorded as
    // warnings.
    for (const PersistedPath& file : profile.session->open_files) restorer.open_file(file);
    std::vector<LeafSlot> slots;
    std::size_t kept = 0;
    auto layout = restorer.rebuild(profile.session->root, slots, kept);
    // Buffers opened by the loop above stay in the list even when no window could be rebuilt.
    if (!layout) return restored_session::Skipped{std::move(restorer.warnings)};
    return restored_session::Restored{std::move(*layout),
                                      resolve_focus(slots, profile.session->focused_leaf_index).value_or(0),
                                      std::move(restorer.warnings)};
}

std::vector<std::string> format_session_restore_warnings(const std::vector<SessionRestoreWarning>& warnings) {
    std::vector<std::string> out;
    for (const auto& warning : warnings) out.push_back(std::visit(WarningText{}, warning));
    return out;
}

std::optional<std::string> format_restore_status(std::string_view prefix,
                                                 const std::vector<SessionRestoreWarning>& warnings) {
    // Returning nothing, rather than a bare prefix, lets the caller tell that there is nothing to
    // report.
    if (warnings.empty()) return std::nullopt;
    std::string text(prefix);
    text += ": ";
    bool first = true;
    for (const std::string& line : format_session_restore_warnings(warnings)) {
        if (!first) text += "; ";
        text += line;
        first = false;
    }
    return text;
}

}  // namespace nembra::app
