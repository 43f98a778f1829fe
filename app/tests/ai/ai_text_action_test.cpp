/*
 * Checks the AI text actions without a run loop or a network: capturing a Visual selection,
 * starting a request, polling for its one reply, previewing the suggestion and applying it to the
 * buffer. A scripted provider records the prompts and keeps the worker's end of each accepted
 * request, so a test decides when a reply comes, or that none does. The capture notes the buffer's
 * id and version along with the text, and applying compares them again, so a suggestion for text
 * that may have changed is refused.
 */
#include "app/src/ai/ai_text_action.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/src/ai/ai_suggestion_apply.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/modes/surround_keys.hpp"
#include "app/src/outline/outline_view.hpp"
#include "app/src/view/line_layout.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {
namespace {

// A provider that keeps the worker's end of each request, so a test answers for the worker.
struct ScriptedProvider final : core::AiPromptProvider {
    std::vector<core::AiPrompt> prompts;
    // One responder for each accepted request, in order. Holding it keeps the request open;
    // destroying it without a reply is how a test lets a worker die.
    std::deque<core::AiRequestResponder> workers;
    std::optional<core::AiRequestError> refusal;

    std::expected<core::AiRequestHandle, core::AiRequestError> request(core::AiPrompt prompt) override {
        prompts.push_back(std::move(prompt));
        // The prompt is recorded before the refusal, so an empty `prompts` proves that the
        // provider was not asked at all.
        if (refusal) return std::unexpected(*refusal);
        auto [handle, responder] = core::new_ai_request_channel();
        workers.push_back(std::move(responder));
        // The move is written out because a structured binding is not moved implicitly on return.
        return std::move(handle);
    }
};

// The range starts at the default offset and ends at the text's length, read from `s.text` because
// `text` has been moved from. `crlf` is taken as given and not worked out from the text; the
// buffer id and version stay at their defaults, so the result suits starting and building but not
// applying.
AiTextSelection selection_of(std::string text, bool crlf = false) {
    AiTextSelection s;
    s.text = std::move(text);
    s.end = core::ByteOffset{s.text.size()};
    s.crlf = crlf;
    return s;
}

TEST(AiTextAction, ThePromptIsTheTaskAndTheSelectionUnchanged) {
    ScriptedProvider provider;
    auto running = start_ai_text_action(AiTextAction::GrammarCorrection, selection_of("  teh cat\n"), &provider);
    ASSERT_TRUE(running.has_value());
    ASSERT_EQ(provider.prompts.size(), 1u);
    const core::AiPrompt& prompt = provider.prompts[0];
    EXPECT_EQ(prompt.task, ai_action_task(AiTextAction::GrammarCorrection));
    // The lengths pin the wording of both tasks, so any edit that changes the length of a task has
    // to update its number here.
    EXPECT_EQ(prompt.task.size(), 253u);
    EXPECT_TRUE(prompt.task.starts_with("Correct grammar, spelling, punctuation, and capitalization"));
    EXPECT_EQ(ai_action_task(AiTextAction::ClaritySuggestion).size(), 241u);
    ASSERT_EQ(prompt.context.size(), 1u);
    EXPECT_EQ(prompt.context[0].label, "Selected text");
    // The leading blanks and the final line end go out as they were selected; white space is only
    // dealt with when the replacement is built.
    EXPECT_EQ(prompt.context[0].content, "  teh cat\n");
}

TEST(AiTextAction, StartingIsRefusedWithTheTextOfEachReason) {
    ScriptedProvider refusing;
    refusing.refusal = core::ai_error::TooManyPending{2};
    ScriptedProvider willing;
    struct Case {
        std::string text;
        AiTextAction action;
        core::AiPromptProvider* provider;
        std::string expected;
    };
    // The 2 in the last text comes from the refusal set above, and the action's name is put in
    // front of the provider's reason. A null provider is a case of its own and gives a text
    // without the action's name.
    const Case cases[] = {
        {" \n\t\r\n ", AiTextAction::GrammarCorrection, &willing, "AI text actions require a non-empty selection"},
        {"text", AiTextAction::GrammarCorrection, nullptr, "AI prompt provider is unavailable"},
        {"text", AiTextAction::ClaritySuggestion, &refusing,
         "Could not start clarity suggestion: AI provider already has 2 pending requests"},
    };
    for (const Case& c : cases) {
        auto started = start_ai_text_action(c.action, selection_of(c.text), c.provider);
        ASSERT_FALSE(started.has_value()) << c.expected;
        EXPECT_EQ(started.error(), c.expected);
    }
    EXPECT_TRUE(willing.prompts.empty()) << "a blank selection never reaches the provider";
}

TEST(AiTextAction, TheReplacementKeepsTheSelectionsWhiteSpaceAndLineEndings) {
    struct Case {
        std::string selected;
        bool crlf;
        std::string reply;
        std::string expected;
    };
    // The reply loses its outer white space and takes the selection's: "\n\nThe cat.\n\n" becomes
    // "The cat." and then "  The cat.\n". Line ends inside follow `crlf`, so "One\nTwo" becomes
    // "One\r\nTwo", while without it both "\r\n" and a lone "\r" turn into "\n". A reply of white
    // space alone gives an empty string, which polling reports as an empty suggestion.
    const Case cases[] = {
        {"  teh cat\n", false, "\n\nThe cat.\n\n", "  The cat.\n"},
        {"one\r\ntwo\r\n", true, "One\nTwo", "One\r\nTwo\r\n"},
        {"one\ntwo", false, "One\r\nTwo\rThree", "One\nTwo\nThree"},
        {"\u00a0word\u2003", false, " Word ", "\u00a0Word\u2003"},  // Unicode white space counts
        {"word", false, " \r\n\t", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build_ai_replacement(c.reply, selection_of(c.selected, c.crlf)), c.expected) << c.reply;
}

TEST(AiTextAction, PollingTurnsTheOneReplyIntoASuggestionOrAnEndingText) {
    struct Case {
        AiTextAction action;
        std::optional<core::AiReply> reply;  // none: the worker goes without one
        AiPollReport::Kind kind;
        std::string text;
    };
    const Case cases[] = {
        {AiTextAction::GrammarCorrection, core::AiReply(core::AiCompletion{"\nThe cat.\n"}), AiPollReport::Kind::Ready,
         ""},
        {AiTextAction::GrammarCorrection,
         core::AiReply(std::unexpected(core::ai_error::RequestFailed{"Claude request failed: Timeout was reached"})),
         AiPollReport::Kind::Ended, "Could not generate grammar correction: Claude request failed: Timeout was reached"},
        {AiTextAction::ClaritySuggestion, core::AiReply(core::AiCompletion{" \n "}), AiPollReport::Kind::Ended,
         "AI returned an empty clarity suggestion"},
        {AiTextAction::GrammarCorrection, std::nullopt, AiPollReport::Kind::Ended,
         "Could not generate grammar correction: AI provider stopped before completing the request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedProvider provider;
        AiTextActionState state = *start_ai_text_action(c.action, selection_of("teh cat"), &provider);
        // Nothing has been sent yet, so the state must survive this poll unchanged for the next
        // one to find the reply.
        EXPECT_EQ(poll_ai_text_action(state).kind, AiPollReport::Kind::Nothing);
        if (c.reply) provider.workers[0].send(*c.reply);
        // Destroys the responder. In the case without a reply this is the only sign the handle
        // gets; in the others the reply sent just before must still arrive.
        provider.workers.clear();
        AiPollReport report = poll_ai_text_action(state);
        EXPECT_EQ(report.kind, c.kind);
        EXPECT_EQ(report.text, c.text);
        if (c.kind == AiPollReport::Kind::Ready) {
            ASSERT_TRUE(ai_suggestion_awaiting_review(state));
            EXPECT_EQ(std::get<ai_text_state::AwaitingReview>(state).replacement, "The cat.");
        }
    }
}

TEST(AiTextAction, LettingGoOfARunningActionCancelsItsRequest) {
    ScriptedProvider provider;
    AiTextActionState state = *start_ai_text_action(AiTextAction::GrammarCorrection, selection_of("x"), &provider);
    // The state is moved in, so the request's handle goes with it. The responder kept by the
    // provider is what shows that the request was told to stop.
    EXPECT_FALSE(cancel_pending_ai_action(std::move(state)).has_value());
    EXPECT_TRUE(provider.workers[0].cancelled());
}

TEST(AiTextAction, TheReviewDialogShowsTheSuggestionLineByLine) {
    AiTextActionState state = ai_text_state::AwaitingReview{"One\r\n\r\nTwo\r\n", {}, AiTextAction::ClaritySuggestion};
    auto dialog = render_ai_suggestion_preview(state);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, "Clarity suggestion");
    // The "\r\n" pairs split the text and are not shown. The empty line in the middle stays, but
    // the final line end adds no further one.
    EXPECT_EQ(dialog->body, (std::vector<std::string>{"One", "", "Two"}));
    ASSERT_EQ(dialog->hints.size(), 2u);
    EXPECT_EQ(dialog->hints[0].key + " " + dialog->hints[0].label, "y Apply");
    EXPECT_EQ(dialog->hints[1].key + " " + dialog->hints[1].label, "Esc Cancel");

    // Of the 10000 characters the first 8192 are shown, with the notice as a line of its own. Only
    // the preview is cut.
    auto long_dialog = render_ai_suggestion_preview(
        ai_text_state::AwaitingReview{std::string(10000, 'x'), {}, AiTextAction::GrammarCorrection});
    EXPECT_EQ(long_dialog->body, (std::vector<std::string>{std::string(8192, 'x'), "... preview truncated ..."}));
    EXPECT_FALSE(render_ai_suggestion_preview(ai_text_state::Idle{}).has_value());
}

// Buffers "ab\ncd\nef": a0 b1 \n2 c3 d4 \n5 e6 f7.
TEST(AiTextSelectionCapture, CoversTheSelectionOfEachVisualKind) {
    std::vector<core::Buffer> buffers;
    buffers.push_back(core::buffer_from_text("ab\ncd\nef"));
    // Read after the buffer was filled, so it is the version the captures must match; one case
    // passes a number one higher to stand for a buffer that has changed.
    const std::uint64_t version = buffers[0].version();
    struct Case {
        Mode mode;
        std::uint64_t anchor, cursor, version;
        std::string expected;  // the text, or the error
    };
    // Either end may come first, and the character under the later one is included: anchor 4 and
    // cursor 1 give bytes 1 to 4, "b\ncd". Line mode widens to whole lines, so 0 and 3 give bytes
    // 0 to 5 with the line end, while 7 and 4 end without one because the text does.
    const Case cases[] = {
        {Mode::Visual, 4, 1, version, "b\ncd"},
        {Mode::VisualLine, 7, 4, version, "cd\nef"},  // the last line runs to the end of the text
        {Mode::VisualLine, 0, 3, version, "ab\ncd\n"},
        {Mode::VisualBlock, 0, 4, version, "AI text actions do not support Visual Block selections"},
        {Mode::Visual, 0, 1, version + 1, "selection changed while the command line was open"},
    };
    for (const Case& c : cases) {
        auto captured = capture_ai_text_selection(buffers, VisualCommandOrigin{c.mode, buffers[0].id(), core::ByteOffset{c.anchor},
                                                                             core::ByteOffset{c.cursor}, c.version});
        EXPECT_EQ(captured ? captured->text : captured.error(), c.expected);
    }
    buffers[0].set_line_ending(core::LineEnding::Crlf);
    // The version is read again after the line ending was set, so the capture does not depend on
    // whether that counts as a change.
    auto crlf = capture_ai_text_selection(buffers, VisualCommandOrigin{Mode::VisualLine, buffers[0].id(), core::ByteOffset{0},
                                                                           core::ByteOffset{0}, buffers[0].version()});
    ASSERT_TRUE(crlf.has_value());
    EXPECT_TRUE(crlf->crlf);
    EXPECT_EQ(crlf->text, "ab\r\n");
    EXPECT_EQ(crlf->buffer_id, buffers[0].id());
}

// A buffer with its window, and the second line captured as a Visual Line selection.
struct ApplySetup {
    EditorState editor;
    AiTextSelection selection;

    ApplySetup() {
        // "one\n" takes bytes 0 to 3, so offset 4 below is the start of "teh cat".
        editor.buffers.push_back(core::buffer_from_text("one\nteh cat\nthree\nfour\nfive\n"));
        editor.layout = core::Layout::leaf(core::make_window(editor.buffers[0].id()));
        selection = *capture_ai_text_selection(
            editor.buffers, VisualCommandOrigin{Mode::VisualLine, editor.buffers[0].id(), core::ByteOffset{4},
                                                 core::ByteOffset{4}, editor.buffers[0].version()});
    }
    std::expected<void, std::string> apply(std::string replacement) {
        // The selection is copied, so the fixture still has it after the call.
        return apply_ai_suggestion({std::move(replacement), selection, AiTextAction::GrammarCorrection}, editor);
    }
};

TEST(AiSuggestionApply, ReplacesTheSelectionAsOneUndoStepAndKeepsOtherViewsOnTheirText) {
    ApplySetup s;
    EditorState& editor = s.editor;
    core::Window below = core::make_window(editor.buffers[0].id());
    below.cursor.byte = editor.buffers[0].line_to_byte(core::LineIndex{4});  // "five"
    below.viewport_scroll_top = core::LineIndex{3};
    editor.layout =
        core::Layout::split(core::SplitDirection::Vertical, {std::move(editor.layout), core::Layout::leaf(below)}, {1, 1});
    ASSERT_TRUE(s.apply("The\ncat\nsat.\n"));
    core::Buffer& buffer = editor.buffers[0];
    EXPECT_EQ(core::fmt_buffer_text(buffer), "one\nThe\ncat\nsat.\nthree\nfour\nfive\n");
    const core::Window& second = *core::layout_leaves(editor.layout)[1];
    // The new text has 13 bytes where the old had 8, so "five" moves from byte 23 to 28. A cursor
    // left at 23 would now point into "four".
    EXPECT_EQ(buffer.text_range(second.cursor.byte, second.cursor.byte + 4), "five");
    EXPECT_EQ(second.viewport_scroll_top, core::LineIndex{5});  // "four", two lines further down
    // One step back must restore the whole text.
    EXPECT_TRUE(buffer.undo_to_parent().first);
    EXPECT_EQ(core::fmt_buffer_text(buffer), "one\nteh cat\nthree\nfour\nfive\n");
}

TEST(AiSuggestionApply, IsRefusedOnceTheSelectionMayNoLongerHoldItsText) {
    struct Case {
        const char* what;
        std::function<void(std::vector<core::Buffer>&)> change;
        std::string expected;
    };
    // The first case inserts "!" before the selection, whose words are unchanged but now start one
    // byte later, so the stored range no longer fits. The second starts with the same two lines,
    // yet is another buffer with an id of its own.
    const Case cases[] = {
        {"an edit outside the selection", [](auto& b) { b[0].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "!"); },
         "selection changed before the AI suggestion was applied"},
        {"another buffer in its place", [](auto& b) { b[0] = core::buffer_from_text("one\nteh cat\nthree\n"); },
         "selected buffer is no longer open"},
        {"the buffer closed", [](auto& b) { b.clear(); }, "selected buffer is no longer open"},
    };
    for (const Case& c : cases) {
        ApplySetup s;
        // The change comes after the fixture took its capture, as an edit would while a suggestion
        // is waiting.
        c.change(s.editor.buffers);
        // Taken after the change, so the comparison below shows that the refusal itself left the
        // text alone. The case that closes the buffer has no text to compare.
        const std::string before = s.editor.buffers.empty() ? "" : core::fmt_buffer_text(s.editor.buffers[0]);
        auto applied = s.apply("The cat.\n");
        ASSERT_FALSE(applied.has_value()) << c.what;
        EXPECT_EQ(applied.error(), c.expected) << c.what;
        if (!s.editor.buffers.empty()) {
            EXPECT_EQ(core::fmt_buffer_text(s.editor.buffers[0]), before) << c.what;
        }
    }
}

}  // namespace
}  // namespace nembra::app
