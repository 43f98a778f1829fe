/*
 * Names the calling thread and measures the CPU time it has used, which does not grow while it
 * sleeps.
 */
#include <pthread.h>
#include <time.h>

#include "platform/src/os_specific.hpp"
#include "platform/src/thread.hpp"

namespace nembra::platform {

// Linux rejects a name longer than 15 bytes and keeps the old one.
void set_os_thread_name(const std::string& os_name) noexcept {
    pthread_setname_np(pthread_self(), os_name.c_str());
}

std::chrono::nanoseconds thread_cpu_time() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

}  // namespace nembra::platform
