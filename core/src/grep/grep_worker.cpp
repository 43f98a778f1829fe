#include "core/src/grep/grep_worker.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/src/fs_entry/walker.hpp"
#include "core/src/grep/block_search_rule.hpp"
#include "core/src/grep/utf8_stream_check.hpp"
#include "core/src/regex.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;

// What became of one file.
enum class FileOutcome : std::uint8_t {
    Searched,
    Skipped,    // counted: it could not be searched
    Cancelled,  // abandoned, not counted
};

// One walker thread's state: its own matcher over the shared expression, its batch and the
// buffers it reads into.
class GrepVisitor : public WalkVisitor {
public:
    GrepVisitor(PickerJobSender<GrepMatch>& sender, const Regex& regex, bool block_search,
                std::atomic<std::uint64_t>& skipped, std::atomic<bool>& stop)
        : sender_(sender),
          matcher_(regex),
          block_search_(block_search),
          skipped_(skipped),
          stop_(stop),
          piece_(kGrepPieceBytes) {
        batch_.reserve(kGrepBatch);
    }

    ~GrepVisitor() override {
        if (!batch_.empty() && !sender_.cancelled()) (void)sender_.send_batch(std::move(batch_));
    }

    WalkControl visit(WalkEntry& entry) override {
        if (quit()) return WalkControl::Quit;
        if (entry.error) {
            skip();
            return WalkControl::Continue;
        }
        if (entry.type != platform::EntryType::Regular) return WalkControl::Continue;
        found_.clear();
        switch (search_file(entry.path)) {
            case FileOutcome::Cancelled: return WalkControl::Quit;
            case FileOutcome::Skipped: skip(); return WalkControl::Continue;
            case FileOutcome::Searched: break;
        }
        for (GrepMatch& match : found_) {
            batch_.push_back(std::move(match));
            if (batch_.size() == kGrepBatch) {
                std::vector<GrepMatch> full = std::move(batch_);
                batch_ = {};
                batch_.reserve(kGrepBatch);
                if (!sender_.send_batch(std::move(full))) {
                    stop_.store(true, std::memory_order_relaxed);
                    return WalkControl::Quit;
                }
            } else if (sender_.cancelled()) {
                return WalkControl::Quit;
            }
        }
        return WalkControl::Continue;
    }

private:
    bool quit() const { return sender_.cancelled() || stop_.load(std::memory_order_relaxed); }
    void skip() { skipped_.fetch_add(1, std::memory_order_relaxed); }

    // The file is read once: the bytes of the binary sniff are the first piece, and the UTF-8
    // check runs over each piece as its lines are searched. A file found invalid anywhere is
    // skipped with whatever it matched, so this finds what checking first and searching after
    // would, without reading the file three times.
    FileOutcome search_file(const std::string& path) {
        auto file = platform::open_existing_nofollow(path, platform::OpenAccess::Read,
                                                     platform::LinkRule::FinalComponent);
        if (!file) return FileOutcome::Skipped;
        const platform::NativeHandle fd = file->get();

        auto sniffed = platform::read_into(fd, piece_.data(), kGrepSniffBytes);
        if (!sniffed || std::memchr(piece_.data(), '\0', *sniffed)) return FileOutcome::Skipped;
        if (quit()) return FileOutcome::Cancelled;

        Utf8StreamCheck check;
        line_.clear();
        std::uint64_t line_number = 1;
        std::size_t got = *sniffed;
        while (got > 0) {
            const std::string_view piece(piece_.data(), got);
            if (!check.feed(piece)) return FileOutcome::Skipped;
            const FileOutcome o =
                block_search_ ? scan_piece_blocks(piece, path, line_number) : scan_piece(piece, path, line_number);
            if (o != FileOutcome::Searched) return o;
            if (quit()) return FileOutcome::Cancelled;
            auto next = platform::read_into(fd, piece_.data(), piece_.size());
            if (!next) return FileOutcome::Skipped;
            got = *next;
        }
        if (!check.finish()) return FileOutcome::Skipped;
        // The last line without a line feed keeps a carriage return it ends in.
        if (!line_.empty() && !search_line(line_, path, line_number)) return FileOutcome::Skipped;
        return FileOutcome::Searched;
    }

