#pragma once
// What a key binding names: the unit of work the run loop performs once a key sequence is
// complete, with its configuration name, its description and its Ex command equivalent.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/src/direction.hpp"

namespace nembra::app {

enum class MotionKind : uint8_t {
    Left,
    Right,
    Down,
    Up,
    WordForward,
    WordEnd,
    WordBackward,
    LineStart,
    FirstNonBlank,
    LineEnd,
    FirstLine,
    LastLine,
    ParagraphForward,
    ParagraphBackward,
    FindChar,
    MatchingBracket,
};

// A cursor motion. `big` matters only for the word motions, `forward`, `till` and `target`
// only for FindChar (the motion a StartFindChar becomes once its character is typed).
struct Motion {
    MotionKind kind = MotionKind::Left;
    bool big = false;
    bool forward = false;
    bool till = false;
    char32_t target = 0;

    static constexpr Motion of(MotionKind k, bool big = false) { return {k, big, false, false, 0}; }
    static constexpr Motion find_char(bool forward, bool till, char32_t target) {
        return {MotionKind::FindChar, false, forward, till, target};
    }
    friend constexpr bool operator==(const Motion& a, const Motion& b) {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
            case MotionKind::WordForward:
            case MotionKind::WordEnd:
            case MotionKind::WordBackward: return a.big == b.big;
            case MotionKind::FindChar:
                return a.forward == b.forward && a.till == b.till && a.target == b.target;
            default: return true;
        }
    }
};

enum class Operator : uint8_t { Delete, Change, Yank, Reindent };
using Direction = core::Direction;  // Left, Right, Up, Down
enum class WindowDimension : uint8_t { Height, Width };

enum class ActionKind : uint8_t {
    Motion,
    Operator,
    SelectRegister,
    PasteAfter,
    PasteBefore,
    ClipboardPasteAfter,
    ClipboardPasteBefore,
    Undo,
    Redo,
    IndentLines,
    OutdentLines,
    ToggleLineNumberMode,
    ScrollPageDown,
    ScrollPageUp,
    ScrollHalfPageDown,
    ScrollHalfPageUp,
    CursorToWindowTop,
    CursorToWindowMiddle,
    CursorToWindowBottom,
    CenterCursor,
    EnterInsert,
    EnterInsertAtFirstNonBlank,
    AppendAfterCursor,
    AppendAtLineEnd,
    OpenLineBelow,
    OpenLineAbove,
    EnterVisual,
    EnterVisualLine,
    EnterVisualBlock,
    ReselectVisual,
    OpenExCommand,
    SearchForward,
    SearchBackward,
    RepeatSearch,
    RepeatSearchReverse,
    FocusWindow,
    ResizeWindow,
    AdjustWindowSize,
    OpenExplorer,
    OpenGitHunks,
    DebugOpen,
    DebugToggleBreakpoint,
    DebugContinue,
    DebugPause,
    DebugNext,
    DebugStepIn,
    DebugStepOut,
    DebugRestart,
    DebugStop,
    OpenDocumentOutline,
    ShowHover,
    GotoDefinition,
    ReturnFromDefinition,
    OpenCommandPalette,
    OpenBufferPicker,
    OpenKeybindingPicker,
    OpenFilePicker,
    OpenLiveGrep,
    OpenHealthLspStatus,
    OpenLogs,
    OpenRecentFiles,
    StartFindChar,
    RepeatFindChar,
    RepeatFindCharReverse,
    SearchWordForward,
    SearchWordBackward,
    NextBuffer,
    PreviousBuffer,
    DeleteCharForward,
    DeleteCharBackward,
    ReplaceChar,
    DeleteToLineEnd,
    ChangeToLineEnd,
    YankLine,
    ChangeLine,
    SubstituteChar,
    JoinLines,
    ToggleCase,
    ToggleLineWrap,
    ToggleMarkdownRenderer,
    Alias,
    RepeatLastChange,
    OpenDiagnostics,
    OpenSpellingReview,
    NextDiagnostic,
    PreviousDiagnostic,
    CloseWindow,
    ToggleCursorLine,
    QuitWindow,
    ToggleStripTrailingWhitespace,
    ToggleDiagnosticTooltips,
    ToggleInlayHints,
    FormatBuffer,
    FormatCurrentLine,
    ToggleFormatOnSave,
    ToggleLineEnding,
};

