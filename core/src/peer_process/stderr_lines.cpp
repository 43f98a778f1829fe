/*
 * Cuts a byte stream into text lines that may span several reads. Bytes gather in `line_` until an
 * LF ends the line; `line_` and `cut_` carry an unfinished line over to the next call, and
 * decoding resets both.
 */
#include "core/src/peer_process/stderr_lines.hpp"

#include "core/src/utf8_repair.hpp"

namespace nembra::core {

void StderrLines::take(std::string_view bytes, std::vector<std::string>& out) {
    for (char c : bytes) {
        if (c != '\n') {
            // With `max_line` 4, "abcdef" keeps "abcd"; the rest is passed over up to the LF.
            if (line_.size() < rules_.max_line) line_ += c;
            else cut_ = true;
            continue;
        }
        out.push_back(ended());
    }
}

std::optional<std::string> StderrLines::finish() {
    // With `max_line` 0 a cut line leaves `line_` empty, so `cut_` is tested too.
    if (line_.empty() && !cut_) return std::nullopt;
    // Without `trim_every_cr` a last CR stays, as no LF followed it.
    return rules_.trim_every_cr ? ended() : decoded();
}

std::string StderrLines::ended() {
    if (rules_.trim_every_cr) {
        while (!line_.empty() && line_.back() == '\r') line_.pop_back();
    } else if (!line_.empty() && line_.back() == '\r') {
        line_.pop_back();
    }
    return decoded();
}

std::string StderrLines::decoded() {
    std::string line = rules_.replace_each_byte ? valid_utf8_or_replaced(line_) : valid_utf8_or_replaced_by_subpart(line_);
    // Added after the repair, so the marker's own bytes are not altered.
    if (cut_) line += rules_.cut_marker;
    line_.clear();
    cut_ = false;
    return line;
}

void read_stderr_lines(platform::ChildProcess& child, StderrLines& lines, std::size_t piece,
                       std::string_view read_failure, std::vector<std::string>& out) {
    std::string bytes;
    auto pass = platform::read_available(child.stderr_fd(), bytes, piece, piece);
    if (!pass) {
        out.push_back(std::string(read_failure) + pass.error().text());
        (void)child.take_stderr();
        return;
    }
    lines.take(bytes, out);
    if (pass->end_of_file) {
        if (auto last = lines.finish()) out.push_back(std::move(*last));
        (void)child.take_stderr();
    }
}

}  // namespace nembra::core
