/*
 * Plans a whole copy before any of it is carried out. The sources, their destinations, errors and
 * plans are lists kept parallel by source index, from the first check to the outcomes. Sources are
 * checked and planned one after another; within a source, the children of a directory are planned
 * by several workers, which share the cancel flag and a counter. Then the names are probed on the
 * destination's file system for aliases, and a single recorded error turns the whole request away.
 * Otherwise the plans are executed in request order, with progress counted from zero again.
 */
#include "core/src/fs_ops/fs_copy.hpp"

#include <algorithm>
#include <atomic>

#include "core/src/fs_ops/fs_copy_exec.hpp"
#include "core/src/fs_ops/fs_relative.hpp"
#include "core/src/fs_ops/fs_staging.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::core {
namespace {

using std::filesystem::path;

// The final name of a path as a copy names its destination: trailing separators and "." skipped.
std::optional<std::string> source_name_of(path p) {
    while (p.has_relative_path() && (p.filename().empty() || p.filename() == ".")) p = p.parent_path();
    // "a/b/" and "a/b/." both step back to "a/b" and give "b". "/" has no relative part, which
    // ends the loop, so a path made only of a root or of dots in place cannot loop forever.
    return final_name_of(p);
}

// Used before any source is planned, so the size of a subtree is not known yet and each source
// counts as one entry.
std::vector<FsOpItemOutcome> fail_all_copy_sources(const std::vector<path>& sources,
                                                   const std::vector<std::optional<path>>& destinations,
                                                   const FsOpError& error) {
    std::vector<FsOpItemOutcome> items;
    for (std::size_t i = 0; i < sources.size(); ++i)
        items.push_back(failed_item_outcome(sources[i], destinations[i], 1, error));
    return items;
}

// Counts one entry for each source even where its plan was already finished; the plans are not
// consulted once the request is cancelled before execution.
std::vector<FsOpItemOutcome> cancelled_copy_outcomes(const std::vector<path>& sources,
                                                     const std::vector<std::optional<path>>& destinations) {
    std::vector<FsOpItemOutcome> items;
    for (std::size_t i = 0; i < sources.size(); ++i)
        items.push_back(unstarted_item_outcome(sources[i], destinations[i], 1));
    return items;
}

FsOpError planning_cancelled(const path& at) { return fs_op_error(FsOpErrorKind::Cancelled, "copy planning cancelled", at); }

}  // namespace

// Returns one slot per source, empty where the source has no final name, so that indices keep
// matching. The custom name is used only for a single source: with "/a/x" and "/b/y", directory
// "/d" and custom name "z" the result is "/d/x" and "/d/y", and refuse_copy_request then fails
// both.
std::vector<std::optional<path>> planned_copy_destinations(const std::vector<path>& sources,
                                                           const path& destination_directory,
                                                           const std::optional<std::string>& custom_name) {
    std::vector<std::optional<path>> out;
    out.reserve(sources.size());
    for (const auto& source : sources) {
        std::optional<std::string> name =
            sources.size() == 1 && custom_name ? std::optional<std::string>(*custom_name) : source_name_of(source);
        if (name)
            out.emplace_back(destination_directory / *name);
        else
            out.emplace_back(std::nullopt);
    }
    return out;
}

// Two existing entries are compared by identity, whatever their names. If either is missing there
// is no identity to compare, so the parent's identity and the exact name decide; names that differ
// only in spelling but fold to one entry are not matched here, which is what the probing in
// validate_destination_collisions is for.
bool same_located_entry(const LocatedEntry& a, const LocatedEntry& b) {
    if (a.entry && b.entry) return a.entry->identity == b.entry->identity;
    return a.parent_identity == b.parent_identity && a.name == b.name;
}

namespace {

// The workers of one source's planning. Only the operation's own thread (worker 0) touches the
// context and the count: it takes in the entries the helpers planned meanwhile and sends the
// progress reports; a helper only reads the cancel flag.
struct CopyPlanner {
    FsOpWorkerContext& context;
    // Refers to the caller's running total, which goes on growing from one source of the request
    // to the next.
    std::uint64_t& planned;
    EntryWorkers workers;

