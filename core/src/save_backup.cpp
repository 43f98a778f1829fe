/*
 * Keeps a verified copy of a file's bytes while the file is rewritten in place, and settles what a
 * killed process left behind. SaveBackup::keep has SaveRecord::write put a record in the journal
 * directory, then copies the file, syncs the copy and reads it back; discard later removes the
 * copy and then its record. recover_interrupted_saves decodes the records whose lock it can take
 * and compares the target's tally with the two recorded ones to decide whether the copy may go.
 * The journal directory and the name counter are shared by the whole process.
 */
#include "core/src/save_backup.hpp"

#include <fmt/format.h>

#include <atomic>
#include <limits>
#include <mutex>

#include "core/src/git/lock_file.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/io_refusals.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

namespace {

// The first field of a record. One with any other tag decodes to nothing, and
// recover_interrupted_saves then removes it like a torn one, so changing this text gives up the
// records already on disk.
constexpr std::string_view kRecordTag = "nembra-save-backup-1";
// FileChunks reads blocks of 65536 bytes, each starting at a multiple of that size.
constexpr std::size_t kBlock = 64 * 1024;

// Guards journal_directory. The getter returns a copy made under the lock, so callers never hold a
// reference to a path that another thread may replace.
std::mutex journal_mutex;
std::optional<std::filesystem::path> journal_directory;
// One sequence numbers both copies and records. With the counter at 5 in process 4321, the copy of
// notes.txt is ".notes.txt.nembra-backup-4321-5" and, if no other thread draws a number in
// between, its record is "4321-6.record".
std::atomic<std::uint64_t> backup_counter{0};

std::string hex(const Blake3Digest& digest) {
    std::string out;
    for (auto b : digest) out += fmt::format("{:02x}", b);
    return out;
}

// The inverse of `hex`: exactly two lowercase digits per byte, with uppercase refused because
// `hex` never writes it.
std::optional<Blake3Digest> from_hex(std::string_view text) {
    Blake3Digest out{};
    if (text.size() != out.size() * 2) return std::nullopt;
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned value = 0;
        for (char c : text.substr(i * 2, 2)) {
            // The first digit ends up in the high half: for "7f", 7 becomes 0x70, and 15 is then
            // or-ed in to give 0x7f.
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else return std::nullopt;
        }
        out[i] = static_cast<std::uint8_t>(value);
    }
    return out;
}

std::optional<std::uint64_t> from_decimal(std::string_view text) {
    // The largest 19-digit number, 9999999999999999999, is below 2^64, so std::stoull cannot throw
    // for range here. Signs and spaces, which it would accept, are refused by the digit check.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoull(std::string(text));
}

// A record: NUL-terminated fields, paths being the only text that could hold anything else.
using Record = SaveJournalRecord;

// The order of the fields must match the indices in `decode`. The last field ends in a NUL too,
// which is how a record cut inside its final digest is told from a whole one.
std::string encode(const Record& r) {
    std::string out;
    for (const std::string& field :
         {std::string(kRecordTag), std::string(r.kind == SaveRecord::Kind::Lock ? "lock" : "save"), std::to_string(r.pid), platform::path_text(r.target), platform::path_text(r.backup),
          std::to_string(r.old_bytes.length), hex(r.old_bytes.digest), std::to_string(r.new_bytes.length),
          hex(r.new_bytes.digest)}) {
        out += field;
        out += '\0';
    }
    return out;
}

std::optional<Record> decode(std::string_view bytes) {
    std::vector<std::string_view> fields;
    while (!bytes.empty()) {
        auto end = bytes.find('\0');
        // The bytes ran out inside a field. A record cut exactly between two fields passes this
        // test and fails the field count below instead.
        if (end == std::string_view::npos) return std::nullopt;
        fields.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    if (fields.size() != 9 || fields[0] != kRecordTag || (fields[1] != "save" && fields[1] != "lock"))
        return std::nullopt;
    // With the tag gone the indices are 0 kind, 1 process id, 2 target, 3 backup, 4 and 5 the old
    // length and digest, 6 and 7 the new ones. An empty backup is valid, as in a record without a
    // copy; an empty target is not.
    fields.erase(fields.begin());
    const auto kind = fields[0] == "lock" ? SaveRecord::Kind::Lock : SaveRecord::Kind::Save;
    auto pid = from_decimal(fields[1]);
    auto old_length = from_decimal(fields[4]), new_length = from_decimal(fields[6]);
    auto old_digest = from_hex(fields[5]), new_digest = from_hex(fields[7]);
    // A process id beyond what a long holds was never written by us.
    if (!pid || *pid > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) || !old_length || !new_length ||
        !old_digest || !new_digest || fields[2].empty())
        return std::nullopt;
    return Record{kind, static_cast<long>(*pid), platform::text_path(fields[2]), platform::text_path(fields[3]),
                  {*old_length, *old_digest}, {*new_length, *new_digest}};
}

