/*
 * Shows the file commander's modal prompts and handles their keys, all driven by the variant in
 * ExplorerState::modal. build_commander_dialog describes the box for the current modal, and
 * draw_commander_dialog_extras adds the name field or the progress bar. commander_cursor_position
 * uses the same geometry as the drawing, so the cursor meets the end of the drawn name.
 * commander_modal_key edits the name, moves to another modal, or hands over to the operation
 * functions. Modals without a box appear as a line of text instead.
 */
#include "app/src/explorer/commander_dialogs.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "app/src/explorer/commander_operations.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/pane_render.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/pop_grapheme.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

constexpr std::string_view kCancelling = "Cancelling... completed mutations will remain";
constexpr std::string_view kNameLabel = "Name: ";
constexpr std::uint32_t kNameTabWidth = 4;
// Keeps a row of the dialog body free for what draw_commander_dialog_extras paints.
const std::string kReservedLine(40, ' ');

using tui::KeyCode;

// Shift is let through because capital letters need it; any other modifier makes the key a
// different one, so Ctrl+Y does not confirm a deletion.
bool plain(const tui::KeyEvent& key) { return (key.modifiers & ~tui::modifier::Shift) == 0; }
bool plain_char(const tui::KeyEvent& key, char32_t c) {
    return key.code == KeyCode::Char && key.character == c && plain(key);
}

// A file name need not be valid UTF-8. The result is for display only and may no longer name the
// file.
std::string lossy(const fs::path& path) { return core::utf8_lossy(platform::path_text(path)); }

__extension__ using Wide = unsigned __int128;

// min(done, total) × scale / total, without overflow; `total` is not zero.
std::uint64_t share_of(std::uint64_t done, std::uint64_t total, std::uint64_t scale) {
    // The division rounds down, so percent(199, 200) is 99, and 100 appears only once done has
    // reached the total.
    return static_cast<std::uint64_t>(static_cast<Wide>(std::min(done, total)) * scale / total);
}
std::uint64_t percent(std::uint64_t done, std::uint64_t total) { return share_of(done, total, 100); }

// Tabs up to the next multiple of four, every other grapheme its display width.
std::uint64_t name_width(std::string_view text) {
    // A tab's width depends on where it starts: at column 2 it adds 2, at column 4 it adds 4.
    // Negative display widths count as 0, since the cast to unsigned would make them huge.
    std::uint64_t width = 0;
    for (std::string_view g : core::graphemes(text))
        width += g == "\t" ? kNameTabWidth - width % kNameTabWidth
                           : static_cast<std::uint64_t>(std::max(core::grapheme_display_width(g), 0));
    return width;
}

// The longest suffix, from a grapheme boundary, that fits into `width` columns.
std::string_view visible_tail(std::string_view text, std::uint64_t width) {
    // Suffixes are tried from the longest on and each is measured afresh, because cutting text
    // from the front moves the tab stops. In 4 columns "abcdef" gives "cdef".
    std::vector<std::size_t> starts;
    for (std::string_view g : core::graphemes(text)) starts.push_back(static_cast<std::size_t>(g.data() - text.data()));
    for (std::size_t start : starts)
        if (name_width(text.substr(start)) <= width) return text.substr(start);
    // Reached for an empty text, or when even the last grapheme is too wide.
    return {};
}

// The name field inside the dialog box: its first cell, the columns left free on each side, and
// the width that label and name share.
struct NameLine {
    std::uint16_t x = 0, y = 0, margin = 0, inner = 0;
};
// Used for both drawing and cursor placement, so the two cannot drift apart. A box 44 wide at x 10
// gets a margin of 2, so the field starts at 12 and is 40 wide; a box 7 wide gets a margin of 1
// and a field of 5.
std::optional<NameLine> name_line_geometry(Rect area, const Dialog& dialog) {
    const Rect box = centered_dialog_rect(area, dialog);
    // Too small a box has no room for a field between its edges, so callers must cope with none.
    if (box.width < 4 || box.height < 3) return std::nullopt;
    NameLine line;
    line.margin = box.width < 8 ? 1 : 2;
    line.inner = sat_sub_u16(box.width, static_cast<std::uint16_t>(2 * line.margin));
    if (line.inner == 0) return std::nullopt;
    line.x = sat_add_u16(box.x, line.margin);
    line.y = sat_add_u16(box.y, 1);
    return line;
}

