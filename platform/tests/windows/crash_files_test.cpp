// The crash path's file writes on Windows: whole under the new name or not there, never over
// another file, no temporary left behind, never through a link, and the folder the owner's alone.

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/src/crash_files.hpp"
#include "platform/tests/crash_pieces.hpp"
#include "platform/tests/scratch_folder.hpp"
#include "platform/tests/windows/system_checks.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::ScratchFolder;

using test::three_pieces;

// How many entries the folder's access list has, and whether it keeps the parent's out.
struct Access {
    // Stays 0 if the descriptor cannot be read or has no list, so a failed query cannot look like
    // the single entry the test expects.
    DWORD entries = 0;
    bool protected_from_parent = false;
};

// The list returned in dacl points into the descriptor. The descriptor is therefore the one thing
// to free, and only after both queries are done.
Access access_of(const fs::path& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    Access out;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return out;
    ACL_SIZE_INFORMATION size{};
    if (dacl && ::GetAclInformation(dacl, &size, sizeof size, AclSizeInformation)) out.entries = size.AceCount;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // The protected flag is what stops the parent folder's inheritable entries from being added to
    // this list.
    if (::GetSecurityDescriptorControl(descriptor, &control, &revision))
        out.protected_from_parent = (control & SE_DACL_PROTECTED) != 0;
    ::LocalFree(descriptor);
    return out;
}

// Goes through one folder in order: made, found again, written to, and refused a taken name. Later
// checks count on what earlier ones left there.
TEST(CrashFiles, TheTextArrivesWholeUnderItsNameOrNotAtAll) {
    ScratchFolder dir;
    const std::string folder = (dir / "recovery").string();
    const std::string made = folder + "\\.made";
    ASSERT_TRUE(make_crash_folder(folder.c_str(), true));
    ASSERT_TRUE(make_crash_folder(folder.c_str(), true)) << "a folder that is there is ours";
    ASSERT_TRUE(make_crash_folder(made.c_str(), false));
    EXPECT_TRUE(fs::is_directory(made));
    // Taken away again so that the count of entries further down sees files alone.
    fs::remove(made);

    // The text is written under the first name and appears under the second, which is given
    // without its folder.
    ASSERT_TRUE(write_crash_file(folder.c_str(), ".copy.tmp", "copy", three_pieces, nullptr));
    EXPECT_EQ(read_file(fs::path(folder) / "copy"), "one\ntwö\nthree\n");

    // A taken name keeps its file, and the temporary goes.
    std::ofstream(fs::path(folder) / "taken") << "theirs";
    // The target exists already, so the last step must fail and not replace it, as a plain rename
    // on other systems would.
    EXPECT_FALSE(write_crash_file(folder.c_str(), ".taken.tmp", "taken", three_pieces, nullptr));
    EXPECT_EQ(read_file(fs::path(folder) / "taken"), "theirs");
    EXPECT_FALSE(fs::exists(fs::path(folder) / ".taken.tmp"));
    // The two are "copy" and "taken". A temporary left by either write would make it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);

    // A missing folder is not made on the way by the write.
    EXPECT_FALSE(write_crash_file((dir / "missing").string().c_str(), ".x.tmp", "x", three_pieces, nullptr));
    // One level is made at a time: "missing" is not there, so "deeper" cannot be.
    EXPECT_FALSE(make_crash_folder((dir / "missing" / "deeper").string().c_str(), false));
}

TEST(CrashFiles, ATightenedFolderLetsTheOwnerAloneIn) {
    if (testing::under_wine()) GTEST_SKIP() << "Wine keeps no access lists of files, only Unix modes";
    ScratchFolder dir;
    const fs::path folder = dir / "recovery";
    // Made beforehand with the access it inherits from its parent, so the call below has to
    // tighten a folder that exists and not merely create one well.
    fs::create_directory(folder);
    ASSERT_TRUE(make_crash_folder(folder.string().c_str(), true));
    const Access access = access_of(folder);
    EXPECT_EQ(access.entries, 1u);
    // One entry is not enough by itself: without the protection, entries of the parent could still
    // be passed down.
    EXPECT_TRUE(access.protected_from_parent);
}

// The link leads to a real folder that could be written to, so a refusal comes from the link and
// not from a missing target.
TEST(CrashFiles, ALinkInThePlaceOfTheFolderIsRefused) {
    ScratchFolder dir;
    fs::create_directory(dir / "elsewhere");
    if (!testing::make_symbolic_link(dir / "recovery", dir / "elsewhere", true)) GTEST_SKIP() << testing::no_links_here;
    const std::string link = (dir / "recovery").string();
    EXPECT_FALSE(make_crash_folder(link.c_str(), true));
    EXPECT_FALSE(write_crash_file(link.c_str(), ".copy.tmp", "copy", three_pieces, nullptr));
    // Looked at through the target's own name: an empty folder proves that neither call left
    // anything behind the link.
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

}  // namespace
}  // namespace nembra::platform
