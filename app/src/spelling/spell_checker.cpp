#include "app/src/spelling/spell_checker.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/src/buffer_lookup.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

bool oversized(const core::Buffer& buffer) { return buffer.len_bytes() > kMaxSpellCheckBytes; }

void send_words(SpellChecker& checker) {
    auto sent = checker.request_tx.try_send(SpellCheckRequestWords{checker.global_words, checker.workspace_words});
    if (sent) {
        checker.words_dirty = false;
    } else if (sent.error().kind == platform::SendErrorKind::Disconnected) {
        checker.words_dirty = false;
        checker.failed = true;
    }
}

bool current(const SpellChecker& checker, const SpellChecked& result, std::uint64_t version) {
    return result.version == version && result.words_generation == checker.words_generation;
}

// Whether one change replaced bytes of the word or touched either edge of it: only then can the
// word's own text have changed.
bool change_reaches(const Misspelling& m, const core::TextChange& change) {
    return change.start <= m.end && change.old_end >= m.start;
}

// One change replaced [start, old_end) by new_len bytes; false when the word is dropped.
bool shift_through(Misspelling& m, const core::TextChange& change) {
    const std::uint64_t start = change.start;
    const std::uint64_t old_end = change.old_end;
    const std::uint64_t new_len = change.new_len;
    if (start == old_end) {
        if (m.start > start) m.start += new_len;
        if (m.end >= start) m.end += new_len;
        return m.start <= m.end;
    }
    auto moved = [&](std::uint64_t at) { return at - (old_end - start) + new_len; };
    if (m.start > start && m.start < old_end) return false;
    if (m.start >= old_end) m.start = moved(m.start);
    if (m.end > start && m.end < old_end) return false;
    if (m.end == old_end) {
        m.end = start + new_len;
    } else if (m.end > old_end) {
        m.end = moved(m.end);
    }
    return m.start <= m.end;
}

// The shifted range must still hold exactly one word; it then takes that word's bounds.
bool revalidate(Misspelling& m, const core::Buffer& buffer) {
    if (m.end > buffer.len_bytes()) return false;
    const std::string text = buffer.text_range(core::ByteOffset{m.start}, core::ByteOffset{m.end});
    std::optional<SpellCandidate> only;
    for (const SpellCandidate& word : text_spell_words(text)) {
        if (!is_personal_word(word.text)) continue;
        if (only) return false;
        only = word;
    }
    if (!only) return false;
    const std::uint64_t at = m.start + only->offset;
    m.word = std::string(only->text);
    m.start = at;
    m.end = at + only->text.size();
    return true;
}

// Where an offset lands after one change; offsets in the replaced bytes go to either end of
// the new text.
std::uint64_t moved_through(std::uint64_t at, const core::TextChange& change, bool to_end) {
    if (at >= change.old_end && at > change.start) return at - (change.old_end - change.start) + change.new_len;
    if (at <= change.start) return at;
    return to_end ? change.start + change.new_len : change.start;
}

