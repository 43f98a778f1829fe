#include "core/src/fs_ops/fs_delete.hpp"

#include "core/src/fs_ops/fs_relative.hpp"
#include "core/src/fs_ops/fs_staging.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

FsOpError planning_cancelled(const std::filesystem::path& path) {
    return fs_op_error(FsOpErrorKind::Cancelled, "delete planning cancelled", path);
}

// A directory with at least this many entries below it has its children deleted side by side:
// an unlink waits on the disk, and the waits of several overlap. Smaller ones go one by one,
// in name order, where handing entries to other threads would cost more than it saves.
constexpr std::uint64_t side_by_side_entries = 64;

FsOpError source_changed(const std::filesystem::path& path) {
    return fs_op_error(FsOpErrorKind::SourceChanged, "the delete source identity or type changed after planning", path);
}

FsEntryKind planned_kind(const FsPlanNode& node) {
    return std::holds_alternative<DirectoryNode>(node.kind) ? FsEntryKind::Directory : node.entry_kind();
}

// Whether `name` under `dir` is still the planned entry.
std::expected<void, FsOpError> check_planned(const OpenDirectory& dir, const std::string& name, const FsPlanNode& node,
                                             const std::filesystem::path& path) {
    auto probe = probe_relative_entry(dir, name, path);
    if (!probe) return std::unexpected(probe.error());
    if (!*probe)
        return std::unexpected(fs_op_error(FsOpErrorKind::SourceChanged, "the source disappeared after planning", path));
    if ((*probe)->identity != node.identity || (*probe)->kind != planned_kind(node))
        return std::unexpected(source_changed(path));
    return {};
}

std::expected<void, FsOpError> delete_one(const OpenDirectory& dir, const std::string& name, const FsPlanNode& node,
                                          const FsOpFaults* faults) {
    if (auto r = check_planned(dir, name, node, node.source); !r) return r;
    if (auto removed = platform::remove_at(dir.fd.get(), name, planned_kind(node) == FsEntryKind::Directory); !removed)
        return std::unexpected(fs_op_error_from_io(node.source, removed.error()));
    note_fs_op_step(faults, "entry removed");
    return {};
}

void count_unstarted_self(CopyItemTally& tally) {
    tally.entries_total = saturating_add(tally.entries_total, 1);
    tally.entries_unstarted = saturating_add(tally.entries_unstarted, 1);
}

// The workers of one delete. Only the operation's own thread (worker 0) touches the context: it
// sends the progress reports and takes in the entries the helpers deleted meanwhile; a helper
// only reads the cancel flag.
struct DeleteRun {
    FsOpWorkerContext& context;
    EntryWorkers workers;

    bool cancel_requested() const { return context.cancel_requested(); }
    void count_deleted(std::size_t worker) {
        if (worker != 0) {
            workers.count(1);
            return;
        }
        context.entries_done = saturating_add(context.entries_done, saturating_add(1, workers.take_counted()));
    }
    // False when the operation is cancelled.
    bool report(std::size_t worker, const std::filesystem::path& path) {
        if (worker != 0) return !cancel_requested();
        context.entries_done = saturating_add(context.entries_done, workers.take_counted());
        return report_throttled_progress(context, FsOpPhase::Deleting, path, nullptr);
    }
};

