#include "platform/src/file_identity.hpp"

#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

std::int64_t filetime_of(const FILETIME& t) {
    return static_cast<std::int64_t>((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
}

}  // namespace

bool FileIdentity::is_regular() const { return file_type == type_regular; }

std::expected<FileIdentity, IoError> query_file_identity(NativeHandle fd) {
    const HANDLE h = win_handle(fd);
    FileIdentity id;
    const DWORD kind = ::GetFileType(h);
    if (kind == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return std::unexpected(last_windows_error());
    // A pipe or a console has no file information; like fstat(2), its type is what there is.
    if (kind == FILE_TYPE_PIPE) id.file_type = type_fifo;
    if (kind == FILE_TYPE_CHAR) id.file_type = type_character;
    if (kind != FILE_TYPE_DISK) return id;

    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return std::unexpected(last_windows_error());
    id.device = info.dwVolumeSerialNumber;
    id.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    const bool directory = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    id.file_type = directory ? type_directory : type_regular;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        auto link = names_link(fd);
        if (link && *link) id.file_type = type_link;
    }
    // Windows has no permission bits: the read-only attribute takes the write bits away. A
    // read-only directory can still be written in, so directories are always 0777.
    id.mode = directory ? 0777 : (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    id.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    id.modified_ns = unix_ns(filetime_of(info.ftLastWriteTime));
    // No generation: NTFS gives a reused file record a new sequence number, which is the top
    // 16 bits of the file index, and ReFS never reuses an index.
    id.link_count = info.nNumberOfLinks;
    FILE_BASIC_INFO basic{};
    id.changed_ns = ::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)
                        ? unix_ns(basic.ChangeTime.QuadPart)
                        : id.modified_ns;
    // A name removed while the file is open can linger until the last handle closes; it is
    // gone all the same.
    FILE_STANDARD_INFO standard{};
    if (::GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) && standard.DeletePending)
        id.link_count = 0;
    return id;
}

}  // namespace nembra::platform
