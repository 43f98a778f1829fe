/*
 * Exercises the Windows services around the editor against the real system: the user's folders,
 * thread names, stored credentials, the clipboard and the opening of addresses. Each test stands
 * alone and calls a platform function, then checks its result directly or by asking Windows
 * itself. The credential test works in the user's own store under a name with the process id in
 * it, and removes its entry as its last step. The clipboard test replaces what the user had there
 * and leaves the clipboard empty.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/src/known_dirs.hpp"
#include "platform/src/secret_store.hpp"
#include "platform/src/system_clipboard.hpp"
#include "platform/src/thread.hpp"
#include "platform/src/url_handler.hpp"
#include "platform/src/windows/text.hpp"

namespace nembra::platform {
namespace {

TEST(KnownDirs, ConfigurationRoamsDataStateAndCacheStayLocal) {
    auto config = known_dir(KnownDir::Config);
    auto state = known_dir(KnownDir::State);
    auto data = known_dir(KnownDir::Data);
    auto cache = known_dir(KnownDir::Cache);
    ASSERT_TRUE(config && state && data && cache);
    // Pointers to the four results, so that one loop checks them without copying a path.
    for (const auto* dir : {&*config, &*state, &*data, &*cache}) EXPECT_TRUE(dir->is_absolute()) << dir->string();
    EXPECT_EQ(config->filename(), "config");
    EXPECT_EQ(data->filename(), "data");
    EXPECT_EQ(cache->filename(), "cache");
    EXPECT_EQ(*state, *data);  // Windows has no state folder of its own
    // Data and cache are neighbours under one "nembra" folder; configuration has a "nembra" folder
    // of its own elsewhere.
    EXPECT_EQ(data->parent_path(), cache->parent_path());
    EXPECT_EQ(data->parent_path().filename(), "nembra");
    EXPECT_EQ(config->parent_path().filename(), "nembra");
    EXPECT_NE(config->parent_path(), data->parent_path());  // roaming, not local
    auto home = home_directory();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->is_absolute());
}

TEST(Thread, TheSystemSeesTheOsName) {
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    // Looked up at run time because older Windows versions do not export it; linking to it
    // directly would keep the test program from starting there.
    auto get = reinterpret_cast<GetDescription>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernelbase.dll"), "GetThreadDescription")));
    if (!get) GTEST_SKIP() << "this Windows has no thread descriptions";
    // Written by the worker and read after join(), which orders the two, so no lock is needed.
    std::string seen;
    auto t = spawn_named_thread("nembra-lsp-install-worker-é", [&] {
        PWSTR text = nullptr;
        if (SUCCEEDED(get(::GetCurrentThread(), &text))) seen = narrow(text);
        ::LocalFree(text);
    });
    ASSERT_TRUE(t);
    t->join();
    // The first 15 characters of the name. The cut comes well before the "é", so the end of the
    // long name is not seen by the system.
    EXPECT_EQ(seen, "nembra-lsp-inst");
}

TEST(SecretStore, StoresReplacesReadsAndRemovesOneCredential) {
    // The process id keeps two test runs at the same time from using one credential.
    const SecretAddress address{"nembra-test-" + std::to_string(::GetCurrentProcessId()), "anthropic-api-key"};
    ASSERT_TRUE(remove_secret(address));  // removing what is not there succeeds
    auto none = read_secret(address);
    ASSERT_TRUE(none) << none.error().text;
    // A credential that is not there is a successful read of an empty optional, not an error.
    EXPECT_FALSE(*none);

    ASSERT_TRUE(store_secret(address, "sk-first", "nembra test"));
    const std::string second = "sk-sécond-✓";  // not ASCII: the text survives the UTF-16 blob
    // Stored over "sk-first" under the same address, so the read below tells a replacement from a
    // store that keeps the old value.
    auto stored = store_secret(address, second, "nembra test");
    ASSERT_TRUE(stored) << stored.error().text;
    auto read = read_secret(address);
    ASSERT_TRUE(read) << read.error().text;
    EXPECT_EQ(read->value_or(""), second);

    const SecretAddress other{address.service, "someone-else"};
    // A failed read would turn into "x", which counts as a value and fails the check. Only a read
    // that succeeds and finds nothing passes.
    EXPECT_FALSE(read_secret(other).value_or("x"));  // the user is part of the address

    ASSERT_TRUE(remove_secret(address));
    EXPECT_FALSE(read_secret(address).value_or("x"));
}

TEST(SystemClipboard, TextGoesThroughTheClipboardInUnicodeForm) {
    ASSERT_TRUE(has_system_clipboard());
    // Holds a two-byte character, a line end that must stay "\r\n", and an emoji that takes four
    // bytes in UTF-8 and two units in UTF-16.
    const std::string text = "caf\xc3\xa9 line\r\nsecond \xf0\x9f\x98\x80";
    ASSERT_TRUE(write_clipboard_text(text));
    auto read = read_clipboard_text();
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, text);
    // Another program sees it as Unicode text.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The handle belongs to the clipboard: it is locked and unlocked here but not freed, and is
    // used only until the clipboard is emptied.
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data));
    EXPECT_EQ(std::wstring(wide), widen(text));
    ::GlobalUnlock(data);
    // A clipboard emptied by another program holds no text to read.
    ASSERT_TRUE(::EmptyClipboard());
    ::CloseClipboard();
    // Read after CloseClipboard, since a clipboard held open here could not be opened by another
    // call.
    auto none = read_clipboard_text();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().kind, IoErrorKind::NotFound);
}

TEST(UrlHandler, AnAddressNothingOpensIsReported) {
    // A path to nothing, so that no browser or other program starts during the test.
    auto opened = open_url_in_browser("C:\\nembra-no-such-folder\\no-such-file.nembra-test");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().text().find("(os error"), std::string::npos) << opened.error().text();
}

}  // namespace
}  // namespace nembra::platform
