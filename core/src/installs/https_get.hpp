#pragma once
// One HTTPS request streamed to handlers, over libcurl. Every transfer keeps the same rules: the
// https scheme only, for the request and for every redirect followed (at most 10 of them), TLS
// peer and host-name verification always on, the proxy variables honoured by libcurl itself,
// no header but the caller's. There is no switch that turns verification off.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nembra::core {

struct HttpsClientSettings {
    std::chrono::milliseconds connect_timeout{15'000};
    // From the start of the request to the end of the body: a stalled server is cut off here.
    std::chrono::milliseconds total_timeout{300'000};
    // When set, the only certificate authorities trusted (in place of the system's): tests
    // serve from a CA they made. Verification stays on either way.
    std::optional<std::filesystem::path> trusted_ca_file;
};

inline constexpr long kMaxHttpsRedirects = 10;

struct HttpsResponseHead {
    std::uint16_t status = 0;
    std::optional<std::uint64_t> content_length;  // only when the server announced it exactly
};

struct HttpsHandlers {
    // The final response's status and length, once, before any body byte; false stops.
    std::function<bool(const HttpsResponseHead&)> on_head;
    // Each piece of the body in order; false stops.
    std::function<bool(std::string_view)> on_body;
    // Asked about every 100 ms and between pieces; true stops.
    std::function<bool()> should_stop;
};

enum class HttpsOutcome {
    Finished,  // the whole body was handed over
    Stopped,   // a handler or `should_stop` ended it
};

// What is sent: a GET without a body, or a POST of `body`, with the caller's headers in order.
struct HttpsRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // A request that carries a secret header is not followed to wherever a redirect points:
    // the redirect is handed back as the response.
    bool follow_redirects = true;
    // How often `should_stop` is asked while nothing arrives.
    std::chrono::milliseconds stop_poll_interval{100};
};

// The client's error description on a connection, TLS, redirect, time-out or protocol failure.
std::expected<HttpsOutcome, std::string> https_request(const HttpsClientSettings& settings, const std::string& url,
                                                       const HttpsRequest& request, const HttpsHandlers& handlers);

// A plain GET that follows redirects.
std::expected<HttpsOutcome, std::string> https_get(const HttpsClientSettings& settings, const std::string& url,
                                                   const HttpsHandlers& handlers);

}  // namespace nembra::core
