/*
 * Pins down the text form of log entries and the store that keeps them. An entry is formatted as
 * one escaped line and can be parsed back from it. LogStore holds the newest entries in memory
 * and, when it has a path, also appends them to a file that it reads back on start. The tests look
 * at both sides, the file through file_lines and the memory through since(), to check numbering,
 * file rotation, replaced files and writes from several threads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "app/src/base/text_escape.hpp"
#include "app/src/state/logging.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/temporary_directories.hpp"
#include "platform/testing/wine.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// Declared ahead of the store in each test, so it is destroyed after it and the directory is
// removed only once the store is gone.
class TempDir {
public:
    TempDir() {
        path_ = platform::test_support::make_temporary_directory("nembra-log");

    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

// Binary mode keeps a carriage return visible. A file that cannot be opened gives an empty list,
// just as an empty file does.
std::vector<std::string> file_lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p, std::ios::binary);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(LogLine, FormatAndTimestamps) {
    EXPECT_EQ(format_log_timestamp(0), "1970-01-01T00:00:00Z");
    // 951782400 is 11016 days of 86400 seconds, the day before the 11017 expected below for 1
    // March; 2000 is a leap year because 400 divides it.
    EXPECT_EQ(format_log_timestamp(951782400), "2000-02-29T00:00:00Z");
    // This is the last second that a four-digit year can express.
    EXPECT_EQ(format_log_timestamp(253402300799), "9999-12-31T23:59:59Z");
    EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
    EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
    EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);

    // The level is padded to five characters, so "INFO" is followed by two spaces and "ERROR" by
    // one. An empty message still leaves the space after the bracket, which the parser requires.
    EXPECT_EQ(format_log_line({"git", "", 1, 0, LogLevel::Info}), "1970-01-01T00:00:00Z INFO  [git] ");
    EXPECT_EQ(format_log_line({"lsp", "x", 1, 86399, LogLevel::Error}), "1970-01-01T23:59:59Z ERROR [lsp] x");
    // Control characters and backslashes are escaped: one entry is always one line.
    EXPECT_EQ(format_log_line({"a", "one\ntwo\r\\n\x1b[2J\xff", 1, 0, LogLevel::Warn}),
              "1970-01-01T00:00:00Z WARN  [a] one\\ntwo\\r\\\\n\\u{1b}[2J\\x{ff}");
}

// Unlike in a log line, a backslash stays single here. U+009B starts a control sequence by itself
// and U+202E reverses the text direction, so both are shown as escapes, as is the stray byte 0xff.
TEST(TerminalText, ControlCharactersNeverReachTheTerminalLive) {
    // Line breaks and tabs lay out a message; everything else that steers a terminal is shown.
    EXPECT_EQ(escape_for_terminal("could not open a\x1b]0;t\x07" "b\r\xc2\x9b\xe2\x80\xae\xff\\x\tend\n"),
              "could not open a\\u{1b}]0;t\\u{7}b\\r\\u{9b}\\u{202e}\\x{ff}\\x\tend\n");
}

TEST(LogLine, ParsesOnlyWhatTheWriterMakes) {
    struct Case {
        std::string_view line;
        bool ok;
    };
    // The fields must form a real date and time from 1970 on: 30 February, month 13 and hour 24
    // all fail. "+024" fails too, although many number parsers accept a sign.
    const Case cases[] = {
        {"2024-05-06T07:08:09Z INFO  [git] hello", true},
        {"2024-05-06T07:08:09Z INFO  [git] ", true},
        {"2024-05-06T07:08:09Z ERROR [a] b", true},
        {"2024-05-06T07:08:09Z INFO  [] x", false},
        {"2024-05-06T07:08:09Z INFO  [git]x", false},
        {"2024-05-06T07:08:09Z info  [git] x", false},
        {"1969-12-31T23:59:59Z INFO  [git] x", false},
        {"2023-02-30T00:00:00Z INFO  [git] x", false},
        {"2024-13-01T00:00:00Z INFO  [git] x", false},
        {"2024-05-06T24:00:00Z INFO  [git] x", false},
        {"+024-05-06T07:08:09Z INFO  [git] x", false},
        {"2024-05-06 07:08:09Z INFO  [git] x", false},
        {"2024-05-06T07:08:09Z INFO  [git", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_log_line(c.line).has_value(), c.ok) << c.line;

    // The source ends at the first "] ", so a later one belongs to the message. An unknown escape
    // such as \q is kept as its two characters.
    auto e = parse_log_line("2024-05-06T07:08:09Z WARN  [a] b] c \\n\\u{1b}\\q");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->source, "a");
    EXPECT_EQ(e->message, "b] c \n\x1b\\q");
    EXPECT_EQ(e->level, LogLevel::Warn);
    EXPECT_EQ(e->time, static_cast<uint64_t>(days_from_civil(2024, 5, 6)) * 86400 + 7 * 3600 + 8 * 60 + 9);
    // What is written reads back as it was.
    LogEntry original{"x", "tab\there \\ \"q\" \xe2\x80\xa8 end", 0, 1234567890, LogLevel::Error};
    // A line does not carry the sequence number, so the original has 0 there to compare equal with
    // the parsed entry.
    EXPECT_EQ(parse_log_line(format_log_line(original)), original);
}

TEST(LogStore, MemoryKeepsTheNewest500AndTheFileEverything) {
    TempDir d;
    fs::path path = d / "state/nembra/nembra.log";
    {
        // The inner scope ends this store before a second one opens the same file.
        LogStore store(path);
        for (int i = 1; i <= 501; ++i) store.log(LogLevel::Info, "t", std::to_string(i));
        LogSnapshot s = store.since(0);
        ASSERT_EQ(s.entries.size(), 500u);
        EXPECT_EQ(s.entries.front().message, "2");
        EXPECT_EQ(s.oldest_sequence, 2u);
        EXPECT_EQ(s.last_sequence, 501u);
        // since() returns the entries after the given number, here 500 and 501.
        EXPECT_EQ(store.since(499).entries.size(), 2u);
        store.log(LogLevel::Warn, "t", "two\nlines");
    }
    auto lines = file_lines(path);
    // 501 numbered messages and one more: the line break inside the last message is escaped and
    // adds no line.
    ASSERT_EQ(lines.size(), 502u);
    EXPECT_TRUE(lines.back().ends_with(" WARN  [t] two\\nlines"));
    if (platform::test_support::permission_bits(path)) {  // where files have permission bits
        EXPECT_EQ(platform::test_support::permission_bits(path).value_or(0), 0600u);
        EXPECT_EQ(platform::test_support::permission_bits(path.parent_path()).value_or(0), 0700u);
    }

    LogStore again(path);  // read back on start
    LogSnapshot s = again.since(0);
    EXPECT_EQ(s.last_sequence, 502u);
    EXPECT_EQ(s.entries.back().message, "two\nlines");
    EXPECT_EQ(s.entries.back().sequence, 502u);
    again.log(LogLevel::Info, "t", "next");
    // Numbering goes on from the lines read back, so the entry after 502 gets 503.
    EXPECT_EQ(again.since(502).entries.at(0).sequence, 503u);
}

TEST(LogStore, AFullFileBecomesTheOneOldFile) {
    TempDir d;
    const fs::path path = d / "nembra.log";
    const fs::path old = d / "nembra.log.1";
    // The limit is in bytes: five lines take 190, and a sixth would make 228.
    LogStore store(path, 200);
    // Each line is 38 bytes: five fit in 200, the sixth starts a new file.
    for (int i = 1; i <= 9; ++i) store.log(LogLevel::Info, "t", "line " + std::to_string(i));
    auto kept = file_lines(old);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_TRUE(kept.front().ends_with("[t] line 1"));
    auto current = file_lines(path);
    ASSERT_EQ(current.size(), 4u);
    EXPECT_TRUE(current.front().ends_with("[t] line 6"));
    if (platform::test_support::permission_bits(path)) {
        EXPECT_EQ(platform::test_support::permission_bits(path).value_or(0), 0600u);
    }
    for (int i = 10; i <= 15; ++i) store.log(LogLevel::Info, "t", "line " + std::to_string(i));
    kept = file_lines(old);
    ASSERT_EQ(kept.size(), 5u) << "only one old file";
    EXPECT_TRUE(kept.front().ends_with("[t] line 6"));
    EXPECT_EQ(store.since(0).entries.size(), 15u) << "memory is not cut";
}

// The file stays open between lines; one removed meanwhile is made again with the next line,
// and a symbolic link put in its place is not written through.
TEST(LogStore, AFileRemovedOrReplacedMeanwhileIsNotWrittenBlindly) {
    if (platform::test_support::running_under_wine())
        GTEST_SKIP() << "Wine keeps the name of a removed file for as long as the file is open";
    TempDir d;
    fs::path path = d / "state/nembra.log";
    LogStore store(path);
    store.log(LogLevel::Info, "t", "first");
    // The store still has the file open, and on POSIX systems a write to that handle would succeed
    // but land in a file without a name. The store has to notice this, and "first" is lost with
    // the removed file.
    fs::remove(path);
    store.log(LogLevel::Info, "t", "second");
    auto lines = file_lines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines.front().ends_with("[t] second"));

    fs::remove(path);
    const fs::path elsewhere = d / "elsewhere";
    std::ofstream(elsewhere) << "";
    if (!platform::test_support::symbolic_links_available()) return;
    ASSERT_TRUE(platform::test_support::make_symbolic_link(elsewhere, path));
    store.log(LogLevel::Info, "t", "third");
    // The target was created empty above, so a line in it would mean that the store followed the
    // link.
    EXPECT_TRUE(file_lines(elsewhere).empty());
    EXPECT_EQ(store.since(0).entries.back().message, "third");  // still kept in memory
}

TEST(LogStore, ReadBackNumbersLinesAndFlagsBadOnes) {
    TempDir d;
    fs::path path = d / "nembra.log";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 1; i <= 1200; ++i) {
            if (i == 1100) out << "\n";  // a blank line still counts
            else if (i == 1101) out << "2024-01-01T00:00:00Z INFO  [x] \xff\n";
            else if (i == 1102) out << "2024-01-01T00:00:00Z INFO  [x] crlf\r\n";
            else out << "2024-01-01T00:00:00Z INFO  [x] line " << i << "\n";
        }
    }
    LogStore store(path);
    LogSnapshot s = store.since(0);
    ASSERT_EQ(s.entries.size(), 500u);
    // The newest 500 of 1200 lines are 701 to 1200, and each sequence number equals the line
    // number. That is why the lookups below subtract 701.
    EXPECT_EQ(s.entries.front().sequence, 701u);
    EXPECT_EQ(s.entries.front().message, "line 701");
    EXPECT_EQ(s.last_sequence, 1200u);
    const LogEntry& blank = s.entries[1100 - 701];
    // A line that cannot be parsed is replaced by a warning instead of being skipped, which keeps
    // the numbers of later entries in step with the file.
    EXPECT_EQ(blank.level, LogLevel::Warn);
    EXPECT_EQ(blank.source, "logging");
    EXPECT_EQ(blank.message, "could not parse persisted log line 1100 from " + path.string());
    EXPECT_EQ(s.entries[1101 - 701].message, "could not parse persisted log line 1101 from " + path.string());
    // The carriage return before the newline is not part of the message.
    EXPECT_EQ(s.entries[1102 - 701].message, "crlf");
    store.log(LogLevel::Info, "x", "new");
    EXPECT_EQ(store.since(1200).entries.at(0).sequence, 1201u);

    // Without a path the store works in memory alone.
    LogStore memory_only(std::nullopt);
    memory_only.log(LogLevel::Info, "x", "y");
    EXPECT_EQ(memory_only.since(0).entries.size(), 1u);
    EXPECT_FALSE(memory_only.path());
}

TEST(LogStore, ConcurrentWritersGiveWholeLines) {
    TempDir d;
    fs::path path = d / "nembra.log";
    LogStore store(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&store, t] {
            // The line break in each message would add extra lines to the file if it were written
            // raw, and the count of 8000 would not hold.
            for (int i = 0; i < 1000; ++i)
                store.log(LogLevel::Info, "t" + std::to_string(t), "message " + std::to_string(i) + "\nforged?");
        });
    // All threads must finish before the file is read and before the store they refer to is
    // destroyed.
    for (auto& th : threads) th.join();

    auto lines = file_lines(path);
    ASSERT_EQ(lines.size(), 8000u);
    std::set<std::string> seen;
    for (const auto& line : lines) {
        auto e = parse_log_line(line);
        ASSERT_TRUE(e) << line;
        EXPECT_TRUE(e->message.ends_with("\nforged?"));
        seen.insert(e->source + " " + e->message);
    }
    // Source and message together are unique to each call, so 8000 different values mean that no
    // line was lost, doubled or mixed with another.
    EXPECT_EQ(seen.size(), 8000u);
    LogSnapshot s = store.since(0);
    ASSERT_EQ(s.entries.size(), 500u);
    // Memory holds the last 500 of 8000 entries, which begin at 7501.
    EXPECT_EQ(s.entries.front().sequence, 7501u);
    EXPECT_EQ(s.entries.back().sequence, 8000u);
}

}  // namespace
}  // namespace nembra::app
