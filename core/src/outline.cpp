#include "core/src/outline.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/src/buffer.hpp"
#include "core/src/compiled_once.hpp"
#include "core/src/grammars.hpp"
#include "core/src/unicode.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

// Names longer than this are cut (at a character boundary): a row or a crumb shows far less, and
// names nested inside names (keys that are mappings) must not add up to the square of the text.
constexpr std::size_t kMaxOutlineNameBytes = 1024;

using K = SymbolKind;

// Node types that decide the kind whatever the pattern calls them.
constexpr std::array<std::pair<std::string_view, SymbolKind>, 18> kKindByNodeType{{
    {"module", K::Module},
    {"mod_item", K::Module},
    {"enum_item", K::Enum},
    {"enum_specifier", K::Enum},
    {"enum_statement", K::Enum},
    {"union_item", K::Struct},
    {"struct_item", K::Struct},
    {"union_specifier", K::Struct},
    {"type_definition", K::Struct},
    {"struct_specifier", K::Struct},
    {"trait_item", K::Interface},
    {"interface_declaration", K::Interface},
    {"enum_member", K::EnumMember},
    {"method_signature", K::Method},
    {"method_definition", K::Method},
    {"class_method_definition", K::Method},
    {"abstract_method_signature", K::Method},
    {"class_property_definition", K::Property},
}};

// The word after "definition." for every other node type.
constexpr std::array<std::pair<std::string_view, SymbolKind>, 20> kKindBySuffix{{
    {"key", K::Key},
    {"enum", K::Enum},
    {"type", K::Struct},
    {"class", K::Class},
    {"field", K::Field},
    {"macro", K::Function},
    {"event", K::Event},
    {"module", K::Module},
    {"method", K::Method},
    {"struct", K::Struct},
    {"package", K::Package},
    {"property", K::Property},
    {"function", K::Function},
    {"variable", K::Variable},
    {"constant", K::Constant},
    {"operator", K::Operator},
    {"namespace", K::Namespace},
    {"interface", K::Interface},
    {"constructor", K::Constructor},
    {"type_parameter", K::TypeParameter},
}};

template <std::size_t N>
std::optional<SymbolKind> look_up(const std::array<std::pair<std::string_view, SymbolKind>, N>& table,
                                  std::string_view word) {
    for (const auto& [w, kind] : table)
        if (w == word) return kind;
    return std::nullopt;
}

SymbolKind kind_of(std::string_view node_type, std::string_view suffix) {
    if (auto k = look_up(kKindByNodeType, node_type)) return *k;
    return look_up(kKindBySuffix, suffix).value_or(K::Other);
}

// When two matches give the same item, the more specific kind stays.
int kind_priority(SymbolKind k) {
    switch (k) {
        case K::Method:
        case K::Constructor:
        case K::Enum:
        case K::Interface:
        case K::Struct: return 2;
        case K::Other: return 0;
        default: return 1;
    }
}

// The name node's text, trimmed, without one pair of enclosing quotes.
std::string name_text(TextChunks text, uint32_t start, uint32_t end) {
    std::size_t to = std::min<std::size_t>(end, text.size());
    std::size_t from = std::min<std::size_t>(start, to);
    ChunkReader reader(text);
    if (to - from > kMaxOutlineNameBytes) to = utf8_unit_start_at(reader, from + kMaxOutlineNameBytes);
    std::string raw;
    reader.append(from, to, raw);
    std::size_t lead = leading_white_bytes(raw);
    std::string name = raw.substr(lead, trimmed_end_bytes(std::string_view(raw).substr(lead)));
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
        name = name.substr(1, name.size() - 2);
    return name;
}

