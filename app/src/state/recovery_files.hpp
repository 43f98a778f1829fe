#pragma once
// Unsaved text kept when the editor ends without the user's say (a termination signal, a closed
// terminal, an invariant abort): each modified buffer's text goes to a file of its own in the
// `recovery` folder of the state directory, and the next start tells which files have text
// there. A copy stays until the user deletes it; nothing removes one on its own.
//
// A copy is a private file (0600 in a 0700 folder), written whole to a temporary, synced and
// given a name that no file has yet, so it is either all there or not at all and never takes
// the place of any other file. Its name is the time, the process id, a counter and the original
// file's name, so the copies sort by time and keep the file's type; the original path goes in a
// file of the same name in the hidden `.origins` folder beside them.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/src/rope.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app::state {

// One buffer's text to keep, with the file it belongs to (none for a buffer without one).
struct RecoveryText {
    std::optional<std::filesystem::path> origin;
    core::Rope text;
};

// One copy in the recovery folder.
struct RecoveryFile {
    std::filesystem::path copy;
    std::optional<std::filesystem::path> origin;  // none when unknown or a buffer without a file
    friend bool operator==(const RecoveryFile&, const RecoveryFile&) = default;
};

struct RecoveryWrite {
    std::vector<RecoveryFile> written;
    std::vector<std::string> failures;  // one text per copy that could not be written
};

std::filesystem::path recovery_directory(const std::filesystem::path& state_dir);
// The hidden folder of origin notes inside it.
std::filesystem::path recovery_origins_directory(const std::filesystem::path& state_dir);

// The name a new copy of `origin`'s text gets, stamped with the time now; no two in a process
// are alike. Its origin note has the same name.
std::string new_recovery_name(const std::optional<std::filesystem::path>& origin);
// The hidden temporary a copy or note named `name` is written to before it takes its name.
std::string recovery_temporary_name(const std::string& name);
// What the editor says when the text of `origin` could not be kept in the folder `dir` (the
// reason, when known, follows a ": ").
std::string recovery_failure(const std::optional<std::filesystem::path>& origin, const std::filesystem::path& dir);

// Writes a copy of each text; the folder is made (or tightened to) 0700 first.
RecoveryWrite write_recovery_files(const std::filesystem::path& state_dir, std::span<const RecoveryText> texts);

// The copies in the folder, oldest first (at most `limit`); none when there is no folder. The
// origin notes of copies the user deleted are removed on the way.
std::expected<std::vector<RecoveryFile>, platform::IoError> find_recovery_files(const std::filesystem::path& state_dir,
                                                                                std::size_t limit = 1000);

// The start-up notice naming each copy and the file it belongs to; none without copies.
std::optional<std::string> recovery_notice(std::span<const RecoveryFile> files,
                                           const std::filesystem::path& state_dir);

// What the editor says after writing copies as it ended.
std::vector<std::string> recovery_write_notices(const RecoveryWrite& write);

}  // namespace nembra::app::state
