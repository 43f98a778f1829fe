#include "platform/src/system_clipboard.hpp"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

// Another program holds the clipboard open while it reads or writes it, briefly: a few tries
// ride that out without keeping the caller (the UI thread) waiting long.
std::expected<void, IoError> open_clipboard() {
    constexpr int tries = 10;
    for (int i = 0;; ++i) {
        if (::OpenClipboard(nullptr)) return {};
        if (i + 1 == tries) return std::unexpected(last_windows_error());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct ClipboardClose {
    ~ClipboardClose() { ::CloseClipboard(); }
};

}  // namespace

bool has_system_clipboard() { return true; }

std::expected<std::string, IoError> read_clipboard_text() {
    if (auto opened = open_clipboard(); !opened) return std::unexpected(opened.error());
    ClipboardClose close;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) {
        return std::unexpected(IoError::custom(IoErrorKind::NotFound, "the clipboard holds no text"));
    }
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
    if (text == nullptr) return std::unexpected(last_windows_error());
    // The text ends at its first NUL, which a program that set it may have left out: the block's
    // size bounds the search.
    const std::size_t most = ::GlobalSize(data) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < most && text[length] != L'\0') ++length;
    std::string utf8 = narrow(std::wstring_view(text, length));
    ::GlobalUnlock(data);
    return utf8;
}

std::expected<void, IoError> write_clipboard_text(std::string_view text) {
    const std::wstring wide = widen(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) return std::unexpected(last_windows_error());
    void* target = ::GlobalLock(block);
    if (target == nullptr) {
        const IoError error = last_windows_error();
        ::GlobalFree(block);
        return std::unexpected(error);
    }
    std::memcpy(target, wide.c_str(), bytes);
    ::GlobalUnlock(block);
    if (auto opened = open_clipboard(); !opened) {
        ::GlobalFree(block);
        return std::unexpected(opened.error());
    }
    ClipboardClose close;
    if (!::EmptyClipboard()) {
        const IoError error = last_windows_error();
        ::GlobalFree(block);
        return std::unexpected(error);
    }
    // Once set, the block is the clipboard's.
    if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
        const IoError error = last_windows_error();
        ::GlobalFree(block);
        return std::unexpected(error);
    }
    return {};
}

}  // namespace nembra::platform
