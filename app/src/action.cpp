/*
 * Gives actions their texts and names: a description for display, a configuration name, and the ex
 * commands that stand for the same action. The functions are lookups over constexpr tables, so
 * they change no state and need no set-up or order of calls. A kind without a payload takes its
 * description from an array indexed by kind, while a kind with a payload has its text built from
 * its fields. Equality compares the kind and then just the fields that kind uses, and the search
 * from an action back to its configuration name rests on it.
 */
#include "app/src/action.hpp"

#include <array>

#include <fmt/format.h>

#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;

// Descriptions by kind; the kinds with a payload are built in `action_description`.
constexpr std::array<std::string_view, kActionKindCount> kDescriptions = {
    "",  // Motion
    "",  // Operator
    "Select register",
    "Paste after cursor",
    "Paste before cursor",
    "Paste system clipboard after cursor",
    "Paste system clipboard before cursor",
    "Undo",
    "Redo",
    "Indent lines",
    "Outdent lines",
    "Toggle line number mode",
    "Page down",
    "Page up",
    "Half page down",
    "Half page up",
    "To top of window",
    "To middle of window",
    "To bottom of window",
    "Center cursor in window",
    "Enter insert mode",
    "Enter insert mode at first non-blank",
    "Append after cursor",
    "Append at end of line",
    "Open line below",
    "Open line above",
    "Enter visual mode",
    "Enter visual line mode",
    "Enter visual block mode",
    "Reselect last visual selection",
    "Open command line",
    "Search forward",
    "Search backward",
    "Repeat last search",
    "Repeat last search (reversed)",
    "",  // FocusWindow
    "",  // ResizeWindow
    "",  // AdjustWindowSize
    "Open file explorer",
    "Open Git hunk view",
    "Open Debug workspace",
    "Toggle debug breakpoint",
    "Debug: continue",
    "Debug: pause",
    "Debug: step over",
    "Debug: step in",
    "Debug: step out",
    "Debug: restart",
    "Debug: stop",
    "Open document outline",
    "Show hover documentation",
    "Go to definition",
    "Return from definition",
    "Open command palette",
    "Open file picker on Buffer tab",
    "Open keybinding picker",
    "Open file picker",
    "Live grep",
    "Open Health at LSP status",
    "Open logs screen",
    "Open recent files",
    "",  // StartFindChar
    "Repeat last find/till char",
    "Repeat last find/till char (reversed)",
    "Search word under cursor forward",
    "Search word under cursor backward",
    "Next buffer",
    "Previous buffer",
    "Delete char forward",
    "Delete char backward",
    "Replace char",
    "Delete to end of line",
    "Change to end of line",
    "Yank line",
    "Change line",
    "Substitute char",
    "Join lines",
    "Toggle case",
    "Toggle line wrap",
    "Toggle Markdown Renderer",
    "",  // Alias
    "Repeat last change",
    "Open diagnostics list",
    "Open spelling review",
    "Jump to next diagnostic",
    "Jump to previous diagnostic",
    "Close focused window",
    "Toggle cursor line highlight",
    "Quit",
    "Toggle strip trailing whitespace on save",
    "Toggle automatic diagnostic tooltips",
    "Toggle LSP inlay hints",
    "Format buffer",
    "Format current line",
    "Toggle format on save",
    "Toggle line endings (LF/CRLF)",
};
// Stops the build when a kind is added after ToggleLineEnding or the count changes alone. It
// checks the end and not the order: a kind put in the middle needs its text at the same position
// in kDescriptions, or the kinds after it show a neighbour's text. A kind with a payload still
// needs its empty slot there to keep the positions.
static_assert(static_cast<int>(ActionKind::ToggleLineEnding) == kActionKindCount - 1);

