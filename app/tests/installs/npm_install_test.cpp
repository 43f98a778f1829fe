/*
 * Runs npm-based installs from end to end against a local HTTPS server, then checks the lock,
 * command and planning helpers on their own. The fixture serves a small runtime archive and
 * package tarballs, computes their digests from the very bytes served, and puts both into an
 * install plan for the worker. The tests read the worker's events and the directories it leaves.
 * Plans must agree with the served bytes in digest and integrity, which is why the serve functions
 * return ready-made descriptions and the refusal tests alter just one part of them.
 */
#include "app/src/installs/npm_install.hpp"

#include <gtest/gtest.h>

#include "app/src/config/launch.hpp"
#include "app/src/installs/install_planning.hpp"
#include "app/tests/installs/install_fixture.hpp"
#include "core/src/base64.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Returns the raw digest bytes, not hex: sha256_hex turns them into hex, while serve_package needs
// them raw for base64.
std::string digest_of(core::DigestAlgorithm algorithm, std::string_view bytes) {
    core::StreamingDigest d(algorithm);
    d.update(bytes);
    return d.finish();
}

std::string sha256_hex(std::string_view bytes) { return lowercase_hex(digest_of(core::DigestAlgorithm::Sha256, bytes)); }

// A runtime archive whose node runs the system's node and whose npm CLI is the system's npm:
// the real runtime cannot be fetched here, but its layout, links and activation are the same.
struct NpmInstall : testing::WorkerTree {
    std::optional<fs::path> node = platform::find_program("node");
    std::optional<fs::path> npm = platform::find_program("npm");

    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so the base fixture is not set up either. The test body
        // is skipped too, which matters because serve_runtime dereferences both optionals without
        // checking them.
        if (!node || !npm) GTEST_SKIP() << "node and npm are not installed";
        testing::WorkerTree::SetUp();
    }

    // Makes the archive in the cache directory, reads it back (up to 16 MiB) and publishes it
    // under /files/. The returned bytes are the ones served, so a digest taken from them matches
    // the download. A failure to build is recorded without stopping the test, since a fatal
    // assertion cannot be used in a function that returns a value.
    std::string build(const std::string& kind, const std::string& name, const json& entries) {
        const fs::path built = cache / ("built-" + name);
        if (auto e = testing::make_archive(kind, built, entries.dump()); !e.empty()) ADD_FAILURE() << e;
        const std::string bytes = platform::read_small_file(built, 1 << 24).value_or("");
        server.serve(name, bytes);
        return bytes;
    }

    ManagedNodeRuntime serve_runtime() {
        // The archive has one top directory, and the strip count of 1 in the returned description
        // removes it: "node-v22.18.0-linux-x64/bin/node" is unpacked as "bin/node", the path given
        // there as the node executable.
        const std::string top = "node-v22.18.0-linux-x64/";
        const std::string bytes = build(
            "tar.gz", "node.tar.gz",
            json::array({{{"name", top}, {"type", "dir"}},
                         {{"name", top + "bin/node"}, {"data", "#!/bin/sh\nexec '" + node->string() + "' \"$@\"\n"}, {"mode", 0755}},
                         {{"name", top + "bin/npm"}, {"type", "symlink"}, {"target", "../lib/node_modules/npm/bin/npm-cli.js"}},
                         {{"name", top + "lib/node_modules/npm/bin/npm-cli.js"},
                          {"data", "require(" + json(fs::canonical(*npm).string()).dump() + ");\n"}}}));
        // Dumping the path as JSON in the script above quotes and escapes it, so it is also a
        // valid JavaScript string. The digest is taken after the archive is built and therefore
        // covers both scripts.
        return ManagedNodeRuntime{sha256_hex(bytes), ArchiveTarGz{}, server.url("/files/node.tar.gz"), 1, "22.18.0",
                                  "bin/node", "lib/node_modules/npm/bin/npm-cli.js"};
    }

    // The package's script prints "served" and its arguments, so a test can tell from the output
    // that this very file ran and what it was given. The version is part of the served name, which
    // keeps two versions of a package apart on the server. The integrity has npm's form, the
    // algorithm's name and the base64 of the raw digest.
    NpmTarball serve_package(const std::string& name, const std::string& version) {
        const std::string file = npm_tarball_file_name(0, name) + "-" + version;
        const std::string bytes = build(
            "tar.gz", file,
            json::array({{{"name", "package/package.json"},
                          {"data", json({{"name", name}, {"version", version}, {"main", "cli.js"}}).dump()}},
                         {{"name", "package/cli.js"}, {"data", "console.log('served ' + process.argv.slice(2).join(' '));\n"}}}));
        return NpmTarball{name, version, server.url("/files/" + file),
                          "sha512-" + core::base64_encode(digest_of(core::DigestAlgorithm::Sha512, bytes))};
    }

    // The listing npm's lock of one local tarball gives: the root entry has none of the three
    // fields, the package its version, its local reference and its integrity.
    static std::string one_package_lock_digest(const NpmTarball& t) {
        using namespace std::string_literals;
        // Each entry is written as key, version, reference and integrity, with a NUL between them
        // and a newline at the end. The root's key is empty and so are its fields, which leaves
        // three NULs and the newline. The s suffix is needed because a plain literal would be cut
        // at its first NUL.
        return sha256_hex("\0\0\0\n"s + "node_modules/" + t.name + "\0"s + t.version + "\0"s +
                          "file:.nembra-package-tarballs/" + npm_tarball_file_name(0, t.name) + "\0"s + t.integrity + "\n");
    }

    static InstallPlan npm_plan(const std::string& id, const std::string& version, ManagedNodeRuntime runtime,
                                std::vector<NpmTarball> tarballs, std::string lock_digest) {
        // Reads the first tarball, so the list must not be empty. The entry and the backend are
        // made before the return statement moves the tarballs and the digest away; the recipe and
        // the source thus carry the same values.
        const std::string entry = "node_modules/" + tarballs[0].name + "/cli.js";
        NpmBackend backend{tarballs, lock_digest, entry, {"--stdio"}, "2026-12-18T00:00:00Z"};
        ManagedInstallRecipe recipe{backend, id, "Fixture LS", version, {core::Language::Bash},
                                    "https://example.org/fixture-ls", false};
        return InstallPlan{recipe, NpmSource{std::move(runtime), std::move(tarballs), std::move(lock_digest), entry, {"--stdio"},
                                                     "2026-12-18T00:00:00Z"}};
    }
};

