#pragma once
// A child's standard error as lines: drained whenever it has bytes, so the child never blocks
// on a full pipe, and split for the owner's log.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/src/run_helper.hpp"

namespace nembra::core {

struct StderrLineRules {
    std::size_t max_line = 4096;   // bytes kept of one line; the rest is cut
    std::string_view cut_marker;   // appended to a line that was cut
    bool trim_every_cr = false;    // every CR before its end, the stream's end too (else one, before LF)
    bool replace_each_byte = false;  // one U+FFFD per ill-formed byte (else per maximal ill-formed subpart)
};

// Splits bytes into lines at LF; invalid UTF-8 is replaced.
class StderrLines {
public:
    explicit StderrLines(StderrLineRules rules) : rules_(rules) {}
    // Appends the lines that `bytes` complete to `out`.
    void take(std::string_view bytes, std::vector<std::string>& out);
    // At the end of the stream: the unfinished line, if there is one.
    std::optional<std::string> finish();

private:
    std::string ended();
    std::string decoded();
    StderrLineRules rules_;
    std::string line_;
    bool cut_ = false;
};

// One read of what the child's standard error holds, its lines appended to `out`. At the end of
// the stream, or when it cannot be read (then a line of `read_failure` and why), the pipe is
// closed. Asked only while the child's standard error is open.
void read_stderr_lines(platform::ChildProcess& child, StderrLines& lines, std::size_t piece,
                       std::string_view read_failure, std::vector<std::string>& out);

}  // namespace nembra::core
