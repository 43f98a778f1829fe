/*
 * Runs a grammar or clarity request from selection to reviewed replacement. Starting it builds a
 * prompt and hands it to the provider, and the Running state keeps the request's handle beside the
 * selection. Polling turns a finished reply into a replacement and moves the state to
 * AwaitingReview, from which the preview dialog is drawn and the suggestion is finally taken out.
 */
#include "app/src/ai/ai_text_action.hpp"

#include <fmt/format.h>

#include <utility>

#include "app/src/clipboard/clipboard.hpp"
#include "core/src/content_length_framing.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// Counted in decoded characters, not bytes, so the cut does not split a UTF-8 sequence.
constexpr std::size_t kPreviewCharacters = 8192;

constexpr std::string_view kGrammarTask =
    "Correct grammar, spelling, punctuation, and capitalization in the selected text. Preserve its meaning, tone, "
    "paragraph structure, and leading or trailing whitespace. Return only the corrected replacement text, with no "
    "Markdown fence, label, or preamble.";
constexpr std::string_view kClarityTask =
    "Rewrite the selected text to improve clarity and readability while preserving its meaning, tone, paragraph "
    "structure, and leading or trailing whitespace. Return only the suggested replacement text, with no Markdown "
    "fence, label, or preamble.";

// The byte length of the first `limit` characters of `text`.
std::size_t prefix_of_characters(std::string_view text, std::size_t limit) {
    // Steps by the decoded length of each character: for "aéb" and a limit of 2 the result is 1 +
    // 2 = 3 bytes. The final `min` keeps the result within the text.
    std::size_t end = 0;
    for (std::size_t n = 0; end < text.size() && n < limit; ++n) end += core::decode_utf8(text, end).length;
    return std::min(end, text.size());
}

}  // namespace

std::string_view ai_action_name(AiTextAction action) {
    return action == AiTextAction::GrammarCorrection ? "grammar correction" : "clarity suggestion";
}

std::string_view ai_action_title(AiTextAction action) {
    return action == AiTextAction::GrammarCorrection ? "Grammar correction" : "Clarity suggestion";
}

std::string_view ai_action_task(AiTextAction action) {
    return action == AiTextAction::GrammarCorrection ? kGrammarTask : kClarityTask;
}

core::AiPrompt pick_ai_action_prompt(AiTextAction action, const AiTextSelection& selection) {
    return core::AiPrompt{std::string(ai_action_task(action)), {core::AiContextBlock{"Selected text", selection.text}}};
}

std::expected<ai_text_state::Running, std::string> start_ai_text_action(AiTextAction action,
                                                                        AiTextSelection selection,
                                                                        core::AiPromptProvider* provider) {
    // Tested before the provider, so a blank selection gets its own message even when no provider
    // is available.
    if (core::trim_unicode_white_space(selection.text).empty())
        return std::unexpected(std::string("AI text actions require a non-empty selection"));
    if (provider == nullptr) return std::unexpected(std::string("AI prompt provider is unavailable"));
    // The prompt is built while `selection` is still whole; it is moved into the Running state
    // only after the request was accepted.
    auto handle = provider->request(pick_ai_action_prompt(action, selection));
    if (!handle)
        return std::unexpected(fmt::format("Could not start {}: {}", ai_action_name(action),
                                           core::display_ai_request_error(handle.error())));
    return ai_text_state::Running{std::move(*handle), std::move(selection), action};
}

// For the selection "  foo\n" and the reply "\nbar baz\n", `leading` is 2 and `trailing_start` is
// 5, so the result is "  bar baz\n". Only the reply has its line endings converted; the
// selection's own white space goes back as it was.
std::string build_ai_replacement(std::string_view reply, const AiTextSelection& selection) {
    const std::string_view trimmed_reply = core::trim_unicode_white_space(reply);
    if (trimmed_reply.empty()) return {};
    const std::string_view text = selection.text;
    const std::string_view core_text = core::trim_unicode_white_space(text);
    // The trimmed text is a view into the selection's own: its offset is the leading part (all of
    // a blank selection).
    const std::size_t leading =
        core_text.empty() ? text.size() : static_cast<std::size_t>(core_text.data() - text.data());
    const std::size_t trailing_start = leading + core_text.size();
    return std::string(text.substr(0, leading)) +
           convert_line_endings(trimmed_reply, selection.crlf ? core::LineEnding::Crlf : core::LineEnding::Lf) +
           std::string(text.substr(trailing_start));
}

AiPollReport poll_ai_text_action(AiTextActionState& state) {
    auto* running = std::get_if<ai_text_state::Running>(&state);
    // After a failed or empty reply the state is still Running until the caller resets it, so a
    // finished handle is passed over here and not polled twice.
    if (running == nullptr || running->handle.finished()) return {};
    std::optional<core::AiReply> outcome = running->handle.poll();
    if (!outcome) return {};
    const std::string_view name = ai_action_name(running->action);
    if (!*outcome)
        return {AiPollReport::Kind::Ended,
                fmt::format("Could not generate {}: {}", name, core::display_ai_request_error(outcome->error()))};
    std::string replacement = build_ai_replacement((*outcome)->text, running->selection);
    if (replacement.empty()) return {AiPollReport::Kind::Ended, fmt::format("AI returned an empty {}", name)};
    // Built as a separate value first, because `running` points into `state` and assigning to
    // `state` destroys what it points at.
    ai_text_state::AwaitingReview review{std::move(replacement), std::move(running->selection), running->action};
    state = std::move(review);  // lets go of the finished handle
    return {AiPollReport::Kind::Ready, {}};
}

std::optional<Dialog> render_ai_suggestion_preview(const AiTextActionState& state) {
    const auto* review = std::get_if<ai_text_state::AwaitingReview>(&state);
    if (review == nullptr) return std::nullopt;
    const std::string& text = review->replacement;
    const std::size_t end = prefix_of_characters(text, kPreviewCharacters);
    std::string_view preview = std::string_view(text).substr(0, end);
    // Gives the dialog one blank line to show, as the loop below adds nothing for an empty text.
    if (preview.empty()) preview = " ";

    Dialog d;
    d.title = std::string(ai_action_title(review->action));
    // Splits at each LF and drops the CR before it, so "a\r\nb\n" gives "a" and "b". A final line
    // break adds no empty line, because `start` has then reached the end.
    for (std::size_t start = 0; start < preview.size();) {
        std::size_t lf = preview.find('\n', start);
        const std::size_t length = lf == std::string_view::npos ? std::string_view::npos : lf - start;
        std::string_view line = preview.substr(start, length);
        if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        d.body.emplace_back(line);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    // Only the preview is shortened; the replacement in the state stays whole and is what gets
    // applied.
    if (end < text.size()) d.body.emplace_back("... preview truncated ...");
    d.hints = {new_key_hint("y", "Apply"), new_key_hint("Esc", "Cancel")};
    return d;
}

// Takes the state by value, so the caller has to move it out of its slot and leave Idle there.
std::optional<ai_text_state::AwaitingReview> cancel_pending_ai_action(AiTextActionState state) {
    if (auto* review = std::get_if<ai_text_state::AwaitingReview>(&state)) return std::move(*review);
    return std::nullopt;  // a running request's handle goes with the state, raising its cancel flag
}

}  // namespace nembra::app
