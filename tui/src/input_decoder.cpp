#include "tui/src/input_decoder.hpp"

#include <array>
#include <algorithm>
#include <charconv>
#include <vector>

#include "core/src/utf8.hpp"

namespace nembra::tui {
namespace {

constexpr char ESC = '\x1b';
constexpr std::string_view paste_end = "\x1b[201~";
// Longer parameter strings come from no key, mouse or focus report.
constexpr size_t max_csi_length = 64;

// Decodes one UTF-8 scalar at the front of `s`: its length, 0 when `s` is too short to
// tell, or -1 when the first byte starts no valid sequence.
int utf8_decode(std::string_view s, char32_t& out) {
    if (core::utf8_ends_in_partial_sequence(s, 0)) return 0;
    const core::DecodedCodePoint d = core::decode_utf8(s, 0);
    if (d.ill_formed()) return -1;
    out = d.code_point;
    return static_cast<int>(d.length);
}

// The key a single byte or character stands for when typed on its own.
KeyEvent key_for_character(char32_t c) {
    switch (c) {
        case 0x00: return KeyEvent::chr(U' ', modifier::Control);
        case 0x08: return KeyEvent::chr(U'h', modifier::Control);
        case 0x09: return KeyEvent::key(KeyCode::Tab);
        case 0x0D: return KeyEvent::key(KeyCode::Enter);
        case 0x1B: return KeyEvent::key(KeyCode::Esc);
        case 0x7F: return KeyEvent::key(KeyCode::Backspace);
        default: break;
    }
    if (c >= 0x01 && c <= 0x1A) return KeyEvent::chr(U'a' + (c - 1), modifier::Control);
    if (c >= 0x1C && c <= 0x1F) return KeyEvent::chr(U'4' + (c - 0x1C), modifier::Control);
    return KeyEvent::chr(c);
}

// One parameter of a CSI sequence: its number and sub-parameters (split at ':'); an empty
// field reads as absent.
struct Param {
    std::array<std::optional<unsigned>, 3> parts{};
    unsigned value(unsigned fallback) const { return parts[0].value_or(fallback); }
};

std::vector<Param> split_params(std::string_view text) {
    std::vector<Param> params;
    if (text.empty()) return params;
    params.emplace_back();
    size_t part = 0;
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] != ';' && text[j] != ':') ++j;
        if (j > i && part < 3) {
            unsigned v = 0;
            auto [p, ec] = std::from_chars(text.data() + i, text.data() + j, v);
            if (ec == std::errc() && p == text.data() + j) params.back().parts[part] = v;
        }
        if (j == text.size()) break;
        if (text[j] == ';') {
            params.emplace_back();
            part = 0;
        } else {
            ++part;
        }
        i = j + 1;
    }
    return params;
}

// The modifier field of keyboard protocols: 1 + a bit set of shift 1, alt 2, ctrl 4, super 8,
// hyper 16, meta 32, caps lock 64, num lock 128; its sub-parameter is the event type.
void apply_modifier_field(KeyEvent& key, const Param* field) {
    if (!field) return;
    unsigned bits = field->value(1) > 0 ? field->value(1) - 1 : 0;
    uint8_t m = 0;
    if (bits & 1) m |= modifier::Shift;
    if (bits & 2) m |= modifier::Alt;
    if (bits & 4) m |= modifier::Control;
    if (bits & 8) m |= modifier::Super;
    if (bits & 16) m |= modifier::Hyper;
    if (bits & 32) m |= modifier::Meta;
    key.modifiers |= m;
    if (bits & 64) key.state |= key_state::CapsLock;
    if (bits & 128) key.state |= key_state::NumLock;
    switch (field->parts[1].value_or(1)) {
        case 2: key.kind = KeyEventKind::Repeat; break;
        case 3: key.kind = KeyEventKind::Release; break;
        default: key.kind = KeyEventKind::Press; break;
    }
}

