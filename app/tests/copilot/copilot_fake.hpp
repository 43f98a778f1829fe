#pragma once
// The scripted language server of the client tests (tests/language_servers/fake_lsp_server.cpp)
// standing in for the Copilot server: a launcher for it, and the messages it received, read
// back from its log.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/src/copilot/copilot_messages.hpp"
#include "app/src/services/copilot_client.hpp"
#include "core/tests/lsp/lsp_test_support.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app::testing {

using nlohmann::json;

// A checkStatus reply that signs the account in, for tests about what comes after.
inline json signed_in_script() {
    return json{{"checkStatus", json::array({json{{"result", {{"status", "OK"}, {"user", "octocat"}}}}})}};
}

struct FakeCopilot {
    nembra::testing::TempDir dir;
    std::filesystem::path log = dir / "messages.jsonl";

    CopilotLaunch launch(const json& script = signed_in_script(), std::string_view mode = "normal") const {
        return CopilotLaunch{core::testing::fake_server(),
                             {std::string(mode), R"({"textDocumentSync":2})", script.dump(), "", platform::path_text(log)},
                             true,
                             false};
    }
    // Every message the server received, in order. A last line without its newline is still
    // being written (a long message reaches the file in several writes) and is left for later.
    std::vector<json> received() const {
        std::vector<json> out;
        const std::string text = nembra::testing::read_file(log);
        std::string_view rest = text;
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
            if (end > 0) out.push_back(json::parse(rest.substr(0, end)));
        return out;
    }
    // The methods of the messages received (an empty text for a response).
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const json& m : received()) out.push_back(m.value("method", ""));
        return out;
    }
    std::vector<json> with_method(std::string_view method) const {
        std::vector<json> out;
        for (const json& m : received())
            if (m.value("method", "") == method) out.push_back(m);
        return out;
    }
    // The response the server received for its request `id`, or null.
    json response_to(const json& id) const {
        for (const json& m : received())
            if (!m.contains("method") && m.value("id", json()) == id) return m;
        return nullptr;
    }
    bool eventually_received(const std::function<bool(const FakeCopilot&)>& done) const {
        return core::testing::eventually([&] { return done(*this); });
    }
};

// Pumps the client (as the run loop does each turn) until `done` holds.
inline bool pump_until(CopilotClient& client, std::span<const core::Buffer> buffers, core::BufferId focused,
                       const std::function<bool()>& done,
                       std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
    return core::testing::eventually([&] {
        handle_copilot_messages(client, buffers, focused, now);
        return done();
    });
}

inline bool is_running(const CopilotClient& client) {
    return std::holds_alternative<copilot_connection::Running>(client.connection);
}

}  // namespace nembra::app::testing
