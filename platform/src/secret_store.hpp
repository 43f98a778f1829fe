#pragma once
// One secret text in the desktop's credential store (Windows: the Credential Manager; Linux: the
// Secret Service over D-Bus, through libsecret), addressed by a service name and a user name.
// There is no fallback: where no credential store runs, every call fails with the store's own
// error text.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nembra::platform {

struct SecretAddress {
    std::string service;
    std::string user;
};

enum class SecretStep { Access, Read, Store, Remove };

// The failing step and the store's error text.
struct SecretError {
    SecretStep step;
    std::string text;
};

// Each call connects anew and blocks on the store: for worker threads only.
std::expected<std::optional<std::string>, SecretError> read_secret(const SecretAddress& address);
// Creates or replaces the secret.
std::expected<void, SecretError> store_secret(const SecretAddress& address, std::string_view secret,
                                              std::string_view label);
// A secret that is not there counts as removed.
std::expected<void, SecretError> remove_secret(const SecretAddress& address);

}  // namespace nembra::platform
