/*
 * Carries out one planned node so that its destination name appears only once the content is
 * complete. execute_copy_item looks at what holds the name: nothing leads to run_copy_item, a
 * directory meeting a directory to a merge that comes back here for each child, anything else to a
 * collision question. run_copy_item builds the node in a private directory beside the destination,
 * reads it back, flushes it and then moves it to its name. Staging is spread over workers; worker
 * 0, the operation's thread, alone changes the context's progress counts, and results travel
 * upwards as tallies.
 */
#include "core/src/fs_ops/fs_copy_exec.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "core/src/fs_ops/fs_relative.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

using std::filesystem::path;

FsOpError copy_cancelled(const path& source) { return fs_op_error(FsOpErrorKind::Cancelled, "copy cancelled", source); }

FsOpError source_changed(const char* message, const path& source) {
    return fs_op_error(FsOpErrorKind::SourceChanged, message, source);
}

// A file written while it was read would be copied torn (an old head and a new tail): the
// source must show the same size and modification time through the handle it was read from,
// and its name must still lead to that file, as when it was opened.
std::expected<void, FsOpError> check_source_unchanged(const platform::EntryStatus& before, platform::NativeHandle fd,
                                                      const OpenDirectory& source_dir, const std::string& source_name,
                                                      const path& source) {
    const auto changed = [&] { return std::unexpected(source_changed("the source changed during the copy", source)); };
    // `before` was read from this same handle when the file was opened, so a difference in size or
    // time means the file was written to during the copy.
    auto after = platform::status_of_fd(fd);
    if (!after) return std::unexpected(fs_op_error_from_io(source, after.error()));
    if (after->size != before.size || after->modified_ns != before.modified_ns) return changed();
    // Another file renamed over the source leaves the open handle's file as it was, so only
    // looking the name up again shows it.
    auto named = platform::status_at_nofollow(source_dir.fd.get(), source_name);
    if (!named) {
        // A vanished name is a change of the source, not a failure to read it.
        if (named.error().kind == platform::IoErrorKind::NotFound) return changed();
        return std::unexpected(fs_op_error_from_io(source, named.error()));
    }
    if (identity_of(*named) != identity_of(before)) return changed();
    return {};
}

bool send_copying_progress(FsOpWorkerContext& context, const path& source, const path& destination) {
    return report_throttled_progress(context, FsOpPhase::Copying, source, &destination);
}

// Counts copied bytes on any worker. The operation's own thread takes in what the helpers
// counted meanwhile and reports progress; false means cancelled.
bool count_copied(FsOpWorkerContext& context, EntryWorkers& workers, std::size_t worker, std::uint64_t n,
                  const path& source, const path& staged_path) {
    // Also called with zero bytes, as a check for cancellation that gives worker 0 a chance to
    // take in the helpers' counts.
    if (worker != 0) {
        workers.count(n);
        return !context.cancel_requested();
    }
    // With 100 bytes done, 20 new and 30 waiting from helpers, the total becomes 150.
    context.bytes_done = saturating_add(context.bytes_done, saturating_add(n, workers.take_counted()));
    return send_copying_progress(context, source, staged_path);
}

