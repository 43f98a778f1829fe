/*
 * Checks the conversion between file paths and file URIs in both directions, with tables of
 * Windows, UNC and Unix forms. The two directions are not exact inverses: backslashes come back as
 * forward slashes, and a relative path turns into an absolute URI.
 */
#include <gtest/gtest.h>

#include "core/src/lsp/file_uri.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

TEST(FileUri, FromPath) {
    struct Case {
        std::string_view path, uri;
    } cases[] = {
        {"C:\\Users\\me\\my file.rs", "file:///C:/Users/me/my%20file.rs"},
        {"/home/me/caf\xc3\xa9 #1%.rs", "file:///home/me/caf%C3%A9%20%231%25.rs"},
        {"\\\\server\\share\\a.txt", "file:////server/share/a.txt"},
        {"\\\\?\\C:\\a.txt", "file:////%3F/C:/a.txt"},
        {"src\\main.rs", "file:///src/main.rs"},
        {"", "file:///"},
        {"/tmp/a~b-c_d.e", "file:///tmp/a~b-c_d.e"},
    };
    for (const Case& c : cases) EXPECT_EQ(file_uri_from_path(platform::text_path(c.path)), c.uri) << c.path;
}

// The slash before `C:` is dropped, but `1:` is no drive letter and keeps it. %FF is refused
// because the decoded byte is not UTF-8, %4 because the escape is incomplete.
TEST(FileUri, ToPath) {
    struct Case {
        std::string_view uri;
        std::optional<std::string_view> path;
    } cases[] = {
        {"file:///C:/Users/me/my%20file.rs", "C:/Users/me/my file.rs"},
        {"file:////server/share/a.txt", "//server/share/a.txt"},
        {"FILE:///c%3A/x", "c:/x"},
        {"file://server/share/x", "/share/x"},
        {"file:///1:/x", "/1:/x"},
        {"file:///C:", "C:"},
        {"file:///tmp/a.rs?query#frag", "/tmp/a.rs"},
        {"file:///%FF", std::nullopt},
        {"file:///%4", std::nullopt},
        {"https://example.com/a", std::nullopt},
        {"no scheme", std::nullopt},
    };
    for (const Case& c : cases) {
        auto path = path_from_file_uri(c.uri);
        if (c.path) EXPECT_EQ(platform::path_text(path.value_or("(none)")), *c.path) << c.uri;
        else EXPECT_FALSE(path) << c.uri;
    }
}

}  // namespace
}  // namespace nembra::core
