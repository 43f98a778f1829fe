#pragma once
// The one worker thread (`nembra-lsp-install-worker`) that runs every managed install, update
// and uninstall, one job at a time, so downloads, extraction, child processes and manifest
// updates never block the run loop. A job is offered to a queue of one without waiting; it
// reports one `Started`, any progress, and one final event on a channel of its own, and stops
// at its next check once its cancel flag is raised.

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/artifact_download.hpp"
#include "app/src/installs/contained_step.hpp"
#include "app/src/installs/install_job.hpp"
#include "core/src/installs/https_get.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

struct InstallJobRequest {
    InstallPlan plan;
    platform::Sender<InstallEvent> events;
    InstallCancelFlag cancel;
};
struct UninstallJobRequest {
    platform::Sender<UninstallEvent> events;
    std::string recipe_id;
    InstallCancelFlag cancel;
};
using InstallJob = std::variant<std::unique_ptr<InstallJobRequest>, UninstallJobRequest>;

template <typename Event>
struct InstallJobHandle {
    platform::Receiver<Event> events;
    InstallCancelFlag cancel;
};

enum class InstallWorkerError { QueueFull, WorkerStopped, StartFailed };
std::string_view install_worker_error_text(InstallWorkerError error);

// Held by the run loop. Destroying it closes the queue and waits for the job in hand.
class InstallWorker {
public:
    InstallWorker(platform::Sender<InstallJob> jobs, std::thread thread)
        : jobs_(std::move(jobs)), thread_(std::move(thread)) {}
    InstallWorker(const InstallWorker&) = delete;
    InstallWorker& operator=(const InstallWorker&) = delete;
    ~InstallWorker();

    platform::Sender<InstallJob>& jobs() { return *jobs_; }

private:
    std::optional<platform::Sender<InstallJob>> jobs_;
    std::thread thread_;
};

// `client` is the HTTP client's settings: the defaults (15 s to connect, 300 s per request,
// the system's certificate authorities) everywhere but in tests.
std::expected<std::unique_ptr<InstallWorker>, InstallWorkerError> start_install_worker(
    ManagedLspPaths paths, core::HttpsClientSettings client = {});

std::expected<InstallJobHandle<InstallEvent>, InstallWorkerError> submit_install_job(InstallWorker* worker,
                                                                                     InstallPlan plan);
std::expected<InstallJobHandle<UninstallEvent>, InstallWorkerError> submit_uninstall_job(InstallWorker* worker,
                                                                                         std::string recipe_id);

// The bodies of the two jobs, as the worker thread runs them; each sends its final event.
void run_install(const ManagedLspPaths& paths, const ArtifactDownloader& downloader, const ProcessRunner& runner,
                 InstallJobRequest& job);
void run_uninstall(const ManagedLspPaths& paths, UninstallJobRequest& job);

}  // namespace nembra::app
