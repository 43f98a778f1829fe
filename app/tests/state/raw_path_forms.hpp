#pragma once
// The raw forms a state file may hold a path in: this system's own (bytes on POSIX systems,
// UTF-16 units on Windows), which names a file here, and the other system's, which names none.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/src/state/persisted_path.hpp"

namespace nembra::app::testing {

inline constexpr bool wide_names = std::is_same_v<std::filesystem::path::value_type, wchar_t>;

// The keys of the two raw forms in a state file.
inline constexpr std::string_view own_raw_key = wide_names ? "windows_wide" : "unix_bytes";
inline constexpr std::string_view foreign_raw_key = wide_names ? "unix_bytes" : "windows_wide";

// "A" in the other system's raw form.
inline state::PersistedPath foreign_path() {
    state::PersistedPath path;
    if constexpr (wide_names) path.unix_bytes = std::vector<std::uint8_t>{65};
    else path.windows_wide = std::vector<std::uint16_t>{65};
    return path;
}

}  // namespace nembra::app::testing
