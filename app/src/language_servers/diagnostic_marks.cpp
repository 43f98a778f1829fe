/*
 * Turns a buffer's diagnostics into marks sorted by line and keeps them between frames.
 * DiagnosticMarkCache::marks compares the manager's revision and the buffer's version with the
 * kept ones, calls build_diagnostic_marks when either moved, and returns the kept result.
 * marks_on_lines cuts a line range out of such a list by binary search, which relies on the sort.
 */
#include "app/src/language_servers/diagnostic_marks.hpp"

#include <algorithm>

namespace nembra::app {

BufferDiagnosticMarks build_diagnostic_marks(std::span<const core::Diagnostic> diagnostics,
                                             std::span<const std::uint64_t> start_lines) {
    BufferDiagnosticMarks out;
    // Should the two lists differ in length, the unmatched tail is left out rather than read past
    // the end.
    const std::size_t n = std::min(diagnostics.size(), start_lines.size());
    out.marks.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto severity = diagnostics[i].severity;
        DiagnosticMark mark{start_lines[i], std::nullopt};
        // Only the four severities the protocol defines draw anything.
        if (severity && *severity >= 1 && *severity <= 4) mark.severity = static_cast<std::int32_t>(*severity);
        out.marks.push_back(mark);
    }
    std::ranges::stable_sort(out.marks, {}, &DiagnosticMark::start_line);
    out.counts = count_diagnostics(out.marks);
    return out;
}

std::span<const DiagnosticMark> marks_on_lines(std::span<const DiagnosticMark> by_line, std::uint64_t first,
                                               std::uint64_t end) {
    auto from = std::ranges::lower_bound(by_line, first, {}, &DiagnosticMark::start_line);
    auto to = std::ranges::lower_bound(from, by_line.end(), end, {}, &DiagnosticMark::start_line);
    return {from, to};
}

const BufferDiagnosticMarks& DiagnosticMarkCache::marks(const core::LspManager& manager, const core::Buffer& buffer) {
    if (revision_ != manager.diagnostics_revision) {
        entries_.clear();
        revision_ = manager.diagnostics_revision;
    }
    auto [it, inserted] = entries_.try_emplace(buffer.id());
    Entry& entry = it->second;
    // A new entry must be built even when the buffer's version is 0, which equals the Entry
    // default.
    if (inserted || entry.buffer_version != buffer.version()) {
        entry.buffer_version = buffer.version();
        const auto* list = core::buffer_diagnostics(manager, buffer.id());
        entry.marks = list ? build_diagnostic_marks(*list, core::diagnostic_start_lines(manager, buffer))
                           : BufferDiagnosticMarks{};
    }
    return entry.marks;
}

}  // namespace nembra::app
