#pragma once
// Picker<Entry>: the one list model behind every fuzzy-filtered list. The front-end hands it
// entries and a query and reads back the shown entries, the selection and the matched
// positions to highlight; it knows nothing of drawing, keys or workers. UI thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/src/picker/fuzzy_matcher.hpp"
#include "core/src/picker/fuzzy_query.hpp"
#include "core/src/picker/shown_filter.hpp"

namespace nembra::core {

template <typename Entry>
class Picker {
public:
    // The text an entry is matched against; it must live as long as the entry. Long lists are
    // scored on several threads at once, so it must not change anything.
    using MatchText = std::function<std::string_view(const Entry&)>;

    Picker(std::vector<Entry> entries, MatchText match_text)
        : entries_(std::move(entries)), match_text_(std::move(match_text)) {
        show_all();
    }

    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& query() const { return query_; }
    const std::vector<uint32_t>& shown() const { return shown_; }
    size_t selected_position() const { return selected_; }
    // Moves are the front-end's; the position is kept as given and checked on every use.
    void set_selected_position(size_t position) { selected_ = position; }

    template <typename E>
    friend void picker_set_query(Picker<E>& picker, std::string query);
    template <typename E>
    friend void picker_set_items(Picker<E>& picker, std::vector<E> entries);
    template <typename E>
    friend void picker_append_items(Picker<E>& picker, std::vector<E> more);
    template <typename E>
    friend void picker_append_grep_batch(Picker<E>& picker, std::vector<E> more);
    template <typename E>
    friend const E* picker_selected(const Picker<E>& picker);
    template <typename E>
    friend std::vector<const E*> picker_shown_entries(const Picker<E>& picker, size_t from, size_t to);
    template <typename E>
    friend std::vector<uint32_t> picker_match_indices(const Picker<E>& picker, size_t position);

private:
    // Replaces the query, refilters and selects the first row.
    void set_query(std::string query) {
        query_ = std::move(query);
        refilter();
        selected_ = 0;
    }

    // Replaces every entry; all are shown unfiltered until the query next changes.
    void set_items(std::vector<Entry> entries) {
        entries_ = std::move(entries);
        show_all();
        clamp_selection();
    }

    // Appends entries and refilters; the selection keeps its row position, not its entry.
    void append_items(std::vector<Entry> more) {
        append(std::move(more));
        refilter();
        clamp_selection();
    }

    // Appends entries already filtered by a worker: everything is shown in arrival order.
    void append_grep_batch(std::vector<Entry> more) {
        append(std::move(more));
        show_all();
        clamp_selection();
    }

    // The highlighted entry, if the selection stands on a shown row.
    const Entry* selected() const {
        return selected_ < shown_.size() ? &entries_.at(shown_[selected_]) : nullptr;
    }

    // Entries at shown positions [from, to), clipped to the shown rows.
    std::vector<const Entry*> shown_entries(size_t from, size_t to) const {
        std::vector<const Entry*> out;
        to = std::min(to, shown_.size());
        for (size_t p = from; p < to; ++p) out.push_back(&entries_.at(shown_[p]));
        return out;
    }

    // Character positions the query matched in the entry at a shown position, atom after atom
    // (neither sorted nor unique). Computed with a fresh matcher, for the rows being drawn.
    std::vector<uint32_t> match_indices(size_t position) const {
        std::vector<uint32_t> out;
        if (position >= shown_.size()) return out;
        const std::string_view text = match_text_(entries_.at(shown_[position]));
        FuzzyMatcher matcher;
        for (const FuzzyAtom& atom : parse_fuzzy_query(query_)) matcher.append_positions(atom, text, out);
        return out;
    }

    void show_all() {
        shown_.resize(entries_.size());
        std::iota(shown_.begin(), shown_.end(), uint32_t{0});
    }
    void append(std::vector<Entry> more) {
        // Grown by half at least, so that a stream of batches moves each entry a few times only.
        if (entries_.capacity() < entries_.size() + more.size())
            entries_.reserve(std::max(entries_.size() + more.size(), entries_.capacity() + entries_.capacity() / 2));
        for (Entry& e : more) entries_.push_back(std::move(e));
    }
    void clamp_selection() { selected_ = shown_.empty() ? 0 : std::min(selected_, shown_.size() - 1); }
    void refilter() {
        if (!filters_) return show_all();
        const std::vector<FuzzyAtom> atoms = parse_fuzzy_query(query_);
        if (atoms.empty()) return show_all();
        if (matchers_.empty()) matchers_.resize(filter_thread_count());
        filter_by_score(atoms, entries_.size(), [&](size_t i) { return match_text_(entries_[i]); }, matchers_,
                        shown_);
    }

    std::vector<Entry> entries_;
    MatchText match_text_;
    std::string query_;
    std::vector<uint32_t> shown_;
    std::vector<FuzzyMatcher> matchers_;  // scratch of each parallel slice, made on first use
    size_t selected_ = 0;
    bool filters_ = true;  // false: the query is a worker's, and every entry is shown

    template <typename E>
    friend Picker<E> new_unfiltered_picker(typename Picker<E>::MatchText match_text);
};

template <typename Entry>
Picker<Entry> new_picker(std::vector<Entry> entries, typename Picker<Entry>::MatchText match_text) {
    return Picker<Entry>(std::move(entries), std::move(match_text));
}
// A picker whose query is applied by a worker, never to its entries: every entry is shown in
// arrival order, and editing the query costs no refilter of the rows it is about to replace.
template <typename E>
Picker<E> new_unfiltered_picker(typename Picker<E>::MatchText match_text) {
    Picker<E> picker({}, std::move(match_text));
    picker.filters_ = false;
    return picker;
}
template <typename E>
void picker_set_query(Picker<E>& picker, std::string query) { picker.set_query(std::move(query)); }
template <typename E>
void picker_set_items(Picker<E>& picker, std::vector<E> entries) { picker.set_items(std::move(entries)); }
template <typename E>
void picker_append_items(Picker<E>& picker, std::vector<E> more) { picker.append_items(std::move(more)); }
template <typename E>
void picker_append_grep_batch(Picker<E>& picker, std::vector<E> more) { picker.append_grep_batch(std::move(more)); }
template <typename E>
const E* picker_selected(const Picker<E>& picker) { return picker.selected(); }
template <typename E>
std::vector<const E*> picker_shown_entries(const Picker<E>& picker, size_t from, size_t to) {
    return picker.shown_entries(from, to);
}
template <typename E>
std::vector<uint32_t> picker_match_indices(const Picker<E>& picker, size_t position) {
    return picker.match_indices(position);
}

}  // namespace nembra::core
