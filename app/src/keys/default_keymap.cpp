#include "app/src/keys/default_keymap.hpp"

#include <string>

#include "app/src/keys/key_notation.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;
using M = MotionKind;

constexpr Action mv(M m, bool big = false) { return Action::move(Motion::of(m, big)); }
constexpr Action act(K k) { return Action::plain(k); }

constexpr DefaultBinding kDefaults[] = {
    {"h", mv(M::Left)},
    {"<Left>", mv(M::Left)},
    {"l", mv(M::Right)},
    {"<Right>", mv(M::Right)},
    {"j", mv(M::Down)},
    {"<Down>", mv(M::Down)},
    {"k", mv(M::Up)},
    {"<Up>", mv(M::Up)},
    {"w", mv(M::WordForward)},
    {"W", mv(M::WordForward, true)},
    {"b", mv(M::WordBackward)},
    {"B", mv(M::WordBackward, true)},
    {"e", mv(M::WordEnd)},
    {"E", mv(M::WordEnd, true)},
    {"0", mv(M::LineStart)},
    {"<Home>", mv(M::LineStart)},
    {"^", mv(M::FirstNonBlank)},
    {"$", mv(M::LineEnd)},
    {"<End>", mv(M::LineEnd)},
    {"G", mv(M::LastLine)},
    {"}", mv(M::ParagraphForward)},
    {"{", mv(M::ParagraphBackward)},
    {"%", mv(M::MatchingBracket)},
    {"f", Action::find_char(true, false)},
    {"t", Action::find_char(true, true)},
    {"F", Action::find_char(false, false)},
    {"T", Action::find_char(false, true)},
    {";", act(K::RepeatFindChar)},
    {",", act(K::RepeatFindCharReverse)},
    {"*", act(K::SearchWordForward)},
    {"#", act(K::SearchWordBackward)},
    {"<Tab>", act(K::NextBuffer)},
    {"<S-Tab>", act(K::PreviousBuffer)},
    {"d", Action::operate(Operator::Delete)},
    {"c", Action::operate(Operator::Change)},
    {"y", Action::operate(Operator::Yank)},
    {"=", Action::operate(Operator::Reindent)},
    {"\"", act(K::SelectRegister)},
    {"p", act(K::PasteAfter)},
    {"P", act(K::PasteBefore)},
    {"u", act(K::Undo)},
    {"<C-r>", act(K::Redo)},
    {">>", act(K::IndentLines)},
    {"<lt><lt>", act(K::OutdentLines)},
    {"zz", act(K::CenterCursor)},
    {"x", act(K::DeleteCharForward)},
    {"X", act(K::DeleteCharBackward)},
    {"r", act(K::ReplaceChar)},
    {"D", act(K::DeleteToLineEnd)},
    {"C", act(K::ChangeToLineEnd)},
    {"Y", act(K::YankLine)},
    {"S", act(K::ChangeLine)},
    {"s", act(K::SubstituteChar)},
    {"J", act(K::JoinLines)},
    {"~", act(K::ToggleCase)},
    {".", act(K::RepeatLastChange)},
    {"<PageDown>", act(K::ScrollPageDown)},
    {"<PageUp>", act(K::ScrollPageUp)},
    {"<C-f>", act(K::ScrollPageDown)},
    {"<C-b>", act(K::ScrollPageUp)},
    {"<C-d>", act(K::ScrollHalfPageDown)},
    {"<C-u>", act(K::ScrollHalfPageUp)},
    {"H", act(K::CursorToWindowTop)},
    {"M", act(K::CursorToWindowMiddle)},
    {"L", act(K::CursorToWindowBottom)},
    {"i", act(K::EnterInsert)},
    {"I", act(K::EnterInsertAtFirstNonBlank)},
    {"a", act(K::AppendAfterCursor)},
    {"A", act(K::AppendAtLineEnd)},
    {"o", act(K::OpenLineBelow)},
    {"O", act(K::OpenLineAbove)},
    {"v", act(K::EnterVisual)},
    {"V", act(K::EnterVisualLine)},
    {"<C-v>", act(K::EnterVisualBlock)},
    {"gg", mv(M::FirstLine)},
    {"gv", act(K::ReselectVisual)},
    {"gd", act(K::GotoDefinition)},
    {"gb", act(K::ReturnFromDefinition)},
    {"K", act(K::ShowHover)},
    {":", act(K::OpenExCommand)},
    {"/", act(K::SearchForward)},
    {"?", act(K::SearchBackward)},
    {"n", act(K::RepeatSearch)},
    {"N", act(K::RepeatSearchReverse)},
    {"<C-h>", Action::focus(Direction::Left)},
    {"<C-H>", Action::resize(Direction::Left)},
    {"<C-j>", Action::focus(Direction::Down)},
    {"<C-J>", Action::resize(Direction::Down)},
    {"<C-k>", Action::focus(Direction::Up)},
    {"<C-K>", Action::resize(Direction::Up)},
    {"<C-l>", Action::focus(Direction::Right)},
    {"<C-L>", Action::resize(Direction::Right)},
    {"<C-w><lt>", Action::adjust(WindowDimension::Width, false)},
    {"<C-w>>", Action::adjust(WindowDimension::Width, true)},
    {"<C-w>-", Action::adjust(WindowDimension::Height, false)},
    {"<C-w>+", Action::adjust(WindowDimension::Height, true)},
    {"-", act(K::OpenExplorer)},
    {"<Space>h", act(K::OpenGitHunks)},
    {"<Space>Do", act(K::DebugOpen)},
    {"<Space>Db", act(K::DebugToggleBreakpoint)},
    {"<Space>Dc", act(K::DebugContinue)},
    {"<Space>Dp", act(K::DebugPause)},
    {"<Space>Dn", act(K::DebugNext)},
    {"<Space>Di", act(K::DebugStepIn)},
    {"<Space>DO", act(K::DebugStepOut)},
    {"<Space>Dr", act(K::DebugRestart)},
    {"<Space>Dx", act(K::DebugStop)},
    {"<F5>", act(K::DebugContinue)},
    {"<S-F5>", act(K::DebugStop)},
    {"<C-S-F5>", act(K::DebugRestart)},
    {"<F9>", act(K::DebugToggleBreakpoint)},
    {"<F10>", act(K::DebugNext)},
    {"<F11>", act(K::DebugStepIn)},
    {"<S-F11>", act(K::DebugStepOut)},
    {"<F12>", act(K::DebugOpen)},
    {"<Space>o", act(K::OpenDocumentOutline)},
    {"<Space>p", act(K::OpenCommandPalette)},
    {"<Space>b", act(K::OpenBufferPicker)},
    {"<Space>k", act(K::OpenKeybindingPicker)},
    {"<Space>ff", act(K::FormatBuffer)},
    {"<Space>fl", act(K::FormatCurrentLine)},
    {"<Space>sf", act(K::OpenFilePicker)},
    {"<Space>r", act(K::OpenRecentFiles)},
    {"<Space>g", act(K::OpenLiveGrep)},
    {"<Space>l", act(K::OpenHealthLspStatus)},
    {"<Space>m", act(K::OpenLogs)},
    {"<Space>tf", act(K::ToggleFormatOnSave)},
    {"<Space>te", act(K::ToggleLineEnding)},
    {"<Space>tn", act(K::ToggleLineNumberMode)},
    {"<Space>tw", act(K::ToggleLineWrap)},
    {"<Space>tm", act(K::ToggleMarkdownRenderer)},
    {"<Space>tc", act(K::ToggleCursorLine)},
    {"<Space>ts", act(K::ToggleStripTrailingWhitespace)},
    {"<Space>th", act(K::ToggleDiagnosticTooltips)},
    {"<Space>ti", act(K::ToggleInlayHints)},
    {"<Space>wd", act(K::CloseWindow)},
    {"<Space>d", act(K::OpenDiagnostics)},
    {"<Space>ss", act(K::OpenSpellingReview)},
    {"]d", act(K::NextDiagnostic)},
    {"[d", act(K::PreviousDiagnostic)},
    {"<Space>e", act(K::OpenExplorer)},
    {"<Space>q", act(K::QuitWindow)},
};
static_assert(std::size(kDefaults) == 142);

}  // namespace

std::span<const DefaultBinding> default_bindings() { return kDefaults; }

KeymapNode build_default_keymap() {
    KeymapNode root;
    for (const DefaultBinding& b : kDefaults) {
        auto keys = parse_key_sequence(b.keys);
        platform::invariant(keys.has_value(), "default key bindings are written in valid notation");
        auto inserted = insert_binding(root, *keys, b.action);
        if (!inserted) {
            const std::string sentence = "default key bindings are conflict-free (" +
                                         std::string(keymap_insert_error_text(inserted.error())) +
                                         ")";
            platform::invariant_failure(sentence);
        }
    }
    return root;
}

}  // namespace nembra::app
