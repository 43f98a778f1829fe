#pragma once
// Opening, renaming and deleting entries relative to an open directory handle: the name is
// handed to NtCreateFile under the directory as its RootDirectory, so it is never resolved again
// from the top of a path and a directory renamed meanwhile is still the one meant. Links
// (reparse points that stand for another name) are opened as themselves and refused where the
// POSIX calls refuse a symbolic link. Nothing here allocates, so the crash path can use it.

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <string_view>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// What to open and how, as NtCreateFile takes it.
struct RelativeOpen {
    ACCESS_MASK access = FILE_READ_ATTRIBUTES;
    ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    ULONG disposition = FILE_OPEN;
    ULONG options = 0;  // FILE_SYNCHRONOUS_IO_NONALERT and FILE_OPEN_REPARSE_POINT are always added
    ULONG attributes = FILE_ATTRIBUTE_NORMAL;
    PSECURITY_DESCRIPTOR security = nullptr;
};

// The status of opening `name` (UTF-16) under the directory `dir` without following a link in
// its place; `*out` is the handle when it succeeds. A reparse point that is no link (a cloud
// file, a deduplicated file) is opened as what it holds.
NTSTATUS open_relative(HANDLE dir, std::wstring_view name, const RelativeOpen& how, HANDLE* out) noexcept;

// Whether the open `handle` is a link: a reparse point that stands for another name (a symbolic
// link or a junction).
bool is_link_handle(HANDLE handle) noexcept;

// Gives the open `file` the name `name` under the directory `dir` (null: `name` is a full NT
// path). An occupied name fails with STATUS_OBJECT_NAME_COLLISION unless `replace`.
NTSTATUS rename_handle(HANDLE file, HANDLE dir, std::wstring_view name, bool replace) noexcept;

// Marks the open `file` (opened with DELETE and FILE_WRITE_ATTRIBUTES) for deletion: its name goes at once where the file
// system can (POSIX semantics), otherwise when its last handle closes. A read-only file goes too.
NTSTATUS delete_handle(HANDLE file) noexcept;

// UTF-8 `text` as UTF-16 into `out`, '/' turned into '\'; its length, or -1 when it does not fit
// or is not UTF-8. Never allocates.
int widen_into(std::string_view text, wchar_t* out, std::size_t capacity) noexcept;

// The error for a failed NTSTATUS, with the kind its Windows error code means.
IoError nt_error(NTSTATUS status);
// The error for a link found where none may be followed (POSIX's ELOOP):
// ERROR_STOPPED_ON_SYMLINK, as the file layer gives.
IoError link_refused_error();

// The longest entry name a relative call converts (a component is at most 255 UTF-16 units).
inline constexpr std::size_t max_entry_name = 1024;

}  // namespace nembra::platform
