#pragma once
// Turns the bytes a terminal sends into input events: UTF-8 text, control keys, Alt as an
// ESC prefix, CSI and SS3 keys with modifiers, the kitty and modifyOtherKeys key forms, SGR
// mouse reports, bracketed paste and focus reports. Sequences may arrive split across reads.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tui/src/input_event.hpp"

namespace nembra::tui {

class InputDecoder {
public:
    // Pasted text is handed on in pieces of at most this many bytes, so that a huge paste
    // never has to be held whole here.
    static constexpr size_t default_paste_chunk = size_t{1} << 20;

    explicit InputDecoder(size_t paste_chunk = default_paste_chunk);

    // Takes the next bytes read from the terminal and decodes every event they complete.
    void feed(std::string_view bytes);

    // The oldest decoded event not yet taken.
    std::optional<InputEvent> next();

    // True when the bytes held so far begin an escape sequence that more bytes could still
    // complete; the caller waits a short time for them and otherwise calls `expire`.
    bool waiting_for_more() const;

    // No more bytes came: a lone ESC is the Esc key, ESC with a character is Alt with it.
    void expire();

private:
    enum class Step { Done, Incomplete };
    Step decode_one(bool final);
    Step decode_escape(bool final);
    Step decode_csi(size_t start, bool final);
    Step decode_paste();
    void dispatch_csi(std::string_view params, char intermediate, char final_byte);
    void emit(InputEvent event) { events_.push_back(std::move(event)); }
    void emit_paste_chunks(bool all);

    size_t paste_chunk_;
    std::string buffer_;
    size_t pos_ = 0;
    bool in_paste_ = false;
    // An overlong sequence is dropped as it arrives, up to its final byte.
    enum class Skip : uint8_t { None, Parameters, Intermediates };
    Skip skip_ = Skip::None;
    std::string paste_;
    std::deque<InputEvent> events_;
};

}  // namespace nembra::tui
