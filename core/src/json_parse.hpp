#pragma once
// Reading JSON that comes from outside (language servers, debug adapters, installers): one
// value, strict, with a limit on nesting so that a hostile document cannot exhaust the stack.
// Objects keep their members in ascending key order (nlohmann::json's std::map).

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nembra::core {

// Arrays and objects nested more deeply than this fail with "recursion limit exceeded".
inline constexpr size_t kMaxJsonNesting = 127;

// Exactly one value, optionally surrounded by blanks, tabs, CR and LF; anything after it is an
// error. The error is the parser's description of the fault.
std::expected<nlohmann::json, std::string> parse_json_limited(std::string_view text,
                                                              size_t max_nesting = kMaxJsonNesting);

// Compact form; fails (instead of throwing) on strings that are not UTF-8.
std::expected<std::string, std::string> dump_json_compact(const nlohmann::json& value);

}  // namespace nembra::core
