/*
 * Runs installs and uninstalls one after another on a single named thread and reports each through
 * an event channel of its own. The submit functions build a cancel flag, a channel and a job, and
 * `offer` queues the job or refuses at once. On the thread, `run_install` and `run_uninstall` send
 * `Started`, run their steps and send one final event. Both step functions take the manifest lock
 * before they read the manifest and hold it until they return, so reading, changing and cleaning
 * up happen under one lock.
 */
#include "app/src/installs/install_worker.hpp"

#include <optional>

#include "app/src/config/launch.hpp"
#include "app/src/installs/artifact_integrity.hpp"
#include "app/src/installs/manifest_lock.hpp"
#include "app/src/installs/npm_install.hpp"
#include "app/src/installs/python_install.hpp"
#include "app/src/installs/release_install.hpp"
#include "app/src/installs/staging.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using Check = std::expected<void, InstallError>;

InstallError message(std::string text) { return InstallError{install_error::Message{std::move(text)}}; }
InstallError cancelled() { return InstallError{install_error::Cancelled{}}; }

// Turns the validator's text into an `InstallError`, so that checks can be chained with early
// returns. `label` names the offending field in the message.
Check safe_component(std::string_view value, std::string_view label) {
    if (auto m = validate_safe_path_component(value, label)) return std::unexpected(message(*m));
    return {};
}

Check relative_request_path(const fs::path& path, std::string_view label) {
    // The test runs on the path's raw text, and only the copy put into the message is repaired to
    // valid UTF-8.
    if (is_normal_relative_path(platform::path_text(path))) return {};
    return std::unexpected(message(std::string(label) + " " + core::valid_utf8_or_replaced(platform::path_text(path)) +
                                   " must be a non-empty relative path without parent traversal"));
}

Check check_npm_source(const ManagedInstallRecipe& recipe, const NpmBackend& npm, const NpmSource& source) {
    // The runtime's download pin is checked where the runtime is downloaded: a runtime already
    // in the managed tree is used as it is.
    const ManagedNodeRuntime& runtime = source.runtime;
    // The runtime comes from the planning table and has no counterpart in the recipe to compare
    // with, so its version and paths are checked for their form instead.
    if (auto ok = safe_component(runtime.version, "Node runtime version"); !ok) return ok;
    if (auto ok = relative_request_path(runtime.node_executable, "managed Node executable"); !ok) return ok;
    if (auto ok = relative_request_path(runtime.npm_cli, "managed npm CLI"); !ok) return ok;
    if (auto ok = relative_request_path(source.entry_script, "npm managed entrypoint"); !ok) return ok;
    // Each remaining field must equal the recipe's, so a plan whose source was altered or built
    // from another recipe is refused before anything is downloaded.
    if (source.entry_script != fs::path(npm.entry_script) || source.lock_digest != npm.lock_digest ||
        source.args != npm.args || source.tarballs != npm.tarballs || source.resolved_before != npm.resolved_before)
        return std::unexpected(
            message("npm request for " + core::quoted(recipe.id) + " does not match its reviewed recipe metadata"));
    for (const auto& tarball : source.tarballs) {
        // Tarballs carry a SHA-512 integrity value, unlike wheels and release archives, which are
        // checked as SHA-256 hex.
        if (auto ok = check_artifact_source(tarball.url, Sha512Integrity{tarball.integrity}); !ok) return ok;
        if (auto ok = safe_component(tarball.version, "npm package version"); !ok) return ok;
    }
    return {};
}

Check check_python_source(const ManagedInstallRecipe& recipe, const PythonBackend& py, const PythonSource& source) {
    const PythonWheel& wheel = source.wheel;
    // Mirrors how `plan_recipe_install` fills the wheel: three fields come from the backend and
    // the version from the recipe. A field added to the source needs its comparison here too, or a
    // difference in it would pass unnoticed.
    if (wheel.name != py.distribution || wheel.version != recipe.version || wheel.url != py.wheel_url ||
        wheel.sha256 != py.wheel_sha256 || source.dependencies != py.dependencies || source.module != py.module ||
        source.function != py.function || source.args != py.args)
        return std::unexpected(
            message("Python request for " + core::quoted(recipe.id) + " does not match its reviewed recipe metadata"));
    if (auto ok = check_artifact_source(wheel.url, Sha256Hex{wheel.sha256}); !ok) return ok;
    for (const auto& dep : source.dependencies) {
        // Equality with the recipe is already established, but the form of each dependency's name,
        // version and source is still checked here.
        if (auto ok = safe_component(dep.name, "Python dependency distribution"); !ok) return ok;
        if (auto ok = safe_component(dep.version, "Python dependency version"); !ok) return ok;
        if (auto ok = check_artifact_source(dep.url, Sha256Hex{dep.sha256}); !ok) return ok;
    }
    // The module may be dotted, as in "pkg.server", while the function has to be a single
    // identifier such as "main".
    if (!is_dotted_module_path(source.module) || !is_safe_identifier(source.function))
        return std::unexpected(message("Python module entry point is invalid"));
    return {};
}

