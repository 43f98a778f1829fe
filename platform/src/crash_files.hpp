#pragma once
// Files written on the way out of a crash, from a signal handler or the terminate handler: only
// async-signal-safe calls (open, write, fsync, rename and the like) and nothing allocated, so
// every name is prepared beforehand by the caller, as a NUL-terminated string.

#include <cstdint>
#include <string_view>

namespace nembra::platform {

// The piece of `text` that starts at byte `offset`, empty at its end; async-signal-safe itself.
using CrashTextSource = std::string_view (*)(const void* text, std::uint64_t offset);

// Makes the folder `path` with mode 0700 unless it is there; with `tighten`, a folder that is
// there is made 0700 too. False when it is not a folder of ours to write in (a link is refused).
bool make_crash_folder(const char* path, bool tighten) noexcept;

// Writes `text` into the new file `temporary` (0600) in the folder `dir`, syncs it and gives it
// the name `name`, which must be free; the folder is synced after. The temporary is gone on
// every way out; false when the file could not be written whole.
bool write_crash_file(const char* dir, const char* temporary, const char* name, CrashTextSource source,
                      const void* text) noexcept;

// Writes `bytes` to standard error, as far as it goes.
void crash_message(std::string_view bytes) noexcept;

}  // namespace nembra::platform
