#include "app/src/loop/surfaces.hpp"

#include <gtest/gtest.h>

#include "app/src/editor/surface_row.hpp"
#include "core/src/lsp/command.hpp"

namespace nembra::app {
namespace {

// Every surface takes the keys of its own mode; the editor's modes go to no surface.
TEST(SurfaceForMode, EachSurfaceIsFoundByItsModeAndTheEditorModesByNone) {
    for (std::size_t id = 0; id <= static_cast<std::size_t>(SurfaceId::Health); ++id) {
        const SurfaceRow& row = surface_row(static_cast<SurfaceId>(id));
        EXPECT_EQ(surface_for_mode(row.mode), &row) << id;
    }
    for (Mode mode : {Mode::Normal, Mode::Insert, Mode::Visual, Mode::VisualLine, Mode::VisualBlock, Mode::Command})
        EXPECT_EQ(surface_for_mode(mode), nullptr) << mode_label(mode);
}

}  // namespace
}  // namespace nembra::app