// "{pid}-{n}.record": the writer's process id, which names the record and nothing more: whether
// the writer lives is told by the record's lock.
std::optional<long> record_writer(std::string_view name) {
    if (!name.ends_with(".record")) return std::nullopt;
    auto dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto pid = from_decimal(name.substr(0, dash));
    // The 7 is the length of ".record". For "4321-7.record", 13 characters with the dash at 4,
    // this takes 13 - 4 - 1 - 7 = 1 character, "7". The suffix holds no dash, so the count cannot
    // go below zero.
    auto n = from_decimal(name.substr(dash + 1, name.size() - dash - 1 - 7));
    if (!pid || !n) return std::nullopt;
    return static_cast<long>(*pid);
}

// The record, written whole and synced; its descriptor stays open and locked.
std::expected<platform::UniqueHandle, platform::IoError> write_record(const std::filesystem::path& path,
                                                                  const Record& record) {
    // Fails when the name is taken, which SaveRecord::write relies on to move on to another
    // number.
    auto fd = platform::create_new_file(path, 0600);
    if (!fd) return std::unexpected(fd.error());
    (void)platform::try_lock_exclusive(fd->get());
    // The lock is asked for before the first byte goes in, so that a settler that finds it held
    // leaves the unfinished record alone.
    auto wrote = platform::write_all(fd->get(), encode(record));
    if (wrote) wrote = platform::sync_fd(fd->get());
    // The directory is synced as well, since syncing a file does not by itself make its new name
    // durable. After a failed step the later ones are skipped, so `wrote` carries the first error.
    if (wrote) wrote = platform::sync_directory(path.parent_path());
    if (!wrote) {
        (void)platform::remove_file(path);
        return std::unexpected(wrote.error());
    }
    return std::move(*fd);
}

void remove_synced(const std::filesystem::path& path) {
    // Without the directory sync a removed name could come back after a power loss.
    if (platform::remove_file(path)) (void)platform::sync_directory(path.parent_path());
}

// Failures that say the directory takes no new file, while the file itself can be written.

// The tally of whatever the path names now, links not followed; nothing when unreadable.
std::optional<ByteTally> tally_at(const std::filesystem::path& path) {
    auto fd = platform::open_existing_nofollow(path, platform::OpenAccess::Read, platform::LinkRule::FinalComponent);
    if (!fd) return std::nullopt;
    auto tally = tally_handle_to_end(fd->get());
    if (!tally) return std::nullopt;
    return *tally;
}

}  // namespace

void set_save_backup_journal(std::optional<std::filesystem::path> directory) {
    std::lock_guard lock(journal_mutex);
    journal_directory = std::move(directory);
}

std::optional<std::filesystem::path> save_backup_journal() {
    std::lock_guard lock(journal_mutex);
    return journal_directory;
}

std::string_view FileChunks::chunk_at(std::size_t byte, std::size_t* chunk_start) const {
    // For byte 70000 of a 100000-byte file, start is 65536 and the block holds the remaining 34464
    // bytes.
    const std::uint64_t start = byte - byte % kBlock;
    if (block_.empty() || block_start_ != start) {
        block_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, length_ - start)));
        std::size_t got = 0;
        // A single read may return fewer bytes than asked for, so reading goes on until the block
        // is full, the file ends or a read fails.
        while (got < block_.size()) {
            auto n = platform::read_some_at(fd_, std::span<char>(block_.data() + got, block_.size() - got), start + got);
            if (!n || *n == 0) break;
            got += *n;
        }
        if (got < block_.size()) {
            // An emptied block is never taken for a cached one, so the next call reads again.
            block_.clear();
            *chunk_start = byte;
            return {};
        }
        block_start_ = start;
    }
    *chunk_start = static_cast<std::size_t>(start);
    // The view points into block_ and holds only until a call for a byte in another block.
    return block_;
}