TEST_F(NpmInstall, InstallsTheRuntimeOnceAndTheToolFromItsVerifiedLock) {
    const ManagedNodeRuntime runtime = serve_runtime();
    const NpmTarball pkg = serve_package("fixture-ls", "1.0.0");
    const std::string digest = one_package_lock_digest(pkg);

    auto events = install(npm_plan("fixture-ls", "1.0.0", runtime, {pkg}, digest));
    ASSERT_EQ(testing::final_text(events), "completed");
    // The first three phases belong to the runtime, the other four to the tool. The manifest is
    // written last, after both are in place, so it does not name files that are not there yet.
    EXPECT_EQ(testing::phase_runs(events), (std::vector<InstallPhase>{InstallPhase::Downloading, InstallPhase::Extracting,
                                                 InstallPhase::Activating, InstallPhase::Downloading,
                                                 InstallPhase::Installing, InstallPhase::Activating,
                                                 InstallPhase::PersistingManifest}));
    const auto& done = std::get<install_event::Completed>(events.back());
    // The record holds paths relative to the install root; managed_language_launches below turns
    // them into something that can be started.
    EXPECT_EQ(done.record.command, fs::path("runtimes/node/22.18.0/bin/node"));
    EXPECT_EQ(done.record.args, (std::vector<ManagedLaunchArgument>{
                                    ManagedPathArgument{"tools/fixture-ls/1.0.0/node_modules/fixture-ls/cli.js"},
                                    LiteralArgument{"--stdio"}}));
    EXPECT_FALSE(fs::exists(paths.runtimes / "node" / "22.18.0" / "bin" / "npm"));  // links are skipped
    EXPECT_EQ(testing::entries(paths.cache_root / "staging"), std::vector<std::string>{});

    auto launches = managed_language_launches(manifest(), paths);
    ASSERT_TRUE(launches) << launches.error().text();
    ASSERT_EQ(launches->size(), 1u);
    const ProcessRunner runner;
    // Starts the tool from the stored manifest and not from paths built here, so the record, the
    // unpacked runtime and the installed package are tested together. The script drops the first
    // two entries of argv, node and itself, which leaves "--stdio".
    auto ran = runner.run_contained_process({(*launches)[0].command, (*launches)[0].args, paths.root, {}},
                                            new_install_cancel_flag());
    ASSERT_TRUE(ran) << ran.error().text();
    EXPECT_EQ(ran->standard_output, "served --stdio\n") << ran->standard_error;

    // A second tool on the same runtime downloads no runtime, so the runtime's pin is not asked
    // for; a lock of another digest is refused and its pending directory removed, the runtime
    // kept.
    const NpmTarball other = serve_package("fixture-two", "2.0.0");
    const std::string wrong(64, '0');
    ManagedNodeRuntime unpinned = runtime;
    unpinned.sha256.clear();
    events = install(npm_plan("fixture-two", "2.0.0", unpinned, {other}, wrong));
    // The "got" digest is computed by this test from the layout in one_package_lock_digest, so the
    // message also shows that the lock npm wrote has exactly that content.
    EXPECT_EQ(testing::final_text(events),
              "SHA-256 verification failed: expected " + wrong + ", got " + one_package_lock_digest(other));
    // In this flow only the runtime goes through Extracting, as the phases above show, so a count
    // of zero means that the installed runtime was used again.
    EXPECT_EQ(std::ranges::count_if(events, [](const InstallEvent& e) {
                  const auto* p = std::get_if<InstallProgress>(&e);
                  return p && p->phase == InstallPhase::Extracting;
              }),
              0);
    EXPECT_EQ(testing::entries(paths.tools / "fixture-two"), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(paths.runtimes / "node" / "22.18.0" / "bin" / "node"));

    // Uninstalling the last npm tool removes the runtime too.
    auto removed = uninstall("fixture-ls");
    ASSERT_TRUE(std::holds_alternative<uninstall_event::Completed>(removed.back()));
    EXPECT_FALSE(fs::exists(paths.tools / "fixture-ls"));
    EXPECT_EQ(testing::entries(paths.runtimes / "node"), std::vector<std::string>{});
}

