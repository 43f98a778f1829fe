#pragma once
// A Buffer is one open text: a file loaded from disk, a file that does not exist yet, a scratch
// text or a preview. It holds the rope with what the rest of the editor compares against (a
// unique id, a version raised by every change, the modified flag, the change log), the undo
// history, the file's paths and identity, the line ending, and the language with its syntax
// tree.
//
// Positions are byte offsets on character boundaries. Lines break at LF, VT, FF, CR, NEL, LS
// and PS (CR LF once); a line's content leaves out only a final LF or CR LF. Cursor columns are
// extended grapheme clusters from the line start; language-server positions count UTF-16 units.
// Every text change from outside is a recorded edit (`replace_text_range`): it applies the
// edit, logs it and records it for undo together, so no change escapes undo or the log.

#include <cstdint>
#include <expected>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/src/buffer_id.hpp"
#include "core/src/change_log.hpp"
#include "core/src/highlight.hpp"
#include "core/src/language.hpp"
#include "core/src/line_ending.hpp"
#include "core/src/rope.hpp"
#include "core/src/syntax.hpp"
#include "core/src/text_position.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/undo.hpp"
#include "core/src/worktree_file.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

class Buffer {
public:
    // An empty scratch text: plain text, LF, version 0, a root-only undo tree.
    Buffer();
    // A buffer over `text` (valid UTF-8), its line ending detected from it; plain text.
    explicit Buffer(std::string_view text);
    // The same over a rope already built (a file loaded block by block).
    explicit Buffer(Rope text);

    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    Buffer(Buffer&&) noexcept = default;
    Buffer& operator=(Buffer&&) noexcept = default;

    std::optional<WorktreeFileIdentity> disk_identity;  // captured by the read that loaded it
    std::optional<std::filesystem::path> path;          // none for a scratch buffer
    std::optional<std::filesystem::path> disk_path;     // final path the read found
    bool modified = false;
    bool is_new_file = false;
    LineEnding line_ending = system_line_ending;

    BufferId id() const { return id_; }
    uint64_t version() const { return version_; }
    Language language() const { return language_; }
    const Rope& text() const { return text_; }
    // The text as the shared chunk view (valid while the buffer is not edited).
    TextChunks chunks() const { return TextChunks::of(text_); }
    const std::optional<SyntaxTree>& syntax() const { return syntax_; }
    // Raised whenever the syntax tree is replaced or a parse lands, so that what was derived
    // from the tree (highlight spans) is derived again even when the text did not change.
    uint64_t syntax_generation() const { return syntax_generation_; }
    // The syntax generation since which every edit left the outline as it was, only moved
    // (letters typed in a Markdown paragraph): an outline made at this generation or later,
    // over a tree that had every edit parsed, is current once moved by the edits since.
    uint64_t outline_stands_since() const { return outline_stands_since_; }
    // Raised whenever the tree is made, parsed or replaced, not when an edit only moves its
    // nodes: what was derived from it since the last raise still holds outside the edited lines.
    // Nor by a Markdown parse that kept the blocks and redid only the inline trees of the hosts
    // the edits touched, which raises `syntax_kept_parses` instead: what was derived from a tree
    // with every edit parsed (`syntax_current`) still holds outside the inline hosts that reach
    // the lines edited since.
    uint64_t syntax_parses() const { return syntax_parses_; }
    uint64_t syntax_kept_parses() const { return syntax_kept_parses_; }
    // Whether the tree has every edit parsed: none waits for a worker, a batch's end or a pause.
    bool syntax_current() const { return !syntax_job_ && !syntax_stale_ && !syntax_waits_for_settle_; }
    const UndoTree& undo() const { return undo_; }
    const ChangeLog::Entries& changes() const { return changes_.entries(); }
    uint64_t change_bytes() const { return changes_.bytes(); }

