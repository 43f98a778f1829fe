/*
 * Reads a file into a state of path, length, digest and identity, and compares such states to tell
 * whether two inspections found the same thing. Both readers run through with_retry, which repeats
 * a read the file changed under and turns the last failure into an IoError. One keeps the bytes,
 * the other only hashes them block by block.
 */
#include "app/src/editor/disk_snapshot.hpp"

namespace nembra::app {

bool same_disk_state(const DiskFileState& a, const DiskFileState& b) {
    if (a.length != b.length || !core::same_path(a.path, b.path) || a.modified_ns != b.modified_ns ||
        a.digest != b.digest)
        return false;
    // An identity on one side only makes the states differ; with none on either side, the fields
    // above have decided.
    if (!a.identity || !b.identity) return !a.identity && !b.identity;
    // Copies of a state share one record, so equal pointers spare the comparison by fields.
    return a.identity == b.identity || *a.identity == *b.identity;
}

const DiskFileState* DiskSnapshot::state() const {
    auto* p = std::get_if<DiskPresent>(&value);
    return p ? &p->state : nullptr;
}

bool operator==(const DiskSnapshot& a, const DiskSnapshot& b) {
    // Once the kinds match, each std::get on b below asks for the alternative b holds.
    if (a.value.index() != b.value.index()) return false;
    if (auto* x = std::get_if<DiskPresent>(&a.value))
        return same_disk_state(x->state, std::get<DiskPresent>(b.value).state);
    if (auto* x = std::get_if<DiskMissing>(&a.value))
        return core::same_path(x->path, std::get<DiskMissing>(b.value).path);
    auto& x = std::get<DiskUnreadable>(a.value);
    auto& y = std::get<DiskUnreadable>(b.value);
    return core::same_path(x.path, y.path) && x.kind == y.kind && x.message == y.message;
}

DiskFileState disk_state_from_snapshot(const core::WorktreeFileSnapshot& snapshot) {
    return DiskFileState{
        .path = snapshot.final_path,
        .length = snapshot.bytes.size(),
        .digest = core::blake3_digest(snapshot.bytes),
        .identity = std::make_shared<const core::WorktreeFileIdentity>(snapshot.identity),
        .modified_ns = std::nullopt,
    };
}

platform::IoError worktree_error_to_io_error(const core::WorktreeFileError& error) {
    return core::to_io_error(error);
}

namespace {

// Up to three verified reads while the file changes during the read.
template <class Read>
auto with_retry(Read read) -> std::expected<typename decltype(read())::value_type, platform::IoError> {
    core::WorktreeFileError last;
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto result = read();
        if (result) return std::move(*result);
        last = result.error();
        // Only Changed earns another attempt: two Changed errors and then a success return the
        // third read, while another kind of error ends the loop at once.
        if (last.kind != core::WorktreeFileError::Kind::Changed) break;
    }
    return std::unexpected(worktree_error_to_io_error(last));
}

}  // namespace

std::expected<DiskRead, platform::IoError> read_disk_snapshot_with_retry(
    const std::filesystem::path& path) {
    return with_retry([&]() -> std::expected<DiskRead, core::WorktreeFileError> {
        auto snapshot = core::read_worktree_file_snapshot(path);
        if (!snapshot) return std::unexpected(snapshot.error());
        // The length and digest are taken from the bytes here, before the next line moves them
        // out.
        DiskFileState state = disk_state_from_snapshot(*snapshot);
        return DiskRead{std::move(snapshot->bytes), std::move(state)};
    });
}

std::expected<DiskFileState, platform::IoError> read_disk_state(const std::filesystem::path& path) {
    // Hashed as it streams by: a large file is never held in memory for this.
    return with_retry([&]() -> std::expected<DiskFileState, core::WorktreeFileError> {
        // Hasher and length start afresh within each attempt; kept outside the lambda, they would
        // still count the blocks of an abandoned read.
        core::Blake3Hasher hasher;
        std::uint64_t length = 0;
        auto read = core::read_worktree_file_blocks(path, [&](std::string_view block) {
            hasher.update(block);
            length += block.size();
        });
        if (!read) return std::unexpected(read.error());
        return DiskFileState{
            .path = std::move(read->final_path),
            .length = length,
            .digest = hasher.finish(),
            .identity = std::make_shared<const core::WorktreeFileIdentity>(read->identity),
            .modified_ns = std::nullopt,
        };
    });
}

}  // namespace nembra::app
