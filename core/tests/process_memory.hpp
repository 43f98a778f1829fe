#pragma once
// This process's resident memory, for the checks and benchmarks that bound what a job holds.

#include <fstream>
#include <string>
#include <string_view>

namespace nembra::testing {

// Kilobytes of a "Vm...:" line of /proc/self/status ("VmRSS:", "VmHWM:"), or -1.
inline long status_kb(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    return -1;
}

// Starts the peak resident size ("VmHWM:") over from the current one.
inline void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace nembra::testing