std::expected<SaveRecord, std::string> SaveRecord::write(Kind kind, const std::filesystem::path& target,
                                                         const std::filesystem::path& backup,
                                                         const ByteTally& old_bytes, const ByteTally& new_bytes) {
    SaveRecord record;
    const auto journal = save_backup_journal();
    // With no journal the record stays empty: path_ names nothing, so `remove` and the destructor
    // touch no file.
    if (!journal) return record;
    const long pid = platform::current_process_id();
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto path = *journal / fmt::format("{}-{}.record", pid, backup_counter.fetch_add(1, std::memory_order_relaxed));
        auto wrote = write_record(path, {kind, pid, target, backup, old_bytes, new_bytes});
        if (wrote) {
            record.path_ = std::move(path);
            record.lock_ = std::move(*wrote);
            // The move into the result empties path_ here, so this local's destructor does not
            // delete the record just written.
            return record;
        }
        if (wrote.error().kind != platform::IoErrorKind::AlreadyExists)
            return std::unexpected("could not journal the save: " + wrote.error().message);
    }
    return std::unexpected(std::string("could not journal the save: no free name"));
}

void SaveRecord::remove() {
    // The file goes while the lock is still held, so no settler can take over a record that is
    // being removed. Clearing path_ makes a second call, such as the destructor's, do nothing.
    if (!path_.empty()) remove_synced(path_);
    path_.clear();
    lock_.reset();
}

std::expected<SaveBackup, std::string> SaveBackup::keep(const WorktreeMutationHandle& handle,
                                                        const ByteTally& current, const ByteTally& replacement) {
    const auto journal = save_backup_journal();
    const auto& target = handle.final_path;
    const std::string name = platform::path_text(target.filename());
    const long pid = platform::current_process_id();
    SaveBackup backup;
    std::optional<platform::IoError> refused;
    for (int attempt = 0; attempt < 16 && !backup.fd_; ++attempt) {
        const auto n = backup_counter.fetch_add(1, std::memory_order_relaxed);
        // Beside the file unless its directory has refused one already.
        const bool beside = !refused;
        if (!beside && !journal) break;
        auto path = beside ? target.parent_path() / fmt::format(".{}.nembra-backup-{}-{}", name, pid, n)
                           : *journal / fmt::format("{}-{}.backup", pid, n);
        // The record comes first, so that no copy ever exists without one. Without a journal
        // (its directory gone) the copy is still made: only the next start will not name it.
        auto record = SaveRecord::write(SaveRecord::Kind::Save, target, path, current, replacement);
        // On a retry or an early return from here on, `record` goes out of scope and removes its
        // file, so a failed attempt leaves no record.
        auto fd = platform::create_new_file(path, 0600);
        if (!fd) {
            if (fd.error().kind == platform::IoErrorKind::AlreadyExists) continue;
            // Only a refusal by the file's own directory leads to the journal directory; the same
            // refusal there is final.
            if (beside && platform::is_directory_write_refusal(fd.error())) {
                refused = fd.error();
                continue;
            }
            return std::unexpected("could not create a backup of the file: " + fd.error().message);
        }
        // Reopened for reading: the copy is read back for a rollback.
        auto readable = platform::open_existing_nofollow(path, platform::OpenAccess::ReadWrite,
                                                         platform::LinkRule::FinalComponent);
        if (!readable) {
            (void)platform::remove_file(path);
            return std::unexpected("could not open the backup of the file: " + readable.error().message);
        }
        backup.path_ = std::move(path);
        if (record) backup.record_.emplace(std::move(*record));
        // Set last: it ends the loop, and `discard` and the destructor take an open fd_ to mean
        // that a copy exists.
        backup.fd_ = std::move(*readable);
    }
    if (!backup.fd_) {
        if (refused) return std::unexpected("could not create a backup of the file: " + refused->message);
        return std::unexpected(std::string("could not create a backup of the file: no free name"));
    }

    // Every failure past this point removes the copy and its record before it is reported.
    auto fail = [&](std::string why) -> std::expected<SaveBackup, std::string> {
        backup.discard();
        return std::unexpected(std::move(why));
    };
    const platform::NativeHandle out = backup.fd_.get();
    if (auto r = platform::seek_to_start(handle.fd.get()); !r) return fail("backup read failed: " + r.error().message);
    std::optional<platform::IoError> write_error;
    Blake3Hasher hasher;
    auto copied = platform::read_blocks_to_end(handle.fd.get(), [&](std::string_view block) {
        // The callback cannot stop the reading, so after a failed write the remaining blocks are
        // passed over and the first error is kept.
        if (write_error) return;
        hasher.update(block);
        if (auto r = platform::write_all(out, block); !r) write_error = r.error();
    });
    if (!copied) return fail("backup read failed: " + copied.error().message);
    if (write_error) return fail("backup write failed: " + write_error->message);
    if (auto r = platform::sync_fd(out); !r) return fail("backup sync failed: " + r.error().message);
    if (auto r = platform::sync_directory(backup.path_.parent_path()); !r)
        return fail("backup sync failed: " + r.error().message);
    backup.tally_ = {*copied, hasher.finish()};
    // Tells whether the bytes read are the ones the caller tallied: if `current` has 1000 bytes
    // and 1010 were copied, the save is refused. The second check, below, covers what the copy
    // itself holds.
    if (backup.tally_ != current) return fail("the file changed while its backup was made");
    auto back = tally_handle_to_end(out);
    if (!back || *back != current) return fail("the backup of the file does not read back whole");
    // Made only after both checks, so `original` offers text from a verified copy alone.
    backup.chunks_ = std::make_unique<FileChunks>(out, backup.tally_.length);
    return backup;
}