TEST_F(NpmInstall, ARuntimeThatMustBeDownloadedNeedsItsPin) {
    ManagedNodeRuntime runtime = serve_runtime();
    // Only the pin is taken away. The archive is still served and would download, so the failure
    // comes from the missing digest alone.
    runtime.sha256.clear();
    const NpmTarball pkg = serve_package("fixture-ls", "1.0.0");
    auto events = install(npm_plan("fixture-ls", "1.0.0", runtime, {pkg}, one_package_lock_digest(pkg)));
    EXPECT_EQ(testing::final_text(events),
              "no download digest is pinned for " + runtime.url + ", so it cannot be checked and is not downloaded");
    EXPECT_EQ(testing::phase_runs(events), std::vector<InstallPhase>{});  // nothing was fetched
    EXPECT_FALSE(fs::exists(paths.runtimes / "node"));
}

TEST_F(NpmInstall, ABrokenRuntimeDirectoryFailsEveryInstallUntouched) {
    const ManagedNodeRuntime runtime = serve_runtime();
    const NpmTarball pkg = serve_package("fixture-ls", "1.0.0");
    // The version directory exists but has no node in it. The install is expected to report the
    // missing file and neither repair nor replace the directory, which the listing at the end
    // confirms.
    fs::create_directories(paths.runtimes / "node" / "22.18.0" / "bin");
    EXPECT_EQ(testing::final_text(install(npm_plan("fixture-ls", "1.0.0", runtime, {pkg}, one_package_lock_digest(pkg)))),
              "filesystem error at " + (paths.runtimes / "node" / "22.18.0" / "bin" / "node").string() +
                  ": No such file or directory (os error 2)");
    EXPECT_EQ(testing::entries(paths.runtimes / "node"), (std::vector<std::string>{"22.18.0", "22.18.0/bin"}));
}

