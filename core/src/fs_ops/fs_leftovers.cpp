/*
 * Settles what interrupted file operations left in a directory and keeps the records that make
 * this possible. Before a move, the writing side syncs names and an identity into the staging
 * directory, and names the working directory in a per-process journal file. Recovery goes the
 * other way: an unlocked journal file gives directories, a directory gives its staging
 * directories, and the record in one decides whether a hidden entry is moved back, deleted or kept
 * with a notice. Staging directories are settled before loose rename entries are judged, because
 * the first pass collects the names that the second must leave alone.
 */
#include "core/src/fs_ops/fs_leftovers.hpp"

#include <atomic>
#include <charconv>
#include <mutex>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "core/src/fs_ops/fs_relative.hpp"
#include "core/src/save_backup.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

constexpr std::string_view record_name = "record";
constexpr std::string_view record_magic = "nembra-move-1";
constexpr std::string_view staging_prefix = ".nembra-fs-op-";
constexpr std::string_view rename_prefix = ".nembra-rename-";

// Joins eight fields with NUL bytes: magic, three names, three decimal numbers and "end". File
// names cannot contain NUL, so the names need no escaping. The field order must stay in step with
// the indexes in parse().
std::string serialize(const PrivateMoveRecord& r) {
    std::string out;
    for (std::string_view field : {std::string_view(record_magic), std::string_view(r.source_name),
                                   std::string_view(r.private_name), std::string_view(r.replaced_name)}) {
        out += field;
        out += '\0';
    }
    out += fmt::format("{}", r.moved.volume_serial);
    out += '\0';
    out += fmt::format("{}", r.moved.file_index);
    out += '\0';
    out += fmt::format("{}", r.moved.birth_ns);
    out += '\0';
    // The end marker shows that the last number is whole. Without it, a birth time of 170055 cut
    // after "1700" would still read as a valid number and give a wrong identity.
    out += "end";
    return out;
}

template <typename T>
bool parse_number(std::string_view text, T& out) {
    // from_chars stops at the first character that does not fit, so the end pointer is compared
    // too: "12" is accepted, while "12a", an empty text and a number too large for T are refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// None for a record cut short (its writer was killed before the first move).
std::optional<PrivateMoveRecord> parse(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        auto zero = text.find('\0', start);
        // The last field has no NUL after it, so it takes the rest of the text. An empty name
        // between two NULs still gives a field, which keeps the later indexes fixed when a copy
        // has no private name.
        fields.push_back(text.substr(start, zero == std::string_view::npos ? std::string_view::npos : zero - start));
        if (zero == std::string_view::npos) break;
        start = zero + 1;
    }
    // The count is checked first, so the fixed indexes here and below are in range.
    if (fields.size() != 8 || fields[0] != record_magic || fields[7] != "end") return std::nullopt;
    PrivateMoveRecord r{std::string(fields[1]), std::string(fields[2]), std::string(fields[3]), {}};
    if (!parse_number(fields[4], r.moved.volume_serial) || !parse_number(fields[5], r.moved.file_index) ||
        !parse_number(fields[6], r.moved.birth_ns))
        return std::nullopt;
    return r;
}

std::optional<PrivateMoveRecord> read_record(const OpenDirectory& staging) {
    auto fd = platform::open_file_for_read_at(staging.fd.get(), std::string(record_name));
    if (!fd) return std::nullopt;
    std::string text;
    char buffer[4096];
    // Bounds how much is read from a file that may not be a real record. A read error ends the
    // loop like the end of the file does; parse() then refuses the text if it was cut.
    while (text.size() < 16 * 1024) {
        auto n = platform::read_some(fd->get(), buffer);
        if (!n || *n == 0) break;
        text.append(buffer, *n);
    }
    return parse(text);
}

// The writer's process id in one of our private names: the prefix, the pid, '-', a counter.
std::optional<long> writer_of(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    // With the fs-op prefix, ".nembra-fs-op-412-3" leaves "412-3", which gives pid 412 and counter
    // 3. Splitting at the first dash refuses a negative pid, whose part before the dash is empty,
    // and "412-3-x", whose counter does not parse to its end.
    auto dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    long pid = 0;
    std::uint64_t counter = 0;
    if (!parse_number(name.substr(0, dash), pid) || !parse_number(name.substr(dash + 1), counter)) return std::nullopt;
    return pid;
}