SaveBackup::SaveBackup(SaveBackup&& other) noexcept
    : path_(std::move(other.path_)),
      record_(std::move(other.record_)),
      fd_(std::move(other.fd_)),
      tally_(other.tally_),
      chunks_(std::move(other.chunks_)) {}

// A backup that was not discarded stays, and so does its record: the next start names it.
SaveBackup::~SaveBackup() {
    // Without `keep`, the destructor of record_, which runs after this body, would delete the
    // record and leave the copy unnamed.
    if (record_ && fd_) record_->keep();
}

OriginalBytes SaveBackup::original() const {
    // The text is read through fd_, so it must not be used after `discard` or once this backup is
    // destroyed.
    return {tally_, chunks_ ? std::optional<TextChunks>(TextChunks::of(*chunks_)) : std::nullopt};
}

void SaveBackup::discard() {
    if (!fd_) return;
    // The chunks use the raw handle that fd_ owns, so they go first. The copy is removed before
    // its record: a kill in between leaves a record naming a missing copy, which the next start
    // clears, while the other order could leave a copy that nothing names.
    chunks_.reset();
    fd_.reset();
    remove_synced(path_);
    record_.reset();
}

std::string encode_save_journal_record(const SaveJournalRecord& record) { return encode(record); }
std::optional<SaveJournalRecord> decode_save_journal_record(std::string_view bytes) { return decode(bytes); }

std::vector<std::string> recover_interrupted_saves(const std::filesystem::path& journal) {
    std::vector<std::string> notices;
    auto listing = platform::list_directory(journal);
    if (!listing) return notices;
    for (const auto& entry : listing->entries) {
        // Only the form of the name counts here; the process id is not used. Copies kept in the
        // journal directory end in ".backup" and are skipped.
        if (!record_writer(entry.name)) continue;
        const auto record_path = journal / entry.name;
        // A live writer holds its record locked; held here, the lock keeps other settlers out.
        auto fd = platform::lock_abandoned_entry(record_path);
        if (!fd) continue;
        auto bytes = platform::read_to_end(fd->get());
        if (!bytes) continue;
        auto record = decode(*bytes);
        // A torn record was being written when its writer died: no copy exists yet.
        if (!record) {
            remove_synced(record_path);
            continue;
        }
        if (record->kind == SaveRecord::Kind::Lock) {
            (void)GitLockFile::clear_abandoned(record->target);
            remove_synced(record_path);
            continue;
        }
        // A kill between making a temporary and moving it over the file, or after the
        // exchange and before the old file went: the file is whole either way.
        (void)platform::remove_stale_temporary_siblings(record->target);
        // A record without a copy is treated as one whose copy is missing: once the temporaries
        // are cleared, only the record is left to remove.
        auto kept = record->backup.empty() ? std::expected<platform::PathEntry, platform::IoError>(platform::PathEntry::Missing)
                                           : platform::inspect_path_entry(record->backup);
        if (kept && *kept == platform::PathEntry::Missing) {
            remove_synced(record_path);
            continue;
        }
        auto now = tally_at(record->target);
        // With 1000 old and 1200 new bytes, a target cut off mid-write matches neither tally, so
        // its copy stays. An unreadable target matches nothing either. A half-made copy goes here,
        // as its target still holds the old bytes.
        if (now && (*now == record->old_bytes || *now == record->new_bytes)) {
            remove_synced(record->backup);
            remove_synced(record_path);
            continue;
        }
        notices.push_back(fmt::format("a save of {} was interrupted; its earlier contents are kept in {}",
                                      platform::path_text(record->target), platform::path_text(record->backup)));
    }
    return notices;
}

}  // namespace nembra::core