// The catalogue's bash-language-server from the npm registry, on the fixture runtime: its
// tarball, its lock digest and its entry script are the pinned ones.
TEST_F(NpmInstall, TheCatalogueBashServerInstallsFromTheRegistry) {
    const fs::path system_cas = "/etc/ssl/certs/ca-certificates.crt";
    if (!fs::exists(system_cas)) GTEST_SKIP() << "no system certificate bundle";
    // One client fetches from both the npm registry and the local server, so its bundle needs the
    // system's certificates as well as the server's own.
    const fs::path cas = cache / "cas.pem";
    (void)platform::write_file_truncating(cas, platform::read_small_file(system_cas, 1 << 24).value_or("") +
                                                   platform::read_small_file(server.ca_file(), 1 << 20).value_or(""));
    core::HttpsClientSettings settings = server.client_settings(std::chrono::seconds(120));
    settings.trusted_ca_file = cas;
    // The fixture's worker is destroyed first, so that two workers do not run on the same
    // directories.
    worker.reset();
    auto started = start_install_worker(paths, settings);
    ASSERT_TRUE(started);
    worker = std::move(*started);

    const ManagedInstallRecipe* bash = find_managed_recipe("bash-language-server");
    ASSERT_TRUE(bash);
    auto plan = plan_recipe_install(*bash, "linux", "x86_64");
    ASSERT_TRUE(plan) << plan.error().text();
    // Only the runtime is swapped, for the one the local server offers. The tarball, lock digest
    // and entry script remain those of the catalogue, so the test fails if they no longer fit the
    // registry.
    std::get<NpmSource>(plan->source).runtime = serve_runtime();
    auto events = install(*plan);
    const std::string text = testing::final_text(events);
    // Only a failed download from the registry skips the test; another error, such as a lock
    // digest that does not match, still fails it.
    if (text.starts_with("could not download https://registry.npmjs.org")) GTEST_SKIP() << "npm registry unreachable: " << text;
    ASSERT_EQ(text, "completed");
    EXPECT_TRUE(fs::is_regular_file(paths.tools / "bash-language-server" / "5.6.0" / "node_modules" /
                                    "bash-language-server" / "out" / "cli.js"));
}