// The request matches a reviewed artifact only with literal arguments of the same texts.
bool release_matches(const ReleaseArtifact& artifact, const ReleaseSource& source) {
    // The argument counts are compared here, which keeps the indexed loop below inside both lists.
    if (artifact.url != source.url || artifact.archive != source.archive ||
        artifact.strip_components != source.strip_components || artifact.sha256 != source.sha256 ||
        fs::path(artifact.executable) != source.command || artifact.args.size() != source.args.size())
        return false;
    for (size_t i = 0; i < source.args.size(); ++i) {
        // An argument of another kind, such as a managed path, does not match even if its text is
        // the same.
        const auto* literal = std::get_if<LiteralArgument>(&source.args[i]);
        if (!literal || literal->text != artifact.args[i]) return false;
    }
    return true;
}

Check check_release_source(const ManagedInstallRecipe& recipe, const ReleaseBackend& release,
                           const ReleaseSource& source) {
    // The form checks come before the comparison, so a malformed request gets a message about the
    // bad field instead of the general mismatch at the end.
    if (auto ok = check_artifact_source(source.url, Sha256Hex{source.sha256}); !ok) return ok;
    if (auto ok = relative_request_path(source.command, "launch command"); !ok) return ok;
    for (const auto& arg : source.args)
        if (const auto* managed = std::get_if<ManagedPathArgument>(&arg))
            if (auto ok = relative_request_path(managed->path, "launch argument path"); !ok) return ok;
    // One matching artifact is enough. The target is not compared, because a `ReleaseSource` does
    // not say which one it was planned for.
    for (const auto& artifact : release.artifacts)
        if (release_matches(artifact, source)) return {};
    return std::unexpected(
        message("release request for " + core::quoted(recipe.id) + " does not match its reviewed artifact metadata"));
}

// The recipe's backend and the plan's source are separate variants, so nothing in the types forces
// them to agree. An npm recipe paired with a release source fails each inner test and falls
// through to the error at the end.
Check check_source(const InstallPlan& plan) {
    const ManagedInstallRecipe& recipe = plan.recipe;
    if (const auto* npm = std::get_if<NpmBackend>(&recipe.backend))
        if (const auto* source = std::get_if<NpmSource>(&plan.source)) return check_npm_source(recipe, *npm, *source);
    if (const auto* py = std::get_if<PythonBackend>(&recipe.backend))
        if (const auto* source = std::get_if<PythonSource>(&plan.source)) return check_python_source(recipe, *py, *source);
    if (const auto* release = std::get_if<ReleaseBackend>(&recipe.backend))
        if (const auto* source = std::get_if<ReleaseSource>(&plan.source))
            return check_release_source(recipe, *release, *source);
    return std::unexpected(message("install source does not match backend for recipe " + core::quoted(recipe.id)));
}

std::expected<InstalledTool, InstallError> run_backend(const ManagedLspPaths& paths,
                                                       const ArtifactDownloader& downloader, const ProcessRunner& runner,
                                                       InstallJobContext& job, const InstallSource& source) {
    // Release installs are not given the process runner. Only the npm and Python backends receive
    // it.
    return std::visit(core::Overloaded{
                          [&](const ReleaseSource& release) -> std::expected<InstalledTool, InstallError> {
                              return install_release_recipe(paths, downloader, job, release);
                          },
                          [&](const NpmSource& npm) -> std::expected<InstalledTool, InstallError> {
                              return install_npm_recipe(paths, downloader, runner, job, npm);
                          },
                          [&](const PythonSource& python) -> std::expected<InstalledTool, InstallError> {
                              return install_python_recipe(paths, downloader, runner, job, python);
                          },
                      },
                      source);
}

