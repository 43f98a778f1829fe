#pragma once
// The counts of a buffer's published diagnostics by severity, as the status line shows them. The
// language servers feature defines this; the status line's mouse clicks ask it where each
// segment stands.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/view/status_line.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// None at all when no language server runs.
DiagnosticCounts buffer_diagnostic_counts(const ServiceState& services, const core::Buffer& buffer);

}  // namespace nembra::app
