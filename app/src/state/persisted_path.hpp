#pragma once
// The one form in which every state file stores a filesystem path, so that any path the
// system can name survives a write and a read unchanged: its text when it is valid UTF-8,
// else its raw bytes. A record written on Windows may hold its UTF-16 units instead.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/state/record_io.hpp"

namespace nembra::app::state {

struct PersistedPath {
    std::optional<std::string> utf8;
    std::optional<std::vector<std::uint8_t>> unix_bytes;
    std::optional<std::vector<std::uint16_t>> windows_wide;
    friend bool operator==(const PersistedPath&, const PersistedPath&) = default;
};

template <>
struct RecordSpec<PersistedPath> {
    static constexpr std::string_view name = "PersistedPath";
    static constexpr auto fields = std::make_tuple(defaulted("utf8", &PersistedPath::utf8),
                                                   defaulted("unix_bytes", &PersistedPath::unix_bytes),
                                                   defaulted("windows_wide", &PersistedPath::windows_wide));
};

// `utf8` for a path that is valid Unicode, else its raw form (`unix_bytes` on POSIX systems,
// `windows_wide` on Windows); never fails.
PersistedPath persisted_path_from_path(const std::filesystem::path& path);
// `utf8` when present, else this system's raw form when present, else no path: the other raw
// form is another platform's and names no file here.
std::optional<std::filesystem::path> persisted_path_to_path(const PersistedPath& persisted);

// The same rules over held values, for the files of a held session node.
Read<PersistedPath> read_persisted_path_from_buffer(const BufferedValue& value);

}  // namespace nembra::app::state
