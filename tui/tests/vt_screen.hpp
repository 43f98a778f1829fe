#pragma once
// A small terminal of our own for tests: enough of the VT parser to read back what the
// renderer writes (cursor moves, SGR, cursor visibility and shape, a scroll region and scrolling
// within it, UTF-8 text) and reject
// anything else it does not expect. Characters take the cells a terminal gives them (its own
// width table, not the editor's): a wide one covers the next cell too, writing over either half
// of it blanks the other, and a zero-width one joins the cell before. A format character that
// stands alone (a bidi control, a mark) is reported, since a real terminal may reorder or hide
// text around it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <utf8proc.h>

#include "tui/src/frame.hpp"

namespace nembra::tui::testing {

struct VtCell {
    std::string symbol = " ";
    Style style;
    bool curly = false;
    bool continuation = false;  // the right half of the wide character in the cell before
    friend bool operator==(const VtCell&, const VtCell&) = default;
    friend std::ostream& operator<<(std::ostream& out, const VtCell& c) {
        out << '"' << c.symbol << '"' << (c.continuation ? " right half" : "") << (c.style.bold ? " bold" : "")
            << (c.style.italic ? " italic" : "") << (c.style.underline ? " underline" : "")
            << (c.style.reverse ? " reverse" : "")
            << (c.style.fg ? " fg" : "") << (c.style.bg ? " bg" : "");
        return out;
    }
};

class VtScreen {
public:
    VtScreen(uint16_t width, uint16_t height) { resize(width, height); }

    // Keeps what fits, like a terminal window that changed size.
    void resize(uint16_t width, uint16_t height) {
        std::vector<VtCell> cells(static_cast<size_t>(width) * height);
        for (uint16_t y = 0; y < std::min(height, height_); ++y)
            for (uint16_t x = 0; x < std::min(width, width_); ++x)
                cells[static_cast<size_t>(y) * width + x] = cells_[static_cast<size_t>(y) * width_ + x];
        cells_ = std::move(cells);
        width_ = width;
        height_ = height;
        top_ = 0;
        bottom_ = height;
        x_ = std::min<uint16_t>(x_, width ? width - 1 : 0);
        y_ = std::min<uint16_t>(y_, height ? height - 1 : 0);
    }

    void feed(std::string_view bytes) {
        for (char ch : bytes) step(static_cast<unsigned char>(ch));
    }

