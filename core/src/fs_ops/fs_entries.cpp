/*
 * Reads the identity and kind of file system entries, records them for a plan, and later compares
 * fresh readings with the record before anything acts on an entry. A path is first resolved, then
 * probed into a record with its chain of parent directories, and that record is what the re-checks
 * and the opening functions take. Opening by path checks the path, opens, compares the
 * descriptor's own identity and checks the path again; below an open directory, entries are
 * reached by name under its descriptor instead. Probes report a missing entry as an empty optional
 * inside a success, while re-checks treat it as a failure. No state is kept between calls: records
 * and open directories travel through the arguments and results.
 */
#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/path_display.hpp"
#include "platform/src/path_text.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace nembra::core {
namespace {

using platform::EntryStatus;
using platform::IoError;
using platform::IoErrorKind;

// Callers have two levels to test: the outer result for failure, the inner optional for absence.
// Only NotFound counts as absence, so an entry that cannot be read for lack of permission is never
// taken for a missing one.
std::expected<std::optional<EntryStatus>, FsOpError> status_or_absent(const std::filesystem::path& path) {
    auto status = platform::status_of_path_nofollow(path);
    if (status) return std::optional<EntryStatus>(*status);
    if (status.error().kind == IoErrorKind::NotFound) return std::optional<EntryStatus>();
    return std::unexpected(fs_op_error_from_io(path, status.error()));
}

}  // namespace

FsOpError fs_op_error(FsOpErrorKind kind, std::string message, std::filesystem::path path) {
    return FsOpError{std::move(message), std::move(path), std::nullopt, kind};
}

FsOpError fs_op_error_two_paths(FsOpErrorKind kind, std::string message, std::filesystem::path path,
                                std::filesystem::path other_path) {
    return FsOpError{std::move(message), std::move(path), std::move(other_path), kind};
}

FsOpError fs_op_error_without_path(FsOpErrorKind kind, std::string message) {
    return FsOpError{std::move(message), std::nullopt, std::nullopt, kind};
}

FsOpError fs_op_error_from_io(std::filesystem::path path, const IoError& error) {
    // Io stands for every class the switch does not name; the system's message is passed on in all
    // cases, so the detail is not lost with the kind.
    FsOpErrorKind kind = FsOpErrorKind::Io;
    switch (error.kind) {
        case IoErrorKind::NotFound: kind = FsOpErrorKind::NotFound; break;
        case IoErrorKind::PermissionDenied: kind = FsOpErrorKind::PermissionDenied; break;
        case IoErrorKind::AlreadyExists: kind = FsOpErrorKind::AlreadyExists; break;
        default: break;
    }
    return FsOpError{error.message, std::move(path), std::nullopt, kind};
}

// An inode number is unique only within one device and may be given to a new file once the old one
// is gone. The birth time tells those two apart: same device, same inode 50, but a different
// birth_ns means a different entry.
FsEntryIdentity identity_of(const EntryStatus& status) { return {status.device, status.inode, status.birth_ns}; }

// Works on the status of the entry itself, so a symbolic link becomes FileLink whatever it points
// to; the target is not consulted. Whatever is neither file, directory nor link, such as a socket
// or a device, ends up as OtherReparsePoint.
FsEntryKind kind_of(const EntryStatus& status) {
    if (status.is_regular()) return FsEntryKind::File;
    if (status.is_directory()) return FsEntryKind::Directory;
    if (status.is_symlink()) return FsEntryKind::FileLink;
    return FsEntryKind::OtherReparsePoint;
}

std::optional<std::filesystem::path> parent_of(const std::filesystem::path& path) {
    // A root is its own parent_path(), so without this test the loops that climb with parent_of
    // would never end. Climbing from "/a/b" gives "/a", then "/", then nothing.
    if (!path.has_relative_path()) return std::nullopt;
    auto parent = path.parent_path();
    if (parent.empty()) return std::nullopt;
    return parent;
}

