/*
 * Keeps a secret for each service and user pair in the desktop's Secret Service, through
 * libsecret's blocking calls. Reading, storing and removing each get a connection first, build the
 * same two attributes from the address, and then make one call. Errors come back tagged with the
 * step that failed, so a missing secret can be told apart from a failed read. GLib objects are
 * held by unique_ptr with the matching release function, which covers the early returns too.
 */
#include "platform/src/secret_store.hpp"

#include <libsecret/secret.h>

#include <memory>

#include "platform/src/lazy_library.hpp"

namespace nembra::platform {
namespace {

// Static, so the pointer handed to libsecret stays valid for the whole run. With
// SECRET_SCHEMA_NONE the schema name takes part in matching, so changing it would hide the secrets
// already stored.
const SecretSchema* schema() {
    static const SecretSchema s = {"io.nembra.Credential",
                                   SECRET_SCHEMA_NONE,
                                   {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

struct ErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
struct ObjectDeleter {
    void operator()(gpointer o) const { g_object_unref(o); }
};
struct AttributesDeleter {
    void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
struct ValueDeleter {
    void operator()(SecretValue* v) const { secret_value_unref(v); }
};

using Error = std::unique_ptr<GError, ErrorDeleter>;

// Takes ownership of raw, which may be null; the library's own error text is used then, or
// "unknown error" if that is empty too.
std::unexpected<SecretError> failed(SecretStep step, GError* raw) {
    Error error(raw);
    if (error) return std::unexpected(SecretError{step, error->message});
    const std::string why = libsecret_library().error();
    return std::unexpected(SecretError{step, why.empty() ? "unknown error" : why});
}

// The service connection, or the error that says why the store cannot be reached.
std::expected<std::unique_ptr<SecretService, ObjectDeleter>, SecretError> connect() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) return failed(SecretStep::Access, error);
    return std::unique_ptr<SecretService, ObjectDeleter>(service);
}

// The table owns its keys and values and releases them with g_free, so whatever is put in must be
// a GLib allocation. g_strndup also adds the terminator that a string_view may lack.
std::unique_ptr<GHashTable, AttributesDeleter> attributes(const SecretAddress& address) {
    GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    g_hash_table_insert(table, g_strdup("service"), g_strndup(address.service.data(), address.service.size()));
    g_hash_table_insert(table, g_strdup("user"), g_strndup(address.user.data(), address.user.size()));
    return std::unique_ptr<GHashTable, AttributesDeleter>(table);
}

}  // namespace

std::expected<std::optional<std::string>, SecretError> read_secret(const SecretAddress& address) {
    auto service = connect();
    if (!service) return std::unexpected(service.error());
    GError* error = nullptr;
    std::unique_ptr<SecretValue, ValueDeleter> value(
        secret_service_lookup_sync(service->get(), schema(), attributes(address).get(), nullptr, &error));
    if (error) return failed(SecretStep::Read, error);
    // A lookup that finds nothing gives null without an error, so an empty optional means there is
    // no such secret.
    if (!value) return std::optional<std::string>();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // The bytes belong to value, so they are copied out by length before it is released.
    return std::optional<std::string>(std::string(bytes, length));
}

std::expected<void, SecretError> store_secret(const SecretAddress& address, std::string_view secret,
                                              std::string_view label) {
    auto service = connect();
    if (!service) return std::unexpected(service.error());
    std::unique_ptr<SecretValue, ValueDeleter> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    // libsecret wants a terminated C string, which a string_view does not promise.
    const std::string label_text(label);
    GError* error = nullptr;
    if (!secret_service_store_sync(service->get(), schema(), attributes(address).get(), SECRET_COLLECTION_DEFAULT,
                                   label_text.c_str(), value.get(), nullptr, &error))
        return failed(SecretStep::Store, error);
    return {};
}

std::expected<void, SecretError> remove_secret(const SecretAddress& address) {
    auto service = connect();
    if (!service) return std::unexpected(service.error());
    GError* error = nullptr;
    // False with no error: there was nothing to remove.
    (void)secret_service_clear_sync(service->get(), schema(), attributes(address).get(), nullptr, &error);
    if (error) return failed(SecretStep::Remove, error);
    return {};
}

}  // namespace nembra::platform
