#include "core/src/buffer.hpp"

#include <algorithm>
#include <atomic>
#include <limits>

#include "core/src/grapheme.hpp"
#include "core/src/line_columns.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/small_files.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {

using platform::invariant;

namespace {

// The process-wide buffer-id counter: ids start at 1 and are never reused.
std::atomic<uint64_t> g_next_buffer_id{1};

constexpr std::string_view kByteOutOfRange = "byte offset beyond the end of the buffer";
constexpr std::string_view kLineOutOfRange = "line beyond the end of the buffer";
constexpr std::string_view kNotBoundary = "byte offset inside a character";
constexpr std::string_view kReversedRange = "range ends before it starts";
constexpr std::string_view kUnsavedChanges = "cannot reload a buffer with unsaved changes";

uint32_t narrow32(uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX)); }

TSPoint ts_point(uint64_t row, uint64_t column) { return TSPoint{narrow32(row), narrow32(column)}; }

// Where the ends of a range stand in their lines, and the range as a language server counts it.
struct RangePositions {
    Rope::LinePosition start;
    Rope::LinePosition end;
    LspRange lsp;
};

RangePositions range_positions(const Rope& text, uint64_t start, uint64_t end) {
    RangePositions p{text.line_position(start), text.line_position(end), {}};
    p.lsp = LspRange{{narrow32(p.start.line), Utf16Column{narrow32(p.start.utf16_col)}},
                     {narrow32(p.end.line), Utf16Column{narrow32(p.end.utf16_col)}}};
    return p;
}

TSInputEdit removal_edit(const RangePositions& p, uint64_t start, uint64_t end) {
    const TSPoint at = ts_point(p.start.line, start - p.start.line_start);
    return TSInputEdit{narrow32(start), narrow32(end), narrow32(start), at, ts_point(p.end.line, end - p.end.line_start), at};
}

// `text` is the text after the insertion of [pos, new_end); `ps` is where `pos` stood before.
TSInputEdit insertion_edit(const Rope::LinePosition& ps, uint64_t pos, uint64_t new_end, const Rope& text) {
    const uint64_t row = text.byte_to_line(new_end);
    const TSPoint at = ts_point(ps.line, pos - ps.line_start);
    return TSInputEdit{narrow32(pos), narrow32(pos), narrow32(new_end), at, at, ts_point(row, new_end - text.line_to_byte(row))};
}

bool same_text(const Rope& rope, std::string_view text) {
    if (rope.len_bytes() != text.size()) return false;
    size_t at = 0;
    for (std::string_view chunk : rope.chunks()) {
        if (text.substr(at, chunk.size()) != chunk) return false;
        at += chunk.size();
    }
    return true;
}

}  // namespace

Buffer::Buffer() : id_(BufferId{g_next_buffer_id.fetch_add(1, std::memory_order_relaxed)}) {}

Buffer::Buffer(std::string_view text) : Buffer(Rope(text)) {}

Buffer::Buffer(Rope text)
    : text_(std::move(text)), id_(BufferId{g_next_buffer_id.fetch_add(1, std::memory_order_relaxed)}) {
    line_ending = detect_line_ending(text_);
}

size_t push_buffer(std::vector<Buffer>& buffers, Buffer buffer) {
    buffers.push_back(std::move(buffer));
    return buffers.size() - 1;
}

std::string fmt_buffer_text(const Buffer& buffer) { return fmt::format("{}", buffer); }

// ---- Geometry ----

LineIndex Buffer::byte_to_line(ByteOffset byte) const {
    invariant(byte.value() <= len_bytes(), kByteOutOfRange);
    return LineIndex{text_.byte_to_line(byte.value())};
}

ByteOffset Buffer::line_to_byte(LineIndex line) const {
    invariant(line.value() <= len_lines(), kLineOutOfRange);
    return ByteOffset{text_.line_to_byte(line.value())};
}

std::pair<ByteOffset, ByteOffset> Buffer::line_content_range(LineIndex line) const {
    invariant(line.value() <= len_lines(), kLineOutOfRange);
    if (line == end_line()) return {end_byte(), end_byte()};
    const auto [start, end] = text_.line_content_bounds(line.value());
    return {ByteOffset{start}, ByteOffset{end}};
}

