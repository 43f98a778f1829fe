#include "core/src/outline_cache.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/src/background_waker.hpp"
#include "core/src/buffer.hpp"
#include "core/src/ts_handles.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {

namespace {

// What an entry made now is made from: the buffer's version, language and syntax generation, and
// whether its tree has every edit parsed.
OutlineCacheEntry stamp_of(const Buffer& buffer) {
    OutlineCacheEntry entry{{}, buffer.version(), buffer.language(), buffer.syntax_generation()};
    entry.parsed_tree = !buffer.syntax_parse_pending() && !buffer.syntax_parse_waiting();
    return entry;
}

}  // namespace

// One extraction over a copy of a buffer's tree (the tree-sitter way to read one tree on two
// threads; it shares the nodes) and a snapshot of its text, on a thread of its own. It never
// touches the buffer. Destroying it stops the walk and joins the thread.
class OutlineJob {
public:
    static std::unique_ptr<OutlineJob> start(const Buffer& buffer, const TSTree* tree) {
        std::unique_ptr<OutlineJob> job(new OutlineJob);
        job->entry_ = stamp_of(buffer);
        job->tree_.reset(ts_tree_copy(tree));
        job->snapshot_ = buffer.text();
        OutlineJob* self = job.get();
        auto thread = platform::spawn_named_thread("nembra-outline", [self] { self->run(); });
        if (!thread) return nullptr;
        job->thread_ = std::move(*thread);
        return job;
    }
    ~OutlineJob() {
        stop_.store(true, std::memory_order_relaxed);
        if (thread_.joinable()) thread_.join();
    }
    OutlineJob(const OutlineJob&) = delete;
    OutlineJob& operator=(const OutlineJob&) = delete;

    bool finished() const { return done_.load(std::memory_order_acquire); }
    // The processor time of the walk; read once it has finished.
    std::chrono::nanoseconds cpu_time() const { return cpu_time_; }
    // The entry of the version the job was started at.
    OutlineCacheEntry take() {
        if (thread_.joinable()) thread_.join();
        return std::move(entry_);
    }

private:
    OutlineJob() = default;
    void run() {
        const auto cpu_start = platform::thread_cpu_time();
        if (auto query = shared_outline_query(entry_.language); query && !stop_.load(std::memory_order_relaxed))
            entry_.items = extract_outline_items(*query, tree_.get(), TextChunks::of(snapshot_), &stop_);
        // Freed here rather than where the job is taken: a large tree takes a while to free.
        tree_.reset();
        snapshot_ = Rope();
        cpu_time_ = platform::thread_cpu_time() - cpu_start;
        done_.store(true, std::memory_order_release);
        signal_background_waker();
    }

