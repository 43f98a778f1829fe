/*
 * Writes log entries as fixed-layout lines, parses such lines back, and keeps the newest ones in a
 * ring beside an append-only file. On construction a store with a path replays its file, numbering
 * entries by line, and new entries continue from there. Each logged entry gets its number, goes to
 * the file and then into the ring under one lock, so both hold the same order. Readers poll by
 * passing the last sequence number they have seen.
 */
#include "app/src/state/logging.hpp"

#include <chrono>
#include <fmt/format.h>
#include <mutex>
#include <vector>

#include "app/src/base/text_escape.hpp"
#include "app/src/state/state_files.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {
namespace {

// Indexed by the value of `LogLevel`, so the order must follow the enum. No word may exceed five
// characters, the width the line layout gives it.
constexpr std::string_view kLevelWords[] = {"INFO", "WARN", "ERROR"};
// The limit handed to the line reader; a line it reports as overlong becomes a warning entry
// instead of being parsed.
constexpr size_t kMaxPersistedLine = 1 << 20;

uint64_t now_seconds() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // A clock set before 1970 gives 0 instead of wrapping to a huge unsigned value.
    return secs < 0 ? 0 : static_cast<uint64_t>(secs);
}

struct Civil {
    int64_t year;
    unsigned month;
    unsigned day;
};

// Turns days since 1970-01-01 into a date by counting years from 1 March, which puts the leap day
// last. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of the era, day 306 of that
// year. That is month index 10, so January 1, and the year 1969 goes up by one to 1970.
Civil civil_from_days(int64_t z) {
    z += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down to the
    // right 400-year era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2 ? 1 : 0), m, d};
}

// Two digits, or a plus sign and one digit.
std::optional<int> two_digits(std::string_view s) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (s[0] == '+' && digit(s[1])) return s[1] - '0';
    if (digit(s[0]) && digit(s[1])) return (s[0] - '0') * 10 + (s[1] - '0');
    return std::nullopt;
}

// Reads four digits, or a sign and three digits; the caller must pass at least four characters.
std::optional<int64_t> year_digits(std::string_view s) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t start = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    int64_t v = 0;
    for (size_t i = start; i < 4; ++i) {
        if (!digit(s[i])) return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return s[0] == '-' ? -v : v;
}