std::string Buffer::line_text(LineIndex line) const {
    invariant(line.value() < len_lines(), kLineOutOfRange);
    auto [start, end] = line_content_range(line);
    return text_.slice(start.value(), end.value());
}

std::string Buffer::text_range(ByteOffset start, ByteOffset end) const {
    invariant(end.value() <= len_bytes(), kByteOutOfRange);
    invariant(start <= end, kReversedRange);
    return text_.slice(start.value(), end.value());
}

std::pair<LineIndex, GraphemeColumn> Buffer::byte_to_line_col(ByteOffset byte) const {
    invariant(byte.value() <= len_bytes(), kByteOutOfRange);
    invariant(text_.is_char_boundary(byte.value()), kNotBoundary);
    const LineIndex line{text_.byte_to_line(byte.value())};
    return {line, grapheme_column(*this, line, byte)};
}

ByteOffset Buffer::line_col_to_byte(LineIndex line, GraphemeColumn column) const {
    invariant(line.value() < len_lines(), kLineOutOfRange);
    const ByteOffset end = line_content_range(line).second;
    const ColumnMark from = column_mark_before(*this, line, ColumnUnit::Graphemes, column.value(), kAnyTabWidth);
    GraphemeCursor clusters(chunks(), from.offset, end.value());
    for (uint64_t k = from.graphemes; k < column.value(); ++k)
        if (!clusters.next()) break;
    return ByteOffset{clusters.position()};
}

GraphemeColumn Buffer::line_len_graphemes(LineIndex line) const {
    invariant(line.value() < len_lines(), kLineOutOfRange);
    return grapheme_column(*this, line, line_content_range(line).second);
}

RopeChars Buffer::chars_at_byte(ByteOffset byte) const {
    invariant(byte.value() <= len_bytes(), kByteOutOfRange);
    return text_.chars_at_byte(byte.value());
}

LspPosition Buffer::byte_to_lsp_position(ByteOffset byte) const {
    invariant(byte.value() <= len_bytes(), kByteOutOfRange);
    invariant(text_.is_char_boundary(byte.value()), kNotBoundary);
    Rope::LinePosition p = text_.line_position(byte.value());
    return LspPosition{narrow32(p.line), Utf16Column{narrow32(p.utf16_col)}};
}

ByteOffset Buffer::lsp_position_to_byte(uint32_t line, Utf16Column character) const {
    const LineIndex l{std::min<uint64_t>(line, len_lines() - 1)};
    auto [start, end] = line_content_range(l);
    uint64_t base = text_.byte_to_utf16(start.value());
    uint64_t target = base + character.value();
    if (target >= text_.byte_to_utf16(end.value())) return end;
    return ByteOffset{text_.utf16_to_byte(target)};
}

std::optional<ByteOffset> Buffer::lsp_position_to_byte_exact(uint32_t line, Utf16Column character) const {
    if (line >= len_lines()) return std::nullopt;
    auto [start, end] = line_content_range(LineIndex{line});
    uint64_t target = text_.byte_to_utf16(start.value()) + character.value();
    uint64_t end_units = text_.byte_to_utf16(end.value());
    if (target >= end_units) return target == end_units ? std::optional(end) : std::nullopt;
    uint64_t byte = text_.utf16_to_byte(target);
    if (text_.byte_to_utf16(byte) != target) return std::nullopt;  // inside a surrogate pair
    return ByteOffset{byte};
}

// ---- Syntax ----

void Buffer::set_buffer_language(Language language) {
    if (language == Language::PlainText) {
        clear_buffer_syntax();
        return;
    }
    drop_syntax_job();
    ++syntax_parses_;
    syntax_ = new_syntax_tree(language, chunks(), syntax_parse_budget);
    language_ = language;
    syntax_stale_ = false;
    syntax_ran_out_ = syntax_ && !syntax_->has_tree();
    ++syntax_generation_;
    outline_stands_since_ = syntax_generation_;
    if (syntax_ && !syntax_->has_tree() && text_fits_syntax(chunks()))
        syntax_job_ = SyntaxParseJob::start(*syntax_, text_);
    if (syntax_ && !syntax_->has_tree() && !syntax_job_) reparse_syntax_tree(*syntax_, chunks());
}

