#pragma once
// The command line: `nembra [--goto <line>] [--] [<path>]` or `nembra --version`.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace nembra::app {

inline constexpr std::string_view kVersionText = "nembra 0.18.0";
inline constexpr std::string_view kVersionNumber = kVersionText.substr(7);

struct CliVersion {
    friend bool operator==(const CliVersion&, const CliVersion&) = default;
};

struct CliRun {
    std::optional<std::string> operand;  // raw OS bytes
    std::optional<uint64_t> goto_line;   // 1-based, non-zero
    friend bool operator==(const CliRun&, const CliRun&) = default;
};

using CliCommand = std::variant<CliVersion, CliRun>;

enum class CliErrorKind {
    MissingGotoLine,
    InvalidGotoLine,
    MissingOperand,
    DuplicateGoto,
    GotoAfterOperand,
    UnsupportedOption,
    ExtraOperand,
    VersionNotAlone,
    GotoRequiresFile,
};

struct CliError {
    CliErrorKind kind;
    std::string argument;  // the raw argument or directory path, for the kinds that carry one
    std::string text() const;
    friend bool operator==(const CliError&, const CliError&) = default;
};

std::expected<CliCommand, CliError> parse_command_line(std::span<const std::string_view> args);

// The usage text, eight lines, the last without a line feed.
std::string_view usage_text();

// An argument in double quotes with escapes, as the error texts show it.
std::string quote_argument(std::string_view raw);

// An absolute path unchanged, a relative one joined onto `base`; verbatim prefixes removed.
std::filesystem::path resolve_cli_path(const std::filesystem::path& path,
                                       const std::filesystem::path& base);

}  // namespace nembra::app
