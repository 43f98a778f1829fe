#pragma once
// The formatter service: asking it to format a buffer and whether it has a run pending for one.
// The formatting feature defines these; saving formats the buffer through them before it writes.

#include <string>

#include "app/src/editor/format_scope.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/language.hpp"

namespace nembra::app::formatting {

class FormatterExecutor;

// The run loop's formatter executor; none when formatting is not available.
FormatterExecutor* formatter_service(ServiceState& services);

// Queues a request for `buffer` (replacing and cancelling its pending one) and returns the
// status text.
std::string queue_format_request(FormatterExecutor& executor, const core::Buffer& buffer, core::Language language,
                                 FormatScope scope, bool strip_trailing_whitespace);
bool pending_format_entry(const FormatterExecutor& executor, core::BufferId buffer_id);
// Whether any formatter is configured for the language.
bool formats_language(const FormatterExecutor& executor, core::Language language);

}  // namespace nembra::app::formatting