void Buffer::clear_buffer_syntax() {
    drop_syntax_job();
    ++syntax_parses_;
    syntax_.reset();
    language_ = Language::PlainText;
    syntax_stale_ = false;
    ++syntax_generation_;
    outline_stands_since_ = syntax_generation_;
}

void Buffer::drop_syntax_job() {
    syntax_job_.reset();
    edits_since_job_.clear();
    syntax_waits_for_settle_ = false;
}

std::optional<std::vector<HighlightSpan>> Buffer::buffer_highlight_spans(const LanguageHighlight& config,
                                                                         uint64_t start, uint64_t end) const {
    if (!syntax_ || !syntax_->has_tree()) return std::nullopt;
    return collect_highlight_spans(config, *syntax_, chunks(), narrow32(start), narrow32(end));
}

void Buffer::feed_syntax(const TSInputEdit& edit, std::string_view removed) {
    // The tree follows every edit at once, so that it stays readable while a parse is pending.
    const TextChunks text = chunks();
    edit_syntax_tree(*syntax_, edit, &text, removed);
    ++syntax_generation_;
    if (!last_edit_kept_outline(*syntax_)) outline_stands_since_ = syntax_generation_;
    if (syntax_job_) {
        edits_since_job_.push_back(edit);
    } else if (syntax_batch_ > 0) {
        syntax_stale_ = true;
    } else {
        update_syntax();
    }
}

// The tree has every edit applied: reparse it within the budget, else on a worker, which goes
// on from where the budget stopped it. A reparse after one that cost more than the budget will
// most likely cost as much again (a tree with nothing to reuse, or an error ahead of everything
// that leaves only small nodes to reuse): while that holds, it waits for the text to stand
// still and then goes to the worker at once instead of after the budget is spent here, so that
// typing costs the edits and not a parse per key. So does a Markdown edit that changes the
// blocks of a document too long for the budget: each such key would otherwise parse the whole
// block tree again, while meanwhile the edited tree still draws.
void Buffer::update_syntax() {
    const bool costly = syntax_parse_budget && syntax_ran_out_;
    if (costly && (!syntax_->is_markdown() || reparse_is_whole(*syntax_))) {
        syntax_waits_for_settle_ = true;
        syntax_edited_at_ = std::chrono::steady_clock::now();
        return;
    }
    const bool whole_again = costly && reparse_is_whole(*syntax_);
    // A Markdown reparse that kept the blocks redoes only the inline trees of the hosts the edits
    // touched: what was derived from the tree still holds outside those hosts.
    if (syntax_->is_markdown() && !reparse_is_whole(*syntax_)) ++syntax_kept_parses_;
    else ++syntax_parses_;
    if (!whole_again) {
        syntax_ran_out_ = !reparse_syntax_tree(*syntax_, chunks(), syntax_parse_budget);
        if (!syntax_ran_out_) return;
    }
    start_syntax_job();
}

void Buffer::start_syntax_job() {
    syntax_job_ = SyntaxParseJob::start(*syntax_, text_);
    if (!syntax_job_) reparse_syntax_tree(*syntax_, chunks());  // no thread to spare: finish here
}

bool Buffer::take_finished_syntax(std::chrono::steady_clock::time_point now) {
    if (syntax_waits_for_settle_ && syntax_batch_ == 0 && now - syntax_edited_at_ >= syntax_settle_) {
        syntax_waits_for_settle_ = false;
        ++syntax_parses_;
        start_syntax_job();
        return false;
    }
    if (!syntax_job_ || !syntax_job_->finished()) return false;
    // A parse the worker began is measured there; one it went on with had spent the budget here.
    if (syntax_parse_budget && !syntax_->is_markdown() && !syntax_job_->resumed())
        syntax_ran_out_ = syntax_job_->cpu_time() >= *syntax_parse_budget;
    syntax_settle_ = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(syntax_job_->cpu_time()),
                                kSyntaxCostlyReparseSettle, kSyntaxCostlyReparseSettleMax);
    syntax_job_->adopt_into(*syntax_);
    ++syntax_parses_;
    syntax_job_.reset();
    std::vector<TSInputEdit> edits = std::move(edits_since_job_);
    edits_since_job_.clear();
    // The text is the one after a lone edit, which then may be seen to leave the blocks alone.
    const TextChunks text = chunks();
    for (const TSInputEdit& e : edits) edit_syntax_tree(*syntax_, e, edits.size() == 1 ? &text : nullptr);
    ++syntax_generation_;
    if (!edits.empty() && syntax_batch_ == 0) update_syntax();
    else if (!edits.empty()) syntax_stale_ = true;
    return true;
}

