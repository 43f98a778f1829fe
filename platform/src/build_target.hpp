#pragma once
// The operating system and processor this program was built for, as the words the Health
// report shows and the managed installs pick their downloads by.

#include <string_view>

namespace nembra::platform {

#if defined(_WIN32)
inline constexpr std::string_view kTargetOs = "windows";
#elif defined(__APPLE__)
inline constexpr std::string_view kTargetOs = "macos";
#elif defined(__linux__)
inline constexpr std::string_view kTargetOs = "linux";
#else
inline constexpr std::string_view kTargetOs = "unknown";
#endif

#if defined(__x86_64__) || defined(_M_X64)
inline constexpr std::string_view kTargetArch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
inline constexpr std::string_view kTargetArch = "aarch64";
#else
inline constexpr std::string_view kTargetArch = "unknown";
#endif

}  // namespace nembra::platform