std::optional<std::string> final_name_of(const std::filesystem::path& path) {
    if (!path.has_relative_path()) return std::nullopt;
    // Purely textual: a path ending in a separator has an empty filename and so yields no name,
    // which is why resolve_entry_path strips such endings first.
    auto name = platform::path_text(path.filename());
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

// Absence is an error here, with kind NotFound, unlike in the probes that return an empty
// optional.
std::expected<FsEntryIdentity, FsOpError> read_path_identity(const std::filesystem::path& path) {
    auto status = platform::status_of_path_nofollow(path);
    if (!status) return std::unexpected(fs_op_error_from_io(path, status.error()));
    return identity_of(*status);
}

// Asks the descriptor, not the path, so the answer concerns the object actually opened even if the
// path now leads elsewhere.
std::expected<FsEntryIdentity, FsOpError> read_handle_identity(platform::NativeHandle fd, const std::filesystem::path& path_for_messages) {
    auto status = platform::status_of_fd(fd);
    if (!status) return std::unexpected(fs_op_error_from_io(path_for_messages, status.error()));
    return identity_of(*status);
}

std::expected<std::optional<FsEntryKind>, FsOpError> probe_entry_kind(const std::filesystem::path& path) {
    auto status = status_or_absent(path);
    if (!status) return std::unexpected(status.error());
    // Nothing there is a success with an empty kind; the caller decides whether that is a problem.
    if (!*status) return std::optional<FsEntryKind>();
    return std::optional<FsEntryKind>(kind_of(**status));
}

std::expected<std::optional<PlannedEntry>, FsOpError> probe_planned_entry(const std::filesystem::path& path) {
    auto status = status_or_absent(path);
    if (!status) return std::unexpected(status.error());
    if (!*status) return std::optional<PlannedEntry>();
    // The chain is read only for an entry that exists, and a failure to read it fails the whole
    // probe, so a returned record always carries both identity and chain.
    auto chain = capture_ancestor_chain(path);
    if (!chain) return std::unexpected(chain.error());
    return std::optional<PlannedEntry>(PlannedEntry{std::move(*chain), identity_of(**status), kind_of(**status)});
}

// Lists the directories above the entry, not the entry itself: "/a/b/c" gives "/", "/a", "/a/b".
// The path should already be resolved, because an ancestor that is a symbolic link is refused.
std::expected<std::vector<AncestorRecord>, FsOpError> capture_ancestor_chain(const std::filesystem::path& path) {
    auto parent = parent_of(path);
    if (!parent)
        return std::unexpected(fs_op_error(FsOpErrorKind::InvalidInput, "the path has no parent directory", path));
    std::vector<std::filesystem::path> ancestors;
    for (std::optional<std::filesystem::path> at = parent; at; at = parent_of(*at)) ancestors.push_back(*at);
    // The climb collects the nearest parent first; reversing puts the root first and the immediate
    // parent last. open_planned_parent relies on back() being that parent.
    std::reverse(ancestors.begin(), ancestors.end());
    std::vector<AncestorRecord> chain;
    chain.reserve(ancestors.size());
    for (auto& ancestor : ancestors) {
        auto status = platform::status_of_path_nofollow(ancestor);
        if (!status) return std::unexpected(fs_op_error_from_io(ancestor, status.error()));
        // The status does not follow links, so a link to a directory fails this test as well as a
        // plain file does.
        if (!status->is_directory())
            return std::unexpected(
                fs_op_error(FsOpErrorKind::SourceChanged, "a path ancestor is not a real directory", ancestor));
        // The path is moved out only here, after the error branches that still need it.
        chain.push_back({std::move(ancestor), identity_of(*status)});
    }
    return chain;
}

// Goes from the root downwards and stops at the first ancestor that differs, so the error names
// the outermost change. An empty chain passes.
std::expected<void, FsOpError> recheck_ancestor_chain(const std::vector<AncestorRecord>& ancestors) {
    for (const auto& ancestor : ancestors) {
        auto status = platform::status_of_path_nofollow(ancestor.path);
        if (!status) return std::unexpected(fs_op_error_from_io(ancestor.path, status.error()));
        if (!status->is_directory())
            return std::unexpected(fs_op_error(FsOpErrorKind::SourceChanged,
                                               "a source ancestor is no longer a real directory", ancestor.path));
        // Another directory put under the same name passes the directory test above; only the
        // identity reveals it.
        if (identity_of(*status) != ancestor.identity)
            return std::unexpected(
                fs_op_error(FsOpErrorKind::SourceChanged, "a source ancestor changed after planning", ancestor.path));
    }
    return {};
}

namespace {

// What a planned source's re-check finds: the entry still there, of its kind and identity.
std::expected<void, FsOpError> matches_plan(const std::optional<EntryStatus>& status, const std::filesystem::path& path,
                                            FsEntryKind expected_kind, const FsEntryIdentity& identity) {
    // Planning saw the entry, so its absence now is reported as SourceChanged and not as NotFound.
    if (!status)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::SourceChanged, "the source disappeared after planning", path));
    if (kind_of(*status) != expected_kind || identity_of(*status) != identity)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::SourceChanged, "the source identity or type changed after planning", path));
    return {};
}

}  // namespace