// A key code of the kitty keyboard protocol or of modifyOtherKeys.
std::optional<KeyEvent> key_for_code(unsigned code) {
    switch (code) {
        case 8:
        case 127: return KeyEvent::key(KeyCode::Backspace);
        case 9: return KeyEvent::key(KeyCode::Tab);
        case 13: return KeyEvent::key(KeyCode::Enter);
        case 27: return KeyEvent::key(KeyCode::Esc);
        default: break;
    }
    if (code >= 57399 && code <= 57427) {
        static constexpr std::array<char32_t, 17> keypad_chars = {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8',
                                                                  U'9', U'.', U'/', U'*', U'-', U'+', 0, U'='};
        static constexpr std::array<KeyCode, 13> keypad_keys = {
            KeyCode::Null,     KeyCode::Left,   KeyCode::Right, KeyCode::Up,     KeyCode::Down,
            KeyCode::PageUp,   KeyCode::PageDown, KeyCode::Home, KeyCode::End,   KeyCode::Insert,
            KeyCode::Delete,   KeyCode::KeypadBegin, KeyCode::Null};
        KeyEvent key;
        unsigned i = code - 57399;
        if (i == 15) {
            key = KeyEvent::key(KeyCode::Enter);
        } else if (i < keypad_chars.size()) {
            key = KeyEvent::chr(keypad_chars[i]);
        } else if (i == 17) {
            key = KeyEvent::chr(U',');
        } else {
            key = KeyEvent::key(keypad_keys[i - 17]);
        }
        key.state |= key_state::Keypad;
        return key;
    }
    switch (code) {
        case 57358: return KeyEvent::key(KeyCode::CapsLock);
        case 57359: return KeyEvent::key(KeyCode::ScrollLock);
        case 57360: return KeyEvent::key(KeyCode::NumLock);
        case 57361: return KeyEvent::key(KeyCode::PrintScreen);
        case 57362: return KeyEvent::key(KeyCode::Pause);
        case 57363: return KeyEvent::key(KeyCode::Menu);
        default: break;
    }
    if (code >= 57376 && code <= 57398) return KeyEvent::fn(static_cast<uint8_t>(13 + code - 57376));
    // The rest of the private-use block holds media and lone modifier keys: nothing to type.
    if (code >= 57344 && code <= 63743) return std::nullopt;
    if (code < 0x20 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
    return KeyEvent::chr(static_cast<char32_t>(code));
}

std::optional<KeyEvent> key_for_tilde(unsigned number) {
    switch (number) {
        case 1:
        case 7: return KeyEvent::key(KeyCode::Home);
        case 2: return KeyEvent::key(KeyCode::Insert);
        case 3: return KeyEvent::key(KeyCode::Delete);
        case 4:
        case 8: return KeyEvent::key(KeyCode::End);
        case 5: return KeyEvent::key(KeyCode::PageUp);
        case 6: return KeyEvent::key(KeyCode::PageDown);
        default: break;
    }
    if (number >= 11 && number <= 15) return KeyEvent::fn(static_cast<uint8_t>(number - 10));
    if (number >= 17 && number <= 21) return KeyEvent::fn(static_cast<uint8_t>(number - 11));
    if (number >= 23 && number <= 26) return KeyEvent::fn(static_cast<uint8_t>(number - 12));
    if (number == 28 || number == 29) return KeyEvent::fn(static_cast<uint8_t>(number - 13));
    if (number >= 31 && number <= 34) return KeyEvent::fn(static_cast<uint8_t>(number - 14));
    return std::nullopt;
}

// Keys whose CSI or SS3 form ends in a letter.
std::optional<KeyEvent> key_for_final(char f) {
    switch (f) {
        case 'A': return KeyEvent::key(KeyCode::Up);
        case 'B': return KeyEvent::key(KeyCode::Down);
        case 'C': return KeyEvent::key(KeyCode::Right);
        case 'D': return KeyEvent::key(KeyCode::Left);
        case 'H': return KeyEvent::key(KeyCode::Home);
        case 'F': return KeyEvent::key(KeyCode::End);
        case 'E': return KeyEvent::key(KeyCode::KeypadBegin);
        case 'P': return KeyEvent::fn(1);
        case 'Q': return KeyEvent::fn(2);
        case 'R': return KeyEvent::fn(3);
        case 'S': return KeyEvent::fn(4);
        case 'Z': return KeyEvent::key(KeyCode::BackTab, modifier::Shift);
        default: return std::nullopt;
    }
}

uint16_t cell_coordinate(unsigned one_based) {
    if (one_based == 0) return 0;
    return static_cast<uint16_t>(std::min(one_based - 1, 65535u));
}

// A mouse report's button field: low bits the button, 4 shift, 8 alt, 16 control, 32 motion,
// 64 wheel, 128 the extra buttons.
std::optional<MouseEvent> mouse_event(unsigned cb, unsigned x, unsigned y, bool release) {
    MouseEvent m;
    m.column = cell_coordinate(x);
    m.row = cell_coordinate(y);
    if (cb & 4) m.modifiers |= modifier::Shift;
    if (cb & 8) m.modifiers |= modifier::Alt;
    if (cb & 16) m.modifiers |= modifier::Control;
    if (cb & 128) return std::nullopt;  // buttons 8 to 11: nothing uses them
    unsigned button = cb & 3;
    static constexpr MouseButton buttons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
    if (cb & 64) {
        static constexpr MouseEventKind wheel[] = {MouseEventKind::ScrollUp, MouseEventKind::ScrollDown,
                                                  MouseEventKind::ScrollLeft, MouseEventKind::ScrollRight};
        m.kind = wheel[button];
        return m;
    }
    if (cb & 32) {
        if (button == 3) {
            m.kind = MouseEventKind::Moved;
        } else {
            m.kind = MouseEventKind::Drag;
            m.button = buttons[button];
        }
        return m;
    }
    if (button == 3) {  // the old reports cannot say which button came up
        m.kind = MouseEventKind::Up;
        return m;
    }
    m.kind = release ? MouseEventKind::Up : MouseEventKind::Down;
    m.button = buttons[button];
    return m;
}

}  // namespace

