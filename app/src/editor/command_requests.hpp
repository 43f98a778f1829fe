#pragma once
// What the command line asks the run loop to do after a key: each slot holds at most one
// request, a newer one replacing the pending one, until the run loop carries it out.

#include <cstdint>
#include <variant>

#include "app/src/editor/format_scope.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/window_id.hpp"

namespace nembra::app {

// A quit refused because the window's buffer has unsaved changes, waiting for the dialog's key.
struct UnsavedQuitPrompt {
    core::BufferId buffer_id;
    core::WindowId window_id;
    // Asked on the way out of the editor, about any buffer: once it is saved or discarded the
    // quit goes on. Otherwise the question stands in the way of closing `window_id`.
    bool for_quit = false;
    friend bool operator==(const UnsavedQuitPrompt&, const UnsavedQuitPrompt&) = default;
};

// A save asked for by ":w", ":wq" or the dialog's s; the run loop turns it into its own save
// request once the key is handled.
struct CommandSaveRequest {
    enum class Kind : uint8_t { Write, WriteThenClose };
    Kind kind = Kind::Write;
    core::BufferId buffer_id;
    core::WindowId window_id;  // the window to close afterwards, for WriteThenClose
    friend bool operator==(const CommandSaveRequest&, const CommandSaveRequest&) = default;
};

namespace format_command {
struct Format {
    FormatScope scope;
    core::BufferId buffer_id;
    friend bool operator==(const Format&, const Format&) = default;
};
struct ToggleFormatOnSave {
    friend bool operator==(const ToggleFormatOnSave&, const ToggleFormatOnSave&) = default;
};
}  // namespace format_command

using FormatCommand = std::variant<format_command::Format, format_command::ToggleFormatOnSave>;

}  // namespace nembra::app