// Copies the source's bytes [offset, offset + length) to the same place in the staged file and
// digests them as read back from the source at the same offsets, just copied and still cached:
// a source changed in between no longer matches the staged bytes, and verification refuses the
// copy. The kernel copies the bytes where it can, else they pass through `buffer`.
std::expected<Blake3Digest, FsOpError> stage_segment(const FsOpWorkerContext& context, int in, int out,
                                                     std::uint64_t offset, std::uint64_t length,
                                                     std::span<char> buffer,
                                                     const std::function<bool(std::uint64_t)>& copied,
                                                     const path& source, const path& staged_path) {
    const auto changed = [&] { return std::unexpected(source_changed("the source changed during the copy", source)); };
    Blake3Hasher hasher;
    bool in_kernel = true;
    // `done` moves on by what was really copied, so a short copy or read is continued at the next
    // offset.
    for (std::uint64_t done = 0; done < length;) {
        if (context.cancel_requested()) return std::unexpected(copy_cancelled(source));
        const std::uint64_t at = offset + done;
        // Never more than the buffer holds, as the bytes are read back into it for the digest; it
        // also sets how often the cancel flag is read. The buffer must not be empty, or the loop
        // would get nowhere.
        const std::size_t want = std::min<std::uint64_t>(length - done, buffer.size());
        std::size_t n = 0;
        if (in_kernel) {
            auto kernel = platform::copy_some_at(in, at, out, at, want);
            if (!kernel) return std::unexpected(fs_op_error_from_io(source, kernel.error()));
            // An empty answer means the kernel does not copy between these files. Nothing was
            // copied then, so the same offset goes through the buffer below, as does the rest of
            // the segment.
            in_kernel = kernel->has_value();
            if (in_kernel) {
                n = **kernel;
                if (n == 0) return changed();  // shorter than its handle said
                // Repeats until the `n` copied bytes are digested, since one read may return
                // fewer. With 100 copied and 60 read, the next read starts 60 further on and asks
                // for 40.
                for (std::size_t hashed = 0; hashed < n;) {
                    auto got = platform::read_some_at(in, buffer.subspan(0, n - hashed), at + hashed);
                    if (!got) return std::unexpected(fs_op_error_from_io(source, got.error()));
                    if (*got == 0) return changed();
                    hasher.update({buffer.data(), *got});
                    hashed += *got;
                }
            }
        }
        if (!in_kernel) {
            auto got = platform::read_some_at(in, buffer.subspan(0, want), at);
            if (!got) return std::unexpected(fs_op_error_from_io(source, got.error()));
            // The end came before the length the handle had given, so the file was shortened.
            if (*got == 0) return changed();
            n = *got;
            std::string_view chunk(buffer.data(), n);
            // Writes and digests just the bytes read, which may be fewer than were asked for.
            if (auto written = platform::write_all_at(out, chunk, at); !written)
                return std::unexpected(fs_op_error_from_io(staged_path, written.error()));
            hasher.update(chunk);
        }
        // Reached after the bytes are in the staged file, so progress never runs ahead of the
        // copying.
        if (!copied(n)) return std::unexpected(copy_cancelled(source));
        done += n;
    }
    return hasher.finish();
}

