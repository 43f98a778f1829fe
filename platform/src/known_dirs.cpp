/*
 * Words the message for a per-user folder that cannot be had: State gives "state directory is
 * unavailable".
 */
#include "platform/src/known_dirs.hpp"

namespace nembra::platform {

std::string KnownDirUnavailable::text() const {
    // Preset, so a value outside the enumerators still yields a text.
    const char* word = "configuration";
    switch (which) {
        case KnownDir::Config: word = "configuration"; break;
        case KnownDir::State: word = "state"; break;
        case KnownDir::Data: word = "data"; break;
        case KnownDir::Cache: word = "cache"; break;
    }
    return std::string(word) + " directory is unavailable";
}

}  // namespace nembra::platform