// The steps up to the final event; the lock is dropped when this returns.
std::expected<install_event::Completed, InstallError> install_steps(const ManagedLspPaths& paths,
                                                                    const ArtifactDownloader& downloader,
                                                                    const ProcessRunner& runner,
                                                                    InstallJobRequest& request) {
    const ManagedInstallRecipe& recipe = request.plan.recipe;
    // The recipe is validated before the source is compared with it, since matching an invalid
    // recipe would prove nothing.
    if (auto m = validate_install_recipe(recipe)) return std::unexpected(message(*m));
    if (auto ok = check_source(request.plan); !ok) return std::unexpected(std::move(ok.error()));
    // A job cancelled while it waited in the queue ends here, before it creates a directory.
    if (request.cancel->load()) return std::unexpected(cancelled());
    // These directories are created before the lock is taken, so this step is not covered by it.
    for (const fs::path* dir : {&paths.root, &paths.tools, &paths.runtimes, &paths.cache_root})
        if (auto ok = create_managed_directories(*dir); !ok) return std::unexpected(std::move(ok.error()));
    // Nothing reads `lock` after the test, yet it must stay a local of the whole function. In a
    // narrower block it would be released before the record is written and the old version
    // removed.
    auto lock = acquire_manifest_lock(paths, request.cancel);
    if (!lock) return std::unexpected(std::move(lock.error()));
    // A newer install recorded (by another build, or by hand) is not replaced by this one's pin:
    // said before anything is fetched.
    auto recorded = read_manifest_for_update(paths);
    // An unreadable manifest ends the install. Treating it as empty would let the later write lose
    // the records of other servers.
    if (!recorded) return std::unexpected(std::move(recorded.error()));
    // A recipe without a record has nothing to protect, so the version test is skipped.
    if (auto it = recorded->servers.find(recipe.id); it != recorded->servers.end())
        if (auto refused = version_replacement_refusal(recipe, it->second.version, "install"))
            return std::unexpected(message(std::move(*refused)));

    // Carries the event sender and the cancel flag into the backend, which can report progress and
    // notice a cancel through it.
    InstallJobContext job{recipe, request.events, request.cancel};
    auto tool = run_backend(paths, downloader, runner, job, request.plan.source);
    if (!tool) return std::unexpected(std::move(tool.error()));
    // The tool is recorded only after its backend has succeeded, so a failed download or build
    // leaves the manifest as it was. The result holds the record that was replaced, if there was
    // one.
    auto replaced = persist_install_record(paths, job, tool->record, tool->install_directory);
    if (!replaced) {
        // Only a tree that this job created is removed. One that was already there may be what the
        // unchanged manifest still points to. The result of the removal is dropped so that the
        // caller sees the original error.
        if (tool->newly_installed) (void)remove_tool_version(paths.tools, recipe.id, recipe.version);
        return std::unexpected(std::move(replaced.error()));
    }
    std::optional<std::string> warning;
    // Replacing 1.2.0 with 1.3.0 removes the 1.2.0 tree. Installing 1.3.0 over 1.3.0 must remove
    // nothing, because that tree is the one just recorded. A failed removal only becomes a
    // warning, since the manifest already names the new version.
    if (*replaced && (*replaced)->version != recipe.version)
        if (auto removed = remove_tool_version(paths.tools, recipe.id, (*replaced)->version); !removed)
            warning = "old version cleanup was deferred: " + removed.error().text();
    return install_event::Completed{recipe.id,       recipe.version, tool->install_directory, paths.manifest,
                                    std::move(tool->record), std::move(warning)};
}

