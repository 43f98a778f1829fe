/*
 * Converts last cursor positions between their TOML table and a map sorted by key, and trims that
 * map to its newest entries. Reading comes in two forms: the strict one stops at the first bad
 * entry, while the salvaging one keeps whatever reads and counts the rest.
 */
#include "app/src/state/last_positions_file.hpp"

#include <algorithm>
#include <vector>

namespace nembra::app::state {

Read<LastPositions> read_last_positions_table(const TomlItem& table) {
    LastPositions out;
    for (const auto& entry : table.entries) {
        Read<LastPosition> position = read_value<LastPosition>(entry.value);
        if (!position) {
            complete_with_key(position.error(), entry.value.span, entry.key_span, entry.key);
            // The positions read so far are discarded, so the caller gets a whole table or an
            // error.
            return std::unexpected(std::move(position.error()));
        }
        out.insert_or_assign(entry.key, *position);
    }
    return out;
}

SalvagedLastPositions salvage_last_positions_table(const TomlItem& table) {
    SalvagedLastPositions out;
    for (const auto& entry : table.entries) {
        Read<LastPosition> position = read_value<LastPosition>(entry.value);
        if (position) {
            out.positions.insert_or_assign(entry.key, *position);
            continue;
        }
        ++out.unread;
        // Later failures only raise the count: with three bad entries `unread` is 3 and the error
        // describes the first.
        if (!out.first_error) {
            complete_with_key(position.error(), entry.value.span, entry.key_span, entry.key);
            out.first_error = std::move(position.error());
        }
    }
    return out;
}

// Sorts iterators rather than copies; erasing from a map leaves the iterators to other entries
// valid. With limit 2 and `seen` values 50, none and 40, the entry without a time counts as 0 and
// is dropped.
void keep_most_recent_positions(LastPositions& positions, std::size_t limit) {
    if (positions.size() <= limit) return;
    std::vector<LastPositions::iterator> order;
    order.reserve(positions.size());
    for (auto it = positions.begin(); it != positions.end(); ++it) order.push_back(it);
    // Map order is key order, so a stable sort by time breaks ties by key.
    std::stable_sort(order.begin(), order.end(), [](auto a, auto b) { return a->second.seen.value_or(0) < b->second.seen.value_or(0); });
    // The early return guarantees more entries than `limit`, so the unsigned subtraction cannot
    // wrap.
    for (std::size_t i = 0; i < order.size() - limit; ++i) positions.erase(order[i]);
}

Read<LastPositions> parse_last_positions_toml(std::string_view text) {
    auto doc = parse_toml_document(text);
    if (!doc) return std::unexpected(std::move(doc.error()));
    Read<LastPositions> r = read_last_positions_table(doc->root);
    // A failed read takes the document's text along in the error, as the document itself ends with
    // this function.
    if (!r) r.error().text = std::move(doc->text);
    return r;
}

std::expected<std::string, std::string> serialize_last_positions_document(const LastPositions& positions) {
    TomlItem root;
    root.kind = TomlItemKind::Table;
    for (const auto& [key, position] : positions) {
        // One record that cannot be written fails the whole document, so no partial text is
        // returned.
        Written w = write_record(position);
        if (!w) return std::unexpected(std::move(w.error()));
        root.entries.push_back({key, std::nullopt, std::move(*w)});
    }
    return render_state_document(root);
}

}  // namespace nembra::app::state
