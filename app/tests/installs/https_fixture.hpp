#pragma once
// The local HTTPS server of the download tests (https_fixture_server.py) on 127.0.0.1, with a
// certificate authority of its own that the client is told to trust. The server ends when the
// fixture is destroyed.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/tests/helper_process.hpp"
#include "core/src/installs/https_get.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app::testing {

class HttpsFixture {
public:
    // Nothing when python3 or openssl is missing, or the server did not come up.
    static std::optional<std::string> missing_tool() {
        for (auto tool : {"python3", "openssl"})
            if (!platform::find_program(tool)) return std::string(tool) + " is not installed";
        return std::nullopt;
    }

    HttpsFixture() {
        auto started = start_helper(
            "python3",
            {std::string(NEMBRA_SOURCE_DIR) + "/app/tests/installs/https_fixture_server.py", state_.path().string()},
            state_ / "port");
        server_ = std::move(started.process);
        if (started.ready_text) port_ = std::stoi(*started.ready_text);
    }

    bool up() const { return port_.has_value(); }
    std::string url(std::string_view path) const {
        return "https://127.0.0.1:" + std::to_string(port_.value_or(0)) + std::string(path);
    }
    std::filesystem::path ca_file() const { return state_ / "ca.pem"; }
    // Files served under /files/.
    std::filesystem::path serve(std::string_view name, std::string_view bytes) const {
        return state_.write("files/" + std::string(name), bytes);
    }
    // The N-th POST the server took (from 1), as it recorded it; nothing when there was none.
    std::optional<std::string> recorded_request(int n) const {
        auto text = platform::read_small_file(state_ / "requests" / (std::to_string(n) + ".json"), 1 << 22);
        if (!text) return std::nullopt;
        return std::move(*text);
    }
    core::HttpsClientSettings client_settings(std::chrono::milliseconds total = std::chrono::seconds(20)) const {
        core::HttpsClientSettings s;
        s.connect_timeout = std::chrono::seconds(5);
        s.total_timeout = total;
        s.trusted_ca_file = ca_file();
        return s;
    }

private:
    nembra::testing::TempDir state_;
    std::optional<platform::ChildProcess> server_;
    std::optional<int> port_;
};

}  // namespace nembra::app::testing
