#pragma once
// Draws with the ASCII glyph profile while it lives. The profile is process-wide, so a test
// that left it set would change what every later test in the same binary draws.

#include "app/src/view/draw.hpp"

namespace nembra::testing {

struct AsciiProfile {
    AsciiProfile() { app::set_glyph_profile(app::GlyphProfile::Ascii); }
    ~AsciiProfile() { app::set_glyph_profile(app::GlyphProfile::Unicode); }
    AsciiProfile(const AsciiProfile&) = delete;
    AsciiProfile& operator=(const AsciiProfile&) = delete;
};

}  // namespace nembra::testing