// Ours: our name, our user, a directory where we make one. Whether its writer is gone is told
// by the staging directory's lock, never by the process id in the name, which comes back.
bool ours(const OpenDirectory& dir, const std::string& name, std::string_view prefix, bool directory) {
    if (!writer_of(name, prefix)) return false;
    // The status is that of the entry itself, so a symbolic link with one of our names does not
    // pass as the directory it points to.
    auto status = platform::status_at_nofollow(dir.fd.get(), name);
    if (!status || status->owner != platform::current_user_id()) return false;
    return !directory || status->is_directory();
}

// The state shared while one directory is settled: where hidden originals go back to, the notices
// for the user, and whether something must stay.
struct Settling {
    const OpenDirectory& dir;
    std::vector<std::string>& notices;
    // Set by each notice that goes through kept(). settle_staging() reads it to decide whether the
    // staging directory, and the record in it, may go.
    bool keep = false;

    void kept(std::string notice) {
        notices.push_back(std::move(notice));
        keep = true;
    }
    // Gives nothing both for an absent name and for a failed look, but only the failure sets
    // `keep`. So an unreadable entry keeps its staging directory for a later try, while an absent
    // one does not.
    std::optional<RelativeProbe> probe(const OpenDirectory& in, const std::string& name) {
        auto p = probe_relative_entry(in, name, in.path / name);
        if (!p) {
            kept(fmt::format("could not look at {}: {}", platform::path_text(in.path / name), fmt_fs_op_error(p.error())));
            return std::nullopt;
        }
        return *p;
    }
    // True only when the look succeeded and found nothing. A failed look counts as not free, so
    // that no original is moved onto a name whose state is unknown.
    bool free(const std::string& name) {
        auto p = probe_relative_entry(dir, name, dir.path / name);
        return p && !*p;
    }
    void remove(const OpenDirectory& in, const std::string& name) {
        if (auto r = remove_private_tree(in, name, in.path / name); !r)
            kept(fmt::format("could not remove {}, left by an interrupted file operation: {}",
                             platform::path_text(in.path / name), fmt_fs_op_error(r.error())));
    }
    // Moves the hidden original `from` under `in` back to `name` in the directory when that name
    // is free; otherwise names it for the user.
    void restore(const OpenDirectory& in, const std::string& from, const std::string& name, const char* what) {
        const auto hidden = in.path / from;
        const auto original = dir.path / name;
        // Whatever took the name since the interruption belongs to the user, so the original stays
        // hidden and the notice tells where it is.
        if (!free(name)) {
            kept(fmt::format("{} holds {} {}, which an interrupted file operation moved aside; it stays there "
                             "because {} is taken",
                             platform::path_text(hidden), what, platform::path_text(original), platform::path_text(original)));
            return;
        }
        if (auto r = rename_by_handle(in, from, dir, name, original, std::nullopt); !r)
            kept(fmt::format("{} holds {} {}, which an interrupted file operation moved aside; moving it back "
                             "failed: {}",
                             platform::path_text(hidden), what, platform::path_text(original), fmt_fs_op_error(r.error())));
    }
    // Tells whether the move got as far as its final name, by identity and not by name alone. An
    // absent name or a failed look gives false, so callers delete an old entry only once its
    // replacement has been seen in place.
    bool holds_moved(const std::string& name, const PrivateMoveRecord& record) {
        auto p = probe_relative_entry(dir, name, dir.path / name);
        return p && *p && (*p)->identity == record.moved;
    }
};

