#pragma once
// The external formatters: jobs queued per buffer, run as contained child processes on the
// executor's thread, and their outcomes applied by the run loop. Running formatters is not part
// of the editor yet: the executor keeps the configured tables, accepts no job and so never has
// an outcome to report.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/src/formatting/formatters.hpp"

namespace nembra::app {

enum class FormatSeverity : std::uint8_t { Info, Warning, Error };

struct FormatOutcome {
    std::size_t buffer_index = 0;
    std::optional<std::uint64_t> source_revision;
    std::string message;
    FormatSeverity severity = FormatSeverity::Info;
};

class FormatterExecutor {
public:
    FormatterExecutor(FormatterTable formatters, FormatterLists lists)
        : formatters_(std::move(formatters)), lists_(std::move(lists)) {}

    // The outcomes of jobs finished since the last call, applied to their buffers.
    std::vector<FormatOutcome> take_completed_outcomes() { return {}; }
    bool pending_format_entry(std::uint64_t) const { return false; }
    // The status text of a request to format a buffer.
    std::string queue_format_request() const {
        return "Could not queue formatting: external formatters are not available";
    }

private:
    FormatterTable formatters_;
    FormatterLists lists_;
};

}  // namespace nembra::app
