/*
 * Runs one file operation on a detached thread, joined to its caller by an event channel, a
 * decision channel and a shared cancel flag. The thread sends `Started`, settles leftovers in the
 * directories the request touches, dispatches on the request type and sends `Finished` with the
 * summary. Create, rename and delete are carried out here, while copy is handed on whole. These
 * three check their input before they change any entry, and report errors as item outcomes inside
 * the summary. The context passed through all calls holds the counters and the record of
 * cancellation.
 */
#include "core/src/fs_ops/fs_op_worker.hpp"

#include <algorithm>


#include "core/src/fs_ops/fs_copy.hpp"
#include "core/src/fs_ops/fs_delete.hpp"
#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/src/fs_ops/fs_relative.hpp"
#include "core/src/fs_ops/fs_rename.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {
namespace {

using std::filesystem::path;

// Takes the cancelled state from the context, so a caller that stops for cancellation must set it
// before calling. The item is moved in with `push_back` because an initializer list would copy it.
FsOpSummary one_item(FsOpWorkerContext& context, FsOpItemOutcome item) {
    std::vector<FsOpItemOutcome> items;
    items.push_back(std::move(item));
    return summarize_fs_op_outcomes(context.kind, context.cancelled, std::move(items));
}

// For stops before anything was changed. It records the cancellation first, since `one_item` reads
// it for the summary.
FsOpSummary unstarted_cancelled(FsOpWorkerContext& context, std::optional<path> source, std::optional<path> destination) {
    context.cancelled = true;
    return one_item(context, unstarted_item_outcome(std::move(source), std::move(destination)));
}

FsOpError vanished_parent(const path& parent) {
    return fs_op_error(FsOpErrorKind::NotFound, "the parent directory disappeared", parent);
}

// Checks the name, then the parent, then that the destination is free, and only then creates. The
// entry is made by name relative to the opened parent, while the joined `destination` path serves
// the reports and errors.
FsOpSummary execute_create(FsOpWorkerContext& context, const FsOpCreate& request) {
    const path destination = request.parent / request.name;
    const auto fail = [&](FsOpError error) {
        return single_failure_summary(context.kind, std::nullopt, destination, std::move(error));
    };
    if (context.cancel_requested()) return unstarted_cancelled(context, std::nullopt, destination);
    if (auto r = validate_windows_entry_name(request.name); !r) return fail(r.error());
    if (auto r = require_real_directory(request.parent); !r) return fail(r.error());
    auto canonical = platform::canonical_directory_path(request.parent);
    if (!canonical) return fail(fs_op_error_from_io(request.parent, canonical.error()));
    // The result has two layers: an outer error when the probe failed, and an empty inner value
    // when nothing is there any more. Both must be ruled out before `**planned` is read.
    auto planned = probe_planned_entry(*canonical);
    if (!planned) return fail(planned.error());
    if (!*planned) return fail(vanished_parent(*canonical));
    auto parent = open_confirmed_parent(*canonical, **planned);
    if (!parent) return fail(parent.error());
    // Another process can still take the name after this probe, so the creation below keeps its
    // own error path.
    auto present = probe_relative_entry(*parent, request.name, destination);
    if (!present) return fail(present.error());
    if (*present) return fail(fs_op_error(FsOpErrorKind::AlreadyExists, "the destination already exists", destination));

    context.entries_total = 1;
    context.bytes_total = 0;
    context.entries_done = 0;
    context.bytes_done = 0;
    // The second check catches a flag raised while the event was being sent. This is the last look
    // at the flag here, and nothing has been created yet, so the item is reported as unstarted.
    if (!report_fs_op_progress(context, FsOpPhase::Creating, std::nullopt, destination) || context.cancel_requested())
        return unstarted_cancelled(context, std::nullopt, destination);

    std::expected<void, FsOpError> created;
    // Only bit 0 counts: 1 and 3 make a directory, 0 and 2 a file.
    if (request.entry_kind & 1) {
        auto dir = open_child_directory(*parent, request.name, false);
        if (!dir) created = std::unexpected(dir.error());
    } else {
        auto fd = create_relative_entry(*parent, request.name, false, false);
        if (!fd) created = std::unexpected(fd.error());
    }
    // The parent is synced only after a successful creation, and a sync error takes the place of
    // that success, so a completed item means both steps went through.
    if (created) created = sync_open_directory(*parent);
    if (!created) return one_item(context, failed_item_outcome(std::nullopt, destination, 1, created.error()));
    context.entries_done = 1;
    return one_item(context, completed_item_outcome(std::nullopt, destination));
}

// Locates the source and the new name, settles a collision with the user if another entry holds
// that name, then renames inside the opened parent. Reports use the paths as requested, the work
// uses the located names.
FsOpSummary execute_rename_request(FsOpWorkerContext& context, const FsOpRename& request) {
    auto source_parent = parent_of(request.source);
    if (!source_parent)
        return single_failure_summary(
            context.kind, request.source, std::nullopt,
            fs_op_error(FsOpErrorKind::InvalidInput, "the source has no parent directory", request.source));
    const path destination = *source_parent / request.new_name;
    const auto fail = [&](FsOpError error) {
        return single_failure_summary(context.kind, request.source, destination, std::move(error));
    };
    if (auto r = validate_windows_entry_name(request.new_name); !r) return fail(r.error());
    auto source = locate_entry(request.source);
    if (!source) return fail(source.error());
    if (!source->entry)
        return fail(fs_op_error(FsOpErrorKind::NotFound, "the source does not exist", request.source));
    auto located_parent = parent_of(source->path);
    platform::invariant(located_parent.has_value(), "a located source always has a parent");
    // Looked up under the located source's parent rather than the requested one, so both names are
    // resolved against the same directory.
    auto target = locate_entry(*located_parent / request.new_name);
    if (!target) return fail(target.error());
    if (source->parent_identity == target->parent_identity && source->name == target->name)
        return fail(fs_op_error_two_paths(FsOpErrorKind::SamePath, "source and destination are the same path",
                                          request.source, destination));
    // Two names can lead to one entry: hard links a and b share device, inode number and birth
    // time. Renaming a to b then asks no collision question, as no other entry would be lost.
    const bool target_is_source = target->entry && target->entry->identity == source->entry->identity;

    context.entries_total = 1;
    context.bytes_total = 0;
    context.entries_done = 0;
    context.bytes_done = 0;
    if (context.cancel_requested()) return unstarted_cancelled(context, request.source, destination);

    // Stays empty unless the answer is Replace. It then carries the record of the entry the user
    // agreed to lose, for the rename to check against.
    std::optional<PlannedEntry> replace;
    if (target->entry && !target_is_source) {
        auto answer = ask_collision_decision(context, request.source, destination, source->entry->kind, *target->entry);
        switch (answer.kind) {
            case CollisionAnswer::Kind::Skip:
                // A skipped entry counts as dealt with, so progress stands at 1 of 1.
                context.entries_done = saturating_add(context.entries_done, 1);
                return one_item(context, skipped_item_outcome(request.source, destination));
            case CollisionAnswer::Kind::Cancelled: return unstarted_cancelled(context, request.source, destination);
            case CollisionAnswer::Kind::Replace: replace = std::move(answer.destination); break;
        }
    }
    if (!report_fs_op_progress(context, FsOpPhase::Renaming, request.source, destination) ||
        context.cancel_requested())
        return unstarted_cancelled(context, request.source, destination);

    const auto failed_item = [&](FsOpError error) {
        return one_item(context, failed_item_outcome(request.source, destination, 1, std::move(error)));
    };
    platform::invariant(parent_of(source->path).has_value(), "located rename source has a parent");
    // A collision question can wait on the user for a long time, so the parent is probed after the
    // answer, just before it is opened.
    auto planned_parent = probe_planned_entry(*located_parent);
    if (!planned_parent) return failed_item(planned_parent.error());
    if (!*planned_parent) return failed_item(vanished_parent(*located_parent));
    auto dir = open_confirmed_parent(*located_parent, **planned_parent);
    if (!dir) return failed_item(dir.error());

    RenameInputs inputs{*dir, source->name, target->name, destination, *source->entry, std::move(replace), &context.faults};
    auto renamed = execute_rename(inputs);
    if (!renamed) {
        FsOpItemOutcome item = failed_item_outcome(request.source, destination, 1, renamed.error());
        // A failed rollback means the change was begun and could not be undone, so plain "failed"
        // would wrongly suggest that nothing was touched.
        if (renamed.error().kind == FsOpErrorKind::RollbackFailed) item.status = FsOpItemStatus::Partial;
        return one_item(context, std::move(item));
    }
    // Success may carry a warning: the rename took place but something beside it went wrong. The
    // item keeps its completed counts, gains an entry holding the warning, and is marked partial.
    if (*renamed) {
        const FsOpError& warning = **renamed;
        FsOpItemOutcome item = completed_item_outcome(request.source, destination);
        item.entries.push_back(
            {warning.path.value_or(path()), warning.other_path, warning, FsOpItemStatus::Partial});
        item.status = FsOpItemStatus::Partial;
        return one_item(context, std::move(item));
    }
    context.entries_done = 1;
    return one_item(context, completed_item_outcome(request.source, destination));
}

// Plans every path first and deletes only if all of them passed, so one bad path keeps the whole
// request from starting. `errors` and `plans` are indexed like `paths`, which keeps the outcomes
// in request order.
FsOpSummary execute_delete_request(FsOpWorkerContext& context, const FsOpDelete& request) {
    const auto& paths = request.paths;
    if (paths.empty())
        return summarize_fs_op_outcomes(
            context.kind, false,
            {failed_item_outcome(std::nullopt, std::nullopt, 0,
                                 fs_op_error_without_path(FsOpErrorKind::InvalidRequest, "delete requires at least one path"))});
    std::vector<std::optional<FsOpError>> errors(paths.size());
    std::vector<std::optional<FsPlanNode>> plans(paths.size());
    // Earlier paths that later ones are compared with, each with its index in the request, so that
    // an overlap can be reported on both sides.
    std::vector<std::pair<LocatedEntry, std::size_t>> accepted;

    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto located = locate_entry(paths[i]);
        if (!located) {
            errors[i] = located.error();
            continue;
        }
        if (!located->entry) {
            errors[i] = fs_op_error(FsOpErrorKind::NotFound, "the delete source does not exist", paths[i]);
            continue;
        }
        bool overlap = false;
        for (const auto& [earlier, j] : accepted) {
            // Paths overlap when they are the same entry or one lies inside the other. Identities
            // are compared, not path text, so different spellings of one directory still match.
            // Both directions are needed: for /a then /a/b the earlier entry is the ancestor, for
            // /a/b then /a the later one is.
            bool same = earlier.entry->identity == located->entry->identity;
            if (!same && earlier.entry->kind == FsEntryKind::Directory) {
                auto inside = identity_is_ancestor(located->path, earlier.entry->identity);
                if (!inside) {
                    // This break leaves `overlap` false, so the test after the loop must look at
                    // `errors[i]` too.
                    errors[i] = inside.error();
                    break;
                }
                same = *inside;
            }
            if (!same && located->entry->kind == FsEntryKind::Directory) {
                auto inside = identity_is_ancestor(earlier.path, located->entry->identity);
                if (!inside) {
                    errors[i] = inside.error();
                    break;
                }
                same = *inside;
            }
            if (same) {
                errors[i] = fs_op_error_two_paths(FsOpErrorKind::OverlappingSources, "delete sources overlap", paths[i],
                                                  paths[j]);
                // An error already recorded for the earlier path is kept. With /a, /a/b and /a/c,
                // the error of /a goes on naming /a/b.
                if (!errors[j])
                    errors[j] = fs_op_error_two_paths(FsOpErrorKind::OverlappingSources, "delete sources overlap",
                                                      paths[j], paths[i]);
                overlap = true;
                break;
            }
        }
        if (overlap || errors[i]) continue;
        auto chain = capture_ancestor_chain(located->path);
        if (!chain) {
            errors[i] = chain.error();
            continue;
        }
        // Added before planning, so a path whose plan fails is still compared with later ones.
        accepted.emplace_back(*located, i);
        auto plan = plan_delete(located->path, std::move(*chain), context);
        if (!plan)
            errors[i] = plan.error();
        else
            plans[i] = std::move(*plan);
    }

