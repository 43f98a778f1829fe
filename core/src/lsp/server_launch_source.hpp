#pragma once
// Where a language server's launch command came from: the language catalogue's default, a
// managed install (which recipe and version), or the user's own `[lsp.<key>]` command. The
// installer reads it to know which running servers use files it is about to replace, and which
// languages the user has taken over.

#include <string>
#include <variant>

namespace nembra::core {

namespace launch_source {
struct BuiltIn {
    friend bool operator==(const BuiltIn&, const BuiltIn&) = default;
};
struct Managed {
    std::string recipe_id;
    std::string version;
    friend bool operator==(const Managed&, const Managed&) = default;
};
struct UserOverride {
    friend bool operator==(const UserOverride&, const UserOverride&) = default;
};
}  // namespace launch_source

using ServerLaunchSource = std::variant<launch_source::BuiltIn, launch_source::Managed, launch_source::UserOverride>;

}  // namespace nembra::core