    // Counts one planned entry; false when the operation is cancelled.
    bool count(std::size_t worker, const path& source) {
        // A helper leaves its entry in the shared counter, where worker 0 picks it up later, and
        // learns of cancellation from the flag alone.
        if (worker != 0) {
            workers.count(1);
            return !context.cancel_requested();
        }
        // Adds this entry and what the helpers left since the last call: with 10 planned and 5
        // waiting, the total becomes 16. The sum saturates instead of wrapping round.
        planned = saturating_add(planned, saturating_add(1, workers.take_counted()));
        context.entries_done = planned;
        return report_throttled_progress(context, FsOpPhase::Planning, source, nullptr);
    }
};

// The children of each directory are planned side by side on the workers, whichever worker
// reached the directory. Reading a large tree's metadata is a system call per entry, which the
// kernel serves side by side.
std::expected<FsPlanNode, FsOpError> plan_entry(CopyPlanner& planner, std::size_t worker,
                                                const platform::EntryStatus& status, const path& source,
                                                const path& destination, std::vector<AncestorRecord> chain,
                                                PlanLookup lookup) {
    FsPlanNode node;
    node.source = source;
    node.destination = destination;
    node.identity = identity_of(status);
    const FsEntryKind kind = kind_of(status);
    // The link's own text is kept and its target is never looked at. Under a directory held open
    // it is read by name there; only the top entry of a source, which has no such directory, is
    // read by path.
    if (kind == FsEntryKind::FileLink) {
        auto target = lookup.dir ? platform::read_link_at(lookup.dir->fd.get(), *lookup.name)
                                 : platform::read_link_text(source);
        if (!target) return std::unexpected(fs_op_error_from_io(source, target.error()));
        node.kind = LinkNode{std::move(*target), false};
    }

    // The entry is counted before its children are reached, so a directory shows up in the
    // progress ahead of its content and a cancel stops the descent here.
    if (!planner.count(worker, source)) return std::unexpected(planning_cancelled(source));

    switch (kind) {
        case FsEntryKind::File:
            // Keeps the permission, set-id and sticky bits and drops the rest: a mode of 0100644
            // becomes 0644.
            node.kind = FileNode{status.mode & 07777};
            node.bytes = status.size;
            break;
        // The link node was already filled in above, before the entry was counted.
        case FsEntryKind::FileLink:
        case FsEntryKind::DirectoryLink: break;
        case FsEntryKind::OtherReparsePoint:
            return std::unexpected(fs_op_error(FsOpErrorKind::UnsupportedReparsePoint,
                                               "copying this special file type is not supported", source));
        case FsEntryKind::Directory: {
            auto opened = open_planned_directory(source, node.identity, chain, lookup);
            if (!opened) return std::unexpected(opened.error());
            auto names = enumerate_directory_names_to_end(*opened);
            if (!names) return std::unexpected(names.error());
            // The sorted order becomes the order of the children in the plan, so which failure is
            // told and the order of execution do not depend on how the file system lists names.
            sort_names_bytewise(*names);
            // A copy, because this node's own chain must stay without the node itself; it is moved
            // into the node at the end.
            std::vector<AncestorRecord> child_chain = chain;
            child_chain.push_back({source, node.identity});
            // A child left unplanned because of cancellation has no outcome.
            std::vector<std::optional<std::expected<FsPlanNode, FsOpError>>> children(names->size());
            // A failed child leaves the children after it in the order unplanned.
            FirstFailure failure(children.size());
            // Runs on any worker. It writes to slot `i` alone, and the list has its full length
            // beforehand, so the workers need no lock for the results.
            const auto child = [&](std::size_t i, std::size_t w) {
                if (failure.passed(i) || planner.context.cancel_requested()) return;
                const std::string& name = (*names)[i];
                path child_source = source / name;
                // Looked up by name under the open directory, so exchanging a directory higher up
                // the path meanwhile does not lead into another tree. The full path serves the
                // plan's record and the messages.
                auto child_status = platform::status_at_nofollow(opened->fd.get(), name);
                if (!child_status) {
                    children[i] = std::unexpected(fs_op_error_from_io(child_source, child_status.error()));
                    failure.failed(i);
                    return;
                }
                // The lookup only points at the open directory and the name; both outlive the call
                // because run comes back before they go out of scope. Passing `w` on, not the
                // outer worker's number, keeps worker 0 the one that touches the context.
                children[i] = plan_entry(planner, w, *child_status, child_source, destination / name, child_chain,
                                         PlanLookup{&*opened, &name});
                if (!*children[i]) failure.failed(i);
            };
            planner.workers.run(children.size(), child, worker);
            // The first failure in the directory's order ends planning.
            DirectoryNode dir{{}, status.mode & 07777};
            dir.children.reserve(children.size());
            // Starts at 1 for the directory itself: children with subtrees of 3 and 1 entries give
            // 5. The directory adds no bytes of its own.
            std::uint64_t entries = 1, bytes = 0;
            for (auto& c : children) {
                // An empty slot met here means cancellation. If "b" of "a", "b", "c" failed and
                // "c" was skipped for it, the loop returns b's error before it comes to c's empty
                // slot.
                if (!c) return std::unexpected(planning_cancelled(source));
                if (!*c) return std::unexpected(std::move(c->error()));
                entries = saturating_add(entries, (*c)->entries);
                bytes = saturating_add(bytes, (*c)->bytes);
                dir.children.push_back(std::move(**c));
            }
            node.kind = std::move(dir);
            node.entries = entries;
            node.bytes = bytes;
            break;
        }
    }
    // Moved only now, since opening the directory and building the children's chain above still
    // read it.
    node.ancestors = std::move(chain);
    return node;
}

}  // namespace