std::expected<void, FsOpError> recheck_planned_source(const PlannedEntry& planned, const std::filesystem::path& path,
                                                      FsEntryKind expected_kind) {
    // The chain is checked on both sides of the entry's own look-up. That look-up walks through
    // the ancestors, so if one was replaced in between, the status may belong to an entry in
    // another tree; the second pass reports a replacement that is in place by then. The kind
    // compared is the expected_kind argument, not planned.kind.
    if (auto r = recheck_ancestor_chain(planned.ancestors); !r) return r;
    auto status = status_or_absent(path);
    if (!status) return std::unexpected(status.error());
    if (auto r = matches_plan(*status, path, expected_kind, planned.identity); !r) return r;
    return recheck_ancestor_chain(planned.ancestors);
}

std::expected<void, FsOpError> recheck_relative_source(const OpenDirectory& dir, const std::string& name,
                                                       const std::filesystem::path& path, FsEntryKind expected_kind,
                                                       const FsEntryIdentity& identity) {
    auto probe = probe_relative_entry(dir, name, path);
    if (!probe) return std::unexpected(probe.error());
    // An empty probe is handed on as an empty status, which lets matches_plan word the
    // disappearance the same way as for path-based checks.
    return matches_plan(*probe ? std::optional<EntryStatus>((*probe)->status) : std::nullopt, path, expected_kind,
                        identity);
}

std::expected<OpenDirectory, FsOpError> open_source_directory(const OpenDirectory& dir, const std::string& name,
                                                              const std::filesystem::path& path,
                                                              const FsEntryIdentity& identity) {
    if (auto r = recheck_relative_source(dir, name, path, FsEntryKind::Directory, identity); !r)
        return std::unexpected(r.error());
    auto fd = platform::open_directory_at(dir.fd.get(), name.c_str());
    if (!fd) {
        // A link or a file put there since the probe.
        if (fd.error().kind == IoErrorKind::NotFound) return std::unexpected(fs_op_error_from_io(path, fd.error()));
        return std::unexpected(
            fs_op_error(FsOpErrorKind::SourceChanged, "the source identity or type changed after planning", path));
    }
    // The re-check and the open are two separate look-ups of the same name, and another directory
    // may take the name between them. Comparing the identity of the opened descriptor ties the
    // result to the planned directory.
    auto opened = read_handle_identity(fd->get(), path);
    if (!opened) return std::unexpected(opened.error());
    if (*opened != identity)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::SourceChanged, "the source identity or type changed after planning", path));
    // The descriptor moves into the result, which then owns it; on each error return above it is
    // closed when fd goes out of scope.
    return OpenDirectory{path, std::move(*fd), identity};
}

std::expected<OpenDirectory, FsOpError> open_planned_directory(const std::filesystem::path& source, const FsEntryIdentity& identity,
                                                               const std::vector<AncestorRecord>& chain,
                                                               PlanLookup lookup) {
    // When dir is set, name must be set too, since both are dereferenced here. The chain is not
    // used on this route.
    if (lookup.dir) return open_source_directory(*lookup.dir, *lookup.name, source, identity);
    // A temporary record, built so that the root of a plan can go through the same re-check as any
    // planned entry.
    PlannedEntry self{chain, identity, FsEntryKind::Directory};
    if (auto r = recheck_planned_source(self, source, FsEntryKind::Directory); !r) return std::unexpected(r.error());
    auto fd = platform::open_directory_nofollow(source);
    if (!fd) return std::unexpected(fs_op_error_from_io(source, fd.error()));
    auto opened = read_handle_identity(fd->get(), source);
    if (!opened) return std::unexpected(opened.error());
    if (*opened != identity)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::SourceChanged, "the source identity or type changed after planning", source));
    // Checks that the path still leads to the planned directory now that the descriptor is held;
    // the identity test above spoke only for the descriptor.
    if (auto r = recheck_planned_source(self, source, FsEntryKind::Directory); !r) return std::unexpected(r.error());
    return OpenDirectory{source, std::move(*fd), identity};
}

