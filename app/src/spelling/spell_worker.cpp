#include "app/src/spelling/spell_worker.hpp"

#include <algorithm>
#include <deque>
#include <iterator>
#include <mutex>

#include "app/src/spelling/spell_dictionary.hpp"
#include "core/src/highlight.hpp"
#include "core/src/highlight_cache.hpp"

namespace nembra::app {
namespace {

// The bundled dictionary is built once per process and shared by every checker the process
// starts (one in the editor; tests start many), each call under the lock: the word checker
// keeps scratch state between calls.
struct SharedDictionary {
    std::mutex mutex;
    std::expected<SpellDictionary, std::string> dictionary = std::unexpected(std::string());
};

SharedDictionary& bundled_dictionary() {
    static auto* shared = [] {
        auto* s = new SharedDictionary();  // never freed: workers may still use it at exit
        s->dictionary = SpellDictionary::bundled();
        return s;
    }();
    return *shared;
}

// The words kept from an earlier result and those found in the ranges checked anew, in text
// order, cut where a check of the whole text stops.
std::vector<Misspelling> merged_misspellings(std::vector<Misspelling> kept, std::vector<Misspelling> fresh) {
    std::vector<Misspelling> out;
    out.reserve(std::min(kept.size() + fresh.size(), kMaxMisspellings));
    std::ranges::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
                       std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
                       std::back_inserter(out), {}, &Misspelling::start, &Misspelling::start);
    if (out.size() > kMaxMisspellings) out.resize(kMaxMisspellings);
    return out;
}

// The words of given ranges, each range read out of the snapshot alone: a key's check is the
// line it was typed on, not a copy of the whole text. A range that is reversed, reaches past the
// end or cuts a character is skipped, as a check of the whole text skips it.
std::vector<Misspelling> check_ranges(const DictionaryCheck& accepts, const SpellWordSet& global_words,
                                      const SpellWordSet& workspace_words, const core::Rope& text,
                                      const std::vector<SpellRange>& ranges) {
    std::vector<Misspelling> out;
    for (const SpellRange& range : ranges) {
        if (range.end < range.start || range.end > text.len_bytes()) continue;
        if (text.floor_char_boundary(range.start) != range.start || text.floor_char_boundary(range.end) != range.end)
            continue;
        const std::string piece = text.slice(range.start, range.end);
        const std::vector<SpellRange> whole = {SpellRange{0, piece.size(), range.kind}};
        for (Misspelling& m : check_text_spelling(accepts, global_words, workspace_words, piece, whole)) {
            m.start += range.start;
            m.end += range.start;
            out.push_back(std::move(m));
            if (out.size() >= kMaxMisspellings) return out;
        }
    }
    return out;
}

}  // namespace

std::vector<SpellRange> spell_ranges_in_tree(const SpellSyntaxRanges& syntax, std::string_view text) {
    const std::shared_ptr<const core::LanguageHighlight> config = core::shared_highlight_config(syntax.language);
    if (!config || !syntax.tree || text.size() > core::kMaxSyntaxTextBytes) return {};
    std::vector<core::CaptureHit> hits;
    core::run_highlight_query(config->main, syntax.tree.get(), text, 0, static_cast<std::uint32_t>(text.size()), 0,
                              hits);
    const std::vector<core::HighlightSpan> spans = core::spans_from_hits(std::move(hits));
    return spell_ranges_from_spans(spans, syntax.identifiers);
}

void spell_worker_main(platform::Sender<SpellCheckResult> results, platform::Receiver<SpellCheckRequest> requests,
                       SpellWordSet global_words, SpellWordSet workspace_words) {
    // Built at the first word a check looks up, not at start: a run that checks nothing (a log,
    // a file too large to check, an empty file) never holds the dictionary's megabytes. The lock
    // is taken with it and held to the end of that check.
    SharedDictionary* shared = nullptr;
    std::unique_lock<std::mutex> lock;
    const DictionaryCheck accepts = [&](std::string_view word) {
        if (!shared) shared = &bundled_dictionary();
        if (!shared->dictionary) return true;
        if (!lock.owns_lock()) lock = std::unique_lock(shared->mutex);
        return shared->dictionary->accepts(word);
    };
    std::deque<SpellCheckRequest> batch;
    for (;;) {
        if (batch.empty()) {
            auto request = requests.recv();
            if (!request) return;
            batch.push_back(std::move(*request));
            // What queued up meanwhile comes along: a check superseded by a later one of the
            // same buffer is never run (typing sends one per key).
            for (auto more = requests.try_recv(); more; more = requests.try_recv()) batch.push_back(std::move(*more));
        }
        SpellCheckRequest request = std::move(batch.front());
        batch.pop_front();
        if (auto* words = std::get_if<SpellCheckRequestWords>(&request)) {
            global_words = std::move(words->global_words);
            workspace_words = std::move(words->workspace_words);
            continue;
        }
        auto& check = std::get<SpellCheckRequestCheck>(request);
        const bool superseded = std::ranges::any_of(batch, [&](const SpellCheckRequest& later) {
            const auto* next = std::get_if<SpellCheckRequestCheck>(&later);
            return next && next->buffer == check.buffer;
        });
        if (superseded) continue;
        SpellChecked checked;
        if (check.ranges) {
            checked.misspellings = check_ranges(accepts, global_words, workspace_words, check.text, *check.ranges);
        } else {
            const std::string text = check.text.to_string();
            std::optional<std::vector<SpellRange>> ranges;
            if (check.syntax) ranges = spell_ranges_in_tree(*check.syntax, text);
            checked.misspellings = check_text_spelling(accepts, global_words, workspace_words, text, ranges);
        }
        if (check.kept) checked.misspellings = merged_misspellings(std::move(*check.kept), std::move(checked.misspellings));
        if (lock.owns_lock()) lock.unlock();
        if (shared && !shared->dictionary) {
            (void)results.send(
                SpellStartupError{"could not initialize bundled spell dictionary: " + shared->dictionary.error()});
            return;
        }
        checked.buffer = check.buffer;
        checked.version = checked.current_version = check.version;
        checked.words_generation = check.words_generation;
        if (!results.send(std::move(checked))) return;
    }
}

}  // namespace nembra::app
