/*
 * Checks that a Claude API key handed to the provider ends up in the desktop's credential store
 * and nowhere else. One test runs against a private Secret Service and takes a key through
 * storing, reading back, replacing and removing, then searches the log entries and the state
 * directory for the key's text. The other takes the session bus away in a separate process and
 * expects reading and storing to report an access error. Store and remove operations answer
 * through a receiver, so the results are waited for, while the checks read the same key store
 * directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/src/ai/claude_provider.hpp"
#include "app/src/state/logging.hpp"
#include "app/tests/ai/secret_service_session.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::app::claude {
namespace {

using namespace std::chrono_literals;

// A timeout is recorded as a test failure, but the caller still gets an outcome. Its failure text
// is set, so a later check that no failure occurred fails too, and an empty optional is not
// dereferenced.
ClaudeCredentialOutcome wait_for(platform::Receiver<ClaudeCredentialOutcome>& receiver) {
    auto outcome = receiver.recv_for(30s);
    EXPECT_TRUE(outcome.has_value());
    return outcome.value_or(ClaudeCredentialOutcome{"no outcome", false});
}

// The stored key, "<none>", or the failure.
std::string read_back(ClaudeKeyStore& store) {
    auto read = store.read_claude_api_key();
    if (!read) return "error: " + read.error();
    return read->value_or("<none>");
}

// The settings just have to be enough to build a provider: the tests here send no request, so the
// loopback URL is not contacted.
std::unique_ptr<ClaudeProvider> keychain_provider() {
    return new_claude_provider(ClaudeSettings{"m", 1, "https://127.0.0.1:9/v1/messages", {}}, os_keychain_key_store(),
                               false);
}

// The session member is constructed before SetUp runs, so by then its start has been attempted. A
// skip here keeps the test body from running.
struct SecretService : ::testing::Test {
    app::testing::SecretServiceSession session;
    void SetUp() override {
        if (auto missing = app::testing::SecretServiceSession::missing_tool()) GTEST_SKIP() << *missing;
        if (!session.up()) GTEST_SKIP() << "the Secret Service (gnome-keyring in dbus-run-session) did not start";
    }
};

TEST_F(SecretService, TheKeyIsStoredReadBackReplacedAndRemovedAndNeverWrittenElsewhere) {
    nembra::testing::TempDir home;
    // The state directory moves under the temporary home before the test logs, so what gets
    // written there lies inside the tree searched at the end.
    platform::test_support::set_environment_variable("XDG_STATE_HOME", (home / "state").string());
    log_message(LogLevel::Info, "test", "the log is open");
    auto provider = keychain_provider();
    auto store = provider->key_store;
    EXPECT_EQ(read_back(*store), "<none>");

    // The surrounding whitespace is dropped before storing: this input reads back as
    // "sk-first-key".
    auto stored = spawn_claude_key_store(*provider, " \n sk-first-key\t\n");
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(wait_for(*stored).failure.has_value());
    // The status is read without polling, so it has to be updated before the outcome is delivered.
    EXPECT_EQ(provider->key_status->get(), ClaudeKeyStatus{key_status::Available{}});
    EXPECT_EQ(read_back(*store), "sk-first-key");

    auto replaced = spawn_claude_key_store(*provider, "sk-second-key");
    ASSERT_TRUE(replaced.has_value());
    EXPECT_FALSE(wait_for(*replaced).failure.has_value());
    EXPECT_EQ(read_back(*store), "sk-second-key");

    for (int round = 0; round < 2; ++round) {  // removing what is not there succeeds too
        auto removed = spawn_claude_key_remove(*provider);
        ASSERT_TRUE(removed.has_value());
        auto outcome = wait_for(*removed);
        EXPECT_FALSE(outcome.failure.has_value());
        EXPECT_TRUE(outcome.removed);
        EXPECT_EQ(provider->key_status->get(), ClaudeKeyStatus{key_status::Missing{}});
        EXPECT_EQ(read_back(*store), "<none>");
    }
    // A key that is blank after trimming is refused by the call itself, so there is no receiver to
    // wait on.
    EXPECT_EQ(spawn_claude_key_store(*provider, " \n ").error(), "Clipboard does not contain a Claude API key");

    for (const std::string key : {"sk-first-key", "sk-second-key"}) {
        for (const LogEntry& entry : log_entries_since(0).entries) EXPECT_EQ(entry.message.find(key), std::string::npos);
        for (const auto& file : std::filesystem::recursive_directory_iterator(home.path())) {
            if (!file.is_regular_file()) continue;
            std::ifstream in(file.path(), std::ios::binary);
            // The whole file goes into one string, so a key is found wherever it lies, in binary
            // content too.
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(bytes.find(key), std::string::npos) << file.path();
        }
    }
}

// Where no credential store runs, the error says so; nothing falls back to a file. The number of
// checks that failed, each said on the error stream.
int failures_without_a_bus() {
    nembra::testing::TempDir nowhere;
    platform::test_support::set_environment_variable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (nowhere / "no-bus").string());
    auto store = os_keychain_key_store();
    int failures = 0;
    const auto expect_access_error = [&](const char* what, const std::string& error) {
        if (error.starts_with("could not access the OS keychain: ")) return;
        std::fprintf(stderr, "%s: %s\n", what, error.c_str());
        ++failures;
    };
    auto read = store->read_claude_api_key();
    // An unexpected success becomes the text "succeeded", which lacks the prefix and so counts as
    // a failed check.
    expect_access_error("read", read ? std::string("succeeded") : read.error());
    auto stored = store->store_claude_api_key("sk-x");
    expect_access_error("store", stored ? std::string("succeeded") : stored.error());
    if (!std::filesystem::is_empty(nowhere.path())) {
        std::fprintf(stderr, "a file was written\n");
        ++failures;
    }
    std::fflush(stderr);
    return failures;
}

TEST(SecretServiceMissing, EveryOperationFailsWithTheAccessError) {
    // Paths are made of char on POSIX systems and wchar_t on Windows, which makes this a
    // compile-time platform test.
    if constexpr (!std::is_same_v<std::filesystem::path::value_type, char>)
        GTEST_SKIP() << "Windows' credential store is part of the system: no session bus to take away";
    // In a new process, not a fork of this one: the store keeps the bus connection an earlier test
    // opened for the rest of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code carries the result out of the child: 0 when no check failed, otherwise 1. The
    // empty pattern accepts whatever was printed on the error stream.
    EXPECT_EXIT(std::_Exit(failures_without_a_bus() == 0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace nembra::app::claude
