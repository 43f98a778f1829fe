// The background flush of a file system, the same on every system but for the flush itself.

#include "platform/src/fs_sync.hpp"

#include <optional>
#include <utility>

#include "platform/src/fs_sync_shared.hpp"
#include "platform/src/thread.hpp"

namespace nembra::platform {

struct FileSystemFlush::State {
    UniqueHandle fd;
    std::optional<std::expected<void, IoError>> result;  // set by the thread before it ends
};

FileSystemFlush::FileSystemFlush(std::shared_ptr<State> state, std::thread thread)
    : state_(std::move(state)), thread_(std::move(thread)) {}

FileSystemFlush FileSystemFlush::start(NativeHandle fd) {
    auto state = std::make_shared<State>();
    // The thread holds a handle of its own, so the caller may close `fd` at any time.
    auto copy = own_copy_of(fd);
    if (!copy) {
        state->result = std::unexpected(copy.error());
        return FileSystemFlush(std::move(state), std::thread());
    }
    state->fd = std::move(*copy);
    auto thread = spawn_thread([state] { state->result = sync_file_system(state->fd.get()); });
    return FileSystemFlush(std::move(state), thread ? std::move(*thread) : std::thread());
}

std::expected<void, IoError> FileSystemFlush::wait() {
    if (thread_.joinable()) thread_.join();
    if (!state_->result) state_->result = sync_file_system(state_->fd.get());
    return *state_->result;
}

FileSystemFlush::~FileSystemFlush() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace nembra::platform