// Runs the source re-check with the planned kind and rewords any failure for a destination. Read
// errors and a missing entry also come out as DestinationChanged, so callers cannot tell these
// causes apart by kind.
std::expected<void, FsOpError> recheck_confirmed_destination(const PlannedEntry& planned,
                                                             const std::filesystem::path& path) {
    auto checked = recheck_planned_source(planned, path, planned.kind);
    if (checked) return {};
    // Kind and message are replaced but the path stays, and it may name an ancestor when that is
    // what changed.
    FsOpError error = std::move(checked.error());
    error.kind = FsOpErrorKind::DestinationChanged;
    error.message = "the confirmed destination changed before replacement";
    return std::unexpected(std::move(error));
}

std::expected<OpenDirectory, FsOpError> open_confirmed_parent(const std::filesystem::path& path,
                                                              const PlannedEntry& planned) {
    const auto not_directory = [&] {
        return fs_op_error(FsOpErrorKind::DestinationChanged, "the destination parent is no longer a directory", path);
    };
    // A record of another kind can never be a parent, so it is refused before the disk is touched.
    if (planned.kind != FsEntryKind::Directory) return std::unexpected(not_directory());
    if (auto r = recheck_confirmed_destination(planned, path); !r) return std::unexpected(r.error());
    auto fd = platform::open_directory_nofollow(path);
    if (!fd) return std::unexpected(fs_op_error_from_io(path, fd.error()));
    // The full status is read instead of just the identity because the kind of the opened object
    // is tested as well, with its own message.
    auto status = platform::status_of_fd(fd->get());
    if (!status) return std::unexpected(fs_op_error_from_io(path, status.error()));
    if (!status->is_directory()) return std::unexpected(not_directory());
    if (identity_of(*status) != planned.identity)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::DestinationChanged, "the destination parent identity changed", path));
    // Repeats the check made before the open, so that the path and its ancestors still match the
    // record when the descriptor is handed out.
    if (auto r = recheck_confirmed_destination(planned, path); !r) return std::unexpected(r.error());
    return OpenDirectory{path, std::move(*fd), planned.identity};
}

std::expected<OpenDirectory, FsOpError> open_planned_parent(const std::vector<AncestorRecord>& ancestors) {
    // back() on an empty vector is undefined, so an empty chain has to be refused first.
    if (ancestors.empty())
        return std::unexpected(fs_op_error_without_path(FsOpErrorKind::InvalidInput, "the path has no parent directory"));
    const AncestorRecord& parent = ancestors.back();
    if (auto r = recheck_ancestor_chain(ancestors); !r) return std::unexpected(r.error());
    auto fd = platform::open_directory_nofollow(parent.path);
    if (!fd) return std::unexpected(fs_op_error_from_io(parent.path, fd.error()));
    auto identity = read_handle_identity(fd->get(), parent.path);
    if (!identity) return std::unexpected(identity.error());
    // Between the first chain check and the open the parent could be replaced; this compares what
    // was really opened with the last record of the chain.
    if (*identity != parent.identity)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::SourceChanged, "a source ancestor changed after planning", parent.path));
    if (auto r = recheck_ancestor_chain(ancestors); !r) return std::unexpected(r.error());
    return OpenDirectory{parent.path, std::move(*fd), parent.identity};
}

