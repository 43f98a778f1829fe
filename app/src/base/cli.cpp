/*
 * Turns the command line into a run or version command, or into an error whose text quotes the
 * offending argument in printable form. Parsing is a single pass from left to right that stops at
 * the first error, so the order of the arguments matters. It doesn't touch the file system; a
 * relative operand is made into a full path separately, against a base given by the caller.
 */
#include "app/src/base/cli.hpp"

#include <charconv>
#include <fmt/format.h>
#include <utf8proc.h>

#include "core/src/path_display.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

bool is_printable(utf8proc_int32_t c) {
    if (c == ' ') return true;
    switch (utf8proc_category(c)) {
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_ZS: return false;
        default: return true;
    }
}

bool is_grapheme_extend(utf8proc_int32_t c) {
    return utf8proc_get_property(c)->boundclass == UTF8PROC_BOUNDCLASS_EXTEND;
}

// Accepts plain decimal digits from 1 up to the largest 64-bit value. "007" gives 7, while "0",
// "+5", "5x" and "18446744073709551616" are refused. The error keeps the raw argument for the
// message.
std::expected<uint64_t, CliError> parse_goto_line(std::string_view raw) {
    auto invalid = std::unexpected(CliError{CliErrorKind::InvalidGotoLine, std::string(raw)});
    if (raw.empty()) return invalid;
    for (char c : raw)
        if (c < '0' || c > '9') return invalid;
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    if (ec != std::errc() || end != raw.data() + raw.size() || value == 0) return invalid;
    return value;
}

}  // namespace

// Walks the bytes one code point at a time and escapes whatever would be invisible or ambiguous:
// a"b becomes "a\"b", and a lone byte ff becomes \xff.
std::string quote_argument(std::string_view raw) {
    std::string out = "\"";
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(raw.data());
    utf8proc_ssize_t pos = 0;
    const auto len = static_cast<utf8proc_ssize_t>(raw.size());
    while (pos < len) {
        utf8proc_int32_t c = -1;
        utf8proc_ssize_t n = utf8proc_iterate(bytes + pos, len - pos, &c);
        if (n <= 0 || c < 0) {
            // Not Unicode: POSIX arguments are bytes, so show the byte itself.
            out += fmt::format("\\x{:02x}", static_cast<unsigned>(bytes[pos]));
            // Skips just the one bad byte, so decoding picks up again at the next and valid text
            // after it stays readable.
            ++pos;
            continue;
        }
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case 0: out += "\\0"; break;
            default:
                if (!is_printable(c) || is_grapheme_extend(c))
                    out += fmt::format("\\u{{{:x}}}", static_cast<uint32_t>(c));
                else
                    out.append(raw.substr(static_cast<size_t>(pos), static_cast<size_t>(n)));
        }
        pos += n;
    }
    out += '"';
    return out;
}

std::string CliError::text() const {
    switch (kind) {
        case CliErrorKind::MissingGotoLine: return "--goto requires a line number";
        case CliErrorKind::InvalidGotoLine:
            return fmt::format("invalid --goto line {}: expected a positive decimal number fitting usize",
                               quote_argument(argument));
        case CliErrorKind::MissingOperand: return "expected one file operand";
        case CliErrorKind::DuplicateGoto: return "--goto may only be specified once";
        case CliErrorKind::GotoAfterOperand: return "--goto must precede the file operand";
        case CliErrorKind::UnsupportedOption:
            return fmt::format("unsupported option {}", quote_argument(argument));
        case CliErrorKind::ExtraOperand:
            return fmt::format("unexpected extra operand {}: only one path is supported",
                               quote_argument(argument));
        case CliErrorKind::VersionNotAlone: return "--version must be used without other arguments";
        case CliErrorKind::GotoRequiresFile:
            return fmt::format("--goto requires a file, not a directory: {}", quote_argument(argument));
    }
    return {};
}

// An empty argument list is valid and gives a run without operand or line.
std::expected<CliCommand, CliError> parse_command_line(std::span<const std::string_view> args) {
    CliRun run;
    bool literal = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // After the first "--" each argument is an operand: `-- --version` opens a file of that
        // name, and a second "--" is itself a path.
        if (!literal) {
            if (arg == "--") {
                literal = true;
                continue;
            }
            if (arg == "--goto") {
                // Tested before the operand, so `--goto 1 f --goto 2` is reported as a duplicate,
                // not as a misplaced option.
                if (run.goto_line) return std::unexpected(CliError{CliErrorKind::DuplicateGoto, {}});
                if (run.operand) return std::unexpected(CliError{CliErrorKind::GotoAfterOperand, {}});
                if (i + 1 >= args.size())
                    return std::unexpected(CliError{CliErrorKind::MissingGotoLine, {}});
                // Consumes the next argument whatever it looks like: in `--goto -- f` the "--" is
                // taken as the line and refused as invalid.
                auto line = parse_goto_line(args[++i]);
                if (!line) return std::unexpected(line.error());
                run.goto_line = *line;
                continue;
            }
            if (arg == "--version") {
                // Both directions are covered: something accepted earlier, or at least one
                // argument still to come.
                if (run.operand || run.goto_line || i + 1 < args.size())
                    return std::unexpected(CliError{CliErrorKind::VersionNotAlone, {}});
                return CliVersion{};
            }
            // The emptiness test guards `front()`; an empty argument goes on as an operand. A
            // single "-" counts as an unsupported option.
            if (!arg.empty() && arg.front() == '-')
                return std::unexpected(CliError{CliErrorKind::UnsupportedOption, std::string(arg)});
        }
        if (run.operand)
            return std::unexpected(CliError{CliErrorKind::ExtraOperand, std::string(arg)});
        run.operand = std::string(arg);
    }
    // `--goto 5` or a bare "--" announces a file that never came. With neither seen, a missing
    // operand is fine.
    if (!run.operand && (run.goto_line || literal))
        return std::unexpected(CliError{CliErrorKind::MissingOperand, {}});
    return run;
}

std::string_view usage_text() {
    return "Usage: nembra\n"
           "       nembra <path>\n"
           "       nembra -- <path>\n"
           "       nembra --version\n"
           "       nembra --goto <line> [--] <file>\n"
           "\n"
           "<line> must be a positive, 1-based decimal source-line number.\n"
           "Use -- before literal paths beginning with a dash.";
}

// An absolute path ignores the base; a relative one is joined to it, so "a.txt" with base "/work"
// gives "/work/a.txt".
std::filesystem::path resolve_cli_path(const std::filesystem::path& path,
                                       const std::filesystem::path& base) {
    // A verbatim path (`\\?\C:\x`) is absolute where `\` separates, though the library does
    // not read it so: taken without its prefix, it is never joined onto the base.
    const bool windows_forms = platform::path_separators.find('\\') != std::string_view::npos;
    const std::filesystem::path plain = windows_forms ? core::strip_verbatim_prefix(path) : path;
    std::filesystem::path joined = plain.is_absolute() ? plain : base / path;
    // Applied to the joined path as well, since a prefix can also come in with the base.
    return core::strip_verbatim_prefix(joined);
}

}  // namespace nembra::app
