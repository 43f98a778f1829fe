/*
 * Does the disk work of a workspace switch or a catalog save on a detached thread. Each start
 * function hands its request to a shared helper, which runs the body once and sends its single
 * outcome to the receiver given back to the caller. The bodies work on their own copies and touch
 * no run loop state. They stop at the first error that matters and return it as text.
 */
#include "app/src/workspaces/workspace_workers.hpp"

#include <memory>

#include "app/src/state/workspace_store.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

template <class Outcome, class Request>
std::expected<platform::Receiver<Outcome>, platform::IoError> start_worker(
    Request request, std::shared_ptr<const platform::Wakeup> wakeup, Outcome (*body)(Request)) {
    // One place is enough because a worker sends exactly once, so the send never finds the channel
    // full.
    auto [sender, receiver] = platform::make_bounded_channel<Outcome>(1);
    // Set before the thread starts, so an outcome cannot arrive before there is a waker to signal
    // it.
    if (wakeup) receiver.set_waker(std::move(wakeup));
    // The thread owns the request and the sending end; shared so a failed start drops them here.
    auto job = std::make_shared<std::pair<Request, platform::Sender<Outcome>>>(std::move(request), std::move(sender));
    auto started = platform::spawn_detached_thread([job, body] {
        Outcome outcome = body(std::move(job->first));
        (void)job->second.try_send(std::move(outcome));
    });
    if (!started) return std::unexpected(started.error());
    // The explicit move is needed: a structured binding is not moved implicitly on return.
    return std::move(receiver);
}

// The helper takes a function that receives its request by value, while the save takes a
// reference; this bridges the two.
WorkspaceCatalogOutcome catalog_body(WorkspaceCatalogRequest request) { return run_workspace_catalog_save(request); }

}  // namespace

// The order matters: the leaving profile is stored first, the target's is read or created next,
// and the catalog naming the new active workspace is written last. An error before that last step
// leaves the catalog on disk as it was.
WorkspaceSwitchOutcome run_workspace_switch(WorkspaceSwitchRequest request) {
    if (request.leaving_id && request.leaving_profile) {
        // A profile that could not be read stays as it is; the switch goes on without saving it.
        // A workspace that was not active (the entry rooted where the editor runs) gets the
        // leaving state only as its first profile: this run never loaded the one it may have.
        const bool was_active = request.catalog.active_workspace_id == request.leaving_id;
        auto saved = was_active ? state::save_workspace_profile(request.state_dir, *request.leaving_id,
                                                                 *request.leaving_profile)
                                : state::save_first_workspace_profile(request.state_dir, *request.leaving_id,
                                                                      *request.leaving_profile);
        if (!saved && !std::holds_alternative<state::state_error::KeptUnreadable>(saved.error().value))
            return "could not save workspace profile: " + saved.error().text();
    }
    // Three cases follow: a read error ends the switch, a stored profile is used, and a missing
    // one is created.
    auto loaded = state::load_workspace_profile(request.state_dir, request.target_id);
    if (!loaded) return "could not load workspace profile: " + loaded.error().text();
    state::WorkspaceProfile profile;
    if (*loaded) {
        profile = std::move(**loaded);
    } else {
        // The editor without a workspace carries its state into its first workspace.
        if (!request.leaving_id && request.leaving_profile) profile = *request.leaving_profile;
        // Stored at once, so the target has a profile on disk before the catalog names it active.
        // When a workspace is being left, the new profile is a default one, not a copy of that
        // workspace's.
        if (auto saved = state::save_workspace_profile(request.state_dir, request.target_id, profile); !saved)
            return "could not initialize workspace profile: " + saved.error().text();
    }
    // Changes only the request's copy; the run loop gets it back with the success value.
    if (auto activated = state::set_active_workspace(request.catalog, request.target_id); !activated)
        return "could not activate workspace: " + activated.error().text();
    if (auto saved = state::save_workspace_catalog(request.state_dir, request.catalog); !saved)
        return "could not save workspace catalog: " + saved.error().text();
    return WorkspaceSwitchSuccess{std::move(request.target_id), std::move(request.catalog),
                                  std::move(request.target_root), std::move(profile)};
}

// The catalog is saved before the profile is deleted. If the save fails, nothing is deleted; if
// the deletion fails, the leftover is a profile that the saved catalog no longer needs.
WorkspaceCatalogOutcome run_workspace_catalog_save(const WorkspaceCatalogRequest& request) {
    if (auto saved = state::save_workspace_catalog(request.state_dir, request.catalog); !saved)
        return "could not save workspace catalog: " + saved.error().text();
    if (request.removed_id) {
        if (auto deleted = state::delete_workspace_profile(request.state_dir, *request.removed_id); !deleted)
            return "catalog saved, but could not delete workspace profile: " + deleted.error().text();
    }
    return std::nullopt;
}

std::expected<platform::Receiver<WorkspaceSwitchOutcome>, platform::IoError> start_workspace_switch_worker(
    WorkspaceSwitchRequest request, std::shared_ptr<const platform::Wakeup> wakeup) {
    return start_worker<WorkspaceSwitchOutcome, WorkspaceSwitchRequest>(std::move(request), std::move(wakeup),
                                                                        run_workspace_switch);
}

std::expected<platform::Receiver<WorkspaceCatalogOutcome>, platform::IoError> start_workspace_catalog_worker(
    WorkspaceCatalogRequest request, std::shared_ptr<const platform::Wakeup> wakeup) {
    return start_worker<WorkspaceCatalogOutcome, WorkspaceCatalogRequest>(std::move(request), std::move(wakeup),
                                                                          catalog_body);
}

}  // namespace nembra::app
