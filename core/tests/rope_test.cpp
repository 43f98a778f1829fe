#include "core/src/rope.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace nembra::core {
namespace {

// A plain-string model of the rope's counts.
struct Model {
    std::string s;

    static bool cont(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
    bool boundary(size_t b) const { return b >= s.size() || !cont(s[b]); }
    // Length of the line break ending at i, or 0.
    bool break_ends_at(size_t i) const {
        auto u = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = u(i);
        if (c == '\n' || c == '\v' || c == '\f') return true;
        if (c == '\r') return i + 1 == s.size() || s[i + 1] != '\n';
        if (c == 0x85) return i >= 1 && u(i - 1) == 0xC2;
        if (c == 0xA8 || c == 0xA9) return i >= 2 && u(i - 1) == 0x80 && u(i - 2) == 0xE2;
        return false;
    }
    // Metrics of every prefix [0, b), b = 0 .. size; a break counts once its last byte is in.
    std::vector<TextMetrics> prefixes() const {
        std::vector<TextMetrics> v(s.size() + 1);
        for (size_t i = 0; i < s.size(); ++i) {
            TextMetrics m = v[i];
            m.bytes += 1;
            if (!cont(s[i])) ++m.chars, ++m.utf16;
            if (static_cast<unsigned char>(s[i]) >= 0xF0) ++m.utf16;
            if (break_ends_at(i)) ++m.breaks;
            v[i + 1] = m;
        }
        return v;
    }
    std::vector<size_t> line_starts() const {
        std::vector<size_t> v{0};
        for (size_t i = 0; i < s.size(); ++i)
            if (break_ends_at(i)) v.push_back(i + 1);
        return v;
    }
};

void expect_same(const Rope& rope, const Model& model, std::mt19937& rng, int probes) {
    rope.check_invariants();
    ASSERT_EQ(rope.to_string(), model.s);
    std::vector<TextMetrics> before = model.prefixes();
    ASSERT_EQ(rope.metrics(), before.back());
    std::vector<size_t> starts = model.line_starts();
    ASSERT_EQ(rope.len_lines(), starts.size());
    std::uniform_int_distribution<size_t> some_line(0, starts.size() - 1);
    for (int p = 0; p < probes; ++p) {
        size_t line = some_line(rng);
        ASSERT_EQ(rope.line_to_byte(line), starts[line]) << line;
        ASSERT_EQ(rope.byte_to_line(starts[line]), line);
        // The content stops before a closing LF or CR LF, whichever chunk the line lies in.
        size_t end = line + 1 < starts.size() ? starts[line + 1] : model.s.size();
        if (end > starts[line] && model.s[end - 1] == '\n') {
            --end;
            if (end > starts[line] && model.s[end - 1] == '\r') --end;
        }
        ASSERT_EQ(rope.line_content_bounds(line), (std::pair<uint64_t, uint64_t>(starts[line], end))) << line;
    }
    ASSERT_EQ(rope.line_to_byte(starts.size()), model.s.size());

    std::uniform_int_distribution<size_t> pick(0, model.s.size());
    for (int p = 0; p < probes; ++p) {
        size_t b = pick(rng);
        TextMetrics m = before[b];
        ASSERT_EQ(rope.byte_to_line(b), m.breaks) << b;
        ASSERT_EQ(rope.is_char_boundary(b), model.boundary(b)) << b;
        size_t floor = b;
        while (!model.boundary(floor)) --floor;
        ASSERT_EQ(rope.floor_char_boundary(b), floor);
        ASSERT_EQ(rope.byte_to_char(b), before[floor].chars) << b;
        if (b == floor) {
            ASSERT_EQ(rope.metrics_before(b), m) << b;
            ASSERT_EQ(rope.char_to_byte(m.chars), b);
            ASSERT_EQ(rope.utf16_to_byte(m.utf16), b);
        }
        auto chunk = rope.chunk_at_byte(b);
        ASSERT_LE(chunk.start, b);
        ASSERT_TRUE(b < chunk.start + chunk.text.size() || b == model.s.size());
        ASSERT_EQ(model.s.substr(chunk.start, chunk.text.size()), chunk.text);
        size_t e = pick(rng);
        if (e < b) std::swap(b, e);
        size_t fb = b, fe = e;
        while (!model.boundary(fb)) --fb;
        while (!model.boundary(fe)) --fe;
        ASSERT_EQ(rope.slice(b, e), model.s.substr(fb, fe - fb));
    }
}

// Pieces chosen so that edits keep forming and splitting CR LF, multi-byte breaks and
// characters of every UTF-8 length.
const std::vector<std::string> kPieces = {
    "a", "bc", "\r", "\n", "\r\n", "\n\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9",
    "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "line\r\n", "word ",
};

std::string random_text(std::mt19937& rng, size_t pieces) {
    std::uniform_int_distribution<size_t> which(0, kPieces.size() - 1);
    std::string t;
    for (size_t k = 0; k < pieces; ++k) t += kPieces[which(rng)];
    return t;
}

size_t boundary_at_or_before(const Model& m, size_t b) {
    while (!m.boundary(b)) --b;
    return b;
}

void random_edits(uint32_t seed, size_t initial, int steps, int probes) {
    std::mt19937 rng(seed);
    Model model{random_text(rng, initial)};
    Rope rope(model.s);
    expect_same(rope, model, rng, probes);
    for (int step = 0; step < steps; ++step) {
        std::uniform_int_distribution<size_t> pos(0, model.s.size());
        size_t a = boundary_at_or_before(model, pos(rng));
        int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind < 5) {  // small insert
            std::string t = random_text(rng, 1 + rng() % 3);
            rope.insert(a, t);
            model.s.insert(a, t);
        } else if (kind < 6) {  // large insert, several chunks
            std::string t = random_text(rng, 200 + rng() % 2000);
            rope.insert(a, t);
            model.s.insert(a, t);
        } else if (kind < 9) {  // small removal
            size_t b = boundary_at_or_before(model, std::min(model.s.size(), a + rng() % 8));
            rope.remove(a, b);
            model.s.erase(a, b - a);
        } else {  // large removal or replacement
            size_t b = boundary_at_or_before(model, pos(rng));
            if (b < a) std::swap(a, b);
            std::string t = rng() % 2 ? random_text(rng, 1 + rng() % 4) : "";
            rope.replace(a, b, t);
            model.s.replace(a, b - a, t);
        }
        expect_same(rope, model, rng, probes);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed << " step " << step;
            return;
        }
    }
}

