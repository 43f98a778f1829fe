#pragma once
// What the panes and the status line draw of a buffer's published diagnostics: the start line
// and severity of each, sorted by line, and the error and warning counts. A server may publish
// any number of them, so the marks are built once per published list and edit, not per frame,
// and a pane takes only the few that start on its visible lines.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/src/view/pane_marks.hpp"
#include "app/src/view/status_line.hpp"
#include "core/src/buffer.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::app {

struct BufferDiagnosticMarks {
    std::vector<DiagnosticMark> marks;  // by start line; equal lines keep the published order
    DiagnosticCounts counts;
};

// `start_lines` holds the buffer line of each diagnostic, in the same order.
BufferDiagnosticMarks build_diagnostic_marks(std::span<const core::Diagnostic> diagnostics,
                                             std::span<const std::uint64_t> start_lines);

// The marks that start on lines [first, end) of marks sorted by line.
std::span<const DiagnosticMark> marks_on_lines(std::span<const DiagnosticMark> by_line, std::uint64_t first,
                                               std::uint64_t end);

// The marks of every shown buffer, rebuilt when the buffer is edited (its lines may move) and
// all forgotten whenever the manager's diagnostics change.
class DiagnosticMarkCache {
public:
    const BufferDiagnosticMarks& marks(const core::LspManager& manager, const core::Buffer& buffer);

private:
    struct Entry {
        std::uint64_t buffer_version = 0;
        BufferDiagnosticMarks marks;
    };
    std::uint64_t revision_ = 0;
    std::unordered_map<core::BufferId, Entry> entries_;  // by buffer id
};

}  // namespace nembra::app
