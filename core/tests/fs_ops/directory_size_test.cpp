/*
 * Checks the byte count of a directory tree and the status that says how far the count can be
 * relied on. Links are not followed, neither inside the tree nor as the starting point, and
 * whatever cannot be read turns the result Incomplete while the bytes counted so far are kept.
 */
#include <gtest/gtest.h>

#include "core/src/fs_ops/directory_size.hpp"
#include "core/tests/fs_ops/fs_op_fixture.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using namespace testing;

TEST(DirectorySize, CountsRegularFilesOnlyAndNeverFollowsLinks) {
    TempDir dir;
    // Ten bytes and three bytes make the 13 expected below.
    make_tree(dir / "t", {{"ten", "0123456789"}, {"sub/deeper/three", "abc"}});
    fs::create_directory(dir / "t" / "empty");
    // Lies outside "t" and is reached only by a link, so following that link would add 100,000
    // bytes.
    make_tree(dir.path(), {{"big", std::string(100'000, 'x')}});
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "big", dir / "t" / "link-to-big"));
    // Points back to the directory that holds "t", so a walk that followed it would come round to
    // itself.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir.path(), dir / "t" / "sub" / "link-up", true));
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "t", dir / "t-link", true));
    FsOpCancelFlag cancel = std::make_shared<std::atomic<bool>>(false);

    // The starting path must itself be a directory: a link to one, a plain file and a missing name
    // each give 0 and Incomplete rather than an error.
    struct Case {
        fs::path path;
        DirectorySize expected;
    } cases[] = {
        {dir / "t", {13, DirectorySizeStatus::Complete}},
        {dir / "t" / "empty", {0, DirectorySizeStatus::Complete}},
        {dir / "t-link", {0, DirectorySizeStatus::Incomplete}},
        {dir / "t" / "ten", {0, DirectorySizeStatus::Incomplete}},
        {dir / "missing", {0, DirectorySizeStatus::Incomplete}},
    };
    for (const auto& c : cases) EXPECT_EQ(measure_directory_size(c.path, cancel), c.expected) << c.path;

    // The flag is set before the start, so nothing is counted.
    cancel->store(true);
    EXPECT_EQ(measure_directory_size(dir / "t", cancel), (DirectorySize{0, DirectorySizeStatus::Cancelled}));
}

TEST(DirectorySize, AnUnreadableSubdirectoryMakesItIncomplete) {
    if (platform::test_support::process_is_privileged()) GTEST_SKIP() << "root reads every directory";
    TempDir dir;
    make_tree(dir / "t", {{"a", "12345"}, {"closed/b", "xyz"}});
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_unreadable(dir / "t" / "closed"));
    FsOpCancelFlag cancel = std::make_shared<std::atomic<bool>>(false);
    // The 5 bytes of "a" are kept; the 3 behind the closed directory are missing, and the status
    // says so.
    EXPECT_EQ(measure_directory_size(dir / "t", cancel), (DirectorySize{5, DirectorySizeStatus::Incomplete}));
    (void)platform::test_support::make_readable_again(dir / "t" / "closed", 0700);

}

}  // namespace
}  // namespace nembra::core
