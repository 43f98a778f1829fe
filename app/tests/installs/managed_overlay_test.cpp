/*
 * Checks how a managed install manifest feeds into the configuration that load_config builds. The
 * fixture points the per-user directories at temporary ones, install() writes a manifest and the
 * files it names, and the fixture's tests load the configuration and compare commands, sources and
 * warnings. A configured command outranks a managed one, and a manifest that is refused leaves the
 * built-in entries in place.
 */
#include "app/src/config/managed.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/src/config/load.hpp"
#include "app/tests/user_dirs.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::TempDir;

// The per-user directories pointed at temporary ones for the length of a test.
class UserDirs : public ::testing::Test {
protected:
    nembra::testing::TemporaryUserDirs dirs;
    TempDir& config = dirs.config;
    TempDir& data = dirs.data;
    TempDir& cache = dirs.cache;
    // Members are initialised in declaration order, so dirs must stay first: the references bind
    // into it, and paths is built from two of them.
    ManagedLspPaths paths = managed_lsp_paths_under(data / "nembra", cache / "nembra");

    void SetUp() override {
        // A path's value_type is wchar_t on Windows and char on POSIX systems. Skipping in SetUp
        // also keeps the test body from running, so load_config does not read the real user's
        // files there.
        if constexpr (!std::is_same_v<fs::path::value_type, char>)
            GTEST_SKIP() << "Windows takes the per-user folders from its known folders, which no environment "
                            "variable points elsewhere";
    }

    void install(std::string_view manifest) {
        fs::create_directories(paths.runtimes / "node/bin");
        fs::create_directories(paths.tools / "bash/5.6.0");
        data.write("nembra/lsp/runtimes/node/bin/node", "");
        data.write("nembra/lsp/tools/bash/5.6.0/cli.js", "");
        data.write("nembra/lsp/manifest.toml", manifest);
    }
};

// The bash entry names a language and so lands in lsp_servers; the copilot entry names none and
// fills the copilot fields instead. A managed_path value is joined to the install root, while a
// literal such as "start" is passed as it stands.
constexpr std::string_view kInstalled = R"(schema_version = 1

[servers.bash-language-server]
version = "5.6.0"
languages = ["bash"]
command = "runtimes/node/bin/node"

[[servers.bash-language-server.args]]
kind = "managed_path"
value = "tools/bash/5.6.0/cli.js"

[[servers.bash-language-server.args]]
kind = "literal"
value = "start"

[servers.copilot-language-server]
version = "1.0.0"
languages = []
command = "runtimes/node/bin/node"
args = [{ kind = "literal", value = "--stdio" }]
)";

TEST_F(UserDirs, InstalledServerBecomesTheLaunchCommand) {
    // Stops the test if the redirection did not take effect, since load_config would then read
    // another manifest than the one written below.
    ASSERT_EQ(managed_lsp_paths(), paths);
    install(kInstalled);
    Config c = load_config();
    EXPECT_TRUE(c.warnings.empty()) << c.warnings.front();
    const std::string node = (paths.runtimes / "node/bin/node").string();
    const auto& bash = c.lsp_servers.at(core::Language::Bash);
    EXPECT_EQ(bash.command, node);
    EXPECT_EQ(bash.args, (std::vector<std::string>{(paths.tools / "bash/5.6.0/cli.js").string(), "start"}));
    EXPECT_EQ(bash.source, core::ServerLaunchSource(core::launch_source::Managed{"bash-language-server", "5.6.0"}));
    EXPECT_EQ(c.copilot_command, node);
    EXPECT_EQ(c.copilot_args, std::vector<std::string>{"--stdio"});
    EXPECT_TRUE(c.copilot_managed);
}

TEST_F(UserDirs, ConfiguredServerAndCopilotStayOverTheManagedOnes) {
    install(kInstalled);
    config.write("nembra/config.toml", "");
    fs::create_directories(config / "nembra");
    config.write("nembra/config.toml", "[lsp.bash]\ncommand = \"my-bash-ls\"\n[copilot]\ncommand = \"my-copilot\"\n");
    Config c = load_config();
    EXPECT_EQ(c.lsp_servers.at(core::Language::Bash).command, "my-bash-ls");
    EXPECT_EQ(c.copilot_command, "my-copilot");
    EXPECT_FALSE(c.copilot_managed);
}

TEST_F(UserDirs, ManifestProblemsAreWarningsAndTheDefaultsStay) {
    install("schema_version = 2\n");
    Config c = load_config();
    const std::string text = "invalid managed install manifest: schema version 2 is unsupported (expected 1)";
    // One load is expected to report the unsupported version twice, while the escaping command
    // below is expected once.
    EXPECT_EQ(c.warnings, (std::vector<std::string>{text, text}));
    EXPECT_EQ(c.lsp_servers.at(core::Language::Bash).source, core::ServerLaunchSource(core::launch_source::BuiltIn{}));
    EXPECT_FALSE(c.copilot_managed);

    install("schema_version = 1\n[servers.x]\nversion = '1.0.0'\nlanguages = ['bash']\ncommand = '../escape'\n");
    c = load_config();
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_EQ(c.warnings[0], "invalid managed install manifest: command ../escape must be a non-empty relative path "
                             "without parent traversal");
}

TEST(ManagedOverlay, NoPathsOrNoManifestAddNothing) {
    auto none = load_managed_overlay(std::nullopt);
    EXPECT_TRUE(none.languages.empty() && !none.copilot && none.warnings.empty());
    TempDir empty;
    // The directory exists but holds no manifest, which counts as nothing installed and not as a
    // problem.
    auto missing = load_managed_overlay(managed_lsp_paths_under(empty.path(), empty.path()));
    EXPECT_TRUE(missing.languages.empty() && !missing.copilot && missing.warnings.empty());
}

}  // namespace
}  // namespace nembra::app