// The segments of a large file are copied side by side on the workers.
std::expected<StagedEntry, FsOpError> stage_file(FsOpWorkerContext& context, EntryWorkers& workers, std::size_t worker,
                                                 const FsPlanNode& node, const FileNode& file,
                                                 const OpenDirectory& source_dir, const std::string& source_name,
                                                 const OpenDirectory& parent, const std::string& name,
                                                 const path& staged_path) {
    const path& source = node.source;
    // Opened by name under the directory held open, without following a link: one put there after
    // planning is refused and reported as a change.
    auto in = platform::open_file_for_read_at(source_dir.fd.get(), source_name);
    if (!in) {
        if (platform::is_link_refusal(in.error()))
            return std::unexpected(source_changed("the source became a reparse point before it was opened", source));
        return std::unexpected(fs_op_error_from_io(source, in.error()));
    }
    auto status = platform::status_of_fd(in->get());
    if (!status) return std::unexpected(fs_op_error_from_io(source, status.error()));
    if (!status->is_regular()) return std::unexpected(source_changed("the source is no longer a regular file", source));
    // Another regular file may have taken the name since planning; size or time alone would not
    // tell.
    if (identity_of(*status) != node.identity)
        return std::unexpected(source_changed("the regular-file source identity changed after planning", source));

    // Created only after the source passed its checks, so a refused source leaves no staged file.
    auto out = create_staged_file(parent, name, file.mode);
    if (!out) return std::unexpected(out.error());
    // The file as long as its open handle said it was, with no read for the end: one that grew
    // or shrank meanwhile fails the check that it did not change.
    const std::uint64_t size = status->size;
    // Rounds up: an empty file has 0 segments, a file of exactly one segment's size has 1, and one
    // byte more makes 2.
    const std::size_t count = static_cast<std::size_t>((size + staged_segment_bytes - 1) / staged_segment_bytes);
    // Filled with the cancelled error, so a segment that never ran reads as cancelled. One skipped
    // because of a failure lies behind that failure in the list and is not reached.
    std::vector<std::expected<Blake3Digest, FsOpError>> digests(count, std::unexpected(copy_cancelled(source)));
    // A failed segment leaves the later ones unstarted; the first failure in file order is told.
    FirstFailure failure(count);
    // Segments may finish in any order: each reads and writes at its own offsets and stores its
    // digest in its own slot.
    const auto segment = [&](std::size_t k, std::size_t w) {
        if (failure.passed(k)) return;
        const std::uint64_t offset = k * staged_segment_bytes;
        // The last segment gets the remainder, the others the full segment size.
        const std::uint64_t length = std::min(staged_segment_bytes, size - offset);
        // Each worker brings its own buffer, worker 0 the context's, so no two segments running at
        // once share one.
        digests[k] = stage_segment(
            context, in->get(), out->get(), offset, length,
            w == 0 ? context.chunk_buffer() : workers.buffer(w),
            [&, w](std::uint64_t n) { return count_copied(context, workers, w, n, source, staged_path); }, source,
            staged_path);
        if (!digests[k]) {
            failure.failed(k);
            return;
        }
        // The disk writes each file while the rest is copied, so the flush before the commit
        // finds little left; and the writing out of many small files is started on every
        // worker, not by the flush on one thread.
        if (length > 0) platform::start_writeback(out->get(), offset, length);
    };
    workers.run(count, segment, worker);
    // Takes in what the helpers counted after worker 0 last looked, and notices a cancel that came
    // after the last segment.
    if (!count_copied(context, workers, worker, 0, source, staged_path)) return std::unexpected(copy_cancelled(source));
    StagedFile staged{size, {}};
    staged.segments.reserve(count);
    // The digests are collected in file order, whatever order they were finished in, and go with
    // the size to the verification.
    for (auto& digest : digests) {
        if (!digest) return std::unexpected(digest.error());
        staged.segments.push_back(*digest);
    }
    // Called between the last read and the check below, so a change made to the source in this
    // call is still noticed.
    if (context.after_source_read) context.after_source_read(source);
    if (auto r = check_source_unchanged(*status, in->get(), source_dir, source_name, source); !r)
        return std::unexpected(r.error());
    // Read from the handle that was written through, so it belongs to the file just filled and not
    // to whatever holds the name.
    auto identity = read_handle_identity(out->get(), staged_path);
    if (!identity) return std::unexpected(identity.error());
    return StagedEntry{std::move(staged), *identity};
}

std::expected<StagedEntry, FsOpError> stage_link(const FsPlanNode& node, const LinkNode& link,
                                                 const OpenDirectory& source_dir, const std::string& source_name,
                                                 const OpenDirectory& parent, const std::string& name,
                                                 const path& staged_path) {
    const path& source = node.source;
    const FsEntryKind wanted = link.directory ? FsEntryKind::DirectoryLink : FsEntryKind::FileLink;
    // A probe that fails, finds nothing or finds another kind is reported alike, as a change of
    // the source.
    auto probe = probe_relative_entry(source_dir, source_name, source);
    if (!probe || !*probe || (*probe)->kind != wanted)
        return std::unexpected(source_changed("the source link type changed after planning", source));
    auto target = platform::read_link_at(source_dir.fd.get(), source_name);
    if (!target) return std::unexpected(fs_op_error_from_io(source, target.error()));
    if (*target != link.target)
        return std::unexpected(source_changed("the source link target changed after planning", source));
    // Comes after the target was read, so the entry is confirmed to be the planned one at the end
    // of the checks and not only before them.
    if (auto r = recheck_relative_source(source_dir, source_name, source, wanted, node.identity); !r)
        return std::unexpected(r.error());
    // The text is copied unaltered, so a relative target such as "../x" is from now on resolved
    // from the link's new place.
    if (auto made = platform::make_symlink_at(link.target, parent.fd.get(), name); !made)
        return std::unexpected(fs_op_error_from_io(staged_path, made.error()));
    // Making a link gives no handle to ask, so its identity is looked up by name.
    auto staged = probe_relative_entry(parent, name, staged_path);
    if (!staged) return std::unexpected(staged.error());
    if (!*staged)
        return std::unexpected(fs_op_error(FsOpErrorKind::SourceChanged, "the staged symbolic link disappeared", staged_path));
    return StagedEntry{StagedLink{link.target}, (*staged)->identity};
}

