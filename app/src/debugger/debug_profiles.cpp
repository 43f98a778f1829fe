/*
 * Resolves a debug profile by name and converts its TOML arguments to JSON, filling in
 * placeholders on the way. Resolving yields pointers to the profile and its adapter, or a typed
 * error that display_debug_profile_error puts into words. Converting walks the value recursively
 * and stops at the first failure, whose plain text is returned instead of a partial result.
 */
#include "app/src/debugger/debug_profiles.hpp"

#include <cmath>
#include <fmt/format.h>

#include "app/src/config/toml_values.hpp"

namespace nembra::app {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // itself cannot loop forever. The pattern must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::expected<nlohmann::json, std::string> expand_text(const std::string& written, std::string_view workspace,
                                                       const std::optional<std::string>& file) {
    std::string text = written;
    replace_all(text, "${workspace}", workspace);
    // The file is only required when the text uses it, so other profiles also work from a buffer
    // without a path.
    if (text.find("${file}") != std::string::npos) {
        if (!file) return std::unexpected("debug profile uses ${file}, but the focused buffer has no path");
        replace_all(text, "${file}", *file);
    }
    // Whatever still opens a placeholder is refused rather than passed on, so a misspelled
    // "${workspce}" is reported. The message quotes the text as written, before any replacement.
    if (text.find("${") != std::string::npos)
        return std::unexpected("debug argument contains an unsupported placeholder: " + written);
    return nlohmann::json(std::move(text));
}

}  // namespace

std::string_view debug_request_text(DebugRequest kind) { return kind == DebugRequest::Launch ? "launch" : "attach"; }

std::string display_debug_profile_error(const DebugProfileError& error) {
    namespace e = debug_profile_error;
    // The final else serves Initialize. A new alternative would land there too, and would compile
    // only if it has a fitting error member.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, e::UnknownProfile>) return "unknown debug profile " + v.name;
            else if constexpr (std::is_same_v<T, e::UnknownAdapter>)
                return "debug profile references unknown adapter " + v.adapter;
            else if constexpr (std::is_same_v<T, e::KindMismatch>)
                return fmt::format("debug profile {} is {}, not {}", v.name, debug_request_text(v.actual),
                                   debug_request_text(v.requested));
            else if constexpr (std::is_same_v<T, e::MissingProcessId>) return "attach requires a positive process ID";
            else if constexpr (std::is_same_v<T, e::InvalidArgument>) return v.text;
            else if constexpr (std::is_same_v<T, e::AdapterStart>)
                return fmt::format("could not start debug adapter {}: {}", v.command, v.error);
            else return "could not initialize debugger: " + v.error;
        },
        error);
}

// The checks run in a fixed order, so a profile of the wrong kind is reported as such even if its
// adapter is unknown too. The result points into the two maps, which must outlive it and keep
// those entries.
std::expected<ResolvedDebugProfile, DebugProfileError> resolve_debug_profile(
    const std::map<std::string, DebugAdapterConfig>& adapters, const std::map<std::string, DebugProfile>& profiles,
    std::string_view name, DebugRequest kind) {
    const auto profile = profiles.find(std::string(name));
    if (profile == profiles.end()) return std::unexpected(debug_profile_error::UnknownProfile{std::string(name)});
    if (profile->second.request != kind)
        return std::unexpected(debug_profile_error::KindMismatch{std::string(name), kind, profile->second.request});
    const auto adapter = adapters.find(profile->second.adapter);
    if (adapter == adapters.end()) return std::unexpected(debug_profile_error::UnknownAdapter{profile->second.adapter});
    return ResolvedDebugProfile{&profile->second, &adapter->second};
}

std::expected<nlohmann::json, std::string> expand_debug_arguments(const toml::node& value, std::string_view workspace,
                                                                  const std::optional<std::string>& file) {
    if (const auto* i = value.as_integer()) {
        const std::int64_t n = i->get();
        // Non-negative integers are stored as unsigned, as nlohmann's own parser does: 5 becomes
        // unsigned, -5 stays signed.
        return n >= 0 ? nlohmann::json(static_cast<std::uint64_t>(n)) : nlohmann::json(n);
    }
    if (const auto* f = value.as_floating_point()) {
        // JSON has no infinity or NaN, and nlohmann would write them as null, so they are refused
        // here.
        if (!std::isfinite(f->get())) return std::unexpected("debug argument contains a non-finite number");
        return nlohmann::json(f->get());
    }
    if (const auto* b = value.as_boolean()) return nlohmann::json(b->get());
    // JSON has no date type, so dates and times become strings; they skip placeholder expansion.
    if (value.is_date_time() || value.is_date() || value.is_time()) return nlohmann::json(toml_values::date_time_text(value));
    if (const auto* s = value.as_string()) return expand_text(s->get(), workspace, file);
    if (const auto* a = value.as_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const toml::node& element : *a) {
            auto expanded = expand_debug_arguments(element, workspace, file);
            // One bad element fails the whole array, and through the recursion every array or
            // table around it.
            if (!expanded) return expanded;
            out.push_back(std::move(*expanded));
        }
        return out;
    }
    nlohmann::json out = nlohmann::json::object();
    if (const auto* t = value.as_table()) {
        // Key order, as the JSON object keeps it, so the first failure is that of the first key.
        std::map<std::string, const toml::node*> sorted;
        // Holds pointers to the nodes, not copies; they stay valid because the table outlives this
        // call.
        for (const auto& [key, node] : *t) sorted.emplace(std::string(key.str()), &node);
        for (const auto& [key, node] : sorted) {
            auto expanded = expand_debug_arguments(*node, workspace, file);
            if (!expanded) return expanded;
            // Only values are expanded: a placeholder in a key is kept as written.
            out[key] = std::move(*expanded);
        }
    }
    return out;
}

}  // namespace nembra::app
