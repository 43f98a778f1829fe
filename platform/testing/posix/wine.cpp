/*
 * Answers a constant no, as this is the POSIX build.
 */
#include "platform/testing/wine.hpp"

namespace nembra::platform::test_support {

bool running_under_wine() { return false; }

}  // namespace nembra::platform::test_support