// Deletes the planned `node`, found as `name` under `parent`, bottom-up. The tree is inside the
// operation's private staging directory by now, where nobody else looks: each entry is only
// checked against the plan before it goes.
CopyItemTally delete_tree(DeleteRun& run, std::size_t worker, const OpenDirectory& parent, const FsPlanNode& node,
                          const std::string& name) {
    const auto& path = node.source;
    if (run.cancel_requested()) return unstarted_tally(path, std::nullopt, node.entries);
    CopyItemTally tally;
    const auto fail_self = [&](FsOpError error) {
        tally.entries_total = saturating_add(tally.entries_total, 1);
        tally.entries_failed = saturating_add(tally.entries_failed, 1);
        tally.entries.push_back({path, std::nullopt, std::move(error), FsOpItemStatus::Failed});
        return std::move(tally);
    };

    if (auto* dir = std::get_if<DirectoryNode>(&node.kind)) {
        auto fd = platform::open_directory_at(parent.fd.get(), name.c_str());
        std::expected<FsEntryIdentity, FsOpError> identity =
            fd ? read_handle_identity(fd->get(), path) : std::unexpected(fs_op_error_from_io(path, fd.error()));
        if (identity && *identity != node.identity) identity = std::unexpected(source_changed(path));
        if (!identity) return failed_tally(path, std::nullopt, node.entries, identity.error());
        const OpenDirectory inner{path, std::move(*fd), *identity};
        const auto& children = dir->children;
        // Each child's outcome in name order, whichever worker deleted it; a child not reached
        // because of cancellation is unstarted.
        std::vector<CopyItemTally> outcomes(children.size());
        std::vector<std::uint8_t> reached(children.size(), 0);
        const auto child = [&](std::size_t i, std::size_t w) {
            if (run.cancel_requested()) return;
            reached[i] = 1;
            outcomes[i] = delete_tree(run, w, inner, children[i], platform::path_text(children[i].source.filename()));
        };
        if (worker == 0 && node.entries >= side_by_side_entries) {
            run.workers.run(children.size(), child);
        } else {
            for (std::size_t i = 0; i < children.size() && !run.cancel_requested(); ++i) child(i, worker);
        }
        bool stopped = false;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (reached[i]) {
                tally.merge(std::move(outcomes[i]));
            } else {
                tally.merge(unstarted_tally(children[i].source, std::nullopt, children[i].entries));
                stopped = true;
            }
        }
        if (stopped) {
            count_unstarted_self(tally);
            return tally;
        }
    }
    if (run.cancel_requested() || !run.report(worker, path)) {
        count_unstarted_self(tally);
        return tally;
    }
    if (auto deleted = delete_one(parent, name, node, &run.context.faults); !deleted)
        return fail_self(deleted.error());
    tally.entries_total = saturating_add(tally.entries_total, 1);
    tally.entries_completed = saturating_add(tally.entries_completed, 1);
    run.count_deleted(worker);
    return tally;
}

}  // namespace

namespace {

std::expected<FsPlanNode, FsOpError> plan_delete_entry(const platform::EntryStatus& status,
                                                       const std::filesystem::path& path,
                                                       std::vector<AncestorRecord> chain, PlanLookup lookup,
                                                       FsOpWorkerContext& context) {
    if (context.cancel_requested()) {
        context.cancelled = true;
        return std::unexpected(planning_cancelled(path));
    }
    const FsEntryKind kind = kind_of(status);
    if (status.is_symlink()) {
        // A link whose target cannot be read is refused here rather than half-deleted later.
        auto target = lookup.dir ? platform::read_link_at(lookup.dir->fd.get(), *lookup.name)
                                 : platform::read_link_text(path);
        if (!target) return std::unexpected(fs_op_error_from_io(path, target.error()));
    }
    const FsEntryIdentity identity = identity_of(status);

    context.entries_done = saturating_add(context.entries_done, 1);
    if (!report_throttled_progress(context, FsOpPhase::Planning, path, nullptr))
        return std::unexpected(planning_cancelled(path));

    FsPlanNode node;
    node.source = path;
    node.identity = identity;
    if (kind != FsEntryKind::Directory) {
        node.ancestors = std::move(chain);
        node.kind = DeleteOnlyNode{kind};
        return node;
    }
    // Listed through the descriptor it was opened (and checked) as, its children looked up
    // under it: a path walk per entry would only repeat what the descriptor already pins.
    auto opened = open_planned_directory(path, identity, chain, lookup);
    if (!opened) return std::unexpected(opened.error());
    auto names = enumerate_directory_names_to_end(*opened);
    if (!names) return std::unexpected(names.error());
    sort_names_bytewise(*names);

    DirectoryNode dir{{}, status.mode & 07777};
    dir.children.reserve(names->size());
    std::vector<AncestorRecord> child_chain = chain;
    child_chain.push_back({path, identity});
    std::uint64_t entries = 1;
    for (const auto& name : *names) {
        const auto child_path = path / name;
        auto child_status = platform::status_at_nofollow(opened->fd.get(), name);
        if (!child_status) return std::unexpected(fs_op_error_from_io(child_path, child_status.error()));
        auto child = plan_delete_entry(*child_status, child_path, child_chain, PlanLookup{&*opened, &name}, context);
        if (!child) return std::unexpected(child.error());
        entries = saturating_add(entries, child->entries);
        dir.children.push_back(std::move(*child));
    }
    node.ancestors = std::move(chain);
    node.kind = std::move(dir);
    node.entries = entries;
    return node;
}

}  // namespace

