/*
 * Names the calling thread and measures the processor time it has used, both through the handle
 * GetCurrentThread returns, so neither can be asked about another thread.
 */
#include <windows.h>

#include "platform/src/os_specific.hpp"
#include "platform/src/thread.hpp"
#include "platform/src/windows/text.hpp"

namespace nembra::platform {

void set_os_thread_name(const std::string& os_name) noexcept {
    // Windows 10 1607 and later; older systems keep their threads unnamed.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    // Looked up on the first call and kept for later ones. Linking to the function directly would
    // keep the program from loading on systems that lack it.
    static const auto set = [] {
        for (const wchar_t* module : {L"kernelbase.dll", L"kernel32.dll"}) {
            if (HMODULE m = ::GetModuleHandleW(module)) {
                if (FARPROC f = ::GetProcAddress(m, "SetThreadDescription"))
                    return reinterpret_cast<SetDescription>(reinterpret_cast<void*>(f));
            }
        }
        return static_cast<SetDescription>(nullptr);
    }();
    if (!set) return;
    // widen allocates and may throw; out of a noexcept function that would end the process.
    try {
        (void)set(::GetCurrentThread(), widen(os_name).c_str());
    } catch (...) {
        // A name the thread could not be given changes nothing else.
    }
}

std::chrono::nanoseconds thread_cpu_time() {
    FILETIME created, exited, kernel, user;
    // A failed query reads as zero time.
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user)) return {};
    auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // 100-nanosecond units.
    return std::chrono::nanoseconds(static_cast<long long>((ticks(kernel) + ticks(user)) * 100));
}

}  // namespace nembra::platform
