#include "core/src/syntax.hpp"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/src/background_waker.hpp"
#include "core/src/grammars.hpp"
#include "core/src/text_query.hpp"
#include "core/src/ts_input.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/thread.hpp"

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
    QueryPtr q = new_query(lang, text, &offset, &err);
    if (!q) {
        static std::string msg;  // the abort path only
        msg = std::string(what) + ": query error " + std::to_string(err) + " at byte " +
              std::to_string(offset);
        platform::invariant_failure(msg);
    }
    return q;
}

std::optional<ParseStop> stop_after(std::optional<std::chrono::microseconds> budget) {
    if (!budget) return std::nullopt;
    return ParseStop{platform::thread_cpu_time() + *budget, nullptr};
}

using TreeSlot = std::variant<std::monostate, TreePtr, MarkdownTree>;

// False only when `stop` stopped it; the slot then holds no tree, and the parser of a plain
// tree holds the parse so far.
bool parse_fresh(TSParser* parser, Language language, TextChunks text, TreeSlot& slot,
                 const ParseStop* stop) {
    slot = std::monostate{};
    if (!text_fits_syntax(text)) return true;
    if (language == Language::Markdown) {
        auto md = MarkdownTree::parse(parser, text, nullptr, stop);
        platform::invariant(md.has_value() || stop, kNoTree);
        if (!md) return false;
        slot = std::move(*md);
        return true;
    }
    TsReadState state{text, text.size()};
    TreePtr t(ts_parse_until(parser, nullptr, state, stop, true));
    platform::invariant(t != nullptr || stop, kNoTree);
    if (!t) return false;
    slot = std::move(t);
    return true;
}

// The tree a landed parse replaces can hold a million nodes (a large Markdown document's inline
// trees), which take tens of milliseconds to free: that is done on a thread of its own, so that
// the frame after the parse is not held up by it. Without a thread to spare it is freed here.
void release_off_thread(TreeSlot old) {
    if (std::holds_alternative<std::monostate>(old)) return;
    auto held = std::make_shared<TreeSlot>(std::move(old));
    if (auto thread = platform::spawn_named_thread("nembra-syntax", [held] { *held = std::monostate{}; }))
        thread->detach();
}

// Compiled once for the process: a query is only read, by cursors of its own, and its compile
// passes through a table of the grammar's every state, megabytes for a large grammar.
const MarkdownQueries& shared_markdown_queries() {
    static const MarkdownQueries queries = [] {
        const TSLanguage* block = grammar_for(Language::Markdown);
        const TSLanguage* inl = markdown_inline_grammar();
        MarkdownQueries q;
        q.block_render = compile_or_abort(block, kBlockRenderQuery,
                                          "bundled Markdown render query matches its own grammar");
        q.inline_render = compile_or_abort(
            inl, kInlineRenderQuery, "bundled Markdown inline render query matches its own grammar");
        q.table = compile_or_abort(block, kTableQuery, "bundled Markdown table query matches its own grammar");
        return q;
    }();
    return queries;
}

ParserPtr parser_for(Language language) {
    ParserPtr parser(ts_parser_new());
    platform::invariant(ts_parser_set_language(parser.get(), grammar_for(language)), kAbi);
    return parser;
}

}  // namespace

bool text_fits_syntax(TextChunks text) {
    if (text.size() > kMaxSyntaxTextBytes) return false;
    if (text.size() <= kMaxSyntaxLineBytes) return true;
    std::size_t run = 0;  // bytes of the line so far
    for (std::size_t at = 0; at < text.size();) {
        std::size_t start = 0;
        const std::string_view chunk = text.chunk_at(at, &start).substr(at - start);
        const char* p = chunk.data();
        const char* const end = p + chunk.size();
        while (p < end) {
            const auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            run += static_cast<std::size_t>((nl ? nl : end) - p);
            if (run > kMaxSyntaxLineBytes) return false;
            if (!nl) break;
            run = 0;
            p = nl + 1;
        }
        at += chunk.size();
    }
    return true;
}

TSTree* SyntaxTree::main_tree() const {
    if (auto* t = std::get_if<TreePtr>(&tree_)) return t->get();
    if (auto* m = std::get_if<MarkdownTree>(&tree_)) return m->block();
    return nullptr;
}

