/*
 * Folds the checker's cached misspellings into one entry per lower-cased word and turns keys
 * pressed in the panel into actions. Opening puts the saved query on an empty review and then
 * builds it; a later build returns at once while the checker's revision, its failure flag and the
 * (id, version) pairs are unchanged. The key is a word's identity across rebuilds: marks are a set
 * of keys, and the highlight is found again by its key. The key handler alters only the review and
 * the mode; additions and jumps go back to the caller as values to carry out.
 */
#include "app/src/spelling/spelling_review.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/view/picker_panel.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// Both limits count code points, not bytes. The 237 kept and the three dots make 240, so a
// shortened text is exactly as long as the longest one left whole.
constexpr std::size_t kMaxShownChars = 240;
constexpr std::size_t kKeptChars = 237;

// Byte offset of each code point, so the size of the result is the character count and a cut at
// one of its offsets never splits a character.
std::vector<std::size_t> char_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += core::decode_utf8(text, i).length) starts.push_back(i);
    return starts;
}

// Used for paths, whose end tells files apart. With 300 characters the cut is at starts[63], which
// leaves the last 237.
std::string keep_end(std::string text) {
    const std::vector<std::size_t> starts = char_starts(text);
    if (starts.size() <= kMaxShownChars) return text;
    return "..." + text.substr(starts[starts.size() - kKeptChars]);
}

std::string keep_start(std::string text) {
    const std::vector<std::size_t> starts = char_starts(text);
    if (starts.size() <= kMaxShownChars) return text;
    return text.substr(0, starts[kKeptChars]) + "...";
}

std::string display_name(const core::Buffer& buffer) {
    return keep_end(buffer.path ? buffer.path->string() : std::string("[No Name]"));
}

// The end is measured on the view that has already lost its leading white space, so the length
// fits that view. " Teh " and "teh" share the key "teh".
std::string review_key(std::string_view word) {
    word.remove_prefix(core::leading_white_bytes(word));
    return core::to_lower(word.substr(0, core::trimmed_end_bytes(word)));
}

std::string line_without_ending(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    line.resize(core::trimmed_end_bytes(line));
    return line;
}

SpellingReviewEntry new_entry(const core::Buffer& buffer, const Misspelling& m, std::string key, const std::string& name) {
    SpellingReviewEntry e;
    e.key = std::move(key);
    e.word = m.word;
    e.name = name;
    // The clamp keeps an offset past the end of the buffer from being looked up; `in_line` is held
    // to the line's length in the same way.
    const core::LineIndex line = buffer.byte_to_line_col(core::ByteOffset{std::min(m.start, buffer.len_bytes())}).first;
    const std::string text = buffer.line_text(line);
    const std::uint64_t in_line = std::min<std::uint64_t>(core::ByteOffset{m.start} - buffer.line_to_byte(line), text.size());
    e.line = (line + 1).value();
    e.column = core::count_graphemes(std::string_view(text).substr(0, in_line)) + 1;
    e.preview = keep_start(line_without_ending(text));
    e.buffer = buffer.id();
    e.version = buffer.version();
    e.offset = m.start;
    e.count = 1;
    // Built last, since the label is formatted from the fields set above.
    e.label = spelling_entry_label(e);
    return e;
}

const SpellingReviewEntry* highlighted(const SpellingReview& review) { return core::picker_selected(review.picker); }

}  // namespace

// Gives for example "teh  x3  a.md:4:7  teh cat". The fuzzy matches are character positions in
// this text, so the view's label segments must spell out the same characters.
std::string spelling_entry_label(const SpellingReviewEntry& e) {
    return fmt::format("{}  x{}  {}:{}:{}  {}", e.word, e.count, e.name, e.line, e.column, e.preview);
}

SpellingReview open_spelling_review(SpellChecker& checker, std::span<const core::Buffer* const> buffers,
                                    const std::string& saved_query) {
    SpellingReview review;
    // The query has to be in place before the build, which reads it from the picker and sets it
    // again on the new entries.
    core::picker_set_query(review.picker, saved_query);
    build_spelling_review_entries(review, checker, buffers);
    return review;
}

