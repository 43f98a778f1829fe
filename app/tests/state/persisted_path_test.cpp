#include "app/src/state/persisted_path.hpp"

#include <gtest/gtest.h>

#include "app/src/state/workspace_catalog.hpp"

namespace nembra::app::state {
namespace {

TEST(PersistedPath, KeepsAnyPathThroughAWriteAndARead) {
    const std::filesystem::path paths[] = {"/home/me/notes.md", "/tmp/\xF0\x9F\x98\x80.txt", std::string("/tmp/a\xff\xfe" "b"), ""};
    for (const auto& path : paths) {
        PersistedPath persisted = persisted_path_from_path(path);
        bool text = path.native().find('\xff') == std::string::npos;
        EXPECT_EQ(persisted.utf8.has_value(), text) << path;
        EXPECT_EQ(persisted.unix_bytes.has_value(), !text) << path;
        EXPECT_FALSE(persisted.windows_wide);
        WorkspaceCatalog catalog{1, std::nullopt, {{"w", "w", persisted}}};
        auto back = parse_workspace_catalog_toml(serialize_workspace_catalog_document(catalog).value());
        ASSERT_TRUE(back);
        EXPECT_EQ(persisted_path_to_path(back->workspaces[0].root), path);
    }
}

TEST(PersistedPath, TurnsBackByTheFirstFormOfThisPlatform) {
    using Units = std::vector<std::uint16_t>;
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        PersistedPath persisted;
        std::optional<std::filesystem::path> path;
    };
    const Case cases[] = {
        {{"/a", Bytes{'/', 'b'}, Units{'/', 'c'}}, "/a"},
        {{"", std::nullopt, std::nullopt}, ""},
        {{std::nullopt, Bytes{'/', 'b'}, Units{'/', 'c'}}, "/b"},
        {{std::nullopt, Bytes{}, std::nullopt}, ""},
        // Another platform's form names no file here.
        {{std::nullopt, std::nullopt, Units{'/', 'c'}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(persisted_path_to_path(c.persisted), c.path);
}

}  // namespace
}  // namespace nembra::app::state
