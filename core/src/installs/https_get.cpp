/*
 * Runs one transfer on a libcurl multi handle, so that the loop can ask should_stop between short
 * waits. Body bytes arrive in on_write, which sends the response head ahead of the first piece and
 * then passes the pieces on. The Transfer object is shared by that callback and the loop and
 * records whether the head has gone out and whether a handler asked to stop. After the loop a stop
 * is looked at before curl's own result.
 */
#include "core/src/installs/https_get.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/src/lazy_library.hpp"

namespace nembra::core {
namespace {

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Handed to on_write as its user pointer, so it has to stay in place while the transfer runs.
struct Transfer {
    CURL* easy = nullptr;
    const HttpsHandlers* handlers = nullptr;
    bool head_sent = false;
    bool stopped = false;

    // The head of the final response, taken from the handle once it is known.
    bool send_head() {
        // Set before the handler is called, so a refused head is not offered a second time.
        head_sent = true;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // libcurl reports -1 for an unknown length, which leaves content_length empty; an
        // announced length of 0 is kept as 0.
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        HttpsResponseHead head{static_cast<std::uint16_t>(status), std::nullopt};
        if (length >= 0) head.content_length = static_cast<std::uint64_t>(length);
        if (!handlers->on_head(head)) stopped = true;
        return !stopped;
    }
};

size_t on_write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Returning the error code makes curl end the transfer as a write failure. The stopped flag,
    // set by send_head on refusal, is what tells this apart from a real failure.
    if (!t->head_sent && !t->send_head()) return CURL_WRITEFUNC_ERROR;
    if (t->handlers->should_stop() || !t->handlers->on_body(std::string_view(data, n))) {
        t->stopped = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return n;
}

void global_init() {
    // Concurrent first requests wait here for a single global initialisation.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string curl_text(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    // The detail buffer stays empty when curl has nothing to add, and then the general text stands
    // alone.
    if (detail && *detail) text += std::string(": ") + detail;
    return text;
}

}  // namespace

std::expected<HttpsOutcome, std::string> https_get(const HttpsClientSettings& settings, const std::string& url,
                                                   const HttpsHandlers& handlers) {
    return https_request(settings, url, HttpsRequest{}, handlers);
}

std::expected<HttpsOutcome, std::string> https_request(const HttpsClientSettings& settings, const std::string& url,
                                                       const HttpsRequest& request, const HttpsHandlers& handlers) {
    global_init();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        const std::string why = platform::libcurl_library().error();
        return std::unexpected("could not create the HTTP client" + (why.empty() ? "" : ": " + why));
    }
    Transfer transfer{easy.get(), &handlers};
    char error_buffer[CURL_ERROR_SIZE] = {};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxHttpsRedirects);
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (const auto& [name, value] : request.headers) {
        const std::string line = name + ": " + value;
        // On failure the append returns null and the old list still belongs to headers. On success
        // the returned list includes the old nodes, so ownership is released before the reset;
        // otherwise the reset would free nodes still in use.
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) return std::unexpected(std::string("could not create the HTTP client"));
        (void)headers.release();
        headers.reset(grown);
    }
    if (headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == HttpsRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets a body with zero bytes go out whole. POSTFIELDS does not copy the
        // data, so request.body must stay unchanged until the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
    }
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // This sets the lowest accepted version; newer TLS versions can still be negotiated.
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (settings.trusted_ca_file) {
        curl_easy_setopt(e, CURLOPT_CAINFO, settings.trusted_ca_file->c_str());
        // Clears the default certificate directory, which would otherwise be consulted besides the
        // given file.
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.total_timeout.count()));
    // Keeps libcurl from using signals for time-outs, which does not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl_multi_add_handle(multi.get(), e);

    int running = 1;
    std::optional<CURLcode> result;
    while (!result) {
        if (handlers.should_stop()) {
            transfer.stopped = true;
            break;
        }
        CURLMcode mc = curl_multi_perform(multi.get(), &running);
        if (mc != CURLM_OK) {
            curl_multi_remove_handle(multi.get(), e);
            return std::unexpected(std::string(curl_multi_strerror(mc)));
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued))
            if (msg->msg == CURLMSG_DONE) result = msg->data.result;
        // Wakes on socket activity or after the interval, which limits how long a stop request
        // goes unnoticed while the connection is idle. A finished transfer skips the wait.
        if (!result && running) curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(request.stop_poll_interval.count()), nullptr);
    }
    curl_multi_remove_handle(multi.get(), e);
    // Has to come before result is read: when should_stop broke the loop, result is still empty.
    if (transfer.stopped) return HttpsOutcome::Stopped;
    if (*result != CURLE_OK) return std::unexpected(curl_text(*result, error_buffer));
    // An empty body never reached the write handler: the head goes now.
    if (!transfer.head_sent && !transfer.send_head()) return HttpsOutcome::Stopped;
    return HttpsOutcome::Finished;
}

}  // namespace nembra::core
