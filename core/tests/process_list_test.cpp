/*
 * Checks how raw process records become picker entries: text is cleaned and cut to 4096 bytes,
 * arguments are joined into one command line, and the list is filtered, sorted and limited. These
 * steps run on made-up tables, so the results are exact. The last test starts a real child process
 * and goes through the worker and drain_picker_job to find it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/src/picker/process_list.hpp"
#include "platform/src/file_create.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

platform::ProcessRecord record(std::uint32_t pid, std::string name, std::string path = {},
                               std::vector<std::string> arguments = {}) {
    return {pid, std::move(name), std::move(path), std::move(arguments)};
}

// The cancel check for listings that should run to the end.
bool never() { return false; }

TEST(ProcessList, TextIsCleanedAndLimited) {
    struct Case {
        std::string in, out;
    };
    const std::string e_acute = "\xC3\xA9";
    // Control characters act as white space, including DEL and the two-byte C1 ones, and the ends
    // are trimmed, so text made only of them becomes empty.
    const Case cases[] = {
        {"my\tname\nhere", "my name here"},
        {"  padded \x7F", "padded"},
        {"c1\xC2\x85" "end", "c1 end"},
        {"\x01\x02\x03", ""},
        {std::string(4095, 'a') + e_acute, std::string(4095, 'a')},  // never a split character
        {std::string(5000, 'b'), std::string(4096, 'b')},
    };
    // The start of the input is printed on failure, since some cases are thousands of bytes long.
    for (const Case& c : cases) EXPECT_EQ(sanitize_process_text(c.in), c.out) << c.in.substr(0, 20);
}

TEST(ProcessList, CommandLinesQuoteWhiteSpaceAndEscapeQuotes) {
    using A = std::vector<std::string>;
    EXPECT_EQ(process_command_line(A{"C:\\Program Files\\app.exe", "-v"}), "\"C:\\Program Files\\app.exe\" -v");
    EXPECT_EQ(process_command_line(A{"say \"hi\""}), "\"say \\\"hi\\\"\"");
    // The empty argument leaves no trace, not even a second space, and a quote is escaped even
    // where no surrounding quotes are needed.
    EXPECT_EQ(process_command_line(A{"a\"b", "", "c\\d"}), "a\\\"b c\\d");
    EXPECT_EQ(process_command_line(A{"", ""}), std::nullopt);
    EXPECT_EQ(process_command_line(A{}), std::nullopt);
    // The limit ends an argument and adds no further one.
    const auto long_line = process_command_line(A{std::string(4090, 'x'), "more words", "z"});
    ASSERT_TRUE(long_line);
    // 4090 bytes, a space and the opening quote make 4092, which leaves four for "more". The
    // closing quote no longer fits.
    EXPECT_EQ(*long_line, std::string(4090, 'x') + " \"more");
    const auto full = process_command_line(A{std::string(4096, 'x'), "next"});
    // Nothing fits after a full line, so no separating space is left at its end either.
    EXPECT_EQ(full, std::string(4096, 'x'));
}

TEST(ProcessList, ListsCleansSortsAndLimits) {
    std::vector<platform::ProcessRecord> table = {
        record(0, "idle"),
        record(77, "self"),
        record(30, "explorer.exe", "/bin/explorer.exe", {"explorer.exe", "/n"}),
        record(20, "Explorer.EXE"),
        record(10, "explorer.exe"),
        record(40, "\x01\x02", "/usr/bin/from-path"),
        record(50, "", ""),
        record(60, "bad\xFF", "/opt/x"),
    };
    auto list = list_processes_in(table, 77, never);
    ASSERT_TRUE(list);
    std::vector<std::pair<std::uint32_t, std::string>> got;
    for (const ProcessEntry& e : list->entries) got.emplace_back(e.pid, e.name);
    // Pid 0 and the own pid 77 are left out. Names sort without regard to case and equal ones by
    // pid, hence 10, 20, 30. A name that cleans to nothing is taken from the end of the path, or
    // is "<unknown>" without one.
    const std::vector<std::pair<std::uint32_t, std::string>> want = {
        {50, "<unknown>"}, {60, "bad\xEF\xBF\xBD"}, {10, "explorer.exe"}, {20, "Explorer.EXE"},
        {30, "explorer.exe"}, {40, "from-path"}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(list->omitted, 0u);

    // The pid is right-aligned to seven columns so that names line up. The path is added only when
    // there is no command line, as the next entry shows.
    EXPECT_EQ(process_entry_match_text(list->entries[4]), "     30  explorer.exe  explorer.exe /n");
    EXPECT_EQ(process_entry_match_text(list->entries[5]),
              "     40  from-path  [command line unavailable] /usr/bin/from-path");
    EXPECT_EQ(process_entry_second_part(list->entries[0]), "[command line unavailable]");

    std::vector<platform::ProcessRecord> many;
    for (std::uint32_t pid = 1; pid <= 5001; ++pid) many.push_back(record(pid, "p" + std::to_string(pid)));
    auto limited = list_processes_in(many, 5001, never);
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->entries.size(), 4096u);
    // Leaving out pid 5001 as the own process gives 5000 candidates, and 5000 - 4096 = 904.
    EXPECT_EQ(limited->omitted, 904u);

    EXPECT_EQ(list_processes_in({}, 1, never).error(), "process listing returned no processes");
    // A cancelled listing is a success with no entries, unlike an empty table, which is an error.
    EXPECT_TRUE(list_processes_in(table, 77, [] { return true; })->entries.empty());
}

TEST(ProcessList, TheWorkerListsRealProcessesButNotItself) {
    auto sleeper = platform::test_support::start_program({"sleep", "30"});
    NEMBRA_ASSERT_OR_SKIP(sleeper);
    const long child = sleeper->pid();

    // The generation given here must equal the one passed to drain_picker_job below, or the
    // messages would be dropped.
    auto handle = std::optional(spawn_process_list_worker(5));
    SearchStatus status = SearchSearching{};
    std::vector<ProcessEntry> entries;
    // Entries arrive over several turns, so they are gathered until Done; the turn limit keeps a
    // stuck worker from hanging the test.
    for (int i = 0; i < 2000 && !std::holds_alternative<SearchDone>(status); ++i) {
        auto more = drain_picker_job(handle, 5, status, "stopped");
        entries.insert(entries.end(), more.begin(), more.end());
        if (!std::holds_alternative<SearchDone>(status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    (void)sleeper->kill_and_wait();
    // The child has been ended by now, so a failing assertion cannot leave it running.
    ASSERT_TRUE(std::holds_alternative<SearchDone>(status));
    const auto find = [&](std::uint32_t pid) {
        return std::find_if(entries.begin(), entries.end(), [&](const ProcessEntry& e) { return e.pid == pid; });
    };
    const auto sleeping = find(static_cast<std::uint32_t>(child));
    ASSERT_NE(sleeping, entries.end());
    EXPECT_EQ(sleeping->name, "sleep");
    EXPECT_EQ(sleeping->command_line, "sleep 30");
    EXPECT_EQ(find(static_cast<std::uint32_t>(platform::current_process_id())), entries.end());

}

}  // namespace
}  // namespace nembra::core
