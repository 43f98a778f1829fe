#include "core/src/substitute.hpp"

#include <algorithm>
#include <charconv>
#include <functional>

#include "core/src/operator.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/text_metrics.hpp"
#include "core/src/text_replacement.hpp"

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

// Lines read from the tree a block at a time into one reused buffer: a whole-buffer
// substitution walks the text once without holding a second copy of all of it.
constexpr uint64_t kLinesPerBlock = 4096;

// The text a pattern matches when it is plain text: no character the engine reads as syntax
// and no line break, so that it matches where that text stands and nowhere else.
std::optional<std::string_view> plain_text_pattern(std::string_view pattern) {
    if (pattern.empty()) return std::nullopt;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto c = static_cast<unsigned char>(pattern[i]);
        if (c < 0x20 || c == 0x7F || std::string_view("\\^$.|?*+()[]{}").find(static_cast<char>(c)) != std::string_view::npos)
            return std::nullopt;
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("\xC2\x85") || rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9"))
            return std::nullopt;  // NEL, LS, PS
    }
    return pattern;
}

// Hands each changed line to `keep(line, count, content start, content end, old text, new
// text)`, in order, with the content's byte offsets in the buffer. With the `plain` text of a pattern that
// is one, a line without it is passed over unmatched: a substring search over the block finds
// the few lines worth a regex run.
template <class Keep>
std::expected<void, RegexError> collect(const Buffer& buffer, uint64_t first_line, uint64_t end_line,
                                        const Regex& regex, std::optional<std::string_view> plain,
                                        std::string_view replacement, bool global,
                                        std::optional<std::chrono::nanoseconds> time_budget, Keep&& keep) {
    RegexMatcher matcher(regex);
    if (time_budget) matcher.set_time_budget(*time_budget);
    // Without a dollar sign the template is a single literal, which is what a plain text means.
    ReplacementTemplate tmpl(replacement, regex);
    std::optional<std::boyer_moore_horspool_searcher<std::string_view::const_iterator>> find_plain;
    if (plain) find_plain.emplace(plain->begin(), plain->end());

    end_line = std::min(end_line, buffer.len_lines());
    if (first_line >= end_line) return {};
    end_line = last_text_line(buffer, first_line, end_line - 1) + 1;
    ChunkReader reader(buffer.chunks());
    std::string block, result;
    ByteOffset block_start = buffer.line_to_byte(LineIndex{first_line});
    for (uint64_t l = first_line; l < end_line;) {
        const uint64_t block_end_line = std::min(end_line, l + kLinesPerBlock);
        const ByteOffset block_end = buffer.line_to_byte(LineIndex{block_end_line});
        block.clear();
        reader.append(block_start.value(), block_end.value(), block);
        const char* text = block.data();
        const std::size_t size = block.size();
        std::size_t line_start = 0;
        std::size_t hit = 0;  // where the plain text stands next, at or after the line
        bool hit_found = false;
        for (; l < block_end_line; ++l) {
            if (plain && (!hit_found || hit < line_start)) {
                const std::string_view rest = std::string_view(block).substr(line_start);
                const auto found = (*find_plain)(rest.begin(), rest.end()).first;
                hit_found = true;
                hit = line_start + static_cast<std::size_t>(found - rest.begin());
                if (found == rest.end()) {
                    l = block_end_line;
                    break;
                }
            }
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
            if (plain && hit >= content_start + line.size()) continue;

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
            keep(l, count, (block_start + content_start).value(), (block_start + content_end).value(), line, std::string_view(result));
        }
        block_start = block_end;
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
    auto done = collect(buffer, first_line, end_line, regex, std::nullopt, replacement, global, time_budget,
                        [&](uint64_t line, uint64_t count, uint64_t, uint64_t, std::string_view, std::string_view text) {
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
    // The new text is spliced in one pass: the chunks between the changed lines are shared with
    // the old text and only those holding a change are cut anew. It replaces the old one in a
    // single edit: one change to the tree, one undo record and one syntax edit, however many
    // lines change.
    RopeSplicer splicer(buffer.text());
    std::optional<uint64_t> first_changed;
    uint64_t last_end = 0;
    SubstituteSummary summary;
    auto done = collect(buffer, first_line, end_line, *regex, plain_text_pattern(pattern), replacement, global, std::nullopt,
                        [&](uint64_t line, uint64_t count, uint64_t start, uint64_t end, std::string_view old,
                            std::string_view with) {
                            if (!first_changed) first_changed = start;
                            // Only what differs is spliced, so that the chunk's counts change
                            // by a few bytes' measure.
                            const auto [head, tail] = common_affix_lengths(old, with);
                            splicer.replace(start + head, end - tail, with.substr(head, with.size() - head - tail));
                            last_end = end;
                            summary.substitution_count += count;
                            summary.last_line = line;
                            ++summary.line_count;
                        });
    if (!done) return std::unexpected(done.error());
    if (!first_changed) return SubstituteSummary{};

    SyntaxBatch batch(buffer);  // one reparse for the whole command
    bool opened = !buffer.undo().group_open();
    buffer.begin_undo_group();
    buffer.adopt_edited_text(ByteOffset{*first_changed}, ByteOffset{last_end}, std::move(splicer).finish());
    if (opened) buffer.end_undo_group();
    summary.changed = true;
    return summary;
}

}  // namespace nembra::core
