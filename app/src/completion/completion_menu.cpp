/*
 * Gathers completion candidates from buffer words, a language server, Copilot and the file system
 * into one ranked menu. start_completion records the cursor, prefix and buffer version, scans the
 * buffers at once and starts the slower sources; poll_completion_sources takes their answers as
 * they arrive. All candidates pass through merge_completion_candidates, which sorts, removes
 * duplicates, applies the limit and keeps the selection. Replacement ranges are byte offsets into
 * the text as it was at the start, so a menu is only good while buffer version and cursor stay the
 * same. accept_completion finally writes the selected candidate into the buffer.
 */
#include "app/src/completion/completion_menu.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/editor/copilot_completion.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/view/draw.hpp"
#include "core/src/line_run.hpp"
#include "core/src/motion.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// Serves both the typed prefix and the words collected from buffers, so the two are cut by the
// same rule. With '-' and '$' included, "line-height" is one word.
bool is_word_character(char32_t c) {
    return core::is_alphabetic(c) || core::is_number(c) || c == U'_' || c == U'$' || c == U'-';
}

// Characters that end a typed path on its left, besides white space.
bool ends_typed_path(char32_t c) {
    return core::is_white_space(c) || std::u32string_view(U"\"'(),;<=>[]`{}").find(c) != std::u32string_view::npos;
}

// Smaller sorts first. For the prefix "Fo", "Foo" gives 0, "foo" gives 1 and "bar" gives 2; an
// empty prefix puts everything in class 0.
std::uint8_t match_class(const CompletionCandidate& c, std::string_view prefix) {
    if (prefix.empty() || c.label.starts_with(prefix)) return 0;
    return starts_with_ignore_case(c.label, prefix) ? 1 : 2;
}

// Starts a directory listing when the text left of the cursor looks like a relative path. Text
// that is empty, starts with a separator, contains "://" or has a colon as its second character
// gives none, as does text without any separator. From "src/app/ma" the directory part is
// "src/app/", the name prefix "ma" and the separator '/'.
std::optional<PathCompletionRequest> start_path_request(const core::Buffer& buffer, std::uint64_t cursor,
                                                        const std::filesystem::path& root) {
    const std::uint64_t start =
        core::line_run_start_before(buffer, cursor, [](char32_t c) { return !ends_typed_path(c); });
    const std::string typed = buffer.text_range(core::ByteOffset{start}, core::ByteOffset{cursor});
    if (typed.empty() || typed.front() == '/' || typed.front() == '\\' || typed.find("://") != std::string::npos ||
        (typed.size() > 1 && typed[1] == ':'))
        return std::nullopt;
    const std::size_t last = typed.find_last_of("/\\");
    if (last == std::string::npos) return std::nullopt;

    // A typed path is taken relative to the buffer's own directory; a relative buffer path is
    // first joined to the root. Buffers without a directory use the root itself.
    std::filesystem::path base = root;
    if (buffer.path && buffer.path->has_parent_path()) {
        base = buffer.path->parent_path();
        if (base.is_relative()) base = root / base;
    }
    const std::string directory_part = typed.substr(0, last + 1);
    std::size_t from = 0;
    // Both separators split here, whichever was typed. directory_part ends in a separator, so the
    // search finds one on each round and `to + 1` is a valid step. Empty components and "." add
    // nothing, while ".." is passed on.
    while (from < directory_part.size()) {
        std::size_t to = directory_part.find_first_of("/\\", from);
        std::string component = directory_part.substr(from, to - from);
        if (!component.empty() && component != ".") base /= component;
        from = to + 1;
    }
    // The range starts at the beginning of the typed path and not at its last component, so each
    // candidate has to carry the directory part as well.
    return PathCompletionRequest{core::spawn_directory_listing_worker(base, false),
                                 directory_part,
                                 typed.substr(last + 1),
                                 typed[last],
                                 start,
                                 cursor};
}