// Indexed by the numeric value of MotionKind without a bounds check, so a new motion needs its
// name at the matching position here.
constexpr std::string_view kMotionNames[] = {
    "Left",     "Right",         "Down",    "Up",        "WordForward",      "WordEnd",
    "WordBackward", "LineStart", "FirstNonBlank", "LineEnd", "FirstLine", "LastLine",
    "ParagraphForward", "ParagraphBackward", "FindChar", "MatchingBracket",
};
// Indexed by Operator in `action_description`, so the order has to be that of the enum.
constexpr std::string_view kOperatorNames[] = {"Delete", "Change", "Yank", "Reindent"};
// Indexed by Direction for both the focus and the resize descriptions. This order must follow the
// enum; the left, down, up, right order of the configuration names below is free.
constexpr std::string_view kDirectionNames[] = {"Left", "Right", "Up", "Down"};

// A character as a character literal shows it: quotes and backslashes escaped, control
// characters as \u{..}.
std::string char_literal(char32_t c) {
    std::string out = "'";
    // A double quote needs no escape between single quotes, so it takes the default branch and is
    // written as it is.
    switch (c) {
        case U'\'': out += "\\'"; break;
        case U'\\': out += "\\\\"; break;
        case U'\n': out += "\\n"; break;
        case U'\r': out += "\\r"; break;
        case U'\t': out += "\\t"; break;
        case U'\0': out += "\\0"; break;
        default:
            // Besides the control characters this catches the line and paragraph separators, which
            // would break the line, and surrogates and values above 0x10FFFF, which have no valid
            // UTF-8 form and so must not reach `append_utf8`.
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
                (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
                out += fmt::format("\\u{{{:x}}}", static_cast<uint32_t>(c));
            } else {
                core::append_utf8(out, c);
            }
    }
    out += '\'';
    return out;
}

std::string motion_debug_form(const Motion& m) {
    const std::string_view name = kMotionNames[static_cast<size_t>(m.kind)];
    // Word motions show their `big` flag, as in "WordForward(true)". A find shows its three
    // fields, as in "FindChar { forward: true, till: false, target: 'x' }". The rest are the bare
    // name.
    switch (m.kind) {
        case MotionKind::WordForward:
        case MotionKind::WordEnd:
        case MotionKind::WordBackward: return fmt::format("{}({})", name, m.big);
        case MotionKind::FindChar:
            return fmt::format("FindChar {{ forward: {}, till: {}, target: {} }}", m.forward,
                               m.till, char_literal(m.target));
        default: return std::string(name);
    }
}

// Short forms that keep the table below readable. `big` is false unless given, and only the
// entries ending in "_big" give it.
constexpr Action motion(MotionKind k, bool big = false) { return Action::move(Motion::of(k, big)); }
constexpr Action plain(ActionKind k) { return Action::plain(k); }

