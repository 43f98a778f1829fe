// libsecret, and the GLib functions the credential store calls through it, opened when a
// credential is first read or written.
#include <libsecret/secret.h>

#include "platform/src/posix/libraries/forward.hpp"

// Binds the libsecret and GLib calls the credential store makes to one lazily opened library
// object, so the g_ functions are reached through the libsecret handle too, although GLib and
// GObject define them. Each entry gives the library, a plain value of the return type (nullptr,
// FALSE, 0 or void()), the return type, the function name, its parameters and the arguments to
// pass on. The parameter and argument lists must keep the same names in the same order, and the
// signature must match the one in the libsecret or GLib headers. In libsecret's own API, a null
// lookup result with no error set means no match.
NEMBRA_LAZY_LIBRARY(libsecret_library, "libsecret-1.so.0")

NEMBRA_FORWARD(libsecret_library, void(), void, g_error_free, (GError* error), (error))
NEMBRA_FORWARD(libsecret_library, void(), void, g_free, (gpointer mem), (mem))
NEMBRA_FORWARD(libsecret_library, FALSE, gboolean, g_hash_table_insert,
               (GHashTable* hash_table, gpointer key, gpointer value), (hash_table, key, value))
NEMBRA_FORWARD(libsecret_library, nullptr, GHashTable*, g_hash_table_new_full,
               (GHashFunc hash_func, GEqualFunc key_equal_func, GDestroyNotify key_destroy_func,
                GDestroyNotify value_destroy_func),
               (hash_func, key_equal_func, key_destroy_func, value_destroy_func))
NEMBRA_FORWARD(libsecret_library, void(), void, g_hash_table_unref, (GHashTable* hash_table), (hash_table))
NEMBRA_FORWARD(libsecret_library, void(), void, g_object_unref, (gpointer object), (object))
NEMBRA_FORWARD(libsecret_library, FALSE, gboolean, g_str_equal, (gconstpointer v1, gconstpointer v2), (v1, v2))
NEMBRA_FORWARD(libsecret_library, 0, guint, g_str_hash, (gconstpointer v), (v))
NEMBRA_FORWARD(libsecret_library, nullptr, gchar*, g_strdup, (const gchar* str), (str))
NEMBRA_FORWARD(libsecret_library, nullptr, gchar*, g_strndup, (const gchar* str, gsize n), (str, n))
NEMBRA_FORWARD(libsecret_library, FALSE, gboolean, secret_service_clear_sync,
               (SecretService* service, const SecretSchema* schema, GHashTable* attributes, GCancellable* cancellable,
                GError** error),
               (service, schema, attributes, cancellable, error))
NEMBRA_FORWARD(libsecret_library, nullptr, SecretService*, secret_service_get_sync,
               (SecretServiceFlags flags, GCancellable* cancellable, GError** error), (flags, cancellable, error))
NEMBRA_FORWARD(libsecret_library, nullptr, SecretValue*, secret_service_lookup_sync,
               (SecretService* service, const SecretSchema* schema, GHashTable* attributes, GCancellable* cancellable,
                GError** error),
               (service, schema, attributes, cancellable, error))
NEMBRA_FORWARD(libsecret_library, FALSE, gboolean, secret_service_store_sync,
               (SecretService* service, const SecretSchema* schema, GHashTable* attributes, const gchar* collection,
                const gchar* label, SecretValue* value, GCancellable* cancellable, GError** error),
               (service, schema, attributes, collection, label, value, cancellable, error))
NEMBRA_FORWARD(libsecret_library, nullptr, const gchar*, secret_value_get,
               (SecretValue* value, gsize* length), (value, length))
NEMBRA_FORWARD(libsecret_library, nullptr, SecretValue*, secret_value_new,
               (const gchar* secret, gssize length, const gchar* content_type), (secret, length, content_type))
NEMBRA_FORWARD(libsecret_library, void(), void, secret_value_unref, (gpointer value), (value))
