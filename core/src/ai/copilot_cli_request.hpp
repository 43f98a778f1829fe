#pragma once
// What the Copilot command-line tool is given and what is made of its output: the framed
// request text (the editor's task apart from the untrusted context, between boundary lines no
// input contains), the Word document that carries it, the fixed invocation, and the check that
// turns a finished run's output into the one reply.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "core/src/ai/ai_request.hpp"

namespace nembra::core {

inline constexpr std::size_t kCopilotCliRequestTextLimit = 2097152;
inline constexpr std::size_t kCopilotCliDocumentLimit = 12582912;
inline constexpr std::size_t kCopilotCliStdoutCap = 65536;
inline constexpr std::size_t kCopilotCliStderrCap = 16384;

// "BOUNDARY_" and the lowest counter, as 16 upper-case hex digits, whose word occurs in neither
// the task nor any label or content.
std::string copilot_cli_boundary(const AiPrompt& prompt);

// The request text; TooLarge once it would grow past 2097152 bytes.
std::expected<std::string, AiRequestError> build_copilot_cli_request_text(const AiPrompt& prompt);

// The attachment's document part for the request text; TooLarge past 12582912 bytes.
std::expected<std::string, AiRequestError> build_copilot_cli_document(const std::string& request_text);

// The tool's arguments, with the attachment's full path.
std::vector<std::string> copilot_cli_arguments(const std::string& attachment_path);

struct CopilotCliOutput {
    std::string stdout_bytes;  // the first 65536
    std::uint64_t stdout_count = 0;
    std::string stderr_bytes;  // the first 16384; only its size is ever looked at
    std::uint64_t stderr_count = 0;
    std::int32_t exit_code = 0;
};

// Too much output, a failed exit, output that is not UTF-8 or nothing but white space are
// failures; otherwise the output with its line endings made LF and white space trimmed.
AiReply check_copilot_cli_output(const CopilotCliOutput& output);

}  // namespace nembra::core