// Both directions of the name lookup read this table and stop at the first match. A name listed
// twice would leave its second entry unreachable, and an action listed twice would be reported
// under the earlier name. Not every action is here: QuitWindow has an ex command but no
// configuration name.
constexpr ActionName kConfigNames[] = {
    {"motion.left", motion(MotionKind::Left)},
    {"motion.right", motion(MotionKind::Right)},
    {"motion.down", motion(MotionKind::Down)},
    {"motion.up", motion(MotionKind::Up)},
    {"motion.word_forward", motion(MotionKind::WordForward)},
    {"motion.word_forward_big", motion(MotionKind::WordForward, true)},
    {"motion.word_backward", motion(MotionKind::WordBackward)},
    {"motion.word_backward_big", motion(MotionKind::WordBackward, true)},
    {"motion.word_end", motion(MotionKind::WordEnd)},
    {"motion.word_end_big", motion(MotionKind::WordEnd, true)},
    {"motion.line_start", motion(MotionKind::LineStart)},
    {"motion.first_non_blank", motion(MotionKind::FirstNonBlank)},
    {"motion.line_end", motion(MotionKind::LineEnd)},
    {"motion.first_line", motion(MotionKind::FirstLine)},
    {"motion.last_line", motion(MotionKind::LastLine)},
    {"operator.delete", Action::operate(Operator::Delete)},
    {"operator.change", Action::operate(Operator::Change)},
    {"operator.yank", Action::operate(Operator::Yank)},
    {"operator.reindent", Action::operate(Operator::Reindent)},
    {"select_register", plain(K::SelectRegister)},
    {"paste_after", plain(K::PasteAfter)},
    {"paste_before", plain(K::PasteBefore)},
    {"clipboard_paste_after", plain(K::ClipboardPasteAfter)},
    {"clipboard_paste_before", plain(K::ClipboardPasteBefore)},
    {"undo", plain(K::Undo)},
    {"redo", plain(K::Redo)},
    {"indent_lines", plain(K::IndentLines)},
    {"outdent_lines", plain(K::OutdentLines)},
    {"toggle_line_number_mode", plain(K::ToggleLineNumberMode)},
    {"toggle_markdown_renderer", plain(K::ToggleMarkdownRenderer)},
    {"toggle_diagnostic_tooltips", plain(K::ToggleDiagnosticTooltips)},
    {"toggle_inlay_hints", plain(K::ToggleInlayHints)},
    {"format_buffer", plain(K::FormatBuffer)},
    {"format_line", plain(K::FormatCurrentLine)},
    {"toggle_format_on_save", plain(K::ToggleFormatOnSave)},
    {"toggle_line_ending", plain(K::ToggleLineEnding)},
    {"debug.open", plain(K::DebugOpen)},
    {"debug.toggle_breakpoint", plain(K::DebugToggleBreakpoint)},
    {"debug.continue", plain(K::DebugContinue)},
    {"debug.pause", plain(K::DebugPause)},
    {"debug.next", plain(K::DebugNext)},
    {"debug.step_in", plain(K::DebugStepIn)},
    {"debug.step_out", plain(K::DebugStepOut)},
    {"debug.restart", plain(K::DebugRestart)},
    {"debug.stop", plain(K::DebugStop)},
    {"window.resize_left", Action::resize(Direction::Left)},
    {"window.resize_down", Action::resize(Direction::Down)},
    {"window.resize_up", Action::resize(Direction::Up)},
    {"window.resize_right", Action::resize(Direction::Right)},
    {"window.decrease_width", Action::adjust(WindowDimension::Width, false)},
    {"window.increase_width", Action::adjust(WindowDimension::Width, true)},
    {"window.decrease_height", Action::adjust(WindowDimension::Height, false)},
    {"window.increase_height", Action::adjust(WindowDimension::Height, true)},
    {"page_down", plain(K::ScrollPageDown)},
    {"page_up", plain(K::ScrollPageUp)},
    {"center_cursor", plain(K::CenterCursor)},
    {"enter_insert", plain(K::EnterInsert)},
    {"enter_insert_at_first_non_blank", plain(K::EnterInsertAtFirstNonBlank)},
    {"append_after_cursor", plain(K::AppendAfterCursor)},
    {"append_at_line_end", plain(K::AppendAtLineEnd)},
    {"open_line_below", plain(K::OpenLineBelow)},
    {"open_line_above", plain(K::OpenLineAbove)},
    {"enter_visual", plain(K::EnterVisual)},
    {"enter_visual_line", plain(K::EnterVisualLine)},
    {"enter_visual_block", plain(K::EnterVisualBlock)},
    {"reselect_visual", plain(K::ReselectVisual)},
    {"open_ex_command", plain(K::OpenExCommand)},
    {"open_git_hunks", plain(K::OpenGitHunks)},
    {"open_document_outline", plain(K::OpenDocumentOutline)},
    {"search_forward", plain(K::SearchForward)},
    {"search_backward", plain(K::SearchBackward)},
    {"repeat_search", plain(K::RepeatSearch)},
    {"repeat_search_reverse", plain(K::RepeatSearchReverse)},
};
// Adding or removing a configuration name has to change this count as well.
static_assert(std::size(kConfigNames) == 73);

// Holds a bare kind, from which `action_for_ex_command` makes a plain action, so an action that
// needs a payload cannot be expressed here.
struct ExEquivalent {
    std::string_view command;
    ActionKind kind;
};
// Commands are compared whole, so "debug" does not swallow "debug stop" and the order of the
// entries does not matter.
constexpr ExEquivalent kExEquivalents[] = {
    {"q", K::QuitWindow},
    {"hunks", K::OpenGitHunks},
    {"debug", K::DebugOpen},
    {"format", K::FormatBuffer},
    {"format-line", K::FormatCurrentLine},
    {"format-on-save", K::ToggleFormatOnSave},
    {"spell-errors", K::OpenSpellingReview},
    {"debug breakpoint", K::DebugToggleBreakpoint},
    {"debug continue", K::DebugContinue},
    {"debug pause", K::DebugPause},
    {"debug next", K::DebugNext},
    {"debug step-in", K::DebugStepIn},
    {"debug step-out", K::DebugStepOut},
    {"debug restart", K::DebugRestart},
    {"debug stop", K::DebugStop},
};

}  // namespace

