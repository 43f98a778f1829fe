#include "app/src/editor/buffer_search.hpp"

#include <cctype>
#include <deque>

#include "app/src/base/white_space.hpp"
#include "app/src/keys/ex_command.hpp"
#include "core/src/motion.hpp"
#include "core/src/substitute.hpp"
#include "core/src/word.hpp"

namespace nembra::app {
namespace {

// What runs on every key gives up sooner than a submitted search, so that typing a pattern that
// runs away holds each key up briefly at most; the matches drawn are decoration and get less.
constexpr std::chrono::milliseconds kLiveBudget{500};
constexpr std::chrono::milliseconds kHighlightBudget{250};

std::string_view wrap_message(bool backward) {
    return backward ? "search hit TOP, continuing at BOTTOM" : "search hit BOTTOM, continuing at TOP";
}

std::string not_found_message(std::string_view pattern) { return "E486: Pattern not found: " + std::string(pattern); }

constexpr std::string_view kNoPreviousPattern = "E35: No previous regular expression";

void return_to_start(const CommandLine& line, const core::Buffer& buffer, core::Window& window) {
    core::place_cursor_normal(window.cursor, buffer, core::ByteOffset{std::min(line.saved_cursor, buffer.len_bytes())});
    if (line.saved_viewport) core::restore_viewport(window, *line.saved_viewport);
}

// The non-empty matches nearest `around`: up to half the limit before it and the rest from it
// on, in text order. Empty matches draw nothing, and a pattern that matches everywhere would
// otherwise fill memory with one entry per byte.
std::vector<core::MatchRange> search_highlights(const core::Buffer& buffer, const core::Regex& regex,
                                                uint64_t around, core::BufferTextCache& cache) {
    core::RegexMatcher matcher(regex);
    matcher.set_time_budget(kHighlightBudget);
    core::RegexMatchWalk walk(matcher, cache.text_of(buffer));
    std::deque<core::MatchRange> before;
    std::vector<core::MatchRange> after;
    const std::size_t half = kSearchHighlightLimit / 2;
    while (after.size() < kSearchHighlightLimit - before.size()) {
        auto m = walk.next();
        if (!m) return {};
        if (!*m) break;
        const core::MatchRange r{(*m)->first, (*m)->second};
        if (r.start == r.end) continue;
        if (r.start < around) {
            before.push_back(r);
            if (before.size() > half) before.pop_front();
        } else {
            after.push_back(r);
        }
    }
    std::vector<core::MatchRange> out(before.begin(), before.end());
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

enum class SearchOutcome : uint8_t { Found, NotFound, Failed };

// Moves the cursor to the next match of a compiled pattern; the wrap message when it wrapped.
SearchOutcome move_to_next_match(const core::Buffer& buffer, core::Window& window, const core::Regex& regex,
                                 uint64_t from, bool backward, std::string& status, SearchState& search,
                                 std::optional<std::string>* error = nullptr) {
    auto next = core::find_next_regex_match(buffer, regex, from, backward, search.text);
    if (!next) {
        if (error) *error = regex_error_text(next.error());
        return SearchOutcome::Failed;
    }
    if (!*next) return SearchOutcome::NotFound;
    core::place_cursor_normal(window.cursor, buffer, core::ByteOffset{(*next)->start});
    if ((*next)->wrapped) status = wrap_message(backward);
    return SearchOutcome::Found;
}

}  // namespace

std::string regex_error_text(const core::RegexError& error) {
    std::string out;
    for (std::string_view piece : split_white_space(error.message)) {
        if (!out.empty()) out += ' ';
        out += piece;
    }
    return out;
}

std::string escape_regex(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Any ASCII character other than a letter, digit or blank may be escaped to stand for
        // itself; escaping all of them spares knowing which are special where.
        if (u < 0x80 && u > 0x20 && u != 0x7F && !std::isalnum(u)) out += '\\';
        out += c;
    }
    return out;
}

void execute_search_pattern(const CommandLine& line, const core::Buffer& buffer, core::Window& window,
                            SearchState& search) {
    search.search_matches.clear();
    if (line.input.empty()) {
        return_to_start(line, buffer, window);
        return;
    }
    const auto& regex = search.regexes.compile(line.input);
    if (!regex) {
        return_to_start(line, buffer, window);
        return;
    }
    auto next = core::find_next_regex_match(buffer, *regex, line.saved_cursor, line.prompt == '?', search.text,
                                            kLiveBudget);
    if (!next || !*next) {
        return_to_start(line, buffer, window);
        return;
    }
    core::place_cursor_normal(window.cursor, buffer, core::ByteOffset{(*next)->start});
    search.search_matches = search_highlights(buffer, *regex, (*next)->start, search.text);
}

void submit_search(const CommandLine& line, const core::Buffer& buffer, core::Window& window,
                   std::string& status, SearchState& search) {
    const bool backward = line.prompt == '?';
    std::string pattern = line.input;
    if (pattern.empty()) {
        if (!search.last_search) {
            return_to_start(line, buffer, window);
            status = kNoPreviousPattern;
            return;
        }
        pattern = search.last_search->pattern;
    }
    const auto& regex = search.regexes.compile(pattern);
    if (!regex) {
        return_to_start(line, buffer, window);
        status = "E: " + regex_error_text(regex.error());
        return;
    }
    // The run of the prompt may have left the cursor on a match; the search starts again from
    // where the prompt opened.
    std::optional<std::string> error;
    switch (move_to_next_match(buffer, window, *regex, line.saved_cursor, backward, status, search, &error)) {
    case SearchOutcome::Failed:
        // Not a "not found": the search gave up, and the pattern is not remembered.
        return_to_start(line, buffer, window);
        status = "E: " + *error;
        return;
    case SearchOutcome::NotFound:
        return_to_start(line, buffer, window);
        status = not_found_message(pattern);
        break;
    case SearchOutcome::Found:
        break;
    }
    search.last_search = LastSearch{std::move(pattern), backward};
}

void repeat_last_search(RepeatDirection direction, const core::Buffer& buffer, core::Window& window,
                        std::string& status, SearchState& search) {
    if (!search.last_search) {
        status = kNoPreviousPattern;
        return;
    }
    const LastSearch last = *search.last_search;
    const bool backward = last.backward != (direction == RepeatDirection::Reverse);
    const auto& regex = search.regexes.compile(last.pattern);
    if (!regex) return;
    std::optional<std::string> error;
    switch (move_to_next_match(buffer, window, *regex, window.cursor.byte.value(), backward, status, search, &error)) {
    case SearchOutcome::Failed:
        // A stored pattern always compiled; only a search that gave up lands here, and saying
        // so beats leaving the user to think nothing happened.
        status = "E: " + *error;
        break;
    case SearchOutcome::NotFound:
        status = not_found_message(last.pattern);
        break;
    case SearchOutcome::Found:
        break;
    }
}

void search_word_under_cursor(WordSearchDirection direction, const core::Buffer& buffer, core::Window& window,
                              std::string& status, SearchState& search) {
    const core::LineCol at = core::cursor_line_col(window.cursor, buffer);
    const auto word = core::word_under_cursor(buffer, at.line, at.col);
    if (!word) {
        status = "E348: No string under cursor";
        return;
    }
    const bool backward = direction == WordSearchDirection::Backward;
    std::string pattern = "\\b" + escape_regex(*word) + "\\b";
    const auto& regex = search.regexes.compile(pattern);
    if (!regex) return;
    std::optional<std::string> error;
    switch (move_to_next_match(buffer, window, *regex, window.cursor.byte.value(), backward, status, search, &error)) {
    case SearchOutcome::Failed:
        status = "E: " + *error;
        return;
    case SearchOutcome::NotFound:
        status = not_found_message(pattern);
        break;
    case SearchOutcome::Found:
        break;
    }
    search.last_search = LastSearch{std::move(pattern), backward};
}

void update_substitute_preview(const CommandLine& line, const core::Buffer& buffer, const core::Window& window,
                               SearchState& search) {
    search.substitute_preview.clear();
    if (line.prompt != ':') return;
    const std::string_view input = trim_white_space(line.input);
    std::optional<SubstituteCommand> command;
    uint64_t first = 0, end = buffer.len_lines();
    if (input.size() > 2 && input.starts_with("%s/")) {
        command = parse_substitute(input.substr(3), true);
    } else if (input.starts_with("s/")) {
        command = parse_substitute(input.substr(2), false);
        first = core::cursor_line_col(window.cursor, buffer).line.value();
        end = first + 1;
    }
    if (!command) return;
    const auto& regex = search.regexes.compile(command->pattern);
    if (!regex) return;
    auto lines = core::collect_line_substitutions(buffer, first, end, *regex, command->replacement, command->global,
                                                  kLiveBudget);
    if (!lines) return;
    search.substitute_preview.reserve(lines->size());
    for (core::LineSubstitution& l : *lines) search.substitute_preview.push_back({l.line, std::move(l.new_text)});
}

}  // namespace nembra::app
