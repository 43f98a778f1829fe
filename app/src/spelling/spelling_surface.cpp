/*
 * Puts the spelling review on screen as an overlay and carries out what its keys ask for. The
 * surface row at the end lists the handlers by which the review is drawn, given keys, refreshed
 * and cancelled; `surfaces.spelling` holds a value exactly while the review counts as open. A key
 * becomes an action value, which either adds words to a dictionary or moves the focused window's
 * cursor to a reported word. An addition goes to the checker first, and only its success unmarks
 * the words, rebuilds the list and reports the count.
 */
#include "app/src/spelling/spelling_surface.hpp"

#include <fmt/format.h>

#include "app/src/editor/diagnostics_split.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/spelling/personal_dictionary.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "app/src/spelling/spelling_review_view.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/pane_split.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/motion.hpp"
#include "core/src/window.hpp"

namespace nembra::app {
namespace {

// The pointers point into `editor.buffers`, so they hold only until that container changes;
// callers gather them anew for each use instead of storing them.
std::vector<const core::Buffer*> scope_buffers(const EditorState& editor) {
    std::vector<const core::Buffer*> out;
    for (std::size_t i : buffers_in_scope(editor.buffers, editor.buffer_scopes, editor.scope_key))
        out.push_back(&editor.buffers[i]);
    return out;
}

// The scope key is a variant, and only its string alternative counts as a managed workspace.
bool in_managed_workspace(const EditorState& editor) { return std::holds_alternative<std::string>(editor.scope_key); }

// `n` is the count the checker reports, not the number of marked words: 0 gives the "already in"
// text, 1 gives "Added 1 word", 3 gives "Added 3 words".
std::string added_text(std::size_t n, std::string_view dictionary) {
    if (n == 0) return fmt::format("Selected words are already in the {} dictionary", dictionary);
    return fmt::format("Added {} word{} to the {} dictionary", n, n == 1 ? "" : "s", dictionary);
}

// The panel covers the status line, so the review shows what its action did as well.
void tell(SurfaceStates& surfaces, QuestionQueue& questions, std::string text) {
    // The notice takes a copy before the text is moved into the status message; the other order
    // would leave the notice with a moved-from string.
    if (surfaces.spelling) surfaces.spelling->notice = text;
    questions.status_message = std::move(text);
}

// Without a checker or an open review this does nothing, so it can be called on any turn.
void refresh_spelling_review_surface(SurfaceStates& surfaces, const EditorState& editor, ServiceState& services) {
    if (!services.spell || !surfaces.spelling) return;
    build_spelling_review_entries(*surfaces.spelling, *services.spell, scope_buffers(editor));
}

// After a dictionary action the added words are unmarked and the list rebuilt at once.
void after_addition(SurfaceStates& surfaces, const EditorState& editor, ServiceState& services,
                    std::span<const std::string> keys) {
    if (!surfaces.spelling) return;
    unmark_spelling_words(*surfaces.spelling, keys);
    refresh_spelling_review_surface(surfaces, editor, services);
}

// Needs `services.spell` to be set, which it is when the review opens. An empty key list is
// answered here and never reaches the checker.
void add_global(SurfaceStates& surfaces, const EditorState& editor, QuestionQueue& questions, ServiceState& services,
                const std::vector<std::string>& keys) {
    if (keys.empty()) {
        tell(surfaces, questions, "No spelling errors selected");
        return;
    }
    auto added = add_global_spell_words(*services.spell, keys, global_spell_dictionary_path());
    // Returning before `after_addition` keeps the marks when the save fails, so the same words can
    // be added again without being reselected.
    if (!added) {
        tell(surfaces, questions, "E: could not save global dictionary: " + added.error());
        return;
    }
    // Runs even when the count is 0: words that were already in the dictionary are unmarked like
    // the new ones.
    after_addition(surfaces, editor, services, keys);
    tell(surfaces, questions, added_text(*added, "global"));
}

void add_workspace(SurfaceStates& surfaces, const EditorState& editor, QuestionQueue& questions,
                   ServiceState& services, const std::vector<std::string>& keys) {
    // Tested before the empty selection, so outside a managed workspace the user gets this message
    // whether or not words are marked.
    if (!in_managed_workspace(editor)) {
        tell(surfaces, questions, "E: workspace dictionary requires an active managed workspace");
        return;
    }
    if (keys.empty()) {
        tell(surfaces, questions, "No spelling errors selected");
        return;
    }
    auto added = add_workspace_spell_words(*services.spell, keys);
    if (!added) {
        tell(surfaces, questions, "E: could not update workspace dictionary: " + added.error());
        return;
    }
    after_addition(surfaces, editor, services, keys);
    tell(surfaces, questions, added_text(*added, "workspace"));
}

// Takes the focused window to the reported word, switching its buffer if needed.
void jump(EditorState& editor, QuestionQueue& questions, const SpellingReviewEntry& entry) {
    const core::Buffer* found = core::buffer_for_id(editor.buffers, entry.buffer);
    // The entry's offset was measured in one version of the text. After an edit it could point at
    // other text, so a closed or changed buffer gets a message and the cursor stays put.
    if (!found || found->version() != entry.version) {
        questions.status_message = "Spelling result is stale; reopen the review";
        return;
    }
    const core::Buffer& buffer = *found;
    core::Window& window = focused_window(editor);
    // A window that already shows the buffer skips this and only has its cursor moved.
    if (window.buffer_id != buffer.id()) core::show_buffer_from_start(window, buffer.id());
    core::place_cursor_normal(window.cursor, buffer, core::ByteOffset{std::min(entry.offset, buffer.len_bytes())});
}

}  // namespace

// Without a checker neither the state nor the mode changes. Otherwise both are set together, since
// the cancel handler closes the review as the owner of `Mode::Spelling`. The last remembered query
// is passed in, so a reopened review starts from it.
void open_spelling_review_surface(SurfaceStates& surfaces, EditorState& editor, ServiceState& services) {
    if (!services.spell) return;
    const std::vector<const core::Buffer*> buffers = scope_buffers(editor);
    surfaces.spelling = open_spelling_review(*services.spell, buffers, surfaces.spelling_query);
    editor.mode = Mode::Spelling;
}

namespace {

bool spelling_review_open(const SurfaceStates& surfaces) { return surfaces.spelling.has_value(); }

// Must run only while the review is open, because `surfaces.spelling` is dereferenced without a
// test.
void draw_spelling_review_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                                  const FrameAreas& areas) {
    render_spelling_picker(frame, areas.screen, *surfaces.spelling, editor.theme, surfaces.diagnostics_split,
                           glyph_profile() == GlyphProfile::Ascii);
}

// Puts the cursor behind the query text on the first row of the list area, using the same split
// value as the drawing code so that both agree after a resize.
tui::CursorRequest spelling_review_cursor(const SurfaceStates& surfaces, const FrameAreas& areas) {
    const core::Rect list =
        split_picker_preview_layout(picker_panel_inner_area(areas.screen), surfaces.diagnostics_split).list;
    if (list.width == 0 || list.height == 0) return std::nullopt;
    const std::uint16_t shown = text_width(spelling_query_text(*surfaces.spelling));
    // The column is held to the last one on screen, and the saturating helpers keep 16-bit sums
    // from wrapping. With the list at column 2, a query 5 wide and a screen 80 wide, the result is
    // min(7, 79) = 7.
    return tui::CursorPosition{std::min<std::uint16_t>(sat_add_u16(list.x, shown), sat_sub_u16(areas.screen.width, 1)),
                               list.y};
}

void spelling_review_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                         ServiceState& services, const tui::KeyEvent& key) {
    // Saved before the key is handled because the key may close the review and take the picker
    // with it; saved again afterwards, if it is still open, to catch what the key typed.
    if (surfaces.spelling) surfaces.spelling_query = surfaces.spelling->picker.query();
    const std::size_t page = picker_page_rows(frame_areas(editor.screen_size).screen);
    SpellingReviewAction action = handle_spelling_review_key(key, editor.mode, surfaces.spelling, page);
    if (surfaces.spelling) surfaces.spelling_query = surfaces.spelling->picker.query();
    // Only these three alternatives have an effect here; any other action passes through without
    // doing anything.
    std::visit(
        [&](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, spelling_action::AddGlobal>)
                add_global(surfaces, editor, questions, services, a.keys);
            if constexpr (std::is_same_v<A, spelling_action::AddWorkspace>)
                add_workspace(surfaces, editor, questions, services, a.keys);
            if constexpr (std::is_same_v<A, spelling_action::Jump>) jump(editor, questions, a.entry);
        },
        action);
}

// With no open review the mode is left alone, so cancelling cannot disturb another surface.
void cancel_spelling_review(SurfaceStates& surfaces, EditorState& editor) {
    if (!surfaces.spelling) return;
    close_surface_state(surfaces.spelling, editor, Mode::Spelling);
}

}  // namespace

// The header's `extern` declaration gives this constant external linkage; a `constexpr` variable
// without it would be private to this source file. The resize handler is the one for the
// diagnostics split, whose value the drawing and cursor handlers read as well.
constexpr SurfaceRow kSpellingReviewSurface{
    SurfaceId::SpellingReview,
    "spelling review",
    Mode::Spelling,
    SurfaceLayer::Overlay,
    6,
    true,
    with_parts<spelling_review_open>,
    with_parts<draw_spelling_review_surface>,
    with_parts<spelling_review_cursor>,
    with_parts<spelling_review_key>,
    with_parts<refresh_spelling_review_surface>,
    nullptr,
    with_parts<cancel_spelling_review>,
    with_parts<resize_diagnostics_split>,
    // Ctrl-W adds to the workspace dictionary here; it never starts a window-resize sequence.
    true,
};

}  // namespace nembra::app