void Buffer::finish_syntax() {
    if (!syntax_) return;
    if (std::exchange(syntax_waits_for_settle_, false)) syntax_stale_ = true;
    if (syntax_job_) {
        syntax_job_->wait();
        auto budget = std::exchange(syntax_parse_budget, std::nullopt);
        take_finished_syntax();
        syntax_parse_budget = budget;
    }
    if (syntax_stale_ && syntax_batch_ == 0) {
        syntax_stale_ = false;
        ++syntax_parses_;
        const auto cpu_start = platform::thread_cpu_time();
        reparse_syntax_tree(*syntax_, chunks());
        // At least the budget, not more: Windows counts a thread's time in scheduler ticks, and a
        // budget of nothing is spent by any parse there too.
        if (syntax_parse_budget && !syntax_->is_markdown())
            syntax_ran_out_ = platform::thread_cpu_time() - cpu_start >= *syntax_parse_budget;
    }
}

void Buffer::reparse_held_syntax() {
    if (!syntax_stale_ || !syntax_ || syntax_job_) return;
    syntax_stale_ = false;
    update_syntax();
    ++syntax_generation_;
}

void Buffer::end_syntax_batch() {
    invariant(syntax_batch_ > 0, "a syntax batch ends only after it began");
    if (--syntax_batch_ == 0 && syntax_stale_) {
        syntax_stale_ = false;
        if (syntax_ && !syntax_job_) {
            update_syntax();
            // The edited tree may have been read inside the batch: a reparse that landed here is
            // news, one that waits or went to the worker left the tree as it was read.
            if (!syntax_waits_for_settle_ && !syntax_job_) ++syntax_generation_;
        }
    }
}

// ---- Raw edits and the change log ----

void Buffer::log_text_change(uint64_t start, uint64_t old_end, LspRange range, std::string_view text) {
    changes_.log(version_, start, old_end, range, text);
}

void Buffer::delete_range_raw(uint64_t start, uint64_t end) {
    invariant(end <= len_bytes(), kByteOutOfRange);
    invariant(start <= end, kReversedRange);
    invariant(text_.is_char_boundary(start) && text_.is_char_boundary(end), kNotBoundary);
    const RangePositions at = range_positions(text_, start, end);
    // A few erased bytes let the syntax tree see whether its blocks stand (a Markdown word).
    const std::string removed = syntax_ && end - start <= 64 ? text_.slice(start, end) : std::string();
    text_.remove(start, end);
    modified = true;
    ++version_;
    log_text_change(start, end, at.lsp, {});
    if (syntax_) feed_syntax(removal_edit(at, start, end), removed);
}

void Buffer::insert_text_raw(uint64_t pos, std::string_view text) {
    invariant(pos <= len_bytes(), kByteOutOfRange);
    invariant(text_.is_char_boundary(pos), kNotBoundary);
    Rope::LinePosition ps = text_.line_position(pos);
    LspPosition p{narrow32(ps.line), Utf16Column{narrow32(ps.utf16_col)}};
    text_.insert(pos, text);
    modified = true;
    ++version_;
    log_text_change(pos, pos, LspRange{p, p}, text);
    if (syntax_) feed_syntax(insertion_edit(ps, pos, pos + text.size(), text_));
}

