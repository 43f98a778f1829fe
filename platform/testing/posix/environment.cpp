/*
 * Sets and removes this process's environment variables; setting replaces an existing value, and
 * removing an absent one succeeds.
 */
#include "platform/testing/environment.hpp"

#include <stdlib.h>

namespace nembra::platform::test_support {

bool set_environment_variable(const std::string& name, const std::string& value) {
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool remove_environment_variable(const std::string& name) { return ::unsetenv(name.c_str()) == 0; }

}  // namespace nembra::platform::test_support
