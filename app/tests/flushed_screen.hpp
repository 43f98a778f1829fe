#pragma once
// What a terminal shows of drawn frames: each one flushed by the program's renderer into the
// test terminal, one after another, so a cell a frame leaves behind stays on it as it would.

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "tui/src/frame.hpp"
#include "tui/src/render.hpp"
#include "tui/tests/vt_screen.hpp"

namespace nembra::testing {

class FlushedScreen {
public:
    FlushedScreen(std::uint16_t width, std::uint16_t height) : vt_(width, height), width_(width), height_(height) {}

    // Flushes the frame as the run loop does, with the cursor hidden.
    void show(const tui::Frame& frame) {
        if (frame.width != width_ || frame.height != height_) {
            vt_.resize(frame.width, frame.height);
            width_ = frame.width;
            height_ = frame.height;
        }
        out_.bytes.clear();
        ASSERT_TRUE(renderer_.flush_frame(frame, std::nullopt, tui::CursorStyle::Block));
        vt_.feed(out_.bytes);
        EXPECT_TRUE(vt_.unknown().empty()) << vt_.unknown().front();
    }

    // The characters of row y from column x0 (to the row end by default), as the terminal shows
    // them: a wide character once, its right half adding nothing.
    std::string row(std::uint16_t y, std::uint16_t x0 = 0, std::uint16_t count = 0xFFFF) const {
        std::string text;
        for (std::uint32_t x = x0; x < width_ && x < std::uint32_t{x0} + count; ++x)
            text += vt_.at(static_cast<std::uint16_t>(x), y).symbol;
        return text;
    }
    const tui::testing::VtCell& at(std::uint16_t x, std::uint16_t y) const { return vt_.at(x, y); }
    // The bytes of the last flush.
    const std::string& bytes() const { return out_.bytes; }

private:
    struct Capture final : tui::TerminalOutput {
        std::string bytes;
        std::expected<void, platform::IoError> write(std::string_view b) override {
            bytes += b;
            return {};
        }
    };
    tui::testing::VtScreen vt_;
    std::uint16_t width_ = 0, height_ = 0;
    Capture out_;
    tui::TerminalRenderer renderer_{out_, false, false};
};

}  // namespace nembra::testing