    const VtCell& at(uint16_t x, uint16_t y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
    uint16_t cursor_x() const { return x_; }
    uint16_t cursor_y() const { return y_; }
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_shape() const { return cursor_shape_; }
    // Sequences this terminal did not understand; the renderer must never produce one.
    const std::vector<std::string>& unknown() const { return unknown_; }

private:
    enum class State { Ground, Escape, Csi };

    void step(unsigned char b) {
        if (utf8_left_ > 0) {
            if ((b & 0xC0) == 0x80) {
                utf8_.push_back(static_cast<char>(b));
                if (--utf8_left_ == 0) print(utf8_);
                return;
            }
            utf8_left_ = 0;
            print("\xEF\xBF\xBD");  // an interrupted character shows as a replacement
        }
        if (b == 0x18 || b == 0x1A) {  // CAN, SUB: cancel any sequence
            state_ = State::Ground;
            return;
        }
        if (b == 0x1B) {
            state_ = State::Escape;
            return;
        }
        switch (state_) {
            case State::Escape:
                if (b == '[') {
                    state_ = State::Csi;
                    params_.clear();
                } else {
                    unknown_.push_back(std::string("ESC ") + static_cast<char>(b));
                    state_ = State::Ground;
                }
                return;
            case State::Csi:
                if (b >= 0x40 && b <= 0x7E) {
                    state_ = State::Ground;
                    dispatch(static_cast<char>(b));
                } else {
                    params_.push_back(static_cast<char>(b));
                }
                return;
            case State::Ground:
                break;
        }
        if (b < 0x20 || b == 0x7F) {
            unknown_.push_back("control " + std::to_string(b));
            return;
        }
        if (b < 0x80) {
            print(std::string(1, static_cast<char>(b)));
        } else if (b >= 0xC2 && b <= 0xF4) {
            utf8_.assign(1, static_cast<char>(b));
            utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        } else {
            print("\xEF\xBF\xBD");
        }
    }

    static uint32_t first_code_point(std::string_view s) {
        auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i])); };
        if (u(0) < 0x80) return u(0);
        if (u(0) < 0xE0) return ((u(0) & 0x1F) << 6) | (u(1) & 0x3F);
        if (u(0) < 0xF0) return ((u(0) & 0x0F) << 12) | ((u(1) & 0x3F) << 6) | (u(2) & 0x3F);
        return ((u(0) & 0x07) << 18) | ((u(1) & 0x3F) << 12) | ((u(2) & 0x3F) << 6) | (u(3) & 0x3F);
    }

    VtCell& cell(uint16_t x) { return cells_[static_cast<size_t>(y_) * width_ + x]; }

    // Cells [x, x + n) are about to be written: a wide character only partly among them loses
    // its other half.
    void break_wide_around(uint16_t x, uint16_t n) {
        if (cell(x).continuation && x > 0) cell(x - 1) = VtCell{" ", cell(x - 1).style};
        const uint16_t last = static_cast<uint16_t>(x + n - 1);
        if (last + 1 < width_ && cell(last + 1).continuation) cell(last + 1) = VtCell{" ", cell(last + 1).style};
    }

    void print(const std::string& ch) {
        if (width_ == 0 || height_ == 0) return;
        const uint32_t cp = first_code_point(ch);
        const auto* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(cp));
        const auto category = static_cast<utf8proc_category_t>(property->category);
        if ((category == UTF8PROC_CATEGORY_CF || category == UTF8PROC_CATEGORY_ZL ||
             category == UTF8PROC_CATEGORY_ZP) &&
            property->boundclass == UTF8PROC_BOUNDCLASS_CONTROL) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", cp);
            unknown_.push_back(std::string("format character ") + name);
        }
        const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
        if (width == 0) {  // joins the character before
            if (x_ > 0 || wrap_pending_) {
                uint16_t x = wrap_pending_ ? x_ : x_ - 1;
                if (cells_[static_cast<size_t>(y_) * width_ + x].continuation && x > 0) --x;
                cells_[static_cast<size_t>(y_) * width_ + x].symbol += ch;
            }
            return;
        }
        if (wrap_pending_) {
            wrap_pending_ = false;
            x_ = 0;
            if (y_ + 1 < height_) ++y_;
        }
        const uint16_t cells = width >= 2 && width_ >= 2 ? 2 : 1;
        if (cells == 2 && x_ + 1 >= width_) {
            // A terminal would wrap it to the next row; the renderer never asks for that.
            unknown_.push_back("wide character in the last column");
        }
        break_wide_around(x_, cells == 2 && x_ + 1 < width_ ? 2 : 1);
        VtCell& first = cell(x_);
        first = VtCell{ch, pen_, curly_};
        if (cells == 2 && x_ + 1 < width_) {
            cell(x_ + 1) = VtCell{"", pen_, curly_, true};
            ++x_;
        }
        if (x_ + 1 < width_) {
            ++x_;
        } else {
            wrap_pending_ = true;
        }
    }

    // Rows of the scroll region move up (or down) by n; those that come in are erased with the
    // pen's background, as terminals do.
    void scroll(bool up, unsigned n) {
        const uint16_t rows = static_cast<uint16_t>(bottom_ - top_);
        n = std::min<unsigned>(n, rows);
        auto row = [&](uint16_t y) { return cells_.begin() + static_cast<std::ptrdiff_t>(y) * width_; };
        if (up) {
            for (uint16_t y = top_; y + n < bottom_; ++y) std::copy(row(y + n), row(y + n + 1), row(y));
        } else {
            for (uint16_t y = bottom_; y-- > top_ + n;) std::copy(row(y - n), row(y - n + 1), row(y));
        }
        VtCell erased;
        erased.style.bg = pen_.bg;
        const uint16_t first = up ? static_cast<uint16_t>(bottom_ - n) : top_;
        std::fill(row(first), row(static_cast<uint16_t>(first + n)), erased);
    }

    std::vector<std::vector<unsigned>> split_params(std::string_view text) const {
        std::vector<std::vector<unsigned>> out;
        std::vector<unsigned> group{0};
        bool any = false;
        for (char c : text) {
            if (c == ';') {
                out.push_back(group);
                group = {0};
            } else if (c == ':') {
                group.push_back(0);
            } else {
                group.back() = group.back() * 10 + static_cast<unsigned>(c - '0');
            }
            any = true;
        }
        if (any) out.push_back(group);
        return out;
    }

    void dispatch(char final_byte) {
        const std::string p = params_;
        wrap_pending_ = wrap_pending_ && final_byte != 'H';
        if (final_byte == 'H') {
            auto groups = split_params(p);
            unsigned row = groups.size() > 0 && groups[0][0] ? groups[0][0] : 1;
            unsigned col = groups.size() > 1 && groups[1][0] ? groups[1][0] : 1;
            y_ = static_cast<uint16_t>(std::min<unsigned>(row, height_) - (height_ ? 1 : 0));
            x_ = static_cast<uint16_t>(std::min<unsigned>(col, width_) - (width_ ? 1 : 0));
            wrap_pending_ = false;
        } else if (final_byte == 'm') {
            sgr(p);
        } else if (final_byte == 'r') {
            // The scroll region, rows top to bottom (1-based, inclusive); it homes the cursor.
            auto groups = split_params(p);
            unsigned top = groups.size() > 0 && groups[0][0] ? groups[0][0] : 1;
            unsigned bottom = groups.size() > 1 && groups[1][0] ? groups[1][0] : height_;
            if (p.empty() || (top < bottom && bottom <= height_)) {
                top_ = static_cast<uint16_t>(top - 1);
                bottom_ = static_cast<uint16_t>(bottom);
            } else {
                unknown_.push_back("CSI " + p + "r out of range");
            }
            x_ = y_ = 0;
            wrap_pending_ = false;
        } else if (final_byte == 'S' || final_byte == 'T') {
            auto groups = split_params(p);
            unsigned n = groups.empty() || groups[0][0] == 0 ? 1 : groups[0][0];
            scroll(final_byte == 'S', n);
        } else if (final_byte == 'h' && p == "?25") {
            cursor_visible_ = true;
        } else if (final_byte == 'l' && p == "?25") {
            cursor_visible_ = false;
        } else if (final_byte == 'q' && !p.empty() && p.back() == ' ') {
            cursor_shape_ = p.size() == 1 ? 0 : std::stoi(p.substr(0, p.size() - 1));
        } else {
            unknown_.push_back("CSI " + p + final_byte);
        }
    }

    static std::optional<Color> color_from(const std::vector<std::vector<unsigned>>& g, size_t& i) {
        // Colour forms "38;5;n" and "38;2;r;g;b" with semicolons, as the renderer writes them.
        if (i + 1 < g.size() && g[i + 1][0] == 5 && i + 2 < g.size()) {
            i += 2;
            return Color::indexed(static_cast<uint8_t>(g[i][0]));
        }
        if (i + 1 < g.size() && g[i + 1][0] == 2 && i + 4 < g.size()) {
            Color c = Color::rgb(static_cast<uint8_t>(g[i + 2][0]), static_cast<uint8_t>(g[i + 3][0]),
                                 static_cast<uint8_t>(g[i + 4][0]));
            i += 4;
            return c;
        }
        return std::nullopt;
    }

    void sgr(const std::string& p) {
        auto g = split_params(p);
        if (g.empty()) {
            pen_ = Style{};
            curly_ = false;
            return;
        }
        for (size_t i = 0; i < g.size(); ++i) {
            unsigned v = g[i][0];
            switch (v) {
                case 0: pen_ = Style{}; curly_ = false; break;
                case 1: pen_.bold = true; break;
                case 3: pen_.italic = true; break;
                case 7: pen_.reverse = true; break;
                case 4:
                    pen_.underline = true;
                    curly_ = g[i].size() > 1 && g[i][1] == 3;
                    break;
                case 38: pen_.fg = color_from(g, i); break;
                case 48: pen_.bg = color_from(g, i); break;
                case 58: pen_.underline_color = color_from(g, i); break;
                case 39: pen_.fg.reset(); break;
                case 49: pen_.bg.reset(); break;
                case 59: pen_.underline_color.reset(); break;
                default: unknown_.push_back("SGR " + std::to_string(v)); break;
            }
        }
    }

    std::vector<VtCell> cells_;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    uint16_t x_ = 0;
    uint16_t y_ = 0;
    uint16_t top_ = 0, bottom_ = 0;  // the scroll region's rows [top_, bottom_)
    bool wrap_pending_ = false;
    bool cursor_visible_ = true;
    int cursor_shape_ = 0;
    Style pen_;
    bool curly_ = false;
    State state_ = State::Ground;
    std::string params_;
    std::string utf8_;
    int utf8_left_ = 0;
    std::vector<std::string> unknown_;
};

}  // namespace nembra::tui::testing