// The entries of a directory are staged side by side on the workers, whichever worker reached
// the directory, so that a large subtree is shared out too.
std::expected<StagedEntry, FsOpError> stage_entry(FsOpWorkerContext& context, EntryWorkers& workers, std::size_t worker,
                                                  const FsPlanNode& node, const OpenDirectory& source_dir,
                                                  const std::string& source_name, const OpenDirectory& parent,
                                                  const std::string& name, const path& staged_path) {
    const path& source = node.source;
    // Reads the cancel flag even when no event is due.
    if (!count_copied(context, workers, worker, 0, source, staged_path)) return std::unexpected(copy_cancelled(source));

    if (auto* dir = std::get_if<DirectoryNode>(&node.kind)) {
        // The planned identity goes along, because another directory may have taken the name since
        // planning.
        auto from = open_source_directory(source_dir, source_name, source, node.identity);
        if (!from) return std::unexpected(from.error());
        // Made before the children are started, as they are created by name under this open
        // directory.
        auto staged = open_child_directory(parent, name, true);
        if (!staged) return std::unexpected(staged.error());
        std::vector<std::expected<StagedEntry, FsOpError>> children(
            dir->children.size(), std::unexpected(copy_cancelled(source)));
        // A failed child leaves the children after it in the directory's order unstarted, so the
        // first failure in that order is told.
        FirstFailure failure(children.size());
        const auto child = [&](std::size_t i, std::size_t w) {
            if (failure.passed(i)) return;
            const auto& c = dir->children[i];
            // The planned children keep their source names below the top entry, so one name serves
            // both for reading and for staging.
            auto child_name = final_name_of(c.source);
            if (!child_name) {
                children[i] =
                    std::unexpected(fs_op_error(FsOpErrorKind::InvalidInput, "a child entry has no file name", c.source));
                failure.failed(i);
                return;
            }
            // Passes on `w`, the worker that runs this child, so a nested directory uses the right
            // buffer and counter.
            children[i] =
                stage_entry(context, workers, w, c, *from, *child_name, *staged, *child_name, staged_path / *child_name);
            if (!children[i]) failure.failed(i);
        };
        // The handles and the result list belong to this call, so it has to wait here until the
        // children are through.
        workers.run(children.size(), child, worker);
        if (!count_copied(context, workers, worker, 0, source, staged_path))
            return std::unexpected(copy_cancelled(source));
        // The first failure in the directory's order is the one told.
        StagedDirectory out;
        out.children.reserve(dir->children.size());
        for (std::size_t i = 0; i < dir->children.size(); ++i) {
            if (!children[i]) return std::unexpected(children[i].error());
            // The name can be taken without a check: a child without one holds an error and was
            // returned just above.
            out.children.push_back({*final_name_of(dir->children[i].source), std::move(*children[i])});
        }
        return StagedEntry{std::move(out), staged->identity};
    }
    if (auto* link = std::get_if<LinkNode>(&node.kind))
        return stage_link(node, *link, source_dir, source_name, parent, name, staged_path);
    if (auto* file = std::get_if<FileNode>(&node.kind))
        return stage_file(context, workers, worker, node, *file, source_dir, source_name, parent, name, staged_path);
    platform::invariant_failure("internal error: entered unreachable code: delete-only node in copy plan");
}

// Adds the outcome of a failed private-directory removal and forces Partial.
void note_cleanup_failure(CopyItemTally& tally, const OpenDirectory& staging, std::expected<void, FsOpError> removed) {
    // A private directory left behind is named in the outcome, and the item shows as Partial even
    // if it was failed or not started.
    if (removed) return;
    tally.entries.push_back({staging.path, std::nullopt, removed.error(), FsOpItemStatus::Partial});
    tally.forced_status = FsOpItemStatus::Partial;
}

}  // namespace

