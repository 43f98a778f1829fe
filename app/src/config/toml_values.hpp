#pragma once
// The typed conversions of single TOML values that every configuration reader shares, with
// their error messages ("invalid type: integer `1`, expected a boolean").

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <toml++/toml.h>
#include <vector>

#include "app/src/config/read_error.hpp"

namespace nembra::app::toml_values {

template <typename T>
using Read = std::expected<T, ReadError>;

// A date, time or date-time in its RFC 3339 text.
std::string date_time_text(const toml::node& node);
// How an error names the value it found: "integer `-1`", "string \"x\"", "sequence", ...
std::string found(const toml::node& node);

ReadError invalid_type(const toml::node& node, std::string_view expected);
ReadError invalid_value(const toml::node& node, std::string_view expected);
ReadError invalid_length(size_t count, std::string_view expected);
ReadError missing_field(std::string_view key);

Read<std::string> text(const toml::node& node);
Read<bool> boolean(const toml::node& node);
// Integers of 0 to `max`; `type_name` is the expectation ("usize", "u64", "u32").
Read<uint64_t> unsigned_integer(const toml::node& node, std::string_view type_name, uint64_t max);
Read<uint64_t> usize(const toml::node& node);
Read<uint64_t> u64(const toml::node& node);
Read<uint32_t> u32(const toml::node& node);
Read<std::vector<std::string>> text_list(const toml::node& node);
Read<const toml::table*> map(const toml::node& node);

// A deep copy in which every date-time has become its text.
toml::table with_dates_as_text(const toml::table& table);

}  // namespace nembra::app::toml_values