bool operator==(const Action& a, const Action& b) {
    // The switch looks at `a.kind` alone, so the kinds must agree before a payload is compared.
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case K::Motion: return a.motion == b.motion;
        case K::Operator: return a.op == b.op;
        case K::FocusWindow:
        case K::ResizeWindow: return a.direction == b.direction;
        case K::AdjustWindowSize: return a.dimension == b.dimension && a.increase == b.increase;
        case K::StartFindChar: return a.forward == b.forward && a.till == b.till;
        // Compares positions in the alias list and not the texts: two aliases that read the same
        // are still different actions.
        case K::Alias: return a.alias_index == b.alias_index;
        // Without a payload the same kind is enough. A new kind that carries data needs its own
        // case above, or two actions with different data would count as equal and
        // `action_config_name` could return the wrong name.
        default: return true;
    }
}

bool keymap_action_eq(const Action& a, const Action& b) { return a == b; }

// `aliases` is read for an Alias action only, and must be the list its index was made for, or the
// text names another command.
std::string action_description(const Action& action, std::span<const std::string> aliases) {
    switch (action.kind) {
        case K::Motion: return "Motion: " + motion_debug_form(action.motion);
        case K::Operator:
            return fmt::format("Operator: {}", kOperatorNames[static_cast<size_t>(action.op)]);
        case K::FocusWindow:
            return fmt::format("Focus window: {}",
                               kDirectionNames[static_cast<size_t>(action.direction)]);
        case K::ResizeWindow:
            return fmt::format("Resize window toward: {}",
                               kDirectionNames[static_cast<size_t>(action.direction)]);
        case K::AdjustWindowSize:
            return fmt::format("{} window {}", action.increase ? "Increase" : "Decrease",
                               action.dimension == WindowDimension::Width ? "width" : "height");
        case K::StartFindChar:
            // Forward gives "f", or "t" with `till`; backward gives "F", or "T" with `till`.
            return fmt::format("Find char: {}", action.forward ? (action.till ? "t" : "f")
                                                               : (action.till ? "T" : "F"));
        case K::Alias:
            // With two aliases, index 1 shows the second one's text after "Run: :", while index 2
            // is past the end and gets the fallback text.
            if (action.alias_index < aliases.size()) return "Run: :" + aliases[action.alias_index];
            return "Run: <unknown alias>";
        // The kinds whose table entry is empty all have a case above, so an empty description does
        // not come from here for them.
        default: return std::string(kDescriptions[static_cast<size_t>(action.kind)]);
    }
}

// Takes the command without its colon, and case and spacing must match exactly: "debug step-in"
// gives DebugStepIn, but with two spaces between the words the result is empty.
std::optional<Action> action_for_ex_command(std::string_view name) {
    for (const ExEquivalent& e : kExEquivalents)
        if (e.command == name) return Action::plain(e.kind);
    return std::nullopt;
}

// The span points at a table with static storage, so it stays valid for the whole run.
std::span<const ActionName> action_config_names() { return kConfigNames; }

// An exact, case-sensitive match; an unknown name gives an empty result, which is left to the
// caller to report.
std::optional<Action> action_from_config_name(std::string_view name) {
    for (const ActionName& n : kConfigNames)
        if (n.name == name) return n.action;
    return std::nullopt;
}

// Compares whole actions and not just kinds: the four "window.resize_" entries share one kind and
// are told apart by their direction. An action that is not in the table gives an empty result.
std::optional<std::string_view> action_config_name(const Action& action) {
    for (const ActionName& n : kConfigNames)
        if (n.action == action) return n.name;
    return std::nullopt;
}

}  // namespace nembra::app
