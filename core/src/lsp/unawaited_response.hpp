#pragma once
// A server's answer to a request that nobody waits for any more is dropped when it is routed.
// Such an answer can be megabytes (the symbols of a large file, asked for once typing paused and
// cancelled by the next key, which the server finishes all the same), and building its JSON tree
// only to drop it costs tens of milliseconds per answer. Its body is skimmed instead.
//
// The skim is stricter than the JSON reader (parse_json_limited): a body it passes is one that the
// reader takes too, so dropping it unread changes nothing. Whatever it is unsure of (an exponent,
// an escaped member name, a surrogate escape, a byte order mark, a member named "method") is left
// to the full read, which routes it or fails the connection with the reader's own words.

#include <optional>
#include <string_view>

#include "core/src/lsp/jsonrpc.hpp"

namespace nembra::core {

// True only when `body` is one valid JSON object with an integer or plain string "id" that no
// request in `pending` has, and no "method".
bool is_unawaited_response(std::string_view body, const PendingTable& pending);
// The "id" of a body the skim passes as one valid JSON object with an integer or plain string
// "id" and no "method"; nothing otherwise.
std::optional<RequestId> skimmed_response_id(std::string_view body);

}  // namespace nembra::core
