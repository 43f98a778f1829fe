#pragma once
// The Anthropic Messages API exchange, without editor state: the request body made from a
// prompt, one HTTPS POST with its caps, time limits and cancellation, and the reading of the
// reply or of an error reply into the request's one answer.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/ai/ai_request.hpp"
#include "core/src/installs/https_get.hpp"

namespace nembra::core {

inline constexpr std::size_t kClaudeRequestBodyLimit = 262144;
inline constexpr std::size_t kClaudeReplyBodyCap = 1048576;
inline constexpr std::size_t kClaudeErrorMessageChars = 512;
inline constexpr std::string_view kClaudeApiVersion = "2023-06-01";
inline constexpr std::chrono::milliseconds kClaudeCancelPoll{25};
inline constexpr std::string_view kClaudeMessagesEndpoint = "https://api.anthropic.com/v1/messages";

// 10 s to connect, 90 s from connecting until the reply body has ended.
HttpsClientSettings claude_client_settings();

// The user turn: a preamble that marks the blocks as data, then each block between its frame
// lines, verbatim.
std::string build_claude_user_text(const std::vector<AiContextBlock>& context);

// The compact JSON body {model, max_tokens, system, messages:[{role, content}]}, members in
// that order; InvalidData when a text is not UTF-8. No size check.
std::expected<std::string, AiRequestError> encode_claude_request(std::string_view model, std::uint32_t max_tokens,
                                                                 const AiPrompt& prompt);

// The text parts of a 2xx reply body joined by line feeds, blank parts left out.
AiReply decode_claude_reply(std::string_view body);

// The error of a reply whose status is outside 200 to 299.
AiRequestError format_claude_error_reply(std::uint16_t status, std::string_view body);

// The whole exchange on the calling thread: the key checked for header use, the POST, the
// body read under its cap, then the reply or the error. A raised `cancel` ends it with
// Cancelled within about 25 ms.
AiReply claude_request_worker(const HttpsClientSettings& settings, const std::string& endpoint,
                              const std::string& api_key, const std::string& body, const std::atomic<bool>& cancel);

}  // namespace nembra::core