// Sorted items into the tree: each goes under the last item of its level that contains it.
std::vector<OutlineItem> nest(std::vector<OutlineItem> items) {
    constexpr std::size_t kTop = SIZE_MAX;
    struct Level {
        std::vector<std::size_t> members;
        uint64_t max_end = 0;  // no member reaches past it: most items need no scan at all
    };
    std::vector<Level> children(items.size());
    Level top;
    std::vector<std::size_t> depth(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const OutlineItem& item = items[i];
        std::size_t parent = kTop;
        Level* level = &top;
        for (;;) {
            if (level->max_end < item.end) break;
            std::size_t found = kTop;
            for (auto it = level->members.rbegin(); it != level->members.rend(); ++it) {
                const OutlineItem& c = items[*it];
                // Earlier items never start later: sorting by start.
                if (c.end >= item.end && !(c.start == item.start && c.end == item.end)) {
                    found = *it;
                    break;
                }
            }
            if (found == kTop || depth[found] + 1 >= kMaxOutlineDepth) break;
            parent = found;
            level = &children[found];
        }
        depth[i] = parent == kTop ? 0 : depth[parent] + 1;
        level->members.push_back(i);
        level->max_end = std::max(level->max_end, item.end);
    }
    // A parent always precedes its children, so building from the back finds every child
    // complete when its parent takes it.
    for (std::size_t i = items.size(); i-- > 0;) {
        auto& kids = items[i].children;
        kids.reserve(children[i].members.size());
        for (std::size_t c : children[i].members) kids.push_back(std::move(items[c]));
    }
    std::vector<OutlineItem> out;
    out.reserve(top.members.size());
    for (std::size_t c : top.members) out.push_back(std::move(items[c]));
    return out;
}

// The Markdown outline query's patterns start at these nodes only.
bool markdown_match_root(TSNode n) {
    const std::string_view type = ts_node_type(n);
    return type == "section" || type == "link_reference_definition";
}

// Markdown blocks that hold no other block (a section or a link reference definition among
// them): text, code, tables, headings, breaks.
bool holds_no_blocks(TSNode n) {
    static constexpr std::array<std::string_view, 11> kLeafBlocks{
        "paragraph",    "atx_heading",   "setext_heading", "pipe_table",     "fenced_code_block", "indented_code_block",
        "html_block",   "thematic_break", "minus_metadata", "plus_metadata", "link_reference_definition"};
    return std::ranges::find(kLeafBlocks, std::string_view(ts_node_type(n))) != kLeafBlocks.end();
}

CompiledOnce<OutlineQuery>& outline_queries();

}  // namespace

OutlineQuery new_outline_query(Language language) {
    const TSLanguage* grammar = grammar_for(language);
    platform::invariant(grammar != nullptr, "an outline query is only made for a language with a grammar");
    return OutlineQuery{language, compile_query(grammar, outline_query_text(language),
                                                "bundled outline query matches its own grammar")};
}

namespace {

CompiledOnce<OutlineQuery>& outline_queries() {
    static auto* queries = new CompiledOnce<OutlineQuery>([](Language language) {
        return std::make_shared<const OutlineQuery>(new_outline_query(language));
    });  // never freed: detached compiles may still be finishing at exit
    return *queries;
}

}  // namespace

std::shared_ptr<const OutlineQuery> shared_outline_query(Language language) {
    if (language == Language::PlainText) return nullptr;
    return outline_queries().wait(language);
}

std::shared_ptr<const OutlineQuery> compiled_outline_query(Language language) {
    if (language == Language::PlainText) return nullptr;
    return outline_queries().ready(language);
}

std::vector<OutlineItem> extract_outline_items(const OutlineQuery& query, const SyntaxTree& tree,
                                               TextChunks text) {
    return extract_outline_items(query, tree.main_tree(), text);
}

