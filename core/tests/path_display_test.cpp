/*
 * Table-driven checks of two rules for paths: stripping the verbatim prefix, and recognising names
 * that Windows reserves for devices. The name check is expected to answer alike on every platform,
 * while the refusal built on it is expected only where the backslash is among the path separators.
 * Each table row prints its path or name when it fails.
 */
#include <gtest/gtest.h>

#include "core/src/path_display.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

TEST(StripVerbatimPrefix, OnlyTheExactPrefixesGo) {
    struct Case {
        std::string_view path, expected;
    };
    const Case cases[] = {
        {R"(\\?\UNC\srv\share\a.txt)", R"(\\srv\share\a.txt)"},
        {R"(\\?\C:\dir\a.txt)", R"(C:\dir\a.txt)"},
        {R"(C:\dir\a.txt)", R"(C:\dir\a.txt)"},
        {R"(dir\a.txt)", R"(dir\a.txt)"},
        {R"(\\?\unc\srv\a)", R"(unc\srv\a)"},  // only upper-case UNC is the network form
        {"/home/u/a.txt", "/home/u/a.txt"},
        {"/a/./b/../c", "/a/./b/../c"},  // nothing else is normalised
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_verbatim_prefix(c.path), c.expected) << c.path;
        // The same row goes through the path overload, so the two overloads must agree.
        EXPECT_EQ(strip_verbatim_prefix(std::filesystem::path(c.path)), std::filesystem::path(c.expected));
    }
}

TEST(WindowsDeviceName, TheStemDecidesInAnyCaseAndWithAnyExtension) {
    struct Case {
        std::string_view name;
        bool device;
    };
    // The stem ends at the first dot: "Prn.tar.gz" gives "Prn", a device, while ".con" gives an
    // empty stem and "x.nul" gives "x". "com10" shows that one digit is the limit.
    const Case cases[] = {
        {"NUL", true},      {"con", true},       {"aux.txt", true},   {"com1.log", true},  {"LPT9", true},
        {"Prn.tar.gz", true}, {"com0", false},    {"com10", false},    {"lpt", false},
        {"console", false}, {"nul_", false},     {"x.nul", false},    {".con", false},     {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_windows_device_name(c.name), c.device) << c.name;
    // Refused only where the system gives the names to devices; a directory of such a name is
    // no device.
    const bool windows_forms = platform::path_separators.find('\\') != std::string_view::npos;
    EXPECT_EQ(device_name_refusal(std::filesystem::path("dir") / "aux.txt").has_value(), windows_forms);
    EXPECT_FALSE(device_name_refusal(std::filesystem::path("nul") / "a.txt"));
    if (windows_forms) {
        EXPECT_EQ(device_name_refusal(std::filesystem::path("dir") / "aux.txt"),
                  "aux.txt is a device name that Windows reserves, not a file");
    }
}

}  // namespace
}  // namespace nembra::core