// Only the prompts whose name is typed inside the box; CreateName is shown as a line of text. The
// pointer leads into state.modal and dies when the modal is replaced.
const std::string* prompt_name(const ExplorerState& state) {
    if (const auto* c = std::get_if<modal::CopyAs>(&state.modal)) return &c->name;
    if (const auto* r = std::get_if<modal::Rename>(&state.modal)) return &r->name;
    return nullptr;
}

tui::Style status_bar_style(const Theme& theme) {
    tui::Style style;
    style.fg = theme.panel_foreground;
    style.bg = theme.panel_background;
    return style;
}

// What a key did to a name prompt: typed characters and Backspace edit the name here.
enum class NameKey : std::uint8_t { Enter, BackspaceOnEmpty, Esc, Edited };
// Edits the name in place and leaves the meaning of the other keys to the caller. Backspace on an
// empty name is reported apart because the prompts differ: copying ignores it, renaming closes,
// creating goes back to the choice of kind. Keys without a use here also report Edited, on which
// callers do nothing.
NameKey name_prompt_key(std::string& name, const tui::KeyEvent& key) {
    if (key.code == KeyCode::Enter) return NameKey::Enter;
    if (key.code == KeyCode::Esc) return NameKey::Esc;
    if (key.code == KeyCode::Backspace) {
        if (name.empty()) return NameKey::BackspaceOnEmpty;
        // Removes a whole grapheme, so a letter goes together with its combining marks.
        core::pop_grapheme(name);
    } else if (key.code == KeyCode::Char && plain(key)) {
        core::append_utf8(name, key.character);
    }
    return NameKey::Edited;
}

}  // namespace

// Cancelling hides any progress. Otherwise bytes are preferred to entries, and a total that is
// absent or 0 is passed over, which also keeps the division in share_of valid. 512 of 2048 bytes
// shows 25%; with a byte total of 0 and 3 of 4 entries it shows 75%.
std::string commander_progress_text(const RunningFsOperation& op) {
    if (!op.progress || op.cancelling)
        return op.cancelling ? std::string(kCancelling) : std::string("Starting filesystem operation...");
    const core::FsOpProgress& p = *op.progress;
    const std::string_view phase = core::fs_op_phase_text(p.phase);
    if (p.bytes_total && *p.bytes_total != 0) return fmt::format("{}: {}%", phase, percent(p.bytes_done, *p.bytes_total));
    if (p.entries_total && *p.entries_total != 0)
        return fmt::format("{}: {}%", phase, percent(p.entries_done, *p.entries_total));
    return fmt::format("{}: {} entries processed", phase, p.entries_done);
}

// The three modals left out have no box: CreateName and Message are written by
// commander_prompt_text, and Idle has nothing to ask.
bool commander_dialog_shown(const ExplorerState& state) {
    const CommanderModal& shown = state.modal;
    return !std::holds_alternative<modal::Idle>(shown) && !std::holds_alternative<modal::CreateName>(shown) &&
           !std::holds_alternative<modal::Message>(shown);
}

