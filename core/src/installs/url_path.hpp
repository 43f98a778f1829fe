#pragma once
// The path of an absolute URL split into its segments, as written (no percent-decoding), by
// libcurl's URL parser; the query and fragment play no part.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nembra::core {

// The segments after the leading "/" (an empty last one for a trailing "/"), or the parser's
// message.
std::expected<std::vector<std::string>, std::string> url_path_segments(std::string_view url);

}  // namespace nembra::core
