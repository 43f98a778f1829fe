#pragma once
// The patterns of one ignore file (.gitignore, .ignore, info/exclude, the global excludes
// file), with git's rules: blank lines and '#' comments are skipped, trailing blanks are cut
// unless escaped, '!' re-includes, a trailing '/' matches directories only, a pattern with a
// slash in it (other than a trailing one) is anchored to the file's directory, one without
// matches a name at any depth; the last matching line decides.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nembra::core {

enum class IgnoreMatch : uint8_t { None, Ignore, Whitelist };

struct IgnorePattern {
    std::string glob;        // without '!', a leading '/' or a trailing '/'
    uint32_t literal_prefix; // bytes of `glob` before its first special character
    uint32_t line;           // 1-based, for messages
    bool negative;
    bool directory_only;
    bool basename;           // no slash: matched against the last path component
    bool ends_with;          // '*' then a literal: a suffix test
};

class IgnoreFile {
public:
    IgnoreFile() = default;
    static IgnoreFile parse(std::string_view contents);

    bool empty() const { return patterns_.empty(); }
    const std::vector<IgnorePattern>& patterns() const { return patterns_; }

    // `path` is relative to the directory holding the file, '/'-separated, with no leading or
    // trailing slash. Parent directories are not looked at: callers stop at an ignored one.
    IgnoreMatch matched(std::string_view path, bool is_dir) const;
    // The deciding pattern, or null.
    const IgnorePattern* deciding_pattern(std::string_view path, bool is_dir) const;

private:
    std::vector<IgnorePattern> patterns_;
};

// One line as git reads it; false when the line holds no pattern.
bool parse_ignore_line(std::string_view line, uint32_t line_number, IgnorePattern& out);

}  // namespace nembra::core
