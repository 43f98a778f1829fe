/*
 * Turns each way a formatting attempt can fail into the one sentence shown to the user. The text
 * has no "Formatting failed: " in front, because the caller adds it. Double braces in the format
 * strings print a single brace, so a placeholder appears the way it is written in a template.
 */
#include "app/src/formatting/format_error.hpp"

#include <fmt/format.h>

#include "core/src/overloaded.hpp"

namespace nembra::app::formatting {
using core::Overloaded;

std::string format_error_text(const FormatError& error) {
    using namespace format_error;
    // There must be one handler for each alternative of FormatError, or the visit does not
    // compile. They must also share one return type, so each returns std::string.
    return std::visit(
        Overloaded{
            [](const NoFormatter& e) {
                std::string text = fmt::format("no configured formatter is available for {}", e.language);
                // Passed-over formatters follow in the order they were tried, as in "...for rust:
                // a (x): reason; b (y): reason". With an empty list the sentence ends after the
                // language.
                for (size_t i = 0; i < e.attempts.size(); ++i) {
                    const auto& a = e.attempts[i];
                    text += i == 0 ? ": " : "; ";
                    text += fmt::format("{} ({}): {}", a.formatter, a.command, a.reason);
                }
                return text;
            },
            [](const RequiresPath& e) {
                return fmt::format("formatter {} requires {{{}}}, but the buffer has no path", e.formatter,
                                   formatter_placeholder_name(e.placeholder));
            },
            [](const PathNotUtf8& e) {
                return fmt::format("formatter {} cannot expand {{path}} because the path is not UTF-8", e.formatter);
            },
            [](const PlaceholderUnusable& e) {
                return fmt::format("formatter {} cannot use {{{}}} for this request", e.formatter, e.placeholder);
            },
            [](const InvalidTemplate& e) {
                return fmt::format("formatter {} has an invalid argument template: {}", e.formatter, e.detail);
            },
            [](const LaunchFailed& e) {
                return fmt::format("could not launch formatter {} ({}): {}", e.formatter, e.command, e.error);
            },
            [](const IsolationFailed& e) {
                return fmt::format("could not isolate formatter {} ({}): {}", e.formatter, e.command, e.error);
            },
            [](const StageFailed& e) {
                return fmt::format("formatter {} ({}) {} failed: {}", e.formatter, e.command, e.stage, e.detail);
            },
            [](const TimedOut& e) {
                return fmt::format("formatter {} ({}) timed out after {} ms", e.formatter, e.command, e.timeout_ms);
            },
            [](const Cancelled& e) {
                // No formatter name means the request ended before a process existed. The explicit
                // std::string keeps both returns of this handler the same type.
                if (!e.formatter) return std::string("formatting request was cancelled");
                return fmt::format("formatter {} ({}) was cancelled", *e.formatter, e.command.value_or(""));
            },
            [](const ExitStatus& e) {
                std::string text = fmt::format("formatter {} ({}) exited with status {}", e.formatter, e.command, e.code);
                // Status 2 with the cut-off summary "bad token" reads "exited with status 2: bad
                // token…". The ellipsis depends only on the truncated flag, so it can also follow
                // the bare status.
                if (!e.summary.empty()) text += ": " + e.summary;
                if (e.truncated) text += "\u2026";
                return text;
            },
            [](const InvalidUtf8& e) {
                return fmt::format("formatter {} ({}) returned invalid UTF-8", e.formatter, e.command);
            },
            [](const StdoutLimit& e) {
                return fmt::format("formatter {} ({}) exceeded the {}-byte stdout limit", e.formatter, e.command,
                                   e.limit);
            },
            [](const EmptyOutput& e) {
                return fmt::format("formatter {} ({}) printed nothing for a buffer with text", e.formatter, e.command);
            },
        },
        error);
}

FormatError formatter_stage_error(std::string formatter, std::string command, std::string stage,
                                  std::string detail) {
    // StageFailed declares the stage first while this function takes it third. All four are
    // strings, so a swapped pair would compile and only garble the message.
    return format_error::StageFailed{std::move(stage), std::move(formatter), std::move(command), std::move(detail)};
}

}  // namespace nembra::app::formatting
