#pragma once
// Strict JSON reading for formats where a member named twice in one object is a fault, not a
// case of the last one winning.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nembra::core {

// As parse_json_limited, and a repeated member fails with "duplicate field `name`".
std::expected<nlohmann::json, std::string> parse_json_unique_members(std::string_view text);

}  // namespace nembra::core
