#include "platform/src/command_line.hpp"

namespace nembra::platform {
namespace {

void append_argument(std::string& line, std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        line += arg;
        return;
    }
    // Inside quotes, backslashes are literal unless they come before a double quote: there 2n
    // of them stand for n, and 2n + 1 for n and a literal quote.
    line += '"';
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') backslashes = backslashes * 2 + 1;
        line.append(backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');  // before the closing quote
    line += '"';
}

}  // namespace

std::string windows_command_line(std::string_view program, std::span<const std::string> args) {
    // The program name is split by a rule of its own: up to the next quote, backslashes and all.
    std::string line = "\"";
    line += program;
    line += '"';
    for (const std::string& arg : args) {
        line += ' ';
        append_argument(line, arg);
    }
    return line;
}

}  // namespace nembra::platform
