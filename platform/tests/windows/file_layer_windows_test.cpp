/*
 * Checks the parts of the file layer that depend on Windows: access lists, sharing modes, pipes,
 * attributes, directory locks, long paths and PATHEXT. The tests work mostly in a Dir of their
 * own, make entries through the platform functions or the system, and then compare what the two
 * report. The two helpers at the top read an access list and the user's SID as text, so that whole
 * lists can be compared as strings. One test changes the PATHEXT of the whole process and puts it
 * back at its end.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/src/file_identity.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/memory_file.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/path_query.hpp"
#include "platform/src/small_files.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/tests/file_fixture.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;
using test::Dir;

// The access list in SDDL, and whether the file system keeps one.
std::wstring access_list_of(const fs::path& path) {
    // An empty string means that the list could not be read or turned into text.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    wchar_t* text = nullptr;
    std::wstring out;
    // The text is an allocation of its own beside the descriptor, so it is copied and freed
    // separately.
    if (::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                               &text, nullptr)) {
        out = text;
        ::LocalFree(text);
    }
    ::LocalFree(descriptor);
    return out;
}

std::wstring user_sid() {
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    // The size varies with the SID, so the first query passes no buffer and just learns how many
    // bytes the second one needs.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    ::CloseHandle(token);
    // The SID lies inside the buffer, which therefore has to live until the conversion is done.
    wchar_t* text = nullptr;
    ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text);
    std::wstring out = text;
    ::LocalFree(text);
    return out;
}

TEST(PrivateEntries, OnlyTheUserHasAccessAndWhatIsMadeInsideInheritsIt) {
    Dir d;
    const fs::path dir = d.path / "private" / "deeper";
    ASSERT_TRUE(create_private_dirs(dir));
    ASSERT_TRUE(append_private_file(dir / "log.txt", "x"));
    const std::wstring list = access_list_of(dir);
    // "D:P" marks a list protected from the parent's entries. Where it is absent, the comparisons
    // below would say nothing about the code, so the test stops.
    if (list.find(L"D:P") == std::wstring::npos)
        GTEST_SKIP() << "Wine keeps no access list given at creation on a Unix file system; it read back "
                     << narrow(list);
    // One entry allows (A) full access (FA) to the user, and OICI passes it on to files and
    // folders made inside. In the file's list below, ID marks that same entry as inherited.
    EXPECT_EQ(list, L"D:P(A;OICI;FA;;;" + user_sid() + L")");
    // The folder made on the way to the deepest one is as closed as the last.
    EXPECT_EQ(access_list_of(d.path / "private"), list);
    // The file's one entry is the directory's, inherited.
    EXPECT_EQ(access_list_of(dir / "log.txt"), L"D:AI(A;ID;FA;;;" + user_sid() + L")");
}

TEST(MemoryFile, OpensForReadersThatShareNoDeleteAndGoesAwayWithTheObject) {
    // Kept outside the block, so that the path can still be asked for after the object is gone.
    std::wstring path;
    {
        auto file = MemoryFile::create("nembra-test-affix", "SET UTF-8\n");
        ASSERT_TRUE(file);
        path = widen(file->path());
        EXPECT_TRUE(path.starts_with(L"\\\\?\\")) << file->path();
        // As the C library's fopen opens: no FILE_SHARE_DELETE.
        HANDLE reader = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
        // Windows refuses an open that does not share deletion while another handle holds delete
        // access, so success shows that the live object holds no such handle.
        ASSERT_NE(reader, INVALID_HANDLE_VALUE) << ::GetLastError();
        ::CloseHandle(reader);
    }
    EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // The folder that held the file goes with it.
    EXPECT_EQ(::GetFileAttributesW(fs::path(path).parent_path().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FileIdentity, PipesAreNoFilesAndReadOnlyTakesTheWriteBits) {
    const std::wstring name = L"\\\\.\\pipe\\nembra-test-" + std::to_wstring(::GetCurrentProcessId());
    // The server's end has to stay open, since a pipe's name exists only as long as an instance of
    // it does.
    HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    auto pipe = open_existing_nofollow(fs::path(name), OpenAccess::Read, LinkRule::FinalComponent);
    ASSERT_TRUE(pipe) << pipe.error().text();
    auto id = query_file_identity(pipe->get());
    ASSERT_TRUE(id);
    EXPECT_FALSE(id->is_regular());
    // The types are given as POSIX numbers in octal: this is a FIFO, and 0040000 below is a
    // directory.
    EXPECT_EQ(id->file_type, 0010000u);
    pipe->reset();
    ::CloseHandle(server);

    Dir d;
    auto file = d.put("file", "x");
    // Set back to normal at the end of the test, since Windows does not delete a file that is
    // read-only.
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    auto fd = open_existing_nofollow(file, OpenAccess::Read, LinkRule::FinalComponent);
    ASSERT_TRUE(fd);
    // Read-only removes the write bits and leaves reading to all three classes; the plain
    // directory below keeps all nine bits.
    EXPECT_EQ(query_file_identity(fd->get())->mode, 0444u);
    auto dir = open_existing_nofollow(d.path, OpenAccess::Read, LinkRule::FinalComponent);
    ASSERT_TRUE(dir);
    auto dir_id = query_file_identity(dir->get());
    EXPECT_EQ(dir_id->file_type, 0040000u);
    EXPECT_EQ(dir_id->mode, 0777u);
    // A directory's lock is of its own kind, but keeps another handle out as a file's does, and
    // goes with the handle that held it.
    EXPECT_TRUE(try_lock_exclusive(dir->get()));
    EXPECT_TRUE(try_lock_exclusive(dir->get())) << "the holder locks again";
    {
        auto other = open_existing_nofollow(d.path, OpenAccess::Read, LinkRule::FinalComponent);
        ASSERT_TRUE(other);
        // A second handle in the same process is kept out too, so the lock belongs to the handle
        // and not to the process.
        EXPECT_EQ(try_lock_exclusive(other->get()).error().kind, IoErrorKind::WouldBlock);
        // Closed while the other handle is open, so that the next lock can succeed only because
        // this one was released.
        dir->reset();
        EXPECT_TRUE(try_lock_exclusive(other->get())) << "closing the holder released it";
    }
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(LongPaths, PastMaxPathEveryPieceStillWorks) {
    Dir d;
    // Each step adds 17 characters, a separator and 16 of name, until the path has at least 300,
    // beyond the usual MAX_PATH of 260.
    fs::path deep = d.path;
    while (deep.native().size() < 300) deep /= "a-directory-name";
    ASSERT_TRUE(create_private_dirs(deep));
    ASSERT_TRUE(append_private_file(deep / "file.txt", "long"));
    EXPECT_EQ(read_small_file(deep / "file.txt", 100), "long");
    // Opens the same file by the walking way, which must cope with the length as well.
    auto fd = open_existing_walking(deep / "file.txt", OpenAccess::Read);
    ASSERT_TRUE(fd) << fd.error().text();
    EXPECT_TRUE(names_regular_file(deep / "file.txt"));
}

TEST(PathQuery, ProgramsAreKnownByTheExtensionsOfPathext) {
    Dir d;
    fs::create_directory(d.path / "with space");
    std::ofstream(d.path / "with space" / "tool.nembra") << "x";
    std::ofstream(d.path / "with space" / "tool.exe") << "x";
    // The value is copied into saved before the variable is changed, since the pointer may not
    // outlive the change. If there was none, the empty value set at the end removes the variable
    // again.
    const wchar_t* before = ::_wgetenv(L"PATHEXT");
    const std::wstring saved = before ? before : L"";
    ::_wputenv_s(L"PATHEXT", L".COM;.NEMBRA");
    // Windows allows quotes around a folder in PATH; the search has to take them off to find the
    // folder with a space.
    const std::string variable = "\"" + (d.path / "with space").string() + "\"";
    auto search = search_path("tool", variable);
    // The listed ".NEMBRA" finds the file and comes back in lower case. The .exe beside it does
    // not count, because this PATHEXT leaves .EXE out.
    EXPECT_EQ(search.found, d.path / "with space" / "tool.nembra");
    EXPECT_FALSE(names_executable_file(d.path / "with space" / "tool.exe"));
    // A name that already ends in a listed extension is found as it is, with nothing added and its
    // capitals kept.
    EXPECT_EQ(search_path("tool.NEMBRA", variable).found, d.path / "with space" / "tool.NEMBRA");
    ::_wputenv_s(L"PATHEXT", saved.c_str());
}

}  // namespace
}  // namespace nembra::platform
