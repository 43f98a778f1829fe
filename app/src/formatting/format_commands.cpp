#include "app/src/formatting/format_commands.hpp"

#include "app/src/config/language_catalog.hpp"
#include "app/src/loop/unavailable.hpp"

namespace nembra::app {

void run_format_command(const FormatCommand& command, const FormatterExecutor* executor,
                        const std::vector<core::Buffer>& buffers, bool& format_on_save,
                        std::optional<bool>& format_on_save_override, std::optional<std::string>& status) {
    if (std::holds_alternative<format_command::ToggleFormatOnSave>(command)) {
        format_on_save = !format_on_save;
        format_on_save_override = format_on_save;
        status = format_on_save ? "Format on save: Enabled" : "Format on save: Disabled";
        return;
    }
    const auto& format = std::get<format_command::Format>(command);
    if (format.buffer_index >= buffers.size()) {
        status = "Could not format: buffer is no longer open";
        return;
    }
    const core::Buffer& buffer = buffers[format.buffer_index];
    if (executor && executor->pending_format_entry(buffer.id())) {
        status = "Could not format: formatting is already in progress";
        return;
    }
    if (!buffer.path || detect_language_from_path(buffer.path->native()) == core::Language::PlainText) {
        status = "Could not format: buffer filetype is unknown";
        return;
    }
    status = executor ? executor->queue_format_request() : unavailable_feature_message("Formatting");
}

void run_format_command(RunLoopState& state, const FormatCommand& command) {
    run_format_command(command, state.formatter ? &*state.formatter : nullptr, state.buffers,
                       state.settings.format_on_save, state.remembered.ui_state.format_on_save, state.status_message);
}

}  // namespace nembra::app