// Acts as worker 0, so it must run on the operation's own thread. Links the source tree held open
// to the staging directory held open; `name` is the entry's name in the latter, not its final one.
std::expected<StagedEntry, FsOpError> copy_into_staging(FsOpWorkerContext& context, EntryWorkers& workers,
                                                        const FsPlanNode& node, const OpenDirectory& parent,
                                                        const std::string& name, const path& staged_path) {
    // The source's parent is opened once, checked against the planned ancestor chain; every
    // entry below is then looked up by name under a directory held open.
    auto source_name = final_name_of(node.source);
    if (!source_name)
        return std::unexpected(fs_op_error(FsOpErrorKind::InvalidInput, "a child entry has no file name", node.source));
    auto source_dir = open_planned_parent(node.ancestors);
    if (!source_dir) return std::unexpected(source_dir.error());
    return stage_entry(context, workers, 0, node, *source_dir, *source_name, parent, name, staged_path);
}

// `confirmed` decides how the name is taken: empty means it must be free, set means that very
// entry is to be replaced. Staging inside the destination's parent keeps the staged tree next to
// its final place. Up to the commit a failure is undone by removing the private directory; after
// it, problems only become warnings.
CopyItemTally run_copy_item(FsOpWorkerContext& context, const FsPlanNode& node,
                            const std::optional<PlannedEntry>& confirmed, const PlannedEntry& planned_parent) {
    const path& destination = *node.destination;
    const std::uint64_t entries = node.entries;
    // A failure counts the whole subtree, because the node gets its final name as one piece.
    const auto failed = [&](FsOpError error) { return failed_tally(node.source, destination, entries, std::move(error)); };

    auto parent_path = parent_of(destination);
    if (!parent_path)
        return failed(fs_op_error(FsOpErrorKind::InvalidInput, "the destination has no parent directory", destination));
    const std::string name = platform::path_text(destination.filename());
    auto parent = open_confirmed_parent(*parent_path, planned_parent);
    if (!parent) return failed(parent.error());
    auto staging = allocate_staging_directory(*parent);
    if (!staging) return failed(staging.error());
    const path staged_path = staging->path / "payload";

    // The way out for errors after the private directory exists and before the name is taken. When
    // the operation was cancelled the error is dropped and the entries count as unstarted, not
    // failed.
    const auto abandon = [&](std::optional<FsOpError> error) {
        CopyItemTally tally;
        if (!error || context.cancel_requested()) {
            context.cancelled = context.cancelled || context.cancel_requested();
            tally = unstarted_tally(node.source, destination, entries);
        } else {
            tally = failed(std::move(*error));
        }
        note_cleanup_failure(tally, *staging, remove_private_container(*parent, *staging));
        return tally;
    };

    EntryWorkers workers;
    auto staged = copy_into_staging(context, workers, node, *staging, "payload", staged_path);
    if (!staged) return abandon(staged.error());
    // The last look at the cancel flag before the name is taken, unless a later step fails.
    if (context.cancel_requested()) {
        context.cancelled = true;
        return abandon(std::nullopt);
    }
    // Everything staged reaches the disk before it takes the destination name; the disk writes
    // while the staged tree is read back.
    auto flush = platform::FileSystemFlush::start(staging->fd.get());
    auto verified = verify_staged_tree(*staged, *staging, "payload", staged_path, workers);
    // Waited for before either result is looked at: abandon removes the staged tree, which should
    // not happen while it is still being flushed.
    auto synced = flush.wait();
    // If both went wrong, the failed verification is the one told.
    if (!verified) return abandon(verified.error());
    if (!synced) return abandon(fs_op_error_from_io(staging->path, synced.error()));
    note_fs_op_step(&context.faults, "staged");

    std::optional<FsOpError> replacement_warning;
    if (!confirmed) {
        if (auto committed = commit_staged_payload(*staging, *parent, name, destination); !committed) {
            // Returns without abandon, so the private directory stays: what could not be put back
            // may still be in it. The item is Partial because the destination may no longer be as
            // it was.
            if (committed.error().kind == FsOpErrorKind::RollbackFailed) {
                CopyItemTally tally = failed(committed.error());
                tally.forced_status = FsOpItemStatus::Partial;
                return tally;
            }
            return abandon(committed.error());
        }
        note_fs_op_step(&context.faults, "committed");
    } else {
        // Passes on the entry that was decided about, so that another one found under the name can
        // be told from it.
        ReplacementResult replaced = replace_with_backup(*staging, *parent, name, destination, *confirmed, &context.faults);
        if (!replaced.replaced) {
            // Left in place for the same reason as in the branch above.
            if (replaced.error->kind == FsOpErrorKind::RollbackFailed) {
                CopyItemTally tally = failed(*replaced.error);
                tally.forced_status = FsOpItemStatus::Partial;
                return tally;
            }
            return abandon(*replaced.error);
        }
        replacement_warning = std::move(replaced.warning);
    }

    // The new entry has its final name by now, so what goes wrong from here on no longer makes the
    // copy fail.
    std::vector<FsOpError> warnings;
    if (replacement_warning) warnings.push_back(*replacement_warning);
    if (auto r = restore_inherited_permissions(node, *parent, name, destination); !r) warnings.push_back(r.error());
    // With a warning from the replacement the private directory is kept, since something from the
    // replacement may still be in it.
    if (!replacement_warning) {
        if (auto r = remove_private_container(*parent, *staging); !r) {
            FsOpError error = r.error();
            error.kind = FsOpErrorKind::CleanupFailed;
            warnings.push_back(std::move(error));
        }
    }
    // The flush above came before the name was taken; the parent directory has to be synced as
    // well for the new name to last through a crash.
    if (auto r = sync_open_directory(*parent); !r) warnings.push_back(r.error());

    // Entries are counted here in one step for the whole subtree, unlike the bytes, which were
    // counted while copying.
    context.entries_done = saturating_add(context.entries_done, entries);
    CopyItemTally tally = completed_tally(entries, node.bytes);
    if (warnings.empty()) {
        // Each committed item is reported, whatever the throttle says.
        (void)report_fs_op_progress(context, FsOpPhase::Copying, node.source, destination);
        return tally;
    }
    // The counters still say completed, and the forced status turns the item into Partial, with
    // one line for each warning.
    for (auto& warning : warnings) {
        // Both paths are copied out first, because the warning itself is moved into the entry.
        path shown = warning.path.value_or(path());
        auto other = warning.other_path;
        tally.entries.push_back({std::move(shown), std::move(other), std::move(warning), FsOpItemStatus::Partial});
    }
    tally.forced_status = FsOpItemStatus::Partial;
    return tally;
}

