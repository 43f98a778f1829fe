#pragma once
// Whole-text UTF-8 validation that names the first bad sequence, for refusing files that are
// not UTF-8 with a precise message.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nembra::core {

struct Utf8Error {
    std::size_t valid_up_to = 0;            // index of the first byte of the bad sequence
    std::optional<std::size_t> error_len;   // bytes that can never start valid text; absent
                                            // when the text ends inside a sequence
    // "invalid utf-8 sequence of N bytes from index I" or
    // "incomplete utf-8 byte sequence from index I".
    std::string message() const;
    friend bool operator==(const Utf8Error&, const Utf8Error&) = default;
};

// The first error, or nothing for valid UTF-8. The length is that of the longest prefix of a
// well-formed sequence (1 to 3), so a lone lead byte before ASCII counts 1.
std::optional<Utf8Error> first_utf8_error(std::string_view bytes);

// The bytes as UTF-8 text, each ill-formed sequence (a longest prefix of a well-formed one, or
// a truncated sequence at the end) replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// The bytes as text to show: well-formed text as it is, each byte of an ill-formed sequence
// as "\xNN" (upper-case hex), so that a name that is not UTF-8 can be told apart and read.
std::string utf8_escaped(std::string_view bytes);

// The bytes a name takes once its shown text, `utf8_lossy(original)`, was edited into `edited`:
// what the user left as it was keeps its original bytes (an ill-formed sequence included), and
// only the part in between takes the edited text.
std::string edit_keeping_original_bytes(std::string_view original, std::string_view edited);

}  // namespace nembra::core
