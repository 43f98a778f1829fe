#pragma once
// What the Health report shows of the managed installs: the machine they are planned for, what
// an install or update could do for a language's server, and where a server's launch came from.
// Declared here for the report; installs/ defines them, since it knows the recipes and what
// this build can download.

#include <cstdint>
#include <string>

#include "core/src/language.hpp"
#include "core/src/lsp/server_launch_source.hpp"

namespace nembra::app {

// The operating-system and architecture words a plan is built for.
struct InstallTarget {
    std::string os;
    std::string arch;
    friend bool operator==(const InstallTarget&, const InstallTarget&) = default;
};
// The machine the editor runs on: "linux" and "x86_64" or "aarch64".
InstallTarget host_install_target();

enum class ManagedInstallOffer : std::uint8_t { None, Install, Update };
struct ManagedInstallNote {
    std::string text;  // each part begun by "; ", to follow the language's support text; may be empty
    ManagedInstallOffer offer = ManagedInstallOffer::None;
};
// What a managed install could do for `language`, whose server runs from `managed` (null when
// it is not a managed install's).
ManagedInstallNote managed_install_note(core::Language language, const core::launch_source::Managed* managed);

// "built-in recipe", "managed recipe <id> v<version>" or "user override".
std::string format_launch_source(const core::ServerLaunchSource& source);

}  // namespace nembra::app
