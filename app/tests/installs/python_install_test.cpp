/*
 * Exercises installing Python language servers from wheels, from a full install down to the
 * parsing helpers under it. The fixture builds small wheels, serves them by URL and wraps them in
 * a plan whose recipe and source describe the same packages. One test follows a plan through
 * install, launch, reuse and uninstall, and the next makes single steps fail and looks at what
 * stays on disk. The remaining tests call interpreter choice, version parsing and wheel naming
 * directly, and much of what they pin is exact error text. Tests that need a real python3 skip
 * themselves where there is none.
 */
#include "app/src/installs/python_install.hpp"

#include <gtest/gtest.h>

#include "app/src/config/launch.hpp"
#include "app/tests/installs/install_fixture.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// A pure-Python wheel of one module whose `main` prints "served".
std::string wheel_entries(const std::string& dist, const std::string& version, const std::string& module_code) {
    // The result is JSON text, so the raw strings carry \n as a JSON escape and module_code is
    // spliced in unescaped: callers must pass code that is already valid inside a JSON string,
    // with \\n for line ends and no double quotes. With dist "fixture_dep" and version "1.0.0",
    // info becomes "fixture_dep-1.0.0.dist-info/".
    const std::string info = dist + "-" + version + ".dist-info/";
    const std::string files[] = {dist + "/__init__.py", dist + "/server.py", info + "METADATA", info + "WHEEL",
                                 info + "RECORD"};
    std::string record;
    // Each RECORD row is a path followed by two blank fields, hash and size. The backslash and n
    // stay two characters here and turn into a line end when the JSON is read.
    for (const auto& f : files) record += f + ",,\\n";
    return R"([{"name": ")" + files[0] + R"(", "data": ""}, {"name": ")" + files[1] + R"(", "data": ")" + module_code +
           R"("}, {"name": ")" + files[2] + R"(", "data": "Metadata-Version: 2.1\nName: )" + dist +
           R"(\nVersion: )" + version + R"(\n"}, {"name": ")" + files[3] +
           R"(", "data": "Wheel-Version: 1.0\nGenerator: fixture\nRoot-Is-Purelib: true\nTag: py3-none-any\n"}, {"name": ")" +
           files[4] + R"(", "data": ")" + record + R"("}])";
}

struct PythonInstall : testing::WorkerTree {
    // Returns a wheel description that matches what the server hands out: the file is built in the
    // cache under a "built-" prefix, its bytes are served under the plain wheel name, and the
    // digest is taken from that same built file. The URL must end in the real wheel name, because
    // the installer derives the local file name from it.
    PythonWheel serve_wheel(const std::string& dist, const std::string& version,
                            const std::string& code = "def main():\\n    print('served')\\n") {
        const std::string file = dist + "-" + version + "-py3-none-any.whl";
        const fs::path built = cache / ("built-" + file);
        // ADD_FAILURE rather than an ASSERT macro, since a fatal assertion needs a function
        // returning void and this one returns a wheel.
        if (auto e = testing::make_archive("zip", built, wheel_entries(dist, version, code)); !e.empty()) ADD_FAILURE() << e;
        server.serve(file, platform::read_small_file(built, 1 << 24).value_or(""));
        return PythonWheel{dist, version, server.url("/files/" + file), testing::sha256_file(built)};
    }

    // Describes one install twice, as recipe and as source, so both halves have to agree on
    // module, function, arguments and wheels. The recipe id and main.version decide the target
    // directory, here fixture-server/0.1.0 under the tools root.
    static InstallPlan python_plan(const PythonWheel& main, std::vector<PythonWheel> deps,
                                   std::string module = "fixture_server.server") {
        PythonBackend backend{main.name, main.url, main.sha256, module, "main", {"--verbose"}, deps};
        ManagedInstallRecipe recipe{backend, "fixture-server", "Fixture Server", main.version, {core::Language::Cmake},
                                    "https://example.org/fixture-server", false};
        // The moves come last because the backend above copies deps and module; moving them
        // earlier would leave the recipe with empty values.
        PythonSource source{main, std::move(deps), std::move(module), "main", {"--verbose"}};
        return InstallPlan{std::move(recipe), std::move(source)};
    }
};

