/*
 * Turns the file-operation enums and errors into fixed words and display text, and derives an
 * operation's kind from its request. The functions keep no state, and the name functions return
 * views of string literals, which stay valid for the whole run.
 */
#include "core/src/fs_ops/fs_op_types.hpp"

#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

std::string_view fs_op_kind_name(FsOpKind kind) {
    switch (kind) {
        case FsOpKind::Create: return "Create";
        case FsOpKind::Rename: return "Rename";
        case FsOpKind::Copy: return "Copy";
        case FsOpKind::Delete: return "Delete";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new enumerator has no case.
    return "Create";
}

// The cast relies on the variant's alternatives standing in the same order as the enumerators:
// `FsOpDelete` is alternative 3 and `FsOpKind::Delete` is 3. Reorder both together.
FsOpKind fs_op_request_kind(const FsOpRequest& request) { return static_cast<FsOpKind>(request.index()); }

std::string_view fs_op_phase_text(FsOpPhase phase) {
    switch (phase) {
        case FsOpPhase::Planning: return "Planning";
        case FsOpPhase::Creating: return "Creating";
        case FsOpPhase::Renaming: return "Renaming";
        case FsOpPhase::Copying: return "Copying";
        case FsOpPhase::Deleting: return "Deleting";
        case FsOpPhase::CleaningUp: return "Cleaning up";
    }
    return "Planning";
}

std::string_view fs_op_item_status_word(FsOpItemStatus status) {
    switch (status) {
        case FsOpItemStatus::Completed: return "completed";
        case FsOpItemStatus::Skipped: return "skipped";
        case FsOpItemStatus::Failed: return "failed";
        case FsOpItemStatus::Partial: return "partial";
        case FsOpItemStatus::Unstarted: return "unstarted";
    }
    return "completed";
}

std::string_view fs_op_overall_word(FsOpOverallStatus status) {
    switch (status) {
        case FsOpOverallStatus::Complete: return "complete";
        case FsOpOverallStatus::Partial: return "partial";
        case FsOpOverallStatus::Failed: return "failed";
        case FsOpOverallStatus::Cancelled: return "cancelled";
    }
    return "complete";
}

// `other_path` is not printed, so two-path errors show only the first path.
std::string fmt_fs_op_error(const FsOpError& error) {
    if (!error.path) return error.message;
    return utf8_lossy(platform::path_text(*error.path)) + ": " + error.message;
}

}  // namespace nembra::core