    // Geometry. Offsets beyond the text and lines beyond the last are invariant failures.
    uint64_t len_bytes() const { return text_.len_bytes(); }
    uint64_t len_lines() const { return text_.len_lines(); }
    // The text's end and the line past the last, as places.
    ByteOffset end_byte() const { return ByteOffset{len_bytes()}; }
    LineIndex end_line() const { return LineIndex{len_lines()}; }
    LineIndex byte_to_line(ByteOffset byte) const;
    ByteOffset line_to_byte(LineIndex line) const;  // end_line gives end_byte
    std::string line_text(LineIndex line) const;
    std::pair<ByteOffset, ByteOffset> line_content_range(LineIndex line) const;
    std::string text_range(ByteOffset start, ByteOffset end) const;
    std::pair<LineIndex, GraphemeColumn> byte_to_line_col(ByteOffset byte) const;
    ByteOffset line_col_to_byte(LineIndex line, GraphemeColumn column) const;
    GraphemeColumn line_len_graphemes(LineIndex line) const;
    ByteOffset floor_char_boundary(ByteOffset byte) const { return ByteOffset{text_.floor_char_boundary(byte.value())}; }
    RopeChars chars_at_byte(ByteOffset byte) const;
    LspPosition byte_to_lsp_position(ByteOffset byte) const;
    // Positions from language servers: any values are accepted.
    ByteOffset lsp_position_to_byte(uint32_t line, Utf16Column character) const;
    std::optional<ByteOffset> lsp_position_to_byte_exact(uint32_t line, Utf16Column character) const;