// Adds the planned children to a directory that is already there. Entries in it that the plan does
// not mention are left alone, and the planned mode of the directory is not applied.
CopyItemTally merge_into_directory(FsOpWorkerContext& context, const FsPlanNode& node, const PlannedEntry& existing) {
    auto* dir = std::get_if<DirectoryNode>(&node.kind);
    platform::invariant(dir != nullptr, "internal error: entered unreachable code: only directory nodes are merged");
    const path& destination = *node.destination;
    if (auto r = recheck_confirmed_destination(existing, destination); !r)
        return failed_tally(node.source, destination, node.entries, r.error());

    CopyItemTally tally;
    // Counts the directory itself as one entry under the given counter, to go with its children's
    // counts.
    const auto count_self = [&](std::uint64_t CopyItemTally::*counter) {
        tally.entries_total = saturating_add(tally.entries_total, 1);
        tally.*counter = saturating_add(tally.*counter, 1);
    };
    for (std::size_t i = 0; i < dir->children.size(); ++i) {
        // Keeps the total equal to the plan's: cancelled at child 2 of 5, children 2 to 4 are
        // added as unstarted with their subtrees, and the directory counts itself.
        const auto rest_unstarted = [&](std::size_t from) {
            for (std::size_t j = from; j < dir->children.size(); ++j) {
                const auto& child = dir->children[j];
                tally.merge(unstarted_tally(child.source, child.destination, child.entries));
            }
        };
        if (context.cancel_requested()) {
            context.cancelled = true;
            rest_unstarted(i);
            count_self(&CopyItemTally::entries_unstarted);
            return tally;
        }
        // Repeated before each child, since copying the previous one may have taken long or waited
        // for an answer, and the directory may have been exchanged meanwhile.
        if (auto r = recheck_confirmed_destination(existing, destination); !r) {
            const auto& child = dir->children[i];
            tally.merge(failed_tally(child.source, child.destination, child.entries, r.error()));
            // Starts behind child `i`, which was just counted as failed.
            rest_unstarted(i + 1);
            count_self(&CopyItemTally::entries_failed);
            return tally;
        }
        // The existing directory is the parent the child's copy must find again when it opens it.
        tally.merge(execute_copy_item(context, dir->children[i], existing));
    }
    // The directory takes the worst result among its children: failed before unstarted before
    // skipped. With three files completed and one skipped it counts as skipped, 5 entries in all;
    // an empty one counts as completed.
    if (tally.entries_failed > 0) {
        count_self(&CopyItemTally::entries_failed);
    } else if (tally.entries_unstarted > 0) {
        count_self(&CopyItemTally::entries_unstarted);
    } else if (tally.entries_skipped > 0) {
        count_self(&CopyItemTally::entries_skipped);
    } else {
        count_self(&CopyItemTally::entries_completed);
        context.entries_done = saturating_add(context.entries_done, 1);
    }
    return tally;
}

