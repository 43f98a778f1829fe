// Install jobs of other processes, and processes killed at any moment: the manifest lock
// serialises them, and the tree is left with the old installation or the new one, never with
// neither, and with a manifest that parses.

#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "app/src/config/launch.hpp"
#include "app/tests/installs/install_fixture.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
namespace os = platform::test_support;


// Runs install and uninstall jobs in child processes against one managed tree, then judges that
// tree from the parent by loading the manifest and starting the installed server. Paths, archive
// and digest are settled before any child starts, so every job works on the same directories and
// fetches the same file. A child can hand back only its exit code and what it left on disk:
// fork_job turns the job's bool into the code and wait_exit reads it. The kill test ignores the
// code and relies on launchable_version alone.
struct InstallFaults : testing::InstallTree {
    std::string sha;
    void SetUp() override {
        testing::InstallTree::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function only, so without this check the
        // archive would still be built and served with the tools missing.
        if (IsSkipped()) return;
        sha = serve_zip("server.zip", testing::kServerZip);
    }

    // A process of its own that runs one job to its end, the way the worker runs it.
    static os::TestChild fork_job(const std::function<bool()>& job) {
        auto child = os::start_child([&] { return job() ? 0 : 1; });
        return child ? std::move(*child) : os::TestChild(-1);
    }
    // Runs the whole job in the calling process, with no worker thread, and takes the last event
    // in the channel as the result.
    bool install(const std::string& id, const std::string& version, core::Language language = core::Language::Rust) {
        const ArtifactDownloader downloader(server.client_settings());
        auto [sender, receiver] = platform::make_channel<InstallEvent>();
        InstallJobRequest job{release_plan(id, version, server.url("/files/server.zip"), sha, language), std::move(sender),
                              new_install_cancel_flag()};
        run_install(paths, downloader, ProcessRunner{}, job);
        // Started counts as failure, so a job that sent nothing is not taken for a success.
        // try_recv does not wait, so this relies on run_install having sent its events before it
        // returns.
        InstallEvent last = install_event::Started{};
        while (auto e = receiver.try_recv()) last = std::move(*e);
        if (const auto* error = std::get_if<InstallError>(&last)) fprintf(stderr, "%s\n", error->text().c_str());
        return std::holds_alternative<install_event::Completed>(last);
    }
    bool uninstall(const std::string& id) {
        auto [sender, receiver] = platform::make_channel<UninstallEvent>();
        UninstallJobRequest job{std::move(sender), id, new_install_cancel_flag()};
        run_uninstall(paths, job);
        UninstallEvent last = uninstall_event::Started{};
        while (auto e = receiver.try_recv()) last = std::move(*e);
        return std::holds_alternative<uninstall_event::Completed>(last);
    }
    // -1 stands for a wait that gave no result; fork_job's own codes are 0 and 1, so it cannot
    // pass for a completed job.
    static int wait_exit(os::TestChild& child) {
        auto end = child.wait();
        return end ? end->code() : -1;
    }
    // The installed version whose server runs and says "ok"; "" when nothing is installed.
    std::string launchable_version() {
        // Every failure below returns a descriptive text, which equals neither a version nor "",
        // so the kill test's comparison fails and prints the reason.
        auto manifest = load_managed_manifest(paths);
        if (!manifest) return "manifest error: " + manifest.error().text();
        if (!*manifest || !(*manifest)->servers.contains("test-server")) return "";
        auto root = canonical_managed_root(paths);
        if (!root) return "root: " + root.error().text();
        const auto& record = (*manifest)->servers.at("test-server");
        auto launch = resolve_managed_launch(paths, *root, record);
        if (!launch) return "launch: " + launch.error().text();
        platform::HelperRequest run;
        run.program = launch->command;
        run.args = launch->args;
        run.capture_output = true;
        run.time_limit = std::chrono::seconds(20);
        auto ran = platform::run_helper(run);
        // The output must be exactly what the script in kServerZip prints, so a record pointing at
        // a missing or incomplete program does not count as installed.
        if (!ran || ran->exit_code != 0 || ran->output != "ok\n") return "does not run: " + record.version;
        return record.version;
    }
};

TEST_F(InstallFaults, TwoProcessesInstallingAtOnceAreSerialised) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    for (int round = 0; round < 3; ++round) {
        // Versions rise from 1.0.0 to 1.0.2: the first round adds both records, the later two
        // update them.
        const std::string v = "1.0." + std::to_string(round);
        auto a = fork_job([&] { return install("server-a", v); });
        auto b = fork_job([&] { return install("server-b", v, core::Language::Python); });
        EXPECT_EQ(wait_exit(a), 0);
        EXPECT_EQ(wait_exit(b), 0);
        // Without the lock one read-modify-write would lose the other's record.
        auto manifest = load_managed_manifest(paths);
        ASSERT_TRUE(manifest && *manifest) << (manifest ? "no manifest" : manifest.error().text());
        ASSERT_EQ((*manifest)->servers.size(), 2u);
        EXPECT_EQ((*manifest)->servers.at("server-a").version, v);
        EXPECT_EQ((*manifest)->servers.at("server-b").version, v);
        ASSERT_TRUE(managed_language_launches(**manifest, paths));
    }
}

TEST_F(InstallFaults, KilledAtAnyMomentLeavesTheOldOrTheNewInstallation) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    ASSERT_TRUE(install("test-server", "1.0.0"));
    std::mt19937 random(20261216);
    std::string installed = "1.0.0";
    int next = 1;
    int kept_old = 0, reached_new = 0;
    for (int run = 0; run < 24; ++run) {
        // Runs 2, 5, 8 and so on uninstall, unless the run before left nothing installed; then
        // they install instead.
        const bool removing = !installed.empty() && run % 3 == 2;
        // The number grows even when a run uninstalls or is killed early, so each install is newer
        // than whatever is there and is not refused as a downgrade: run 2 uses up 1.0.3 and run 3
        // installs 1.0.4.
        const std::string version = "1.0." + std::to_string(next++);
        auto child = fork_job([&] { return removing ? uninstall("test-server") : install("test-server", version); });
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 250)(random)));
        child.send(os::Signal::Kill);
        // The child must be gone before the tree is read, or it could still be changing it. Its
        // code is ignored, as it may have finished before the kill.
        wait_exit(child);


        const std::string now = launchable_version();
        const std::string after = removing ? "" : version;
        EXPECT_TRUE(now == installed || now == after)
            << "run " << run << ": before " << installed << ", job " << (removing ? "uninstall" : "install " + version)
            << ", now \"" << now << "\"";
        (now == installed ? kept_old : reached_new)++;
        // The next run starts from the state actually found, in the same tree, so each job also
        // has to cope with whatever earlier kills left behind.
        installed = now;
    }
    std::cout << "killed jobs: " << kept_old << " left the old installation, " << reached_new << " the new one\n";
}

}  // namespace
}  // namespace nembra::app