// Resolves the parent but leaves the final name alone, so that a link is itself the entry and not
// its target. If "/home/l" is a link to "/data", then "/home/l/x" becomes "/data/x", even when x
// is a link too. Resolved parents are what capture_ancestor_chain needs, since it refuses links
// among the ancestors.
std::expected<std::filesystem::path, FsOpError> resolve_entry_path(const std::filesystem::path& given) {
    std::filesystem::path path = given;
    if (path.is_relative()) {
        auto cwd = platform::current_directory();
        if (!cwd) return std::unexpected(fs_op_error_from_io(given, cwd.error()));
        path = *cwd / path;
    }
    // A trailing separator or "." names the entry before it.
    while (path.has_relative_path() && (path.filename().empty() || path.filename() == "."))
        path = path.parent_path();
    // By now "/a/b/./" has been cut to "/a/b/.", then to "/a/b". A final ".." is not cut and is
    // refused here, as is a root.
    auto name = final_name_of(path);
    if (!name)
        return std::unexpected(fs_op_error(FsOpErrorKind::InvalidInput, "the path has no final entry name", given));
    auto parent = parent_of(path);
    if (!parent)
        return std::unexpected(fs_op_error(FsOpErrorKind::InvalidInput, "the path has no parent directory", given));
    auto canonical = platform::canonical_directory_path(*parent);
    if (!canonical) return std::unexpected(fs_op_error_from_io(*parent, canonical.error()));
    return *canonical / *name;
}

std::expected<LocatedEntry, FsOpError> locate_entry(const std::filesystem::path& path) {
    auto resolved = resolve_entry_path(path);
    if (!resolved) return std::unexpected(resolved.error());
    auto parent = resolved->parent_path();
    // An unreadable or missing parent has to fail here: the probe below turns NotFound into
    // "nothing there", which would hide the difference between a missing entry and a missing
    // parent.
    if (auto status = platform::status_of_path(parent); !status)
        return std::unexpected(fs_op_error_from_io(parent, status.error()));
    auto entry = probe_planned_entry(*resolved);
    if (!entry) return std::unexpected(entry.error());
    // Read separately because an absent entry has no record and so no chain, yet the result must
    // still identify the directory it would be in.
    auto parent_identity = read_path_identity(parent);
    if (!parent_identity) return std::unexpected(parent_identity.error());
    return LocatedEntry{*resolved, platform::path_text(resolved->filename()), std::move(*entry), *parent_identity};
}

std::expected<bool, FsOpError> identity_is_ancestor(const std::filesystem::path& path, const FsEntryIdentity& identity) {
    auto resolved = resolve_entry_path(path);
    if (!resolved) return std::unexpected(resolved.error());
    // Starts at the parent, so the path's own identity does not count: for "/a/b/c" the identity
    // of "/a" gives true and that of "/a/b/c" itself gives false. The nearest ancestors are
    // compared first, and one that cannot be read ends the search with an error.
    for (auto at = parent_of(*resolved); at; at = parent_of(*at)) {
        auto status = platform::status_of_path(*at);
        if (!status) return std::unexpected(fs_op_error_from_io(*at, status.error()));
        auto ancestor = read_path_identity(*at);
        if (!ancestor) return std::unexpected(ancestor.error());
        if (*ancestor == identity) return true;
    }
    return false;
}

std::expected<void, FsOpError> validate_windows_entry_name(const std::string& name) {
    const auto refuse = [](const char* message) {
        return std::unexpected(fs_op_error_without_path(FsOpErrorKind::InvalidInput, message));
    };
    // Separators and drive prefixes are caught here, before the character test, so that they get
    // the message about a single component. "C:notes" is refused here, while "1:notes" passes this
    // test and is refused below for its colon.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        (name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))))
        return refuse("the name must be one non-empty path component other than '.' or '..'");
    constexpr std::string_view forbidden = "\"*/:<>?\\|";
    // The bytes must be read as unsigned: where char is signed, the bytes of a non-ASCII UTF-8
    // name are negative and would fall below 0x20. As unsigned, 0xC3 is 195 and passes.
    for (unsigned char c : name)
        if (c < 0x20 || forbidden.find(static_cast<char>(c)) != std::string_view::npos)
            return refuse("the name contains characters Windows does not permit");
    // back() needs a non-empty name, which the first test guarantees. "report." is refused, but
    // ".report" is accepted because only the last character matters.
    if (name.back() == ' ' || name.back() == '.') return refuse("the name contains characters Windows does not permit");
    const bool reserved = is_windows_device_name(name);
    if (reserved) return refuse("the name is reserved by Windows");
    return {};
}

