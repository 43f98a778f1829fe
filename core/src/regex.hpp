#pragma once
// Compiled regular expressions on PCRE2 and the matcher that runs them under resource limits.
// Every pattern is compiled the same way: case-sensitive unless the pattern says otherwise,
// Unicode-aware classes and `\b`, `$` only at the very end of the subject (unless multi-line mode
// is on), `.` matching anything but LF, and JIT-compiled where the platform allows it.
//
// A match that runs into a limit (backtracking steps, depth, heap, JIT stack) is an error, never
// a "no match": a search that gave up has not shown that the text lacks the pattern. The engine's
// limits bound the work at one start position; a matcher also bounds the time all its searches
// take together, so that no pattern can hold the editor up for long over any text.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nembra::core {

struct RegexError {
    enum class Kind { Compile, Limit };
    Kind kind = Kind::Compile;
    // For a compile error several lines: a heading, the pattern, a marker under the offending
    // part and the engine's description.
    std::string message;
    // The engine's description alone, one line.
    std::string description;
    bool operator==(const RegexError&) const = default;
};

struct RegexCompileOptions {
    bool caseless = false;
    // Off: no time budget watches the searches, only the engine's limits bound them (for a
    // search whose every line is a new, short subject, such as the project grep).
    bool time_budget = true;
};

class Regex {
public:
    static std::expected<Regex, RegexError> compile(std::string_view pattern, RegexCompileOptions options = {});

    uint32_t capture_count() const;  // groups excluding the whole match
    // The number of the group with this name, if the pattern has one.
    std::optional<uint32_t> group_number(std::string_view name) const;

    const void* code() const { return code_.get(); }  // the engine's compiled pattern
    // Whether matching watches the time budget (false only for the rare pattern that cannot be
    // wrapped without changing its meaning; the engine's limits still hold then).
    bool has_time_budget() const;

private:
    struct Code;
    explicit Regex(std::shared_ptr<Code> code) : code_(std::move(code)) {}
    std::shared_ptr<Code> code_;
    friend class RegexMatcher;
};

// Runs one Regex over subjects, keeping its match data and limits between calls. Not shared
// between threads.
class RegexMatcher {
public:
    explicit RegexMatcher(const Regex& regex);
    ~RegexMatcher();
    RegexMatcher(const RegexMatcher&) = delete;
    RegexMatcher& operator=(const RegexMatcher&) = delete;

    // Looks for the leftmost match starting at or after `from` (a character boundary of
    // `subject`, at most its size). Text before `from` still counts for look-behind and `\b`.
    std::expected<bool, RegexError> find(std::string_view subject, std::size_t from);

    // The time all finds of this matcher may take together (2 s unless set); once spent, a find
    // fails with "regex search stopped: time limit exceeded".
    void set_time_budget(std::chrono::nanoseconds budget);

    // After a successful `find`: the byte range of a group (0 is the whole match); nothing when
    // the group does not exist or took no part in the match.
    std::optional<std::pair<std::size_t, std::size_t>> group(uint32_t index) const;

    const Regex& regex() const { return regex_; }

    struct State;

private:
    int run_match(const void* code, std::string_view subject, std::size_t from);
    std::expected<bool, RegexError> match_result(int rc);

    Regex regex_;
    std::unique_ptr<State> state_;
    bool matched_ = false;
};

// Walks the matches of a subject left to right without overlap. After an empty match the walk
// resumes one character further, and an empty match where the previous match ended is skipped.
class RegexMatchWalk {
public:
    RegexMatchWalk(RegexMatcher& matcher, std::string_view subject) : matcher_(matcher), subject_(subject) {}

    // The next match, nothing at the end, or the limit error. Groups stay readable through the
    // matcher until the next call.
    std::expected<std::optional<std::pair<std::size_t, std::size_t>>, RegexError> next();

private:
    RegexMatcher& matcher_;
    std::string_view subject_;
    std::size_t pos_ = 0;
    std::optional<std::size_t> last_end_;
};

}  // namespace nembra::core