std::expected<FsPlanNode, FsOpError> plan_delete(const std::filesystem::path& path, std::vector<AncestorRecord> chain,
                                                 FsOpWorkerContext& context) {
    if (context.cancel_requested()) {
        context.cancelled = true;
        return std::unexpected(planning_cancelled(path));
    }
    auto status = platform::status_of_path_nofollow(path);
    if (!status) return std::unexpected(fs_op_error_from_io(path, status.error()));
    return plan_delete_entry(*status, path, std::move(chain), PlanLookup{}, context);
}

CopyItemTally execute_delete(FsOpWorkerContext& context, const FsPlanNode& node) {
    const auto& path = node.source;
    if (context.cancel_requested()) {
        context.cancelled = true;
        return unstarted_tally(path, std::nullopt, node.entries);
    }
    const auto failed = [&](FsOpError error) { return failed_tally(path, std::nullopt, node.entries, std::move(error)); };
    auto parent = open_planned_parent(node.ancestors);
    if (!parent) return failed(parent.error());
    const std::string name = platform::path_text(path.filename());
    if (auto r = check_planned(*parent, name, node, path); !r) return failed(r.error());

    // The entry leaves its name in one step, into the staging directory beside it: a kill at any
    // later point leaves it gone from its name, never half deleted under it (the next start
    // removes what is left of it there).
    auto staging = allocate_staging_directory(*parent);
    if (!staging) return failed(staging.error());
    const auto hidden_path = staging->path / "entry";
    const auto discard_staging = [&](CopyItemTally& tally) {
        if (auto removed = remove_private_container(*parent, *staging); !removed) {
            FsOpError error = removed.error();
            error.kind = FsOpErrorKind::CleanupFailed;
            tally.entries.push_back({staging->path, std::nullopt, std::move(error), FsOpItemStatus::Partial});
            tally.forced_status = FsOpItemStatus::Partial;
        }
    };
    // Whatever stands under the name now is moved; the check below tells whether it is the
    // planned entry, and puts anything else back.
    if (auto moved = platform::rename_at_no_replace(parent->fd.get(), name, staging->fd.get(), "entry"); !moved) {
        CopyItemTally tally = failed(fs_op_error_from_io(path, moved.error()));
        discard_staging(tally);
        return tally;
    }
    note_fs_op_step(&context.faults, "entry hidden");
    // What could not be deleted (a change since planning, an error, a cancel) goes back under its
    // name; where the name was taken meanwhile it stays in the staging directory as "backup",
    // which the next start names instead of removing.
    const auto put_back = [&](CopyItemTally tally) {
        auto left = probe_relative_entry(*staging, "entry", hidden_path);
        if (left && !*left) {
            discard_staging(tally);
            return tally;
        }
        if (auto back = rename_by_handle(*staging, "entry", *parent, name, path, std::nullopt); !back) {
            (void)rename_relative(*staging, "entry", "backup", std::nullopt);
            tally.entries.push_back({path, std::nullopt,
                                     fs_op_error_two_paths(FsOpErrorKind::RollbackFailed,
                                                           "what was left of the entry could not go back to its "
                                                           "name (" + fmt_fs_op_error(back.error()) + "); it is kept",
                                                           path, staging->path / "backup"),
                                     FsOpItemStatus::Partial});
            tally.forced_status = FsOpItemStatus::Partial;
            return tally;
        }
        discard_staging(tally);
        return tally;
    };
    if (auto r = check_planned(*staging, "entry", node, path); !r) return put_back(failed(r.error()));

    DeleteRun run{context, {}};
    CopyItemTally tally = delete_tree(run, 0, *staging, node, "entry");
    context.entries_done = saturating_add(context.entries_done, run.workers.take_counted());
    // Entries are left undone only by cancellation, which the helpers do not record.
    if (tally.entries_unstarted > 0) context.cancelled = true;
    if (tally.entries_failed == 0 && tally.entries_unstarted == 0)
        discard_staging(tally);
    else
        tally = put_back(std::move(tally));
    (void)sync_open_directory(*parent);
    return tally;
}

}  // namespace nembra::core
