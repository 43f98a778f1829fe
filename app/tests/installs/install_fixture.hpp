#pragma once
// A managed tree, the local HTTPS server serving one release archive, and a release recipe
// pinned to it: what the worker and fault tests install.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/src/installs/install_worker.hpp"
#include "app/tests/installs/archive_fixture.hpp"
#include "app/tests/installs/https_fixture.hpp"
#include "core/src/installs/streaming_digest.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app::testing {

// The final event's text: an error's, "completed", or what is missing.
inline std::string final_text(const std::vector<InstallEvent>& events) {
    if (events.empty()) return "no events";
    if (const auto* e = std::get_if<InstallError>(&events.back())) return e->text();
    if (std::holds_alternative<install_event::Completed>(events.back())) return "completed";
    return "no final event";
}

// The phases a job's progress went through, each run of one phase counted once.
inline std::vector<InstallPhase> phase_runs(const std::vector<InstallEvent>& events) {
    std::vector<InstallPhase> phases;
    for (const auto& e : events)
        if (const auto* p = std::get_if<InstallProgress>(&e); p && (phases.empty() || phases.back() != p->phase))
            phases.push_back(p->phase);
    return phases;
}

// Every entry under a directory, relative to it, sorted.
inline std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); ++it)
        out.push_back(std::filesystem::relative(it->path(), dir).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string sha256_file(const std::filesystem::path& path) {
    core::StreamingDigest d(core::DigestAlgorithm::Sha256);
    d.update(platform::read_small_file(path, 1 << 24).value_or(""));
    return lowercase_hex(d.finish());
}

// A zip whose one top directory holds bin/server, a script that prints "ok".
inline constexpr std::string_view kServerZip =
    R"([{"name": "pkg/", "type": "dir"}, {"name": "pkg/bin/server", "data": "#!/bin/sh\necho ok\n", "mode": 493}])";

struct InstallTree : ::testing::Test {
    HttpsFixture server;
    nembra::testing::TempDir data;
    nembra::testing::TempDir cache;
    ManagedLspPaths paths = managed_lsp_paths_under(data.path(), cache.path());

    void SetUp() override {
        if (auto missing = HttpsFixture::missing_tool()) GTEST_SKIP() << *missing;
        ASSERT_TRUE(server.up()) << "the local HTTPS server did not start";
    }

    // Serves `name` built from `entries` and returns its digest.
    std::string serve_zip(const std::string& name, std::string_view entries) {
        const std::filesystem::path built = cache / ("built-" + name);
        if (auto e = make_archive("zip", built, std::string(entries)); !e.empty()) ADD_FAILURE() << e;
        server.serve(name, platform::read_small_file(built, 1 << 24).value_or(""));
        return sha256_file(built);
    }

    static InstallPlan release_plan(const std::string& id, const std::string& version, const std::string& url,
                                    const std::string& sha256, core::Language language = core::Language::Rust) {
        ReleaseArtifact artifact{ArchiveZip{}, "linux", "x86_64", url, sha256, "bin/server", {"--stdio"}, 1};
        ManagedInstallRecipe recipe{ReleaseBackend{{artifact}},          id, "Test server", version, {language},
                                    "https://example.org/test-server", false};
        ReleaseSource source{sha256, ArchiveZip{}, url, 1, "bin/server", {LiteralArgument{"--stdio"}}};
        return InstallPlan{std::move(recipe), std::move(source)};
    }

    // Every event of the job, up to the channel's close.
    template <typename Event>
    static std::vector<Event> drain(InstallJobHandle<Event>& handle) {
        std::vector<Event> out;
        while (auto e = handle.events.recv_for(std::chrono::seconds(60))) out.push_back(std::move(*e));
        return out;
    }
};

// The tree with a running worker and helpers that submit a job and wait for its events.
struct WorkerTree : InstallTree {
    std::unique_ptr<InstallWorker> worker;

    void SetUp() override {
        InstallTree::SetUp();
        if (IsSkipped()) return;
        auto started = start_install_worker(paths, server.client_settings());
        ASSERT_TRUE(started);
        worker = std::move(*started);
    }
    std::vector<InstallEvent> install(InstallPlan plan) {
        auto handle = submit_install_job(worker.get(), std::move(plan));
        EXPECT_TRUE(handle);
        return handle ? drain(*handle) : std::vector<InstallEvent>{};
    }
    std::vector<UninstallEvent> uninstall(std::string id) {
        auto handle = submit_uninstall_job(worker.get(), std::move(id));
        EXPECT_TRUE(handle);
        return handle ? drain(*handle) : std::vector<UninstallEvent>{};
    }
    ManagedLspManifest manifest() const { return load_managed_manifest(paths).value().value_or(ManagedLspManifest{0, {}}); }
};

}  // namespace nembra::app::testing
