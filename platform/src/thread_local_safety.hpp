#pragma once
// Whether a thread-local object's destructor runs safely at its thread's end. Not under
// mingw-w64 on Windows: its emulated thread-local storage is freed before the destructors run,
// which then work on freed memory; a thread-local there holds nothing that needs destroying.

namespace nembra::platform {

#ifdef _WIN32
inline constexpr bool thread_local_destructors_are_safe = false;
#else
inline constexpr bool thread_local_destructors_are_safe = true;
#endif

}  // namespace nembra::platform
