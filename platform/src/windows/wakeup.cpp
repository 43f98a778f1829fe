#include "platform/src/wakeup.hpp"

#include <windows.h>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

// A manual-reset event: a wait on it (poll_descriptors, a console wait) leaves it set, so only
// `drain` takes the signal, as only a read takes an eventfd's count.
std::expected<std::shared_ptr<Wakeup>, IoError> Wakeup::create() {
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr) return std::unexpected(last_windows_error());
    return std::shared_ptr<Wakeup>(new Wakeup(UniqueHandle(reinterpret_cast<NativeHandle>(event))));
}

void Wakeup::signal() const {
    signalled_.store(true);
    ::SetEvent(reinterpret_cast<HANDLE>(fd_.get()));
}

bool Wakeup::drain() const {
    signalled_.store(false);
    const auto event = reinterpret_cast<HANDLE>(fd_.get());
    // A signal between the look and the reset is lost to the event, but what it announced was
    // queued before it, so the drainer, which looks at its queue next, takes it.
    if (::WaitForSingleObject(event, 0) != WAIT_OBJECT_0) return false;
    ::ResetEvent(event);
    return true;
}

bool Wakeup::drain_signalled() const { return signalled_.load() && drain(); }

}  // namespace nembra::platform
