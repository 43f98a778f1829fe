#pragma once
// An editor on the real run loop whose C++ buffer is served by the scriptable fake language
// server (tests/language_servers/fake_lsp_server.cpp), typed at as a user types.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/lsp/file_uri.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/tests/lsp/lsp_test_support.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {

using core::testing::eventually;
using core::testing::fake_server;

inline constexpr std::string_view kIncremental = R"({"textDocumentSync":{"change":2,"save":true}})";

struct ServedEditor {
    nembra::testing::TempDir dir;
    std::unique_ptr<Editor> editor;

    // "{dir}" in an argument stands for the directory the buffer's file is written to, and
    // "{dir_uri}" for its file URI.
    ServedEditor(std::vector<std::string> server_args, std::string_view text, std::string_view name = "main.cpp") {
        const std::string dir_text = platform::path_text(dir.path());
        const std::string dir_uri = core::file_uri_from_path(dir.path());
        for (std::string& arg : server_args) {
            for (std::size_t at; (at = arg.find("{dir}")) != std::string::npos;) arg.replace(at, 5, dir_text);
            for (std::size_t at; (at = arg.find("{dir_uri}")) != std::string::npos;) arg.replace(at, 9, dir_uri);
        }
        RunLoopStartup startup = startup_with(text);
        startup.buffer.path = dir.write(std::string(name), text);
        startup.config.lsp_servers = {
            {core::Language::Cpp, LspServerConfig{fake_server(), std::move(server_args), core::launch_source::UserOverride{}}}};
        editor = std::make_unique<Editor>(std::move(startup));
    }
    ~ServedEditor() { type(":q!\r"); }

    const core::LspManager& manager() const { return editor->state->lsp->manager(); }
    // The fake server publishes the text it holds as the message of one diagnostic.
    std::string server_text() const {
        const auto* list = core::buffer_diagnostics(manager(), editor->buffer().id());
        return list && !list->empty() ? list->front().message : "(nothing published)";
    }
    std::string failure() const {
        auto it = manager().connections.find(core::Language::Cpp);
        const auto* failed = it == manager().connections.end() ? nullptr : std::get_if<core::LspFailed>(&it->second);
        return failed ? failed->message : "";
    }
    // Types the keys as characters, a whole UTF-8 sequence each; ESC and CR are Escape and Enter.
    void type(std::string_view keys) {
        std::vector<tui::InputEvent> events;
        for (size_t i = 0; i < keys.size();) {
            auto c = static_cast<unsigned char>(keys[i]);
            size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            char32_t cp = n == 1 ? c : c & (0x7f >> n);
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(keys[i + k]) & 0x3f);
            events.emplace_back(c == 0x1b   ? KeyEvent::key(KeyCode::Esc)
                                : c == '\r' ? KeyEvent::key(KeyCode::Enter)
                                             : KeyEvent::chr(cp));
            i += n;
        }
        editor->feed(std::move(events));
    }
    void key(KeyEvent event) { editor->feed({std::move(event)}); }
    void ctrl_space() { key(KeyEvent::chr(U' ', modifier::Control)); }
    bool turns_until(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
        return eventually(
            [&] {
                editor->turn();
                return done();
            },
            bound);
    }
};

}  // namespace nembra::app
