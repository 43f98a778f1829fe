#pragma once
// Creating a file that must not exist yet: a create-new open, temporary siblings, a hard link
// that never replaces the name it makes, removal, and a look at what a path names without
// following a link.
// On Windows a mode without write bits makes the file read-only, and nothing else of it
// counts; the user id is the last part of the user's SID.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// Opens `path` for writing, creating it; AlreadyExists when anything (a dangling link
// included) is there. Mode 0666 before the umask, as any new file, unless told otherwise.
std::expected<UniqueHandle, IoError> create_new_file(const std::filesystem::path& path,
                                                 unsigned mode = 0666);

// `bytes` as the whole content of `path`, created or truncated; a link there is not followed.
std::expected<void, IoError> write_file_truncating(const std::filesystem::path& path, std::string_view bytes);

// A new empty file beside `target`, opened read-write: ".{name}.nembra-{pid}-{n}.tmp" in the
// target's directory ("." when it has none; name "file" when the target has none), n from a
// process-wide counter. Names that exist are skipped, up to 16; then the last AlreadyExists.
struct TemporarySibling {
    std::filesystem::path path;
    UniqueHandle fd;
};
// `product` names what writes it: ".{name}.{product}-{pid}-{n}.tmp". Each call first removes
// the stale temporaries of the same target and product (`remove_stale_temporary_siblings`).
// The file is locked through `fd`: keep it open until the temporary is moved or removed.
std::expected<TemporarySibling, IoError> create_temporary_sibling(const std::filesystem::path& target,
                                                                  unsigned mode = 0666,
                                                                  std::string_view product = "nembra");
// A temporary sibling holding `contents`, synced to disk and still open (and so locked);
// removed again when writing or syncing fails.
std::expected<TemporarySibling, IoError> write_temporary_sibling(const std::filesystem::path& target,
                                                                      std::string_view contents,
                                                                      std::string_view product = "nembra");

// A writer killed between creating its temporary and moving it over the target leaves a hidden
// whole copy behind. This removes the entries named ".{name}.{product}-{pid}-{n}.tmp" for
// `target` that are regular files of this user which nobody holds locked: never another
// program's file and never a live writer's, since every writer keeps its temporary locked
// (`create_temporary_sibling` locks it) until it is moved or removed. Best effort: an entry that
// cannot be checked stays. Returns the names removed.
std::vector<std::string> remove_stale_temporary_siblings(const std::filesystem::path& target,
                                                         std::string_view product = "nembra");

// The writer's process id in the name of one of our private temporaries: a dot, any name, a
// dot, `infix`, a '-', then `numbers` decimal numbers joined by '-' (the first is the process
// id) and `suffix`. None for any other name.
std::optional<long> temporary_writer_pid(std::string_view entry, std::string_view infix, int numbers,
                                         std::string_view suffix = ".tmp");
// Removes each file in `dir` whose name `writer_of` reads a process id from, when the file is
// ours (regular, this user's, one link) and locked by nobody: its writer is gone. Best effort;
// returns the names removed.
std::vector<std::string> remove_abandoned_temporaries(
    const std::filesystem::path& dir, const std::function<std::optional<long>(std::string_view)>& writer_of);

// The same for directories (a whole tree a writer was building), which hold no lock: each whose
// process is gone, that is this user's and not a link, is removed with all it holds, links
// inside removed as links.
std::vector<std::string> remove_abandoned_directories(
    const std::filesystem::path& dir, const std::function<std::optional<long>(std::string_view)>& writer_of);

// Whether a process with this id exists (one we may not signal counts as existing).
bool process_exists(long pid);

// Makes `to` a second name of the file `from` names; AlreadyExists when `to` exists. The new
// name's directory is synced so that the link survives a crash once this returns.
std::expected<void, IoError> link_no_replace(const std::filesystem::path& from,
                                             const std::filesystem::path& to);

std::expected<void, IoError> remove_file(const std::filesystem::path& path);

// This process's id, for names of temporary files that other instances must not pick.
long current_process_id();
// The effective user id: whose entries this process may take for its own.
unsigned current_user_id();

enum class PathEntry { Missing, Link, Other };

// What the last component of `path` is, links not followed.
std::expected<PathEntry, IoError> inspect_path_entry(const std::filesystem::path& path);
// The text stored in the symbolic link at `path`.
std::expected<std::filesystem::path, IoError> read_link_text(const std::filesystem::path& path);

}  // namespace nembra::platform