InputDecoder::InputDecoder(size_t paste_chunk) : paste_chunk_(paste_chunk < 4 ? 4 : paste_chunk) {}

void InputDecoder::feed(std::string_view bytes) {
    buffer_.append(bytes);
    while (pos_ < buffer_.size()) {
        if (decode_one(false) == Step::Incomplete) break;
    }
    if (pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    } else if (pos_ > 4096 && pos_ * 2 > buffer_.size()) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
}

std::optional<InputEvent> InputDecoder::next() {
    if (events_.empty()) return std::nullopt;
    InputEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
}

bool InputDecoder::waiting_for_more() const { return !in_paste_ && pos_ < buffer_.size(); }

void InputDecoder::expire() {
    if (in_paste_) return;
    while (pos_ < buffer_.size()) decode_one(true);
    buffer_.clear();
    pos_ = 0;
}

InputDecoder::Step InputDecoder::decode_one(bool final) {
    if (in_paste_) return decode_paste();
    std::string_view rest = std::string_view(buffer_).substr(pos_);
    if (skip_ != Skip::None) {
        // The same bytes a whole sequence would have: parameters, then intermediates, then a
        // final byte (dropped with the rest); anything else ends it and is read afresh.
        size_t i = 0;
        for (; i < rest.size(); ++i) {
            unsigned char b = static_cast<unsigned char>(rest[i]);
            if (skip_ == Skip::Parameters && b >= 0x30 && b <= 0x3F) continue;
            if (b >= 0x20 && b <= 0x2F) {
                skip_ = Skip::Intermediates;
                continue;
            }
            break;
        }
        pos_ += i;
        if (i == rest.size()) return Step::Done;
        unsigned char b = static_cast<unsigned char>(rest[i]);
        if (b >= 0x40 && b <= 0x7E) pos_ += 1;
        skip_ = Skip::None;
        return Step::Done;
    }
    if (rest[0] == ESC) return decode_escape(final);
    char32_t c = 0;
    int len = utf8_decode(rest, c);
    if (len == 0) {
        if (!final) return Step::Incomplete;
        pos_ = buffer_.size();  // a character cut short stays unreadable
        return Step::Done;
    }
    if (len < 0) {  // not UTF-8: dropped
        pos_ += 1;
        return Step::Done;
    }
    pos_ += static_cast<size_t>(len);
    emit(key_for_character(c));
    return Step::Done;
}

