#include "app/src/completion/completion_menu.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/src/view/draw.hpp"
#include "core/src/motion.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

bool is_word_character(char32_t c) {
    return core::is_alphabetic(c) || core::is_number(c) || c == U'_' || c == U'$' || c == U'-';
}

// Characters that end a typed path on its left, besides white space.
bool ends_typed_path(char32_t c) {
    return core::is_white_space(c) || std::u32string_view(U"\"'(),;<=>[]`{}").find(c) != std::u32string_view::npos;
}

// The start of the run before `end` in `text` whose characters all satisfy `keep`.
template <typename Keep>
std::size_t run_start_before(std::string_view text, std::size_t end, Keep keep) {
    std::size_t start = end;
    while (start > 0) {
        std::size_t previous = start - 1;
        while (previous > 0 && (static_cast<unsigned char>(text[previous]) & 0xC0) == 0x80) --previous;
        const core::DecodedCodePoint d = core::decode_utf8(text, previous);
        if (previous + d.length != start || !keep(d.code_point)) break;
        start = previous;
    }
    return start;
}

std::uint8_t match_class(const CompletionCandidate& c, std::string_view prefix) {
    if (prefix.empty() || c.label.starts_with(prefix)) return 0;
    return starts_with_ignore_case(c.label, prefix) ? 1 : 2;
}

std::optional<PathCompletionRequest> start_path_request(const core::Buffer& buffer, std::uint64_t cursor,
                                                        const std::filesystem::path& root) {
    const std::uint64_t line_start = buffer.line_to_byte(buffer.byte_to_line(cursor));
    const std::string head = buffer.text_range(line_start, cursor);
    const std::size_t start = run_start_before(head, head.size(), [](char32_t c) { return !ends_typed_path(c); });
    const std::string typed = head.substr(start);
    if (typed.empty() || typed.front() == '/' || typed.front() == '\\' || typed.find("://") != std::string::npos ||
        (typed.size() > 1 && typed[1] == ':'))
        return std::nullopt;
    const std::size_t last = typed.find_last_of("/\\");
    if (last == std::string::npos) return std::nullopt;

    std::filesystem::path base = root;
    if (buffer.path && buffer.path->has_parent_path()) {
        base = buffer.path->parent_path();
        if (base.is_relative()) base = root / base;
    }
    const std::string directory_part = typed.substr(0, last + 1);
    std::size_t from = 0;
    while (from < directory_part.size()) {
        std::size_t to = directory_part.find_first_of("/\\", from);
        std::string component = directory_part.substr(from, to - from);
        if (!component.empty() && component != ".") base /= component;
        from = to + 1;
    }
    return PathCompletionRequest{core::spawn_directory_listing_worker(base, false),
                                 directory_part,
                                 typed.substr(last + 1),
                                 typed[last],
                                 line_start + start,
                                 cursor};
}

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
    for (std::size_t i = at + label.size(); i < detail.size(); ++i) {
        const char c = detail[i];
        if (c == '<') ++depth;
        else if (c == '>' && !(i > 0 && (detail[i - 1] == '-' || detail[i - 1] == '='))) depth = std::max(0, depth - 1);
        else if (c == '(' && depth == 0) return std::string(detail.substr(i));
    }
    return std::nullopt;
}

}  // namespace

bool same_completion_identity(const CompletionCandidate& a, const CompletionCandidate& b) {
    return std::tie(a.label, a.detail, a.description, a.insert_text, a.replace_start, a.replace_end, a.source) ==
           std::tie(b.label, b.detail, b.description, b.insert_text, b.replace_start, b.replace_end, b.source);
}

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

bool starts_with_ignore_case(std::string_view text, std::string_view prefix) {
    return core::to_lower(text).starts_with(core::to_lower(prefix));
}

std::optional<std::string> completion_item_detail(const core::LspCompletionItem& item) {
    if (item.label_detail)
        if (auto collapsed = collapse_whitespace(*item.label_detail)) return collapsed;
    const bool callable = item.kind && (*item.kind == 2 || *item.kind == 3 || *item.kind == 4);
    if (!callable || !item.detail || item.label.find('(') != std::string::npos) return std::nullopt;
    auto collapsed = collapse_whitespace(*item.detail);
    if (!collapsed) return std::nullopt;
    return signature_after_label(*collapsed, item.label);
}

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

std::pair<std::uint64_t, std::string> completion_word_prefix(const core::Buffer& buffer, std::uint64_t cursor) {
    const std::uint64_t line_start = buffer.line_to_byte(buffer.byte_to_line(cursor));
    const std::string head = buffer.text_range(line_start, cursor);
    const std::size_t start = run_start_before(head, head.size(), is_word_character);
    return {line_start + start, head.substr(start)};
}

std::vector<CompletionCandidate> buffer_token_candidates(std::span<const core::Buffer> buffers,
                                                         std::size_t current, std::string_view prefix,
                                                         std::uint64_t start, std::uint64_t cursor) {
    std::vector<CompletionCandidate> out;
    if (prefix.empty()) return out;
    const std::string folded_prefix = core::to_lower(prefix);
    std::vector<std::size_t> order{current};
    for (std::size_t i = 0; i < buffers.size(); ++i)
        if (i != current) order.push_back(i);
    for (std::size_t b : order) {
        if (b >= buffers.size()) continue;
        std::set<std::string> seen;
        const std::string text = buffers[b].text().to_string();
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
            if (token.size() <= prefix.size() || !core::to_lower(token).starts_with(folded_prefix)) continue;
            if (!seen.insert(token).second) continue;
            out.push_back(CompletionCandidate{token, token, std::nullopt, std::nullopt, std::nullopt, start, cursor,
                                              out.size(), CompletionSource::BufferToken,
                                              static_cast<std::uint8_t>(b == current ? 3 : 4)});
        }
        if (out.size() >= kBufferTokenLimit) break;
    }
    return out;
}

