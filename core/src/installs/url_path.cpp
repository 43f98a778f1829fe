/*
 * Has libcurl parse the URL, then cuts its path at each slash and keeps empty segments.
 */
#include "core/src/installs/url_path.hpp"

#include <curl/curl.h>

#include <memory>

namespace nembra::core {

std::expected<std::vector<std::string>, std::string> url_path_segments(std::string_view url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle) return std::unexpected(std::string("out of memory"));
    const std::string text(url);
    // The flag admits schemes that libcurl cannot transfer, as only the parsing is needed.
    if (auto rc = curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME); rc != CURLUE_OK)
        return std::unexpected(std::string(curl_url_strerror(rc)));
    char* raw = nullptr;
    if (auto rc = curl_url_get(handle.get(), CURLUPART_PATH, &raw, 0); rc != CURLUE_OK)
        return std::unexpected(std::string(curl_url_strerror(rc)));
    // The path string is allocated by libcurl and must go back through curl_free; the segments are
    // copies, so they outlive it.
    std::unique_ptr<char, decltype(&curl_free)> owned(raw, &curl_free);
    std::string_view path(raw);
    if (path.starts_with('/')) path.remove_prefix(1);
    std::vector<std::string> segments;
    if (path.empty()) return segments;
    for (std::size_t start = 0;;) {
        const auto slash = path.find('/', start);
        // For "/a//b/" the results are "a", "", "b" and "": the last search starts at the end and
        // yields the empty tail.
        segments.emplace_back(path.substr(start, slash == std::string_view::npos ? path.npos : slash - start));
        if (slash == std::string_view::npos) return segments;
        start = slash + 1;
    }
}

}  // namespace nembra::core
