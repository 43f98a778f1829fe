#pragma once
// `last_positions.toml`: where the cursor last was in each file, keyed by the file's path key.
// Every root key is a path text; every value a `LastPosition`.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/state/record_io.hpp"

namespace nembra::app::state {

struct LastPosition {
    LastPosition() = default;
    LastPosition(std::uint64_t line, std::uint64_t col, std::optional<std::uint64_t> seen = std::nullopt)
        : line(line), col(col), seen(seen) {}

    std::uint64_t line = 0;
    std::uint64_t col = 0;  // graphemes, line ending excluded
    // When it was recorded, in whole seconds since 1970 (none: before the file kept it, the
    // oldest), so that the file can keep the most recent positions.
    std::optional<std::uint64_t> seen;
    friend bool operator==(const LastPosition&, const LastPosition&) = default;
};

template <>
struct RecordSpec<LastPosition> {
    static constexpr std::string_view name = "LastPosition";
    // An array holds line and col only: a third element is not looked at.
    static constexpr auto fields = std::make_tuple(required("line", &LastPosition::line), required("col", &LastPosition::col),
                                                   keyed_only("seen", &LastPosition::seen));
};

// Ordered by key, so the file is written the same way every time.
using LastPositions = std::map<std::string, LastPosition>;

// The file keeps at most this many positions, the most recent ones.
inline constexpr std::size_t kLastPositionsLimit = 10'000;

Read<LastPositions> read_last_positions_table(const TomlItem& table);
// Every entry that reads, and the error of the first that does not (entries are independent).
struct SalvagedLastPositions {
    LastPositions positions;
    std::size_t unread = 0;
    std::optional<TomlDocumentError> first_error;
};
SalvagedLastPositions salvage_last_positions_table(const TomlItem& table);
// Drops the oldest positions (the smallest `seen`, then key) beyond `limit`.
void keep_most_recent_positions(LastPositions& positions, std::size_t limit = kLastPositionsLimit);
Read<LastPositions> parse_last_positions_toml(std::string_view text);
std::expected<std::string, std::string> serialize_last_positions_document(const LastPositions& positions);

}  // namespace nembra::app::state