// Starts the recursion as worker 0, so it must be called on the operation's own thread. `chain`
// describes the directories above the source and ends up in the plan, from which the execution
// later opens the source's parent.
std::expected<FsPlanNode, FsOpError> plan_copy_entry(const path& source, const path& destination,
                                                     std::vector<AncestorRecord> chain, FsOpWorkerContext& context,
                                                     std::uint64_t& planned) {
    if (context.cancel_requested()) {
        context.cancelled = true;
        return std::unexpected(planning_cancelled(source));
    }
    // Not following links makes a source that is itself a link be planned as a link, not as what
    // it points to.
    auto status = platform::status_of_path_nofollow(source);
    if (!status) return std::unexpected(fs_op_error_from_io(source, status.error()));
    CopyPlanner planner{context, planned, {}};
    auto plan = plan_entry(planner, 0, *status, source, destination, std::move(chain), PlanLookup{});
    // Helpers may have counted entries after worker 0 last looked. They are taken in here, on
    // failure too, or they would be lost with the planner.
    planned = saturating_add(planned, planner.workers.take_counted());
    context.entries_done = planned;
    // Whatever error planning ended with, it is treated as a cancellation when the flag is set.
    if (!plan && context.cancel_requested()) context.cancelled = true;
    return plan;
}

// Lets the file system itself decide which names are the same. For "Readme" and "README" on one
// that folds case, the first probe is created, the second creation finds the name taken, and the
// identity found there is that of probe 0, which gives the pair (0, 1). A third spelling gives (0,
// 2): an alias adds no probe of its own, so the first of a group is always the one named.
std::expected<std::vector<std::pair<std::uint64_t, std::uint64_t>>, FsOpError> validate_destination_collisions(
    const path& destination_directory, const PlannedEntry& destination_record, const std::vector<path>& sources,
    const FsOpCancelFlag& cancel) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    // One name cannot collide with another, so nothing is written to the destination for a single
    // source.
    if (sources.size() < 2) return pairs;
    auto dir = open_confirmed_parent(destination_directory, destination_record);
    if (!dir) return std::unexpected(dir.error());
    auto staging = allocate_staging_directory(*dir);
    if (!staging) return std::unexpected(staging.error());

    struct Probe {
        std::uint64_t index;
        FsEntryIdentity identity;
    };
    std::vector<Probe> probes;
    std::optional<FsOpError> failure;
    // From here on a failure is stored and the loop left, never returned directly, because the
    // private directory still has to be removed.
    for (std::size_t j = 0; j < sources.size() && !failure; ++j) {
        if (cancel->load(std::memory_order_relaxed)) {
            failure = fs_op_error(FsOpErrorKind::Cancelled, "destination-collision validation cancelled",
                                  destination_directory);
            break;
        }
        auto name = source_name_of(sources[j]);
        if (!name) {
            failure = fs_op_error(FsOpErrorKind::InvalidInput, "the source has no file name", sources[j]);
            break;
        }
        const path probe_path = staging->path / *name;
        auto created = create_relative_entry(*staging, *name, false, true);
        if (created) {
            auto identity = read_handle_identity(created->get(), probe_path);
            if (!identity) {
                failure = identity.error();
                break;
            }
            probes.push_back({j, *identity});
            continue;
        }
        // A taken name is the expected sign of an alias; anything else is a real failure.
        if (created.error().kind != FsOpErrorKind::AlreadyExists) {
            failure = created.error();
            break;
        }
        auto present = probe_relative_entry(*staging, *name, probe_path);
        if (!present) {
            failure = present.error();
            break;
        }
        // The name was taken a moment ago and is now gone, so something else is working in the
        // directory and the probing proves nothing any more.
        if (!*present) {
            failure = fs_op_error(FsOpErrorKind::DestinationChanged, "the collision probe disappeared", probe_path);
            break;
        }
        auto earlier = std::find_if(probes.begin(), probes.end(),
                                    [&](const Probe& p) { return p.identity == (*present)->identity; });
        // The name is held by an entry that none of the probes created, so it cannot be put down
        // to an earlier source.
        if (earlier == probes.end()) {
            failure = fs_op_error(FsOpErrorKind::DestinationChanged, "the collision probe was modified externally",
                                  probe_path);
            break;
        }
        pairs.emplace_back(earlier->index, j);
    }
    // Runs after success, failure and cancellation alike. If the removal fails, its error is
    // returned in place of a stored one, with the paths it names, since something may be left in
    // the user's directory.
    if (auto cleaned = remove_private_container(*dir, *staging); !cleaned) {
        FsOpError error;
        error.kind = FsOpErrorKind::CleanupFailed;
        error.message = "destination-collision validation cleanup failed: " + fmt_fs_op_error(cleaned.error());
        error.path = cleaned.error().path;
        error.other_path = cleaned.error().other_path;
        return std::unexpected(std::move(error));
    }
    if (failure) return std::unexpected(std::move(*failure));
    return pairs;
}