TEST_F(PythonInstall, InstallsWheelsIntoAVenvThatLaunchesAndUninstallsCleanly) {
    if (!platform::find_program("python3")) GTEST_SKIP() << "python3 is not installed";
    const PythonWheel main = serve_wheel("fixture_server", "0.1.0");
    const PythonWheel dep = serve_wheel("fixture_dep", "1.0.0");
    auto events = install(python_plan(main, {dep}));
    // Fatal on purpose: the std::get below throws if the last event is anything but Completed.
    ASSERT_EQ(testing::final_text(events), "completed");
    const fs::path dir = paths.tools / "fixture-server" / "0.1.0";
    const auto& done = std::get<install_event::Completed>(events.back());
    EXPECT_EQ(done.install_directory, dir);
    // The recorded command is relative and starts at "tools", while install_directory is the full
    // path. Turning it into something runnable is left to managed_language_launches, which is
    // given the paths for that.
    EXPECT_EQ(done.record.command, fs::path("tools/fixture-server/0.1.0/venv") / kVenvPython);
    EXPECT_EQ(done.record.languages, std::vector<std::string>{"cmake"});
    // The server starts through -c with an import of the entry point instead of a console script.
    // -I puts Python in isolated mode, so PYTHON* variables, user site-packages and the working
    // directory do not affect which module is imported. The recipe's own arguments follow the
    // code.
    EXPECT_EQ(done.record.args,
              (std::vector<ManagedLaunchArgument>{LiteralArgument{"-I"}, LiteralArgument{"-c"},
                                                  LiteralArgument{"from fixture_server.server import main; main()"},
                                                  LiteralArgument{"--verbose"}}));
    EXPECT_EQ(manifest().servers.at("fixture-server"), done.record);
    // The manifest phase has to stay last: an entry written before activation could name a
    // directory that is not in place yet.
    EXPECT_EQ(testing::phase_runs(events), (std::vector<InstallPhase>{InstallPhase::Downloading, InstallPhase::Installing,
                                                 InstallPhase::Activating, InstallPhase::PersistingManifest}));
    const std::string freeze = platform::read_small_file(dir / "pip-freeze.txt", 1 << 20).value_or("");
    // pip freeze writes "name @ file:" for a package installed from a local file, so this shows
    // that both packages came from the downloaded wheels and not from an index.
    EXPECT_NE(freeze.find("fixture_server @ file:"), std::string::npos) << freeze;
    EXPECT_NE(freeze.find("fixture_dep @ file:"), std::string::npos) << freeze;
    EXPECT_TRUE(fs::is_regular_file(dir / ".nembra-wheels" / "fixture_dep-1.0.0-py3-none-any.whl"));
    std::vector<std::string> versions;
    for (const auto& e : fs::directory_iterator(paths.tools / "fixture-server")) versions.push_back(e.path().filename().string());
    EXPECT_EQ(versions, std::vector<std::string>{"0.1.0"});  // no pending directory left

    // The manifest's launch runs the installed entry point with the venv's interpreter.
    auto launches = managed_language_launches(manifest(), paths);
    ASSERT_TRUE(launches) << launches.error().text();
    ASSERT_EQ(launches->size(), 1u);
    auto args = (*launches)[0].args;
    args.pop_back();  // "--verbose" is for the server, not this check
    const ProcessRunner runner;
    // Runs in the version directory with the arguments left after the pop, so the output can only
    // be what the wheel's main prints.
    auto ran = runner.run_contained_process({(*launches)[0].command, args, dir, {}}, new_install_cancel_flag());
    ASSERT_TRUE(ran) << ran.error().text();
    EXPECT_EQ(ran->standard_output, "served\n") << ran->standard_error;

    // An intact version is taken as it is: no download, no process, no event.
    auto [sender, receiver] = platform::make_channel<InstallEvent>();
    InstallCancelFlag cancel = new_install_cancel_flag();
    const ManagedInstallRecipe recipe = python_plan(main, {dep}).recipe;
    InstallJobContext job{recipe, sender, cancel};
    const ArtifactDownloader offline(core::HttpsClientSettings{});
    // Calls the installer directly instead of going through install(), because the returned
    // newly_installed flag and the job's own event channel are what is under test.
    auto again = install_python_recipe(paths, offline, runner, job,
                                       std::get<PythonSource>(python_plan(main, {dep}).source));
    ASSERT_TRUE(again) << again.error().text();
    EXPECT_FALSE(again->newly_installed);
    EXPECT_EQ(again->record, done.record);
    // The job was given the sending end of this channel, so an empty receiver means that no
    // progress was reported for the reused version.
    EXPECT_FALSE(receiver.pending());

    auto removed = uninstall("fixture-server");
    ASSERT_TRUE(std::holds_alternative<uninstall_event::Completed>(removed.back()));
    // The recipe's directory goes too, not just the 0.1.0 directory inside it.
    EXPECT_FALSE(fs::exists(paths.tools / "fixture-server"));
    EXPECT_EQ(testing::entries(paths.cache_root / "staging"), std::vector<std::string>{});
}

