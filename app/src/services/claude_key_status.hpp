#pragma once
// What is known of the Claude API key and the model asked, as the Claude provider reports it:
// the Health screen shows it without needing the provider itself.

#include <string>
#include <variant>

namespace nembra::app::claude {

namespace key_status {
struct Checking {
    friend bool operator==(const Checking&, const Checking&) = default;
};
struct Available {
    friend bool operator==(const Available&, const Available&) = default;
};
struct Missing {
    friend bool operator==(const Missing&, const Missing&) = default;
};
struct Failed {
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
};
}  // namespace key_status

// What is known about the stored key.
using ClaudeKeyStatus = std::variant<key_status::Checking, key_status::Available, key_status::Missing,
                                     key_status::Failed>;

// The model and a copy of the key status, for the Health screen.
struct ClaudeKeyReport {
    std::string model;
    ClaudeKeyStatus status;
};

}  // namespace nembra::app::claude
