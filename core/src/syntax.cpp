#include "core/src/syntax.hpp"

#include <string>

#include "core/src/grammars.hpp"
#include "core/src/ts_input.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

constexpr std::string_view kNoTree = "parsing is never cancelled -- no progress callback is registered";
constexpr std::string_view kAbi = "bundled grammar should always be a compatible ABI version";

constexpr std::string_view kBlockRenderQuery =
    "\n(atx_heading) @heading\n(setext_heading) @heading\n(fenced_code_block) @fenced_code\n"
    "(list_item) @list_item\n(block_quote) @block_quote\n(block_quote_marker) @quote_marker\n"
    "(block_continuation) @quote_continuation\n(thematic_break) @thematic_break\n";
constexpr std::string_view kInlineRenderQuery =
    "\n(inline_link) @link\n(full_reference_link) @link\n(collapsed_reference_link) @link\n"
    "(shortcut_link) @link\n(image) @link\n(uri_autolink) @link\n(email_autolink) @link\n"
    "(strong_emphasis) @strong_emphasis\n(backslash_escape) @escaped_pipe\n";
constexpr std::string_view kTableQuery = "(pipe_table) @table";

QueryPtr compile_or_abort(const TSLanguage* lang, std::string_view text, std::string_view what) {
    uint32_t offset = 0;
    TSQueryError err = TSQueryErrorNone;
    QueryPtr q(ts_query_new(lang, text.data(), static_cast<uint32_t>(text.size()), &offset, &err));
    if (!q) {
        static std::string msg;  // the abort path only
        msg = std::string(what) + ": query error " + std::to_string(err) + " at byte " +
              std::to_string(offset);
        platform::invariant_failure(msg);
    }
    return q;
}

void parse_fresh(TSParser* parser, Language language, TextChunks text,
                 std::variant<std::monostate, TreePtr, MarkdownTree>& slot) {
    if (text.size() > kMaxSyntaxTextBytes) {
        slot = std::monostate{};
        return;
    }
    if (language == Language::Markdown) {
        auto md = MarkdownTree::parse(parser, text, nullptr);
        platform::invariant(md.has_value(), kNoTree);
        slot = std::move(*md);
        return;
    }
    TsReadState state{text, text.size()};
    TreePtr t(ts_parser_parse(parser, nullptr, ts_input_for(state)));
    platform::invariant(t != nullptr, kNoTree);
    slot = std::move(t);
}

}  // namespace

TSTree* SyntaxTree::main_tree() const {
    if (auto* t = std::get_if<TreePtr>(&tree_)) return t->get();
    if (auto* m = std::get_if<MarkdownTree>(&tree_)) return m->block();
    return nullptr;
}

const MarkdownTree* SyntaxTree::markdown() const { return std::get_if<MarkdownTree>(&tree_); }

std::optional<SyntaxTree> new_syntax_tree(Language language, TextChunks text) {
    const TSLanguage* grammar = grammar_for(language);
    if (!grammar) return std::nullopt;
    if (language == Language::Markdown && !markdown_inline_grammar()) return std::nullopt;
    SyntaxTree st;
    st.language_ = language;
    st.parser_.reset(ts_parser_new());
    platform::invariant(ts_parser_set_language(st.parser_.get(), grammar), kAbi);
    parse_fresh(st.parser_.get(), language, text, st.tree_);
    if (language == Language::Markdown) {
        const TSLanguage* inl = markdown_inline_grammar();
        MarkdownQueries q;
        q.block_render = compile_or_abort(grammar, kBlockRenderQuery,
                                          "bundled Markdown render query matches its own grammar");
        q.inline_render = compile_or_abort(
            inl, kInlineRenderQuery, "bundled Markdown inline render query matches its own grammar");
        q.table = compile_or_abort(grammar, kTableQuery,
                                   "bundled Markdown table query matches its own grammar");
        st.queries_ = std::move(q);
    }
    return st;
}

void edit_syntax_tree(SyntaxTree& tree, const TSInputEdit& edit) {
    if (auto* t = std::get_if<TreePtr>(&tree.tree_)) ts_tree_edit(t->get(), &edit);
    else if (auto* m = std::get_if<MarkdownTree>(&tree.tree_)) m->edit(edit);
}

void reparse_syntax_tree(SyntaxTree& tree, TextChunks text) {
    if (text.size() > kMaxSyntaxTextBytes) {
        tree.tree_ = std::monostate{};
        return;
    }
    if (std::holds_alternative<std::monostate>(tree.tree_)) {
        // The text fits again after having been too long: start over.
        parse_fresh(tree.parser_.get(), tree.language_, text, tree.tree_);
        return;
    }
    TsReadState state{text, text.size()};
    if (auto* t = std::get_if<TreePtr>(&tree.tree_)) {
        TreePtr next(ts_parser_parse(tree.parser_.get(), t->get(), ts_input_for(state)));
        platform::invariant(next != nullptr, kNoTree);
        *t = std::move(next);
        return;
    }
    auto& md = std::get<MarkdownTree>(tree.tree_);
    auto next = MarkdownTree::parse(tree.parser_.get(), text, &md);
    platform::invariant(next.has_value(), kNoTree);
    md = std::move(*next);
}

void reparse_after_edit(SyntaxTree& tree, const TSInputEdit& edit, TextChunks text) {
    edit_syntax_tree(tree, edit);
    reparse_syntax_tree(tree, text);
}

std::optional<TSNode> find_named_descendant(TSNode node, std::string_view kind) {
    if (ts_node_is_null(node)) return std::nullopt;
    if (kind == ts_node_type(node)) return node;
    uint32_t n = ts_node_named_child_count(node);
    for (uint32_t i = 0; i < n; ++i)
        if (auto hit = find_named_descendant(ts_node_named_child(node, i), kind)) return hit;
    return std::nullopt;
}

}  // namespace nembra::core
