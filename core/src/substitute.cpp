#include "core/src/substitute.hpp"

#include <algorithm>
#include <charconv>

#include "core/src/operator.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/text_metrics.hpp"

namespace nembra::core {

namespace {

bool is_name_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A group by number (all digits) or by name; nothing when the pattern has no such group.
std::optional<uint32_t> resolve_group(std::string_view name, const Regex& regex) {
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        uint32_t n = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
        if (ec != std::errc() || n > regex.capture_count()) return std::nullopt;
        return n;
    }
    if (name.empty()) return std::nullopt;
    return regex.group_number(name);
}

}  // namespace

ReplacementTemplate::ReplacementTemplate(std::string_view text, const Regex& regex) {
    auto literal = [&](std::string_view s) {
        if (pieces_.empty() || pieces_.back().group != kLiteral) pieces_.emplace_back();
        pieces_.back().literal += s;
    };
    auto reference = [&](std::string_view name) {
        // A missing group inserts nothing, so it leaves no piece.
        if (auto g = resolve_group(name, regex)) pieces_.push_back({*g, {}});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t dollar = text.find('$', i);
        if (dollar == std::string_view::npos) {
            literal(text.substr(i));
            break;
        }
        literal(text.substr(i, dollar - i));
        std::size_t at = dollar + 1;
        if (at < text.size() && text[at] == '$') {
            literal("$");
            i = at + 1;
        } else if (at < text.size() && text[at] == '{') {
            std::size_t close = text.find('}', at + 1);
            if (close == std::string_view::npos) {
                literal("$");
                i = at;
            } else {
                reference(text.substr(at + 1, close - at - 1));
                i = close + 1;
            }
        } else {
            std::size_t end = at;
            while (end < text.size() && is_name_char(text[end])) ++end;
            if (end == at) literal("$");
            else reference(text.substr(at, end - at));
            i = end;
        }
    }
}

void ReplacementTemplate::expand(const RegexMatcher& matcher, std::string_view subject, std::string& out) const {
    for (const Piece& p : pieces_) {
        if (p.group == kLiteral) {
            out += p.literal;
        } else if (auto g = matcher.group(p.group)) {
            out.append(subject.substr(g->first, g->second - g->first));
        }
    }
}

namespace {

// The text of lines [first_line, end_line) read whole, and where it starts in the buffer.
struct LineSpan {
    std::string text;
    uint64_t start = 0;
};

// Hands each changed line to `keep(line, count, content start, content end, new text)`, in
// order, with content offsets into `span.text`. The lines are read in one piece and split
// here, so that a whole-buffer substitution walks the text once instead of looking up every
// line in the tree.
template <class Keep>
std::expected<void, RegexError> collect(const Buffer& buffer, uint64_t first_line, uint64_t end_line,
                                        const Regex& regex, std::string_view replacement, bool global,
                                        std::optional<std::chrono::nanoseconds> time_budget, LineSpan& span,
                                        Keep&& keep) {
    RegexMatcher matcher(regex);
    if (time_budget) matcher.set_time_budget(*time_budget);
    // Without a dollar sign the template is a single literal, which is what a plain text means.
    ReplacementTemplate tmpl(replacement, regex);

    end_line = std::min(end_line, buffer.len_lines());
    if (first_line >= end_line) return {};
    end_line = last_text_line(buffer, first_line, end_line - 1) + 1;
    span.start = buffer.line_to_byte(first_line);
    span.text.clear();
    ChunkReader(buffer.chunks()).append(span.start, buffer.line_to_byte(end_line), span.text);
    const char* text = span.text.data();
    const std::size_t size = span.text.size();

    std::string result;
    std::size_t line_start = 0;
    for (uint64_t l = first_line; l < end_line; ++l) {
        const std::size_t next = next_line_start(text, size, line_start);
        // The content ends before a closing LF or CR LF; any other break stays part of it.
        std::size_t content_end = next;
        if (content_end > line_start && text[content_end - 1] == '\n') {
            --content_end;
            if (content_end > line_start && text[content_end - 1] == '\r') --content_end;
        }
        const std::string_view line(text + line_start, content_end - line_start);
        const std::size_t content_start = line_start;
        line_start = next;

        RegexMatchWalk walk(matcher, line);
        result.clear();
        uint64_t count = 0;
        std::size_t copied = 0;
        for (;;) {
            auto m = walk.next();
            if (!m) return std::unexpected(m.error());
            if (!*m) break;
            auto [ms, me] = **m;
            if (global || count == 0) {
                result.append(line, copied, ms - copied);
                tmpl.expand(matcher, line, result);
                copied = me;
            }
            ++count;
            if (!global) break;
        }
        if (count == 0) continue;
        result.append(line, copied);
        if (result == line) continue;
        keep(l, count, content_start, content_end, std::string_view(result));
    }
    return {};
}

}  // namespace

std::expected<std::vector<LineSubstitution>, RegexError> collect_line_substitutions(
    const Buffer& buffer, uint64_t first_line, uint64_t end_line, std::string_view pattern,
    std::string_view replacement, bool global) {
    auto regex = Regex::compile(pattern);
    if (!regex) return std::unexpected(regex.error());
    return collect_line_substitutions(buffer, first_line, end_line, *regex, replacement, global);
}

std::expected<std::vector<LineSubstitution>, RegexError> collect_line_substitutions(
    const Buffer& buffer, uint64_t first_line, uint64_t end_line, const Regex& regex,
    std::string_view replacement, bool global, std::optional<std::chrono::nanoseconds> time_budget) {
    std::vector<LineSubstitution> out;
    LineSpan span;
    auto done = collect(buffer, first_line, end_line, regex, replacement, global, time_budget, span,
                        [&](uint64_t line, uint64_t count, std::size_t, std::size_t, std::string_view text) {
                            out.push_back({line, count, std::string(text)});
                        });
    if (!done) return std::unexpected(done.error());
    return out;
}

std::expected<SubstituteSummary, RegexError> substitute_lines(Buffer& buffer, uint64_t first_line,
                                                              uint64_t end_line, std::string_view pattern,
                                                              std::string_view replacement, bool global) {
    auto regex = Regex::compile(pattern);
    if (!regex) return std::unexpected(regex.error());
    // The new text from the first changed line to the last is built in one pass, the lines in
    // between copied along, and replaces the old one in a single edit: one change to the tree,
    // one undo record and one syntax edit, however many lines change.
    LineSpan span;
    std::string text;
    std::optional<std::size_t> first_changed;
    std::size_t copied = 0;
    SubstituteSummary summary;
    auto done = collect(buffer, first_line, end_line, *regex, replacement, global, std::nullopt, span,
                        [&](uint64_t line, uint64_t count, std::size_t start, std::size_t end, std::string_view with) {
                            if (!first_changed) first_changed = copied = start;
                            text.append(span.text, copied, start - copied);
                            text += with;
                            copied = end;
                            summary.substitution_count += count;
                            summary.last_line = line;
                            ++summary.line_count;
                        });
    if (!done) return std::unexpected(done.error());
    if (!first_changed) return SubstituteSummary{};
    const uint64_t start = span.start + *first_changed, end = span.start + copied;
    std::string().swap(span.text);  // freed before the edit copies the old text for undo

    SyntaxBatch batch(buffer);  // one reparse for the whole command
    bool opened = !buffer.undo().group_open();
    buffer.begin_undo_group();
    buffer.replace_text_range(start, end, text);
    if (opened) buffer.end_undo_group();
    summary.changed = true;
    return summary;
}

}  // namespace nembra::core