void settle_staging(Settling& s, const std::string& name, std::set<std::string>& settled_renames) {
    auto fd = platform::open_directory_at(s.dir.fd.get(), name.c_str());
    if (!fd) return;
    auto identity = read_handle_identity(fd->get(), s.dir.path / name);
    if (!identity) return;
    OpenDirectory staging{s.dir.path / name, std::move(*fd), *identity};
    // Read before the lock is tried, because the branch for a living writer needs the private name
    // as well.
    const auto record = read_record(staging);
    // Its writer holds it locked while it lives; taken here, the lock keeps other settlers out.
    if (!platform::try_lock_exclusive(staging.fd.get())) {
        // The rename is still running. Noting its private name keeps the second pass of
        // recover_private_leftovers() from reporting it as an entry without a record.
        if (record && !record->private_name.empty()) settled_renames.insert(record->private_name);
        return;
    }
    auto children = enumerate_directory_names_to_end(staging);
    if (!children) return;
    const bool keep_before = s.keep;
    // Cleared so that the flag speaks for this staging directory alone: something kept by an
    // earlier one must not hold this one back. The earlier value is merged in again at the end.
    s.keep = false;

    if (record && !record->private_name.empty()) {
        // A rename: its source under the private name came from `source_name`; after the swap
        // the private name holds the replaced entry instead, and the new name holds the source.
        settled_renames.insert(record->private_name);
        if (auto hidden = s.probe(s.dir, record->private_name)) {
            // Take a rename of "a" over an existing "b". Killed before the swap, the private name
            // still has the identity of "a" and goes back to "a". Killed after it, "b" has that
            // identity and the private name holds the old "b", which is deleted. If neither name
            // has it, nothing shows whose entry this is, so it is kept.
            if (hidden->identity == record->moved)
                s.restore(s.dir, record->private_name, record->source_name, "the renamed");
            else if (s.holds_moved(record->replaced_name, *record))
                s.remove(s.dir, record->private_name);
            else
                s.kept(fmt::format("{} was left by an interrupted rename of {} to {}; it stays there",
                                   platform::path_text(s.dir.path / record->private_name),
                                   platform::path_text(s.dir.path / record->source_name),
                                   platform::path_text(s.dir.path / record->replaced_name)));
        }
    }
    for (const auto& child : *children) {
        if (child == record_name) continue;
        if (child != "backup") {
            // A partial copy, an entry being deleted, the entry a swap replaced: nothing the
            // user still wants.
            s.remove(staging, child);
            continue;
        }
        // The replaced entry, moved aside by a replacement that could not swap.
        if (!record)
            s.kept(fmt::format("{} holds an entry an interrupted replacement moved aside; it stays there",
                               platform::path_text(staging.path / child)));
        else if (s.holds_moved(record->replaced_name, *record))
            s.remove(staging, child);
        else
            s.restore(staging, child, record->replaced_name, "the previous");
    }
    // Comes last, since this also deletes the record. While a child or the rename's private entry
    // could not be settled, the record must remain to explain it to the next run.
    if (!s.keep) {
        s.remove(s.dir, name);
    }
    s.keep = s.keep || keep_before;
}

}  // namespace

std::string encode_private_move_record(const PrivateMoveRecord& record) { return serialize(record); }
std::optional<PrivateMoveRecord> decode_private_move_record(std::string_view bytes) { return parse(bytes); }

// Returns success only after the content and then the directory entry are synced, so that a crash
// after the first move still finds the record. On an error a partial record may remain, which
// parse() refuses.
std::expected<void, FsOpError> write_private_move_record(const OpenDirectory& staging,
                                                         const PrivateMoveRecord& record) {
    const auto path = staging.path / record_name;
    auto fd = create_relative_entry(staging, std::string(record_name), false, true);
    if (!fd) return std::unexpected(fd.error());
    if (auto wrote = platform::write_all(fd->get(), serialize(record)); !wrote)
        return std::unexpected(fs_op_error_from_io(path, wrote.error()));
    if (auto synced = platform::sync_fd(fd->get()); !synced)
        return std::unexpected(fs_op_error_from_io(path, synced.error()));
    return sync_open_directory(staging);
}

// Lists the names once and makes two passes over that list, staging directories first. A directory
// that cannot be opened, identified or listed gives no notices.
std::vector<std::string> recover_private_leftovers(const std::filesystem::path& dir) {
    std::vector<std::string> notices;
    auto fd = platform::open_directory_nofollow(dir);
    if (!fd) return notices;
    auto identity = read_handle_identity(fd->get(), dir);
    if (!identity) return notices;
    OpenDirectory open{dir, std::move(*fd), *identity};
    auto names = enumerate_directory_names_to_end(open);
    if (!names) return notices;
    // Cheap for a directory without any: one pass over the names.
    bool any = false;
    for (const auto& name : *names) any = any || name.starts_with(".nembra-");
    if (!any) return notices;

    Settling settling{open, notices};
    std::set<std::string> settled_renames;
    for (const auto& name : *names)
        if (ours(open, name, staging_prefix, true)) settle_staging(settling, name, settled_renames);
    // A rename's private name exists only while its staging directory (with the record that
    // names it) does: one no record names was left by a writer that is gone.
    for (const auto& name : *names) {
        // The list dates from before the first pass, so a name settled there may still be in it.
        // The set skips those names, and ours() looks at the disk again and drops any that are
        // gone.
        if (settled_renames.contains(name) || !ours(open, name, rename_prefix, false)) continue;
        notices.push_back(fmt::format("{} was left by an interrupted rename; its name before is not known, so it "
                                      "stays there",
                                      platform::path_text(dir / name)));
    }
    return notices;
}

