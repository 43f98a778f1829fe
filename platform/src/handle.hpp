#pragma once
// An owned handle to an open file, directory, pipe or other system object: closed exactly once,
// when its owner goes away. `NativeHandle` is the system's own form of it: a descriptor on POSIX
// systems, a HANDLE on Windows. Only the platform layer looks inside; the layers above hold it
// and hand it back.

#include <cstdint>
#include <utility>

namespace nembra::platform {

#ifdef _WIN32
// A HANDLE as an integer, so that "none" is a constant; INVALID_HANDLE_VALUE is -1, and the
// calls that fail with a null handle are turned into -1 where they are made.
using NativeHandle = std::intptr_t;
#else
using NativeHandle = int;
#endif
inline constexpr NativeHandle no_handle = -1;

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(NativeHandle handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, no_handle)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, no_handle));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    NativeHandle get() const { return handle_; }
    bool valid() const { return handle_ != no_handle; }
    explicit operator bool() const { return valid(); }
    NativeHandle release() { return std::exchange(handle_, no_handle); }
    // Closes the held handle (if any) and takes `handle`.
    void reset(NativeHandle handle = no_handle);

private:
    NativeHandle handle_ = no_handle;
};

}  // namespace nembra::platform
