#include "core/src/fs_ops/fs_copy.hpp"

#include <algorithm>

#include "core/src/fs_ops/fs_copy_exec.hpp"
#include "core/src/fs_ops/fs_relative.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::core {
namespace {

using std::filesystem::path;

// The final name of a path as a copy names its destination: trailing separators and "." skipped.
std::optional<std::string> source_name_of(path p) {
    while (p.has_relative_path() && (p.filename().empty() || p.filename() == ".")) p = p.parent_path();
    return final_name_of(p);
}

std::vector<FsOpItemOutcome> fail_all_copy_sources(const std::vector<path>& sources,
                                                   const std::vector<std::optional<path>>& destinations,
                                                   const FsOpError& error) {
    std::vector<FsOpItemOutcome> items;
    for (std::size_t i = 0; i < sources.size(); ++i)
        items.push_back(failed_item_outcome(sources[i], destinations[i], 1, error));
    return items;
}

std::vector<FsOpItemOutcome> cancelled_copy_outcomes(const std::vector<path>& sources,
                                                     const std::vector<std::optional<path>>& destinations) {
    std::vector<FsOpItemOutcome> items;
    for (std::size_t i = 0; i < sources.size(); ++i)
        items.push_back(unstarted_item_outcome(sources[i], destinations[i], 1));
    return items;
}

FsOpError planning_cancelled(const path& at) { return fs_op_error(FsOpErrorKind::Cancelled, "copy planning cancelled", at); }

}  // namespace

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

bool same_located_entry(const LocatedEntry& a, const LocatedEntry& b) {
    if (a.entry && b.entry) return a.entry->identity == b.entry->identity;
    return a.parent_identity == b.parent_identity && a.name == b.name;
}

namespace {

// Where a planned entry is read from: the root by its path, every entry below it by name under
// its directory held open (checked against its identity when opened), so that nothing above
// can redirect a name between the listing and the look-up.
struct PlanLookup {
    const OpenDirectory* dir = nullptr;
    const std::string* name = nullptr;
};

std::expected<OpenDirectory, FsOpError> open_planned_directory(const path& source, const FsEntryIdentity& identity,
                                                               const std::vector<AncestorRecord>& chain,
                                                               PlanLookup lookup) {
    if (lookup.dir) return open_source_directory(*lookup.dir, *lookup.name, source, identity);
    PlannedEntry self{chain, identity, FsEntryKind::Directory};
    if (auto r = recheck_planned_source(self, source, FsEntryKind::Directory); !r) return std::unexpected(r.error());
    auto fd = platform::open_directory_nofollow(source);
    if (!fd) return std::unexpected(fs_op_error_from_io(source, fd.error()));
    auto opened = read_handle_identity(fd->get(), source);
    if (!opened) return std::unexpected(opened.error());
    if (*opened != identity)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::SourceChanged, "the source identity or type changed after planning", source));
    if (auto r = recheck_planned_source(self, source, FsEntryKind::Directory); !r) return std::unexpected(r.error());
    return OpenDirectory{source, std::move(*fd), identity};
}

std::expected<FsPlanNode, FsOpError> plan_entry(const platform::EntryStatus& status, const path& source,
                                                const path& destination, std::vector<AncestorRecord> chain,
                                                PlanLookup lookup, FsOpWorkerContext& context, std::uint64_t& planned) {
    FsPlanNode node;
    node.source = source;
    node.destination = destination;
    node.identity = identity_of(status);
    const FsEntryKind kind = kind_of(status);
    if (kind == FsEntryKind::FileLink) {
        auto target = lookup.dir ? platform::read_link_at(lookup.dir->fd.get(), *lookup.name)
                                 : platform::read_link_text(source);
        if (!target) return std::unexpected(fs_op_error_from_io(source, target.error()));
        node.kind = LinkNode{std::move(*target), false};
    }

    planned = saturating_add(planned, 1);
    context.entries_done = planned;
    if (!report_throttled_progress(context, FsOpPhase::Planning, source, nullptr))
        return std::unexpected(planning_cancelled(source));

    switch (kind) {
        case FsEntryKind::File:
            node.kind = FileNode{status.mode & 07777};
            node.bytes = status.size;
            break;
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
            sort_names_bytewise(*names);
            std::vector<AncestorRecord> child_chain = chain;
            child_chain.push_back({source, node.identity});
            DirectoryNode dir{{}, status.mode & 07777};
            dir.children.reserve(names->size());
            std::uint64_t entries = 1, bytes = 0;
            for (const auto& name : *names) {
                if (context.cancel_requested()) {
                    context.cancelled = true;
                    return std::unexpected(planning_cancelled(source));
                }
                path child_source = source / name;
                auto child_status = platform::status_at_nofollow(opened->fd.get(), name);
                if (!child_status) return std::unexpected(fs_op_error_from_io(child_source, child_status.error()));
                auto child = plan_entry(*child_status, child_source, destination / name, child_chain,
                                        PlanLookup{&*opened, &name}, context, planned);
                if (!child) return std::unexpected(child.error());
                entries = saturating_add(entries, child->entries);
                bytes = saturating_add(bytes, child->bytes);
                dir.children.push_back(std::move(*child));
            }
            node.kind = std::move(dir);
            node.entries = entries;
            node.bytes = bytes;
            break;
        }
    }
    node.ancestors = std::move(chain);
    return node;
}

}  // namespace

