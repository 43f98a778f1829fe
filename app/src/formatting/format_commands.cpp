/*
 * Checks a formatting request, hands it to the formatter executor and writes the outcome to the
 * status message. Visual mode and the command line first turn their selection or line into a
 * FormatScope; both then go through the EditorState overload, which unpacks the state for the
 * overload that does the checks. That one looks the buffer up by id, so a request can outlive its
 * buffer and is then refused.
 */
#include "app/src/formatting/format_commands.hpp"

#include "app/src/base/language_catalog.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/format_requests.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/unavailable.hpp"
#include "app/src/editor/visual_state.hpp"
#include "app/src/formatting/formatter_executor.hpp"
#include "app/src/state/remembered_state.hpp"
#include "app/src/view/line_layout.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {

namespace {

// Every mode other than the two named here selects by character.
SelectionShape selection_shape(Mode mode) {
    switch (mode) {
        case Mode::VisualLine: return SelectionShape::Linewise;
        case Mode::VisualBlock: return SelectionShape::Blockwise;
        default: return SelectionShape::Characterwise;
    }
}

}  // namespace

void run_format_command(const FormatCommand& command, formatting::FormatterExecutor* executor,
                        const std::vector<core::Buffer>& buffers, bool& format_on_save,
                        std::optional<bool>& format_on_save_override, std::optional<std::string>& status) {
    // Both values change together: the flag takes effect now, and the override is what the UI
    // state remembers.
    if (std::holds_alternative<format_command::ToggleFormatOnSave>(command)) {
        format_on_save = !format_on_save;
        format_on_save_override = format_on_save;
        status = format_on_save ? "Format on save: Enabled" : "Format on save: Disabled";
        return;
    }
    const auto& format = std::get<format_command::Format>(command);
    const core::Buffer* found = core::buffer_for_id(buffers, format.buffer_id);
    if (!found) {
        status = "Could not format: buffer is no longer open";
        return;
    }
    const core::Buffer& buffer = *found;
    // A running job is left to finish. Queuing again would cancel it, because queue_format_request
    // drops the buffer's pending entry before anything else.
    if (executor && formatting::pending_format_entry(*executor, buffer.id())) {
        status = "Could not format: formatting is already in progress";
        return;
    }
    // The file name decides, not a syntax chosen for display.
    const core::Language language =
        buffer.path ? detect_language_from_path(platform::path_text(*buffer.path)) : core::Language::PlainText;
    if (language == core::Language::PlainText) {
        status = "Could not format: buffer filetype is unknown";
        return;
    }
    // The last argument keeps trailing white space as the formatter printed it. A missing executor
    // is reported only here, so a closed buffer or an unknown file type is named first.
    status = executor ? formatting::queue_format_request(*executor, buffer, language, format.scope, false)
                      : unavailable_feature_message("Formatting");
}

// The pointer refers into `services` and is good only while that formatter stays in place; null
// means there is none.
formatting::FormatterExecutor* formatting::formatter_service(ServiceState& services) {
    return services.formatter ? &*services.formatter : nullptr;
}

void run_format_command(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                        const FormatCommand& command) {
    run_format_command(command, formatting::formatter_service(services), editor.buffers,
                       editor.settings.format_on_save, services.remembered->ui_state.format_on_save,
                       questions.status_message);
}

void run_visual_format_command(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                               const core::Buffer& buffer,
                               const std::optional<VisualSelectionScope>& selection,
                               const std::optional<uint64_t>& line) {
    // With neither a selection nor a line the status stays as it was. When both are given, the
    // selection wins.
    if (!selection && !line) return;
    auto scope = selection ? build_selection_format_request(buffer, selection_shape(selection->kind),
                                                            selection->anchor, selection->cursor)
                           : build_current_line_format_request(buffer, *line);
    if (!scope) {
        questions.status_message = "Could not format: " + scope.error().text;
        return;
    }
    run_format_command(editor, questions, services, format_command::Format{std::move(*scope), buffer.id()});
}

void run_command_line_selection_format(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                       const VisualCommandOrigin& origin) {
    // Starting out as an error gives a closed buffer and a changed one the same message, since
    // only the branch below replaces it.
    std::expected<FormatScope, FormatRangeError> scope =
        std::unexpected(FormatRangeError{"selection changed while the command line was open"});
    const core::Buffer* buffer = core::buffer_for_id(editor.buffers, origin.buffer_id);
    // Anchor and cursor are positions in the text of the recorded version. In any other version
    // they could cover different text, so no range is built from them.
    if (buffer && buffer->version() == origin.buffer_version)
        scope = build_selection_format_request(*buffer, selection_shape(origin.mode), origin.anchor, origin.cursor);
    if (!scope) {
        questions.status_message = "Could not format selection: " + scope.error().text;
        return;
    }
    run_format_command(editor, questions, services, format_command::Format{std::move(*scope), origin.buffer_id});
}

}  // namespace nembra::app
