#pragma once
// Named threads. A thread that cannot start is reported, never an abort.

#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// Starts `body` on a new thread named `name` (logs use the full name; the OS keeps its first
// 15 bytes). Returns the failure instead of throwing when the system has no thread to give.
std::expected<std::thread, IoError> spawn_named_thread(std::string name,
                                                       std::function<void()> body);

// Starts `body` on an unnamed thread, or returns why the system could not.
std::expected<std::thread, IoError> spawn_thread(std::function<void()> body);

// Starts `body` on an unnamed thread that nobody joins; it ends when `body` returns. Returns the
// failure when the system has no thread to give.
std::expected<void, IoError> spawn_detached_thread(std::function<void()> body);

// The full name given to spawn_named_thread, or "unnamed" for threads it did not start.
const std::string& current_thread_name();

// The processor time the calling thread has used: a time budget measured in it is not eaten
// by the thread being descheduled on a busy machine.
std::chrono::nanoseconds thread_cpu_time();

// The first 15 bytes of `name`, cut back to a UTF-8 boundary: what the OS is told.
std::string os_thread_name(std::string_view name);

}  // namespace nembra::platform
