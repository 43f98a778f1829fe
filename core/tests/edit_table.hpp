#pragma once
// A table runner for editing commands: each row is a text with the cursor marked by '|', a
// command, and the text, cursor and unnamed register it must leave. Every row is then undone
// step by step and must give back the original text and cursor.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/edit_placement.hpp"
#include "core/src/registers.hpp"

namespace nembra::core {
inline void PrintTo(const RegisterContent& r, std::ostream* os) {
    *os << (r.linewise ? "lines " : "chars ") << ::testing::PrintToString(r.text);
}

}  // namespace nembra::core

namespace nembra::core::testing {

using Command = std::function<void(Buffer&, Cursor&, Registers&)>;

struct EditCase {
    std::string name;
    std::string before;  // '|' marks the cursor
    Command command;
    std::string after;   // '|' marks the cursor
    std::optional<RegisterContent> unnamed = std::nullopt;  // checked when given
    Language language = Language::PlainText;
};

inline std::pair<std::string, uint64_t> split_cursor(const std::string& marked) {
    size_t at = marked.find('|');
    if (at == std::string::npos) return {marked, 0};
    return {marked.substr(0, at) + marked.substr(at + 1), at};
}

inline void run_edit_case(const EditCase& c) {
    SCOPED_TRACE(c.name);
    auto [text, byte] = split_cursor(c.before);
    Buffer buffer(text);
    // The rows are written with LF line ends; one without any line break keeps LF too, where a
    // text without one takes the system's (CR LF on Windows).
    if (text.find('\n') == std::string::npos) buffer.line_ending = LineEnding::Lf;
    if (c.language != Language::PlainText) buffer.set_buffer_language(c.language);
    Cursor cursor{ByteOffset{byte}, GraphemeColumn{buffer.byte_to_line_col(ByteOffset{byte}).second}};
    Registers registers;
    size_t steps_before = buffer.undo().nodes().size();
    c.command(buffer, cursor, registers);
    if (buffer.undo().group_open()) buffer.end_undo_group();  // what leaving Insert mode does
    bool stepped = buffer.undo().nodes().size() > steps_before;
    if (stepped) buffer.set_undo_cursors(ByteOffset{byte}, cursor.byte);
    bool keeps_before = byte <= buffer.len_bytes() && buffer.floor_char_boundary(ByteOffset{byte}) == ByteOffset{byte};
    auto [want_text, want_byte] = split_cursor(c.after);
    EXPECT_EQ(fmt_buffer_text(buffer), want_text);
    EXPECT_EQ(cursor.byte.value(), want_byte);
    if (cursor.byte <= buffer.end_byte()) {
        EXPECT_EQ(cursor.desired_col, buffer.byte_to_line_col(cursor.byte).second);
    }
    if (c.unnamed) {
        EXPECT_EQ(read_register(registers, std::nullopt), *c.unnamed);
    }
    buffer.check_invariants();
    // One user command is at most one undo step, and undoing it gives everything back.
    EXPECT_LE(buffer.undo().nodes().size(), steps_before + 1);
    if (stepped) {
        auto [done, at] = buffer.undo_to_parent();
        EXPECT_TRUE(done);
        // The step's cursor is floored against the text the step left, so a position past its
        // end or inside one of its characters cannot be given back; every other one must be.
        if (keeps_before) {
            EXPECT_EQ(at, ByteOffset{byte});
        }
    }
    EXPECT_EQ(fmt_buffer_text(buffer), text);
}

inline RegisterContent chars(std::string text) { return {std::move(text), false}; }
inline RegisterContent lines(std::string text) { return {std::move(text), true}; }

}  // namespace nembra::core::testing
