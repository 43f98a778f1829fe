/*
 * Drives a running install worker through its queue, with plans that point at archives on the
 * local HTTPS server, and checks the final event, the tools tree, the staging directory and the
 * manifest. The fixture's install and uninstall submit a job and drain its events until the
 * channel closes, so the tree is normally inspected only after the job has ended. The queue test
 * submits by hand instead, because it needs two jobs outstanding at once. Within a test the jobs
 * share one tree, so their order matters.
 */
#include "app/src/installs/install_worker.hpp"

#include <gtest/gtest.h>

#include "app/src/config/launch.hpp"
#include "app/tests/installs/install_fixture.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

using testing::entries;
using testing::final_text;

using Worker = testing::WorkerTree;

TEST_F(Worker, InstallUpdateAndUninstallARelease) {
    const std::string sha = serve_zip("server.zip", testing::kServerZip);
    auto events = install(release_plan("test-server", "1.0.0", server.url("/files/server.zip"), sha));
    ASSERT_EQ(final_text(events), "completed");
    EXPECT_TRUE(std::holds_alternative<install_event::Started>(events.front()));
    const auto& done = std::get<install_event::Completed>(events.back());
    EXPECT_EQ(done.install_directory, paths.tools / "test-server" / "1.0.0");
    // The archive's top directory is dropped, so pkg/bin/server lands as bin/server under the
    // version. The recorded command is relative and starts at tools, unlike the directory in the
    // event.
    EXPECT_EQ(done.record.command, fs::path("tools/test-server/1.0.0/bin/server"));
    EXPECT_EQ(done.record.languages, std::vector<std::string>{"rust"});
    EXPECT_EQ(manifest().servers.at("test-server"), done.record);
    auto launches = managed_language_launches(manifest(), paths);
    ASSERT_TRUE(launches) << launches.error().text();
    ASSERT_EQ(launches->size(), 1u);
    // The launch is built from the manifest read back from disk, so this shows that the plan's
    // argument survives being stored.
    EXPECT_EQ((*launches)[0].args, std::vector<std::string>{"--stdio"});
    EXPECT_EQ(entries(paths.cache_root / "staging"), std::vector<std::string>{});
    // The exact listing also shows that neither the pkg directory nor any temporary entry ends up
    // beside the server.
    EXPECT_EQ(entries(paths.tools), (std::vector<std::string>{"test-server", "test-server/1.0.0", "test-server/1.0.0/bin",
                                                               "test-server/1.0.0/bin/server"}));

    // An update replaces the record and removes the old version; a downgrade, or a version that
    // cannot be compared, is refused before anything is fetched (the URL would fail if it were).
    ASSERT_EQ(final_text(install(release_plan("test-server", "1.0.10", server.url("/files/server.zip"), sha))),
              "completed");
    EXPECT_EQ(manifest().servers.at("test-server").version, "1.0.10");
    EXPECT_FALSE(fs::exists(paths.tools / "test-server" / "1.0.0"));
    // Versions compare by number, not as text: "1.0.10" sorts before "1.0.9" as a string, which
    // would let this downgrade through as an update.
    EXPECT_EQ(final_text(install(release_plan("test-server", "1.0.9", server.url("/status/404"), sha))),
              "Test server v1.0.10 is newer than this nembra build's pinned v1.0.9; install will not downgrade it");
    EXPECT_EQ(final_text(install(release_plan("test-server", "1.0.10-beta", server.url("/status/404"), sha))),
              "Cannot safely compare installed Test server version \"1.0.10\" with pinned \"1.0.10-beta\"; install "
              "will not replace it");
    EXPECT_FALSE(fs::exists(paths.tools / "test-server" / "1.0.9"));
    EXPECT_EQ(manifest().servers.at("test-server").version, "1.0.10");

    auto removed = uninstall("test-server");
    ASSERT_TRUE(std::holds_alternative<uninstall_event::Completed>(removed.back()));
    // The request names only the id, so the version in the event is that of the installation that
    // was removed.
    EXPECT_EQ(std::get<uninstall_event::Completed>(removed.back()).version, "1.0.10");
    EXPECT_TRUE(manifest().servers.empty());
    EXPECT_FALSE(fs::exists(paths.tools / "test-server"));
    // Removing something that is not installed is reported as an error, not as a completed job
    // with nothing to do.
    removed = uninstall("test-server");
    EXPECT_EQ(std::get<InstallError>(removed.back()).text(), "managed recipe \"test-server\" is not installed");
}