inline constexpr int kActionKindCount = 96;

// An action: its kind and, for seven kinds, a payload. Only the payload fields of the kind are
// meaningful; the constructors leave the others at their defaults.
struct Action {
    ActionKind kind = ActionKind::Undo;
    Motion motion{};                                 // Motion
    Operator op = Operator::Delete;                  // Operator
    Direction direction = Direction::Left;           // FocusWindow, ResizeWindow
    WindowDimension dimension = WindowDimension::Height;  // AdjustWindowSize
    bool increase = false;                           // AdjustWindowSize
    bool forward = false;                            // StartFindChar
    bool till = false;                               // StartFindChar
    uint64_t alias_index = 0;                        // Alias

    // For the kinds without payload.
    static constexpr Action plain(ActionKind k) { return Action{.kind = k}; }
    static constexpr Action move(Motion m) { return Action{.kind = ActionKind::Motion, .motion = m}; }
    static constexpr Action operate(Operator o) {
        return Action{.kind = ActionKind::Operator, .op = o};
    }
    static constexpr Action focus(Direction d) {
        return Action{.kind = ActionKind::FocusWindow, .direction = d};
    }
    static constexpr Action resize(Direction d) {
        return Action{.kind = ActionKind::ResizeWindow, .direction = d};
    }
    static constexpr Action adjust(WindowDimension dim, bool increase) {
        return Action{.kind = ActionKind::AdjustWindowSize, .dimension = dim, .increase = increase};
    }
    static constexpr Action find_char(bool forward, bool till) {
        return Action{.kind = ActionKind::StartFindChar, .forward = forward, .till = till};
    }
    static constexpr Action alias(uint64_t index) {
        return Action{.kind = ActionKind::Alias, .alias_index = index};
    }

    friend bool operator==(const Action& a, const Action& b);
};

bool keymap_action_eq(const Action& a, const Action& b);

// The palette's one-line description; `aliases` is the configured alias command list.
std::string action_description(const Action& action, std::span<const std::string> aliases);

// The action that does what the Ex command `name` does, for showing its keys next to it.
std::optional<Action> action_for_ex_command(std::string_view name);

// The group an action is listed under in the palette and the keybinding picker.
enum class KeybindingCategory : uint8_t {
    Motion, Operator, Editing, View, Mode, Search, Window, Explorer, Git, Picker, Lsp, Diagnostics, Command, Logs,
    Health, Debug,
};

struct RunLoopState;
struct ActionCall;
// What the run loop does for an action; null for the kinds the key machine and the window
// actions carry out themselves.
using ActionHandler = void (*)(RunLoopState&, ActionCall&);

// One action: its configuration name (empty for the actions only the defaults bind), its
// description (empty for the payload kinds, whose descriptions `action_description` builds from
// the payload), its palette category, its default keys in configuration notation, and its
// handler. The keymap, the configuration, the palette and the run loop all read these rows;
// adding an action is adding a row. The Ex command an action stands for is named on that
// command's row (`ExCommandRow::action`).
struct ActionRow {
    Action action;
    std::string_view config_name;
    std::string_view description;
    KeybindingCategory category = KeybindingCategory::Command;
    std::string_view default_keys[2] = {};  // unused slots empty
    ActionHandler handler = nullptr;
};

// Every row, the 73 configuration names first in their fixed order. The table sits with the
// handlers it names (loop/actions.cpp).
std::span<const ActionRow> action_rows();
// Exact, case-sensitive lookup of a configuration name.
std::optional<Action> action_from_config_name(std::string_view name);
// The first name whose action equals `action`; none for actions only the defaults bind.
std::optional<std::string_view> action_config_name(const Action& action);
// The category of the action's kind.
KeybindingCategory action_category(const Action& action);

}  // namespace nembra::app
