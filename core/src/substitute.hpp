#pragma once
// Line-by-line regular-expression substitution (`:s`). Each line's content, without its line
// ending, is searched by itself, so a match never spans a line break and `^` and `$` anchor at
// the line's ends. A whole substitution is one undo step.
//
// A replacement holding a dollar sign is a template: `$name` or `${name}` inserts a group by
// number or name (unbraced, the name is the longest run of ASCII letters, digits and
// underscores), `$$` inserts one dollar sign, a group that does not exist or took no part
// inserts nothing, and a dollar sign that starts no reference is copied as it is.

#include <chrono>
#include <cstdint>
#include <optional>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/regex.hpp"

namespace nembra::core {

// A replacement text parsed once against a pattern's groups.
class ReplacementTemplate {
public:
    ReplacementTemplate(std::string_view replacement, const Regex& regex);
    // Appends the replacement for the matcher's current match in `subject`.
    void expand(const RegexMatcher& matcher, std::string_view subject, std::string& out) const;

private:
    static constexpr uint32_t kLiteral = UINT32_MAX;
    struct Piece {
        uint32_t group = kLiteral;  // or the literal text below
        std::string literal;
    };
    std::vector<Piece> pieces_;
};

struct LineSubstitution {
    uint64_t line = 0;
    uint64_t count = 0;  // matches in the line when global, else 1
    std::string new_text;  // line ending excluded
    bool operator==(const LineSubstitution&) const = default;
};

struct SubstituteSummary {
    bool changed = false;
    uint64_t last_line = 0;
    uint64_t substitution_count = 0;
    uint64_t line_count = 0;
    bool operator==(const SubstituteSummary&) const = default;
};

// The lines in [first_line, end_line) whose text the substitution changes, in line order.
// Lines past the last are ignored, and so is the empty line after a final line break when the
// range holds lines of text too (`last_text_line`): "^" and "$" match there, but a whole-buffer
// substitution must not turn it into text.
std::expected<std::vector<LineSubstitution>, RegexError> collect_line_substitutions(
    const Buffer& buffer, uint64_t first_line, uint64_t end_line, std::string_view pattern,
    std::string_view replacement, bool global);

// `time_budget` replaces the matcher's default budget (the live preview gives up sooner).
std::expected<std::vector<LineSubstitution>, RegexError> collect_line_substitutions(
    const Buffer& buffer, uint64_t first_line, uint64_t end_line, const Regex& regex,
    std::string_view replacement, bool global, std::optional<std::chrono::nanoseconds> time_budget = std::nullopt);

// Applies `collect_line_substitutions` as one undo step; on an error the buffer is untouched.
std::expected<SubstituteSummary, RegexError> substitute_lines(Buffer& buffer, uint64_t first_line,
                                                              uint64_t end_line, std::string_view pattern,
                                                              std::string_view replacement, bool global);

}  // namespace nembra::core