    // Syntax. `set_buffer_language` parses the whole text for a real language; a language whose
    // grammar is not linked keeps the language without a tree. Every parse gets
    // `syntax_parse_budget` on the calling thread; what is left runs on a worker, and the tree
    // stays the last one (edited along, or none yet) until `take_finished_syntax` takes the
    // result, which the run loop asks every turn. A reparse after a parse that cost more than the
    // budget waits for the text to stand still (kSyntaxCostlyReparseSettle, longer after a longer
    // parse), and `take_finished_syntax` then starts it on the worker.
    void set_buffer_language(Language language);
    void clear_buffer_syntax();
    std::optional<std::chrono::microseconds> syntax_parse_budget = kSyntaxParseBudget;  // none: never a worker
    bool syntax_parse_pending() const { return syntax_job_ != nullptr; }
    // Whether a costly reparse waits for the text to stand still; `take_finished_syntax` starts it.
    bool syntax_parse_waiting() const { return syntax_waits_for_settle_; }
    // Whether a finished background parse was taken (the tree then changed). A reparse waiting
    // for the text to settle starts when it has by `now`.
    bool take_finished_syntax(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
    // Waits for a background parse and brings the tree up to the text, here and now.
    void finish_syntax();
    // Spans of [start, end) for the buffer's language configuration; nothing without a tree.
    std::optional<std::vector<HighlightSpan>> buffer_highlight_spans(const LanguageHighlight& config, uint64_t start,
                                                                     uint64_t end) const;

    // The recorded edit: [start, end) becomes `text`, logged and recorded for undo, one step
    // unless a group is open; nothing for an empty range and an empty text.
    void replace_text_range(ByteOffset start, ByteOffset end, std::string_view text);
    // The whole text becomes `text` as one undo step, and the line ending the one detected in
    // it (a change of it recorded in the same step).
    void replace_text_detecting_line_ending(std::string_view text);
    // The same as replacing [start, old_end) by what `text` holds there, for a `text` made from
    // the current one (a splice) that differs from it only in that range: it becomes the text
    // without the new range being copied, and the undo record keeps both texts, which share
    // what the edit left alone.
    void adopt_edited_text(ByteOffset start, ByteOffset old_end, Rope text);

    // Change log.
    std::optional<ChangeLog::Range> changes_since(uint64_t since) const { return changes_.since(since, version_); }

    // Undo history.
    void begin_undo_group() { undo_.begin_group(); }
    void end_undo_group() { undo_.end_group(); }
    bool set_undo_cursors(ByteOffset before, ByteOffset after);
    // (done, cursor); (false, 0) at the root or without a child.
    std::pair<bool, ByteOffset> undo_to_parent();
    std::pair<bool, ByteOffset> redo_to_newest_child();

    // Whole-text operations.
    void replace_contents(std::string_view text);
    void replace_contents_discarding_edits(std::string_view text) { replace_contents(text); }
    std::expected<void, platform::IoError> reload_with_text(std::string_view text);
    std::expected<void, platform::IoError> reload_from_disk();
    // Whether the text changed.
    bool set_line_ending(LineEnding target);
    void strip_trailing_whitespace();

    // Bulk commands that make many edits may batch the syntax work: inside a batch each edit
    // only edits the tree, and the end of the outermost batch reparses once.
    void begin_syntax_batch() { ++syntax_batch_; }
    void end_syntax_batch();
    bool syntax_batch_open() const { return syntax_batch_ > 0; }
    // For a caller inside a batch that reads the tree: reparses what the batch has left for its
    // end, within the budget like any reparse.
    void reparse_held_syntax();

    // Structural checks for tests.
    void check_invariants() const;

private:
    // Raw edits, the steps of the recorded ones and of undo: each sets `modified`, raises the
    // version, logs one change and updates the syntax tree before returning, and records
    // nothing for undo.
    void delete_range_raw(uint64_t start, uint64_t end);
    void insert_text_raw(uint64_t pos, std::string_view text);
    void log_text_change(uint64_t start, uint64_t old_end, LspRange range, std::string_view text);
    void apply_undo_edits(const std::vector<UndoEdit>& edits);
    // `text` replaces the text, which it equals outside [start, old_end), its [start, new_end):
    // the raw removal and insertion that edit is, made without copying either range.
    void replace_text_raw(uint64_t start, uint64_t old_end, uint64_t new_end, const Rope& text);
    void feed_syntax(const TSInputEdit& edit, std::string_view removed = {});
    void update_syntax();
    void start_syntax_job();
    void drop_syntax_job();

    UndoTree undo_;
    ChangeLog changes_;
    std::optional<SyntaxTree> syntax_;
    std::unique_ptr<SyntaxParseJob> syntax_job_;
    std::vector<TSInputEdit> edits_since_job_;  // made after the job's snapshot, in order
    uint64_t syntax_generation_ = 0;
    uint64_t outline_stands_since_ = 0;
    uint64_t syntax_parses_ = 0;
    uint64_t syntax_kept_parses_ = 0;
    Rope text_;
    BufferId id_;
    uint64_t version_ = 0;
    Language language_ = Language::PlainText;
    int syntax_batch_ = 0;
    bool syntax_stale_ = false;
    bool syntax_ran_out_ = false;  // the last parse cost more than the budget, here or on the worker
    bool syntax_waits_for_settle_ = false;  // a costly reparse waits for the text to stand still
    std::chrono::steady_clock::time_point syntax_edited_at_{};  // the last edit it waits after
    // How long it waits: kSyntaxCostlyReparseSettle, or as long as the last worker parse took.
    std::chrono::milliseconds syntax_settle_ = kSyntaxCostlyReparseSettle;
};

// Holds a syntax batch open for a scope.
class SyntaxBatch {
public:
    explicit SyntaxBatch(Buffer& buffer) : buffer_(buffer) { buffer_.begin_syntax_batch(); }
    ~SyntaxBatch() { buffer_.end_syntax_batch(); }
    SyntaxBatch(const SyntaxBatch&) = delete;
    SyntaxBatch& operator=(const SyntaxBatch&) = delete;

private:
    Buffer& buffer_;
};

inline Buffer new_empty_buffer() { return Buffer(); }
inline Buffer buffer_from_text(std::string_view text) { return Buffer(text); }

// Appends to the run loop's buffer list; returns the index.
size_t push_buffer(std::vector<Buffer>& buffers, Buffer buffer);

// The whole text, chunk by chunk: the one way to take a buffer's text as a string.
std::string fmt_buffer_text(const Buffer& buffer);

}  // namespace nembra::core

// Formats a buffer as its whole text, written chunk by chunk.
template <>
struct fmt::formatter<nembra::core::Buffer> {
    constexpr auto parse(format_parse_context& ctx) { return ctx.begin(); }
    template <class Ctx>
    auto format(const nembra::core::Buffer& buffer, Ctx& ctx) const {
        auto out = ctx.out();
        for (std::string_view chunk : buffer.text().chunks()) out = std::copy(chunk.begin(), chunk.end(), out);
        return out;
    }
};