const MarkdownTree* SyntaxTree::markdown() const { return std::get_if<MarkdownTree>(&tree_); }

TSParser* SyntaxTree::parser_for_new_parse() {
    if (std::exchange(parse_held_, false)) ts_parser_reset(parser_.get());
    return parser_.get();
}

std::optional<SyntaxTree> new_syntax_tree(Language language, TextChunks text,
                                          std::optional<std::chrono::microseconds> budget) {
    const TSLanguage* grammar = grammar_for(language);
    if (!grammar) return std::nullopt;
    if (language == Language::Markdown && !markdown_inline_grammar()) return std::nullopt;
    SyntaxTree st;
    st.language_ = language;
    st.parser_ = parser_for(language);
    // Before the parse: the compile's passing memory is given back before the tree takes more.
    if (language == Language::Markdown) st.queries_ = &shared_markdown_queries();
    auto stop = stop_after(budget);
    st.parse_held_ = !parse_fresh(st.parser_.get(), language, text, st.tree_, stop ? &*stop : nullptr) &&
                     language != Language::Markdown;
    return st;
}

void edit_syntax_tree(SyntaxTree& tree, const TSInputEdit& edit, const TextChunks* after, std::string_view removed) {
    tree.parser_for_new_parse();  // a held parse was of the text before this edit
    if (auto* t = std::get_if<TreePtr>(&tree.tree_)) ts_tree_edit(t->get(), &edit);
    else if (auto* m = std::get_if<MarkdownTree>(&tree.tree_)) m->edit(edit, after, removed);
}

bool reparse_syntax_tree(SyntaxTree& tree, TextChunks text, std::optional<std::chrono::microseconds> budget) {
    if (!text_fits_syntax(text)) {
        tree.tree_ = std::monostate{};
        return true;
    }
    auto stop = stop_after(budget);
    TSParser* parser = tree.parser_for_new_parse();
    if (std::holds_alternative<std::monostate>(tree.tree_)) {
        // No tree yet, or the text fits again after having not: start over.
        const bool done = parse_fresh(parser, tree.language_, text, tree.tree_, stop ? &*stop : nullptr);
        tree.parse_held_ = !done && !tree.is_markdown();
        return done;
    }
    TsReadState state{text, text.size()};
    if (auto* t = std::get_if<TreePtr>(&tree.tree_)) {
        TreePtr next(ts_parse_until(parser, t->get(), state, stop ? &*stop : nullptr, true));
        platform::invariant(next != nullptr || stop, kNoTree);
        if (!next) {
            tree.parse_held_ = true;
            return false;
        }
        *t = std::move(next);
        return true;
    }
    // The block grammar's reparse is not proportional to the edit: the repetitions that hold a
    // document's sections and blocks are fragile, so each of them is taken again one by one, and
    // a section that moves to another level is parsed again. Edits that left the blocks as they
    // were skip it; otherwise the inline trees outside the changed span are kept, so that a
    // worker's reparse costs about the block parse alone.
    auto& md = std::get<MarkdownTree>(tree.tree_);
    auto next = MarkdownTree::parse(parser, text, &md, stop ? &*stop : nullptr);
    platform::invariant(next.has_value() || stop, kNoTree);
    if (!next) return false;
    md = std::move(*next);
    return true;
}

bool reparse_is_whole(const SyntaxTree& tree) {
    // So is nearly every Markdown reparse that parses its blocks (above).
    if (auto* md = std::get_if<MarkdownTree>(&tree.tree_)) return md->blocks_changed();
    auto* t = std::get_if<TreePtr>(&tree.tree_);
    return t && ts_node_is_error(ts_tree_root_node(t->get()));
}

bool last_edit_kept_outline(const SyntaxTree& tree) {
    const auto* md = std::get_if<MarkdownTree>(&tree.tree_);
    return md && md->last_edit_kept_outline();
}

void reparse_after_edit(SyntaxTree& tree, const TSInputEdit& edit, TextChunks text) {
    edit_syntax_tree(tree, edit, &text);
    reparse_syntax_tree(tree, text);
}

