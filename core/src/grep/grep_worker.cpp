#include "core/src/grep/grep_worker.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/src/fs_entry/walker.hpp"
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
    GrepVisitor(PickerJobSender<GrepMatch>& sender, const Regex& regex, std::atomic<std::uint64_t>& skipped,
                std::atomic<bool>& stop)
        : sender_(sender), matcher_(regex), skipped_(skipped), stop_(stop), piece_(kGrepPieceBytes) {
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
            if (const FileOutcome o = scan_piece(piece, path, line_number); o != FileOutcome::Searched) return o;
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
    std::atomic<std::uint64_t>& skipped_;
    std::atomic<bool>& stop_;
    std::vector<GrepMatch> batch_;
    std::vector<GrepMatch> found_;  // the current file's matches, handed over once it is read
    std::vector<char> piece_;
    std::string line_;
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
    auto regex = Regex::compile(grep_pattern_text(pattern, options.whole_word),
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
    walker.run_parallel([&] { return std::make_unique<GrepVisitor>(sender, *regex, skipped, stop); });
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