// The lock checks on hand-written locks in a version directory.
TEST(NpmPackageLock, PinsEveryTarballAndAcceptsOnlyVerifiedReferences) {
    nembra::testing::TempDir dir;
    // A SHA-512 digest has 64 bytes, which base64 writes as 86 characters and two of padding, so
    // this has the right shape without belonging to a real file.
    const std::string sri = "sha512-" + std::string(86, 'A') + "==";
    NpmSource source{{}, {NpmTarball{"@scope/pkg", "1.0.0", "https://h/p.tgz", sri}}, "", "x.js", {}, ""};
    const std::string ref = "file:.nembra-package-tarballs/0--scope-pkg.tgz";
    EXPECT_EQ(npm_tarball_file_name(0, "@scope/pkg"), "0--scope-pkg.tgz");
    // A lock that passes: the root and the package entry use the same local reference, and the
    // transitive dependency comes over HTTPS with a sha512 integrity.
    const json good = {{"lockfileVersion", 3},
                       {"packages",
                        {{"", {{"dependencies", {{"@scope/pkg", ref}}}}},
                         {"node_modules/@scope/pkg", {{"version", "1.0.0"}, {"resolved", ref}, {"integrity", sri}}},
                         {"node_modules/dep", {{"version", "2.0.0"}, {"resolved", "https://r/dep.tgz"}, {"integrity", sri}}}}}};
    // The digest is taken from the good lock, so a case that changes a digested field must be
    // caught by an earlier check or by the digest itself.
    source.lock_digest = npm_lock_digest(good["packages"]);
    const std::string lock = "npm package lockfile " + (dir / "package-lock.json").string();
    // Returns a changed copy and leaves the good lock as it was. In a JSON pointer "~1" stands for
    // a slash inside a key, so "node_modules~1dep" is the key "node_modules/dep", and the empty
    // part in "/packages//dependencies" is the root entry's empty key.
    auto with = [&](const std::string& pointer, const json& value) {
        json j = good;
        j[json::json_pointer(pointer)] = value;
        return j;
    };
    // Apart from the good and the unparsable text, each case changes a single value. An empty want
    // means the lock is accepted. The last case has a sound structure and only another version, so
    // it gets past the other checks and fails on the digest.
    const struct {
        std::string text;
        std::string want;
    } cases[] = {
        {good.dump(), ""},
        {"{", lock + " is invalid JSON: "},
        {with("/lockfileVersion", "3").dump(), lock + " does not contain lockfileVersion"},
        {with("/packages", json::array()).dump(), lock + " has no packages map"},
        {with("/packages//dependencies", json::array()).dump(), lock + " has no root dependencies"},
        {with("/packages/node_modules~1@scope~1pkg/integrity", "sha512-x").dump(),
         lock + " does not pin @scope/pkg@1.0.0 to its verified local tarball"},
        {with("/packages/node_modules~1dep/resolved", "http://r/dep.tgz").dump(),
         lock + " has an unverified remote dependency at \"node_modules/dep\""},
        {with("/packages/node_modules~1dep/resolved", "file").dump(),
         lock + " has an unverified remote dependency at \"node_modules/dep\""},
        {with("/packages/node_modules~1dep/integrity", "sha1-abc").dump(),
         lock + " has an unverified remote dependency at \"node_modules/dep\""},
        {with("/packages/node_modules~1dep/version", "2.0.1").dump(), "SHA-256 verification failed: expected "},
    };
    for (const auto& c : cases) {
        dir.write("package-lock.json", c.text);
        auto checked = check_npm_package_lock(dir.path(), source);
        // Accepted locks need their own branch because every text starts with an empty string.
        // Errors are compared by prefix, as the parser's message and the digests follow it.
        if (c.want.empty()) EXPECT_TRUE(checked) << checked.error().text();
        else EXPECT_TRUE(!checked && checked.error().text().starts_with(c.want)) << (checked ? "passed" : checked.error().text());
    }

    // Other fields and the order of entries do not change the digest; each of the four does.
    json reordered = good["packages"];
    reordered["node_modules/dep"]["license"] = "MIT";
    EXPECT_EQ(npm_lock_digest(reordered), source.lock_digest);
    using namespace std::string_literals;
    EXPECT_EQ(npm_lock_digest(json{{"", json::object()}}), sha256_hex("\0\0\0\n"s));
    // A version that is not a string and an entry that is not an object both give empty fields
    // instead of an error. Entries are listed by key, so "a" comes before "b" although it was
    // given second.
    EXPECT_EQ(npm_lock_digest(json{{"b", {{"version", 1}}}, {"a", "x"}}), sha256_hex("a\0\0\0\nb\0\0\0\n"s));
}

// Without a time, a dependency's new release within its range changes the lock, and a recipe
// that installed yesterday fails its lock digest today.
TEST(NpmCommands, TheLockIsResolvedFromReleasesBeforeTheRecipesTime) {
    const NpmCommandPaths paths{"/m/node", "/m/npm-cli.js", "/p", "/p/u", "/p/g", "/c"};
    auto lock = build_npm_lock_command(paths, {".nembra-package-tarballs/0-a.tgz"}, "2026-12-18T00:00:00Z");
    ASSERT_TRUE(lock) << lock.error().text();
    // The time option and the tarball are the last two arguments, in that order.
    const std::vector<std::string> tail(lock->args.end() - 2, lock->args.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"--before=2026-12-18T00:00:00Z", ".nembra-package-tarballs/0-a.tgz"}));
    auto ci = build_npm_ci_command(paths);
    ASSERT_TRUE(ci) << ci.error().text();
    // npm ci installs what the lock already names and resolves no versions, so it needs no time
    // limit.
    EXPECT_EQ(std::ranges::count_if(ci->args, [](const std::string& a) { return a.starts_with("--before"); }), 0);
}