void Buffer::replace_text_range(ByteOffset from, ByteOffset to, std::string_view text) {
    const uint64_t start = from.value(), end = to.value();
    if (start == end && text.empty()) return;
    bool opened = !undo_.group_open();
    undo_.begin_group();
    if (start != end) {
        std::string removed = text_.slice(start, end);
        delete_range_raw(start, end);
        undo_.record(UndoDelete{from, std::move(removed)});
    }
    if (!text.empty()) {
        insert_text_raw(start, text);
        undo_.record(UndoInsert{from, std::string(text)});
    }
    if (opened) undo_.end_group();
}

void Buffer::replace_text_raw(uint64_t start, uint64_t old_end, uint64_t new_end, const Rope& text) {
    invariant(start <= old_end && old_end <= len_bytes() && start <= new_end && new_end <= text.len_bytes(),
              kByteOutOfRange);
    invariant(len_bytes() - old_end == text.len_bytes() - new_end, "the new text differs outside its range");
    if (start != old_end) {
        invariant(text_.is_char_boundary(start) && text_.is_char_boundary(old_end), kNotBoundary);
        const RangePositions at = range_positions(text_, start, old_end);
        const std::string removed = syntax_ && old_end - start <= 64 ? text_.slice(start, old_end) : std::string();
        if (start == new_end) {
            text_ = text;
        } else {
            // The text between the removal and the insertion, which the syntax tree and the
            // insertion's position are taken from; the held copy keeps the removal from
            // freeing (or copying) what it drops.
            const Rope held = text_;
            text_.remove(start, old_end);
        }
        modified = true;
        ++version_;
        log_text_change(start, old_end, at.lsp, {});
        if (syntax_) feed_syntax(removal_edit(at, start, old_end), removed);
    }
    if (start == new_end) return;
    Rope::LinePosition ps = text_.line_position(start);
    LspPosition p{narrow32(ps.line), Utf16Column{narrow32(ps.utf16_col)}};
    text_ = text;
    modified = true;
    ++version_;
    if (new_end - start > kMaxLoggedBytes) changes_.clear();
    else log_text_change(start, start, LspRange{p, p}, text_.slice(start, new_end));
    if (syntax_) feed_syntax(insertion_edit(ps, start, new_end, text_));
}

void Buffer::adopt_edited_text(ByteOffset start_at, ByteOffset old_end_at, Rope text) {
    const uint64_t start = start_at.value(), old_end = old_end_at.value();
    invariant(old_end <= len_bytes() && len_bytes() - old_end <= text.len_bytes(), kByteOutOfRange);
    const uint64_t new_end = text.len_bytes() - (len_bytes() - old_end);
    if (start == old_end && start == new_end) return;
    UndoReplaceText edit{start_at, old_end_at, ByteOffset{new_end}, text_, text};
    replace_text_raw(start, old_end, new_end, text);
    undo_.record(std::move(edit));
}

void Buffer::replace_text_detecting_line_ending(std::string_view text) {
    undo_.begin_group();
    replace_text_range(ByteOffset{0}, end_byte(), text);
    const LineEnding detected = detect_line_ending(text_);
    if (detected != line_ending) undo_.record(UndoSetLineEnding{line_ending, detected});
    line_ending = detected;
    undo_.end_group();
}

// ---- Undo ----

bool Buffer::set_undo_cursors(ByteOffset before, ByteOffset after) {
    return undo_.set_cursors(floor_char_boundary(before), floor_char_boundary(after));
}

void Buffer::apply_undo_edits(const std::vector<UndoEdit>& edits) {
    SyntaxBatch batch(*this);  // one step is one command: reparse once at its end
    for (const UndoEdit& edit : edits) {
        if (const auto* ins = std::get_if<UndoInsert>(&edit)) {
            insert_text_raw(ins->pos.value(), ins->text);
        } else if (const auto* del = std::get_if<UndoDelete>(&edit)) {
            delete_range_raw(del->pos.value(), (del->pos + del->text.size()).value());
        } else if (const auto* rep = std::get_if<UndoReplaceText>(&edit)) {
            replace_text_raw(rep->pos.value(), rep->old_end.value(), rep->new_end.value(), rep->after);
        } else {
            line_ending = std::get<UndoSetLineEnding>(edit).to;
        }
    }
}