namespace {

// The confirmed destination directory every source is copied into.
struct CopyDestination {
    // The source's destinations are built from this path, and the search for a directory copied
    // into itself starts from it.
    path canonical;
    FsEntryIdentity identity;
    // Handed to each later step that opens the directory again, so that it can be checked to be
    // the same one.
    PlannedEntry record;
};

// Refuses a request no source of which can be copied: none given, or a custom name that is not
// for exactly one source or is no valid entry name.
std::optional<FsOpSummary> refuse_copy_request(const FsOpWorkerContext& context, const FsOpCopy& request,
                                               const std::vector<std::optional<path>>& destinations) {
    // An empty result means the request may go on. Without a custom name there is nothing to
    // refuse here.
    const auto& sources = request.sources;
    if (!request.custom_name) return std::nullopt;
    if (sources.size() > 1) {
        std::vector<FsOpItemOutcome> items;
        for (std::size_t i = 0; i < sources.size(); ++i)
            items.push_back(failed_item_outcome(sources[i], destinations[i], 1,
                                             fs_op_error(FsOpErrorKind::InvalidInput,
                                                         "a custom copy name requires exactly one source", sources[i])));
        return summarize_fs_op_outcomes(context.kind, false, std::move(items));
    }
    // Reads the first source, so the caller must have dealt with an empty list before.
    if (auto r = validate_windows_entry_name(*request.custom_name); !r)
        return single_failure_summary(context.kind, sources[0], destinations[0], r.error());
    return std::nullopt;
}

// The path as given is checked first; identity and record are then both taken from the canonical
// path, which the rest of the copy uses.
std::expected<CopyDestination, FsOpError> confirm_copy_destination(const path& given) {
    if (auto r = require_real_directory(given); !r) return std::unexpected(r.error());
    auto canonical = platform::canonical_directory_path(given);
    if (!canonical) return std::unexpected(fs_op_error_from_io(given, canonical.error()));
    if (auto status = platform::status_of_path(*canonical); !status)
        return std::unexpected(fs_op_error_from_io(*canonical, status.error()));
    auto identity = read_path_identity(*canonical);
    if (!identity) return std::unexpected(identity.error());
    auto record = probe_planned_entry(*canonical);
    if (!record) return std::unexpected(record.error());
    // The identity was read just before, so a missing record means the directory vanished in
    // between.
    if (!*record)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::NotFound, "the destination directory disappeared", *canonical));
    return CopyDestination{std::move(*canonical), *identity, std::move(**record)};
}

