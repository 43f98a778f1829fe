/*
 * Reads a directory in batches and hands out one record per call. Opening leaves the buffer marked
 * as used up, so the first call to next fills it; later calls step through the records and refill
 * once the last has been passed. Names handed out point into that buffer, which is why they last
 * only until the next call.
 */
#include "platform/src/windows/directory_reader.hpp"

#include "platform/src/windows/relative_files.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

constexpr std::size_t used_up = static_cast<std::size_t>(-1);

}  // namespace

std::expected<DirectoryReader, IoError> DirectoryReader::open(NativeHandle dir) {
    // The directory opened again by itself (an empty name under it): a handle of its own has a
    // place of its own in the listing.
    RelativeOpen how;
    how.access = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES;
    how.options = FILE_DIRECTORY_FILE;
    HANDLE own = nullptr;
    const NTSTATUS status = open_relative(reinterpret_cast<HANDLE>(dir), L"", how, &own);
    if (status != 0) return std::unexpected(nt_error(status));
    DirectoryReader reader;
    reader.handle_.reset(reinterpret_cast<NativeHandle>(own));
    // 64 KiB held as 8192 eight-byte elements, which gives the records the alignment their 64-bit
    // fields need.
    reader.buffer_.resize(64 * 1024 / sizeof(std::uint64_t));
    reader.at_ = used_up;
    return reader;
}

std::expected<std::optional<RawDirectoryEntry>, IoError> DirectoryReader::next() {
    for (;;) {
        if (at_ == used_up) {
            if (end_) return std::optional<RawDirectoryEntry>();
            // Only the first request restarts the scan; later ones continue from the place the
            // handle keeps.
            const auto kind = restart_ ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
            restart_ = false;
            if (!::GetFileInformationByHandleEx(reinterpret_cast<HANDLE>(handle_.get()), kind, buffer_.data(),
                                                static_cast<DWORD>(buffer_.size() * sizeof(std::uint64_t)))) {
                const DWORD code = ::GetLastError();
                // Set for real errors as well: the error is returned once, and calls after it
                // report the end.
                end_ = true;
                if (code == ERROR_NO_MORE_FILES || code == ERROR_FILE_NOT_FOUND)
                    return std::optional<RawDirectoryEntry>();
                return std::unexpected(windows_error(code));
            }
            at_ = 0;
        }
        const auto* base = reinterpret_cast<const unsigned char*>(buffer_.data());
        const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(base + at_);
        // The offset counts from this record, and 0 marks the last: at 112, a step of 120 leads to
        // 232. Advancing before the dot names are skipped keeps `continue` from reading the same
        // record again.
        at_ = info->NextEntryOffset == 0 ? used_up : at_ + info->NextEntryOffset;
        // FileNameLength is in bytes and the name has no terminator: 10 bytes make 5 characters.
        const std::wstring_view name(info->FileName, info->FileNameLength / sizeof(wchar_t));
        if (name == L"." || name == L"..") continue;
        RawDirectoryEntry entry;
        entry.name = name;
        entry.attributes = info->FileAttributes;
        // For a reparse point the listing carries its tag where the extended attributes' size goes.
        if (info->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) entry.reparse_tag = info->EaSize;
        return std::optional<RawDirectoryEntry>(entry);
    }
}

}  // namespace nembra::platform