std::pair<bool, ByteOffset> Buffer::undo_to_parent() {
    auto step = undo_.step_back();
    if (!step) return {false, ByteOffset{0}};
    apply_undo_edits(step->first);
    return {true, step->second};
}

std::pair<bool, ByteOffset> Buffer::redo_to_newest_child() {
    auto step = undo_.step_forward();
    if (!step) return {false, ByteOffset{0}};
    apply_undo_edits(step->first);
    return {true, step->second};
}

// ---- Whole-text operations ----

void Buffer::replace_contents(std::string_view text) {
    uint64_t old_len = len_bytes();
    LspRange range{{0, Utf16Column{0}}, byte_to_lsp_position(ByteOffset{old_len})};
    Rope rope(text);
    text_ = std::move(rope);
    modified = false;
    line_ending = detect_line_ending(text_);
    undo_ = UndoTree();
    ++version_;
    log_text_change(0, old_len, range, text);
    if (language_ != Language::PlainText) set_buffer_language(language_);
}

std::expected<void, platform::IoError> Buffer::reload_with_text(std::string_view text) {
    if (modified) return std::unexpected(platform::IoError::custom(platform::IoErrorKind::InvalidInput, std::string(kUnsavedChanges)));
    replace_contents(text);
    return {};
}

std::expected<void, platform::IoError> Buffer::reload_from_disk() {
    using platform::IoError, platform::IoErrorKind;
    if (modified) return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, std::string(kUnsavedChanges)));
    if (!path) return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "no file name"));
    auto bytes = platform::read_small_file(*path, std::numeric_limits<size_t>::max());
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (first_utf8_error(*bytes))
        return std::unexpected(IoError::custom(IoErrorKind::InvalidData, "stream did not contain valid UTF-8"));
    replace_contents(*bytes);
    is_new_file = false;
    return {};
}

bool Buffer::set_line_ending(LineEnding target) {
    std::string converted = retarget_line_endings(text_, target);
    if (same_text(text_, converted)) {
        line_ending = target;
        return false;
    }
    undo_.begin_group();
    replace_text_range(ByteOffset{0}, end_byte(), converted);
    if (line_ending != target) undo_.record(UndoSetLineEnding{line_ending, target});
    line_ending = target;
    undo_.end_group();
    return true;
}

void Buffer::strip_trailing_whitespace() {
    // A trailing run is spaces and tabs right before a final LF or CR LF, or the end of the text.
    std::vector<std::pair<uint64_t, uint64_t>> runs;
    uint64_t at = 0, run_start = 0;
    bool in_run = false;
    char pending_cr = 0;  // a CR whose LF may follow
    auto close = [&](uint64_t end) {
        if (in_run && end > run_start) runs.emplace_back(run_start, end);
        in_run = false;
    };
    for (std::string_view chunk : text_.chunks()) {
        for (char c : chunk) {
            if (pending_cr) {
                pending_cr = 0;
                if (c == '\n') close(at - 1);  // the run ends before the CR of CR LF
                else in_run = false;           // a lone CR ends the run and stays content
            }
            if (c == ' ' || c == '\t') {
                if (!in_run) in_run = true, run_start = at;
            } else if (c == '\n') {
                close(at);
            } else if (c == '\r') {
                pending_cr = 1;
            } else {
                in_run = false;
            }
            ++at;
        }
    }
    if (pending_cr) in_run = false;
    close(at);
    if (runs.empty()) return;

    undo_.begin_group();
    {
        SyntaxBatch batch(*this);
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            std::string removed = text_.slice(it->first, it->second);
            delete_range_raw(it->first, it->second);
            undo_.record(UndoDelete{ByteOffset{it->first}, std::move(removed)});
        }
    }
    undo_.end_group();
}

void Buffer::check_invariants() const {
    text_.check_invariants();
    invariant(!syntax_ || language_ != Language::PlainText, "buffer: plain text with a syntax tree");
    uint64_t sum = 0;
    for (const TextChange& c : changes_.entries()) sum += c.new_len;
    invariant(sum == changes_.bytes(), "buffer: change bytes out of step with the log");
    invariant(undo_.current() < undo_.nodes().size(), "buffer: current undo node does not exist");
}

}  // namespace nembra::core
