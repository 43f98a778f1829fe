#pragma once
// The project grep: one search of the text files under a root for a regular expression, run as
// a picker job on its own detached thread over the parallel directory walker. Every matching
// line streams to the live-grep picker in batches of 128; files that are binary (a NUL in the
// first 8 KiB) or not UTF-8, and entries that cannot be read, are counted as skipped. Each file
// is read once, in 32 KiB pieces; where the pattern allows (block_search_rule.hpp) the whole
// lines of a piece are searched together, with what each line's own search would find.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/src/picker/picker_job.hpp"

namespace nembra::core {

struct GrepOptions {
    bool case_sensitive = false;
    bool whole_word = false;
    bool show_ignored = false;
    bool recursive = true;
    friend bool operator==(const GrepOptions&, const GrepOptions&) = default;
};

// One matching line, with the range of its leftmost match.
struct GrepMatch {
    std::string path;       // the root joined with the file's path below it
    std::string line_text;  // valid UTF-8, without its LF and the one CR before it
    std::uint64_t line_number = 1;
    std::uint64_t match_start = 0;  // bytes within `line_text`, end exclusive; may be empty
    std::uint64_t match_end = 0;
    friend bool operator==(const GrepMatch&, const GrepMatch&) = default;
};

inline constexpr std::size_t kGrepBatch = 128;
inline constexpr std::size_t kGrepSniffBytes = 8192;
inline constexpr std::size_t kGrepPieceBytes = 32768;
inline constexpr std::string_view kLiveGrepStopped = "live-grep worker stopped unexpectedly";

// The pattern the engine compiles: a whole-word search wraps it as a whole.
std::string grep_pattern_text(std::string_view pattern, bool whole_word);

// The job's body on the calling thread: compile, check the root, walk, then Done with the
// skipped count; Failed with "invalid regex: …" or "cannot search {root}: {error}".
void grep_worker(std::string_view pattern, const std::filesystem::path& root, GrepOptions options,
                 PickerJobSender<GrepMatch>& sender);
PickerWorkerHandle<GrepMatch> spawn_grep_worker(std::string pattern, std::filesystem::path root, GrepOptions options,
                                                std::uint64_t generation);

}  // namespace nembra::core
