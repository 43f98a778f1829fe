#include "platform/src/thread.hpp"

#include <cerrno>
#include <system_error>

#include "platform/src/os_specific.hpp"

namespace nembra::platform {
namespace {

// The name lives in the thread's own body, for as long as the thread runs it: a thread_local
// with a destructor is destroyed by mingw-w64's thread-exit hooks in an order that frees heap
// blocks twice, and a pointer needs no destruction.
thread_local const std::string* t_name = nullptr;

}  // namespace

std::string os_thread_name(std::string_view name) {
    size_t len = name.size() < 15 ? name.size() : 15;
    // Never end in the middle of a multi-byte sequence.
    while (len > 0 && len < name.size() && (static_cast<unsigned char>(name[len]) & 0xC0) == 0x80)
        --len;
    return std::string(name.substr(0, len));
}

std::expected<std::thread, IoError> spawn_named_thread(std::string name,
                                                       std::function<void()> body) {
    return spawn_thread([name = std::move(name), body = std::move(body)]() mutable {
        t_name = &name;
        set_os_thread_name(os_thread_name(name));
        body();
        t_name = nullptr;
    });
}

std::expected<std::thread, IoError> spawn_thread(std::function<void()> body) {
    try {
        return std::thread(std::move(body));
    } catch (const std::system_error& e) {
        return std::unexpected(IoError::from_errno(e.code().value()));
    } catch (const std::bad_alloc&) {
        return std::unexpected(IoError::from_errno(ENOMEM));
    }
}

std::expected<void, IoError> spawn_detached_thread(std::function<void()> body) {
    auto thread = spawn_thread(std::move(body));
    if (!thread) return std::unexpected(thread.error());
    thread->detach();
    return {};
}

const std::string& current_thread_name() {
    static const std::string unnamed = "unnamed";
    return t_name == nullptr || t_name->empty() ? unnamed : *t_name;
}

}  // namespace nembra::platform