    // Lines whole inside a piece are searched where they lie; only a line that crosses a
    // piece's end is gathered in `line_`.
    FileOutcome scan_piece(std::string_view rest, const std::string& path, std::uint64_t& line_number) {
        for (;;) {
            const std::size_t lf = rest.find('\n');
            if (lf == std::string_view::npos) {
                line_.append(rest);
                return FileOutcome::Searched;
            }
            std::string_view line = rest.substr(0, lf);
            if (!line_.empty()) {
                line_.append(line);
                line = line_;
            }
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!search_line(line, path, line_number)) return FileOutcome::Skipped;
            line_.clear();
            ++line_number;
            rest.remove_prefix(lf + 1);
            if (quit()) return FileOutcome::Cancelled;
        }
    }

    // The piece's whole lines, with the line the last piece left unfinished before them, are
    // searched as one block; what follows its last line feed waits in `line_` for the next.
    FileOutcome scan_piece_blocks(std::string_view piece, const std::string& path, std::uint64_t& line_number) {
        const std::size_t last_lf = piece.rfind('\n');
        if (last_lf == std::string_view::npos) {
            line_.append(piece);
            return FileOutcome::Searched;
        }
        std::string_view block = piece.substr(0, last_lf + 1);
        if (!line_.empty()) {
            block_.swap(line_);
            line_.clear();
            block_.append(block);
            block = block_;
        }
        const FileOutcome o = search_block(block, path, line_number);
        line_.assign(piece.substr(last_lf + 1));
        return o;
    }

    // One search runs over the block's lines from the first not yet searched; the line of the
    // match it finds is counted out, and the next search starts at the line after it. A match
    // inside its line is the one the line's own search finds (the rule of block_search_rule.hpp);
    // one that runs past its line's end only names a line to search alone. When the engine gives
    // up on the block, its lines left are searched one by one.
    FileOutcome search_block(std::string_view block, const std::string& path, std::uint64_t& line_number) {
        std::size_t from = 0;  // the start of a line
        while (from < block.size()) {
            auto found = matcher_.find(block, from);
            if (!found) return scan_piece(block.substr(from), path, line_number);
            if (!*found || matcher_.group(0)->first >= block.size()) {
                line_number += count_line_feeds(block.substr(from));
                return FileOutcome::Searched;
            }
            const auto [start, end] = *matcher_.group(0);
            std::size_t line_start = from;
            if (start > from) {
                const std::string_view before = block.substr(from, start - from);
                const std::size_t lfs = count_line_feeds(before);
                if (lfs > 0) {
                    line_number += lfs;
                    line_start = from + before.rfind('\n') + 1;
                }
            }
            const std::size_t lf = block.find('\n', start);
            std::size_t text_end = lf;
            if (text_end > line_start && block[text_end - 1] == '\r') --text_end;
            const std::string_view line = block.substr(line_start, text_end - line_start);
            if (end <= text_end) {
                found_.push_back(GrepMatch{path, std::string(line), line_number, start - line_start, end - line_start});
            } else if (!search_line(line, path, line_number)) {
                return FileOutcome::Skipped;
            }
            ++line_number;
            from = lf + 1;
            if (quit()) return FileOutcome::Cancelled;
        }
        return FileOutcome::Searched;
    }

    // Eight bytes at a time: the count runs over every byte the search passes.
    static std::size_t count_line_feeds(std::string_view text) {
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0AULL;
        std::size_t count = 0;
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            const std::uint64_t x = word ^ kLineFeeds;  // a zero byte for each line feed
            // The top bit of each byte set exactly where that byte is zero.
            const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
            count += static_cast<std::size_t>(((zero >> 7) * 0x0101010101010101ULL) >> 56);
        }
        for (; i < text.size(); ++i) count += text[i] == '\n';
        return count;
    }

    // False when the engine gave up on the line: the file has not been searched.
    bool search_line(std::string_view line, const std::string& path, std::uint64_t line_number) {
        auto found = matcher_.find(line, 0);
        if (!found) return false;
        if (!*found) return true;
        const auto [start, end] = *matcher_.group(0);
        found_.push_back(GrepMatch{path, std::string(line), line_number, start, end});
        return true;
    }

    PickerJobSender<GrepMatch>& sender_;
    RegexMatcher matcher_;
    const bool block_search_;  // whole lines are searched in blocks, not one by one
    std::atomic<std::uint64_t>& skipped_;
    std::atomic<bool>& stop_;
    std::vector<GrepMatch> batch_;
    std::vector<GrepMatch> found_;  // the current file's matches, handed over once it is read
    std::vector<char> piece_;
    std::string line_;
    std::string block_;  // a line begun in the last piece with the whole lines of this one
};

}  // namespace

std::string grep_pattern_text(std::string_view pattern, bool whole_word) {
    if (!whole_word) return std::string(pattern);
    std::string out = "\\b(?:";
    out += pattern;
    out += ")\\b";
    return out;
}

void grep_worker(std::string_view pattern, const fs::path& root, GrepOptions options,
                 PickerJobSender<GrepMatch>& sender) {
    const std::string pattern_text = grep_pattern_text(pattern, options.whole_word);
    auto regex = Regex::compile(pattern_text,
                                RegexCompileOptions{.caseless = !options.case_sensitive, .time_budget = false});
    if (!regex) {
        sender.send_failed("invalid regex: " + regex.error().description);
        return;
    }
    if (auto opened = platform::open_directory(root); !opened) {
        sender.send_failed("cannot search " + utf8_lossy(platform::path_text(root)) + ": " + opened.error().text());
        return;
    }
    std::atomic<std::uint64_t> skipped{0};
    std::atomic<bool> stop{false};
    DirectoryWalker walker = fs_entry_walker(root, options.show_ignored);
    if (!options.recursive) walker.max_depth(1);
    const bool blocks = grep_block_searchable(pattern_text);
    walker.run_parallel([&] { return std::make_unique<GrepVisitor>(sender, *regex, blocks, skipped, stop); });
    if (!sender.cancelled()) sender.send_done(skipped.load());
}

PickerWorkerHandle<GrepMatch> spawn_grep_worker(std::string pattern, fs::path root, GrepOptions options,
                                                std::uint64_t generation) {
    return spawn_picker_job<GrepMatch>(
        generation, [pattern = std::move(pattern), root = std::move(root), options](PickerJobSender<GrepMatch>& s) {
            grep_worker(pattern, root, options, s);
        });
}

}  // namespace nembra::core