TEST_F(Worker, RefusedInstallsActivateNothingAndLeaveNoTemporary) {
    const std::string good = serve_zip("server.zip", testing::kServerZip);
    // The valid entry comes first, so if extraction gets as far as writing it before the second is
    // refused, it has to be cleaned up again.
    const std::string escape = serve_zip(
        "escape.zip", R"([{"name": "pkg/bin/server", "data": "x", "mode": 493}, {"name": "pkg/../../x", "data": "out"}])");
    // The link takes the place of the server program itself, so following it would make /bin/sh
    // the installed command.
    const std::string link = serve_zip(
        "link.zip", R"([{"name": "pkg/bin/server", "type": "symlink", "target": "/bin/sh"}])");
    // 64 hex digits are a well-formed SHA-256, so the refusal has to come from comparing digests,
    // not from the value's shape.
    const std::string wrong(64, 'a');
    struct Case {
        InstallPlan plan;
        // Only the start of the text is compared, as the rest can hold the server's URL or the
        // wording of a network error.
        std::string want_prefix;
    } cases[] = {
        {release_plan("test-server", "1.0.0", server.url("/files/server.zip"), wrong),
         "SHA-256 verification failed: expected " + wrong + ", got " + good},
        {release_plan("test-server", "1.0.0", server.url("/files/escape.zip"), escape),
         "archive entry \"pkg/../../x\" is unsafe"},
        {release_plan("test-server", "1.0.0", server.url("/files/link.zip"), link),
         "archive entry \"pkg/bin/server\" is unsafe: symbolic links are not allowed"},
        {release_plan("test-server", "1.0.0", server.url("/redirect-http/server.zip"), good), "could not download "},
        {release_plan("test-server", "1.0.0", server.url("/status/404"), good), "download "},
    };
    // All cases use the same tree, so each must leave it empty or the checks of the next one fail
    // as well.
    for (auto& c : cases) {
        auto events = install(std::move(c.plan));
        EXPECT_TRUE(final_text(events).starts_with(c.want_prefix)) << final_text(events);
        EXPECT_EQ(entries(paths.cache_root / "staging"), std::vector<std::string>{});
        // Not even the recipe's own folder, which the install made.
        EXPECT_EQ(entries(paths.tools), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(paths.manifest));
        // The temporary directory is shared with other programs: only a file written there counts.
        EXPECT_FALSE(fs::is_regular_file(data.path().parent_path() / "x"));
    }

    // A request that differs from its reviewed recipe, or names another backend, is refused
    // before any directory is made.
    auto tampered = release_plan("test-server", "1.0.0", server.url("/files/server.zip"), good);
    // release_plan writes the URL into both the recipe and the source; changing one makes them
    // disagree. The new URL is served, so the refusal is not a failed download.
    std::get<ReleaseSource>(tampered.source).url = server.url("/files/escape.zip");
    EXPECT_EQ(final_text(install(tampered)),
              "release request for \"test-server\" does not match its reviewed artifact metadata");
    auto other = release_plan("test-server", "1.0.0", server.url("/files/server.zip"), good);
    // The recipe keeps its release backend, so only the kind of source is wrong.
    other.source = NpmSource{};
    EXPECT_EQ(final_text(install(other)), "install source does not match backend for recipe \"test-server\"");
}

TEST_F(Worker, CancelledJobsAndTheQueue) {
    const std::string sha = serve_zip("server.zip", testing::kServerZip);
    // This download does not finish by itself, which keeps the worker busy until the job is
    // cancelled below.
    auto stalled = release_plan("test-server", "1.0.0", server.url("/stall"), sha);
    auto first = submit_install_job(worker.get(), stalled);
    ASSERT_TRUE(first);
    // The worker takes the first job, the second waits, the third is refused.
    while (!first->events.pending()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // This has to come after the wait above: until the worker has taken the first job, that job
    // fills the queue's only place and this one could be refused.
    auto second = submit_install_job(worker.get(), release_plan("test-server", "1.0.0", server.url("/files/server.zip"), sha));
    ASSERT_TRUE(second);
    // Set while the first job still holds the worker, so the flag is already there when this job's
    // turn comes. Cancelling the first job earlier could let this one start installing.
    second->cancel->store(true);
    // Installs and uninstalls share one queue, so a waiting install is enough to refuse an
    // uninstall.
    auto third = submit_uninstall_job(worker.get(), "test-server");
    ASSERT_FALSE(third);
    EXPECT_EQ(install_worker_error_text(third.error()), "managed install queue is full");
    first->cancel->store(true);
    EXPECT_EQ(final_text(drain(*first)), "managed install was cancelled");
    auto cancelled = drain(*second);
    // Only one event precedes the error, and the tools tree stays empty: a job cancelled while
    // queued still reports its end to whoever waits on the channel.
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(final_text(cancelled), "managed install was cancelled");
    EXPECT_EQ(entries(paths.tools), std::vector<std::string>{});

    // A null worker is an accepted argument and gives an error result; the installer relies on
    // this when it has no worker.
    auto none = submit_install_job(nullptr, stalled);
    ASSERT_FALSE(none);
    EXPECT_EQ(install_worker_error_text(none.error()), "managed install worker has stopped");
}

}  // namespace
}  // namespace nembra::app
