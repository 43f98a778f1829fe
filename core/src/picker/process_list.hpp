#pragma once
// The debugger's attach list: the machine's processes cleaned, limited and sorted for the
// process picker, read on a picker job so the UI thread never walks the process table.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/picker/picker_job.hpp"
#include "platform/src/process_table.hpp"

namespace nembra::core {

struct ProcessEntry {
    std::uint32_t pid = 0;
    std::string name;
    std::optional<std::string> executable_path;
    std::optional<std::string> command_line;
    friend bool operator==(const ProcessEntry&, const ProcessEntry&) = default;
};

struct ProcessList {
    std::vector<ProcessEntry> entries;
    std::uint64_t omitted = 0;  // left out once kMaxListedProcesses were taken
};

inline constexpr std::size_t kMaxListedProcesses = 4096;
inline constexpr std::size_t kMaxProcessTextBytes = 4096;
inline constexpr std::size_t kProcessBatchSize = 128;

// Control characters become blanks; at most 4096 bytes, never a split character; trimmed.
std::string sanitize_process_text(std::string_view text);

// The arguments as one line: quoted where they hold white space, inner quotes escaped, at most
// 4096 bytes; none when no argument is left.
std::optional<std::string> process_command_line(std::span<const std::string> arguments);

// Builds the list from a table already read, leaving out identifier 0 and `own_pid`.
std::expected<ProcessList, std::string> list_processes_in(std::span<const platform::ProcessRecord> table,
                                                          std::uint32_t own_pid,
                                                          const std::function<bool()>& cancelled);
// Reads the machine's table and builds the list from it.
std::expected<ProcessList, std::string> list_processes(const std::function<bool()>& cancelled);

// The worker's body: the list in batches of 128, then Done with the omitted count.
void list_processes_worker(PickerJobSender<ProcessEntry>& sender);
PickerWorkerHandle<ProcessEntry> spawn_process_list_worker(std::uint64_t generation);

// The identifier right-aligned in 7 columns, two blanks and the name: the entry's first row.
std::string process_entry_first_part(const ProcessEntry& entry);
// The command line, or what stands for it: the entry's second row.
std::string process_entry_second_part(const ProcessEntry& entry);
// The first part, two blanks and the second part: what the query matches.
std::string process_entry_match_text(const ProcessEntry& entry);

}  // namespace nembra::core
