#pragma once
// The run loop's side of spell checking: when a buffer is sent to the worker, the one result
// kept per buffer, the underlines carried through later edits while a fresh result is on its
// way, and the answers the panes, the status line, the spelling review and the dictionary
// commands ask for. Tables are keyed by buffer id. Everything here runs on the run loop's
// thread and never waits on the worker.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/src/spelling/spell_worker.hpp"
#include "core/src/buffer.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {

// A buffer longer than this is never checked.
inline constexpr std::uint64_t kMaxSpellCheckBytes = 2'097'152;

enum class SpellStatus : std::uint8_t {
    Skipped,      // text over the size limit
    NotChecked,   // no result for the current text and word sets yet
    Clean,
    HasErrors,
    Unavailable,  // the worker failed
};

class SpellChecker {
public:
    SpellChecker(platform::Sender<SpellCheckRequest> request_tx, platform::Receiver<SpellCheckResult> result_rx,
                 SpellWordSet global_words, SpellWordSet workspace_words);
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;
    // Closes both channels, so the worker's wait ends, and waits for it.
    ~SpellChecker();

    platform::Sender<SpellCheckRequest> request_tx;
    platform::Receiver<SpellCheckResult> result_rx;
    std::map<core::BufferId, std::pair<std::uint64_t, std::uint64_t>> in_flight;  // (version, generation)
    std::map<core::BufferId, SpellChecked> results;
    SpellWordSet global_words;     // lower case
    // The lines of global.txt that hold no word, written back as they were with every add.
    std::vector<std::string> global_other_lines;
    SpellWordSet workspace_words;  // lower case
    std::uint64_t words_generation = 0;  // raised whenever the personal sets change
    // Raised with every generation change and every stored result: one number that tells an
    // observer that the results changed.
    std::uint64_t revision = 0;
    bool words_dirty = false;  // the current sets are not queued to the worker yet
    // Per edited buffer, the version the request step last saw and since when (the step waits
    // for an edited text to stand still before sending it).
    std::map<core::BufferId, std::pair<std::uint64_t, std::chrono::steady_clock::time_point>> version_seen;
    bool failed = false;
    std::thread worker;
};

// Filters both sets, starts the worker and returns the checker; a thread that cannot start is
// reported by the first poll. `waker` is signalled by every result.
std::unique_ptr<SpellChecker> start_spell_checker(const SpellWordSet& global_words, const SpellWordSet& workspace_words,
                                                  std::shared_ptr<const platform::Wakeup> waker = nullptr);

bool spell_check_needed(const SpellChecker& checker, const core::Buffer& buffer);
// Sends a check when one is due; no ranges and no syntax means the whole text.
void request_spell_check(SpellChecker& checker, const core::Buffer& buffer,
                         std::optional<std::vector<SpellRange>> ranges = std::nullopt,
                         std::optional<SpellSyntaxRanges> syntax = std::nullopt);
// Takes every waiting result; the text of a start-up failure, once.
std::optional<std::string> poll_spell_results(SpellChecker& checker);
// After either personal set changed: every buffer is checked again with the new sets.
void publish_spell_words(SpellChecker& checker);

// The misspellings to draw, carried to the buffer's current version (sorted by start).
std::span<const Misspelling> cached_spell_errors_for_buffer(SpellChecker& checker, const core::Buffer& buffer);
// The reported word whose range holds `offset`, while the ranges were carried to `version`.
std::optional<std::string> misspelled_word_at(const SpellChecker& checker, core::BufferId buffer_id,
                                              std::uint64_t version, std::uint64_t offset);
SpellStatus spell_status_for_buffer(const SpellChecker& checker, const core::Buffer& buffer);
// The word under `offset` by Unicode word segmentation, as written, without the results.
std::optional<std::string> spell_word_at_offset(const core::Buffer& buffer, std::uint64_t offset);

// Forgets the tables of buffers that are no longer open.
void forget_closed_spell_buffers(SpellChecker& checker, std::span<const core::Buffer> buffers);

}  // namespace nembra::app