    OutlineCacheEntry entry_;
    TreePtr tree_;
    Rope snapshot_;
    std::chrono::nanoseconds cpu_time_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

namespace {

bool is_current(const OutlineCacheEntry* entry, const Buffer& buffer) {
    return entry && entry->version == buffer.version() && entry->language == buffer.language() &&
           entry->syntax_generation == buffer.syntax_generation();
}

// The tree to outline: none for plain text or while the buffer has no tree yet.
const TSTree* outline_tree(const Buffer& buffer) {
    if (buffer.language() == Language::PlainText || !buffer.syntax() || !buffer.syntax()->has_tree()) return nullptr;
    return buffer.syntax()->main_tree();
}

// A position of the text before `change` in the text after it; one inside the replaced bytes
// goes to their start.
uint64_t moved_by(uint64_t at, const TextChange& change) {
    if (at >= change.old_end) return at - change.old_end + change.start + change.new_len;
    return std::min(at, change.start);
}

void move_items(std::vector<OutlineItem>& items, const TextChange& change) {
    for (OutlineItem& item : items) {
        item.start = moved_by(item.start, change);
        item.end = moved_by(item.end, change);
        item.selection = moved_by(item.selection, change);
        move_items(item.children, change);
    }
}

// Moves the entry of an earlier version to the buffer's text in place, when every edit since it
// was made left the outline as it was: typing in a paragraph then costs no walk of the tree, nor
// a copy of the items. Moving keeps the items' order, so their `levels_ordered` holds.
bool move_entry(OutlineCacheEntry& entry, const Buffer& buffer) {
    if (!entry.parsed_tree || entry.language != buffer.language() || !outline_tree(buffer) ||
        entry.syntax_generation < buffer.outline_stands_since())
        return false;
    const auto changes = buffer.changes_since(entry.version);
    if (!changes) return false;
    for (const TextChange& change : *changes) move_items(entry.items, change);
    entry.version = buffer.version();
    entry.syntax_generation = buffer.syntax_generation();
    return true;
}

}  // namespace

SyntaxOutlineCache::SyntaxOutlineCache() = default;
SyntaxOutlineCache::~SyntaxOutlineCache() = default;
SyntaxOutlineCache::SyntaxOutlineCache(SyntaxOutlineCache&&) noexcept = default;
SyntaxOutlineCache& SyntaxOutlineCache::operator=(SyntaxOutlineCache&&) noexcept = default;

const OutlineCacheEntry* SyntaxOutlineCache::entry(BufferId buffer_id) const {
    auto it = entries_.find(buffer_id);
    return it == entries_.end() ? nullptr : &it->second;
}

void SyntaxOutlineCache::store(BufferId buffer_id, OutlineCacheEntry entry) {
    entry.levels_ordered = outline_levels_ordered(entry.items);
    entries_.insert_or_assign(buffer_id, std::move(entry));
}

void SyntaxOutlineCache::forget(BufferId buffer_id) {
    entries_.erase(buffer_id);
    jobs_.erase(buffer_id);
    seen_.erase(buffer_id);
    settle_.erase(buffer_id);
}

bool SyntaxOutlineCache::settled(BufferId buffer_id, uint64_t version, std::chrono::steady_clock::time_point now) {
    auto [it, added] = seen_.try_emplace(buffer_id, version, now);
    if (!added && it->second.first != version) it->second = {version, now};
    const auto longer = settle_.find(buffer_id);
    return now - it->second.second >= (longer == settle_.end() ? kSyntaxOutlineSettle : longer->second);
}

bool SyntaxOutlineCache::take_finished_job(BufferId buffer_id) {
    auto it = jobs_.find(buffer_id);
    if (it == jobs_.end()) return false;
    if (!it->second->finished()) return true;
    const auto settle = std::min(std::chrono::ceil<std::chrono::milliseconds>(5 * it->second->cpu_time()),
                                 kSyntaxOutlineSettleMax);
    if (settle > kSyntaxOutlineSettle) settle_.insert_or_assign(buffer_id, settle);
    else settle_.erase(buffer_id);
    store(buffer_id, it->second->take());
    jobs_.erase(it);
    return false;
}

void outline_items_for_buffer(SyntaxOutlineCache& cache, const Buffer& buffer,
                              std::chrono::steady_clock::time_point now) {
    const bool running = cache.take_finished_job(buffer.id());
    const bool settled = cache.settled(buffer.id(), buffer.version(), now);
    if (running || is_current(cache.entry(buffer.id()), buffer)) return;
    if (auto it = cache.entries_.find(buffer.id()); it != cache.entries_.end() && move_entry(it->second, buffer))
        return;
    OutlineCacheEntry entry = stamp_of(buffer);
    const TSTree* tree = outline_tree(buffer);
    if (tree && buffer.len_bytes() <= kOutlineInPlaceBytes) {
        if (auto query = compiled_outline_query(buffer.language())) {
            entry.items = buffer_outline_items(buffer, *query).value_or(std::vector<OutlineItem>{});
            tree = nullptr;
        }
    }
    if (tree) {
        // The items of the version before stay while the text is still changing, and while its
        // reparse is still to land: the walk would be made again over the tree that lands.
        const bool reparse_to_come = buffer.syntax_parse_pending() || buffer.syntax_parse_waiting();
        if (const OutlineCacheEntry* old = cache.entry(buffer.id());
            old && old->version != buffer.version() && (!settled || reparse_to_come))
            return;
        if (auto job = OutlineJob::start(buffer, tree)) {
            cache.jobs_.insert_or_assign(buffer.id(), std::move(job));
            return;
        }
        // No thread to be had: the outline is made here, late rather than never.
        entry.items = buffer_outline_items(buffer, *shared_outline_query(buffer.language())).value_or(std::vector<OutlineItem>{});
    }
    cache.store(buffer.id(), std::move(entry));
}

void settle_outline_items(SyntaxOutlineCache& cache, const Buffer& buffer) {
    cache.take_finished_job(buffer.id());
    if (is_current(cache.entry(buffer.id()), buffer)) return;
    cache.jobs_.erase(buffer.id());  // about an older version: stopped, not waited for
    OutlineCacheEntry entry = stamp_of(buffer);
    if (outline_tree(buffer))
        entry.items = buffer_outline_items(buffer, *shared_outline_query(buffer.language())).value_or(std::vector<OutlineItem>{});
    cache.store(buffer.id(), std::move(entry));
}

std::optional<ShownOutline> outline_items_to_show(ShownOutline server_symbols, const SyntaxOutlineCache& cache,
                                                  BufferId buffer_id) {
    if (!server_symbols.items.empty()) return server_symbols;
    if (const OutlineCacheEntry* e = cache.entry(buffer_id); e && !e->items.empty())
        return ShownOutline{e->items, e->levels_ordered};
    return std::nullopt;
}

}  // namespace nembra::core