// With "src/ma" typed, the entry "main.cpp" becomes "src/main.cpp", which replaces the whole typed
// text. A directory gets the user's own separator at its end, so completion can go on into it. The
// index follows the listing's order.
std::vector<CompletionCandidate> path_candidates(const PathCompletionRequest& request,
                                                 const core::DirectoryListing& listing) {
    std::vector<CompletionCandidate> out;
    for (const core::DirectoryListingEntry& entry : listing.entries) {
        if (!starts_with_ignore_case(entry.name, request.name_prefix)) continue;
        std::string text = request.directory_part + entry.name;
        if (entry.is_dir) text += request.separator;
        out.push_back(CompletionCandidate{text, text, std::nullopt, std::nullopt, std::nullopt, request.replace_start,
                                          request.replace_end, out.size(), CompletionSource::Path, 2});
    }
    return out;
}

// The signature after the label in a method's detail: from the first '(' at angle depth 0.
std::optional<std::string> signature_after_label(std::string_view detail, std::string_view label) {
    const std::size_t at = detail.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    int depth = 0;
    // Parentheses inside angle brackets belong to type parameters: for the label "map" in
    // "map<F(A)>(f: F)" the first '(' is at depth 1 and is skipped, and the result is "(f: F)".
    // The '>' of "->" and "=>" closes nothing, and the depth never falls below zero.
    for (std::size_t i = at + label.size(); i < detail.size(); ++i) {
        const char c = detail[i];
        if (c == '<') ++depth;
        else if (c == '>' && !(i > 0 && (detail[i - 1] == '-' || detail[i - 1] == '='))) depth = std::max(0, depth - 1);
        else if (c == '(' && depth == 0) return std::string(detail.substr(i));
    }
    return std::nullopt;
}

}  // namespace

// Kind, index, rank and the attached Copilot item are left out, so an item is still recognised
// after the list was sorted anew or when it is delivered twice at different places.
bool same_completion_identity(const CompletionCandidate& a, const CompletionCandidate& b) {
    return std::tie(a.label, a.detail, a.description, a.insert_text, a.replace_start, a.replace_end, a.source) ==
           std::tie(b.label, b.detail, b.description, b.insert_text, b.replace_start, b.replace_end, b.source);
}

