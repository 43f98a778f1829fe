#include "app/src/spelling/spelling_surface.hpp"

#include <fmt/format.h>

#include "app/src/loop/scopes.hpp"
#include "app/src/picker/picker_panel.hpp"
#include "app/src/spelling/personal_dictionary.hpp"
#include "app/src/spelling/spelling_review_view.hpp"
#include "app/src/view/pane_split.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/window.hpp"

namespace nembra::app {
namespace {

std::vector<const core::Buffer*> scope_buffers(const RunLoopState& state) {
    std::vector<const core::Buffer*> out;
    for (std::size_t i : buffers_in_scope(state.buffers, state.buffer_scopes, state.scope_key))
        out.push_back(&state.buffers[i]);
    return out;
}

bool in_managed_workspace(const RunLoopState& state) { return std::holds_alternative<std::string>(state.scope_key); }

std::string added_text(std::size_t n, std::string_view dictionary) {
    if (n == 0) return fmt::format("Selected words are already in the {} dictionary", dictionary);
    return fmt::format("Added {} word{} to the {} dictionary", n, n == 1 ? "" : "s", dictionary);
}

// After a dictionary action the added words are unmarked and the list rebuilt at once.
void after_addition(RunLoopState& state, std::span<const std::string> keys) {
    if (!state.surfaces.spelling) return;
    unmark_spelling_words(*state.surfaces.spelling, keys);
    refresh_spelling_review_surface(state);
}

void add_global(RunLoopState& state, const std::vector<std::string>& keys) {
    if (keys.empty()) {
        state.status_message = "No spelling errors selected";
        return;
    }
    auto added = add_global_spell_words(*state.spell, keys, global_spell_dictionary_path());
    if (!added) {
        state.status_message = "E: could not save global dictionary: " + added.error();
        return;
    }
    after_addition(state, keys);
    state.status_message = added_text(*added, "global");
}

void add_workspace(RunLoopState& state, const std::vector<std::string>& keys) {
    if (!in_managed_workspace(state)) {
        state.status_message = "E: workspace dictionary requires an active managed workspace";
        return;
    }
    if (keys.empty()) {
        state.status_message = "No spelling errors selected";
        return;
    }
    auto added = add_workspace_spell_words(*state.spell, keys);
    if (!added) {
        state.status_message = "E: could not update workspace dictionary: " + added.error();
        return;
    }
    after_addition(state, keys);
    state.status_message = added_text(*added, "workspace");
}

void jump(RunLoopState& state, const SpellingReviewEntry& entry) {
    const std::optional<std::size_t> found = core::buffer_index_for_id(state.buffers, entry.buffer);
    if (!found || state.buffers[*found].version() != entry.version) {
        state.status_message = "Spelling result is stale; reopen the review";
        return;
    }
    const std::size_t index = *found;
    core::Window& window = focused_window(state);
    if (window.buffer_index != index) core::show_buffer_from_start(window, index);
    const core::Buffer& buffer = state.buffers[index];
    core::place_cursor_normal(window.cursor, buffer, std::min(entry.offset, buffer.len_bytes()));
}


}  // namespace

void open_spelling_review_surface(RunLoopState& state) {
    if (!state.spell) return;
    const std::vector<const core::Buffer*> buffers = scope_buffers(state);
    state.surfaces.spelling = open_spelling_review(*state.spell, buffers, state.surfaces.spelling_query);
    state.mode = Mode::Spelling;
}

bool spelling_review_open(const RunLoopState& state) { return state.surfaces.spelling.has_value(); }

void draw_spelling_review_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas) {
    render_spelling_picker(frame, areas.screen, *state.surfaces.spelling, state.theme, state.surfaces.diagnostics_split,
                           glyph_profile() == GlyphProfile::Ascii);
}

tui::CursorRequest spelling_review_cursor(const RunLoopState& state, const FrameAreas& areas) {
    const core::Rect list = split_picker_preview_layout(picker_panel_inner_area(areas.screen), state.surfaces.diagnostics_split).list;
    if (list.width == 0 || list.height == 0) return std::nullopt;
    const std::uint16_t shown = tui::grapheme_count(spelling_query_text(*state.surfaces.spelling));
    return tui::CursorPosition{std::min<std::uint16_t>(sat_add_u16(list.x, shown), sat_sub_u16(areas.screen.width, 1)),
                               list.y};
}

void spelling_review_key(RunLoopState& state, const tui::KeyEvent& key) {
    if (state.surfaces.spelling) state.surfaces.spelling_query = state.surfaces.spelling->picker.query();
    const std::size_t page = picker_page_rows(frame_areas(state.screen_size).screen);
    SpellingReviewAction action = handle_spelling_review_key(key, state.mode, state.surfaces.spelling, page);
    if (state.surfaces.spelling) state.surfaces.spelling_query = state.surfaces.spelling->picker.query();
    std::visit(
        [&](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, spelling_action::AddGlobal>) add_global(state, a.keys);
            if constexpr (std::is_same_v<A, spelling_action::AddWorkspace>) add_workspace(state, a.keys);
            if constexpr (std::is_same_v<A, spelling_action::Jump>) jump(state, a.entry);
        },
        action);
}

void refresh_spelling_review_surface(RunLoopState& state) {
    if (!state.spell || !state.surfaces.spelling) return;
    build_spelling_review_entries(*state.surfaces.spelling, *state.spell, scope_buffers(state));
}

void cancel_spelling_review(RunLoopState& state) {
    if (!state.surfaces.spelling) return;
    state.surfaces.spelling.reset();
    if (state.mode == Mode::Spelling) state.mode = Mode::Normal;
}

bool resize_spelling_review_preview(RunLoopState& state, core::Direction direction) {
    const core::Rect inner = picker_panel_inner_area(frame_areas(state.screen_size).screen);
    if (inner.width < 60) return false;
    return adjust_preview_split_ratio(state.surfaces.diagnostics_split, direction, inner, 24, 20);
}

}  // namespace nembra::app
