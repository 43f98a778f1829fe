/*
 * Follows a key press from terminal input to the KeyStroke that bindings are matched against. One
 * test starts from ready-made events and also converts each resulting stroke back into an event;
 * the other feeds raw bytes through the input decoder first. Results are compared as key notation,
 * so a failure prints in readable form, and key_notation has to work for these tests to mean
 * anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/src/keys/key_from_event.hpp"
#include "app/src/keys/key_notation.hpp"
#include "tui/src/input_decoder.hpp"

namespace nembra::app {
namespace {

using tui::KeyCode;
using tui::KeyEvent;
namespace mod = tui::modifier;

TEST(KeyFromEvent, Conversion) {
    struct Case {
        KeyEvent event;
        std::optional<std::string_view> notation;  // none: no KeyStroke
    };
    // Shift on an ASCII letter is folded into the character, so h with Shift becomes H. On é, on 1
    // and on the Up key it is simply dropped, while F keys keep it. Alt is dropped throughout.
    // BackTab already implies Shift, hence "<S-Tab>". Keys such as Delete and Insert have no
    // stroke and give nullopt.
    const Case cases[] = {
        {KeyEvent::chr(U'h', mod::Shift), "H"},
        {KeyEvent::chr(U'h', mod::Shift | mod::Control), "<C-H>"},
        {KeyEvent::chr(U'x', mod::Alt), "x"},
        {KeyEvent::chr(U'é', mod::Shift), "é"},
        {KeyEvent::chr(U'1', mod::Shift), "1"},
        {KeyEvent::chr(U' ', mod::Control), "<C-Space>"},
        {KeyEvent::fn(5, mod::Shift), "<S-F5>"},
        {KeyEvent::fn(5, mod::Shift | mod::Control | mod::Alt), "<C-S-F5>"},
        {KeyEvent::key(KeyCode::BackTab, mod::Shift), "<S-Tab>"},
        {KeyEvent::key(KeyCode::Tab), "<Tab>"},
        {KeyEvent::key(KeyCode::Up, mod::Shift), "<Up>"},
        {KeyEvent::key(KeyCode::Enter, mod::Control), "<C-Enter>"},
        {KeyEvent::key(KeyCode::Esc), "<Esc>"},
        {KeyEvent::key(KeyCode::Backspace), "<Backspace>"},
        {KeyEvent::key(KeyCode::PageDown), "<PageDown>"},
        {KeyEvent::key(KeyCode::Delete), std::nullopt},
        {KeyEvent::key(KeyCode::Insert), std::nullopt},
        {KeyEvent::key(KeyCode::Null), std::nullopt},
        {KeyEvent::key(KeyCode::CapsLock), std::nullopt},
    };
    for (const Case& c : cases) {
        auto key = key_stroke_from_event(c.event);
        // Both sides must agree on having a value before *c.notation is read below.
        ASSERT_EQ(key.has_value(), c.notation.has_value()) << c.notation.value_or("(none)");
        if (key) {
            EXPECT_EQ(key_notation(*key), *c.notation);
            // What the editor feeds itself for a stroke converts back to that stroke.
            EXPECT_EQ(key_stroke_from_event(key_event_from_stroke(*key)), key) << *c.notation;
        }
    }
}

TEST(KeyFromEvent, FromTerminalBytes) {
    struct Case {
        std::string_view bytes;
        std::string_view notation;
    };
    // In the CSI forms the second number is one plus the modifier bits, with Shift as 1 and
    // Control as 4. So "104;6" is code point 104, the letter h, with Control and Shift, and "15;2"
    // is F5 with Shift. The byte 0x12 is 18, the control code of the 18th letter, r.
    const Case cases[] = {
        {"\x1b[Z", "<S-Tab>"},
        {"\x1b[104;6u", "<C-H>"},  // kitty: Control and Shift with h
        {"\x12", "<C-r>"},
        {"\x1b[15;2~", "<S-F5>"},
        {"G", "G"},
    };
    for (const Case& c : cases) {
        tui::InputDecoder decoder;
        decoder.feed(c.bytes);
        decoder.expire();
        auto event = decoder.next();
        ASSERT_TRUE(event.has_value()) << c.notation;
        // The pointer refers into event, so event must stay alive and unchanged until the key has
        // been converted.
        const auto* key_event = std::get_if<KeyEvent>(&*event);
        ASSERT_NE(key_event, nullptr) << c.notation;
        auto key = key_stroke_from_event(*key_event);
        ASSERT_TRUE(key.has_value()) << c.notation;
        EXPECT_EQ(key_notation(*key), c.notation);
    }
}

}  // namespace
}  // namespace nembra::app