namespace {

constexpr std::string_view journal_suffix = ".fs-ops";

// This process's record: opened on first use, each directory appended once (NUL-terminated) and
// synced before a staging directory is made there.
struct PrivateEntryJournal {
    std::mutex mutex;
    std::filesystem::path journal;  // where `fd` lives
    platform::UniqueHandle fd;
    // The directories already written and synced to the current file. It belongs to that file
    // alone and is emptied when a new one is opened.
    std::set<std::filesystem::path> named;
};
PrivateEntryJournal& private_entry_journal() {
    static PrivateEntryJournal journal;
    return journal;
}
// Needs only distinct values, not ordering with other memory, hence the relaxed increment.
std::atomic<std::uint64_t> journal_counter{0};

bool open_journal_record(PrivateEntryJournal& j, const std::filesystem::path& journal) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const auto path = journal / fmt::format("{}-{}{}", platform::current_process_id(),
                                                journal_counter.fetch_add(1, std::memory_order_relaxed), journal_suffix);
        auto fd = platform::create_new_file(path, 0600);
        if (!fd) {
            // The counter starts at 0 in every process and process ids come back, so
            // "812-0.fs-ops" may remain from an earlier process 812. The next attempt then tries
            // "812-1.fs-ops".
            if (fd.error().kind == platform::IoErrorKind::AlreadyExists) continue;
            return false;
        }
        (void)platform::try_lock_exclusive(fd->get());
        // Syncing the directory makes the new file's name durable; without that, a crash could
        // lose the record together with the directories it names.
        if (!platform::sync_directory(journal)) {
            (void)platform::remove_file(path);
            return false;
        }
        // The shared state changes only here, after all steps that can fail, so a failed call
        // leaves it as it was.
        j.journal = journal;
        j.fd = std::move(*fd);
        j.named.clear();
        return true;
    }
    return false;
}

}  // namespace

void record_private_entries_in(const std::filesystem::path& dir) {
    const auto journal = save_backup_journal();
    if (!journal) return;
    auto& j = private_entry_journal();
    std::lock_guard lock(j.mutex);
    // Opens a record on first use, after a failed write, and when the journal directory has
    // changed.
    if (!j.fd || j.journal != *journal)
        if (!open_journal_record(j, *journal)) return;
    std::error_code ec;
    // The record is read by a later process whose working directory may differ, so a relative path
    // would lead it elsewhere.
    auto absolute = std::filesystem::absolute(dir, ec);
    if (ec) return;
    if (j.named.contains(absolute)) return;
    std::string entry = platform::path_text(absolute);
    entry += '\0';
    // The directory counts as named only after the sync. Marking it earlier would make later calls
    // skip a directory that may not be on disk.
    if (platform::write_all(j.fd.get(), entry) && platform::sync_fd(j.fd.get()))
        j.named.insert(std::move(absolute));
    else
        j.fd.reset();  // a torn entry ends this record: the next directory starts a new one
}

// Goes through the journal files whose lock can be taken and settles the directories they name.
// The lock stays held until the file has been dealt with, which keeps another recovering process
// away from it.
std::vector<std::string> recover_recorded_private_leftovers(const std::filesystem::path& journal) {
    std::vector<std::string> notices;
    auto listing = platform::list_directory(journal);
    if (!listing) return notices;
    for (const auto& entry : listing->entries) {
        if (!entry.name.ends_with(journal_suffix)) continue;
        const auto path = journal / entry.name;
        auto held = platform::lock_abandoned_entry(path);
        if (!held) continue;
        auto bytes = platform::read_to_end(held->get());
        if (!bytes) continue;
        const std::size_t before = notices.size();
        // A directory cut short by a kill was not yet used: only whole entries count.
        std::set<std::filesystem::path> dirs;
        // The bytes "/a", NUL, "/b", NUL, "/c" give "/a" and "/b"; the unterminated "/c" is
        // dropped. The set settles a directory once even if the file names it twice.
        for (std::size_t start = 0, zero; (zero = bytes->find('\0', start)) != std::string::npos; start = zero + 1)
            dirs.insert(platform::text_path(std::string_view(*bytes).substr(start, zero - start)));
        for (const auto& dir : dirs)
            for (std::string& notice : recover_private_leftovers(dir)) notices.push_back(std::move(notice));
        // An unchanged count means no leftover of this record was reported, so the record has done
        // its work. With a notice, the file stays and a later run goes through its directories
        // again.
        if (notices.size() == before && platform::remove_file(path)) (void)platform::sync_directory(journal);
    }
    return notices;
}

}  // namespace nembra::core
