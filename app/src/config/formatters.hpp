#pragma once
// The built-in external formatters, the per-language formatter choice, the placeholder
// grammar of formatter command and argument templates, and the default Copilot launch.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/src/language.hpp"

namespace nembra::app {

struct FormatterDefinition {
    std::string command;
    std::vector<std::string> args;
    std::optional<std::vector<std::string>> range_args;  // absent: cannot format a range
    uint64_t timeout_ms = 10000;
    friend bool operator==(const FormatterDefinition&, const FormatterDefinition&) = default;
};

using FormatterTable = std::unordered_map<std::string, FormatterDefinition>;
using FormatterLists = std::unordered_map<core::Language, std::vector<std::string>>;

struct BuiltinFormatters {
    FormatterTable formatters;
    FormatterLists lists;
};

BuiltinFormatters builtin_formatters();

enum class FormatterPlaceholder : uint8_t {
    Path,
    Language,
    RangeStartByte,
    RangeEndByte,
    RangeLengthByte,
    RangeStartUtf16,
    RangeEndUtf16,
    RangeStartLine,
    RangeStartColumn,
    RangeEndLine,
    RangeEndColumn,
    RustEdition,
};

std::optional<FormatterPlaceholder> parse_formatter_placeholder(std::string_view name);
std::string_view formatter_placeholder_name(FormatterPlaceholder placeholder);
// "{path}, {language}, ..., {rust_edition}"
std::string formatter_placeholder_list();
// True when every `{...}` names a placeholder; else one warning opened by `label` is appended.
bool check_formatter_template(std::string_view tmpl, std::string_view label,
                              std::vector<std::string>& warnings);

struct CopilotLaunch {
    std::string command;
    std::vector<std::string> args;
    bool enabled = false;
    bool managed = false;
    friend bool operator==(const CopilotLaunch&, const CopilotLaunch&) = default;
};

CopilotLaunch default_copilot_command();

}  // namespace nembra::app
