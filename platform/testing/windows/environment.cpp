#include "platform/testing/environment.hpp"

#include <stdlib.h>

namespace nembra::platform::test_support {

// _putenv_s changes the C runtime's copy (getenv) and the process's own.
bool set_environment_variable(const std::string& name, const std::string& value) {
    return _putenv_s(name.c_str(), value.c_str()) == 0;
}

bool remove_environment_variable(const std::string& name) { return _putenv_s(name.c_str(), "") == 0; }

}  // namespace nembra::platform::test_support
