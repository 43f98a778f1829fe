// OpenSSL's libcrypto, opened at the first digest.
#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/src/posix/libraries/forward.hpp"

// Provides OpenSSL's digest functions from a libcrypto that is opened on first use and initialised
// before any forwarder gets an address from it. Other libraries that use OpenSSL can trigger the
// same opening through initialise_openssl_without_exit_handler, which needs only the side effect
// of the symbol lookup.
static_assert(OPENSSL_VERSION_MAJOR == 3, "the soname below names OpenSSL 3");

namespace {
// OpenSSL would otherwise register a cleanup to run at exit, which could free its state while a
// detached worker is still computing a digest. The flag has to come with the first initialisation
// to have this effect.
void initialise_without_exit_handler(void* handle) {
    using Init = int (*)(uint64_t, const OPENSSL_INIT_SETTINGS*);
    // Looks the function up on the raw handle because this runs inside the library's call_once;
    // going through symbol() here would wait on itself.
    if (auto init = reinterpret_cast<Init>(::dlsym(handle, "OPENSSL_init_crypto"))) {
        (void)init(OPENSSL_INIT_NO_ATEXIT, nullptr);
    }
}
}  // namespace

NEMBRA_LAZY_LIBRARY(libcrypto_library, "libcrypto.so.3", initialise_without_exit_handler)

namespace nembra::platform {
// Opening libcrypto is what initialises it.
void initialise_openssl_without_exit_handler() { (void)libcrypto_library().symbol("OPENSSL_init_crypto"); }
}  // namespace nembra::platform

// 0 is the failure result of these EVP calls, which return 1 on success.
NEMBRA_FORWARD(libcrypto_library, 0, int, EVP_Digest,
               (const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
                ENGINE* impl),
               (data, count, md, size, type, impl))
NEMBRA_FORWARD(libcrypto_library, 0, int, EVP_DigestFinal_ex,
               (EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s), (ctx, md, s))
NEMBRA_FORWARD(libcrypto_library, 0, int, EVP_DigestInit_ex,
               (EVP_MD_CTX* ctx, const EVP_MD* type, ENGINE* impl), (ctx, type, impl))
NEMBRA_FORWARD(libcrypto_library, 0, int, EVP_DigestUpdate,
               (EVP_MD_CTX* ctx, const void* d, size_t cnt), (ctx, d, cnt))
NEMBRA_FORWARD(libcrypto_library, void(), void, EVP_MD_CTX_free, (EVP_MD_CTX* ctx), (ctx))
NEMBRA_FORWARD(libcrypto_library, nullptr, EVP_MD_CTX*, EVP_MD_CTX_new, (), ())
NEMBRA_FORWARD(libcrypto_library, nullptr, const EVP_MD*, EVP_sha1, (), ())
NEMBRA_FORWARD(libcrypto_library, nullptr, const EVP_MD*, EVP_sha256, (), ())
NEMBRA_FORWARD(libcrypto_library, nullptr, const EVP_MD*, EVP_sha512, (), ())
