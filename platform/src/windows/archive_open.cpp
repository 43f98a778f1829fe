/*
 * Lets libarchive read and write archives through an already open Windows handle. Opening for
 * reading allocates a state object that the read, seek, skip and close callbacks share; writing
 * needs none, as the handle itself travels as the callback data. Neither direction closes the
 * handle, which stays the caller's.
 */
#include "platform/src/archive_open.hpp"

#include <windows.h>

#include <archive.h>

#include <algorithm>
#include <vector>

namespace nembra::platform {
namespace {

HANDLE as_handle(NativeHandle fd) { return reinterpret_cast<HANDLE>(fd); }

struct Reading {
    HANDLE file;
    // Lent to libarchive by each read, so it must stay alive and unchanged until the next one.
    std::vector<char> block;
};

la_ssize_t read_block(archive* a, void* data, const void** buffer) {
    auto* r = static_cast<Reading*>(data);
    DWORD got = 0;
    if (!::ReadFile(r->file, r->block.data(), static_cast<DWORD>(r->block.size()), &got, nullptr)) {
        archive_set_error(a, static_cast<int>(::GetLastError()), "could not read the archive");
        return -1;
    }
    *buffer = r->block.data();
    // At the end of the file ReadFile succeeds with 0 bytes, which libarchive takes as the end of
    // input.
    return static_cast<la_ssize_t>(got);
}

la_int64_t seek_in(archive* a, void* data, la_int64_t offset, int whence) {
    auto* r = static_cast<Reading*>(data);
    const DWORD method = whence == SEEK_CUR ? FILE_CURRENT : whence == SEEK_END ? FILE_END : FILE_BEGIN;
    LARGE_INTEGER distance{}, now{};
    distance.QuadPart = offset;
    if (!::SetFilePointerEx(r->file, distance, &now, method)) {
        archive_set_error(a, static_cast<int>(::GetLastError()), "could not seek in the archive");
        return ARCHIVE_FATAL;
    }
    return now.QuadPart;
}

la_int64_t skip_in(archive* a, void* data, la_int64_t request) {
    // Returning 0 means nothing was skipped, so libarchive reads past the bytes instead.
    return seek_in(a, data, request, SEEK_CUR) < 0 ? 0 : request;
}

int close_reading(archive*, void* data) {
    delete static_cast<Reading*>(data);
    return ARCHIVE_OK;
}

la_ssize_t write_block(archive* a, void* data, const void* buffer, std::size_t length) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        DWORD wrote = 0;
        // WriteFile takes a 32-bit count, so large blocks go in parts of at most 1 GiB: 2.5 GiB
        // takes at least three writes.
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30));
        if (!::WriteFile(as_handle(reinterpret_cast<NativeHandle>(data)), bytes + done, part, &wrote, nullptr)) {
            archive_set_error(a, static_cast<int>(::GetLastError()), "could not write the archive");
            return -1;
        }
        done += wrote;
    }
    return static_cast<la_ssize_t>(length);
}

}  // namespace

int archive_read_open_handle(archive* a, NativeHandle fd, std::size_t block_size) {
    auto* reading = new Reading{as_handle(fd), std::vector<char>(block_size)};
    // From here the close callback frees the state.
    archive_read_set_callback_data(a, reading);
    archive_read_set_read_callback(a, read_block);
    archive_read_set_seek_callback(a, seek_in);
    archive_read_set_skip_callback(a, skip_in);
    archive_read_set_close_callback(a, close_reading);
    return archive_read_open1(a);
}

int archive_write_open_handle(archive* a, NativeHandle fd) {
    return archive_write_open(a, reinterpret_cast<void*>(fd), nullptr, write_block, nullptr);
}

}  // namespace nembra::platform
