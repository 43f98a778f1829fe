/*
 * Takes paths through the whole trip a state file gives them: path to record, record into a
 * workspace catalog, catalog to TOML text and back, then record to path again. The first test
 * checks which form each path is kept in, the second which form decides when a hand-built record
 * is turned back. Both run on either kind of system, so the expected raw form is picked at compile
 * time from the width of the path's own characters.
 */
#include "app/src/state/persisted_path.hpp"

#include <gtest/gtest.h>

#include <type_traits>

#include "app/src/state/workspace_catalog.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app::state {
namespace {

constexpr bool wide_names = std::is_same_v<std::filesystem::path::value_type, wchar_t>;

// A name that is no valid Unicode: stray bytes on POSIX systems, a lone surrogate on Windows.
std::filesystem::path not_unicode() {
    // The byte literal is split before b because b is a hex digit: joined, \xfeb would be read as
    // a single escape too large for a char.
    if constexpr (wide_names) return std::filesystem::path(std::wstring(L"/tmp/a") + wchar_t(0xD800) + L"b");
    else return std::filesystem::path(std::string("/tmp/a\xff\xfe" "b"));
}

TEST(PersistedPath, KeepsAnyPathThroughAWriteAndARead) {
    const std::filesystem::path paths[] = {platform::text_path("/home/me/notes.md"),
                                           platform::text_path("/tmp/\xF0\x9F\x98\x80.txt"), not_unicode(), ""};
    for (const auto& path : paths) {
        PersistedPath persisted = persisted_path_from_path(path);
        // Exactly one form is set for each path. The empty path counts as text, so its utf8 holds
        // an empty string and is not missing.
        const bool text = path != not_unicode();
        EXPECT_EQ(persisted.utf8.has_value(), text);
        EXPECT_EQ(persisted.unix_bytes.has_value(), !text && !wide_names);
        EXPECT_EQ(persisted.windows_wide.has_value(), !text && wide_names);
        WorkspaceCatalog catalog{1, std::nullopt, {{"w", "w", persisted}}};
        auto back = parse_workspace_catalog_toml(serialize_workspace_catalog_document(catalog).value());
        ASSERT_TRUE(back);
        EXPECT_TRUE(persisted_path_to_path(back->workspaces[0].root) == path);
    }
}

TEST(PersistedPath, TurnsBackByTheFirstFormOfThisPlatform) {
    using Units = std::vector<std::uint16_t>;
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        PersistedPath persisted;
        std::optional<std::filesystem::path> path;
    };
    // This system's raw form, and the other's, which names no file here.
    const auto own = [](std::vector<std::uint8_t> bytes) {
        PersistedPath p;
        // Each byte widens to one 16-bit unit, so '/' and 'b' become the units of "/b".
        if constexpr (wide_names) p.windows_wide = Units(bytes.begin(), bytes.end());
        else p.unix_bytes = std::move(bytes);
        return p;
    };
    const auto other = [](std::vector<std::uint8_t> bytes) {
        PersistedPath p;
        if constexpr (wide_names) p.unix_bytes = std::move(bytes);
        else p.windows_wide = Units(bytes.begin(), bytes.end());
        return p;
    };
    // With all three forms set, utf8 wins and gives "/a". A form that is present but empty gives
    // the empty path, while a record with no form, or with the other system's form alone, gives no
    // path.
    const Case cases[] = {
        {{"/a", Bytes{'/', 'b'}, Units{'/', 'c'}}, platform::text_path("/a")},
        {{"", std::nullopt, std::nullopt}, std::filesystem::path()},
        {own({'/', 'b'}), platform::text_path("/b")},
        {own({}), std::filesystem::path()},
        {other({'/', 'c'}), std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(persisted_path_to_path(c.persisted), c.path);
}

}  // namespace
}  // namespace nembra::app::state
