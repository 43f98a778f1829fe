#include <gtest/gtest.h>

#include "platform/src/lazy_library.hpp"

namespace nembra::platform {
namespace {

// Linked into the program: each library is there from the start and nothing is looked up.
TEST(LazyLibrary, EveryLibraryIsLinkedInAndNothingIsLookedUpByName) {
    for (LazyLibrary* library : {&libcurl_library(), &libarchive_library(), &libgit2_library(), &libcrypto_library(),
                                 &libsecret_library(), &libhunspell_library()}) {
        EXPECT_TRUE(library->opened());
        EXPECT_EQ(library->error(), "");
    }
    LazyLibrary zlib("zlib");
    EXPECT_EQ(zlib.symbol("zlibVersion"), nullptr);
    EXPECT_TRUE(zlib.opened());
    EXPECT_NE(zlib.error().find("zlibVersion"), std::string::npos) << zlib.error();
    initialise_openssl_without_exit_handler();
}

}  // namespace
}  // namespace nembra::platform