// The validation and plan of every source, in request order; a source refused has its error and no plan.
struct CopyPlanning {
    // Both lists are sized to the number of sources before planning starts, as results are stored
    // by index.
    std::vector<std::optional<FsOpError>> errors;
    std::vector<std::optional<FsPlanNode>> plans;
    // Holds a target even if planning its source failed afterwards, so a later source with the
    // same target is still recognised as a duplicate.
    std::vector<std::pair<LocatedEntry, std::size_t>> accepted;  // each planned target, by source index
    std::uint64_t planned = 0;
};

// Whether copying `located` into the destination would put a directory inside itself.
std::expected<bool, FsOpError> copy_source_contains_destination(const LocatedEntry& located,
                                                                const CopyDestination& destination) {
    // Needs a located entry that exists. Copying "/a" into "/a" is caught by the equal identity,
    // copying "/a" into "/a/b" by the search among the destination's ancestors.
    if (located.entry->kind != FsEntryKind::Directory) return false;
    if (located.entry->identity == destination.identity) return true;
    return identity_is_ancestor(destination.canonical, located.entry->identity);
}

// Validates and plans source `i`, recording the outcome in `planning`.
void plan_copy_source(FsOpWorkerContext& context, const FsOpCopy& request,
                      const std::vector<std::optional<path>>& destinations, const CopyDestination& into,
                      std::size_t i, CopyPlanning& planning) {
    // Leaves either an error or a plan for source `i`. A source planned earlier can still be given
    // an error by a later duplicate, so whether a request may run is decided by the errors, not by
    // the plans.
    const auto& sources = request.sources;
    auto& errors = planning.errors;
    const path& source = sources[i];
    // Taken from the planned destination, not from the source, so that a custom name takes effect;
    // it is then placed under the canonical directory.
    auto name = destinations[i] ? final_name_of(*destinations[i]) : std::nullopt;
    if (!name) {
        errors[i] = fs_op_error(FsOpErrorKind::InvalidInput, "the source has no file name", source);
        return;
    }
    const path destination = into.canonical / *name;
    auto located = locate_entry(source);
    if (!located) {
        errors[i] = located.error();
        return;
    }
    if (!located->entry) {
        errors[i] = fs_op_error(FsOpErrorKind::NotFound, "the source does not exist", source);
        return;
    }
    // Only noted here and acted on after planning, so a same path, a duplicate or a planning error
    // is told before the copy into itself.
    auto contains = copy_source_contains_destination(*located, into);
    if (!contains) {
        errors[i] = contains.error();
        return;
    }
    auto target = locate_entry(destination);
    if (!target) {
        errors[i] = target.error();
        return;
    }
    // Copying "/d/x" into "/d" ends here, as the target is the source.
    if (same_located_entry(*located, *target)) {
        errors[i] = fs_op_error_two_paths(FsOpErrorKind::SamePath, "source and destination are the same path", source,
                                          destination);
        return;
    }
    auto& accepted = planning.accepted;
    // "/a/x" and "/b/x" copied into "/d" both want "/d/x". Both are marked, since neither has a
    // better claim, but an error the earlier source already has is kept.
    auto duplicate = std::find_if(accepted.begin(), accepted.end(),
                                  [&](const auto& a) { return same_located_entry(a.first, *target); });
    if (duplicate != accepted.end()) {
        errors[i] = fs_op_error_two_paths(FsOpErrorKind::DuplicateDestination,
                                          "multiple sources map to the same destination", source, destination);
        if (!errors[duplicate->second])
            errors[duplicate->second] =
                fs_op_error_two_paths(FsOpErrorKind::DuplicateDestination,
                                      "multiple sources map to the same destination", sources[duplicate->second],
                                      destination);
        return;
    }
    accepted.emplace_back(*target, i);
    auto chain = capture_ancestor_chain(located->path);
    if (!chain) {
        errors[i] = chain.error();
        return;
    }
    // The plan uses the located path, while the outcomes and most messages here show the source as
    // it was requested.
    auto plan = plan_copy_entry(located->path, destination, std::move(*chain), context, planning.planned);
    if (!plan) {
        errors[i] = plan.error();
        return;
    }
    if (*contains && std::holds_alternative<DirectoryNode>(plan->kind)) {
        errors[i] = fs_op_error_two_paths(FsOpErrorKind::IntoItself,
                                          "cannot copy a directory into itself or one of its descendants", source,
                                          request.destination_directory);
        return;
    }
    planning.plans[i] = std::move(*plan);
}