InputDecoder::Step InputDecoder::decode_escape(bool final) {
    std::string_view rest = std::string_view(buffer_).substr(pos_);
    if (rest.size() == 1) {
        if (!final) return Step::Incomplete;
        pos_ += 1;
        emit(KeyEvent::key(KeyCode::Esc));
        return Step::Done;
    }
    char b1 = rest[1];
    if (b1 == '[') {
        if (decode_csi(2, final) == Step::Done) return Step::Done;
        if (!final) return Step::Incomplete;
        // Never completed: it was Alt with "[" after all, and the rest is typed text.
        pos_ += 2;
        emit(KeyEvent::chr(U'[', modifier::Alt));
        return Step::Done;
    }
    if (b1 == 'O') {
        if (rest.size() < 3) {
            if (!final) return Step::Incomplete;
            pos_ += 2;
            emit(KeyEvent::chr(U'O', modifier::Alt));
            return Step::Done;
        }
        pos_ += 3;
        if (auto key = key_for_final(rest[2]); key && rest[2] != 'Z') emit(*key);
        return Step::Done;
    }
    if (b1 == ESC) {  // Esc typed twice: the first stands alone
        pos_ += 1;
        emit(KeyEvent::key(KeyCode::Esc));
        return Step::Done;
    }
    char32_t c = 0;
    int len = utf8_decode(rest.substr(1), c);
    if (len == 0) {
        if (!final) return Step::Incomplete;
        pos_ += 1;
        emit(KeyEvent::key(KeyCode::Esc));
        return Step::Done;
    }
    if (len < 0) {
        pos_ += 1;
        emit(KeyEvent::key(KeyCode::Esc));
        return Step::Done;
    }
    pos_ += 1 + static_cast<size_t>(len);
    KeyEvent key = key_for_character(c);
    key.modifiers |= modifier::Alt;
    emit(key);
    return Step::Done;
}

InputDecoder::Step InputDecoder::decode_csi(size_t start, bool final) {
    std::string_view rest = std::string_view(buffer_).substr(pos_);
    size_t i = start;
    while (i < rest.size() && rest[i] >= 0x30 && rest[i] <= 0x3F) ++i;
    size_t params_end = i;
    while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x2F) ++i;
    if (i == rest.size()) {
        if (!final && i - start > max_csi_length) {
            // No report is this long: drop it without holding it.
            skip_ = params_end < i ? Skip::Intermediates : Skip::Parameters;
            pos_ = buffer_.size();
            return Step::Done;
        }
        return Step::Incomplete;
    }
    unsigned char f = static_cast<unsigned char>(rest[i]);
    if (f < 0x40 || f > 0x7E) {
        // Broken off by a byte that belongs to no sequence: drop what came before it.
        pos_ += i;
        return Step::Done;
    }
    if (i - start > max_csi_length) {
        pos_ += i + 1;
        return Step::Done;
    }
    std::string_view params = rest.substr(start, params_end - start);
    char intermediate = params_end < i ? rest[params_end] : '\0';
    if (f == 'M' && params.empty() && intermediate == '\0') {
        // Old-style mouse report: three raw bytes follow, each offset by 32.
        if (rest.size() < i + 4) return Step::Incomplete;
        unsigned cb = static_cast<unsigned char>(rest[i + 1]) - 32u;
        unsigned x = static_cast<unsigned char>(rest[i + 2]) - 32u;
        unsigned y = static_cast<unsigned char>(rest[i + 3]) - 32u;
        pos_ += i + 4;
        if (auto m = mouse_event(cb & 0xFF, x & 0xFF, y & 0xFF, false)) emit(*m);
        return Step::Done;
    }
    pos_ += i + 1;
    dispatch_csi(params, intermediate, static_cast<char>(f));
    return Step::Done;
}

