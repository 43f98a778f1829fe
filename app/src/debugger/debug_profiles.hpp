#pragma once
// Finding the debug profile a start names, and turning its argument table into the JSON object
// of the "launch" or "attach" request, with `${workspace}` and `${file}` filled in.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include "app/src/config/config.hpp"

namespace nembra::app {

std::string_view debug_request_text(DebugRequest kind);

namespace debug_profile_error {
struct UnknownProfile {
    std::string name;
};
struct UnknownAdapter {
    std::string adapter;
};
struct KindMismatch {
    std::string name;
    DebugRequest requested;
    DebugRequest actual;
};
struct MissingProcessId {};
struct InvalidArgument {
    std::string text;
};
struct AdapterStart {
    std::string command;
    std::string error;
};
struct Initialize {
    std::string error;
};
}  // namespace debug_profile_error

using DebugProfileError =
    std::variant<debug_profile_error::UnknownProfile, debug_profile_error::UnknownAdapter,
                 debug_profile_error::KindMismatch, debug_profile_error::MissingProcessId,
                 debug_profile_error::InvalidArgument, debug_profile_error::AdapterStart,
                 debug_profile_error::Initialize>;

std::string display_debug_profile_error(const DebugProfileError& error);

struct ResolvedDebugProfile {
    const DebugProfile* profile = nullptr;
    const DebugAdapterConfig* adapter = nullptr;
};

std::expected<ResolvedDebugProfile, DebugProfileError> resolve_debug_profile(
    const std::map<std::string, DebugAdapterConfig>& adapters, const std::map<std::string, DebugProfile>& profiles,
    std::string_view name, DebugRequest kind);

// One configuration value as JSON; the error is the text of an invalid argument.
std::expected<nlohmann::json, std::string> expand_debug_arguments(const toml::node& value, std::string_view workspace,
                                                                  const std::optional<std::string>& file);

}  // namespace nembra::app