std::expected<uninstall_event::Completed, InstallError> uninstall_steps(const ManagedLspPaths& paths,
                                                                        UninstallJobRequest& job) {
    const std::string& id = job.recipe_id;
    // The id is later used to find the directory to remove, so it has to be a single harmless path
    // component before anything else happens.
    if (auto ok = safe_component(id, "recipe id"); !ok) return std::unexpected(std::move(ok.error()));
    if (job.cancel->load()) return std::unexpected(cancelled());
    auto lock = acquire_manifest_lock(paths, job.cancel);
    if (!lock) return std::unexpected(std::move(lock.error()));
    auto manifest = read_manifest_for_update(paths);
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    // Takes the record out of the manifest in memory only. The file is unchanged until
    // `write_manifest_atomically`, so each early return before that leaves the recipe installed.
    // An empty node means the id was not listed.
    auto node = manifest->servers.extract(id);
    if (!node) return std::unexpected(message("managed recipe " + core::quoted(id) + " is not installed"));
    // Kept because the version, the command and the languages are still needed after the entry has
    // left the manifest.
    const ManagedInstallRecord removed = std::move(node.mapped());
    // The version was read from the manifest file and selects the directory to delete, so it gets
    // the same check as the id.
    if (auto ok = safe_component(removed.version, "installed recipe version"); !ok)
        return std::unexpected(std::move(ok.error()));
    // Only success matters here and the launches themselves are not used. If the remaining servers
    // cannot be turned into launches, the reduced manifest is not written.
    if (auto launches = managed_language_launches(*manifest, paths); !launches)
        return std::unexpected(InstallError{install_error::ManifestNotPersisted{launches.error().text()}});
    // The last point at which a cancel is honoured. After the write the recipe is gone from the
    // manifest, and stopping would only leave its files behind.
    if (job.cancel->load()) return std::unexpected(cancelled());
    (void)job.events.send(phase_progress(InstallPhase::PersistingManifest));
    if (auto written = write_manifest_atomically(paths, *manifest); !written)
        return std::unexpected(std::move(written.error()));

    // The manifest no longer lists the recipe: leftovers only make warnings from here on.
    (void)job.events.send(phase_progress(InstallPhase::Activating));
    // Both cleanups are tried even if the first one fails, and each failure adds its own text.
    std::vector<std::string> warnings;
    if (auto ok = remove_tool_version(paths.tools, id, removed.version); !ok)
        warnings.push_back("tool cleanup was deferred: " + ok.error().text());
    // The manifest passed here no longer holds the recipe, so its own use of the runtime does not
    // keep that runtime alive.
    if (auto ok = remove_unused_runtime(paths.root, *manifest, removed.command); !ok)
        warnings.push_back("runtime cleanup was deferred: " + ok.error().text());
    std::optional<std::string> warning;
    // Two warnings "a" and "b" become "a; b", one stays as it is, and with none the optional stays
    // empty.
    for (const auto& w : warnings) warning = warning ? *warning + "; " + w : w;
    return uninstall_event::Completed{id, removed.version, removed.languages, paths.manifest, std::move(warning)};
}

void run_install_jobs(platform::Receiver<InstallJob> jobs, const ManagedLspPaths& paths,
                      const ArtifactDownloader& downloader, const ProcessRunner& runner) {
    for (;;) {
        // Each job is a local of one loop pass, so its event sender is destroyed before the next
        // job is received.
        auto job = jobs.recv();
        if (!job) return;  // every sender is gone
        // The visit returns only when the job has finished, so two jobs never run at the same time
        // on this worker.
        std::visit(core::Overloaded{
                       [&](std::unique_ptr<InstallJobRequest>& install) { run_install(paths, downloader, runner, *install); },
                       [&](UninstallJobRequest& uninstall) { run_uninstall(paths, uninstall); },
                   },
                   *job);
    }
}

// Common end of both submit functions. The handle is built only once the job is queued. On a
// refusal the receiver and the flag are destroyed with the arguments, and the caller gets just the
// error.
template <typename Event>
std::expected<InstallJobHandle<Event>, InstallWorkerError> offer(InstallWorker* worker, InstallJob job,
                                                                 platform::Receiver<Event> events,
                                                                 InstallCancelFlag cancel) {
    // A null worker is answered like one that has stopped, so callers need no test of their own.
    if (!worker) return std::unexpected(InstallWorkerError::WorkerStopped);
    // Does not wait for room. The queue holds one job, so while one runs and a second waits, a
    // third is refused with `QueueFull`. Another kind of send failure is reported as a stopped
    // worker.
    auto sent = worker->jobs().try_send(std::move(job));
    if (!sent)
        return std::unexpected(sent.error().kind == platform::SendErrorKind::Full ? InstallWorkerError::QueueFull
                                                                                  : InstallWorkerError::WorkerStopped);
    return InstallJobHandle<Event>{std::move(events), std::move(cancel)};
}

}  // namespace

