#include "platform/src/windows/pipes.hpp"

#include <windows.h>
#include <winternl.h>

namespace nembra::platform {

bool is_pipe(NativeHandle handle) { return ::GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_PIPE; }

std::optional<std::size_t> pipe_bytes_available(NativeHandle read_end) {
    DWORD available = 0;
    if (!::PeekNamedPipe(reinterpret_cast<HANDLE>(read_end), nullptr, 0, nullptr, &available, nullptr))
        return std::nullopt;
    return available;
}

PipeRoom pipe_room(NativeHandle write_end) {
    // The Windows API has no call for a pipe's free space; the native one tells it to any
    // handle with FILE_READ_ATTRIBUTES, which CreatePipe's write end has.
    IO_STATUS_BLOCK status{};
    FILE_PIPE_LOCAL_INFORMATION info{};
    const NTSTATUS result = ::NtQueryInformationFile(reinterpret_cast<HANDLE>(write_end), &status, &info,
                                                     sizeof info, FilePipeLocalInformation);
    if (result < 0) return {};
    constexpr ULONG kClosingState = 4;  // FILE_PIPE_CLOSING_STATE: the other end has gone
    return PipeRoom{true, info.NamedPipeState == kClosingState, info.WriteQuotaAvailable};
}

}  // namespace nembra::platform