// The whole lines (line breaks left out) that the changes since the buffer's stored result
// reached, when checking them alone and keeping the rest of that result finds what a check of
// the whole text would: words never reach across a line break, so a line no change reached
// holds the words, and the verdicts, it had. Nothing when the whole text is to be checked.
std::optional<std::vector<SpellRange>> changed_lines(const SpellChecker& checker, const core::Buffer& buffer) {
    const auto it = checker.results.find(buffer.id());
    if (it == checker.results.end() || it->second.words_generation != checker.words_generation) return std::nullopt;
    const SpellChecked& entry = it->second;
    // A result cut at the limit misses the words after it.
    if (entry.misspellings.size() >= kMaxMisspellings) return std::nullopt;
    const auto changes = buffer.changes_since(entry.version);
    if (!changes) return std::nullopt;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // [first, last] bytes, current offsets
    for (const core::TextChange& change : *changes) {
        if (change.version <= entry.version) continue;
        for (auto& [first, last] : spans) {
            first = moved_through(first, change, false);
            last = moved_through(last, change, true);
        }
        spans.emplace_back(change.start, change.start + change.new_len);
    }
    const std::uint64_t size = buffer.len_bytes();
    std::vector<SpellRange> lines;
    for (const auto& [first, last] : spans) {
        const core::ByteOffset from = buffer.line_content_range(buffer.byte_to_line(core::ByteOffset{std::min(first, size)})).first;
        const core::ByteOffset to = buffer.line_content_range(buffer.byte_to_line(core::ByteOffset{std::min(last, size)})).second;
        lines.push_back(SpellRange{from.value(), (std::max(from, to)).value(), SpellRangeKind::Text});
    }
    std::ranges::sort(lines, {}, &SpellRange::start);
    std::vector<SpellRange> merged;
    std::uint64_t bytes = 0;
    for (const SpellRange& line : lines) {
        if (!merged.empty() && line.start <= merged.back().end + 1) {
            merged.back().end = std::max(merged.back().end, line.end);
        } else {
            if (!merged.empty()) bytes += merged.back().end - merged.back().start;
            merged.push_back(line);
        }
    }
    if (!merged.empty()) bytes += merged.back().end - merged.back().start;
    // Past half the text, the whole is read as fast.
    if (bytes > size / 2) return std::nullopt;
    return merged;
}

}  // namespace

SpellChecker::SpellChecker(platform::Sender<SpellCheckRequest> request_tx_,
                           platform::Receiver<SpellCheckResult> result_rx_, SpellWordSet global_words_,
                           SpellWordSet workspace_words_)
    : request_tx(std::move(request_tx_)),
      result_rx(std::move(result_rx_)),
      global_words(std::move(global_words_)),
      workspace_words(std::move(workspace_words_)) {}

SpellChecker::~SpellChecker() {
    request_tx = platform::Sender<SpellCheckRequest>(nullptr);
    result_rx = platform::Receiver<SpellCheckResult>(nullptr);
    if (worker.joinable()) worker.join();
}

std::unique_ptr<SpellChecker> start_spell_checker(const SpellWordSet& global_words, const SpellWordSet& workspace_words,
                                                  std::shared_ptr<const platform::Wakeup> waker) {
    SpellWordSet global = filter_personal_words(global_words, kPersonalWordLimit);
    SpellWordSet workspace = filter_personal_words(workspace_words, kPersonalWordLimit);
    auto [request_tx, request_rx] = platform::make_bounded_channel<SpellCheckRequest>(kSpellChannelCapacity);
    auto [result_tx, result_rx] = platform::make_bounded_channel<SpellCheckResult>(kSpellChannelCapacity);
    if (waker) result_rx.set_waker(std::move(waker));
    auto inputs = std::make_shared<std::pair<platform::Sender<SpellCheckResult>, platform::Receiver<SpellCheckRequest>>>(
        result_tx, std::move(request_rx));
    auto thread = platform::spawn_named_thread("nembra-spell-check", [inputs, global, workspace]() mutable {
        spell_worker_main(std::move(inputs->first), std::move(inputs->second), std::move(global),
                          std::move(workspace));
    });
    auto checker = std::make_unique<SpellChecker>(std::move(request_tx), std::move(result_rx), std::move(global),
                                                  std::move(workspace));
    if (thread) {
        checker->worker = std::move(*thread);
    } else {
        // The worker's inputs went with the failed start, so the request channel is closed too.
        inputs.reset();
        (void)result_tx.try_send(SpellStartupError{"could not start spell-check worker: " + thread.error().text()});
    }
    return checker;
}

bool spell_check_needed(const SpellChecker& checker, const core::Buffer& buffer) {
    if (oversized(buffer)) return false;
    const core::BufferId id = buffer.id();
    if (auto it = checker.in_flight.find(id);
        it != checker.in_flight.end() && it->second == std::pair{buffer.version(), checker.words_generation})
        return false;
    if (auto it = checker.results.find(id); it != checker.results.end()) return !current(checker, it->second, buffer.version());
    return true;
}

