#pragma once
// A file operation cut short (the editor killed, the machine down) leaves its private entries
// in the directory it worked in: a staging directory ".nembra-fs-op-<pid>-<n>" (a partial copy,
// an entry being deleted, a replaced entry moved aside) and, for a rename, the source under
// ".nembra-rename-<pid>-<n>". A move that has to be undone when it is cut first writes a record
// into its staging directory: the name its private entry came from, the name it takes, and the
// identity that name holds once the move is done. Settling a directory looks only at entries
// with our names, of our user, whose writer is gone: a staging directory is locked by its
// writer while it lives (its process id, which comes back, tells nothing). A hidden original
// goes back to its name when the name is free, what the user chose to replace or delete goes,
// and whatever cannot go back is kept and named for the user.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/fs_ops/fs_entries.hpp"

namespace nembra::core {

struct PrivateMoveRecord {
    std::string source_name;    // where the entry under `private_name` came from (a rename)
    std::string private_name;   // the rename's private name; empty for a copy
    std::string replaced_name;  // the name the move takes
    FsEntryIdentity moved;      // what `replaced_name` holds once the move is done
};

// The bytes of a record, and the record they hold: none for one cut short.
std::string encode_private_move_record(const PrivateMoveRecord& record);
std::optional<PrivateMoveRecord> decode_private_move_record(std::string_view bytes);

// Written whole and synced as "record" under the staging directory, before the first move.
std::expected<void, FsOpError> write_private_move_record(const OpenDirectory& staging,
                                                         const PrivateMoveRecord& record);

// Settles the leftovers of gone processes directly under `dir`; one notice for each leftover
// that stays (where it is and why). Best effort: what cannot be read is left alone.
std::vector<std::string> recover_private_leftovers(const std::filesystem::path& dir);

// Private entries are made deep inside trees (a merge, a replaced folder), where no start looks.
// So every directory a staging directory is made in is first named, synced, in this process's
// record "{pid}-{n}.fs-ops" in the journal directory (`save_backup_journal`), which the process
// holds locked while it lives. Best effort: without a journal nothing is recorded.
void record_private_entries_in(const std::filesystem::path& dir);
// Settles every directory named by a record whose writer is gone (its lock free). A record
// goes once its directories hold nothing of ours; one notice for each leftover that stays, and
// its record with it, so that the next start names it again.
std::vector<std::string> recover_recorded_private_leftovers(const std::filesystem::path& journal);

}  // namespace nembra::core
