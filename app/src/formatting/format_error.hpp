#pragma once
// Why one formatting attempt produced no text, each case with its fixed message.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/src/config/formatters.hpp"

namespace nembra::app::formatting {

// A formatter of the language's list that was passed over, and why.
struct FormatterAttempt {
    std::string formatter;
    std::string command;
    std::string reason;
    friend bool operator==(const FormatterAttempt&, const FormatterAttempt&) = default;
};

namespace format_error {
struct NoFormatter {
    std::string language;
    std::vector<FormatterAttempt> attempts;
};
struct RequiresPath {
    std::string formatter;
    FormatterPlaceholder placeholder;
};
struct PathNotUtf8 {
    std::string formatter;
};
struct PlaceholderUnusable {
    std::string formatter;
    std::string placeholder;
};
struct InvalidTemplate {
    std::string formatter;
    std::string detail;
};
struct LaunchFailed {
    std::string formatter;
    std::string command;
    std::string error;
};
struct IsolationFailed {
    std::string formatter;
    std::string command;
    std::string error;
};
struct StageFailed {
    std::string stage;
    std::string formatter;
    std::string command;
    std::string detail;
};
struct TimedOut {
    std::string formatter;
    std::string command;
    uint64_t timeout_ms = 0;
};
// Both present, or both absent when the request was cancelled before a process started.
struct Cancelled {
    std::optional<std::string> formatter;
    std::optional<std::string> command;
};
struct ExitStatus {
    std::string formatter;
    std::string command;
    int32_t code = 0;
    std::string summary;
    bool truncated = false;
};
struct InvalidUtf8 {
    std::string formatter;
    std::string command;
};
struct StdoutLimit {
    std::string formatter;
    std::string command;
    uint64_t limit = 0;
};
// Exited 0 with nothing on stdout for a buffer with text: taking that would empty the buffer.
struct EmptyOutput {
    std::string formatter;
    std::string command;
};
}  // namespace format_error

using FormatError =
    std::variant<format_error::NoFormatter, format_error::RequiresPath, format_error::PathNotUtf8,
                 format_error::PlaceholderUnusable, format_error::InvalidTemplate, format_error::LaunchFailed,
                 format_error::IsolationFailed, format_error::StageFailed, format_error::TimedOut,
                 format_error::Cancelled, format_error::ExitStatus, format_error::InvalidUtf8,
                 format_error::StdoutLimit, format_error::EmptyOutput>;

std::string format_error_text(const FormatError& error);

FormatError formatter_stage_error(std::string formatter, std::string command, std::string stage,
                                  std::string detail);

}  // namespace nembra::app::formatting