void request_spell_check(SpellChecker& checker, const core::Buffer& buffer, std::optional<std::vector<SpellRange>> ranges,
                         std::optional<SpellSyntaxRanges> syntax) {
    if (checker.words_dirty) send_words(checker);
    if (checker.words_dirty) return;
    const core::BufferId id = buffer.id();
    if (oversized(buffer)) {
        checker.results.erase(id);
        checker.in_flight.erase(id);
        return;
    }
    if (!spell_check_needed(checker, buffer)) return;
    SpellCheckRequestCheck check;
    check.text = buffer.text();  // a snapshot: the copy is the worker's
    // A whole text edited since its last result: only the lines the edits reached are read
    // again, the words elsewhere are kept.
    if (!ranges && !syntax) {
        if (auto lines = changed_lines(checker, buffer)) {
            const std::span<const Misspelling> known = cached_spell_errors_for_buffer(checker, buffer);
            std::vector<Misspelling> kept;
            kept.reserve(known.size());
            std::size_t next = 0;
            for (const Misspelling& m : known) {
                while (next < lines->size() && (*lines)[next].end < m.start) ++next;
                if (next == lines->size() || m.end < (*lines)[next].start) kept.push_back(m);
            }
            check.kept = std::move(kept);
            ranges = std::move(lines);
        }
    }
    check.ranges = std::move(ranges);
    check.syntax = std::move(syntax);
    check.buffer = id;
    check.version = buffer.version();
    check.words_generation = checker.words_generation;
    auto sent = checker.request_tx.try_send(std::move(check));
    if (sent) {
        checker.in_flight[id] = {buffer.version(), checker.words_generation};
    } else if (sent.error().kind == platform::SendErrorKind::Disconnected) {
        checker.in_flight.erase(id);
        checker.failed = true;
    }
}

std::optional<std::string> poll_spell_results(SpellChecker& checker) {
    if (checker.words_dirty) send_words(checker);
    for (;;) {
        auto got = checker.result_rx.try_recv();
        if (!got) {
            if (got.error() == platform::RecvError::Disconnected) checker.failed = true;
            return std::nullopt;
        }
        if (auto* error = std::get_if<SpellStartupError>(&*got)) {
            checker.failed = true;
            return std::move(error->message);
        }
        SpellChecked& result = std::get<SpellChecked>(*got);
        if (auto it = checker.in_flight.find(result.buffer);
            it != checker.in_flight.end() && it->second == std::pair{result.version, result.words_generation})
            checker.in_flight.erase(it);
        if (result.words_generation != checker.words_generation) continue;
        if (auto it = checker.results.find(result.buffer); it != checker.results.end() && it->second.version > result.version)
            continue;  // an older check never replaces a newer one
        const core::BufferId id = result.buffer;
        checker.results.insert_or_assign(id, std::move(result));
        ++checker.revision;
    }
}

void publish_spell_words(SpellChecker& checker) {
    checker.results.clear();
    checker.in_flight.clear();
    ++checker.words_generation;
    ++checker.revision;
    checker.words_dirty = true;
    send_words(checker);
}

