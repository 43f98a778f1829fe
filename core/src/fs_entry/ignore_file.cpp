/*
 * Parses the text of an ignore file into patterns and decides by them whether a path is ignored.
 * Parsing does the work that need not be repeated: it strips the markers from each line, records
 * them as flags and measures the literal start of the glob. Matching uses these to settle simple
 * patterns by plain comparison and calls wildmatch only for the others. Patterns stay in file
 * order, because the last one that matches decides.
 */
#include "core/src/fs_entry/ignore_file.hpp"

#include "core/src/fs_entry/wildmatch.hpp"

namespace nembra::core {
namespace {

bool is_special(char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

// Cuts trailing blanks, keeping one escaped by a backslash.
std::string_view trim_trailing_spaces(std::string_view s) {
    // Start of the current run of blanks, or npos outside one. In "a  b  " the run at 1 is
    // forgotten at 'b' and the run at 4 is cut, which leaves "a  b".
    size_t last_space = std::string_view::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ' ') {
            if (last_space == std::string_view::npos) last_space = i;
        } else if (s[i] == '\\') {
            if (++i == s.size()) return s;
            last_space = std::string_view::npos;
        } else {
            last_space = std::string_view::npos;
        }
    }
    return last_space == std::string_view::npos ? s : s.substr(0, last_space);
}

bool matches(const IgnorePattern& p, std::string_view path, bool is_dir) {
    if (p.directory_only && !is_dir) return false;
    const std::string_view glob = p.glob;
    if (p.basename) {
        const size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (p.literal_prefix == glob.size()) return name == glob;
        // For "*.o" the name only has to end in ".o"; the star may stand for nothing, so ".o"
        // itself matches.
        if (p.ends_with) return name.size() >= glob.size() - 1 && name.ends_with(glob.substr(1));
        return wildmatch(glob, name, false);
    }
    // The literal start is compared first and the rest globbed on its own, as git does (which
    // lets a "**" right after the literal part cross slashes).
    const size_t prefix = p.literal_prefix;
    if (prefix > path.size() || path.substr(0, prefix) != glob.substr(0, prefix)) return false;
    if (prefix == glob.size()) return path.size() == prefix;
    return wildmatch(glob.substr(prefix), path.substr(prefix), true);
}

}  // namespace

// Writes `out` only when it returns true. As an example, "!/build/" becomes negative and
// directory_only, is not a basename pattern, and has the glob "build" with a literal prefix of 5.
bool parse_ignore_line(std::string_view line, uint32_t line_number, IgnorePattern& out) {
    if (const size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    // Must come before the blanks are trimmed, or the carriage return would shield the blanks in
    // front of it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') return false;
    line = trim_trailing_spaces(line);
    if (line.empty()) return false;
    IgnorePattern p{};
    p.line = line_number;
    if (line.front() == '!') {
        p.negative = true;
        line.remove_prefix(1);
    }
    if (!line.empty() && line.back() == '/') {
        p.directory_only = true;
        line.remove_suffix(1);
    }
    // Tested between the two slash removals: "build/" has lost its slash and matches by name at
    // any depth, while "/build" still has its own and is tied to the top.
    p.basename = line.find('/') == std::string_view::npos;
    if (!line.empty() && line.front() == '/') line.remove_prefix(1);
    p.glob = std::string(line);
    size_t prefix = 0;
    while (prefix < line.size() && !is_special(line[prefix])) ++prefix;
    p.literal_prefix = static_cast<uint32_t>(prefix);
    // A star followed by plain characters needs only a suffix test. A lone "*" qualifies too, with
    // an empty suffix that fits every name.
    if (line.size() >= 1 && line.front() == '*') {
        bool rest_plain = true;
        for (char c : line.substr(1)) rest_plain = rest_plain && !is_special(c);
        p.ends_with = rest_plain;
    }
    out = std::move(p);
    return true;
}

IgnoreFile IgnoreFile::parse(std::string_view contents) {
    IgnoreFile file;
    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
    uint32_t line_number = 0;
    while (!contents.empty()) {
        const size_t nl = contents.find('\n');
        std::string_view line = contents.substr(0, nl);
        contents = nl == std::string_view::npos ? std::string_view{} : contents.substr(nl + 1);
        IgnorePattern p;
        // The number goes up for skipped lines as well, so it stays the line's place in the file,
        // counted from 1.
        if (parse_ignore_line(line, ++line_number, p)) file.patterns_.push_back(std::move(p));
    }
    return file;
}

const IgnorePattern* IgnoreFile::deciding_pattern(std::string_view path, bool is_dir) const {
    // Runs backwards so that the last match wins: with "*.log" followed by "!keep.log", keep.log
    // meets the negative pattern first, while a.log falls through to "*.log".
    for (size_t i = patterns_.size(); i-- > 0;)
        if (matches(patterns_[i], path, is_dir)) return &patterns_[i];
    return nullptr;
}

IgnoreMatch IgnoreFile::matched(std::string_view path, bool is_dir) const {
    const IgnorePattern* p = deciding_pattern(path, is_dir);
    // None means that no pattern matched, which differs from Whitelist, where a negative pattern
    // decided.
    if (!p) return IgnoreMatch::None;
    return p->negative ? IgnoreMatch::Whitelist : IgnoreMatch::Ignore;
}

}  // namespace nembra::core
