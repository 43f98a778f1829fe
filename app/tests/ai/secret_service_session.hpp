#pragma once
// A private Secret Service for one test: gnome-keyring inside dbus-run-session, with a login
// keyring of its own, and this process pointed at that bus. Everything ends with the fixture.

#include <cstdlib>
#include <optional>
#include <string>

#include "core/tests/temp_dir.hpp"
#include "app/tests/helper_process.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::app::testing {

class SecretServiceSession {
public:
    // Why the session cannot be had here, or nothing.
    static std::optional<std::string> missing_tool() {
        for (auto tool : {"dbus-run-session", "dbus-send", "gnome-keyring-daemon"})
            if (!platform::find_program(tool)) return std::string(tool) + " is not installed";
        return std::nullopt;
    }

    SecretServiceSession() {
        auto started = start_helper("dbus-run-session",
                                    {"--", "/bin/sh",
                                     std::string(NEMBRA_SOURCE_DIR) + "/app/tests/ai/secret_service_session.sh",
                                     state_.path().string()},
                                    state_ / "address");
        session_ = std::move(started.process);
        address_ = std::move(started.ready_text);
        if (address_) platform::test_support::set_environment_variable("DBUS_SESSION_BUS_ADDRESS", *address_);
    }
    ~SecretServiceSession() {
        if (session_) session_->kill_group();
    }

    bool up() const { return address_.has_value(); }

private:
    nembra::testing::TempDir state_;
    std::optional<platform::ChildProcess> session_;
    std::optional<std::string> address_;
};

}  // namespace nembra::app::testing
