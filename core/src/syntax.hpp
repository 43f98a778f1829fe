#pragma once
// A buffer's syntax tree: parsed from scratch when the buffer gets a language or new text,
// then edited and reparsed incrementally on every raw edit. A parse that would hold up the UI
// thread longer than its time budget is finished by a `SyntaxParseJob` on a worker over a rope
// snapshot; until it lands the tree stays the last one, edited to the new text (or none).

#include <tree_sitter/api.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <string_view>
#include <variant>

#include "core/src/language.hpp"
#include "core/src/markdown_tree.hpp"
#include "core/src/rope.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/ts_handles.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::core {

// tree-sitter offsets are 32-bit: a longer text keeps no tree until it fits again.
inline constexpr size_t kMaxSyntaxTextBytes = UINT32_MAX;
// Nor does a text with a line longer than this (a data dump, a bundle minified to one line):
// its tree would hold a few dozen bytes per byte of such a line, hundreds of megabytes for one
// of a few. It is shown plain until no line is that long; an ordinary minified script fits.
inline constexpr size_t kMaxSyntaxLineBytes = 1024 * 1024;

// Whether the text may have a tree: at most kMaxSyntaxTextBytes, and no line longer than
// kMaxSyntaxLineBytes.
bool text_fits_syntax(TextChunks text);

// The compiled Markdown render and table queries, compiled once and shared by every tree.
struct MarkdownQueries {
    QueryPtr block_render;
    QueryPtr inline_render;
    QueryPtr table;
};

class SyntaxTree {
public:
    Language language() const { return language_; }
    bool is_markdown() const { return language_ == Language::Markdown; }
    // False while the text does not fit a tree (`text_fits_syntax`), and until a first parse lands.
    bool has_tree() const { return main_tree() != nullptr; }
    // The plain tree, or the block tree of a Markdown tree; nullptr without a tree.
    TSTree* main_tree() const;
    // The two-grammar state; nullptr unless Markdown with a tree.
    const MarkdownTree* markdown() const;
    // nullptr unless Markdown.
    const MarkdownQueries* markdown_queries() const { return queries_; }

private:
    friend std::optional<SyntaxTree> new_syntax_tree(Language, TextChunks, std::optional<std::chrono::microseconds>);
    friend void edit_syntax_tree(SyntaxTree&, const TSInputEdit&, const TextChunks*, std::string_view);
    friend bool reparse_syntax_tree(SyntaxTree&, TextChunks, std::optional<std::chrono::microseconds>);
    friend class SyntaxParseJob;
    friend bool reparse_is_whole(const SyntaxTree&);
    friend bool last_edit_kept_outline(const SyntaxTree&);

    Language language_ = Language::PlainText;
    ParserPtr parser_;
    // The parser holds a reparse of the current tree that its budget stopped, for the worker to
    // go on with; any other parse on it starts over.
    bool parse_held_ = false;
    // The parser, with a held parse dropped first.
    TSParser* parser_for_new_parse();
    // The parser a worker parses with: lent to each job and given back when its tree lands, so
    // that a job does not make a parser of its own.
    mutable ParserPtr worker_parser_;
    std::variant<std::monostate, TreePtr, MarkdownTree> tree_;
    const MarkdownQueries* queries_ = nullptr;
};

// How long a parse may run on the UI thread before the rest is left to a worker.
inline constexpr std::chrono::microseconds kSyntaxParseBudget{1500};

// A reparse of a tree whose last parse cost more than the budget (a file that parses whole
// again, or one whose syntax error ahead of everything else leaves little to reuse) waits until
// the text has stood unchanged this long: typing would otherwise keep a worker parsing for every
// key. Meanwhile the tree follows the edits with shifted positions.
inline constexpr std::chrono::milliseconds kSyntaxCostlyReparseSettle{250};
// A whole reparse that takes longer than that (a large file with an error ahead of everything)
// waits as long as it took, up to this: keys that come faster than it parses would otherwise
// start one parse per pause, each out of date when it lands.
inline constexpr std::chrono::milliseconds kSyntaxCostlyReparseSettleMax{2000};

// A tree for `language` over `text`; nothing for plain text or a language whose grammar is not
// linked (both are plain text to callers). With a `budget` the parse gives up when it runs
// out: the result then holds no tree yet (`has_tree()` false) and wants `SyntaxParseJob`.
std::optional<SyntaxTree> new_syntax_tree(Language language, TextChunks text,
                                          std::optional<std::chrono::microseconds> budget = std::nullopt);