std::expected<void, FsOpError> require_real_directory(const std::filesystem::path& path) {
    auto kind = probe_entry_kind(path);
    if (!kind) return std::unexpected(kind.error());
    if (!*kind) return std::unexpected(fs_op_error(FsOpErrorKind::NotFound, "the directory does not exist", path));
    // A link to a directory is refused too, since probe_entry_kind sees the link and not its
    // target.
    if (**kind != FsEntryKind::Directory)
        return std::unexpected(fs_op_error(FsOpErrorKind::NotADirectory,
                                           "expected a real directory, not a file, link, or reparse point", path));
    return {};
}

std::expected<std::optional<RelativeProbe>, FsOpError> probe_relative_entry(
    const OpenDirectory& dir, const std::string& name, const std::filesystem::path& path_for_messages) {
    auto status = platform::status_at_nofollow(dir.fd.get(), name);
    if (!status) {
        if (status.error().kind == IoErrorKind::NotFound) return std::optional<RelativeProbe>();
        return std::unexpected(fs_op_error_from_io(path_for_messages, status.error()));
    }
    // The raw status is kept beside the kind and identity drawn from it, because
    // recheck_relative_source passes it on to matches_plan.
    return std::optional<RelativeProbe>(RelativeProbe{kind_of(*status), identity_of(*status), *status});
}

std::expected<std::optional<std::vector<std::string>>, FsOpError> enumerate_directory_names(
    const OpenDirectory& dir, const FsOpCancelFlag* cancel) {
    // Two things may be missing: the pointer, when the caller offers no cancellation, and the flag
    // it points to. Relaxed order is enough because the flag's value is all that is read; no other
    // data depends on it.
    const auto cancelled = [&] { return cancel && *cancel && (*cancel)->load(std::memory_order_relaxed); };
    // Also tested before the listing is opened, so a cancelled operation does not touch the
    // directory.
    if (cancelled()) return std::optional<std::vector<std::string>>();
    auto stream = platform::DirectoryNames::open(dir.fd.get());
    if (!stream) return std::unexpected(fs_op_error_from_io(dir.path, stream.error()));
    std::vector<std::string> names;
    for (;;) {
        // Tested before each name, and the names gathered so far are dropped. Cancellation gives
        // nullopt, whereas an empty directory gives an empty list, so callers must not treat the
        // two alike.
        if (cancelled()) return std::optional<std::vector<std::string>>();
        auto name = stream->next();
        if (!name) return std::unexpected(fs_op_error_from_io(dir.path, name.error()));
        // An empty name marks the end of the listing, the only way out that returns names.
        if (!*name) return std::optional<std::vector<std::string>>(std::move(names));
        names.push_back(std::move(**name));
    }
}

std::expected<std::vector<std::string>, FsOpError> enumerate_directory_names_to_end(const OpenDirectory& dir) {
    auto names = enumerate_directory_names(dir, nullptr);
    if (!names) return std::unexpected(names.error());
    // The second dereference relies on the null flag above: without a flag the listing cannot be
    // cancelled, so the inner optional always holds a list.
    return std::move(**names);
}

void sort_names_bytewise(std::vector<std::string>& names) {
    // std::string compares as unsigned bytes (char_traits<char>::compare uses memcmp).
    std::stable_sort(names.begin(), names.end());
}

FsEntryKind FsPlanNode::entry_kind() const {
    if (std::holds_alternative<FileNode>(kind)) return FsEntryKind::File;
    if (std::holds_alternative<DirectoryNode>(kind)) return FsEntryKind::Directory;
    // The flag stored in the node at planning decides between the two link kinds; the disk is not
    // read again.
    if (auto* link = std::get_if<LinkNode>(&kind)) return link->directory ? FsEntryKind::DirectoryLink : FsEntryKind::FileLink;
    // Reached only when the three other alternatives are ruled out. A further alternative added to
    // FsPlanNodeKind needs its own branch above, or std::get throws here.
    return std::get<DeleteOnlyNode>(kind).kind;
}

}  // namespace nembra::core
