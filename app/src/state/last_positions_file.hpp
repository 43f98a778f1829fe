#pragma once
// `last_positions.toml`: where the cursor last was in each file, keyed by the file's path key.
// Every root key is a path text; every value a `LastPosition`.

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>

#include "app/src/state/record_io.hpp"

namespace nembra::app::state {

struct LastPosition {
    std::uint64_t line = 0;
    std::uint64_t col = 0;  // graphemes, line ending excluded
    friend bool operator==(const LastPosition&, const LastPosition&) = default;
};

template <>
struct RecordSpec<LastPosition> {
    static constexpr std::string_view name = "LastPosition";
    static constexpr auto fields = std::make_tuple(required("line", &LastPosition::line), required("col", &LastPosition::col));
};

// Ordered by key, so the file is written the same way every time.
using LastPositions = std::map<std::string, LastPosition>;

Read<LastPositions> read_last_positions_table(const TomlItem& table);
Read<LastPositions> parse_last_positions_toml(std::string_view text);
std::expected<std::string, std::string> serialize_last_positions_document(const LastPositions& positions);

}  // namespace nembra::app::state
