#pragma once
// The per-user directories of the editor (configuration, data, cache, state) pointed at fresh
// temporary ones while this lives, so what a test reads and writes there is its own.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/temp_dir.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::testing {

class TemporaryUserDirs {
public:
    TempDir config, data, cache, state;

    TemporaryUserDirs() {
        for (auto [name, dir] : {std::pair{"XDG_CONFIG_HOME", &config}, {"XDG_DATA_HOME", &data},
                                 {"XDG_CACHE_HOME", &cache}, {"XDG_STATE_HOME", &state}}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            platform::test_support::set_environment_variable(name, dir->path().string());
        }
    }
    ~TemporaryUserDirs() {
        for (const auto& [name, value] : saved_) {
            if (value) platform::test_support::set_environment_variable(name, *value);
            else platform::test_support::remove_environment_variable(name);
        }
    }
    TemporaryUserDirs(const TemporaryUserDirs&) = delete;
    TemporaryUserDirs& operator=(const TemporaryUserDirs&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace nembra::testing