std::optional<CompletionMenu> start_completion(std::span<const core::Buffer> buffers, std::size_t buffer_index,
                                               std::uint64_t cursor, const CompletionContext& context) {
    if (buffer_index >= buffers.size()) return std::nullopt;
    const core::Buffer& buffer = buffers[buffer_index];
    cursor = std::min(cursor, buffer.len_bytes());
    auto [prefix_start, prefix] = completion_word_prefix(buffer, cursor);
    CompletionMenu menu;
    menu.prefix = prefix;
    menu.prefix_start = prefix_start;
    menu.cursor = cursor;
    menu.buffer_id = buffer.id();
    menu.buffer_version = buffer.version();
    std::vector<CompletionCandidate> tokens;
    if (context.buffer_tokens) tokens = buffer_token_candidates(buffers, buffer_index, prefix, prefix_start, cursor);
    if (context.lsp_source && context.lsp)
        menu.lsp_request = core::request_completion(*context.lsp, buffer, buffer.byte_to_lsp_position(cursor));
    if (context.paths) menu.path_request = start_path_request(buffer, cursor, context.root);
    if (tokens.empty() && !completion_sources_pending(menu) && !menu.note) return std::nullopt;
    merge_completion_candidates(menu, std::move(tokens));
    return menu;
}

bool completion_sources_pending(const CompletionMenu& menu) {
    return menu.lsp_request.has_value() || menu.path_request.has_value();
}

void poll_completion_sources(CompletionMenu& menu, const core::Buffer&) {
    if (menu.lsp_request) {
        if (auto outcome = core::poll_completion_response(*menu.lsp_request)) {
            menu.lsp_request.reset();
            // A failed request (the server's error, its end) contributes nothing, silently.
            if (*outcome && **outcome)
                merge_completion_candidates(menu, map_lsp_completion_items(***outcome, menu.prefix_start, menu.cursor));
        }
    }
    if (menu.path_request) {
        auto got = menu.path_request->receiver.try_recv();
        if (got) {
            PathCompletionRequest request = std::move(*menu.path_request);
            menu.path_request.reset();
            if (*got) merge_completion_candidates(menu, path_candidates(request, **got));
        } else if (got.error() == platform::RecvError::Disconnected) {
            menu.path_request.reset();
        }
    }
}

void close_completion_menu(std::optional<CompletionMenu>& menu) {
    if (menu && menu->lsp_request) core::cancel_lsp_request(*menu->lsp_request);
    menu.reset();
}

void merge_completion_candidates(CompletionMenu& menu, std::vector<CompletionCandidate> batch) {
    std::optional<CompletionCandidate> remembered;
    if (menu.selected < menu.candidates.size()) remembered = menu.candidates[menu.selected];
    std::vector<CompletionCandidate>& list = menu.candidates;
    list.insert(list.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    std::stable_sort(list.begin(), list.end(), [&](const CompletionCandidate& a, const CompletionCandidate& b) {
        const auto ka = std::make_tuple(a.rank, match_class(a, menu.prefix), a.index);
        const auto kb = std::make_tuple(b.rank, match_class(b, menu.prefix), b.index);
        if (ka != kb) return ka < kb;
        return a.label < b.label;
    });

    // The same text over the same range is offered once; two language-server items differ
    // unless they are the same item.
    struct Seen {
        bool other = false;
        std::vector<const CompletionCandidate*> lsp;
    };
    std::map<std::tuple<std::string_view, std::uint64_t, std::uint64_t>, Seen> seen;
    std::vector<CompletionCandidate> kept;
    kept.reserve(std::min(list.size(), kCompletionCandidateLimit));
    for (CompletionCandidate& c : list) {
        if (kept.size() == kCompletionCandidateLimit) break;
        Seen& s = seen[{c.insert_text, c.replace_start, c.replace_end}];
        const bool lsp = c.source == CompletionSource::LanguageServer;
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

std::vector<CompletionMenuRow> completion_menu_rows(const CompletionMenu& menu) {
    std::vector<CompletionMenuRow> rows;
    rows.reserve(menu.candidates.size());
    for (const CompletionCandidate& c : menu.candidates) {
        const auto source = static_cast<std::uint8_t>(c.source);
        std::optional<std::uint32_t> kind;
        if (c.kind && *c.kind >= 0 && *c.kind <= UINT32_MAX) kind = static_cast<std::uint32_t>(*c.kind);
        rows.push_back(CompletionMenuRow{source, completion_source_glyph(source), c.label, c.detail, c.description,
                                         kind});
    }
    return rows;
}

void accept_completion(const CompletionMenu& menu, core::Buffer& buffer, core::Cursor& cursor) {
    if (menu.selected >= menu.candidates.size()) return;
    const CompletionCandidate& c = menu.candidates[menu.selected];
    const std::uint64_t end = std::min(c.replace_end, buffer.len_bytes());
    const std::uint64_t start = std::min(c.replace_start, end);
    buffer.replace_text_range(start, end, c.insert_text);
    core::set_cursor_byte(cursor, buffer, start + c.insert_text.size());
}

}  // namespace nembra::app