std::expected<FsPlanNode, FsOpError> plan_copy_entry(const path& source, const path& destination,
                                                     std::vector<AncestorRecord> chain, FsOpWorkerContext& context,
                                                     std::uint64_t& planned) {
    if (context.cancel_requested()) {
        context.cancelled = true;
        return std::unexpected(planning_cancelled(source));
    }
    auto status = platform::status_of_path_nofollow(source);
    if (!status) return std::unexpected(fs_op_error_from_io(source, status.error()));
    return plan_entry(*status, source, destination, std::move(chain), PlanLookup{}, context, planned);
}

std::expected<std::vector<std::pair<std::uint64_t, std::uint64_t>>, FsOpError> validate_destination_collisions(
    const path& destination_directory, const PlannedEntry& destination_record, const std::vector<path>& sources,
    const FsOpCancelFlag& cancel) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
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
        if (created.error().kind != FsOpErrorKind::AlreadyExists) {
            failure = created.error();
            break;
        }
        auto present = probe_relative_entry(*staging, *name, probe_path);
        if (!present) {
            failure = present.error();
            break;
        }
        if (!*present) {
            failure = fs_op_error(FsOpErrorKind::DestinationChanged, "the collision probe disappeared", probe_path);
            break;
        }
        auto earlier = std::find_if(probes.begin(), probes.end(),
                                    [&](const Probe& p) { return p.identity == (*present)->identity; });
        if (earlier == probes.end()) {
            failure = fs_op_error(FsOpErrorKind::DestinationChanged, "the collision probe was modified externally",
                                  probe_path);
            break;
        }
        pairs.emplace_back(earlier->index, j);
    }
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

