#include "platform/testing/wine.hpp"

#include <windows.h>

namespace nembra::platform::test_support {

// Wine's ntdll exports its version; Windows' does not.
bool running_under_wine() {
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

}  // namespace nembra::platform::test_support
