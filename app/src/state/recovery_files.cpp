/*
 * Saves unsaved buffer text as separate private copies, and later lists those copies and words the
 * notices about them. Writing opens the private folders, then for each text puts the copy under a
 * fresh name and, after it, a note with the original path under the same name in the origins
 * folder. Finding walks the visible names, joins each copy to its note by the shared name and
 * drops notes that match no copy. The leading dot keeps temporaries and the origins folder out of
 * that walk, so hidden names must keep it.
 */
#include "app/src/state/recovery_files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <set>

#include "core/src/text_escape.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app::state {
namespace {

constexpr std::string_view kOrigins = ".origins";
// Counted in bytes, not characters. With the time, process id, counter and temporary suffix added,
// the result stays under the usual 255-byte limit for one file name.
constexpr std::size_t kNameBytes = 120;      // of the original name kept in a copy's name
constexpr std::size_t kOriginLimit = 65536;  // an origin note longer than this is not ours
constexpr std::size_t kNoticeNames = 5;

// Unique within the process; the process id keeps other instances apart.
std::atomic<std::uint64_t> g_copy_counter{1};

// "20250101-120000", in UTC.
std::string time_stamp() {
    using namespace std::chrono;
    // Whole seconds since the epoch; taking the start of the day away from them leaves the time of
    // day, with no time zone involved.
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    // The zero padding makes text order equal to time order, which the sorted listing in
    // visible_names relies on.
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

// The original file's name, cut to a length that leaves room for the rest (on a character
// boundary when it is UTF-8).
std::string name_part(const std::optional<std::filesystem::path>& origin) {
    std::string name = origin ? platform::path_text(origin->filename()) : std::string();
    // Covers both a buffer without a file and a path that has no last component.
    if (name.empty()) return "unnamed";
    if (name.size() <= kNameBytes) return name;
    std::size_t cut = kNameBytes;
    // Steps back over continuation bytes. If a three-byte character fills bytes 118 to 120, the
    // cut moves from 120 to 118 and the whole character is left out. A name that is not UTF-8 is
    // cut at 120 bytes as it is.
    if (core::is_valid_utf8(name)) {
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    }
    return name.substr(0, cut);
}

std::string shown_origin(const std::optional<std::filesystem::path>& origin) {
    return origin ? origin->string() : std::string("a buffer without a file");
}

// Writes `write_body` into a new temporary in `dir_fd` and gives it the name `name`, which must
// be free. The temporary is gone on every way out.
template <typename Body>
std::expected<void, platform::IoError> write_new_file_at(platform::NativeHandle dir_fd, const std::string& name, Body&& write_body) {
    // The temporary lives in the same folder as the final name, so the last step is a rename and
    // not a copy.
    const std::string temporary = recovery_temporary_name(name);
    auto file = platform::create_file_at(dir_fd, temporary, 0600);
    if (!file) return std::unexpected(file.error());
    // Shared exit for failures after the temporary exists: it closes the file, removes it by name
    // and passes the first error on. A failed removal is ignored, since the first error is the one
    // worth reporting.
    auto fail = [&](platform::IoError error) -> std::unexpected<platform::IoError> {
        file->reset();
        (void)platform::remove_at(dir_fd, temporary, false);
        return std::unexpected(std::move(error));
    };
    if (auto written = write_body(file->get()); !written) return fail(written.error());
    // The bytes must be on disk before the rename; otherwise a crash could leave the final name on
    // a file with missing text.
    if (auto synced = platform::sync_fd(file->get()); !synced) return fail(synced.error());
    file->reset();
    // A name already in use comes back as an error instead of being overwritten, and
    // write_recovery_files takes AlreadyExists as the sign to try another name.
    if (auto moved = platform::rename_at_no_replace(dir_fd, temporary, dir_fd, name); !moved) return fail(moved.error());
    return {};
}

// The folder, private: made 0700, or tightened to it; a link in its place is refused.
std::expected<platform::UniqueHandle, platform::IoError> open_private_folder(const std::filesystem::path& dir) {
    if (auto made = platform::create_private_dirs(dir); !made) return std::unexpected(made.error());
    auto fd = platform::open_directory_nofollow(dir);
    if (!fd) return std::unexpected(fd.error());
    // Mode check and change both go through the open handle, so they act on the very directory
    // that was opened, even if the path is changed meanwhile.
    auto status = platform::status_of_fd(fd->get());
    if (!status) return std::unexpected(status.error());
    // The mask also covers the setuid, setgid and sticky bits, so a folder with 01700 is set back
    // to 0700 too.
    if ((status->mode & 07777) != 0700) {
        if (auto tightened = platform::set_mode_of_fd(fd->get(), 0700); !tightened)
            return std::unexpected(tightened.error());
    }
    return fd;
}

// Reads the whole note in blocks until a read returns zero bytes. The length is checked after each
// block, so memory use stays within the limit plus one block; a note of exactly 65536 bytes still
// passes.
std::expected<std::string, platform::IoError> read_note(platform::NativeHandle dir_fd, const std::string& name) {
    auto file = platform::open_file_for_read_at(dir_fd, name);
    if (!file) return std::unexpected(file.error());
    std::string bytes;
    std::array<char, 4096> block;
    for (;;) {
        auto n = platform::read_some(file->get(), block);
        if (!n) return std::unexpected(n.error());
        if (*n == 0) return bytes;
        bytes.append(block.data(), *n);
        if (bytes.size() > kOriginLimit)
            return std::unexpected(platform::IoError::custom(platform::IoErrorKind::InvalidData, "origin note too long"));
    }
}

// The names in the folder that are not hidden (temporaries and the origins are), sorted.
std::expected<std::set<std::string>, platform::IoError> visible_names(platform::NativeHandle dir_fd, std::size_t limit, bool files_only) {
    auto names = platform::DirectoryNames::open(dir_fd);
    if (!names) return std::unexpected(names.error());
    std::set<std::string> found;
    // Bounds the work in a crowded folder: with a limit of 1000, at most 16000 entries are read,
    // hidden and skipped ones included.
    for (std::size_t read = 0; read < 16 * limit; ++read) {
        auto name = names->next();
        if (!name) return std::unexpected(name.error());
        if (!*name) break;
        if ((*name)->empty() || (**name)[0] == '.') continue;
        if (files_only) {
            // Links are not followed, so a link to a regular file is not taken for a copy. An
            // entry whose status can't be read is passed over without failing the listing.
            auto status = platform::status_at_nofollow(dir_fd, **name);
            if (!status || !status->is_regular()) continue;
        }
        found.insert(std::move(**name));
        // Dropping the greatest name keeps the smallest ones whatever order the folder yields.
        // With a limit of 2 and entries c, a, b, the set grows to a, b, c and c goes, leaving a
        // and b.
        if (found.size() > limit) found.erase(std::prev(found.end()));
    }
    return found;
}

}  // namespace

std::filesystem::path recovery_directory(const std::filesystem::path& state_dir) { return state_dir / "recovery"; }

std::filesystem::path recovery_origins_directory(const std::filesystem::path& state_dir) {
    return recovery_directory(state_dir) / kOrigins;
}

// Process 42 with the counter at 7 gives "20250101-120000-42-000007-notes.txt". Temporaries draw
// on the same counter, so the numbers of successive copies have gaps.
std::string new_recovery_name(const std::optional<std::filesystem::path>& origin) {
    return fmt::format("{}-{}-{:06}-{}", time_stamp(), platform::current_process_id(), g_copy_counter.fetch_add(1),
                       name_part(origin));
}

std::string recovery_temporary_name(const std::string& name) {
    return fmt::format(".{}.nembra-recovery-{}-{}.tmp", name, platform::current_process_id(),
                       g_copy_counter.fetch_add(1));
}

std::string recovery_failure(const std::optional<std::filesystem::path>& origin, const std::filesystem::path& dir) {
    return fmt::format("could not keep the unsaved text of {} in {}", shown_origin(origin), dir.string());
}

RecoveryWrite write_recovery_files(const std::filesystem::path& state_dir, std::span<const RecoveryText> texts) {
    RecoveryWrite result;
    if (texts.empty()) return result;
    const std::filesystem::path dir = recovery_directory(state_dir);
    auto fail_all = [&](const platform::IoError& error) {
        for (const RecoveryText& text : texts)
            result.failures.push_back(recovery_failure(text.origin, dir) + ": " + error.text());
        return result;
    };
    // Without this folder no copy can be written, so every text gets its own failure line. A
    // failure to open the origins folder is tolerated and costs just the notes.
    auto folder = open_private_folder(dir);
    if (!folder) return fail_all(folder.error());
    auto origins = open_private_folder(recovery_origins_directory(state_dir));

    for (const RecoveryText& text : texts) {
        std::expected<void, platform::IoError> written;
        std::string name;
        // A taken name (it cannot be ours: the counter only grows) moves on to the next number.
        for (int attempt = 0; attempt < 16; ++attempt) {
            name = new_recovery_name(text.origin);
            // The text goes out chunk by chunk, so it need not be joined into one string first.
            // Each attempt writes it again from the start into a new temporary.
            written = write_new_file_at(folder->get(), name, [&](platform::NativeHandle fd) -> std::expected<void, platform::IoError> {
                for (std::string_view chunk : text.text.chunks()) {
                    if (auto ok = platform::write_all(fd, chunk); !ok) return ok;
                }
                return {};
            });
            // Only a taken name is worth another attempt; other errors, such as a full disk, end
            // the loop at once.
            if (written || written.error().kind != platform::IoErrorKind::AlreadyExists) break;
        }
        if (!written) {
            result.failures.push_back(recovery_failure(text.origin, dir) + ": " + written.error().text());
            // One failed text does not stop the others from being saved.
            continue;
        }
        // Without its note a copy is still found, as text of an unknown file.
        if (origins && text.origin) {
            (void)write_new_file_at(origins->get(), name,
                                    [&](platform::NativeHandle fd) { return platform::write_all(fd, platform::path_text(*text.origin)); });
        }
        // The origin is reported here even when its note could not be written.
        result.written.push_back(RecoveryFile{dir / name, text.origin});
    }
    (void)platform::sync_fd(folder->get());
    // Syncing a folder puts its renames on disk, so once after the loop serves all the files in
    // it.
    if (origins) (void)platform::sync_fd(origins->get());
    return result;
}

std::expected<std::vector<RecoveryFile>, platform::IoError> find_recovery_files(const std::filesystem::path& state_dir,
                                                                                std::size_t limit) {
    const std::filesystem::path dir = recovery_directory(state_dir);
    auto folder = platform::open_directory_nofollow(dir);
    if (!folder) {
        // A missing folder just means that nothing was ever kept; other errors go to the caller.
        if (folder.error().kind == platform::IoErrorKind::NotFound) return std::vector<RecoveryFile>{};
        return std::unexpected(folder.error());
    }
    auto names = visible_names(folder->get(), limit, true);
    if (!names) return std::unexpected(names.error());
    std::vector<RecoveryFile> files;
    auto origins = platform::open_directory_nofollow(recovery_origins_directory(state_dir));
    for (const std::string& name : *names) {
        RecoveryFile file{dir / name, std::nullopt};
        if (origins) {
            // A missing, unreadable, overlong or empty note leaves the origin unset, and the copy
            // is listed all the same.
            if (auto note = read_note(origins->get(), name); note && !note->empty()) file.origin = std::move(*note);
        }
        files.push_back(std::move(file));
    }
    // The notes of copies that are gone.
    if (origins && names->size() < limit) {
        if (auto notes = visible_names(origins->get(), limit, false)) {
            for (const std::string& note : *notes) {
                if (!names->contains(note)) (void)platform::remove_at(origins->get(), note, false);
            }
        }
    }
    return files;
}

std::optional<std::string> recovery_notice(std::span<const RecoveryFile> files, const std::filesystem::path& state_dir) {
    if (files.empty()) return std::nullopt;
    std::string text = "Recovered unsaved text: ";
    for (std::size_t i = 0; i < files.size() && i < kNoticeNames; ++i) {
        if (i > 0) text += "; ";
        text += fmt::format("{} in {}", shown_origin(files[i].origin), files[i].copy.string());
    }
    // With 7 files, five are named and the text goes on with "; 2 more in" and the folder.
    if (files.size() > kNoticeNames)
        text += fmt::format("; {} more in {}", files.size() - kNoticeNames, recovery_directory(state_dir).string());
    return text + "; each copy stays until you delete it";
}

std::vector<std::string> recovery_write_notices(const RecoveryWrite& write) {
    std::vector<std::string> notices;
    for (const RecoveryFile& file : write.written)
        notices.push_back(fmt::format("unsaved text of {} kept in {}", shown_origin(file.origin), file.copy.string()));
    // Failure texts already name the buffer, the folder and the reason, so they pass through
    // unchanged after the successes.
    for (const std::string& failure : write.failures) notices.push_back(failure);
    return notices;
}

}  // namespace nembra::app::state