// The edit of a deletion of [start, end): points of start and end in the text before it.
constexpr TSInputEdit deletion_edit(uint32_t start, uint32_t end, TSPoint start_point,
                                    TSPoint end_point) {
    return {start, end, start, start_point, end_point, start_point};
}
// The edit of an insertion of `length` bytes at `at`: the point of `at` before it, and the point
// of at + length in the text after it.
constexpr TSInputEdit insertion_edit(uint32_t at, uint32_t length, TSPoint at_point,
                                     TSPoint new_end_point) {
    return {at, at, at + length, at_point, at_point, new_end_point};
}

// One edit then an incremental reparse from `text`, which already holds the new text.
void reparse_after_edit(SyntaxTree& tree, const TSInputEdit& edit, TextChunks text);

// For bulk commands: apply each edit as it is made, then reparse once at the end. With a
// `budget` the reparse may give up (false): the tree is then the old one with the edits
// applied, still good to read with shifted positions, and wants `SyntaxParseJob`, which goes on
// from where this one stopped unless the tree is edited first.
// `after` (the text after the edit) and `removed` (the bytes a deletion took out) may be given
// for a Markdown tree, which then sees the edits that leave its blocks as they were.
void edit_syntax_tree(SyntaxTree& tree, const TSInputEdit& edit, const TextChunks* after = nullptr,
                      std::string_view removed = {});
bool reparse_syntax_tree(SyntaxTree& tree, TextChunks text,
                         std::optional<std::chrono::microseconds> budget = std::nullopt);

// Whether a reparse of `tree` would parse the whole text again: a plain tree whose root is an
// error node keeps nothing that tree-sitter reuses, however small the edit, nor does a
// Markdown tree's block grammar (unless no edit since its last parse changed its blocks).
bool reparse_is_whole(const SyntaxTree& tree);

// Whether the last edit given to `tree` surely left its outline as it was, only moved: letters
// typed or erased in a Markdown paragraph's words. False for every other edit and language.
bool last_edit_kept_outline(const SyntaxTree& tree);

// The parse that `tree` still wants, run to its end on a thread of its own ("nembra-syntax")
// over `snapshot` (the text the tree has been edited to), from a copy of the tree's current
// tree (a Markdown tree's block tree and host ranges) or from scratch when it has none. The
// worker never touches the buffer; the UI thread takes the result with `adopt_into`. Destroying the job stops and joins the worker.
// The job signals the background waker when its tree is ready, so that the run loop's wait
// ends and the tree is taken at once; without one the loop finds it at its timeout.

class SyntaxParseJob {
public:
    // Nothing when no thread could be started: the caller parses in place instead.
    // A reparse of the tree that ran out of its budget is taken over, parser and all.
    static std::unique_ptr<SyntaxParseJob> start(SyntaxTree& tree, Rope snapshot);
    ~SyntaxParseJob();
    SyntaxParseJob(const SyntaxParseJob&) = delete;
    SyntaxParseJob& operator=(const SyntaxParseJob&) = delete;

    bool finished() const { return done_.load(std::memory_order_acquire); }
    // Whether the job went on with a reparse that ran out of its budget on the UI thread.
    bool resumed() const { return resume_; }
    // The processor time the worker's parse took; read once it has finished.
    std::chrono::nanoseconds cpu_time() const { return cpu_time_; }
    // Blocks until the worker has finished.
    void wait();
    // Puts the finished tree (of the snapshot's text) into `tree`, which must be the tree the
    // job was started from; the edits made since still have to be applied to it.
    void adopt_into(SyntaxTree& tree);

private:
    SyntaxParseJob() = default;
    void run();

    Language language_ = Language::PlainText;
    Rope snapshot_;
    // The tree's held parser, which goes on with a stopped reparse of `old_` over the snapshot
    // (`resume_`), else its worker parser or one of its own.
    ParserPtr parser_;
    bool resume_ = false;
    TreePtr old_;
    std::optional<MarkdownTree::Basis> markdown_basis_;
    std::variant<std::monostate, TreePtr, MarkdownTree, MarkdownTree::Reparse> result_;
    std::chrono::nanoseconds cpu_time_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::shared_ptr<const platform::Wakeup> waker_;
    std::thread thread_;
};

// The first node of `kind` in a pre-order search over the node and its named descendants.
std::optional<TSNode> find_named_descendant(TSNode node, std::string_view kind);

}  // namespace nembra::core