    std::vector<FsOpItemOutcome> items;
    // Tested before the errors, so a cancel during planning reports every path as unstarted,
    // whatever errors were collected.
    if (context.cancel_requested()) {
        context.cancelled = true;
        for (const auto& p : paths) items.push_back(unstarted_item_outcome(p, std::nullopt));
        return summarize_fs_op_outcomes(context.kind, true, std::move(items));
    }
    // Nothing is deleted when any path failed. With /x planned at 5 entries and /y missing, /x is
    // reported as unstarted with 5 and /y as failed with 0, having no plan to count.
    bool any_error = false;
    for (const auto& e : errors) any_error = any_error || e.has_value();
    if (any_error) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            std::uint64_t n = plans[i] ? plans[i]->entries : 0;
            if (errors[i])
                items.push_back(failed_item_outcome(paths[i], std::nullopt, n, *errors[i]));
            else
                items.push_back(unstarted_item_outcome(paths[i], std::nullopt, n));
        }
        return summarize_fs_op_outcomes(context.kind, false, std::move(items));
    }

    std::uint64_t total = 0;
    for (const auto& plan : plans) {
        // Holds because every way out of the planning loop without a plan sets an error, and any
        // error has returned above.
        platform::invariant(plan.has_value(), "validated delete plans are complete");
        total = saturating_add(total, plan->entries);
    }
    context.entries_total = total;
    context.bytes_total = 0;
    context.entries_done = 0;
    context.bytes_done = 0;
    // The flag is read before each tree. Trees not yet begun become unstarted with their planned
    // entry counts, while outcomes already collected stay as they are.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        CopyItemTally tally;
        if (context.cancel_requested()) {
            context.cancelled = true;
            tally = unstarted_tally(plans[i]->source, std::nullopt, plans[i]->entries);
        } else {
            tally = execute_delete(context, *plans[i]);
        }
        items.push_back(item_outcome_from_tally(std::move(tally), paths[i], std::nullopt));
    }
    return summarize_fs_op_outcomes(context.kind, context.cancelled, std::move(items));
}