std::optional<Dialog> build_commander_dialog(const ExplorerState& state) {
    if (!commander_dialog_shown(state)) return std::nullopt;
    // The generic handler at the end is there for the modals already turned away above, because
    // std::visit must compile for every alternative.
    return std::visit(
        core::Overloaded{
            [](const modal::CopyAs&) -> std::optional<Dialog> {
                return Dialog{std::nullopt, "Copy item", {kReservedLine}, {{"Enter", "Copy"}, {"Esc", "Cancel"}}};
            },
            [](const modal::Rename&) -> std::optional<Dialog> {
                return Dialog{std::nullopt, "Rename item", {kReservedLine}, {{"Enter", "Rename"}, {"Esc", "Cancel"}}};
            },
            [](const modal::CreateKind&) -> std::optional<Dialog> {
                return Dialog{std::nullopt,
                              "Create item",
                              {"Choose the kind of item to create."},
                              {{"f", "File"}, {"d", "Directory"}, {"Esc", "Cancel"}}};
            },
            [](const modal::DeleteConfirm& d) -> std::optional<Dialog> {
                // A single path is named in full; several are only counted, which keeps the
                // question short.
                const std::string target = d.paths.size() == 1 ? lossy(d.paths.front())
                                                               : fmt::format("{} selected items", d.paths.size());
                return Dialog{std::nullopt,
                              "Delete permanently",
                              {fmt::format("Permanently delete {}?", target), "This cannot be undone."},
                              {{"y", "Delete"}, {"n / Esc", "Cancel"}}};
            },
            [](const modal::Running& r) -> std::optional<Dialog> {
                // A Running modal must hold an operation, as the pointer is followed here without
                // a test.
                const RunningFsOperation& op = *r.operation;
                // A waiting question takes the place of the progress display, and
                // commander_modal_key then reads the answer keys listed here.
                if (op.question)
                    return Dialog{std::nullopt,
                                  "Copy conflict",
                                  {"Source: " + lossy(op.question->source), "Destination: " + lossy(op.question->destination)},
                                  {{"r", "Replace"},
                                   {"s", "Skip"},
                                   {"R", "Replace all"},
                                   {"S", "Skip all"},
                                   {"c / Esc", "Cancel"}}};
                std::vector<KeyHint> hints;
                // Once cancelling has begun there is nothing more to cancel, so the hint goes
                // away.
                if (!op.cancelling) hints.push_back({"Esc", "Cancel"});
                return Dialog{std::nullopt, fmt::format("{} progress", fs_op_description_word(r.description)),
                              {commander_progress_text(op), kReservedLine}, std::move(hints)};
            },
            [](const auto&) -> std::optional<Dialog> { return std::nullopt; },
        },
        state.modal);
}

// The search of the focused pane comes before any modal, and a pending prefix key shows only while
// no modal is open.
std::optional<std::string> commander_prompt_text(const ExplorerState& state) {
    if (const auto& search = focused_pane(state).search) return "/" + search->query;
    // An entry_kind of 1 means a directory and 0 a file, as set when the kind is chosen in
    // commander_modal_key.
    if (const auto* c = std::get_if<modal::CreateName>(&state.modal))
        return fmt::format("Create {}: {}", c->entry_kind == 1 ? "directory" : "file", c->name);
    if (const auto* m = std::get_if<modal::Message>(&state.modal)) return m->text + "  [press any key]";
    if (std::holds_alternative<modal::Idle>(state.modal) && state.pending_prefix)
        return std::string(1, *state.pending_prefix);
    return std::nullopt;
}

// Gives only text that is being typed. Unlike commander_prompt_text it includes the copy and
// rename prompts, and it leaves out messages and the pending prefix.
std::optional<std::string> commander_input_text(const ExplorerState& state) {
    if (const auto& search = focused_pane(state).search) return "/" + search->query;
    if (const auto* c = std::get_if<modal::CopyAs>(&state.modal)) {
        // A path that ends in a separator has an empty filename, which leaves nothing to name in
        // the prompt.
        if (c->source.filename().empty()) return std::nullopt;
        return fmt::format("Copy {} as: {}", lossy(c->source.filename()), c->name);
    }
    if (const auto* r = std::get_if<modal::Rename>(&state.modal))
        return fmt::format("Rename {}: {}", r->entry.name, r->name);
    if (const auto* c = std::get_if<modal::CreateName>(&state.modal))
        return fmt::format("Create {}: {}", c->entry_kind == 1 ? "directory" : "file", c->name);
    return std::nullopt;
}

