#pragma once
// The per-user directories of the editor (configuration, data, cache, state) pointed at fresh
// temporary ones while this lives, so what a test reads and writes there is its own.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/temp_dir.hpp"

namespace nembra::testing {

class TemporaryUserDirs {
public:
    TempDir config, data, cache, state;

    TemporaryUserDirs() {
        for (auto [name, dir] : {std::pair{"XDG_CONFIG_HOME", &config}, {"XDG_DATA_HOME", &data},
                                 {"XDG_CACHE_HOME", &cache}, {"XDG_STATE_HOME", &state}}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, dir->path().c_str(), 1);
        }
    }
    ~TemporaryUserDirs() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    TemporaryUserDirs(const TemporaryUserDirs&) = delete;
    TemporaryUserDirs& operator=(const TemporaryUserDirs&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace nembra::testing
