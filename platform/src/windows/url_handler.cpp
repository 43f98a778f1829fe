#include "platform/src/url_handler.hpp"

#include <windows.h>

#include <shellapi.h>

#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

// The shell's handler for the address's scheme, without a console window of its own; the shell
// returns once the handler has started.
std::expected<void, IoError> open_url_in_browser(std::string_view url) {
    const std::wstring address = widen(url);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) return std::unexpected(last_windows_error());
    return {};
}

}  // namespace nembra::platform