// Marks the sources whose names this filesystem folds to one destination entry.
void mark_aliased_destinations(const FsOpCopy& request, const std::vector<std::optional<path>>& destinations,
                               const CopyDestination& into, const FsOpCancelFlag& cancel,
                               std::vector<std::optional<FsOpError>>& errors) {
    const auto& sources = request.sources;
    auto aliases = validate_destination_collisions(into.canonical, into.record, sources, cancel);
    if (!aliases) {
        // If the probing itself failed, nothing is known about any of the names, so each source
        // without an error of its own gets this one and nothing is copied.
        for (auto& error : errors)
            if (!error) error = aliases.error();
        return;
    }
    // The later source takes the alias error even over one it had; the earlier keeps its own.
    // Pairs (0, 1) and (0, 2) thus mark all three sources.
    for (auto [a, b] : *aliases) {
        const path other = destinations[b].value_or(path());
        const char* message = "multiple source names alias the same destination on this filesystem";
        errors[b] = fs_op_error_two_paths(FsOpErrorKind::DuplicateDestination, message, sources[b], other);
        if (!errors[a])
            errors[a] = fs_op_error_two_paths(FsOpErrorKind::DuplicateDestination, message, sources[a], other);
    }
}

// Every source failed with its error, or unstarted when another source's error stopped the copy.
std::vector<FsOpItemOutcome> refused_copy_outcomes(const std::vector<path>& sources,
                                                   const std::vector<std::optional<path>>& destinations,
                                                   const CopyPlanning& planning) {
    std::vector<FsOpItemOutcome> items;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // A planned source counts its whole subtree, one without a plan counts as a single entry.
        std::uint64_t n = planning.plans[i] ? planning.plans[i]->entries : 1;
        if (planning.errors[i])
            items.push_back(failed_item_outcome(sources[i], destinations[i], n, *planning.errors[i]));
        else
            items.push_back(unstarted_item_outcome(sources[i], destinations[i], n));
    }
    return items;
}