// Counts the items named in the request, not what they contain: copying three directories gives 3.
std::uint64_t top_level_count(const FsOpRequest& request) {
    if (auto* copy = std::get_if<FsOpCopy>(&request)) return copy->sources.size();
    if (auto* del = std::get_if<FsOpDelete>(&request)) return del->paths.size();
    return 1;
}

// The directories an operation changes names in.
std::vector<path> directories_of(const FsOpRequest& request) {
    std::vector<path> dirs;
    // A path without a parent adds nothing.
    const auto parent = [&](const path& p) {
        if (auto dir = parent_of(p)) dirs.push_back(*dir);
    };
    if (auto* create = std::get_if<FsOpCreate>(&request)) dirs.push_back(create->parent);
    if (auto* rename = std::get_if<FsOpRename>(&request)) parent(rename->source);
    // The source directories are left out because copying only reads from them.
    if (auto* copy = std::get_if<FsOpCopy>(&request)) dirs.push_back(copy->destination_directory);
    if (auto* del = std::get_if<FsOpDelete>(&request))
        for (const path& p : del->paths) parent(p);
    // `std::unique` drops only neighbouring duplicates, hence the sort: parents /a, /b, /a become
    // /a, /a, /b and then /a, /b. Each directory is thus recovered once.
    std::ranges::sort(dirs);
    dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
    return dirs;
}