// Each run of white space becomes one space, and none is written at either end: " a \n b " gives
// "a b". A gap is written only when another character follows it, and text of nothing but white
// space gives none.
std::optional<std::string> collapse_whitespace(std::string_view text) {
    std::string out;
    bool gap = false;
    for (std::size_t i = 0; i < text.size();) {
        const core::DecodedCodePoint d = core::decode_utf8(text, i);
        if (core::is_white_space(d.code_point)) {
            gap = !out.empty();
        } else {
            if (gap) out += ' ';
            gap = false;
            out.append(text.substr(i, d.length));
        }
        i += d.length;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Both strings are lowercased in full, so the comparison also holds for letters outside ASCII. An
// empty prefix matches every text.
bool starts_with_ignore_case(std::string_view text, std::string_view prefix) {
    return core::to_lower(text).starts_with(core::to_lower(prefix));
}

// The server's separate label detail comes first. Otherwise a signature is cut out of the general
// detail, but only for kinds 2, 3 and 4 and only when the label has no '(' of its own, which would
// show the parameters twice.
std::optional<std::string> completion_item_detail(const core::LspCompletionItem& item) {
    if (item.label_detail)
        if (auto collapsed = collapse_whitespace(*item.label_detail)) return collapsed;
    const bool callable = item.kind && (*item.kind == 2 || *item.kind == 3 || *item.kind == 4);
    if (!callable || !item.detail || item.label.find('(') != std::string::npos) return std::nullopt;
    auto collapsed = collapse_whitespace(*item.detail);
    if (!collapsed) return std::nullopt;
    return signature_after_label(*collapsed, item.label);
}

// Every item gets the same range, the word prefix up to the cursor, and an item without an insert
// text inserts its label. The index keeps the server's order for the later sort.
std::vector<CompletionCandidate> map_lsp_completion_items(const core::LspCompletionResponse& response,
                                                          std::uint64_t start, std::uint64_t end) {
    std::vector<CompletionCandidate> out;
    out.reserve(response.items.size());
    for (std::size_t i = 0; i < response.items.size(); ++i) {
        const core::LspCompletionItem& item = response.items[i];
        out.push_back(CompletionCandidate{
            item.label, item.insert_text.value_or(item.label), completion_item_detail(item),
            item.label_description ? collapse_whitespace(*item.label_description) : std::nullopt, item.kind, start,
            end, i, CompletionSource::LanguageServer, 1});
    }
    return out;
}

// Turns a Copilot item into a candidate, or none when it cannot be applied here. Its range must
// map exactly onto this buffer and enclose the cursor: with the cursor at byte 10, 8 to 10 is
// accepted and 11 to 12 is not. An empty insert text is refused too.
std::optional<CompletionCandidate> copilot_item_to_candidate(const core::InlineCompletionItem& item,
                                                             std::uint64_t index, const core::Buffer& buffer,
                                                             std::uint64_t cursor) {
    // An item without a range is inserted at the position asked about, the menu's cursor.
    const core::ByteOffset at{cursor};
    std::optional<core::ByteOffset> start = at, end = at;
    if (item.range) {
        start = buffer.lsp_position_to_byte_exact(item.range->start.line, item.range->start.character);
        end = buffer.lsp_position_to_byte_exact(item.range->end.line, item.range->end.character);
    }
    if (!start || !end || item.insert_text.empty() || *start > at || *end < at) return std::nullopt;
    const std::string_view text = item.insert_text;
    // The menu shows one line, so the label is the text up to the first break, and the detail
    // counts the rest: "a\nb\nc" is shown as "a" with "… (+2 lines)". Text that begins with a
    // break would leave an empty label and gets a fixed one.
    std::string label(text.substr(0, text.find('\n')));
    while (!label.empty() && label.back() == '\r') label.pop_back();
    if (label.empty()) label = "(multiline suggestion)";
    std::optional<std::string> detail;
    if (const auto breaks = std::ranges::count(text, '\n'); breaks > 0)
        detail = fmt::format("… (+{} {})", breaks, breaks == 1 ? "line" : "lines");
    // The inserted text takes on the buffer's line endings, while the item is kept as Copilot sent
    // it for the shown notice and its command. Rank 0 sorts ahead of the other sources.
    return CompletionCandidate{std::move(label), convert_line_endings(text, buffer.line_ending), std::move(detail),
                               std::nullopt, std::nullopt, start->value(), end->value(), index, CompletionSource::Copilot, 0, item};
}

// When the character before the cursor is not part of a word, the start equals the cursor and the
// prefix is empty.
std::pair<std::uint64_t, std::string> completion_word_prefix(const core::Buffer& buffer, std::uint64_t cursor) {
    const std::uint64_t start = core::line_run_start_before(buffer, cursor, is_word_character);
    return {start, buffer.text_range(core::ByteOffset{start}, core::ByteOffset{cursor})};
}

// Collects words that extend the prefix, the current buffer first so that its words are the last
// to lose out to kBufferTokenLimit, which counts over all buffers together. An empty prefix would
// match every word and so yields nothing.
std::vector<CompletionCandidate> buffer_token_candidates(std::span<const core::Buffer> buffers,
                                                         const core::Buffer& current, std::string_view prefix,
                                                         std::uint64_t start, std::uint64_t cursor) {
    std::vector<CompletionCandidate> out;
    if (prefix.empty()) return out;
    const std::string folded_prefix = core::to_lower(prefix);
    std::vector<const core::Buffer*> order{&current};
    for (const core::Buffer& b : buffers)
        if (b.id() != current.id()) order.push_back(&b);
    for (const core::Buffer* b : order) {
        // Repeats are filtered per buffer only. A word found in two buffers is added twice here
        // and reduced to one by the merge, where the current buffer's better rank wins.
        std::set<std::string> seen;
        const std::string text = b->text().to_string();
        for (std::size_t i = 0; i < text.size() && out.size() < kBufferTokenLimit;) {
            const core::DecodedCodePoint d = core::decode_utf8(text, i);
            if (!is_word_character(d.code_point)) {
                i += d.length;
                continue;
            }
            std::size_t end = i;
            while (end < text.size()) {
                const core::DecodedCodePoint w = core::decode_utf8(text, end);
                if (!is_word_character(w.code_point)) break;
                end += w.length;
            }
            std::string token = text.substr(i, end - i);
            i = end;
            // A word has to be longer than the prefix, which also keeps the word being typed from
            // being offered as its own completion.
            if (token.size() <= prefix.size() || !core::to_lower(token).starts_with(folded_prefix)) continue;
            if (!seen.insert(token).second) continue;
            out.push_back(CompletionCandidate{token, token, std::nullopt, std::nullopt, std::nullopt, start, cursor,
                                              out.size(), CompletionSource::BufferToken,
                                              static_cast<std::uint8_t>(b == &current ? 3 : 4)});
        }
        if (out.size() >= kBufferTokenLimit) break;
    }
    return out;
}

// Returns a menu when there is something to show, to wait for or to report, otherwise none. Buffer
// words are ready at once; the other sources are only started here and answered through
// poll_completion_sources.
std::optional<CompletionMenu> start_completion(std::span<const core::Buffer> buffers, const core::Buffer& buffer,
                                               std::uint64_t cursor, const CompletionContext& context) {
    cursor = std::min(cursor, buffer.len_bytes());
    auto [prefix_start, prefix] = completion_word_prefix(buffer, cursor);
    CompletionMenu menu;
    menu.prefix = prefix;
    menu.prefix_start = prefix_start;
    // Cursor, buffer id and version describe the moment the menu was opened. The run loop compares
    // them each turn to tell whether the menu is stale.
    menu.cursor = cursor;
    menu.buffer_id = buffer.id();
    menu.buffer_version = buffer.version();
    std::vector<CompletionCandidate> tokens;
    if (context.buffer_tokens) tokens = buffer_token_candidates(buffers, buffer, prefix, prefix_start, cursor);
    if (context.lsp_source && context.lsp)
        menu.lsp_request = core::request_completion(*context.lsp, buffer, buffer.byte_to_lsp_position(core::ByteOffset{cursor}));
    if (context.copilot_source && context.copilot) {
        const core::LspPosition at = buffer.byte_to_lsp_position(core::ByteOffset{cursor});
        auto request = request_copilot_inline_completion(*context.copilot, buffer.id(), buffer.version(), at,
                                                         context.tab_width, context.insert_spaces);
        if (request) menu.copilot_request = std::move(*request);
        else menu.note = std::move(request.error());
    }
    if (context.paths) menu.path_request = start_path_request(buffer, cursor, context.root);
    // A note alone is enough to keep the menu: if Copilot refused the request and nothing else was
    // started, the next poll turn can still pass the reason to the status line before closing the
    // empty menu.
    if (tokens.empty() && !completion_sources_pending(menu) && !menu.note) return std::nullopt;
    merge_completion_candidates(menu, std::move(tokens));
    return menu;
}

// A request is held only until its answer has been taken, so its mere presence means that the
// source is still working.
bool completion_sources_pending(const CompletionMenu& menu) {
    return menu.lsp_request.has_value() || menu.copilot_request.has_value() || menu.path_request.has_value();
}

namespace {

void copilot_note(CompletionMenu& menu, LogLevel level, std::string text, std::optional<std::string> log = {}) {
    // The log line must be written before the text is moved into the note, because without a
    // separate log text it uses the same string.
    log_message(level, "copilot", log.value_or(text));
    menu.note = std::move(text);
}

// A failure, an empty reply and a reply with no usable item each leave a note and add nothing. If
// only some items are usable, the others are dropped and the log gives both counts. Each candidate
// keeps its position in the reply as its index.
void take_copilot_reply(CompletionMenu& menu, const core::Buffer& buffer,
                        const std::expected<core::InlineCompletionResponse, core::LspClientError>& reply) {
    if (!reply) {
        copilot_note(menu, LogLevel::Warn, "Copilot completion request failed: " + display_lsp_client_error(reply.error()));
        return;
    }
    const std::size_t n = reply->items.size();
    if (n == 0) {
        copilot_note(menu, LogLevel::Info, "Copilot returned no suggestion for this position",
                     "completion response contained no suggestions");
        return;
    }
    std::vector<CompletionCandidate> valid;
    for (std::size_t i = 0; i < n; ++i)
        if (auto c = copilot_item_to_candidate(reply->items[i], i, buffer, menu.cursor)) valid.push_back(std::move(*c));
    if (valid.empty()) {
        copilot_note(menu, LogLevel::Warn,
                     fmt::format("Copilot returned {} suggestion(s), but their edit ranges were invalid for the "
                                 "current cursor",
                                 n));
        return;
    }
    log_message(LogLevel::Info, "copilot",
                fmt::format("completion response contained {} item(s); {} passed edit validation", n, valid.size()));
    merge_completion_candidates(menu, std::move(valid));
    // The success note is held back, because a language server answer still to come may change
    // what remains in the list.
    menu.copilot_added = true;
}

}  // namespace

// Takes whatever has arrived since the last turn. Each request is cleared as soon as its answer is
// there, so no answer is merged twice, and sources may finish in any order.
void poll_completion_sources(CompletionMenu& menu, const core::Buffer& buffer) {
    if (menu.lsp_request) {
        if (auto outcome = core::poll_completion_response(*menu.lsp_request)) {
            menu.lsp_request.reset();
            // A failed request (the server's error, its end) contributes nothing, silently.
            if (*outcome && **outcome)
                merge_completion_candidates(menu, map_lsp_completion_items(***outcome, menu.prefix_start, menu.cursor));
        }
    }
    if (menu.copilot_request) {
        if (auto reply = core::poll_inline_completion_response(*menu.copilot_request)) {
            menu.copilot_request.reset();
            take_copilot_reply(menu, buffer, *reply);
        }
    }
    if (menu.path_request) {
        auto got = menu.path_request->receiver.try_recv();
        if (got) {
            // The request is moved out before the reset because the candidates are built from its
            // directory part, prefix and range.
            PathCompletionRequest request = std::move(*menu.path_request);
            menu.path_request.reset();
            if (*got) merge_completion_candidates(menu, path_candidates(request, **got));
        } else if (got.error() == platform::RecvError::Disconnected) {
            menu.path_request.reset();
        }
    }
    // Waits until no language server request is open, then counts the Copilot candidates that are
    // really in the list, since duplicates and the limit may have removed some.
    if (menu.copilot_added && !menu.lsp_request) {
        const auto k = std::ranges::count(menu.candidates, CompletionSource::Copilot, &CompletionCandidate::source);
        menu.note = k > 0 ? fmt::format("Copilot added {} suggestion(s) to the completion list", k)
                          : "Copilot suggestions were removed as duplicates or by the completion list limit";
        menu.copilot_added = false;
    }
}

// The server requests are cancelled before the menu that holds them is destroyed; a directory
// listing is simply dropped. Calling this without an open menu does nothing.
void close_completion_menu(std::optional<CompletionMenu>& menu) {
    if (menu && menu->lsp_request) core::cancel_lsp_request(*menu->lsp_request);
    if (menu && menu->copilot_request) core::cancel_lsp_request(*menu->copilot_request);
    menu.reset();
}

// Adds a batch and rebuilds the whole list: sort, remove duplicates, cut to the limit, find the
// selection again. It can therefore be called for each source as it arrives, and an empty batch is
// harmless.
void merge_completion_candidates(CompletionMenu& menu, std::vector<CompletionCandidate> batch) {
    std::optional<CompletionCandidate> remembered;
    // Copied, not remembered by position, because the sort and the filter below move the entries.
    if (menu.selected < menu.candidates.size()) remembered = menu.candidates[menu.selected];
    std::vector<CompletionCandidate>& list = menu.candidates;
    list.insert(list.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    // Rank comes before the match with the prefix, so a language server item of rank 1 that does
    // not match still stands above a path of rank 2 that does. Index and then label settle what is
    // left.
    std::stable_sort(list.begin(), list.end(), [&](const CompletionCandidate& a, const CompletionCandidate& b) {
        const auto ka = std::make_tuple(a.rank, match_class(a, menu.prefix), a.index);
        const auto kb = std::make_tuple(b.rank, match_class(b, menu.prefix), b.index);
        if (ka != kb) return ka < kb;
        return a.label < b.label;
    });

    // The same text over the same range is offered once; two language-server items differ
    // unless they are the same item.
    struct Seen {
        // Set once a candidate from a source other than the language server was kept for this text
        // and range.
        bool other = false;
        std::vector<const CompletionCandidate*> lsp;
    };
    // The keys view strings inside `list` and the lsp pointers point at its elements. That is why
    // kept entries are copied and not moved, and why `list` is replaced only after the loop.
    std::map<std::tuple<std::string_view, std::uint64_t, std::uint64_t>, Seen> seen;
    std::vector<CompletionCandidate> kept;
    kept.reserve(std::min(list.size(), kCompletionCandidateLimit));
    for (CompletionCandidate& c : list) {
        // The list is already sorted, so the limit cuts off the lowest ranked candidates.
        if (kept.size() == kCompletionCandidateLimit) break;
        Seen& s = seen[{c.insert_text, c.replace_start, c.replace_end}];
        const bool lsp = c.source == CompletionSource::LanguageServer;
        // Two overloads of "push" with different details both stay, while a buffer word "push"
        // over the same range is dropped after them. A language server item is itself dropped when
        // another source already holds its text and range.
        bool drop = lsp ? s.other || std::ranges::any_of(s.lsp, [&](const CompletionCandidate* e) {
            return same_completion_identity(*e, c);
        })
                        : s.other || !s.lsp.empty();
        if (drop) continue;
        kept.push_back(c);
        if (lsp) s.lsp.push_back(&c);
        else s.other = true;
    }
    list = std::move(kept);

    // The user's selection follows its entry to the new place. If that exact entry is gone, one
    // that inserts the same text over the same range takes over, for instance the duplicate that
    // replaced it; failing that, the first entry is selected.
    menu.selected = 0;
    if (remembered) {
        auto same = std::ranges::find_if(list, [&](const auto& c) { return same_completion_identity(c, *remembered); });
        if (same == list.end())
            same = std::ranges::find_if(list, [&](const auto& c) {
                return c.insert_text == remembered->insert_text && c.replace_start == remembered->replace_start &&
                       c.replace_end == remembered->replace_end;
            });
        if (same != list.end()) menu.selected = static_cast<std::size_t>(same - list.begin());
    }
    if (!list.empty()) menu.selected = std::min(menu.selected, list.size() - 1);
}

// Rows keep the order of the candidates, so menu.selected is valid for both.
std::vector<CompletionMenuRow> completion_menu_rows(const CompletionMenu& menu) {
    std::vector<CompletionMenuRow> rows;
    rows.reserve(menu.candidates.size());
    for (const CompletionCandidate& c : menu.candidates) {
        const auto source = static_cast<std::uint8_t>(c.source);
        std::optional<std::uint32_t> kind;
        // A kind outside the unsigned 32-bit range is left out, since the cast would turn it into
        // a different number.
        if (c.kind && *c.kind >= 0 && *c.kind <= UINT32_MAX) kind = static_cast<std::uint32_t>(*c.kind);
        rows.push_back(CompletionMenuRow{source, completion_source_glyph(source), c.label, c.detail, c.description,
                                         kind});
    }
    return rows;
}

// Replaces the candidate's range and puts the cursor behind the inserted text: "foobar" over bytes
// 4 to 6 leaves it at byte 10. The range is clamped to the buffer, and an empty menu changes
// nothing. A Copilot item's command is returned for the caller to deal with, and so is closing the
// menu.
std::optional<core::Command> accept_completion(const CompletionMenu& menu, core::Buffer& buffer, core::Cursor& cursor) {
    if (menu.selected >= menu.candidates.size()) return std::nullopt;
    const CompletionCandidate& c = menu.candidates[menu.selected];
    const core::ByteOffset end = std::min(core::ByteOffset{c.replace_end}, buffer.end_byte());
    const core::ByteOffset start = std::min(core::ByteOffset{c.replace_start}, end);
    buffer.replace_text_range(start, end, c.insert_text);
    core::set_cursor_byte(cursor, buffer, start + c.insert_text.size());
    if (c.copilot_item) return c.copilot_item->command;
    return std::nullopt;
}

// Returns the selected Copilot item the first time it is asked for and records it in menu.shown;
// later calls for the same item give none. The record goes by identity because merging changes
// positions.
std::optional<core::InlineCompletionItem> selected_completion_needing_detail(CompletionMenu& menu) {
    if (menu.selected >= menu.candidates.size()) return std::nullopt;
    const CompletionCandidate& c = menu.candidates[menu.selected];
    if (!c.copilot_item) return std::nullopt;
    if (std::ranges::any_of(menu.shown, [&](const CompletionCandidate& s) { return same_completion_identity(s, c); }))
        return std::nullopt;
    menu.shown.push_back(c);
    return c.copilot_item;
}

// The text about a starting server is used only if language server completion is enabled, as
// otherwise waiting for it would not help.
std::string_view no_completion_status(bool lsp_completion_enabled, bool language_server_starting) {
    if (lsp_completion_enabled && language_server_starting)
        return "LSP is still initializing; no local completion candidates";
    return "No completion candidates";
}

}  // namespace nembra::app
