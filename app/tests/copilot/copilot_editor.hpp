#pragma once
// An editor on the real run loop, on a Python file, whose Copilot server is the scripted one.

#include <functional>
#include <memory>
#include <string_view>

#include "app/tests/copilot/copilot_fake.hpp"
#include "app/tests/loop/editor_fixture.hpp"

namespace nembra::app::testing {

struct CopilotEditor {
    FakeCopilot fake;
    std::unique_ptr<Editor> editor;

    CopilotEditor(std::string_view text, const json& script, platform::ConsoleSize size = {60, 12}) {
        RunLoopStartup startup = startup_with(text);
        startup.buffer.path = fake.dir.write("main.py", text);
        startup.launch_directory = fake.dir.path();
        const CopilotLaunch launch = fake.launch(script);
        startup.config.copilot_enabled = true;
        startup.config.copilot_command = launch.command;
        startup.config.copilot_args = launch.args;
        startup.config.completion_buffer_tokens = false;
        startup.config.completion_paths = false;
        editor = std::make_unique<Editor>(std::move(startup), size);
        // Started, the account checked, the file open on the server.
        EXPECT_TRUE(turns_until([&] { return !client().documents.empty() && !client().check_status_request; }));
    }
    ~CopilotEditor() {
        editor->type(":q!");
        key(KeyEvent::key(KeyCode::Enter));
    }
    CopilotClient& client() { return *editor->state->copilot; }
    bool turns_until(const std::function<bool()>& done) {
        return core::testing::eventually([&] {
            editor->turn();
            return done();
        });
    }
    // Turns until the server has received what `done` looks for.
    bool received(const std::function<bool(const FakeCopilot&)>& done) {
        return turns_until([&] { return done(fake); });
    }
    void key(KeyEvent k) { editor->feed({std::move(k)}); }
    void ctrl_space() { key(KeyEvent::chr(U' ', modifier::Control)); }
    const std::optional<CompletionMenu>& menu() { return editor->state->completion->menu; }
    std::string status() { return editor->state->status_message.value_or(""); }
    // The server sends these requests or notifications of its own.
    void server_sends(const json& messages) {
        auto* running = std::get_if<copilot_connection::Running>(&client().connection);
        ASSERT_TRUE(running);
        core::send_lsp_request(running->client, "test/ask", messages);
    }
};

inline json server_request(const json& id, std::string_view method, json params = json::object()) {
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", std::string(method)}, {"params", std::move(params)}};
}

}  // namespace nembra::app::testing