void InputDecoder::dispatch_csi(std::string_view params, char intermediate, char f) {
    if (intermediate != '\0') return;
    if (!params.empty() && params[0] == '<') {
        if (f != 'M' && f != 'm') return;
        auto p = split_params(params.substr(1));
        if (p.size() != 3) return;
        if (auto m = mouse_event(p[0].value(0), p[1].value(1), p[2].value(1), f == 'm')) emit(*m);
        return;
    }
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) return;  // replies to queries
    auto p = split_params(params);
    const Param* mods = p.size() > 1 ? &p[1] : nullptr;

    if (f == 'I' && p.empty()) return emit(FocusGained{});
    if (f == 'O' && p.empty()) return emit(FocusLost{});

    std::optional<KeyEvent> key;
    if (f == '~') {
        unsigned number = p.empty() ? 0 : p[0].value(0);
        if (number == 200) {
            in_paste_ = true;
            paste_.clear();
            return;
        }
        if (number == 27 && p.size() >= 3) {  // modifyOtherKeys: 27 ; modifiers ; code
            key = key_for_code(p[2].value(0));
        } else {
            key = key_for_tilde(number);
        }
    } else if (f == 'u') {
        if (p.empty()) return;
        key = key_for_code(p[0].value(0));
    } else {
        key = key_for_final(f);
    }
    if (!key) return;
    apply_modifier_field(*key, mods);
    if (key->code == KeyCode::Tab && (key->modifiers & modifier::Shift)) key->code = KeyCode::BackTab;
    emit(*key);
}

InputDecoder::Step InputDecoder::decode_paste() {
    std::string_view rest = std::string_view(buffer_).substr(pos_);
    size_t end = rest.find(paste_end);
    if (end != std::string_view::npos) {
        paste_.append(rest.substr(0, end));
        pos_ += end + paste_end.size();
        in_paste_ = false;
        emit_paste_chunks(true);
        return Step::Done;
    }
    // Hold back a tail that could be the start of the end marker.
    size_t keep = 0;
    for (size_t k = std::min(rest.size(), paste_end.size() - 1); k > 0; --k) {
        if (rest.substr(rest.size() - k) == paste_end.substr(0, k)) {
            keep = k;
            break;
        }
    }
    paste_.append(rest.substr(0, rest.size() - keep));
    pos_ += rest.size() - keep;
    emit_paste_chunks(false);
    return Step::Incomplete;
}

void InputDecoder::emit_paste_chunks(bool all) {
    // Only cut once the three bytes after the piece are known: a character crossing the cut
    // ends within them, so the pieces do not depend on how the paste was split into reads.
    while (paste_.size() >= paste_chunk_ + 3) {
        size_t cut = paste_chunk_;
        // Never split a character between two pieces.
        core::ChunkReader reader{core::TextChunks(paste_)};
        cut = core::utf8_unit_start_at(reader, cut);
        if (cut == 0) cut = paste_chunk_;
        emit(PasteEvent{paste_.substr(0, cut)});
        paste_.erase(0, cut);
    }
    if (all) {
        emit(PasteEvent{std::move(paste_)});
        paste_.clear();
    }
}

}  // namespace nembra::tui
