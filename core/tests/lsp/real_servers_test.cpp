// The client against real language servers: the server's view of an incrementally edited
// document must match the buffer, which shows in where it reports an error. The buffers use
// CR LF line endings and non-ASCII text before the error, so lines and UTF-16 columns must
// agree on both sides.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/src/lsp/manager.hpp"
#include "core/src/lsp/wire_position.hpp"
#include "core/tests/lsp/lsp_test_support.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::core {
namespace {

using testing::eventually;

// What a test needs to start one server: the program, its arguments, and the language and file
// extension that route a document to it.
struct RealServer {
    Language language;
    std::string extension;
    std::string command;
    std::vector<std::string> args;
    std::string language_id;
};

// Returns nothing when the program isn't found, which the test turns into a skip rather than a
// failure.
std::optional<RealServer> clangd() {
    auto found = platform::find_program("clangd-16");
    if (!found) return std::nullopt;
    return RealServer{Language::Cpp, ".cpp", found->string(), {"--log=error"}, "cpp"};
}

std::optional<RealServer> basedpyright() {
    std::filesystem::path bin =
        std::filesystem::path(NEMBRA_SOURCE_DIR) / "tests/language_servers/node_modules/.bin/basedpyright-langserver";
    // The launcher script and node must both be present; with either one absent the test is
    // skipped.
    if (!std::filesystem::exists(bin) || !platform::find_program("node")) return std::nullopt;
    return RealServer{Language::Python, ".py", bin.string(), {"--stdio"}, "python"};
}

// Types `text` at `at` a few characters per turn, as a user would.
void type_text(LspManager& manager, std::vector<Buffer>& buffers, uint64_t at, std::string_view text,
               std::optional<std::string>& status) {
    // Each turn inserts one whole UTF-8 character: n starts at 1 and grows over continuation bytes
    // (10xxxxxx), so é goes in as 2 bytes and the emoji as 4. Cutting inside a character would put
    // invalid UTF-8 in the buffer between syncs.
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
        if (i + n < text.size() && n == 1 && text[i] == '\r') ++n;  // CR LF in one keystroke
        // The i bytes typed so far already sit after `at`, so the next piece belongs at `at + i`.
        // Syncing after each insertion gives the server a run of small edits instead of one large
        // one.
        buffers[0].replace_text_range(ByteOffset{at + i}, ByteOffset{at + i}, text.substr(i, n));
        i += n;
        lsp_connection_pump(manager, buffers, status);
        sync_lsp_documents(manager, buffers, std::chrono::steady_clock::now());
    }
}

// True when a diagnostic names the identifier and its start, converted to a byte offset in our
// buffer, lands exactly on that identifier. The message alone would not show that both sides agree
// on the position. Before any diagnostics have arrived the list is null and the answer is false.
bool reports_undefined_name_at(const LspManager& manager, const Buffer& buffer, std::string_view name) {
    const auto* list = buffer_diagnostics(manager, buffer.id());
    if (!list) return false;
    bool plain = manager.documents.at(buffer.id()).wire.plain();
    return std::any_of(list->begin(), list->end(), [&](const Diagnostic& d) {
        if (d.message.find(name) == std::string::npos) return false;
        uint64_t at = lsp_wire_position_to_byte(buffer, d.range.start, plain);
        // The end is clamped to the buffer length, because a diagnostic near the end of the text
        // could otherwise ask for a range past it.
        return buffer.text_range(ByteOffset{at}, ByteOffset{std::min(at + name.size(), buffer.len_bytes())}) == name;
    });
}

void check_server(const RealServer& server, std::string_view initial, std::string_view typed_line) {
    nembra::testing::TempDir dir;
    std::filesystem::path file = dir.write("main" + server.extension, initial);
    Language language = server.language;
    std::string extension = server.extension;
    // Declared before the manager, whose log callback holds a reference to it, so it is destroyed
    // after the manager.
    std::vector<std::pair<LspLogLevel, std::string>> log;
    LspManager manager = new_lsp_manager(
        LspServerMap{{language, LspServerConfig{server.command, server.args, server.language_id, server.language_id}}},
        [=](const std::filesystem::path& p) { return p.extension() == extension ? language : Language::PlainText; },
        [&](LspLogLevel level, std::string text) { log.emplace_back(level, std::move(text)); });
    std::vector<Buffer> buffers;
    buffers.emplace_back(initial);
    buffers[0].path = file;
    std::optional<std::string> status;
    // Each turn takes in server messages, sends pending edits and then tests the condition, for up
    // to 90 seconds per wait.
    auto pump_until = [&](const std::function<bool()>& done) {
        return eventually([&] {
            lsp_connection_pump(manager, buffers, status);
            sync_lsp_documents(manager, buffers, std::chrono::steady_clock::now());
            return done();
        }, std::chrono::seconds(90));
    };

    // An empty list is enough here: it shows that the server has answered for the initial text
    // before typing starts.
    ASSERT_TRUE(pump_until([&] { return buffer_diagnostics(manager, buffers[0].id()) != nullptr; }))
        << status.value_or("no status");
    EXPECT_FALSE(status) << *status;

    ByteOffset line_start = buffers[0].line_to_byte(LineIndex{1});
    type_text(manager, buffers, line_start.value(), typed_line, status);
    EXPECT_TRUE(pump_until([&] { return reports_undefined_name_at(manager, buffers[0], "undefined_name"); }))
        << buffers[0].text().to_string();

    // Deleting the line again clears the error.
    buffers[0].replace_text_range(line_start, line_start + typed_line.size(), "");
    EXPECT_TRUE(pump_until([&] { return !reports_undefined_name_at(manager, buffers[0], "undefined_name"); }));
    EXPECT_FALSE(status) << *status;
    shutdown_language_servers(manager);
}

TEST(RealLanguageServers, ClangdFollowsIncrementalEdits) {
    auto server = clangd();
    if (!server) GTEST_SKIP() << "clangd-16 is not installed (scripts/setup installs it)";
    // The é and the emoji take 6 bytes but 3 UTF-16 units, so undefined_name starts at byte 36 of
    // its line and at UTF-16 column 33. A mix-up of the two units would miss the name.
    check_server(*server, "int main() {\r\n  return 0;\r\n}\r\n",
                 "  const char* s = \"\xc3\xa9\xf0\x9f\x98\x80\"; int y = undefined_name;\r\n");
}

TEST(RealLanguageServers, BasedpyrightFollowsIncrementalEdits) {
    auto server = basedpyright();
    if (!server) GTEST_SKIP() << "basedpyright is not installed (scripts/setup installs it with npm ci)";
    // Here undefined_name starts at byte 20 of its line, UTF-16 column 17.
    check_server(*server, "x = 1\r\ny = 2\r\n", "s = '\xc3\xa9\xf0\x9f\x98\x80'; print(undefined_name)\r\n");
}

}  // namespace
}  // namespace nembra::core