// Looks at the destination afresh, as it may have changed since planning or through an earlier
// item of the same request.
CopyItemTally execute_copy_item(FsOpWorkerContext& context, const FsPlanNode& node, const PlannedEntry& planned_parent) {
    platform::invariant(node.destination.has_value(), "copy plans always have a destination");
    const path& destination = *node.destination;
    if (context.cancel_requested()) {
        context.cancelled = true;
        return unstarted_tally(node.source, destination, node.entries);
    }
    auto parent_path = parent_of(destination);
    platform::invariant(parent_path.has_value(), "copy destination always has a parent");
    auto name = final_name_of(destination);
    platform::invariant(name.has_value(), "copy destination always has a name");

    std::optional<RelativeProbe> present;
    {
        // The parent is held open for this look only. Copying, merging and asking can take long,
        // and the copy opens and checks the parent again itself.
        auto parent = open_confirmed_parent(*parent_path, planned_parent);
        if (!parent) return failed_tally(node.source, destination, node.entries, parent.error());
        auto probe = probe_relative_entry(*parent, *name, destination);
        if (!probe) return failed_tally(node.source, destination, node.entries, probe.error());
        present = *probe;
    }
    // Goes on without an entry to replace, so a name taken in the meantime is not treated as
    // agreed.
    if (!present) return run_copy_item(context, node, std::nullopt, planned_parent);
    PlannedEntry occupying{{}, present->identity, present->kind};
    // Only a directory meeting a directory is merged without a question. A file over a directory,
    // or a directory over a file, is a collision like two files.
    if (present->kind == FsEntryKind::Directory && std::holds_alternative<DirectoryNode>(node.kind))
        return merge_into_directory(context, node, occupying);

    auto answer = ask_collision_decision(context, node.source, destination, node.entry_kind(), occupying);
    switch (answer.kind) {
        // Uses the entry the answer was given for, not a new look at the name, so the consent
        // covers nothing else.
        case CollisionAnswer::Kind::Replace: return run_copy_item(context, node, answer.destination, planned_parent);
        case CollisionAnswer::Kind::Skip:
            // Skipped entries count as done, so that progress can still reach the planned total.
            context.entries_done = saturating_add(context.entries_done, node.entries);
            return skipped_tally(node.source, destination, node.entries);
        case CollisionAnswer::Kind::Cancelled: break;
    }
    return unstarted_tally(node.source, destination, node.entries);
}

}  // namespace nembra::core