FsOpSummary execute_request(FsOpWorkerContext& context, const FsOpRequest& request) {
    if (auto* create = std::get_if<FsOpCreate>(&request)) return execute_create(context, *create);
    if (auto* rename = std::get_if<FsOpRename>(&request)) return execute_rename_request(context, *rename);
    if (auto* copy = std::get_if<FsOpCopy>(&request)) return run_copy_operation(context, *copy);
    // Delete is the one alternative left after the three tests. A new request type needs its own
    // test above, or `std::get` throws here.
    return execute_delete_request(context, std::get<FsOpDelete>(request));
}

}  // namespace

FsOpSummary execute_fs_operation(FsOpWorkerContext& context, const FsOpRequest& request) {
    // What an earlier operation cut short left where this one works is settled first.
    std::vector<std::string> notices;
    // Runs before any planning, so that the operation probes the directories as recovery leaves
    // them. The notices are kept aside because the summary does not exist yet.
    for (const path& dir : directories_of(request))
        for (std::string& notice : recover_private_leftovers(dir)) notices.push_back(std::move(notice));
    FsOpSummary summary = execute_request(context, request);
    summary.notices = std::move(notices);
    return summary;
}

// The context owns the worker's channel ends. They are released when it goes out of scope, after
// `Finished` was emitted, which is how the receiver sees the end of the stream.
void fs_operation_thread_main(FsOpRequest request, platform::Sender<FsOpEvent> events,
                              platform::Receiver<CollisionDecisionMessage> decisions, FsOpCancelFlag cancel) {
    FsOpWorkerContext context(std::move(events), std::move(decisions), std::move(cancel), fs_op_request_kind(request));
    emit_fs_op_event(context, FsOpStarted{context.kind, top_level_count(request)});
    FsOpSummary summary = execute_fs_operation(context, request);
    emit_fs_op_event(context, FsOpFinished{std::move(summary)});
}