// The order of the steps matters. The first three installs must leave the recipe directory empty,
// and that is checked before the last part creates a version directory by hand.
TEST_F(PythonInstall, FailedStepsRemoveTheirPendingDirectory) {
    if (!platform::find_program("python3")) GTEST_SKIP() << "python3 is not installed";
    const PythonWheel main = serve_wheel("fixture_server", "0.1.0");
    const PythonWheel dep = serve_wheel("fixture_dep", "1.0.0");
    // The twin differs from dep in its package name alone. It keeps the URL, so both map to one
    // file name in the wheel directory and the second would overwrite the first.
    PythonWheel twin = dep;
    twin.name = "fixture-twin";

    // The entry point does not import: the check step fails with the interpreter's output.
    std::string text = testing::final_text(install(python_plan(main, {dep}, "fixture_server.absent")));
    EXPECT_TRUE(text.find("ModuleNotFoundError") != std::string::npos) << text;
    // Two wheels of one file name: refused before the second download.
    text = testing::final_text(install(python_plan(main, {dep, twin})));
    EXPECT_EQ(text, "duplicate Python wheel filename \"fixture_dep-1.0.0-py3-none-any.whl\"");
    // A tampered wheel fails its digest.
    PythonWheel bad = dep;
    // Keeps the 64-digit length of a SHA-256 value, so the comparison after the download is what
    // fails, and the message quotes the expected digest.
    bad.sha256 = std::string(64, '0');
    text = testing::final_text(install(python_plan(main, {bad})));
    EXPECT_TRUE(text.starts_with("SHA-256 verification failed: expected 000")) << text;
    // Covers the three failures together: neither a finished version nor a pending directory
    // remains. The manifest check after it shows that nothing was recorded either.
    EXPECT_EQ(testing::entries(paths.tools / "fixture-server"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(paths.manifest));

    // A version directory that lost its report fails every install of that version, untouched.
    fs::create_directories(paths.tools / "fixture-server" / "0.1.0" / ".nembra-wheels");
    // Placeholder files go where the installer keeps its wheels, named by the last segment of each
    // URL. With the interpreter file written below, pip-freeze.txt is the one piece of the three
    // left out.
    for (const auto* w : {&main, &dep})
        (void)platform::write_file_truncating(paths.tools / "fixture-server" / "0.1.0" / ".nembra-wheels" /
                                                  fs::path(w->url).filename(),
                                              "x");
    fs::create_directories(paths.tools / "fixture-server" / "0.1.0" / "venv" / "bin");
    (void)platform::write_file_truncating(paths.tools / "fixture-server" / "0.1.0" / "venv" / kVenvPython, "");
    text = testing::final_text(install(python_plan(main, {dep})));
    EXPECT_TRUE(text.starts_with("filesystem error at " + (paths.tools / "fixture-server" / "0.1.0" / "pip-freeze.txt").string()))
        << text;
    // The cleanup of failed steps must not reach a version directory that was there before the
    // install began.
    EXPECT_TRUE(fs::exists(paths.tools / "fixture-server" / "0.1.0" / "venv"));
}

// Fake interpreters that print what a probe would, found by absolute path.
TEST(PythonChoice, TakesTheFirstSupportedVersionAndExplainsWhenNoneIs) {
    nembra::testing::TempDir dir;
    // The probe and environment commands pass the launcher argument first.
    const PythonCandidate launcher{"py.exe", "-3.13"};
    EXPECT_EQ(build_venv_command(launcher, dir / "venv")->args,
              (std::vector<std::string>{"-3.13", "-I", "-m", "venv", "--copies", platform::path_text(dir / "venv")}));
    // The working directory is the parent of the environment, which exists already, while the
    // environment itself has yet to be created.
    EXPECT_EQ(build_venv_command(launcher, dir / "venv")->working_directory, dir.path());

    // The checks above compare command lines and run nothing, so they hold on Windows as well;
    // everything below starts scripts.
    if (fs::path::preferred_separator != '/')
        GTEST_SKIP() << "the stand-in Pythons are POSIX shell scripts, which Windows does not run";
    // Writes a script that ignores its arguments and just runs body, then sets the owner's execute
    // bit so that it can be started by path.
    auto script = [&](const std::string& name, const std::string& body) {
        const fs::path p = dir.write(name, "#!/bin/sh\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
        return PythonCandidate{p, std::nullopt};
    };
    const PythonCandidate missing{dir / "absent", std::nullopt};
    const PythonCandidate old = script("old", "echo 3.7.9");
    const PythonCandidate newer = script("newer", "echo 3.14.0");
    const PythonCandidate two = script("two", "echo 3.12");
    const PythonCandidate four = script("four", "echo 3.12.0.1");
    const PythonCandidate wide = script("wide", "echo 3.12.256");
    const PythonCandidate failing = script("failing", "exit 3");
    const PythonCandidate good = script("good", "printf '3.13.5\\n'");
    const ProcessRunner runner;
    const auto cancel = new_install_cancel_flag();
    const std::string d = dir.path().string() + "/";

    // The first acceptable candidate wins, not the newest: the absent one is passed over, 3.7.9 is
    // below 3.8, "3.12" lacks a patch number, and 3.13.5 is taken before newer is considered.
    auto chosen = choose_system_python(runner, {missing, old, two, good, newer}, dir.path(), cancel);
    ASSERT_TRUE(chosen) << chosen.error().text();
    EXPECT_EQ(*chosen, good);

    // Reasons are joined in candidate order. The absent interpreter gets no entry, since other
    // candidates were found. 3.12.256 has three parts but fails on the size of the last one, hence
    // its "numeric" wording.
    auto none = choose_system_python(runner, {missing, old, newer, two, four, wide, failing}, dir.path(), cancel);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().text(),
              "CMake Language Server requires a native system Python >=3.8,<3.14 to create its isolated virtual "
              "environment (" +
                  d + "old is Python 3.7.9; " + d + "newer is Python 3.14.0; " + d +
                  "two: Python version probe did not return major.minor.patch; " + d +
                  "four: Python version probe did not return major.minor.patch; " + d +
                  "wide: Python version probe did not return numeric major.minor.patch; " + d +
                  "failing exited with status 3)");

    // With no interpreter found at all, the message lists the paths tried instead of reasons.
    auto nothing = choose_system_python(runner, {missing, {dir / "gone", std::nullopt}}, dir.path(), cancel);
    ASSERT_FALSE(nothing);
    EXPECT_TRUE(nothing.error().text().ends_with("(tried " + d + "absent, " + d + "gone)")) << nothing.error().text();

    // Comes last because every probe above shares this flag. The candidate is one that was chosen
    // before, so the error can only come from the cancellation.
    cancel->store(true);
    EXPECT_EQ(choose_system_python(runner, {good}, dir.path(), cancel).error().text(), "managed install was cancelled");
}

TEST(PythonVersionComponent, AcceptsSmallDecimalNumbersOnly) {
    const std::string numeric = "Python version probe did not return numeric major.minor.patch";
    // An empty want means the part must be refused. 255 is the largest value taken and 256 the
    // first one too large; a leading plus and leading zeros are accepted, so "+7" and "007" both
    // give 7, while a sign without digits is not a number.
    const struct {
        std::optional<std::string_view> part;
        std::optional<int> want;
    } cases[] = {{"0", 0}, {"255", 255}, {"+7", 7}, {"007", 7}, {"256", {}}, {"", {}}, {"+", {}}, {"-1", {}},
                 {"x", {}}, {"1a", {}}, {"99999999999", {}}};
    for (const auto& c : cases) {
        auto got = parse_python_version_component(c.part);
        if (c.want) EXPECT_EQ(got.value_or(0), *c.want) << *c.part;
        else EXPECT_EQ(got.error(), numeric) << *c.part;
    }
    // A part that is absent, as the patch number is in "3.12", gets the message about the shape of
    // the version and not the one about numbers.
    EXPECT_EQ(parse_python_version_component(std::nullopt).error(),
              "Python version probe did not return major.minor.patch");
}

TEST(WheelPathFromUrl, TakesTheLastSegmentWhenItIsACanonicalWheelName) {
    const fs::path dir = "/w";
    // A canonical name has five hyphen-separated pieces, or six with a build number:
    // "a-1.0-1-py3-none-any" passes, three or seven pieces do not. A trailing slash, query and
    // fragment are dropped before the name is taken. The extension is matched by case, and "%2B"
    // is refused rather than decoded.
    const struct {
        std::string url;
        std::string want;  // a path, or the error
    } cases[] = {
        {"https://h/p/cmake_language_server-0.1.11-py3-none-any.whl",
         platform::path_text(dir / "cmake_language_server-0.1.11-py3-none-any.whl")},
        {"https://h/p/a-1.0-1-py3-none-any.whl/?q=1#f", platform::path_text(dir / "a-1.0-1-py3-none-any.whl")},
        {"https://h/", "Python wheel URL \"https://h/\" has no filename"},
        {"https://h/a%2B-1.0-py3-none-any.whl", "Python wheel URL \"https://h/a%2B-1.0-py3-none-any.whl\" has an unsafe filename"},
        {"https://h/a+b-1.0-py3-none-any.whl", "Python wheel URL \"https://h/a+b-1.0-py3-none-any.whl\" has an unsafe filename"},
        {"https://h/a-1.0-py3-none-any.WHL", "Python package \"pkg\" does not use a wheel URL"},
        {"https://h/a-1.0-py3.whl", "Python wheel filename \"a-1.0-py3.whl\" is not canonical"},
        {"https://h/a-1-2-3-4-5-6.whl", "Python wheel filename \"a-1-2-3-4-5-6.whl\" is not canonical"},
        {"https://h/..", "Python wheel URL \"https://h/..\" has no filename"},
    };
    for (const auto& c : cases) {
        auto got = wheel_path_from_url(dir, PythonWheel{"pkg", "1.0", c.url, ""});
        EXPECT_EQ(got ? platform::path_text(*got) : got.error().text(), c.want) << c.url;
    }
    // Compares only the start, up to the colon, so that the test does not depend on how the parser
    // words its reason.
    EXPECT_TRUE(wheel_path_from_url(dir, PythonWheel{"pkg", "1.0", "https://[bad/x.whl", ""})
                    .error()
                    .text()
                    .starts_with("invalid Python wheel URL \"https://[bad/x.whl\": "));
}

}  // namespace
}  // namespace nembra::app
