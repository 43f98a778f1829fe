/*
 * Turns raw process records into cleaned, sorted entries and streams them to a picker. The worker
 * calls list_processes, which reads the table and passes it to list_processes_in; there each kept
 * record goes through entry_of, which sanitizes and caps every text before the arguments are
 * joined. The cancellation callback is asked once at the start and again before each record. The
 * row texts are built from finished entries and change nothing.
 */
#include "core/src/picker/process_list.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::core {
namespace {

// Besides the range below 0x20 this takes in 0x7F to 0x9F, so U+0085 counts as a control character
// and U+00A0 does not.
bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// White space is tested on whole code points, not bytes. The loop needs decode_utf8 to report a
// length of at least 1.
bool holds_white_space(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCodePoint d = decode_utf8(text, i);
        if (is_white_space(d.code_point)) return true;
        i += d.length;
    }
    return false;
}

// One forward pass finds both ends, since the text is decoded from the front. If all of it is
// blank, first stays at the size and last_end at 0, which gives an empty view. The result points
// into the caller's bytes.
std::string_view trim_white_space(std::string_view text) {
    std::size_t first = text.size();
    std::size_t last_end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCodePoint d = decode_utf8(text, i);
        if (!is_white_space(d.code_point)) {
            first = std::min(first, i);
            last_end = i + d.length;
        }
        i += d.length;
    }
    return first < last_end ? text.substr(first, last_end - first) : std::string_view{};
}

// A path ending in a slash gives an empty string, which leads entry_of to its placeholder.
std::string final_component(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Appends one argument within the byte limit; false once nothing more may follow.
bool append_argument(std::string& out, std::string_view argument) {
    const bool quoted = holds_white_space(argument);
    const std::size_t lead = (out.empty() ? 0 : 1) + (quoted ? 1 : 0);
    // The separating blank and the opening quote must fit together before either is written, so a
    // refused argument leaves out untouched.
    if (out.size() + lead > kMaxProcessTextBytes) return false;
    if (!out.empty()) out += ' ';
    if (quoted) out += '"';
    for (std::size_t i = 0; i < argument.size();) {
        const DecodedCodePoint d = decode_utf8(argument, i);
        // The backslash is added only while the quote after it fits as well, so the limit cannot
        // part the two. Quotes are escaped even in an argument that is not itself quoted.
        if (argument[i] == '"' && out.size() < kMaxProcessTextBytes - 1) out += '\\';
        if (out.size() + d.length > kMaxProcessTextBytes) break;
        out.append(argument.substr(i, d.length));
        i += d.length;
    }
    if (quoted && out.size() < kMaxProcessTextBytes) out += '"';
    return out.size() < kMaxProcessTextBytes;
}

// Only ASCII letters change, so the bytes of longer UTF-8 sequences pass through intact.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names are compared without ASCII case and ties go to the lower pid, so "Bash" with pid 20 comes
// before "bash" with pid 31.
bool name_less(const ProcessEntry& a, const ProcessEntry& b) {
    const auto less = [](char x, char y) {
        // The unsigned casts sort non-ASCII bytes after ASCII even where char is signed.
        return static_cast<unsigned char>(ascii_lower(x)) < static_cast<unsigned char>(ascii_lower(y));
    };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), less)) return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), less)) return false;
    return a.pid < b.pid;
}

ProcessEntry entry_of(const platform::ProcessRecord& record) {
    ProcessEntry entry;
    entry.pid = record.pid;
    std::string path = sanitize_process_text(utf8_lossy(record.executable_path));
    entry.name = sanitize_process_text(utf8_lossy(record.name));
    // The component is sanitized again because the cut can expose a leading blank: "/opt/ tool"
    // gives " tool".
    if (entry.name.empty()) entry.name = sanitize_process_text(final_component(path));
    if (entry.name.empty()) entry.name = "<unknown>";
    // The move must follow the name fallback, which still reads path. An empty path leaves the
    // field unset.
    if (!path.empty()) entry.executable_path = std::move(path);
    std::vector<std::string> cleaned;
    cleaned.reserve(record.arguments.size());
    // Cleaning comes before joining, so a blank made from a control character counts as white
    // space when quoting is decided.
    for (const std::string& argument : record.arguments) cleaned.push_back(sanitize_process_text(utf8_lossy(argument)));
    entry.command_line = process_command_line(cleaned);
    return entry;
}

}  // namespace