// The event channel is bounded, so a slow reader holds the worker back instead of letting events
// pile up. The cancel flag is copied into the start record, not moved, because the returned handle
// shares it. If the thread cannot start, the caller gets the error and no handle.
std::expected<FsOpHandle, platform::IoError> spawn_fs_operation_worker(FsOpRequest request, std::size_t event_capacity) {
    auto [event_sender, event_receiver] = platform::make_bounded_channel<FsOpEvent>(event_capacity);
    auto [decision_sender, decision_receiver] = platform::make_channel<CollisionDecisionMessage>();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // std::function needs a copyable callable: the start record travels behind a shared pointer.
    struct StartRecord {
        FsOpRequest request;
        platform::Sender<FsOpEvent> events;
        platform::Receiver<CollisionDecisionMessage> decisions;
        FsOpCancelFlag cancel;
    };
    auto start = std::make_shared<StartRecord>(
        StartRecord{std::move(request), std::move(event_sender), std::move(decision_receiver), cancel});
    // The fields are moved out of the shared record, which hands the channel ends to the worker's
    // context and ties their lifetime to it. `mutable` is what lets the captured pointer be moved.
    auto spawned = platform::spawn_detached_thread([start]() mutable {
        auto record = std::move(start);
        fs_operation_thread_main(std::move(record->request), std::move(record->events), std::move(record->decisions),
                                 std::move(record->cancel));
    });
    if (!spawned) return std::unexpected(spawned.error());
    return FsOpHandle{std::move(event_receiver), std::move(decision_sender), std::move(cancel)};
}

// Only raises the flag and returns at once; the worker acts on it at its next check. Relaxed order
// is enough because no other data is published through the flag.
void cancel_fs_operation(const FsOpHandle& handle) { handle.cancel->store(true, std::memory_order_relaxed); }

// `question_id` ties the answer to the question it was given for. If the channel does not accept
// the message, the caller gets it back as the error.
std::expected<void, CollisionDecisionMessage> send_fs_operation_decision(FsOpHandle& handle, std::uint64_t question_id,
                                                                         CollisionDecision decision) {
    auto sent = handle.decisions.send(CollisionDecisionMessage{question_id, decision});
    if (!sent) return std::unexpected(sent.error().value);
    return {};
}

}  // namespace nembra::core