TEST(RopeTest, RandomEditsMatchAStringModel) {
    for (uint32_t seed = 1; seed <= 12; ++seed) random_edits(seed, 50 + seed * 400, 150, 40);
}

TEST(RopeTest, RandomEditsOnADeeperTree) {
    // Over 300 chunks: three levels of nodes, so merges and splits cross inner nodes.
    random_edits(99, 150'000, 60, 40);
}

TEST(RopeTest, CountsBreaksAsDefined) {
    struct Case {
        std::string text;
        uint64_t lines;
    };
    const Case cases[] = {
        {"", 1}, {"abc\n", 2}, {"a\r\nb", 2}, {"a\rb", 2}, {"\r\r\n\n", 4},
        {"a\vb\fc\xC2\x85" "d\xE2\x80\xA8" "e\xE2\x80\xA9", 6}, {"\n\r", 3},
    };
    for (const auto& c : cases) {
        Rope r(c.text);
        EXPECT_EQ(r.len_lines(), c.lines) << c.text;
        EXPECT_EQ(r.len_lines(), Model{c.text}.line_starts().size());
    }
    Rope crlf("a\r\nb");
    EXPECT_EQ(crlf.byte_to_line(2), 0u);  // the LF of a pair stays on the CR's line
    EXPECT_EQ(crlf.byte_to_line(3), 1u);
    EXPECT_EQ(crlf.line_to_byte(1), 3u);
}

// Line lookups scan a chunk sixteen bytes at a time: lines of every length around the block size
// (blocks with no break, one, or many), each break kind, ASCII and non-ASCII filler, and breaks
// split over a block edge must all find the start of every line.
TEST(RopeTest, EveryLineStartIsFoundWhateverTheLineLengths) {
    const std::vector<std::string> breaks = {"\n", "\r\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
    const size_t lengths[] = {0, 1, 13, 14, 15, 16, 17, 30, 47, 62, 63, 64, 65, 66, 127, 128, 200, 700};
    std::mt19937 rng(7);
    for (const std::string filler : {"x", "\xC3\xA9"}) {
        for (const std::string& kind : breaks) {
            for (bool mixed : {false, true}) {
                Model model;
                for (int round = 0; round < 3; ++round)
                    for (size_t len : lengths) {
                        for (size_t k = 0; k < len; k += filler.size()) model.s += filler;
                        model.s += mixed ? breaks[rng() % breaks.size()] : kind;
                    }
                model.s += "tail";
                Rope rope(model.s);
                const std::vector<size_t> starts = model.line_starts();
                ASSERT_EQ(rope.len_lines(), starts.size());
                for (size_t line = 0; line < starts.size(); ++line) {
                    ASSERT_EQ(rope.line_to_byte(line), starts[line]) << line;
                    size_t end = line + 1 < starts.size() ? starts[line + 1] : model.s.size();
                    if (end > starts[line] && model.s[end - 1] == '\n') {
                        --end;
                        if (end > starts[line] && model.s[end - 1] == '\r') --end;
                    }
                    ASSERT_EQ(rope.line_content_bounds(line), (std::pair<uint64_t, uint64_t>(starts[line], end)))
                        << line;
                }
                // Every byte's line, from a rope that has looked up no line and from this one, which
                // has remembered where its chunks' breaks end.
                const auto line_of = [&](size_t b) {
                    return static_cast<uint64_t>(std::ranges::upper_bound(starts, b) - starts.begin() - 1);
                };
                const Rope fresh(model.s);
                for (size_t b = 0; b <= model.s.size(); ++b) ASSERT_EQ(fresh.byte_to_line(b), line_of(b)) << b;
                for (size_t b = model.s.size() + 1; b-- > 0;) ASSERT_EQ(rope.byte_to_line(b), line_of(b)) << b;
            }
        }
    }
}

TEST(RopeTest, CrLfNeverSplitsAcrossChunks) {
    // CR LF pairs everywhere, and edits that join a CR and an LF at chunk edges.
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "\r\n";
    Rope rope(text);
    Model model{text};
    std::mt19937 rng(7);
    expect_same(rope, model, rng, 50);
    for (int i = 0; i < 300; ++i) {
        size_t a = 1 + 2 * (rng() % (model.s.size() / 2 - 1));  // between a CR and its LF
        if (i % 3 == 0) {
            rope.insert(a, "x");
            model.s.insert(a, "x");
        } else {
            rope.remove(a - 1, a);  // orphan the LF, then join it again below
            model.s.erase(a - 1, 1);
            rope.insert(a - 1, "\r");
            model.s.insert(a - 1, "\r");
        }
    }
    expect_same(rope, model, rng, 50);
    // A text of CRs only is still cut into chunks.
    Rope crs(std::string(5000, '\r'));
    crs.check_invariants();
    EXPECT_EQ(crs.len_lines(), 5001u);
    crs.insert(2500, "\n");
    crs.check_invariants();
    EXPECT_EQ(crs.len_lines(), 5001u);
}

TEST(RopeTest, CopiesAreIndependentSnapshots) {
    std::string text(200'000, 'x');
    Rope rope(text);
    Rope snapshot = rope;
    std::thread reader([snap = snapshot, &text] {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(snap.to_string(), text);
    });
    for (int i = 0; i < 2000; ++i) rope.insert((i * 7919) % rope.len_bytes(), "y\n");
    reader.join();
    EXPECT_EQ(snapshot.to_string(), text);
    EXPECT_EQ(rope.len_bytes(), text.size() + 4000);
    EXPECT_EQ(rope.len_lines(), 2001u);
    rope.check_invariants();
    snapshot.check_invariants();
}

TEST(RopeTest, CharactersStepBothWays) {
    Rope rope(std::string("a\xC3\xA9") + std::string(2000, 'b') + "\xF0\x9F\x98\x80" + "c");
    RopeChars it = rope.chars_at_byte(2);  // inside é: stands before it
    EXPECT_EQ(it.byte_pos(), 1u);
    EXPECT_EQ(it.prev(), U'a');
    EXPECT_EQ(it.prev(), std::nullopt);
    EXPECT_EQ(it.next(), U'a');
    EXPECT_EQ(it.next(), U'\u00E9');
    RopeChars end = rope.chars_at_byte(rope.len_bytes());
    EXPECT_EQ(end.prev(), U'c');
    EXPECT_EQ(end.prev(), U'\U0001F600');
    EXPECT_EQ(end.prev(), U'b');
    EXPECT_EQ(end.next(), U'b');
    EXPECT_EQ(end.next(), U'\U0001F600');
    // Walking the whole text back and forth crosses every chunk seam.
    RopeChars walk = rope.chars_at_byte(0);
    size_t n = 0;
    while (walk.next()) ++n;
    EXPECT_EQ(n, rope.len_chars());
    while (walk.prev()) --n;
    EXPECT_EQ(n, 0u);
}

TEST(RopeTest, ChunksCoverTheTextInOrder) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
    Rope rope(text);
    std::string joined;
    size_t count = 0;
    for (std::string_view c : rope.chunks()) {
        EXPECT_LE(c.size(), 1024u);
        joined += c;
        ++count;
    }
    EXPECT_EQ(joined, text);
    EXPECT_GT(count, text.size() / 1024);
    EXPECT_EQ(Rope().chunks().begin(), Rope().chunks().end());
}

// A text built from pieces of any size is the rope of the whole text, seams and all; text that
// is not UTF-8 fails with the error the whole-text check names, wherever the pieces split it.
TEST(RopeBuilderTest, PiecesBuildTheRopeOfTheWholeText) {
    std::string big;
    for (int i = 0; big.size() < 20000; ++i)
        big += (i % 7 == 0 ? "\r\n" : "") + std::string("line \xE4\xB8\xAD \xF0\x9F\x91\x8D ") + std::to_string(i) + '\r';
    std::string bad_late = big;
    bad_late[15001] = '\xFF';
    std::string cut_sequence = big.substr(0, 9000) + "\xE4\xB8" + "ab" + big.substr(9000, 5000);
    struct Case {
        std::string text;
    } cases[] = {{""}, {"a"}, {big}, {big + "\xE4\xB8"}, {bad_late}, {cut_sequence}, {"\x80" "abc"}};
    for (const Case& c : cases) {
        for (size_t piece : {size_t{1}, size_t{3}, size_t{1000}, size_t{4097}, size_t{1} << 20}) {
            RopeBuilder builder;
            for (size_t at = 0; at < c.text.size(); at += piece) builder.append(std::string_view(c.text).substr(at, piece));
            auto built = std::move(builder).finish();
            auto expected_error = first_utf8_error(c.text);
            if (expected_error) {
                ASSERT_FALSE(built) << "piece " << piece;
                EXPECT_EQ(built.error(), *expected_error) << "piece " << piece;
                continue;
            }
            ASSERT_TRUE(built) << "piece " << piece;
            built->check_invariants();
            EXPECT_EQ(built->to_string(), c.text);
            EXPECT_EQ(built->metrics(), Rope(c.text).metrics());
        }
    }
}

// Replacements of every size at random places, texts of one chunk and of hundreds, pieces that
// form CR LF across the replacement's edges: the splice is the string with the same
// replacements, a sound tree, and the base is left as it was.
TEST(RopeSplicerTest, SplicesMatchAStringModel) {
    std::mt19937 rng(71);
    for (int round = 0; round < 400; ++round) {
        const size_t size = round % 4 == 0 ? rng() % 12 : round % 4 == 1 ? 400 + rng() % 2000 : 20 + rng() % 300;
        Model base_model{random_text(rng, size)};
        Rope base(base_model.s);
        if (round % 3 == 0 && !base_model.s.empty()) {  // leaves with room, as edits leave them
            base.insert(0, "x");
            base_model.s.insert(0, "x");
        }
        const Rope kept = base;
        RopeSplicer splicer(base);
        Model want;
        size_t at = 0;
        const int edits = static_cast<int>(rng() % 30);
        for (int e = 0; e < edits && at <= base_model.s.size(); ++e) {
            size_t start = boundary_at_or_before(base_model, std::min(base_model.s.size(), at + rng() % 600));
            if (start < at) start = at;
            size_t end = boundary_at_or_before(base_model, std::min(base_model.s.size(), start + rng() % 40));
            if (end < start) end = start;
            const int kind = static_cast<int>(rng() % 6);
            const std::string with = kind == 0 ? "" : kind == 1 ? random_text(rng, 300 + rng() % 1500)
                                                 : kind == 2 ? "\r" : kind == 3 ? "\n" : random_text(rng, 1 + rng() % 4);
            splicer.replace(start, end, with);
            want.s.append(base_model.s, at, start - at);
            want.s += with;
            at = end;
        }
        want.s.append(base_model.s, std::min(at, base_model.s.size()));
        const Rope spliced = std::move(splicer).finish();
        expect_same(spliced, want, rng, 20);
        ASSERT_EQ(base.to_string(), base_model.s);
        ASSERT_EQ(kept.to_string(), base_model.s);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

TEST(RopeSplicerTest, UntouchedChunksAreShared) {
    std::string text;
    for (int i = 0; text.size() < 200'000; ++i) text += "line " + std::to_string(i) + "\n";
    const Rope base(text);
    RopeSplicer splicer(base);
    splicer.replace(100'000, 100'004, "LINE LINE");
    const Rope spliced = std::move(splicer).finish();
    std::vector<const char*> old_chunks;
    for (std::string_view c : base.chunks()) old_chunks.push_back(c.data());
    size_t shared = 0, count = 0;
    for (std::string_view c : spliced.chunks()) {
        ++count;
        shared += std::find(old_chunks.begin(), old_chunks.end(), c.data()) != old_chunks.end();
    }
    EXPECT_GE(shared + 2, count);
    EXPECT_EQ(spliced.to_string(), text.replace(100'000, 4, "LINE LINE"));
}

TEST(RopeDeathTest, InvalidPositionsAbort) {
    Rope rope("a\xC3\xA9");
    EXPECT_DEATH(rope.byte_to_line(4), "rope: byte offset out of bounds");
    EXPECT_DEATH(rope.insert(2, "x"), "rope: edit not on a character boundary");
    EXPECT_DEATH(rope.remove(2, 1), "rope: edit range out of bounds");
    EXPECT_DEATH(rope.line_to_byte(2), "rope: line out of bounds");
}

}  // namespace
}  // namespace nembra::core