std::vector<OutlineItem> extract_outline_items(const OutlineQuery& query, const TSTree* root, TextChunks text,
                                               const std::atomic<bool>* stop) {
    if (!root) return {};
    const CompiledQuery& q = query.query;
    const auto& names = q.capture_names();
    QueryCursorPtr cursor(ts_query_cursor_new());
    const TSQueryCursorOptions options{const_cast<std::atomic<bool>*>(stop), [](TSQueryCursorState* state) {
        const auto* flag = static_cast<const std::atomic<bool>*>(state->payload);
        return flag && flag->load(std::memory_order_relaxed);
    }};
    std::vector<OutlineItem> items;
    const auto take_matches = [&](TSNode from) {
        ts_query_cursor_exec_with_options(cursor.get(), q.query(), from, &options);
        TSQueryMatch m;
        while (ts_query_cursor_next_match(cursor.get(), &m)) {
            const TSQueryCapture* definition = nullptr;
            const TSQueryCapture* name = nullptr;
            for (uint16_t i = 0; i < m.capture_count; ++i) {
                std::string_view capture = names[m.captures[i].index];
                if (!definition && capture.starts_with("definition.")) definition = &m.captures[i];
                if (!name && capture == "name") name = &m.captures[i];
            }
            if (!definition || !name || !q.predicates_hold(m, text)) continue;
            OutlineItem item;
            item.name = name_text(text, ts_node_start_byte(name->node), ts_node_end_byte(name->node));
            if (item.name.empty()) continue;
            std::string_view suffix = names[definition->index].substr(std::string_view("definition.").size());
            item.kind = kind_of(ts_node_type(definition->node), suffix);
            item.start = ts_node_start_byte(definition->node);
            item.end = ts_node_end_byte(definition->node);
            item.selection = ts_node_start_byte(name->node);
            items.push_back(std::move(item));
        }
    };
    if (query.language == Language::Markdown) {
        // Each match starts at a section or a link reference definition: the query runs on each of
        // those alone, found by a walk that does not enter the blocks that hold no blocks. Their
        // text, lists' items and tables are most of a large document's nodes, which a query over
        // the whole tree would pass one by one.
        ts_query_cursor_set_max_start_depth(cursor.get(), 0);
        TSTreeCursor walk = ts_tree_cursor_new(ts_tree_root_node(root));
        for (;;) {
            const TSNode n = ts_tree_cursor_current_node(&walk);
            if (markdown_match_root(n)) take_matches(n);
            if (stop && stop->load(std::memory_order_relaxed)) break;
            // An error inside a block can hold anything.
            if ((!holds_no_blocks(n) || ts_node_has_error(n)) && ts_tree_cursor_goto_first_child(&walk))
                continue;
            bool more = true;
            while (more && !ts_tree_cursor_goto_next_sibling(&walk)) more = ts_tree_cursor_goto_parent(&walk);
            if (!more) break;
        }
        ts_tree_cursor_delete(&walk);
    } else {
        take_matches(ts_tree_root_node(root));
    }
    std::stable_sort(items.begin(), items.end(), [](const OutlineItem& a, const OutlineItem& b) {
        if (a.start != b.start) return a.start < b.start;
        if (a.end != b.end) return a.end > b.end;
        return a.selection < b.selection;
    });
    std::vector<OutlineItem> kept;
    kept.reserve(items.size());
    for (OutlineItem& item : items) {
        if (!kept.empty()) {
            OutlineItem& last = kept.back();
            if (last.name == item.name && last.start == item.start && last.end == item.end &&
                last.selection == item.selection) {
                if (kind_priority(item.kind) > kind_priority(last.kind)) last.kind = item.kind;
                continue;
            }
        }
        kept.push_back(std::move(item));
    }
    return nest(std::move(kept));
}

std::optional<std::vector<OutlineItem>> buffer_outline_items(const Buffer& buffer, const OutlineQuery& query) {
    if (buffer.language() != query.language || !buffer.syntax() || !buffer.syntax()->has_tree())
        return std::nullopt;
    return extract_outline_items(query, *buffer.syntax(), buffer.chunks());
}

bool outline_levels_ordered(std::span<const OutlineItem> items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && (items[i].start < items[i - 1].start || items[i].end < items[i - 1].end)) return false;
        if (!outline_levels_ordered(items[i].children)) return false;
    }
    return true;
}

std::optional<OutlinePath> outline_path_to_offset(std::span<const OutlineItem> items, uint64_t offset,
                                                  bool levels_ordered) {
    OutlinePath path;
    for (;;) {
        std::span<const OutlineItem>::iterator it;
        if (levels_ordered) {
            // The items that start at or before the offset are a prefix; with ends in order too,
            // those of them that end after it are a suffix of that prefix, whose first is the
            // first item containing the offset.
            const auto starts_after = std::upper_bound(
                items.begin(), items.end(), offset, [](uint64_t at, const OutlineItem& item) { return at < item.start; });
            it = std::upper_bound(items.begin(), starts_after, offset,
                                  [](uint64_t at, const OutlineItem& item) { return at < item.end; });
            if (it == starts_after) it = items.end();
        } else {
            it = std::find_if(items.begin(), items.end(), [&](const OutlineItem& item) {
                return item.start <= offset && offset < item.end;
            });
        }
        if (it == items.end()) break;
        path.push_back(static_cast<std::size_t>(it - items.begin()));
        items = it->children;
    }
    if (path.empty()) return std::nullopt;
    return path;
}

const OutlineItem* outline_item_at_path(std::span<const OutlineItem> items, std::span<const std::size_t> path) {
    const OutlineItem* item = nullptr;
    for (std::size_t index : path) {
        if (index >= items.size()) return nullptr;
        item = &items[index];
        items = item->children;
    }
    return item;
}

}  // namespace nembra::core
