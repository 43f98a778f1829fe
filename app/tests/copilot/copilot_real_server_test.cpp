// The real GitHub Copilot language server, installed from the npm registry at the version the
// managed-install catalogue pins: it starts, initializes and, with nobody signed in (no sign-in
// can happen here), reports the account signed out through the status and the completion path.

#include <gtest/gtest.h>

#include "app/src/copilot/copilot_messages.hpp"
#include "app/src/editor/copilot_completion.hpp"
#include "app/src/installs/recipes.hpp"
#include "app/tests/copilot/copilot_fake.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One npm installation serves the whole suite: SetUpTestSuite fills the static members once and
// the test reads them. A setup step that fails leaves its reason in skip_reason, which SetUp turns
// into a skip, so a machine without npm, node or a network reports the test as skipped, not
// failed.
class RealCopilotServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        install_dir = std::make_unique<nembra::testing::TempDir>();
        const ManagedInstallRecipe& recipe = managed_global_service_recipe();
        const auto& npm_backend = std::get<NpmBackend>(recipe.backend);
        const NpmTarball& package = npm_backend.tarballs.front();
        const auto npm = platform::find_program("npm");
        // A missing node becomes an empty path, which the check below treats like a missing npm.
        node = platform::find_program("node").value_or("");
        if (!npm || node.empty()) {
            skip_reason = "npm or node is not installed";
            return;
        }
        platform::HelperRequest request;
        request.program = *npm;
        // The --prefix option makes npm install under the temporary directory, where the entry
        // script is looked for afterwards, and --ignore-scripts keeps package lifecycle scripts
        // from running.
        request.args = {"install", "--prefix", install_dir->path().string(), "--no-save", "--ignore-scripts",
                        "--no-audit", "--no-fund", "--loglevel=error", package.name + "@" + package.version};
        request.time_limit = 600s;
        auto done = platform::run_helper(request);
        entry = install_dir->path() / npm_backend.entry_script;
        // Three outcomes count as a failed installation: the helper gave no result, npm exited
        // non-zero, or npm succeeded but the recipe's entry script is not there. The result is
        // tested first because the exit code can be read only if there is one.
        if (!done || done->exit_code != 0 || !fs::is_regular_file(entry))
            skip_reason = package.name + "@" + package.version + " could not be installed from the npm registry: " +
                          (done ? done->error_output : done.error().text());
    }
    static void TearDownTestSuite() { install_dir.reset(); }
    void SetUp() override {
        if (!skip_reason.empty()) GTEST_SKIP() << skip_reason;
    }

    static inline std::unique_ptr<nembra::testing::TempDir> install_dir;
    static inline std::string skip_reason;
    static inline fs::path node;
    static inline fs::path entry;
};

TEST_F(RealCopilotServer, StartsInitializesAndReportsTheAccountSignedOut) {
    nembra::testing::TempDir home, project;
    core::Buffer file = core::buffer_from_text("def add(a, b):\n    return\n");
    file.path = project.write("main.py", "def add(a, b):\n    return\n");
    file.set_buffer_language(core::Language::Python);
    std::vector<core::Buffer> buffers;
    buffers.push_back(std::move(file));

    // The server keeps its account and caches under the home directory: a private one here.
    core::LspClientOptions options;
    // The three token variables get no value, so a token set in the environment of the test run
    // does not sign the server in and spoil the signed-out expectation.
    options.environment_changes = {{"HOME", home.path().string()},
                                   {"XDG_CONFIG_HOME", (home / "config").string()},
                                   {"XDG_CACHE_HOME", (home / "cache").string()},
                                   {"XDG_STATE_HOME", (home / "state").string()},
                                   {"XDG_DATA_HOME", (home / "data").string()},
                                   {"GH_TOKEN", std::nullopt},
                                   {"GITHUB_TOKEN", std::nullopt},
                                   {"GH_COPILOT_TOKEN", std::nullopt}};
    CopilotClient client =
        start_copilot_server(CopilotLaunch{node.string(), {entry.string(), "--stdio"}, true, false}, project.path(),
                             std::move(options));
    // The lambda is evaluated only when the assertion fails, and then prints why the start failed.
    ASSERT_TRUE(std::holds_alternative<copilot_connection::Starting>(client.connection)) << [&] {
        const auto* failed = std::get_if<copilot_connection::Failed>(&client.connection);
        return failed ? failed->message : std::string();
    }();

    // Each poll handles the messages that have arrived and then asks for three things: the
    // connection has left Starting, the sign-in check has ended and a status message is there. A
    // failed connection leaves Starting too, so the expectations below still have to tell Running
    // from Failed.
    const bool settled = core::testing::eventually(
        [&] {
            handle_copilot_messages(client, buffers, buffers[0].id(), std::chrono::steady_clock::now());
            return !std::holds_alternative<copilot_connection::Starting>(client.connection) &&
                   !std::holds_alternative<copilot_sign_in::Checking>(client.sign_in) && client.status_message;
        },
        120s);
    // Taken before the assertion so that a timeout can print the last status.
    const CopilotStatus status = copilot_status_snapshot(client);
    ASSERT_TRUE(settled) << "status " << status.message.value_or("(none)");
    EXPECT_EQ(status.connection, CopilotStatusConnection(copilot_status::Running{}));
    EXPECT_EQ(status.sign_in, CopilotSignInState(copilot_sign_in::SignedOut{}));
    EXPECT_FALSE(status.message->empty());
    EXPECT_EQ(client.documents.size(), 1u) << "the file is open on the server";

    const core::LspPosition at = buffers[0].byte_to_lsp_position(core::ByteOffset{buffers[0].len_bytes()});
    auto refused = request_copilot_inline_completion(client, buffers[0].id(), buffers[0].version(), at, 4, true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Copilot is signed out; use :health to sign in");

    const auto start = std::chrono::steady_clock::now();
    // The client is given away here, so nothing may use it afterwards; the time limit catches a
    // shutdown that hangs.
    shutdown_copilot_server(std::move(client));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

}  // namespace
}  // namespace nembra::app
