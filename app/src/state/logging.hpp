#pragma once
// The process-wide log: the newest 500 entries in memory for the Logs screen, every entry
// also appended as one line to `nembra.log` in the state directory, whose lines are read
// back on the store's first use. Logging never fails for the caller.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nembra::app {

enum class LogLevel : uint8_t { Info, Warn, Error };

struct LogEntry {
    std::string source;
    std::string message;
    uint64_t sequence = 0;
    uint64_t time = 0;  // whole seconds since 1970-01-01T00:00:00Z
    LogLevel level = LogLevel::Info;
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

struct LogSnapshot {
    std::vector<LogEntry> entries;  // oldest first
    uint64_t last_sequence = 0;
    uint64_t oldest_sequence = 0;  // 0 when the store is empty
};

inline constexpr size_t kMaxLogEntries = 500;
// Past this size the file becomes `<name>.1` (replacing an older one) and a new file starts.
inline constexpr uint64_t kMaxLogFileBytes = 10u << 20;

void log_message(LogLevel level, std::string_view source, std::string message);
void log_error(std::string_view source, std::string_view message);
LogSnapshot log_entries_since(uint64_t after);
std::optional<std::filesystem::path> log_file_path();

// The file line of an entry without its line end. The message's control characters and
// backslashes are escaped so that one entry is always exactly one line.
std::string format_log_line(const LogEntry& entry);
std::string format_log_timestamp(uint64_t time);
int64_t days_from_civil(int64_t year, unsigned month, unsigned day);
// A persisted line back into an entry (sequence 0); none when the writer could not have made it.
std::optional<LogEntry> parse_log_line(std::string_view line);

class LogStore;
// The process-wide store that the functions above use, loaded on first use.
LogStore& process_log_store();

// A store of its own over an explicit file (none: memory only), for tests; the process-wide
// store is one of these, loaded on first use from the state directory.
class LogStore {
public:
    explicit LogStore(std::optional<std::filesystem::path> path, uint64_t max_file_bytes = kMaxLogFileBytes);
    ~LogStore();
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

    void log(LogLevel level, std::string_view source, std::string message);
    LogSnapshot since(uint64_t after) const;
    const std::optional<std::filesystem::path>& path() const;

private:
    struct State;
    State* state_;
};

}  // namespace nembra::app