std::unique_ptr<SyntaxParseJob> SyntaxParseJob::start(SyntaxTree& tree, Rope snapshot) {
    std::unique_ptr<SyntaxParseJob> job(new SyntaxParseJob);
    job->language_ = tree.language_;
    job->snapshot_ = std::move(snapshot);
    // The snapshot is the text the stopped parse read: the worker goes on with it rather than
    // doing the part already done again. The tree gets a parser of its own for what follows.
    if (std::exchange(tree.parse_held_, false)) {
        job->parser_ = std::move(tree.parser_);
        job->resume_ = true;
        tree.parser_ = parser_for(tree.language_);
    } else {
        job->parser_ = std::move(tree.worker_parser_);
    }
    job->waker_ = background_waker();
    // A copy is the tree-sitter way to read one tree on two threads; it shares the nodes.
    if (auto* t = std::get_if<TreePtr>(&tree.tree_)) job->old_.reset(ts_tree_copy(t->get()));
    if (auto* m = std::get_if<MarkdownTree>(&tree.tree_)) job->markdown_basis_ = m->basis();
    SyntaxParseJob* self = job.get();
    auto thread = platform::spawn_named_thread("nembra-syntax", [self] { self->run(); });
    if (!thread) {
        // Without a thread the caller parses in place; the taken parse is started over.
        if (job->resume_) {
            tree.parser_ = std::move(job->parser_);
            tree.parse_held_ = true;
        } else {
            tree.worker_parser_ = std::move(job->parser_);
        }
        return nullptr;
    }
    job->thread_ = std::move(*thread);
    return job;
}

SyntaxParseJob::~SyntaxParseJob() {
    cancel_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

void SyntaxParseJob::wait() {
    if (thread_.joinable()) thread_.join();
}

void SyntaxParseJob::run() {
    if (!parser_) {
        parser_ = parser_for(language_);
    } else if (!resume_) {
        // A lent parser may come from a parse that was stopped, or last parsed the inline grammar.
        ts_parser_reset(parser_.get());
        platform::invariant(ts_parser_set_language(parser_.get(), grammar_for(language_)), kAbi);
    }
    TSParser* parser = parser_.get();
    const auto cpu_start = platform::thread_cpu_time();
    ParseStop stop{std::nullopt, &cancel_};
    TextChunks text = TextChunks::of(snapshot_);
    if (!text_fits_syntax(text)) {
        // No tree, as a parse here would leave it.
    } else if (old_) {
        TsReadState state{text, text.size()};
        if (TreePtr t{ts_parse_until(parser, old_.get(), state, &stop)}) result_ = std::move(t);
    } else if (markdown_basis_) {
        if (auto part = MarkdownTree::reparse(parser, text, &*markdown_basis_, &stop))
            result_ = std::move(*part);
    } else {
        TreeSlot fresh;
        parse_fresh(parser, language_, text, fresh, &stop);
        if (auto* md = std::get_if<MarkdownTree>(&fresh)) result_ = std::move(*md);
        else if (auto* t = std::get_if<TreePtr>(&fresh)) result_ = std::move(*t);
    }
    cpu_time_ = platform::thread_cpu_time() - cpu_start;
    done_.store(true, std::memory_order_release);
    if (waker_) waker_->signal();
}

void SyntaxParseJob::adopt_into(SyntaxTree& tree) {
    wait();
    platform::invariant(tree.language_ == language_, "a background parse lands in a tree of its own language");
    // Only a stopped job comes back empty, and only a dropped job is stopped.
    platform::invariant(!std::holds_alternative<std::monostate>(result_) || !text_fits_syntax(TextChunks::of(snapshot_)),
                        kNoTree);
    TreeSlot landed;
    if (auto* part = std::get_if<MarkdownTree::Reparse>(&result_)) {
        auto* md = std::get_if<MarkdownTree>(&tree.tree_);
        platform::invariant(md != nullptr, "a Markdown reparse lands in the tree it was started from");
        landed = MarkdownTree::joined(md, std::move(*part));
    } else if (auto* md = std::get_if<MarkdownTree>(&result_)) {
        landed = std::move(*md);
    } else if (auto* t = std::get_if<TreePtr>(&result_)) {
        landed = std::move(*t);
    }
    result_ = std::monostate{};
    tree.worker_parser_ = std::move(parser_);
    std::swap(tree.tree_, landed);
    release_off_thread(std::move(landed));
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