std::string sanitize_process_text(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kMaxProcessTextBytes));
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCodePoint d = decode_utf8(text, i);
        // A control character is measured as the one blank that replaces it, though it may take
        // two bytes in the input.
        if (out.size() + (is_control(d.code_point) ? 1 : d.length) > kMaxProcessTextBytes) break;
        if (is_control(d.code_point)) out += ' ';
        else out.append(text.substr(i, d.length));
        i += d.length;
    }
    // Trimming after the replacement also removes blanks that came from control characters at the
    // ends.
    return std::string(trim_white_space(out));
}

std::optional<std::string> process_command_line(std::span<const std::string> arguments) {
    std::string out;
    bool added = false;
    for (const std::string& argument : arguments) {
        // Empty arguments are skipped, so a list of nothing else yields nullopt, not an empty
        // line.
        if (argument.empty()) continue;
        if (out.size() >= kMaxProcessTextBytes) break;
        const std::size_t before = out.size();
        const bool more = append_argument(out, argument);
        added = added || out.size() > before;
        if (!more) break;
    }
    if (!added) return std::nullopt;
    return out;
}

std::expected<ProcessList, std::string> list_processes_in(std::span<const platform::ProcessRecord> table,
                                                          std::uint32_t own_pid,
                                                          const std::function<bool()>& cancelled) {
    ProcessList list;
    // Asked before the empty check, so a cancelled call returns an empty list instead of an error.
    if (cancelled()) return list;
    if (table.empty()) return std::unexpected("process listing returned no processes");
    for (const platform::ProcessRecord& record : table) {
        // Stopping here keeps the entries gathered so far; they are still sorted and returned.
        if (cancelled()) break;
        if (record.pid == 0 || record.pid == own_pid) continue;
        // The walk continues past the limit to count the rest: 5000 eligible records give 4096
        // entries and 904 omitted. The limit applies in table order, before sorting.
        if (list.entries.size() >= kMaxListedProcesses) {
            ++list.omitted;
            continue;
        }
        list.entries.push_back(entry_of(record));
    }
    std::stable_sort(list.entries.begin(), list.entries.end(), name_less);
    return list;
}

std::expected<ProcessList, std::string> list_processes(const std::function<bool()>& cancelled) {
    const std::vector<platform::ProcessRecord> table = platform::read_process_table();
    return list_processes_in(table, static_cast<std::uint32_t>(platform::current_process_id()), cancelled);
}

void list_processes_worker(PickerJobSender<ProcessEntry>& sender) {
    auto list = list_processes([&] { return sender.cancelled(); });
    if (!list) {
        sender.send_failed(std::move(list.error()));
        return;
    }
    std::vector<ProcessEntry>& entries = list->entries;
    // 300 entries go out as batches of 128, 128 and 44, their strings moved rather than copied.
    for (std::size_t at = 0; at < entries.size(); at += kProcessBatchSize) {
        const std::size_t end = std::min(entries.size(), at + kProcessBatchSize);
        std::vector<ProcessEntry> batch(std::make_move_iterator(entries.begin() + at),
                                        std::make_move_iterator(entries.begin() + end));
        // A refused batch ends the worker without a Done message.
        if (!sender.send_batch(std::move(batch))) return;
    }
    sender.send_done(list->omitted);
}

PickerWorkerHandle<ProcessEntry> spawn_process_list_worker(std::uint64_t generation) {
    return spawn_picker_job<ProcessEntry>(generation, list_processes_worker);
}

// The width is a minimum: pid 42 gets five leading blanks, and a pid of more than 7 digits is
// shown whole.
std::string process_entry_first_part(const ProcessEntry& entry) { return fmt::format("{:>7}  {}", entry.pid, entry.name); }

std::string process_entry_second_part(const ProcessEntry& entry) {
    if (entry.command_line) return *entry.command_line;
    if (!entry.executable_path) return "[command line unavailable]";
    return "[command line unavailable] " + *entry.executable_path;
}

std::string process_entry_match_text(const ProcessEntry& entry) {
    return process_entry_first_part(entry) + "  " + process_entry_second_part(entry);
}

}  // namespace nembra::core
