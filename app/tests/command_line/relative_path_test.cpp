#include "app/src/command_line/relative_path.hpp"

#include <gtest/gtest.h>

#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

TEST(RelativePath, ByComponents) {
    struct Case {
        const char* base;
        const char* target;
        const char* expected;
    } cases[] = {
        {"/a/b", "/a/b/c.txt", "c.txt"},
        {"/a/b", "/a/d/c.txt", "../d/c.txt"},
        {"/a/b/", "/a/b/c", "c"},  // a trailing separator is no component
        {"/a/b", "/a/b", "."},
        {"/a/b/c", "/a", "../.."},
        {"/x", "/y/z", "../y/z"},
    };
    for (const Case& c : cases) EXPECT_EQ(relative_path_from(c.base, c.target), fs::path(c.expected)) << c.target;
}

TEST(RelativePath, CopyTextsFollowTheFileSystem) {
    // Texts joined with the system's own separator.
    auto shown = [](fs::path path) { return platform::path_text(path.make_preferred()); };
    testing::TempDir dir;
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "docs");
    const fs::path file = dir.write("src/main.cpp", "x");

    EXPECT_EQ(copy_path_text(file, false, dir / "src"), "main.cpp");
    EXPECT_EQ(copy_path_text(file, false, dir / "docs"), shown("../src/main.cpp"));

    // A file that does not exist yet cannot be made canonical.
    const fs::path missing = dir / "new.txt";
    EXPECT_EQ(copy_path_text(missing, false, dir.path()), platform::path_text(missing));
    // Not made canonical, a path keeps the separators it was given.
    EXPECT_EQ(copy_path_text("rel/new.txt", true, dir.path()), platform::path_text(dir / "rel/new.txt"));
    EXPECT_EQ(copy_path_text("rel/new.txt", true, std::nullopt), "rel/new.txt");
    EXPECT_EQ(copy_path_text(file, false, std::nullopt), platform::path_text(file));

    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(file, dir / "link.cpp"));
    EXPECT_EQ(copy_path_text(dir / "link.cpp", true, dir.path()), shown(file));  // links resolved
}

}  // namespace
}  // namespace nembra::app
