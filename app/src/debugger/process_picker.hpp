#pragma once
// The process picker: the attach list of a debug profile that names no process, two rows per
// process (identifier and name, then the command line), filled by a worker as it reads /proc.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/src/keys/keys.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/picker/process_list.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// A listed process with its match text, which the picker needs to outlive the scoring.
struct ProcessRow {
    core::ProcessEntry entry;
    std::string match_text;
    std::size_t first_part_chars = 0;  // where the second row's text starts in the match text, minus two
};

struct ProcessPickerState {
    std::optional<core::PickerWorkerHandle<core::ProcessEntry>> worker;
    core::Picker<ProcessRow> picker;
    std::string profile_name;  // the attach profile that asked for a process
    core::SearchStatus status;
    std::uint64_t generation = 1;  // the job is never restarted
};

struct ProcessPick {
    std::string profile_name;
    std::string name;
    std::uint32_t pid = 0;
    friend bool operator==(const ProcessPick&, const ProcessPick&) = default;
};

ProcessRow process_row(core::ProcessEntry entry);
ProcessPickerState open_process_picker(std::string profile_name);
void drain_process_list_results(ProcessPickerState& state);
// Entries shown at once: two rows each in the list panel.
std::size_t process_picker_page(std::uint16_t list_rows);
void render_process_picker(tui::Frame& frame, core::Rect area, const ProcessPickerState& state, const Theme& theme);
// Enter gives the pick of the highlighted entry; Enter and Esc close the picker and cancel its
// job; the mode goes back to Normal whenever the picker is closed.
std::optional<ProcessPick> handle_process_picker_key(const tui::KeyEvent& key, Mode& mode,
                                                     std::optional<ProcessPickerState>& state, std::size_t page);

}  // namespace nembra::app
