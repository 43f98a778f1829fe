#include "app/src/state/persisted_path.hpp"

#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app::state {

PersistedPath persisted_path_from_path(const std::filesystem::path& path) {
    const std::string& native = platform::path_text(path);
    PersistedPath out;
    if (!core::first_utf8_error(native)) out.utf8 = native;
    else out.unix_bytes = std::vector<std::uint8_t>(native.begin(), native.end());
    return out;
}

std::optional<std::filesystem::path> persisted_path_to_path(const PersistedPath& persisted) {
    if (persisted.utf8) return platform::text_path(*persisted.utf8);
    if (persisted.unix_bytes) return platform::text_path(std::string(persisted.unix_bytes->begin(), persisted.unix_bytes->end()));
    return std::nullopt;
}

Read<PersistedPath> read_persisted_path_from_buffer(const BufferedValue& value) {
    return read_record_from_buffered_value<PersistedPath>(value);
}

}  // namespace nembra::app::state
