#pragma once
// The spelling review: every distinct misspelled word of the reviewed buffers, with its count
// and first occurrence, in a fuzzy-filtered list where words are marked, added to a personal
// dictionary, or jumped to. It reads the checker's cached results and never checks itself;
// it is rebuilt whenever those results or the reviewed buffers change.

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/src/keys/keys.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/picker/picker.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

inline constexpr std::size_t kMaxReviewOccurrences = 100000;
inline constexpr std::size_t kMaxReviewEntries = 10000;

struct SpellingReviewEntry {
    std::string key;   // trimmed, lower case: marks and dictionary actions use it
    std::string word;  // as found at the first occurrence
    std::string name;  // the buffer's path, or "[No Name]"
    std::string preview;  // the first occurrence's line
    std::string label;    // the match text
    core::BufferId buffer;  // the buffer's id
    std::uint64_t version = 0;
    std::uint64_t offset = 0;
    std::uint64_t count = 0;
    std::uint64_t line = 0;    // 1-based
    std::uint64_t column = 0;  // 1-based, in grapheme clusters
};

struct SpellingReview {
    core::Picker<SpellingReviewEntry> picker{{}, [](const SpellingReviewEntry& e) { return std::string_view(e.label); }};
    std::vector<std::pair<core::BufferId, std::uint64_t>> buffers;  // (id, version) reviewed
    std::set<std::string> marked;
    std::optional<std::uint64_t> generation;  // the checker revision built from; none never matches
    std::uint64_t pending = 0;      // reviewed buffers not checked yet
    std::uint64_t occurrences = 0;  // counted at the last build
    bool truncated = false;
    bool unavailable = false;  // spell checking failed: nothing was checked
    std::vector<std::string> skipped;  // names of the reviewed buffers too large to check
    // What the last dictionary action did: the panel covers the status line, so it shows it.
    std::optional<std::string> notice;
};

namespace spelling_action {
struct AddGlobal {
    std::vector<std::string> keys;
};
struct AddWorkspace {
    std::vector<std::string> keys;
};
struct Jump {
    SpellingReviewEntry entry;
};
}  // namespace spelling_action
using SpellingReviewAction =
    std::variant<std::monostate, spelling_action::AddGlobal, spelling_action::AddWorkspace, spelling_action::Jump>;

// The label of an entry: word, count, name:line:column, preview.
std::string spelling_entry_label(const SpellingReviewEntry& entry);

SpellingReview open_spelling_review(SpellChecker& checker, std::span<const core::Buffer* const> buffers,
                                    const std::string& saved_query);
// Rebuilds the entries when the checker's results or the reviewed buffers changed; keeps the
// marks, the query and the highlighted word.
void build_spelling_review_entries(SpellingReview& review, SpellChecker& checker,
                                   std::span<const core::Buffer* const> buffers);

// The marked keys in byte order, else the highlighted entry's key, else none.
std::vector<std::string> spelling_review_targets(const SpellingReview& review);
void toggle_spelling_entry_mark(SpellingReview& review);
void unmark_spelling_words(SpellingReview& review, std::span<const std::string> keys);

// A closed review (none) only sets the mode back to Normal. A key clears the notice.
SpellingReviewAction handle_spelling_review_key(const tui::KeyEvent& key, Mode& mode,
                                                std::optional<SpellingReview>& review, std::size_t page);

}  // namespace nembra::app