std::span<const Misspelling> cached_spell_errors_for_buffer(SpellChecker& checker, const core::Buffer& buffer) {
    auto it = checker.results.find(buffer.id());
    if (it == checker.results.end() || it->second.words_generation != checker.words_generation) return {};
    SpellChecked& entry = it->second;
    if (entry.current_version != buffer.version()) {
        const auto changes = buffer.changes_since(entry.current_version);
        if (!changes) {
            entry.misspellings.clear();
        } else {
            // A word ending before every change is neither moved nor reached by any of them; with
            // one change (a key), a word starting after its replaced bytes only moves.
            std::uint64_t first_start = UINT64_MAX;
            const core::TextChange* only = nullptr;
            std::size_t count = 0;
            for (const core::TextChange& change : *changes) {
                if (change.version <= entry.current_version) continue;
                first_start = std::min(first_start, change.start);
                only = &change;
                ++count;
            }
            if (count != 1) only = nullptr;
            const std::uint64_t only_shift = only ? only->new_len - (only->old_end - only->start) : 0;
            // Kept in place, so that a key costs a pass over the words, not a copy of them.
            std::vector<Misspelling>& list = entry.misspellings;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                Misspelling& m = list[i];
                bool alive = true;
                bool reached = false;
                if (only && m.start > only->old_end) {
                    m.start += only_shift;  // unsigned: a removal moves it back
                    m.end += only_shift;
                } else if (m.end >= first_start) {
                    for (const core::TextChange& change : *changes) {
                        if (change.version <= entry.current_version) continue;
                        reached = reached || change_reaches(m, change);
                        if (!(alive = shift_through(m, change))) break;
                    }
                }
                // A word no change reached still has the text it was reported or last
                // revalidated with: re-reading it would find the same word. Typing then costs
                // the words at the edit, not every reported word of the file.
                if (!alive || (reached && !revalidate(m, buffer))) continue;
                if (kept != i) list[kept] = std::move(m);
                ++kept;
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
        }
        entry.current_version = buffer.version();
    }
    return entry.misspellings;
}

std::optional<std::string> misspelled_word_at(const SpellChecker& checker, core::BufferId buffer_id,
                                              std::uint64_t version, std::uint64_t offset) {
    auto it = checker.results.find(buffer_id);
    if (it == checker.results.end() || it->second.current_version != version ||
        it->second.words_generation != checker.words_generation)
        return std::nullopt;
    for (const Misspelling& m : it->second.misspellings)
        if (m.start <= offset && offset < m.end) return m.word;
    return std::nullopt;
}

SpellStatus spell_status_for_buffer(const SpellChecker& checker, const core::Buffer& buffer) {
    if (checker.failed) return SpellStatus::Unavailable;
    if (oversized(buffer)) return SpellStatus::Skipped;
    auto it = checker.results.find(buffer.id());
    if (it == checker.results.end() || !current(checker, it->second, buffer.version())) return SpellStatus::NotChecked;
    return it->second.misspellings.empty() ? SpellStatus::Clean : SpellStatus::HasErrors;
}

std::optional<std::string> spell_word_at_offset(const core::Buffer& buffer, std::uint64_t offset) {
    if (offset >= buffer.len_bytes()) return std::nullopt;
    // Word segments never reach across a line break, so the cursor's line is enough.
    const core::LineIndex line = buffer.byte_to_line_col(core::ByteOffset{offset}).first;
    const core::ByteOffset line_start = buffer.line_to_byte(line);
    const std::string text = buffer.line_text(line);
    for (const SpellCandidate& word : text_spell_words(text)) {
        const core::ByteOffset start = line_start + word.offset;
        if (start <= core::ByteOffset{offset} && core::ByteOffset{offset} < start + word.text.size())
            return is_personal_word(word.text) ? std::optional<std::string>(word.text) : std::nullopt;
    }
    return std::nullopt;
}

void forget_closed_spell_buffers(SpellChecker& checker, std::span<const core::Buffer> buffers) {
    if (checker.results.empty() && checker.in_flight.empty()) return;
    if (core::keys_all_open(checker.results, buffers) && core::keys_all_open(checker.in_flight, buffers) &&
        core::keys_all_open(checker.version_seen, buffers))
        return;
    std::unordered_set<core::BufferId> open;
    for (const core::Buffer& b : buffers) open.insert(b.id());
    std::erase_if(checker.results, [&](const auto& entry) { return !open.contains(entry.first); });
    std::erase_if(checker.in_flight, [&](const auto& entry) { return !open.contains(entry.first); });
    std::erase_if(checker.version_seen, [&](const auto& entry) { return !open.contains(entry.first); });
}

}  // namespace nembra::app
