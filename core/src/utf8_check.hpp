#pragma once
// Whole-text UTF-8 validation that names the first bad sequence, for refusing files that are
// not UTF-8 with a precise message.

#include <cstddef>
#include <cstdint>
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

// How far a text is well-formed UTF-8: the one validator behind every check of outside bytes.
enum class Utf8Status : std::uint8_t {
    Valid,       // all of it
    Invalid,     // an ill-formed sequence at `valid_up_to`, `error_len` bytes long
    Incomplete,  // a sequence at `valid_up_to`, well-formed so far, runs into the end
};
struct Utf8Scan {
    Utf8Status status = Utf8Status::Valid;
    std::size_t valid_up_to = 0;  // the text's size when valid
    std::size_t error_len = 0;    // for Invalid: the longest prefix of a well-formed sequence, 1 to 3
};
Utf8Scan scan_utf8(std::string_view bytes);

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
