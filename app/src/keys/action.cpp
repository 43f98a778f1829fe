#include "app/src/keys/action.hpp"

#include <array>

#include <fmt/format.h>

#include "app/src/command_line/ex_command.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;

constexpr std::string_view kMotionNames[] = {
    "Left",     "Right",         "Down",    "Up",        "WordForward",      "WordEnd",
    "WordBackward", "LineStart", "FirstNonBlank", "LineEnd", "FirstLine", "LastLine",
    "ParagraphForward", "ParagraphBackward", "FindChar", "MatchingBracket",
};
constexpr std::string_view kOperatorNames[] = {"Delete", "Change", "Yank", "Reindent"};
constexpr std::string_view kDirectionNames[] = {"Left", "Right", "Up", "Down"};

// A character as a character literal shows it: quotes and backslashes escaped, control
// characters as \u{..}.
std::string char_literal(char32_t c) {
    std::string out = "'";
    switch (c) {
        case U'\'': out += "\\'"; break;
        case U'\\': out += "\\\\"; break;
        case U'\n': out += "\\n"; break;
        case U'\r': out += "\\r"; break;
        case U'\t': out += "\\t"; break;
        case U'\0': out += "\\0"; break;
        default:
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

constexpr Action motion(MotionKind k, bool big = false) { return Action::move(Motion::of(k, big)); }
constexpr Action plain(ActionKind k) { return Action::plain(k); }

// One row per action a configuration can name or a palette can describe: the configuration
// names come first, in their fixed order; then the kinds only the defaults bind. Payload kinds
// build their descriptions in `action_description`, so their rows carry none.
constexpr ActionRow kActionRows[] = {
    {motion(MotionKind::Left), "motion.left", ""},
    {motion(MotionKind::Right), "motion.right", ""},
    {motion(MotionKind::Down), "motion.down", ""},
    {motion(MotionKind::Up), "motion.up", ""},
    {motion(MotionKind::WordForward), "motion.word_forward", ""},
    {motion(MotionKind::WordForward, true), "motion.word_forward_big", ""},
    {motion(MotionKind::WordBackward), "motion.word_backward", ""},
    {motion(MotionKind::WordBackward, true), "motion.word_backward_big", ""},
    {motion(MotionKind::WordEnd), "motion.word_end", ""},
    {motion(MotionKind::WordEnd, true), "motion.word_end_big", ""},
    {motion(MotionKind::LineStart), "motion.line_start", ""},
    {motion(MotionKind::FirstNonBlank), "motion.first_non_blank", ""},
    {motion(MotionKind::LineEnd), "motion.line_end", ""},
    {motion(MotionKind::FirstLine), "motion.first_line", ""},
    {motion(MotionKind::LastLine), "motion.last_line", ""},
    {Action::operate(Operator::Delete), "operator.delete", ""},
    {Action::operate(Operator::Change), "operator.change", ""},
    {Action::operate(Operator::Yank), "operator.yank", ""},
    {Action::operate(Operator::Reindent), "operator.reindent", ""},
    {plain(K::SelectRegister), "select_register", "Select register"},
    {plain(K::PasteAfter), "paste_after", "Paste after cursor"},
    {plain(K::PasteBefore), "paste_before", "Paste before cursor"},
    {plain(K::ClipboardPasteAfter), "clipboard_paste_after", "Paste system clipboard after cursor"},
    {plain(K::ClipboardPasteBefore), "clipboard_paste_before", "Paste system clipboard before cursor"},
    {plain(K::Undo), "undo", "Undo"},
    {plain(K::Redo), "redo", "Redo"},
    {plain(K::IndentLines), "indent_lines", "Indent lines"},
    {plain(K::OutdentLines), "outdent_lines", "Outdent lines"},
    {plain(K::ToggleLineNumberMode), "toggle_line_number_mode", "Toggle line number mode"},
    {plain(K::ToggleMarkdownRenderer), "toggle_markdown_renderer", "Toggle Markdown Renderer"},
    {plain(K::ToggleDiagnosticTooltips), "toggle_diagnostic_tooltips", "Toggle automatic diagnostic tooltips"},
    {plain(K::ToggleInlayHints), "toggle_inlay_hints", "Toggle LSP inlay hints"},
    {plain(K::FormatBuffer), "format_buffer", "Format buffer"},
    {plain(K::FormatCurrentLine), "format_line", "Format current line"},
    {plain(K::ToggleFormatOnSave), "toggle_format_on_save", "Toggle format on save"},
    {plain(K::ToggleLineEnding), "toggle_line_ending", "Toggle line endings (LF/CRLF)"},
    {plain(K::DebugOpen), "debug.open", "Open Debug workspace"},
    {plain(K::DebugToggleBreakpoint), "debug.toggle_breakpoint", "Toggle debug breakpoint"},
    {plain(K::DebugContinue), "debug.continue", "Debug: continue"},
    {plain(K::DebugPause), "debug.pause", "Debug: pause"},
    {plain(K::DebugNext), "debug.next", "Debug: step over"},
    {plain(K::DebugStepIn), "debug.step_in", "Debug: step in"},
    {plain(K::DebugStepOut), "debug.step_out", "Debug: step out"},
    {plain(K::DebugRestart), "debug.restart", "Debug: restart"},
    {plain(K::DebugStop), "debug.stop", "Debug: stop"},
    {Action::resize(Direction::Left), "window.resize_left", ""},
    {Action::resize(Direction::Down), "window.resize_down", ""},
    {Action::resize(Direction::Up), "window.resize_up", ""},
    {Action::resize(Direction::Right), "window.resize_right", ""},
    {Action::adjust(WindowDimension::Width, false), "window.decrease_width", ""},
    {Action::adjust(WindowDimension::Width, true), "window.increase_width", ""},
    {Action::adjust(WindowDimension::Height, false), "window.decrease_height", ""},
    {Action::adjust(WindowDimension::Height, true), "window.increase_height", ""},
    {plain(K::ScrollPageDown), "page_down", "Page down"},
    {plain(K::ScrollPageUp), "page_up", "Page up"},
    {plain(K::CenterCursor), "center_cursor", "Center cursor in window"},
    {plain(K::EnterInsert), "enter_insert", "Enter insert mode"},
    {plain(K::EnterInsertAtFirstNonBlank), "enter_insert_at_first_non_blank", "Enter insert mode at first non-blank"},
    {plain(K::AppendAfterCursor), "append_after_cursor", "Append after cursor"},
    {plain(K::AppendAtLineEnd), "append_at_line_end", "Append at end of line"},
    {plain(K::OpenLineBelow), "open_line_below", "Open line below"},
    {plain(K::OpenLineAbove), "open_line_above", "Open line above"},
    {plain(K::EnterVisual), "enter_visual", "Enter visual mode"},
    {plain(K::EnterVisualLine), "enter_visual_line", "Enter visual line mode"},
    {plain(K::EnterVisualBlock), "enter_visual_block", "Enter visual block mode"},
    {plain(K::ReselectVisual), "reselect_visual", "Reselect last visual selection"},
    {plain(K::OpenExCommand), "open_ex_command", "Open command line"},
    {plain(K::OpenGitHunks), "open_git_hunks", "Open Git hunk view"},
    {plain(K::OpenDocumentOutline), "open_document_outline", "Open document outline"},
    {plain(K::SearchForward), "search_forward", "Search forward"},
    {plain(K::SearchBackward), "search_backward", "Search backward"},
    {plain(K::RepeatSearch), "repeat_search", "Repeat last search"},
    {plain(K::RepeatSearchReverse), "repeat_search_reverse", "Repeat last search (reversed)"},
    {plain(K::ScrollHalfPageDown), "", "Half page down"},
    {plain(K::ScrollHalfPageUp), "", "Half page up"},
    {plain(K::CursorToWindowTop), "", "To top of window"},
    {plain(K::CursorToWindowMiddle), "", "To middle of window"},
    {plain(K::CursorToWindowBottom), "", "To bottom of window"},
    {plain(K::OpenExplorer), "", "Open file explorer"},
    {plain(K::ShowHover), "", "Show hover documentation"},
    {plain(K::GotoDefinition), "", "Go to definition"},
    {plain(K::ReturnFromDefinition), "", "Return from definition"},
    {plain(K::OpenCommandPalette), "", "Open command palette"},
    {plain(K::OpenBufferPicker), "", "Open file picker on Buffer tab"},
    {plain(K::OpenKeybindingPicker), "", "Open keybinding picker"},
    {plain(K::OpenFilePicker), "", "Open file picker"},
    {plain(K::OpenLiveGrep), "", "Live grep"},
    {plain(K::OpenHealthLspStatus), "", "Open Health at LSP status"},
    {plain(K::OpenLogs), "", "Open logs screen"},
    {plain(K::OpenRecentFiles), "", "Open recent files"},
    {plain(K::RepeatFindChar), "", "Repeat last find/till char"},
    {plain(K::RepeatFindCharReverse), "", "Repeat last find/till char (reversed)"},
    {plain(K::SearchWordForward), "", "Search word under cursor forward"},
    {plain(K::SearchWordBackward), "", "Search word under cursor backward"},
    {plain(K::NextBuffer), "", "Next buffer"},
    {plain(K::PreviousBuffer), "", "Previous buffer"},
    {plain(K::DeleteCharForward), "", "Delete char forward"},
    {plain(K::DeleteCharBackward), "", "Delete char backward"},
    {plain(K::ReplaceChar), "", "Replace char"},
    {plain(K::DeleteToLineEnd), "", "Delete to end of line"},
    {plain(K::ChangeToLineEnd), "", "Change to end of line"},
    {plain(K::YankLine), "", "Yank line"},
    {plain(K::ChangeLine), "", "Change line"},
    {plain(K::SubstituteChar), "", "Substitute char"},
    {plain(K::JoinLines), "", "Join lines"},
    {plain(K::ToggleCase), "", "Toggle case"},
    {plain(K::ToggleLineWrap), "", "Toggle line wrap"},
    {plain(K::RepeatLastChange), "", "Repeat last change"},
    {plain(K::OpenDiagnostics), "", "Open diagnostics list"},
    {plain(K::OpenSpellingReview), "", "Open spelling review"},
    {plain(K::NextDiagnostic), "", "Jump to next diagnostic"},
    {plain(K::PreviousDiagnostic), "", "Jump to previous diagnostic"},
    {plain(K::CloseWindow), "", "Close focused window"},
    {plain(K::ToggleCursorLine), "", "Toggle cursor line highlight"},
    {plain(K::QuitWindow), "", "Quit"},
    {plain(K::ToggleStripTrailingWhitespace), "", "Toggle strip trailing whitespace on save"},
};

constexpr bool payload_kind(ActionKind k) {
    return k == K::Motion || k == K::Operator || k == K::FocusWindow || k == K::ResizeWindow ||
           k == K::AdjustWindowSize || k == K::StartFindChar || k == K::Alias;
}

constexpr std::array<std::string_view, kActionKindCount> descriptions_by_kind() {
    std::array<std::string_view, kActionKindCount> out{};
    for (const ActionRow& r : kActionRows)
        if (!r.description.empty()) out[static_cast<std::size_t>(r.action.kind)] = r.description;
    return out;
}
constexpr auto kDescriptions = descriptions_by_kind();

// Every kind without a payload has exactly one described row.
constexpr bool rows_describe_every_plain_kind() {
    for (int k = 0; k < kActionKindCount; ++k) {
        int described = 0;
        for (const ActionRow& r : kActionRows)
            if (static_cast<int>(r.action.kind) == k && !r.description.empty()) ++described;
        if (described != (payload_kind(static_cast<ActionKind>(k)) ? 0 : 1)) return false;
    }
    return true;
}
static_assert(rows_describe_every_plain_kind());
static_assert(static_cast<int>(ActionKind::ToggleLineEnding) == kActionKindCount - 1);

}  // namespace

bool operator==(const Action& a, const Action& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case K::Motion: return a.motion == b.motion;
        case K::Operator: return a.op == b.op;
        case K::FocusWindow:
        case K::ResizeWindow: return a.direction == b.direction;
        case K::AdjustWindowSize: return a.dimension == b.dimension && a.increase == b.increase;
        case K::StartFindChar: return a.forward == b.forward && a.till == b.till;
        case K::Alias: return a.alias_index == b.alias_index;
        default: return true;
    }
}

bool keymap_action_eq(const Action& a, const Action& b) { return a == b; }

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
            return fmt::format("Find char: {}", action.forward ? (action.till ? "t" : "f")
                                                               : (action.till ? "T" : "F"));
        case K::Alias:
            if (action.alias_index < aliases.size()) return "Run: :" + aliases[action.alias_index];
            return "Run: <unknown alias>";
        default: return std::string(kDescriptions[static_cast<size_t>(action.kind)]);
    }
}

std::optional<Action> action_for_ex_command(std::string_view name) {
    for (const ExCommandRow& row : ex_command_rows())
        if (row.name == name) return row.action ? std::optional(Action::plain(*row.action)) : std::nullopt;
    return std::nullopt;
}

std::span<const ActionRow> action_rows() { return kActionRows; }

std::optional<Action> action_from_config_name(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (const ActionRow& r : kActionRows)
        if (r.config_name == name) return r.action;
    return std::nullopt;
}

std::optional<std::string_view> action_config_name(const Action& action) {
    for (const ActionRow& r : kActionRows)
        if (!r.config_name.empty() && r.action == action) return r.config_name;
    return std::nullopt;
}

}  // namespace nembra::app