// Inside a name prompt the cursor follows the visible end of the name. With the field at x 12 and
// 40 wide, the label takes 6 columns and "abc" 3, which gives column 21. If there is no box or no
// room for the field, the cursor goes by the input line instead.
tui::CursorPosition commander_cursor_position(const ExplorerState& state, Rect area, const std::string& input) {
    if (const std::string* name = prompt_name(state)) {
        if (auto dialog = build_commander_dialog(state))
            if (auto line = name_line_geometry(area, *dialog)) {
                // The label is cut to the field's width, so the subtraction below cannot wrap: a
                // field 5 wide is all label and shows no name.
                const auto label = static_cast<std::uint16_t>(std::min<std::uint64_t>(line->inner, name_width(kNameLabel)));
                const std::uint64_t tail = name_width(visible_tail(*name, line->inner - label));
                // A name that fills the field would put the cursor one past its end, so it is held
                // on the last column: 12 + 6 + 34 is 52 and becomes 51.
                const std::uint64_t column =
                    std::min<std::uint64_t>(line->x + label + tail, line->x + line->inner - 1);
                return {static_cast<std::uint16_t>(column), line->y};
            }
    }
    const std::uint16_t row = area.height < 2 ? sat_add_u16(area.y, area.height)
                                              : static_cast<std::uint16_t>(area.y + area.height - 1);
    std::uint16_t last = sat_sub_u16(sat_add_u16(area.x, area.width), 1);
    // While searching, the cursor stops one column earlier: for an area 80 wide at x 0 the limit
    // is 78 instead of 79. Taking the larger of the limit and area.x keeps it from moving left of
    // the area.
    if (focused_pane(state).search) last = sat_sub_u16(std::max(last, area.x), 1);
    const std::uint16_t column = std::min(sat_add_u16(area.x, text_width(input)), std::max(last, area.x));
    return {column, row};
}

// Paints what the Dialog value cannot hold, so it needs the same area and dialog as the box
// itself.
void draw_commander_dialog_extras(tui::Frame& frame, Rect area, const ExplorerState& state, const Dialog& dialog,
                                  const Theme& theme) {
    const tui::Style bar = status_bar_style(theme);
    if (const std::string* name = prompt_name(state)) {
        auto line = name_line_geometry(area, dialog);
        if (!line) return;
        const std::uint16_t end = sat_add_u16(line->x, line->inner);
        const auto label = static_cast<std::uint16_t>(std::min<std::uint64_t>(line->inner, name_width(kNameLabel)));
        draw_source_line(frame, line->x, line->y, end, kNameLabel, bar, kNameTabWidth, 0);
        // Must show the same tail that commander_cursor_position measures, or the cursor would
        // stand away from the end of the name.
        draw_source_line(frame, sat_add_u16(line->x, label), line->y, end, visible_tail(*name, line->inner - label), bar,
                         kNameTabWidth, 0);
        return;
    }
    const auto* running = std::get_if<modal::Running>(&state.modal);
    // A conflict question has replaced the progress text, so there is no reserved row for the bar.
    if (!running || running->operation->question) return;
    // Bytes come before entries, as in commander_progress_text, so bar and percentage agree. Both
    // values stay 0 while no usable total is known.
    std::uint64_t done = 0, total = 0;
    if (const auto& p = running->operation->progress) {
        if (p->bytes_total && *p->bytes_total != 0) {
            done = p->bytes_done;
            total = *p->bytes_total;
        } else if (p->entries_total && *p->entries_total != 0) {
            done = p->entries_done;
            total = *p->entries_total;
        }
    }
    draw_dialog_progress_bar(frame, area, dialog, done, total, theme);
}

