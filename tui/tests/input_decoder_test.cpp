/*
 * Checks that terminal bytes decode to the same events however the reads cut them. A table pairs
 * byte strings with the events expected; a helper feeds them to a fresh decoder in the given
 * pieces, drains it after each piece and then lets the escape wait expire. Events are compared
 * through a text form, which also makes a failure readable. The remaining tests drive the decoder
 * for what the table leaves out: when it waits, how large pastes are cut, and how a very long
 * sequence is discarded.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "tui/src/input_decoder.hpp"

namespace nembra::tui {
namespace {

using namespace modifier;

// The comparisons see only what is printed here, so a field added to an event must be added to its
// text too, or a wrong value in it would pass.
std::string describe(const InputEvent& e) {
    struct {
        std::string operator()(const KeyEvent& k) const {
            return fmt::format("Key(code {} char U+{:04X} F{} mods {} kind {} state {})", int(k.code),
                               uint32_t(k.character), k.function, k.modifiers, int(k.kind), k.state);
        }
        std::string operator()(const MouseEvent& m) const {
            return fmt::format("Mouse(kind {} button {} at {},{} mods {})", int(m.kind), int(m.button), m.column,
                               m.row, m.modifiers);
        }
        // The debug format escapes control bytes and quotes the text, so an ESC inside a paste
        // shows up and an empty paste still reads as an event.
        std::string operator()(const PasteEvent& p) const { return fmt::format("Paste({:?})", p.text); }
        std::string operator()(const ResizeEvent& r) const { return fmt::format("Resize({}x{})", r.columns, r.rows); }
        std::string operator()(const FocusGained&) const { return "FocusGained"; }
        std::string operator()(const FocusLost&) const { return "FocusLost"; }
    } visitor;
    return std::visit(visitor, e);
}

// Ends every event with a separator, so no events give an empty string and a missing or extra
// event changes the text.
std::string describe(const std::vector<InputEvent>& events) {
    std::string out;
    for (const auto& e : events) out += describe(e) + "; ";
    return out;
}

// Feeds the chunks as separate reads, then lets the escape wait run out.
std::vector<InputEvent> decode(const std::vector<std::string_view>& reads, size_t paste_chunk = InputDecoder::default_paste_chunk) {
    // A new decoder for each call, so nothing pending from one case can leak into the next.
    InputDecoder d(paste_chunk);
    std::vector<InputEvent> out;
    for (auto r : reads) {
        d.feed(r);
        while (auto e = d.next()) out.push_back(std::move(*e));
    }
    // Settles what is still open after the last read: a lone ESC becomes the Esc key, while an
    // unfinished UTF-8 character yields nothing.
    d.expire();
    while (auto e = d.next()) out.push_back(std::move(*e));
    return out;
}

// Kitty puts the kind after a colon in the modifier field: in ESC [97;5:3u the 3 is a release, and
// in ESC [1;5:2A the 2 is a repeat.
KeyEvent with_kind(KeyEvent k, KeyEventKind kind) {
    k.kind = kind;
    return k;
}
// Lock keys and the keypad are kept out of the modifiers. In ESC [99;69u, 69 less 1 is 68, which
// is 64 for Caps Lock plus 4 for Control; the first goes to the state, the second to the
// modifiers.
KeyEvent with_state(KeyEvent k, uint8_t state) {
    k.state = state;
    return k;
}
// Takes cells counted from 0, while the terminal counts from 1: a report at 10;5 is expected at
// 9,4. A reported 0 stays 0, and 70000 is held at 65535.
MouseEvent mouse(MouseEventKind kind, MouseButton button, uint16_t x, uint16_t y, uint8_t mods = 0) {
    return MouseEvent{kind, button, x, y, mods};
}

// The bytes are a view, so they must come from literals or from strings that live as long as the
// table.
struct Case {
    std::string_view bytes;
    std::vector<InputEvent> events;
};

// A control byte breaks the sequence off and still counts as input, so Ctrl-A and x are both
// expected.
const std::string overlong_then_control = "\x1b[" + std::string(70, ';') + "\x01x";
// Here A is the final byte of the long sequence and is dropped with it; x alone remains.
const std::string overlong_then_final = "\x1b[" + std::string(70, '1') + "Ax";
// The space is an intermediate byte, and a digit may not follow one. The sequence ends there, and
// the 0 is expected as typed text, like the x after it.
const std::string overlong_with_intermediate = "\x1b[" + std::string(70, '1') + " 0x";

const std::vector<Case>& cases() {
    using K = KeyEvent;
    using C = KeyCode;
    using M = MouseEventKind;
    using B = MouseButton;
    // A modifier parameter is 1 plus a sum of bits, Shift 1, Alt 2 and Control 4, so 5 is Control
    // and 4 is Shift with Alt. Mouse codes add their own bits: 89 is 64 for the wheel, 16 for
    // Control, 8 for Alt and 1 for down. The older ESC [M form adds 32 to every value, so a space
    // is button 0, an exclamation mark is column 0 and a double quote is row 1.
    static const std::vector<Case> table = {
        // Text and control bytes.
        {"a", {K::chr(U'a')}},
        {"A", {K::chr(U'A')}},
        {"é中😀", {K::chr(U'é'), K::chr(U'中'), K::chr(U'😀')}},
        {std::string_view("\0", 1), {K::chr(U' ', Control)}},
        {"\x08", {K::chr(U'h', Control)}},
        {"\x7f", {K::key(C::Backspace)}},
        {"\t\r", {K::key(C::Tab), K::key(C::Enter)}},
        {"\x03\x1a", {K::chr(U'c', Control), K::chr(U'z', Control)}},
        {"\x1c\x1f", {K::chr(U'4', Control), K::chr(U'7', Control)}},
        {"\xff" "b", {K::chr(U'b')}},
        {"\xc3(", {K::chr(U'(')}},
        {"\xe4\xb8", {}},
        // Escape and Alt.
        {"\x1b", {K::key(C::Esc)}},
        {"\x1bx", {K::chr(U'x', Alt)}},
        {"\x1b\x7f", {K::key(C::Backspace, Alt)}},
        {"\x1b\r", {K::key(C::Enter, Alt)}},
        {"\x1bé", {K::chr(U'é', Alt)}},
        {"\x1b\x1b", {K::key(C::Esc), K::key(C::Esc)}},
        {"\x1b[", {K::chr(U'[', Alt)}},
        {"\x1bO", {K::chr(U'O', Alt)}},
        // CSI and SS3 keys.
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {K::key(C::Up), K::key(C::Down), K::key(C::Right), K::key(C::Left)}},
        {"\x1b[1;5C", {K::key(C::Right, Control)}},
        {"\x1b[1;2D", {K::key(C::Left, Shift)}},
        {"\x1b[1;4A", {K::key(C::Up, Shift | Alt)}},
        {"\x1bOP\x1bOS", {K::fn(1), K::fn(4)}},
        {"\x1bOH\x1bOF\x1b[H\x1b[F", {K::key(C::Home), K::key(C::End), K::key(C::Home), K::key(C::End)}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {K::key(C::Home), K::key(C::End), K::key(C::Home), K::key(C::End)}},
        {"\x1b[2~\x1b[3~", {K::key(C::Insert), K::key(C::Delete)}},
        {"\x1b[5;3~\x1b[6~", {K::key(C::PageUp, Alt), K::key(C::PageDown)}},
        {"\x1b[15~\x1b[17~\x1b[21~\x1b[24;2~", {K::fn(5), K::fn(6), K::fn(10), K::fn(12, Shift)}},
        {"\x1b[1;5P\x1b[13~", {K::fn(1, Control), K::fn(3)}},
        {"\x1b[Z", {K::key(C::BackTab, Shift)}},
        // Kitty keyboard protocol.
        {"\x1b[99;5u", {K::chr(U'c', Control)}},
        {"\x1b[104;6u", {K::chr(U'h', Shift | Control)}},
        {"\x1b[27u\x1b[13;2u", {K::key(C::Esc), K::key(C::Enter, Shift)}},
        {"\x1b[9;2u", {K::key(C::BackTab, Shift)}},
        {"\x1b[127;3u", {K::key(C::Backspace, Alt)}},
        {"\x1b[97;5:3u", {with_kind(K::chr(U'a', Control), KeyEventKind::Release)}},
        {"\x1b[1;5:2A", {with_kind(K::key(C::Up, Control), KeyEventKind::Repeat)}},
        {"\x1b[99;69u", {with_state(K::chr(U'c', Control), key_state::CapsLock)}},
        {"\x1b[57399u\x1b[57414u\x1b[57417u",
         {with_state(K::chr(U'0'), key_state::Keypad), with_state(K::key(C::Enter), key_state::Keypad),
          with_state(K::key(C::Left), key_state::Keypad)}},
        {"\x1b[57376u", {K::fn(13)}},
        {"\x1b[57441;2u", {}},  // a lone Shift key
        {"\x1b[97:65;6u", {K::chr(U'a', Shift | Control)}},
        // modifyOtherKeys.
        {"\x1b[27;6;72~", {K::chr(U'H', Shift | Control)}},
        {"\x1b[27;5;13~\x1b[27;5;9~", {K::key(C::Enter, Control), K::key(C::Tab, Control)}},
        {"\x1b[27;6;9~", {K::key(C::BackTab, Shift | Control)}},
        // Mouse.
        {"\x1b[<0;10;5M", {mouse(M::Down, B::Left, 9, 4)}},
        {"\x1b[<0;10;5m", {mouse(M::Up, B::Left, 9, 4)}},
        {"\x1b[<1;1;1M\x1b[<2;1;1M", {mouse(M::Down, B::Middle, 0, 0), mouse(M::Down, B::Right, 0, 0)}},
        {"\x1b[<32;11;5M", {mouse(M::Drag, B::Left, 10, 4)}},
        {"\x1b[<34;11;5M", {mouse(M::Drag, B::Right, 10, 4)}},
        {"\x1b[<35;3;4M", {mouse(M::Moved, B::Left, 2, 3)}},
        {"\x1b[<64;3;4M\x1b[<65;3;4M\x1b[<66;3;4M\x1b[<67;3;4M",
         {mouse(M::ScrollUp, B::Left, 2, 3), mouse(M::ScrollDown, B::Left, 2, 3), mouse(M::ScrollLeft, B::Left, 2, 3),
          mouse(M::ScrollRight, B::Left, 2, 3)}},
        {"\x1b[<18;1;1M\x1b[<4;1;1M\x1b[<89;7;8M",
         {mouse(M::Down, B::Right, 0, 0, Control), mouse(M::Down, B::Left, 0, 0, Shift),
          mouse(M::ScrollDown, B::Left, 6, 7, Control | Alt)}},
        {"\x1b[<0;0;0M\x1b[<0;70000;2M", {mouse(M::Down, B::Left, 0, 0), mouse(M::Down, B::Left, 65535, 1)}},
        {"\x1b[<128;1;1M", {}},
        {"\x1b[M !\"\x1b[M#!!", {mouse(M::Down, B::Left, 0, 1), mouse(M::Up, B::Left, 0, 0)}},
        // Paste and focus.
        {"\x1b[200~hello\r\nworld\x1b[201~", {PasteEvent{"hello\r\nworld"}}},
        {"\x1b[200~a\x1b[20b\x1b\x1b[201~x", {PasteEvent{"a\x1b[20b\x1b"}, K::chr(U'x')}},
        {"\x1b[200~\x1b[201~", {PasteEvent{""}}},
        {"\x1b[I\x1b[O", {FocusGained{}, FocusLost{}}},
        // Replies and garbage never become keys.
        {"\x1b[?1;2c\x1b[?1u\x1b[>0;95;0c", {}},
        {"\x1b[1\x01", {K::chr(U'a', Control)}},
        {"\x1b[201~", {}},
        {"ab\x1b[Ac", {K::chr(U'a'), K::chr(U'b'), K::key(C::Up), K::chr(U'c')}},
        // Overlong sequences are dropped the same way however they arrive.
        {overlong_then_control, {K::chr(U'a', Control), K::chr(U'x')}},
        {overlong_then_final, {K::chr(U'x')}},
        {overlong_with_intermediate, {K::chr(U'0'), K::chr(U'x')}},
    };
    return table;
}

// Decodes a case of n bytes n + 1 times: whole, in two reads at each inner position, and one byte
// per read. The three bytes of ESC [A are decoded four times.
TEST(InputDecoder, BytesBecomeEventsWhereverTheReadsSplit) {
    for (const auto& c : cases()) {
        const std::string expected = describe(c.events);
        EXPECT_EQ(describe(decode({c.bytes})), expected) << "one read of " << fmt::format("{:?}", c.bytes);
        // Starts at 1 because a cut at 0 would only repeat the single read. Cuts also fall inside
        // multi-byte characters, so the decoder has to carry partial ones over.
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
            EXPECT_EQ(describe(decode({c.bytes.substr(0, cut), c.bytes.substr(cut)})), expected)
                << fmt::format("{:?} split at {}", c.bytes, cut);
        }
        std::vector<std::string_view> bytes;
        for (size_t i = 0; i < c.bytes.size(); ++i) bytes.push_back(c.bytes.substr(i, 1));
        EXPECT_EQ(describe(decode(bytes)), expected) << fmt::format("{:?} byte by byte", c.bytes);
    }
}

TEST(InputDecoder, EscapeWaitsOnlyForWhatCouldFollow) {
    InputDecoder d;
    d.feed("\x1b");
    // A lone ESC may be the key or the start of a sequence, so no event comes out until the wait
    // is declared over.
    EXPECT_TRUE(d.waiting_for_more());
    EXPECT_FALSE(d.next());
    d.expire();
    EXPECT_EQ(describe(*d.next()), describe(KeyEvent::key(KeyCode::Esc)));

    // The wait ran out in the middle of a sequence: what came is taken as typed.
    d.feed("\x1b[1;");
    // The ESC joins the byte after it as Alt with [, and the rest, 1 and ;, come out as plain
    // characters.
    d.expire();
    std::vector<InputEvent> got;
    while (auto e = d.next()) got.push_back(*e);
    EXPECT_EQ(describe(got), describe(std::vector<InputEvent>{KeyEvent::chr(U'[', Alt), KeyEvent::chr(U'1'),
                                                             KeyEvent::chr(U';')}));

    // Inside a paste nothing expires: the paste goes on with the next read.
    d.feed("\x1b[200~ab\x1b");
    // False although an ESC is pending, so a caller that times escapes starts no clock in the
    // middle of a paste.
    EXPECT_FALSE(d.waiting_for_more());
    d.expire();
    EXPECT_FALSE(d.next());
    d.feed("[201~");
    // The ESC held from the earlier read turned out to begin the end marker, so it is not part of
    // the pasted text.
    EXPECT_EQ(describe(*d.next()), describe(PasteEvent{"ab"}));
}

TEST(InputDecoder, LargePastesArriveInPiecesThatKeepCharacters) {
    // With pieces of at most 4 bytes, the fifth byte would split é, which takes two. The first
    // piece therefore stops at abc, é then joins f and g to make 4 bytes, and hij is sent when the
    // paste ends.
    auto got = decode({"\x1b[200~abcé", "fgh", "ij\x1b[201~"}, 4);
    ASSERT_EQ(got.size(), 3u) << describe(got);
    EXPECT_EQ(describe(got), describe(std::vector<InputEvent>{PasteEvent{"abc"}, PasteEvent{"éfg"}, PasteEvent{"hij"}}));

    // Characters of two, three and four bytes, each able to fall across a cut.
    const std::string_view whole = "\x1b[200~abcdéfgh\xed\x87\x87ijk\xf0\x9f\x98\x80lmnop\x1b[201~";
    // The single read serves as the reference: this part checks that the pieces do not depend on
    // the cut, not what they are.
    const std::string expected = describe(decode({whole}, 4));
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        EXPECT_EQ(describe(decode({whole.substr(0, cut), whole.substr(cut)}, 4)), expected) << cut;
    }
}

// The digits arrive over a thousand reads with no final byte, so the decoder must remember between
// feeds that it is discarding. The A then ends the sequence and goes with it.
TEST(InputDecoder, OverlongSequencesAreDroppedWithoutBeingHeld) {
    InputDecoder d;
    d.feed("\x1b[");
    for (int i = 0; i < 1000; ++i) d.feed("1111111111");
    d.feed("Ax");
    auto e = d.next();
    ASSERT_TRUE(e);
    EXPECT_EQ(describe(*e), describe(KeyEvent::chr(U'x')));
    EXPECT_FALSE(d.next());
    // Nothing of the discarded sequence may be left pending, or a caller would go on timing an
    // escape that is over.
    EXPECT_FALSE(d.waiting_for_more());
}

}  // namespace
}  // namespace nembra::tui