// Copies every planned source in order, counting progress against the plans' totals.
std::vector<FsOpItemOutcome> execute_copy_plans(FsOpWorkerContext& context, const std::vector<path>& sources,
                                                const std::vector<std::optional<path>>& destinations,
                                                const std::vector<std::optional<FsPlanNode>>& plans,
                                                const PlannedEntry& destination_record) {
    // Needs a plan in each slot; the caller has returned before this on any error or cancellation.
    std::uint64_t entries_total = 0, bytes_total = 0;
    for (const auto& plan : plans) {
        entries_total = saturating_add(entries_total, plan->entries);
        bytes_total = saturating_add(bytes_total, plan->bytes);
    }
    context.entries_total = entries_total;
    context.bytes_total = bytes_total;
    // Planning used the same counter for its own progress, so without the reset copying would seem
    // to start partly done.
    context.entries_done = 0;
    context.bytes_done = 0;

    std::vector<FsOpItemOutcome> items;
    // A failed item does not stop those after it, and after a cancel the loop goes on too, so that
    // each source gets an outcome.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const FsPlanNode& plan = *plans[i];
        CopyItemTally tally;
        if (context.cancel_requested()) {
            context.cancelled = true;
            tally = unstarted_tally(plan.source, plan.destination, plan.entries);
        } else {
            tally = execute_copy_item(context, plan, destination_record);
        }
        items.push_back(item_outcome_from_tally(std::move(tally), sources[i], destinations[i]));
    }
    return items;
}

}  // namespace

FsOpSummary run_copy_operation(FsOpWorkerContext& context, const FsOpCopy& request) {
    const auto& sources = request.sources;
    const auto finish = [&](std::vector<FsOpItemOutcome> items, bool cancelled = false) {
        return summarize_fs_op_outcomes(context.kind, cancelled, std::move(items));
    };
    // Comes first because later steps read the first source without looking.
    if (sources.empty()) {
        std::vector<FsOpItemOutcome> items;
        items.push_back(failed_item_outcome(std::nullopt, request.destination_directory, 1,
                                         fs_op_error(FsOpErrorKind::InvalidRequest, "copy requires at least one source",
                                                     request.destination_directory)));
        return finish(std::move(items));
    }
    // Built on the directory as requested and used for the outcomes; the paths written to are
    // built again on the canonical one.
    const auto destinations = planned_copy_destinations(sources, request.destination_directory, request.custom_name);
    if (auto refusal = refuse_copy_request(context, request, destinations)) return std::move(*refusal);
    auto into = confirm_copy_destination(request.destination_directory);
    if (!into) return finish(fail_all_copy_sources(sources, destinations, into.error()));

    // One validation and planning pass over the sources.
    CopyPlanning planning;
    planning.errors.resize(sources.size());
    planning.plans.resize(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (context.cancel_requested()) {
            context.cancelled = true;
            break;
        }
        plan_copy_source(context, request, destinations, *into, i, planning);
    }
    // A custom name that was not refused means exactly one source, which leaves nothing to alias.
    if (!request.custom_name) mark_aliased_destinations(request, destinations, *into, context.cancel, planning.errors);

    // Must come before the look at the errors: a cancel during planning or probing is stored as an
    // error there too and would be shown as failed sources.
    if (context.cancel_requested()) {
        context.cancelled = true;
        return finish(cancelled_copy_outcomes(sources, destinations), true);
    }
    if (std::ranges::any_of(planning.errors, [](const auto& error) { return error.has_value(); }))
        return finish(refused_copy_outcomes(sources, destinations, planning));
    // Executing first: cancellation during it is what the summary reports.
    auto items = execute_copy_plans(context, sources, destinations, planning.plans, into->record);
    return finish(std::move(items), context.cancelled);
}

}  // namespace nembra::core
