#include "platform/src/windows/reparse_data.hpp"

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

// The symbolic-link and mount-point forms of REPARSE_DATA_BUFFER, which only the driver kit's
// headers declare.
struct LinkReparseData {
    ULONG tag;
    USHORT data_length;
    USHORT reserved;
    USHORT substitute_offset;
    USHORT substitute_length;
    USHORT print_offset;
    USHORT print_length;
};

}  // namespace

std::expected<std::filesystem::path, IoError> link_text_of_reparse_data(const unsigned char* data, DWORD got) {
    LinkReparseData head{};
    if (got < sizeof head) return std::unexpected(windows_error(ERROR_NOT_A_REPARSE_POINT));
    std::memcpy(&head, data, sizeof head);
    // A symbolic link carries a flags word before its names; a mount point does not.
    size_t names = sizeof head;
    if (head.tag == IO_REPARSE_TAG_SYMLINK)
        names += sizeof(ULONG);
    else if (head.tag != IO_REPARSE_TAG_MOUNT_POINT)
        return std::unexpected(windows_error(ERROR_NOT_A_REPARSE_POINT));
    auto text_at = [&](USHORT offset, USHORT length) -> std::wstring {
        if (names + offset + length > got) return {};
        std::wstring out(length / sizeof(wchar_t), L'\0');
        std::memcpy(out.data(), data + names + offset, out.size() * sizeof(wchar_t));
        return out;
    };
    // The name shown to the user; the one the system substitutes lacks it only in odd links.
    std::wstring text = text_at(head.print_offset, head.print_length);
    if (text.empty()) {
        text = text_at(head.substitute_offset, head.substitute_length);
        if (text.starts_with(L"\\??\\")) text.erase(0, 4);
    }
    return std::filesystem::path(text);
}

}  // namespace nembra::platform