std::string_view trim_ascii(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// The inverse of `civil_from_days`: 2000-03-01 is era 5 with nothing left over, so 5 * 146097 -
// 719468 = 11017. The day is not checked against the month; one too large runs on into the next
// month.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// A time of 90061 is one day and 3661 seconds, which gives 1970-01-02T01:01:01Z.
std::string format_log_timestamp(uint64_t time) {
    Civil c = civil_from_days(static_cast<int64_t>(time / 86400));
    uint64_t s = time % 86400;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", c.year, c.month, c.day, s / 3600, (s % 3600) / 60, s % 60);
}

// The level is padded to five characters so that the bracket stands at index 27 for every level,
// where `parse_log_line` expects it.
std::string format_log_line(const LogEntry& e) {
    return fmt::format("{} {:<5} [{}] {}", format_log_timestamp(e.time), kLevelWords[static_cast<int>(e.level)],
                       escape_log_text(e.source), escape_log_text(e.message));
}

std::optional<LogEntry> parse_log_line(std::string_view line) {
    // Keeps every fixed index below in bounds: 20 characters of timestamp, the padded level with a
    // separator on both sides, the bracket and one character more.
    if (line.size() < 29) return std::nullopt;
    for (size_t i = 0; i < 20; ++i)
        if (static_cast<unsigned char>(line[i]) >= 0x80) return std::nullopt;
    if (line[4] != '-' || line[7] != '-' || line[10] != 'T' || line[13] != ':' || line[16] != ':' || line[19] != 'Z')
        return std::nullopt;
    auto year = year_digits(line.substr(0, 4));
    auto month = two_digits(line.substr(5, 2));
    auto day = two_digits(line.substr(8, 2));
    auto hour = two_digits(line.substr(11, 2));
    auto minute = two_digits(line.substr(14, 2));
    auto second = two_digits(line.substr(17, 2));
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    int64_t days = days_from_civil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // Must come before the cast to unsigned, which would turn a date before 1970 into a huge time.
    if (days < 0) return std::nullopt;
    uint64_t time = static_cast<uint64_t>(days) * 86400 + static_cast<uint64_t>(*hour * 3600 + *minute * 60 + *second);
    // Formatting the time again catches what the field checks let through: 2023-02-30 comes back
    // as 2023-03-02, and a field such as "+5" comes back as "05".
    if (format_log_timestamp(time) != line.substr(0, 20)) return std::nullopt;
    if (static_cast<unsigned char>(line[20]) >= 0x80 || static_cast<unsigned char>(line[26]) >= 0x80) return std::nullopt;
    std::string_view word = trim_ascii(line.substr(21, 5));
    LogLevel level;
    if (word == "INFO") level = LogLevel::Info;
    else if (word == "WARN") level = LogLevel::Warn;
    else if (word == "ERROR") level = LogLevel::Error;
    else return std::nullopt;
    if (line[27] != '[') return std::nullopt;
    // The source ends at the first "] " after the bracket. An empty source is rejected, an empty
    // message is accepted.
    size_t close = line.find("] ", 28);
    if (close == std::string_view::npos || close == 28) return std::nullopt;
    LogEntry e;
    e.source = unescape_log_text(line.substr(28, close - 28));
    e.message = unescape_log_text(line.substr(close + 2));
    e.time = time;
    e.level = level;
    return e;
}

struct LogStore::State {
    mutable std::mutex lock;
    // A ring with room for the newest entries reserved up front: pushing never reallocates.
    std::vector<LogEntry> ring;
    size_t head = 0;  // the oldest entry once the ring is full
    std::optional<std::filesystem::path> path;
    // Kept open between lines: a language server's stderr can bring a line every turn.
    std::optional<platform::PrivateAppender> out;
    uint64_t file_bytes = 0;  // of the file `out` writes, counted from its size when opened
    uint64_t max_file_bytes = kMaxLogFileBytes;
    uint64_t last_sequence = 0;

    State() { ring.reserve(kMaxLogEntries); }

    // Once full, the newest entry overwrites the oldest: entry 501 lands in slot 0 and `head`
    // moves to 1, now the oldest.
    void push(LogEntry e) {
        if (ring.size() < kMaxLogEntries) {
            ring.push_back(std::move(e));
        } else {
            ring[head] = std::move(e);
            head = (head + 1) % kMaxLogEntries;
        }
    }
    // Counts from the oldest entry. The ring must not be empty, as its size is the divisor; until
    // it is full `head` is 0 and this is plain indexing.
    const LogEntry& at(size_t i) const { return ring[(head + i) % ring.size()]; }

    // Every line uses up a number, readable or not, so sequences match line numbers. A file of 700
    // lines leaves entries 201 to 700 in the ring and `last_sequence` at 700. It takes no lock, as
    // it runs inside the constructor.
    void read_back() {
        uint64_t n = 0;
        // Captures `n` by reference, so it must be called after the counter has moved to the line
        // being reported.
        auto bad = [&] {
            push(LogEntry{"logging", fmt::format("could not parse persisted log line {} from {}", n, path->string()), n,
                          now_seconds(), LogLevel::Warn});
        };
        auto result = platform::read_file_lines(*path, kMaxPersistedLine, [&](std::string_view line, bool overlong) {
            ++n;
            std::optional<LogEntry> e;
            if (!overlong && is_valid_utf8(line)) e = parse_log_line(line);
            if (!e) {
                bad();
                return;
            }
            e->sequence = n;
            push(std::move(*e));
        });
        // A read error mid-file counts as one more unreadable line and ends the read.
        if (!result && result.error().kind != platform::IoErrorKind::NotFound && n > 0) {
            ++n;
            bad();
        }
        last_sequence = n;
    }
};

LogStore::LogStore(std::optional<std::filesystem::path> path, uint64_t max_file_bytes) : state_(new State) {
    state_->path = std::move(path);
    state_->max_file_bytes = max_file_bytes;
    // Comes last because the replay reads the path and sets the sequence that `log` continues
    // from.
    if (state_->path) state_->read_back();
}

LogStore::~LogStore() { delete state_; }

void LogStore::log(LogLevel level, std::string_view source, std::string message) {
    // Held through the file write too, so other threads that log or read wait for it, and lines
    // cannot reach the file out of sequence.
    std::lock_guard guard(state_->lock);
    LogEntry e{std::string(source), std::move(message), ++state_->last_sequence, now_seconds(), level};
    if (state_->path) {
        std::string line = format_log_line(e);
        line += '\n';
        std::error_code ec;
        // The file is opened by the first logged line, not by the constructor. Its existing size
        // counts toward the limit; if that cannot be read, counting starts at 0.
        if (!state_->out) {
            state_->out.emplace(*state_->path);
            const auto size = std::filesystem::file_size(*state_->path, ec);
            state_->file_bytes = ec ? 0 : size;
        }
        // One old file is kept, so a chatty server cannot fill the disk.
        if (state_->file_bytes > 0 && state_->file_bytes + line.size() > state_->max_file_bytes) {
            // Reached only when the file already holds something, so a single line longer than the
            // limit is written whole instead of rotating an empty file.
            std::filesystem::path old = *state_->path;
            old += ".1";
            // Closed first: Windows moves no file that is open without sharing its deletion.
            state_->out.reset();
            (void)platform::move_replace_durable(*state_->path, old);
            state_->out.emplace(*state_->path);
            state_->file_bytes = 0;
        }
        // Only a successful append is counted. A failed one is not reported, and the entry still
        // enters the ring.
        if (state_->out->append(line)) state_->file_bytes += line.size();
    }
    state_->push(std::move(e));
}

// Copies the newer entries under the lock. The oldest sequence lets a caller notice a gap: with
// 201 to 700 in the ring and `after` at 150, entries 151 to 200 are no longer held.
LogSnapshot LogStore::since(uint64_t after) const {
    std::lock_guard guard(state_->lock);
    LogSnapshot s;
    s.last_sequence = state_->last_sequence;
    s.oldest_sequence = state_->ring.empty() ? 0 : state_->at(0).sequence;
    for (size_t i = 0; i < state_->ring.size(); ++i)
        if (const LogEntry& e = state_->at(i); e.sequence > after) s.entries.push_back(e);
    return s;
}

// Takes no lock, because the path is set in the constructor and not changed afterwards.
const std::optional<std::filesystem::path>& LogStore::path() const { return state_->path; }

namespace {

}  // namespace

// Created on first use and never destroyed, so threads that log during exit stay safe.
LogStore& process_log_store() {
    // Initialization of a local static runs once even when several threads arrive together; the
    // others wait until the file has been replayed.
    static LogStore* store = [] {
        std::optional<std::filesystem::path> path;
        // Without a state directory the path stays unset and the store works in memory only.
        if (auto dir = state::resolve_state_directory()) path = *dir / "nembra.log";
        return new LogStore(std::move(path));
    }();
    return *store;
}

void log_message(LogLevel level, std::string_view source, std::string message) {
    process_log_store().log(level, source, std::move(message));
}
void log_error(std::string_view source, std::string_view message) {
    log_message(LogLevel::Error, source, std::string(message));
}
LogSnapshot log_entries_since(uint64_t after) { return process_log_store().since(after); }
std::optional<std::filesystem::path> log_file_path() { return process_log_store().path(); }

}  // namespace nembra::app
