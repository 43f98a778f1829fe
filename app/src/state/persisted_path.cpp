#include "app/src/state/persisted_path.hpp"

#include <type_traits>

#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app::state {

namespace {

// Windows names are UTF-16 units; POSIX names are bytes. Each system stores and reads only its
// own raw form, which is why a record from the other names no file here.
constexpr bool wide_names = std::is_same_v<std::filesystem::path::value_type, wchar_t>;

}  // namespace

PersistedPath persisted_path_from_path(const std::filesystem::path& path) {
    PersistedPath out;
    if constexpr (wide_names) {
        const auto& units = path.native();
        if (platform::path_text_is_exact(path)) out.utf8 = platform::path_text(path);
        else out.windows_wide = std::vector<std::uint16_t>(units.begin(), units.end());
    } else {
        const std::string& native = platform::path_text(path);
        if (!core::first_utf8_error(native)) out.utf8 = native;
        else out.unix_bytes = std::vector<std::uint8_t>(native.begin(), native.end());
    }
    return out;
}

std::optional<std::filesystem::path> persisted_path_to_path(const PersistedPath& persisted) {
    if (persisted.utf8) return platform::text_path(*persisted.utf8);
    if constexpr (wide_names) {
        if (persisted.windows_wide)
            return std::filesystem::path(std::wstring(persisted.windows_wide->begin(), persisted.windows_wide->end()));
    } else {
        if (persisted.unix_bytes)
            return platform::text_path(std::string(persisted.unix_bytes->begin(), persisted.unix_bytes->end()));
    }
    return std::nullopt;
}

Read<PersistedPath> read_persisted_path_from_buffer(const BufferedValue& value) {
    return read_record_from_buffered_value<PersistedPath>(value);
}

}  // namespace nembra::app::state