std::string_view install_worker_error_text(InstallWorkerError error) {
    switch (error) {
        case InstallWorkerError::QueueFull: return "managed install queue is full";
        case InstallWorkerError::WorkerStopped: return "managed install worker has stopped";
        case InstallWorkerError::StartFailed: return "could not start managed install worker";
    }
    return "managed install worker has stopped";
}

// The sender must go first: without one left, `recv` comes back empty and the loop in
// `run_install_jobs` ends. Joining before that would wait forever. No cancel flag is raised here,
// so a job that is still running delays the destructor until it ends.
InstallWorker::~InstallWorker() {
    jobs_.reset();
    if (thread_.joinable()) thread_.join();
}

// `Started` goes out before any check, so a refused plan also produces `Started` and then the
// error. The results of the sends are ignored: a reader that has gone away does not stop the job.
void run_install(const ManagedLspPaths& paths, const ArtifactDownloader& downloader, const ProcessRunner& runner,
                 InstallJobRequest& job) {
    (void)job.events.send(install_event::Started{job.plan.recipe.id, job.plan.recipe.version});
    auto done = install_steps(paths, downloader, runner, job);
    if (done) (void)job.events.send(std::move(*done));
    else (void)job.events.send(std::move(done.error()));
}

// `Started` carries only the id here, because the installed version is not known until the
// manifest has been read under the lock.
void run_uninstall(const ManagedLspPaths& paths, UninstallJobRequest& job) {
    (void)job.events.send(uninstall_event::Started{job.recipe_id});
    auto done = uninstall_steps(paths, job);
    if (done) (void)job.events.send(std::move(*done));
    else (void)job.events.send(std::move(done.error()));
}

std::expected<std::unique_ptr<InstallWorker>, InstallWorkerError> start_install_worker(ManagedLspPaths paths,
                                                                                       core::HttpsClientSettings client) {
    // The capacity of one is what makes `offer` report a full queue instead of collecting a
    // backlog.
    auto [sender, receiver] = platform::make_bounded_channel<InstallJob>(1);
    // The lambda is not `mutable`, so what it captures is const inside it. Holding the receiver
    // through a `shared_ptr` still lets the body move it out into `run_install_jobs`.
    auto thread = platform::spawn_named_thread(
        "nembra-lsp-install-worker",
        [receiver = std::make_shared<platform::Receiver<InstallJob>>(std::move(receiver)), paths = std::move(paths),
         client = std::move(client)] {
            // Built on the worker thread and reused by each job. Both outlive the loop, which
            // takes them by reference.
            const ArtifactDownloader downloader(client);
            const ProcessRunner runner;
            run_install_jobs(std::move(*receiver), paths, downloader, runner);
        });
    if (!thread) return std::unexpected(InstallWorkerError::StartFailed);
    // The returned object owns the queue's sender and the thread, so destroying it ends the
    // worker.
    return std::make_unique<InstallWorker>(std::move(sender), std::move(*thread));
}

std::expected<InstallJobHandle<InstallEvent>, InstallWorkerError> submit_install_job(InstallWorker* worker,
                                                                                     InstallPlan plan) {
    auto cancel = new_install_cancel_flag();
    auto [sender, receiver] = platform::make_channel<InstallEvent>();
    // The flag is copied into the request, and the original moves into the handle on the next
    // line. Both point to the same atomic, so raising it through the handle is seen by the running
    // job.
    InstallJob job = std::make_unique<InstallJobRequest>(InstallJobRequest{std::move(plan), std::move(sender), cancel});
    return offer<InstallEvent>(worker, std::move(job), std::move(receiver), std::move(cancel));
}

// Needs only the id: the version, the command and the languages are read from the manifest when
// the job runs. A recipe that is not installed is therefore reported as an event, not as an error
// of this call.
std::expected<InstallJobHandle<UninstallEvent>, InstallWorkerError> submit_uninstall_job(InstallWorker* worker,
                                                                                         std::string recipe_id) {
    auto cancel = new_install_cancel_flag();
    auto [sender, receiver] = platform::make_channel<UninstallEvent>();
    InstallJob job = UninstallJobRequest{std::move(sender), std::move(recipe_id), cancel};
    return offer<UninstallEvent>(worker, std::move(job), std::move(receiver), std::move(cancel));
}

}  // namespace nembra::app
