#pragma once
// The syntax outlines the run loop keeps between turns: per buffer the items made at its last
// version, so that a turn without an edit costs one lookup. Extracting an outline walks the
// whole tree (about 10 ms for a 200 KB C++ file), so beyond a small text it runs on a thread of
// its own over a copy of the tree and a snapshot of the text, and the items of the version
// before stay shown until it lands; a turn or a keystroke never waits for it. While the text
// keeps changing, the walk waits for it to stand still for a moment: typing would otherwise
// keep one running for every key.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/src/buffer_id.hpp"
#include "core/src/language.hpp"
#include "core/src/outline.hpp"

namespace nembra::core {

class Buffer;
class OutlineJob;

// The items of one buffer and what they were made from; current while the buffer still has
// that version, syntax generation and language.
struct OutlineCacheEntry {
    std::vector<OutlineItem> items;
    uint64_t version = 0;
    Language language = Language::PlainText;
    uint64_t syntax_generation = 0;  // a tree that lands from the worker changes the items, not the text
    bool levels_ordered = false;     // `outline_levels_ordered` of the items, found when stored
    // Made over a tree with every edit parsed, so that edits that leave the outline as it was
    // (`Buffer::outline_stands_since`) may move it instead of a walk of the tree.
    bool parsed_tree = false;
};

// A text up to this size is outlined in place, once its language's query is compiled: well
// under a millisecond.
inline constexpr uint64_t kOutlineInPlaceBytes = 32 * 1024;

// A larger text that was edited since its entry was made is outlined again once it has stood
// unchanged this long (as the language server's outline waits after an edit).
inline constexpr std::chrono::milliseconds kSyntaxOutlineSettle{250};
// A walk that took longer waits longer, five times its processor time up to this: a large
// file's walk then costs at most a fifth of the pause it waits for, and keys that come a little
// slower than the shorter wait do not start a walk each.
inline constexpr std::chrono::milliseconds kSyntaxOutlineSettleMax{2000};

// Entries are keyed by the buffer's unique id, so that closing a buffer never hands its outline
// to the buffer that moves into its place in the list.
class SyntaxOutlineCache {
public:
    SyntaxOutlineCache();
    ~SyntaxOutlineCache();
    SyntaxOutlineCache(SyntaxOutlineCache&&) noexcept;
    SyntaxOutlineCache& operator=(SyntaxOutlineCache&&) noexcept;

    // The entry last made for the buffer, current or not.
    const OutlineCacheEntry* entry(BufferId buffer_id) const;
    void store(BufferId buffer_id, OutlineCacheEntry entry);
    // For a closed buffer: its items would otherwise stay until exit; a running extraction stops.
    void forget(BufferId buffer_id);
    // Whether an extraction runs: its items are taken on a later turn, which the loop must have.
    bool extracting() const { return !jobs_.empty(); }

private:
    friend void outline_items_for_buffer(SyntaxOutlineCache&, const Buffer&, std::chrono::steady_clock::time_point);
    friend void settle_outline_items(SyntaxOutlineCache&, const Buffer&);
    // Takes the buffer's finished extraction into its entry; true while one is still running.
    bool take_finished_job(BufferId buffer_id);
    // Whether the buffer's text has stood at `version` for its settle time by `now`:
    // kSyntaxOutlineSettle, longer after a costly walk.
    bool settled(BufferId buffer_id, uint64_t version, std::chrono::steady_clock::time_point now);

    std::unordered_map<BufferId, OutlineCacheEntry> entries_;
    std::unordered_map<BufferId, std::unique_ptr<OutlineJob>> jobs_;  // at most one per buffer
    // The version each buffer was last seen at, and since when.
    std::unordered_map<BufferId, std::pair<uint64_t, std::chrono::steady_clock::time_point>> seen_;
    // The settle time of each buffer whose last walk in the background called for a longer one.
    std::unordered_map<BufferId, std::chrono::milliseconds> settle_;
};

// Brings the buffer's entry toward current without waiting: nothing to do when its version,
// syntax generation and language are those of the entry; an entry that only the buffer's edits
// since have moved (letters typed in a Markdown paragraph) takes their moves; a small text with a compiled query is
// outlined in place; otherwise an extraction is started in the background unless one runs (a
// finished one is taken first, and another started when the buffer has moved on since), or,
// for a text edited since its entry was made, until it has stood unchanged for kSyntaxOutlineSettle
// by `now`. Plain text and a buffer without a syntax tree get an empty entry at once.
void outline_items_for_buffer(SyntaxOutlineCache& cache, const Buffer& buffer,
                              std::chrono::steady_clock::time_point now);

// Makes the buffer's entry current, waiting for a running extraction and the query's compile:
// for an explicit request (opening the outline) that must see the text as it is.
void settle_outline_items(SyntaxOutlineCache& cache, const Buffer& buffer);

// The symbols to show for a buffer: the language server's when it has some (`server_symbols`:
// the server's list while its outline is refreshing or current, else empty), otherwise the
// buffer's syntax outline when it has at least one item; otherwise nothing.
std::optional<ShownOutline> outline_items_to_show(ShownOutline server_symbols, const SyntaxOutlineCache& cache,
                                                  BufferId buffer_id);

}  // namespace nembra::core
