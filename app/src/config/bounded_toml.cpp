/*
 * Walks TOML text once, byte by byte, and stops at the first position where nesting passes
 * `kMaxTomlNesting`. The depth at a point is the sum of the current table header's segments, the
 * brackets still open and the segments of the key being read. Open brackets live in a vector
 * rather than on the call stack, so hostile depth costs the scan no recursion.
 * `parse_bounded_toml` runs this scan first and reaches `toml::parse` only when it finds nothing.
 */
#include "app/src/config/bounded_toml.hpp"

#include <string>
#include <vector>

namespace nembra::app {
namespace {

// A lexical walk that knows only what changes the depth: table headers, dotted keys, inline
// tables, arrays, strings and comments. Everything else is skipped.
class NestingScan {
public:
    explicit NestingScan(std::string_view text) : text_(text) {}

    std::optional<toml::source_position> run() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Newlines, comments, strings and headers move `pos_` themselves and `continue`, so
            // the shared advance at the bottom of the loop must not run for them.
            if (c == '\n') {
                newline();
                continue;
            }
            if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
                continue;
            } else if (c == '"' || c == '\'') {
                skip_string(c);
                continue;
            } else if (opens_.empty() && at_line_start_ && c == '[') {
                if (header()) return where_;
                continue;
            } else if (c == '.' && in_key()) {
                // Dots count only in keys, so the one in `1.5` adds nothing. Under `[a.b]` the
                // base is 2, and a key is refused at the dot that starts its 127th segment, since
                // 127 + 2 is 129.
                if (++key_segments_ + base() > kMaxTomlNesting) return here();
            } else if (c == '=') {
                in_value_ = true;
            } else if (c == '{' || (c == '[' && in_value_)) {
                // The key's segments are folded into the bracket's depth: under `[a.b]`, `c.d = {`
                // opens at 2 + 2 = 4. The count then restarts at 1 for whatever the bracket holds,
                // so each directly nested array adds one level.
                opens_.push_back({c, base() + key_segments_});
                if (opens_.back().depth > kMaxTomlNesting) return here();
                key_segments_ = 1;
                in_value_ = c == '[';
            } else if ((c == '}' || c == ']') && !opens_.empty()) {
                opens_.pop_back();
                // A closed bracket ends a value, so later dots are ignored until a comma or
                // newline starts another key.
                in_value_ = true;
            } else if (c == ',' && !opens_.empty()) {
                key_segments_ = 1;
                // After a comma an array expects another value, while an inline table expects a
                // key whose dots count again.
                in_value_ = opens_.back().bracket == '[';
            }
            // Blanks keep the line-start state, so an indented `[a]` is still read as a header and
            // not as an array.
            if (c != ' ' && c != '\t' && c != '\r') at_line_start_ = false;
            ++pos_;
            ++column_;
        }
        return std::nullopt;
    }

private:
    struct Open {
        char bracket;
        std::size_t depth;  // the levels in force inside this bracket
    };

    std::size_t base() const { return opens_.empty() ? header_depth_ : opens_.back().depth; }
    bool in_key() const { return !in_value_; }

    toml::source_position here() const {
        return {static_cast<toml::source_index>(line_), static_cast<toml::source_index>(column_)};
    }

    void newline() {
        ++pos_;
        ++line_;
        column_ = 1;
        // Inside an open bracket a newline changes only the position; otherwise a nested array
        // starting a line of a multi-line array would be taken for a table header.
        if (opens_.empty()) {
            at_line_start_ = true;
            in_value_ = false;
            key_segments_ = 1;
        }
    }

    // `[a.b]` or `[[a.b]]`: the header's segments become the base depth of the lines below.
    bool header() {
        where_ = here();
        std::size_t segments = 1;
        ++pos_;
        ++column_;
        // For `[[a.b]]` the second bracket is passed over like any other character and the loop
        // stops at the first `]`; `run` then skips both closing ones.
        while (pos_ < text_.size() && text_[pos_] != ']' && text_[pos_] != '\n') {
            const char c = text_[pos_];
            if (c == '"' || c == '\'') {
                skip_string(c);
                continue;
            }
            if (c == '.' && ++segments > kMaxTomlNesting) {
                where_ = here();
                return true;
            }
            ++pos_;
            ++column_;
        }
        // Replaces the previous header's depth instead of adding to it, because TOML headers are
        // written as full paths from the root.
        header_depth_ = segments;
        at_line_start_ = false;
        return false;
    }

    void skip_string(char quote) {
        const bool multi = text_.substr(pos_, 3) == std::string(3, quote);
        const std::size_t open = multi ? 3 : 1;
        pos_ += open;
        column_ += open;
        at_line_start_ = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Only double-quoted strings have escapes. In a single-quoted one the backslash is
            // plain text, so `'C:\'` ends at its second quote. The jump may pass the end of the
            // text, which the `<` tests of both loops allow for.
            if (quote == '"' && c == '\\') {
                pos_ += 2;
                column_ += 2;
                continue;
            }
            if (c == '\n') {
                if (!multi) return;  // an unterminated string: the parser reports it
                ++line_;
                column_ = 1;
                ++pos_;
                continue;
            }
            if (c == quote && (!multi || text_.substr(pos_, 3) == std::string(3, quote))) {
                pos_ += open;
                column_ += open;
                // A closing run of four or five quotes leaves its extra quotes inside the string.
                while (multi && pos_ < text_.size() && text_[pos_] == quote) {
                    ++pos_;
                    ++column_;
                }
                return;
            }
            ++pos_;
            ++column_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
    bool at_line_start_ = true;
    bool in_value_ = false;
    std::size_t header_depth_ = 0;
    std::size_t key_segments_ = 1;
    std::vector<Open> opens_;
    // Meaningful only after `header` has returned true.
    toml::source_position where_{};
};

}  // namespace

std::optional<toml::source_position> excessive_toml_nesting(std::string_view text) {
    return NestingScan(text).run();
}

toml::table parse_bounded_toml(std::string_view text, std::string_view source_path) {
    if (auto where = excessive_toml_nesting(text)) {
        const std::string message =
            "tables, arrays and dotted keys nest deeper than " + std::to_string(kMaxTomlNesting) + " levels";
        // Uses the parser's own exception type, so one handler covers both excessive nesting and
        // ordinary syntax errors.
        throw toml::parse_error(message.c_str(), *where, std::make_shared<const std::string>(source_path));
    }
    return toml::parse(text, source_path);
}

}  // namespace nembra::app
