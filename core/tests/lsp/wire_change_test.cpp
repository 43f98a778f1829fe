// Edits sent to a server in its own line count: after any edits, a copy of the text that takes
// the sent changes as a server does must equal the buffer.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/src/lsp/wire_position.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// A server's copy: lines end at LF, CR and CR LF only; columns count UTF-16 units.
struct ServerCopy {
    std::string text;

    // Line starts are recomputed on each call, since an earlier change in the same batch may have
    // moved them. For "a\r\nb" they are 0 and 3: a CR directly before an LF is not counted, so the
    // pair makes one break.
    size_t offset(const json& position) const {
        std::vector<size_t> starts{0};
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                starts.push_back(i + 1);
        }
        const auto line = position["line"].get<size_t>();
        // A line past the last one means the end of the text.
        if (line >= starts.size()) return text.size();
        size_t at = starts[line];
        for (auto units = position["character"].get<size_t>(); units > 0 && at < text.size();) {
            const auto c = static_cast<unsigned char>(text[at]);
            // A column beyond the line's end stops at the break and never runs into the next line.
            if (c == '\n' || c == '\r') break;
            // The length comes from the UTF-8 lead byte: 0xC3 >> 5 is 6, two bytes; 0xE2 >> 4 is
            // 14, three bytes. This holds only while the walk stands on the first byte of a
            // character.
            const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            // A four-byte character is a surrogate pair and costs two units. The minimum keeps the
            // unsigned count from wrapping when only one unit is left.
            units -= std::min<size_t>(units, len == 4 ? 2 : 1);
            at += len;
        }
        return at;
    }

    void apply(const json& params) {
        // Changes apply in order, and the positions of one refer to the text left by those before
        // it.
        for (const json& change : params["contentChanges"]) {
            if (!change.contains("range")) {
                text = change["text"].get<std::string>();
                continue;
            }
            // Both ends are resolved before the text is touched, as replacing it would shift the
            // second.
            const size_t start = offset(change["range"]["start"]), end = offset(change["range"]["end"]);
            ASSERT_LE(start, end);
            text.replace(start, end - start, change["text"].get<std::string>());
        }
    }
};

TEST(WireChange, RandomEditsKeepTheServersCopyEqualToTheBuffer) {
    // Breaks of every kind, the editor's own among them, and characters of each UTF-16 width.
    const std::vector<std::string> pieces{"a", "bc", "\xC3\xA9", "\xF0\x9F\x98\x80", "\n", "\r", "\r\n",
                                          "\f", "\v", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
    std::mt19937 random(7);
    // Gives 0 to n - 1, so n must be at least 1; callers pass len + 1 to allow the end of the text
    // and an empty buffer.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    // Of the 40 * 30 = 1200 rounds, more than 500 must count here; sending the whole text every
    // time would keep the copies equal and still fail.
    size_t sent_as_lines = 0;
    for (int trial = 0; trial < 40; ++trial) {
        std::string initial;
        for (int i = 0; i < 60; ++i) initial += pieces[pick(pieces.size())];
        Buffer buffer(initial);
        LspDocument document{"file:///w/a.c", buffer.version(), 1, Language::Cpp, wire_text_of(buffer.text()),
                             "/w/a.c"};
        ServerCopy server{initial};
        for (int round = 0; round < 30; ++round) {
            // Every fourth trial puts one to three edits between two notifications; the others put
            // exactly one.
            const size_t edits = 1 + pick(trial % 4 == 0 ? 3 : 1);
            for (size_t e = 0; e < edits; ++e) {
                const uint64_t len = buffer.len_bytes();
                // Rounded down to a character start so that an edit cannot leave broken UTF-8
                // behind.
                const uint64_t at = buffer.text().floor_char_boundary(pick(len + 1));
                if (len > 0 && pick(3) == 0) {
                    const uint64_t end = buffer.text().floor_char_boundary(std::min(len, at + pick(8)));
                    buffer.replace_text_range(ByteOffset{at}, ByteOffset{std::max(at, end)}, "");
                } else {
                    std::string text;
                    // Pieces may join with each other or with their neighbours: an "\n" put after
                    // a "\r" turns into one break, not two, and so changes the line count in an
                    // unobvious way.
                    for (size_t k = 1 + pick(3); k > 0; --k) text += pieces[pick(pieces.size())];
                    buffer.replace_text_range(ByteOffset{at}, ByteOffset{at}, text);
                }
            }
            ++document.version;
            // Read before did_change_params, which brings document.wire up to the edited text.
            const bool had_own_breaks = !document.wire.plain();
            const json params = did_change_params(document, buffer, LspTextSync::Incremental);
            server.apply(params);
            ASSERT_EQ(server.text, buffer.text().to_string()) << "trial " << trial << " round " << round;
            // The kept break lists must equal a fresh count of the buffer, since the next round's
            // line numbers are worked out from them.
            const WireText fresh = wire_text_of(buffer.text());
            ASSERT_EQ(document.wire.own_breaks, fresh.own_breaks);
            ASSERT_EQ(document.wire.wire_breaks, fresh.wire_breaks);
            if (had_own_breaks && params["contentChanges"][0].contains("range")) ++sent_as_lines;
        }
    }
    // Most single edits in a text with form feeds go out as lines, not as the whole text.
    EXPECT_GT(sent_as_lines, 500u);
}

// The form feed ends a line for the editor but not for the server, so from there on the editor's
// line numbers are one higher.
TEST(WireChange, TypingAfterAFormFeedSendsOnlyTheLine) {
    Buffer buffer("int a;\n\f\nint b;\nint c;\n");
    LspDocument document{"file:///w/a.c", buffer.version(), 1, Language::Cpp, wire_text_of(buffer.text()), "/w/a.c"};
    buffer.replace_text_range(buffer.line_to_byte(LineIndex{3}) + 3, buffer.line_to_byte(LineIndex{3}) + 3, "x");  // the editor's line 3 is the server's line 2
    const json params = did_change_params(document, buffer, LspTextSync::Incremental);
    ASSERT_EQ(params["contentChanges"].size(), 1u);
    const json& change = params["contentChanges"][0];
    EXPECT_EQ(change["text"], "intx b;\n");
    EXPECT_EQ(change["range"]["start"], (json{{"character", 0}, {"line", 2}}));
    EXPECT_EQ(change["range"]["end"], (json{{"character", 0}, {"line", 3}}));
}

}  // namespace
}  // namespace nembra::core
