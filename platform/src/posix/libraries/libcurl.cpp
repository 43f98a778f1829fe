// libcurl, opened at the first download or URL parse.
// The macros that check curl_easy_setopt's argument types would stand in for its definition.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "platform/src/posix/libraries/forward.hpp"

// va_start names the enum parameter the two variadic functions are declared with; an enum
// passes as int on every ABI libcurl builds for, which is what clang's warning is about.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

NEMBRA_LAZY_LIBRARY(libcurl_library, "libcurl.so.4", [](void*) { initialise_openssl_without_exit_handler(); })

namespace {
constexpr const char* kNotLoaded = "libcurl.so.4 could not be opened";
}

// The variadic two pass their one argument on with its type, which the option's number says.
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    using Function = CURLcode (*)(CURL*, CURLoption, ...);
    static const Function real =
        reinterpret_cast<Function>(nembra::platform::libcurl_library().symbol("curl_easy_setopt"));
    if (!real) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(curl, option, va_arg(args, long));
    } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
        result = real(curl, option, va_arg(args, curl_off_t));
    } else {
        // Object, function and blob options all take a pointer.
        result = real(curl, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    using Function = CURLcode (*)(CURL*, CURLINFO, ...);
    static const Function real =
        reinterpret_cast<Function>(nembra::platform::libcurl_library().symbol("curl_easy_getinfo"));
    if (!real) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    // Every information item is written through a pointer.
    CURLcode result = real(curl, info, va_arg(args, void*));
    va_end(args);
    return result;
}

NEMBRA_FORWARD(libcurl_library, void(), void, curl_easy_cleanup, (CURL* curl), (curl))
NEMBRA_FORWARD(libcurl_library, nullptr, CURL*, curl_easy_init, (), ())
NEMBRA_FORWARD(libcurl_library, kNotLoaded, const char*, curl_easy_strerror, (CURLcode code), (code))
NEMBRA_FORWARD(libcurl_library, void(), void, curl_free, (void* p), (p))
NEMBRA_FORWARD(libcurl_library, CURLE_FAILED_INIT, CURLcode, curl_global_init, (long flags), (flags))
NEMBRA_FORWARD(libcurl_library, CURLM_INTERNAL_ERROR, CURLMcode, curl_multi_add_handle,
               (CURLM* multi_handle, CURL* curl_handle), (multi_handle, curl_handle))
NEMBRA_FORWARD(libcurl_library, CURLM_INTERNAL_ERROR, CURLMcode, curl_multi_cleanup,
               (CURLM* multi_handle), (multi_handle))
NEMBRA_FORWARD(libcurl_library, nullptr, CURLMsg*, curl_multi_info_read,
               (CURLM* multi_handle, int* msgs_in_queue), (multi_handle, msgs_in_queue))
NEMBRA_FORWARD(libcurl_library, nullptr, CURLM*, curl_multi_init, (), ())
NEMBRA_FORWARD(libcurl_library, CURLM_INTERNAL_ERROR, CURLMcode, curl_multi_perform,
               (CURLM* multi_handle, int* running_handles), (multi_handle, running_handles))
NEMBRA_FORWARD(libcurl_library, CURLM_INTERNAL_ERROR, CURLMcode, curl_multi_poll,
               (CURLM* multi_handle, struct curl_waitfd* extra_fds, unsigned int extra_nfds, int timeout_ms, int* ret),
               (multi_handle, extra_fds, extra_nfds, timeout_ms, ret))
NEMBRA_FORWARD(libcurl_library, CURLM_INTERNAL_ERROR, CURLMcode, curl_multi_remove_handle,
               (CURLM* multi_handle, CURL* curl_handle), (multi_handle, curl_handle))
NEMBRA_FORWARD(libcurl_library, kNotLoaded, const char*, curl_multi_strerror, (CURLMcode code), (code))
NEMBRA_FORWARD(libcurl_library, nullptr, struct curl_slist*, curl_slist_append,
               (struct curl_slist* list, const char* data), (list, data))
NEMBRA_FORWARD(libcurl_library, void(), void, curl_slist_free_all, (struct curl_slist* list), (list))
NEMBRA_FORWARD(libcurl_library, nullptr, CURLU*, curl_url, (), ())
NEMBRA_FORWARD(libcurl_library, void(), void, curl_url_cleanup, (CURLU* handle), (handle))
NEMBRA_FORWARD(libcurl_library, CURLUE_OUT_OF_MEMORY, CURLUcode, curl_url_get,
               (CURLU* handle, CURLUPart what, char** part, unsigned int flags), (handle, what, part, flags))
NEMBRA_FORWARD(libcurl_library, CURLUE_OUT_OF_MEMORY, CURLUcode, curl_url_set,
               (CURLU* handle, CURLUPart what, const char* part, unsigned int flags), (handle, what, part, flags))
NEMBRA_FORWARD(libcurl_library, kNotLoaded, const char*, curl_url_strerror, (CURLUcode code), (code))