void build_spelling_review_entries(SpellingReview& review, SpellChecker& checker,
                                   std::span<const core::Buffer* const> buffers) {
    std::vector<std::pair<core::BufferId, std::uint64_t>> pairs;
    for (const core::Buffer* b : buffers) pairs.emplace_back(b->id(), b->version());
    // The pairs are compared in order: the same buffers in another order are rebuilt, because the
    // order decides which occurrence comes first.
    if (review.generation == checker.revision && pairs == review.buffers && review.unavailable == checker.failed) return;

    // Copied, because the highlighted entry belongs to the items that are replaced below.
    std::optional<std::string> kept_key;
    if (const SpellingReviewEntry* e = highlighted(review)) kept_key = e->key;
    const std::string query = review.picker.query();

    std::vector<SpellingReviewEntry> entries;
    // Maps a key to its index in `entries`; an index stays right when the vector grows and moves
    // its elements.
    std::map<std::string, std::size_t> position;
    review.occurrences = 0;
    review.pending = 0;
    review.truncated = false;
    review.unavailable = checker.failed;
    review.skipped.clear();
    // Every skipped buffer is named, also past a scan cut short by the limits.
    for (const core::Buffer* buffer : buffers)
        if (spell_status_for_buffer(checker, *buffer) == SpellStatus::Skipped)
            review.skipped.push_back(display_name(*buffer));
    for (const core::Buffer* buffer : buffers) {
        if (spell_status_for_buffer(checker, *buffer) == SpellStatus::NotChecked) ++review.pending;
        const std::string name = display_name(*buffer);
        for (const Misspelling& m : cached_spell_errors_for_buffer(checker, *buffer)) {
            // Tested before counting, so exactly kMaxReviewOccurrences occurrences fit and only
            // one more marks the review truncated and ends the scan of all buffers.
            if (review.occurrences >= kMaxReviewOccurrences) {
                review.truncated = true;
                goto done;
            }
            std::string key = review_key(m.word);
            ++review.occurrences;
            if (auto it = position.find(key); it != position.end()) {
                SpellingReviewEntry& e = entries[it->second];
                if (e.count < UINT64_MAX) ++e.count;
                // The count is part of the label, so the label is formatted again for the filter
                // to match what is shown.
                e.label = spelling_entry_label(e);
            } else if (entries.size() >= kMaxReviewEntries) {
                // A new word beyond the entry limit is left out, but the scan goes on so that the
                // words already listed keep counting.
                review.truncated = true;
            } else {
                // The map copies the key before the next line moves it away, and the current size
                // is the index the new entry gets.
                position.emplace(key, entries.size());
                entries.push_back(new_entry(*buffer, m, std::move(key), name));
            }
        }
    }
done:
    core::picker_set_items(review.picker, std::move(entries));
    core::picker_set_query(review.picker, query);
    if (kept_key) {
        const auto shown = core::picker_shown_entries(review.picker, 0, review.picker.shown().size());
        // The position sought is the one in the filtered list. If the word is gone or filtered
        // out, the picker's own selection stands.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i]->key != *kept_key) continue;
            review.picker.set_selected_position(i);
            break;
        }
    }
    review.generation = checker.revision;
    review.buffers = std::move(pairs);
}

std::vector<std::string> spelling_review_targets(const SpellingReview& review) {
    // Marked words hidden by the current query are included too.
    if (!review.marked.empty()) return {review.marked.begin(), review.marked.end()};
    if (const SpellingReviewEntry* e = highlighted(review)) return {e->key};
    return {};
}

void toggle_spelling_entry_mark(SpellingReview& review) {
    const SpellingReviewEntry* e = highlighted(review);
    if (!e) return;
    // erase returns how many keys it removed, so a zero means the word was unmarked and gets its
    // mark now.
    if (!review.marked.erase(e->key)) review.marked.insert(e->key);
}

void unmark_spelling_words(SpellingReview& review, std::span<const std::string> keys) {
    for (const std::string& key : keys) review.marked.erase(key);
}

SpellingReviewAction handle_spelling_review_key(const tui::KeyEvent& key, Mode& mode,
                                                std::optional<SpellingReview>& review, std::size_t page) {
    if (!review) {
        mode = Mode::Normal;
        return {};
    }
    review->notice.reset();
    const bool ctrl = key.modifiers & tui::modifier::Control;
    const bool alt = key.modifiers & tui::modifier::Alt;
    if (key.code == tui::KeyCode::Char && ctrl && !alt) {
        switch (key.character) {
            // With no marks and nothing highlighted the action carries an empty list of keys.
            case U'g': return spelling_action::AddGlobal{spelling_review_targets(*review)};
            case U'w': return spelling_action::AddWorkspace{spelling_review_targets(*review)};
            case U'a': {
                const auto shown = core::picker_shown_entries(review->picker, 0, review->picker.shown().size());
                if (shown.empty()) return {};
                // With two of three shown words marked, the first press marks the third and the
                // next press clears all three. Marks on words the query hides stay as they are.
                const bool all = std::ranges::all_of(shown, [&](const auto* e) { return review->marked.contains(e->key); });
                for (const SpellingReviewEntry* e : shown) {
                    if (all) review->marked.erase(e->key);
                    else review->marked.insert(e->key);
                }
                return {};
            }
            default: break;
        }
    }
    // Taken before apply_list_key, so a plain space marks the word and does not reach the list's
    // own key handling.
    if (key.code == tui::KeyCode::Char && key.character == U' ' && !ctrl && !alt) {
        toggle_spelling_entry_mark(*review);
        return {};
    }
    switch (apply_list_key(review->picker, key, page)) {
        case ListKey::Esc:
            review.reset();
            mode = Mode::Normal;
            return {};
        case ListKey::Enter: {
            std::optional<SpellingReviewEntry> entry;
            // Copied before the reset, which destroys the picker that owns the entry. Enter closes
            // the panel even when nothing is highlighted.
            if (const SpellingReviewEntry* e = highlighted(*review)) entry = *e;
            review.reset();
            mode = Mode::Normal;
            if (entry) return spelling_action::Jump{std::move(*entry)};
            return {};
        }
        default: return {};
    }
}

}  // namespace nembra::app
