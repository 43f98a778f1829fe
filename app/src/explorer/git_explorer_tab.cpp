/*
 * Connects the Git tab to the explorer and the editor. A key goes to the tab's own handler, and
 * the action it returns becomes either a status message or a file opened in an editor window. The
 * turn's upkeep takes a finished scan first, then hands over the paths of modified buffers. The
 * Git state is optional, so the tab's hooks check for it before using it.
 */
#include "app/src/explorer/git_explorer_tab.hpp"

#include <fmt/format.h>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/explorer/git_tab_view.hpp"
#include "app/src/view/draw.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

WindowPlacement placement_of(GitOpenSplit split) {
    switch (split) {
        case GitOpenSplit::Horizontal: return WindowPlacement::SplitHorizontal;
        case GitOpenSplit::Vertical: return WindowPlacement::SplitVertical;
        case GitOpenSplit::CurrentWindow: break;
    }
    return WindowPlacement::Focused;
}

void open_from_tab(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                   const ServiceState& services, const GitTabOpen& open) {
    // Both the explorer and its Git state must exist here; git_tab_key has checked the Git state
    // before calling.
    const GitTab& tab = *surfaces.explorer->git;
    const std::filesystem::path root = tab.repository_root.value_or(tab.directory);
    auto opened = open_repository_file_in_window(editor, services, open.path, root, placement_of(open.split));
    if (!opened) {
        questions.status_message = fmt::format("E: could not open {}: {}", core::utf8_escaped(platform::path_text(open.path)), opened.error());
        return;
    }
    // Reached only after a successful open. A failure has returned above, leaving the explorer on
    // screen with the message.
    close_explorer(surfaces);
    editor.mode = Mode::Normal;
}

}  // namespace

void keep_git_tab_current(GitTab& tab, std::span<const core::Buffer> buffers) {
    (void)poll_git_status_worker(tab);
    std::set<std::filesystem::path> unsaved;
    for (const core::Buffer& b : buffers)
        if (b.modified && b.path) unsaved.insert(*b.path);
    // Compared first so that a turn with no change in the modified buffers does not rebuild the
    // tree.
    if (unsaved != tab.unsaved_paths) set_git_tab_unsaved_paths(tab, std::move(unsaved));
}

namespace {

// With no Git state the tab counts as idle, so the tab keys still lead away from it. While find is
// open, digits and Tab belong to the prompt.
bool git_tab_idle(const ExplorerState& state) { return !state.git || !state.git->find_open; }

void draw_git_tab(tui::Frame& frame, Rect area, const ExplorerState& explorer, const EditorState& editor,
                  const QuestionQueue& questions) {
    if (explorer.git) render_git_tab(frame, area, *explorer.git, questions.status_message, editor.theme);
}

tui::CursorRequest git_tab_cursor(const ExplorerState& state, Rect area) {
    if (!state.git || !state.git->find_open || area.width == 0 || area.height == 0) return std::nullopt;
    const std::uint16_t text = text_width("/" + state.git->find_query);
    // The cursor stands after the slash and query on the bottom row: with x 0 and query "ab" it is
    // at column 3. A query wider than the area holds it at the last column.
    return tui::CursorPosition{std::min<std::uint16_t>(sat_add_u16(area.x, area.width - 1), sat_add_u16(area.x, text)),
                               sat_add_u16(area.y, area.height - 1)};
}

void git_tab_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                 const ServiceState& services, const tui::KeyEvent& key) {
    ExplorerState& explorer = *surfaces.explorer;
    if (!explorer.git) return;
    const Rect screen = frame_areas(editor.screen_size).screen;
    // A screen 24 rows high gives a page of 21. Three rows or fewer give 0 instead of an unsigned
    // wrap, and the tab raises 0 to 1 where it scrolls.
    const std::uint64_t page = screen.height > 3 ? screen.height - 3u : 0;
    GitTabAction action = handle_git_tab_key(*explorer.git, key, page);
    if (auto* text = std::get_if<std::string>(&action)) questions.status_message = std::move(*text);
    if (auto* open = std::get_if<GitTabOpen>(&action)) open_from_tab(surfaces, editor, questions, services, *open);
}

// Switched to (or opened on): pointed at the focused commander pane's directory.
void enter_git_tab(ExplorerState& state) {
    // Coming back within the same repository keeps the loaded tree; a directory elsewhere clears
    // it and starts a scan.
    if (state.git) set_git_tab_root(*state.git, focused_pane(state).directory);
}

}  // namespace

// The null hooks mean no dialog, no mouse handling and nothing done on leaving, so a scan under
// way is not cancelled by a switch of tabs.
constexpr ExplorerTab kGitTab{
    ExplorerSurface::Git,
    " Git ",
    " Git ",
    "Git",
    "Git",
    &Theme::mode_normal,
    &Theme::active_tab_foreground,
    git_tab_idle,
    nullptr,
    draw_git_tab,
    git_tab_cursor,
    with_parts<git_tab_key>,
    nullptr,
    enter_git_tab,
    nullptr,
};

}  // namespace nembra::app
