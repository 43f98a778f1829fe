#pragma once
// A new directory of a unique name under the system's temporary folder, mode 0700.

#include <filesystem>
#include <string_view>

namespace nembra::platform::test_support {

// "<prefix>-" and random characters; aborts when none can be made (a test cannot go on).
std::filesystem::path make_temporary_directory(std::string_view prefix);

}  // namespace nembra::platform::test_support
