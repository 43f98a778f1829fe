#pragma once
// A file rewritten in place (it has other hard links, or attributes a new file cannot carry)
// is half old, half new while the write runs. Before its first byte is written, a synced copy
// of its old bytes is kept beside it, ".{name}.nembra-backup-{pid}-{n}", and a record in the
// journal directory names the file, the copy and the tallies of the old and the new bytes.
// Both go once the new bytes are synced and verified, or once the old ones are back.
//
// A save through a temporary is journalled too (a record without a copy), so that a kill
// between creating the temporary and removing it leaves nothing behind after the next start;
// so are the Git lock files we take.
//
// A process killed in between leaves them. At the next start `recover_interrupted_saves`
// looks at each record whose writer is gone (its lock is free: the writer holds each record
// locked while it lives): its file's abandoned temporaries go; when the
// file holds its whole old or whole new bytes the copy holds nothing the user lacks and both
// go; otherwise the copy stays and a notice names it (the user decides), and so at every
// start until the copy is gone.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/src/verified_overwrite.hpp"
#include "platform/src/handle.hpp"

namespace nembra::core {

// Where the records go: a private directory of the state directory, set once at start-up
// before any save. Without one the copies are still made and removed, only not journalled.
void set_save_backup_journal(std::optional<std::filesystem::path> directory);
std::optional<std::filesystem::path> save_backup_journal();

// The bytes of an open file seen as chunks, read with pread when asked for; an empty chunk
// means the read failed or the file ended early. The descriptor must outlive the view.
class FileChunks {
public:
    FileChunks(platform::NativeHandle fd, std::uint64_t length) : fd_(fd), length_(length) {}
    std::size_t len_bytes() const { return static_cast<std::size_t>(length_); }
    std::string_view chunk_at(std::size_t byte, std::size_t* chunk_start) const;

private:
    platform::NativeHandle fd_;
    std::uint64_t length_;
    mutable std::string block_;
    mutable std::uint64_t block_start_ = 0;
};

// One journal record, removed when it goes out of scope unless kept. Nothing when no journal
// is set. A lock record names a Git lock file ("<path>.lock") of ours, which the next start
// clears when its owner is gone.
class SaveRecord {
public:
    enum class Kind { Save, Lock };
    static std::expected<SaveRecord, std::string> write(Kind kind, const std::filesystem::path& target,
                                                        const std::filesystem::path& backup = {},
                                                        const ByteTally& old_bytes = {},
                                                        const ByteTally& new_bytes = {});
    SaveRecord(SaveRecord&& other) noexcept
        : path_(std::exchange(other.path_, {})), lock_(std::move(other.lock_)) {}
    SaveRecord& operator=(SaveRecord&&) = delete;
    ~SaveRecord() { remove(); }
    void remove();
    // Left on disk, for the next start (or another instance) to settle: no longer locked.
    void keep() {
        path_.clear();
        lock_.reset();
    }

private:
    SaveRecord() = default;
    std::filesystem::path path_;
    platform::UniqueHandle lock_;  // held while the record is ours: a free lock says its writer is gone
};

class SaveBackup {
public:
    // Journals, then copies the file's bytes through `handle` into the backup, synced; the copy
    // must have the tally `current`. Beside the file, or in the journal directory when the
    // file's directory takes no new file. Nothing is left behind on failure.
    static std::expected<SaveBackup, std::string> keep(const WorktreeMutationHandle& handle,
                                                       const ByteTally& current, const ByteTally& replacement);
    SaveBackup(SaveBackup&&) noexcept;
    SaveBackup& operator=(SaveBackup&&) = delete;
    // Removes nothing: a backup goes only through `discard`, once the file is whole.
    ~SaveBackup();

    const std::filesystem::path& path() const { return path_; }
    OriginalBytes original() const;
    // The file holds whole bytes again (new, or the old put back): copy and record go.
    void discard();

private:
    SaveBackup() = default;
    std::filesystem::path path_;
    std::optional<SaveRecord> record_;
    platform::UniqueHandle fd_;
    ByteTally tally_;
    std::unique_ptr<FileChunks> chunks_;
};

// What a journal record file holds, in NUL-terminated fields: decoding refuses a record cut
// short (its writer died while writing it) or one that is not ours.
struct SaveJournalRecord {
    SaveRecord::Kind kind = SaveRecord::Kind::Save;
    long pid = 0;
    std::filesystem::path target;
    std::filesystem::path backup;
    ByteTally old_bytes;
    ByteTally new_bytes;
    friend bool operator==(const SaveJournalRecord&, const SaveJournalRecord&) = default;
};
std::string encode_save_journal_record(const SaveJournalRecord& record);
std::optional<SaveJournalRecord> decode_save_journal_record(std::string_view bytes);

// Settles the records of writers that are gone; returns the notices for the copies kept.
std::vector<std::string> recover_interrupted_saves(const std::filesystem::path& journal);

}  // namespace nembra::core
