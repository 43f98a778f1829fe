#pragma once
// Changing this process's environment variables (tests run one at a time in a process).

#include <string>

namespace nembra::platform::test_support {

// False when the system refused.
bool set_environment_variable(const std::string& name, const std::string& value);
bool remove_environment_variable(const std::string& name);

}  // namespace nembra::platform::test_support