TEST(InstallPlanning, PicksTheRuntimeAndArtifactOfTheTarget) {
    const ManagedInstallRecipe* bash = find_managed_recipe("bash-language-server");
    ASSERT_TRUE(bash);
    // The target is passed as text, so all six rows are checked on whatever system runs the test.
    // The Windows archives are zips with node.exe at the top and no bin or lib level, so both
    // paths differ there, not just the file name.
    const struct {
        std::string os, arch, node, npm_cli, file;
    } rows[] = {
        {"windows", "x86_64", "node.exe", "node_modules/npm/bin/npm-cli.js", "node-v22.18.0-win-x64.zip"},
        {"windows", "aarch64", "node.exe", "node_modules/npm/bin/npm-cli.js", "node-v22.18.0-win-arm64.zip"},
        {"macos", "x86_64", "bin/node", "lib/node_modules/npm/bin/npm-cli.js", "node-v22.18.0-darwin-x64.tar.gz"},
        {"macos", "aarch64", "bin/node", "lib/node_modules/npm/bin/npm-cli.js", "node-v22.18.0-darwin-arm64.tar.gz"},
        {"linux", "x86_64", "bin/node", "lib/node_modules/npm/bin/npm-cli.js", "node-v22.18.0-linux-x64.tar.gz"},
        {"linux", "aarch64", "bin/node", "lib/node_modules/npm/bin/npm-cli.js", "node-v22.18.0-linux-arm64.tar.gz"},
    };
    for (const auto& row : rows) {
        auto plan = plan_recipe_install(*bash, row.os, row.arch);
        ASSERT_TRUE(plan) << plan.error().text();
        const auto& npm = std::get<NpmSource>(plan->source);
        EXPECT_EQ(npm.runtime.node_executable, fs::path(row.node));
        EXPECT_EQ(npm.runtime.npm_cli, fs::path(row.npm_cli));
        EXPECT_EQ(npm.runtime.url, "https://nodejs.org/dist/v22.18.0/" + row.file);
        EXPECT_EQ(npm.runtime.strip_components, 1u);
        EXPECT_EQ(std::holds_alternative<ArchiveZip>(npm.runtime.archive), row.os == "windows");
        // The runtime depends on the target, but the package tarballs are carried over from the
        // recipe unchanged.
        EXPECT_EQ(npm.tarballs, std::get<NpmBackend>(bash->backend).tarballs);
    }
    // The recipe has an artifact for linux/x86_64 only, so asking for macos/aarch64 must fail
    // instead of falling back to it. The artifact's plain "--x" comes out of planning as a literal
    // argument.
    ReleaseArtifact linux{ArchiveZip{}, "linux", "x86_64", "https://h/a.zip", std::string(64, 'a'), "bin/s", {"--x"}, 1};
    ManagedInstallRecipe release{ReleaseBackend{{linux}}, "s", "S", "1.0.0", {core::Language::Rust}, "https://h", false};
    auto planned = plan_recipe_install(release, "linux", "x86_64");
    ASSERT_TRUE(planned);
    EXPECT_EQ(std::get<ReleaseSource>(planned->source).args, std::vector<ManagedLaunchArgument>{LiteralArgument{"--x"}});
    EXPECT_EQ(plan_recipe_install(release, "macos", "aarch64").error().text(),
              "managed installation is unsupported on target macos/aarch64");
    // Changed only now because the plans above need a valid recipe. The target is the supported
    // one again, so the help URL is the sole reason for the refusal.
    release.help_url = "http://h";
    EXPECT_EQ(plan_recipe_install(release, "linux", "x86_64").error().text(), "recipe \"s\" help URL must use HTTPS");
}

}  // namespace
}  // namespace nembra::app
