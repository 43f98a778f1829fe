/*
 * Checks that LazyLibrary opens its library at the first symbol lookup, not at construction, and
 * that error() names the library, plus the function when only that is missing.
 */
#include <gtest/gtest.h>

#include "platform/src/lazy_library.hpp"

namespace nembra::platform {
namespace {

TEST(LazyLibrary, OpensOnFirstLookUpAndSaysWhyALookUpFailed) {
    LazyLibrary zlib("libz.so.1");
    EXPECT_FALSE(zlib.opened());
    auto version = reinterpret_cast<const char* (*)()>(zlib.symbol("zlibVersion"));
    ASSERT_NE(version, nullptr) << zlib.error();
    EXPECT_TRUE(zlib.opened());
    EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
    EXPECT_EQ(zlib.error(), "");

    // A failed lookup leaves the library open and replaces the empty error text from the success
    // before it.
    EXPECT_EQ(zlib.symbol("nembra_no_such_function"), nullptr);
    EXPECT_EQ(zlib.error(), "libz.so.1 has no nembra_no_such_function");
    EXPECT_TRUE(zlib.opened());

    LazyLibrary missing("libnembra-missing.so.0");
    EXPECT_EQ(missing.symbol("zlibVersion"), nullptr);
    EXPECT_FALSE(missing.opened());
    EXPECT_NE(missing.error().find("libnembra-missing.so.0"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace nembra::platform