// Each handler gets a reference into state.modal, and assigning a new modal destroys what it
// refers to. Handlers therefore take out what they still need before they assign or call a
// function that may do so.
void commander_modal_key(ExplorerState& state, const tui::KeyEvent& key) {
    const bool esc = key.code == KeyCode::Esc;
    std::visit(
        core::Overloaded{
            [&](modal::CopyAs& c) {
                switch (name_prompt_key(c.name, key)) {
                    case NameKey::Enter: {
                        // Copied, not moved, so the open prompt keeps its name while
                        // commander_confirm_copy_as decides what follows. The copy also outlives a
                        // change of modal during that call.
                        const modal::CopyAs prompt = c;
                        commander_confirm_copy_as(state, prompt);
                        break;
                    }
                    case NameKey::Esc: state.modal = modal::Idle{}; break;
                    case NameKey::BackspaceOnEmpty:
                    case NameKey::Edited: break;
                }
            },
            [&](modal::Rename& r) {
                switch (name_prompt_key(r.name, key)) {
                    case NameKey::Enter: {
                        // Moved out first because the next line destroys r. The modal is already
                        // Idle when the rename starts, so a modal set by that call is not
                        // overwritten here.
                        const modal::Rename prompt = std::move(r);
                        state.modal = modal::Idle{};
                        commander_start_rename(state, prompt.entry, prompt.name);
                        break;
                    }
                    case NameKey::Esc:
                    case NameKey::BackspaceOnEmpty: state.modal = modal::Idle{}; break;
                    case NameKey::Edited: break;
                }
            },
            [&](modal::CreateKind&) {
                // Either case of the letter is accepted, and the name starts empty. Keys without a
                // meaning leave the question open.
                if (plain_char(key, U'f') || plain_char(key, U'F'))
                    state.modal = modal::CreateName{0, {}};
                else if (plain_char(key, U'd') || plain_char(key, U'D'))
                    state.modal = modal::CreateName{1, {}};
                else if (esc)
                    state.modal = modal::Idle{};
            },
            [&](modal::CreateName& c) {
                switch (name_prompt_key(c.name, key)) {
                    case NameKey::Enter: {
                        const modal::CreateName prompt = std::move(c);
                        state.modal = modal::Idle{};
                        commander_start_create(state, prompt.entry_kind, prompt.name);
                        break;
                    }
                    case NameKey::Esc: state.modal = modal::Idle{}; break;
                    // Goes back one step, so a wrongly chosen kind can be changed without starting
                    // over.
                    case NameKey::BackspaceOnEmpty: state.modal = modal::CreateKind{}; break;
                    case NameKey::Edited: break;
                }
            },
            [&](modal::DeleteConfirm& d) {
                if (plain_char(key, U'y') || plain_char(key, U'Y')) {
                    // The list leaves the modal before the call, so replacing state.modal cannot
                    // destroy it while it is in use.
                    std::vector<fs::path> paths = std::move(d.paths);
                    commander_start_delete(state, std::move(paths));
                } else if (plain_char(key, U'n') || plain_char(key, U'N') || esc) {
                    state.modal = modal::Idle{};
                }
            },
            [&](modal::Running& r) {
                // Without a question Esc is the only key that acts; the rest are swallowed while
                // the operation runs.
                if (!r.operation->question) {
                    if (esc) cancel_commander_operation(state);
                    return;
                }
                // Case matters here, unlike in the other dialogs: r and s settle this one
                // conflict, R and S the later ones too.
                if (plain_char(key, U'r'))
                    answer_commander_question(state, core::CollisionDecision::Replace);
                else if (plain_char(key, U's'))
                    answer_commander_question(state, core::CollisionDecision::Skip);
                else if (plain_char(key, U'R'))
                    answer_commander_question(state, core::CollisionDecision::ReplaceAll);
                else if (plain_char(key, U'S'))
                    answer_commander_question(state, core::CollisionDecision::SkipAll);
                else if (plain_char(key, U'c') || (esc && plain(key)))
                    answer_commander_question(state, core::CollisionDecision::Cancel);
            },
            [&](modal::Message&) { state.modal = modal::Idle{}; },
            [](modal::Idle&) {},
        },
        state.modal);
}

}  // namespace nembra::app