FsOpSummary run_copy_operation(FsOpWorkerContext& context, const FsOpCopy& request) {
    const auto& sources = request.sources;
    const auto finish = [&](std::vector<FsOpItemOutcome> items, bool cancelled = false) {
        return summarize_fs_op_outcomes(context.kind, cancelled, std::move(items));
    };
    if (sources.empty()) {
        std::vector<FsOpItemOutcome> items;
        items.push_back(failed_item_outcome(std::nullopt, request.destination_directory, 1,
                                         fs_op_error(FsOpErrorKind::InvalidRequest, "copy requires at least one source",
                                                     request.destination_directory)));
        return finish(std::move(items));
    }
    const auto destinations = planned_copy_destinations(sources, request.destination_directory, request.custom_name);
    if (request.custom_name) {
        if (sources.size() > 1) {
            std::vector<FsOpItemOutcome> items;
            for (std::size_t i = 0; i < sources.size(); ++i)
                items.push_back(failed_item_outcome(sources[i], destinations[i], 1,
                                                 fs_op_error(FsOpErrorKind::InvalidInput,
                                                             "a custom copy name requires exactly one source", sources[i])));
            return finish(std::move(items));
        }
        if (auto r = validate_windows_entry_name(*request.custom_name); !r)
            return single_failure_summary(context.kind, sources[0], destinations[0], r.error());
    }

    // The destination directory.
    const path& given = request.destination_directory;
    if (auto r = require_real_directory(given); !r) return finish(fail_all_copy_sources(sources, destinations, r.error()));
    auto canonical = platform::canonical_directory_path(given);
    if (!canonical)
        return finish(fail_all_copy_sources(sources, destinations, fs_op_error_from_io(given, canonical.error())));
    if (auto status = platform::status_of_path(*canonical); !status)
        return finish(fail_all_copy_sources(sources, destinations, fs_op_error_from_io(*canonical, status.error())));
    auto destination_identity = read_path_identity(*canonical);
    if (!destination_identity)
        return finish(fail_all_copy_sources(sources, destinations, destination_identity.error()));
    auto destination_record = probe_planned_entry(*canonical);
    if (!destination_record)
        return finish(fail_all_copy_sources(sources, destinations, destination_record.error()));
    if (!*destination_record)
        return finish(fail_all_copy_sources(
            sources, destinations,
            fs_op_error(FsOpErrorKind::NotFound, "the destination directory disappeared", *canonical)));

    // One validation and planning pass over the sources.
    std::vector<std::optional<FsOpError>> errors(sources.size());
    std::vector<std::optional<FsPlanNode>> plans(sources.size());
    std::vector<std::pair<LocatedEntry, std::size_t>> accepted;
    std::uint64_t planned = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (context.cancel_requested()) {
            context.cancelled = true;
            break;
        }
        const path& source = sources[i];
        auto name = destinations[i] ? final_name_of(*destinations[i]) : std::nullopt;
        if (!name) {
            errors[i] = fs_op_error(FsOpErrorKind::InvalidInput, "the source has no file name", source);
            continue;
        }
        const path destination = *canonical / *name;
        auto located = locate_entry(source);
        if (!located) {
            errors[i] = located.error();
            continue;
        }
        if (!located->entry) {
            errors[i] = fs_op_error(FsOpErrorKind::NotFound, "the source does not exist", source);
            continue;
        }
        bool contains = false;
        if (located->entry->kind == FsEntryKind::Directory) {
            if (located->entry->identity == *destination_identity) {
                contains = true;
            } else {
                auto inside = identity_is_ancestor(*canonical, located->entry->identity);
                if (!inside) {
                    errors[i] = inside.error();
                    continue;
                }
                contains = *inside;
            }
        }
        auto target = locate_entry(destination);
        if (!target) {
            errors[i] = target.error();
            continue;
        }
        if (same_located_entry(*located, *target)) {
            errors[i] = fs_op_error_two_paths(FsOpErrorKind::SamePath, "source and destination are the same path", source,
                                              destination);
            continue;
        }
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
            continue;
        }
        accepted.emplace_back(*target, i);
        auto chain = capture_ancestor_chain(located->path);
        if (!chain) {
            errors[i] = chain.error();
            continue;
        }
        auto plan = plan_copy_entry(located->path, destination, std::move(*chain), context, planned);
        if (!plan) {
            errors[i] = plan.error();
            continue;
        }
        if (contains && std::holds_alternative<DirectoryNode>(plan->kind)) {
            errors[i] = fs_op_error_two_paths(FsOpErrorKind::IntoItself,
                                              "cannot copy a directory into itself or one of its descendants", source,
                                              given);
            continue;
        }
        plans[i] = std::move(*plan);
    }

    if (!request.custom_name) {
        auto aliases = validate_destination_collisions(*canonical, **destination_record, sources, context.cancel);
        if (!aliases) {
            for (auto& error : errors)
                if (!error) error = aliases.error();
        } else {
            for (auto [a, b] : *aliases) {
                const path other = destinations[b].value_or(path());
                const char* message = "multiple source names alias the same destination on this filesystem";
                errors[b] = fs_op_error_two_paths(FsOpErrorKind::DuplicateDestination, message, sources[b], other);
                if (!errors[a])
                    errors[a] = fs_op_error_two_paths(FsOpErrorKind::DuplicateDestination, message, sources[a], other);
            }
        }
    }

    if (context.cancel_requested()) {
        context.cancelled = true;
        return finish(cancelled_copy_outcomes(sources, destinations), true);
    }
    bool any_error = false;
    for (const auto& error : errors) any_error = any_error || error.has_value();
    if (any_error) {
        std::vector<FsOpItemOutcome> items;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            std::uint64_t n = plans[i] ? plans[i]->entries : 1;
            if (errors[i])
                items.push_back(failed_item_outcome(sources[i], destinations[i], n, *errors[i]));
            else
                items.push_back(unstarted_item_outcome(sources[i], destinations[i], n));
        }
        return finish(std::move(items));
    }

    std::uint64_t entries_total = 0, bytes_total = 0;
    for (const auto& plan : plans) {
        entries_total = saturating_add(entries_total, plan->entries);
        bytes_total = saturating_add(bytes_total, plan->bytes);
    }
    context.entries_total = entries_total;
    context.bytes_total = bytes_total;
    context.entries_done = 0;
    context.bytes_done = 0;

    std::vector<FsOpItemOutcome> items;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const FsPlanNode& plan = *plans[i];
        CopyItemTally tally;
        if (context.cancel_requested()) {
            context.cancelled = true;
            tally = unstarted_tally(plan.source, plan.destination, plan.entries);
        } else {
            tally = execute_copy_item(context, plan, **destination_record);
        }
        items.push_back(item_outcome_from_tally(std::move(tally), sources[i], destinations[i]));
    }
    return finish(std::move(items), context.cancelled);
}

}  // namespace nembra::core
