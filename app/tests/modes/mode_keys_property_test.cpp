// Random key sequences through Normal, Insert and Visual mode: after every key the buffer is
// sound, the cursor and anchor lie inside it, an undo group is open only in Insert mode, and in
// the end undoing everything gives back the starting text.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/modes/visual.hpp"
#include "app/tests/modes/mode_driver.hpp"
#include "core/src/markdown/projection.hpp"

namespace nembra::app {
namespace {

std::vector<KeyStroke> alphabet() {
    std::vector<KeyStroke> keys;
    // No Space: it leads the editor's own commands (pickers, formatting, quitting), not mode keys.
    for (char32_t c : std::u32string(U"hjklwbeWBE0$^G123dcy=\"aAqpPuiIoOvVftFT;,r()[]{}<>\"'`sSxé\t"))
        keys.push_back(KeyStroke::ch(c));
    keys.push_back(KeyStroke::ch(U'v', true));
    keys.push_back(KeyStroke::ch(U'r', true));
    keys.push_back(KeyStroke::ch(U'h', true));
    for (KeyCode k : {KeyCode::Esc, KeyCode::Esc, KeyCode::Enter, KeyCode::Backspace, KeyCode::Tab, KeyCode::BackTab,
                      KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down, KeyCode::Home, KeyCode::End})
        keys.push_back(KeyStroke::named(k));
    return keys;
}

void check_state(const testing::ModeDriver& d) {
    d.buffer.check_invariants();
    ASSERT_LE(d.cursor.byte.value(), d.buffer.len_bytes());
    ASSERT_EQ(d.buffer.floor_char_boundary(d.cursor.byte), d.cursor.byte);
    if (d.visual.anchor && is_visual_mode(d.mode)) {
        ASSERT_LE(*d.visual.anchor, d.buffer.end_byte());
        ASSERT_EQ(d.buffer.floor_char_boundary(*d.visual.anchor), *d.visual.anchor);
    }
    if (d.mode != Mode::Insert) {
        ASSERT_FALSE(d.buffer.undo().group_open());
    }
}

// Each seed starts from `original` in the same editor, so what earlier seeds left in the
// registers and the last find is part of the input.
void run_random_keys(testing::ModeDriver& d, const std::string& original, uint32_t seed) {
    SCOPED_TRACE(::testing::PrintToString(seed));
    d.buffer.replace_contents(original);
    core::set_cursor_byte(d.cursor, d.buffer, core::ByteOffset{0});
    const std::vector<KeyStroke> keys = alphabet();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
    for (int i = 0; i < 600; ++i) {
        d.key(keys[pick(rng)]);
        ASSERT_NO_FATAL_FAILURE(check_state(d)) << "after key " << i;
    }
    for (int i = 0; i < 3 && d.mode != Mode::Normal; ++i) d.key(KeyStroke::named(KeyCode::Esc));
    ASSERT_EQ(d.mode, Mode::Normal);
    ASSERT_FALSE(d.buffer.undo().group_open());
    while (d.buffer.undo_to_parent().first) {
    }
    EXPECT_EQ(core::fmt_buffer_text(d.buffer), original);
}

TEST(ModeKeysProperty, RandomKeysKeepTheBufferSoundAndUndoable) {
    testing::ModeDriver rust("", core::Language::Rust);
    testing::ModeDriver plain("");
    for (testing::ModeDriver* d : {&rust, &plain}) d->clipboard.content = std::string("clip\nboard");
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        run_random_keys(rust, "fn main() {\n    let x = (1, [2]);\n\tif x { y(\"a b\"); }\n}\n", seed);
        run_random_keys(plain, "one two\r\n  three \"four\" (five)\r\n\r\nsix", seed + 1000);
    }
}

}  // namespace
}  // namespace nembra::app
