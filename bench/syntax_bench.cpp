#include "core/tests/text_pieces.hpp"
#include <benchmark/benchmark.h>

#include <string>

#include "bench/large_texts.hpp"
#include "core/src/buffer.hpp"
#include "core/src/highlight.hpp"
#include "core/src/syntax.hpp"

namespace {

using nembra::core::testing::Pieces;

using namespace nembra::core;

// About 10,000 lines of ordinary C++.
std::string cpp_file(int lines) {
    std::string s = "#include <vector>\n#include <string>\n\nnamespace demo {\n\n";
    int n = 0;
    while (n < lines) {
        s += "// Adds the values of a vector, skipping negative ones.\n"
             "template <class T>\nT sum_positive_" + std::to_string(n) +
             "(const std::vector<T>& v) {\n"
             "    T total{};\n"
             "    for (const auto& x : v) {\n"
             "        if (x < 0) continue;\n"
             "        total += x * 2 + 1;\n"
             "    }\n"
             "    return total;  // \"done\"\n"
             "}\n\n";
        n += 12;
    }
    return s + "}  // namespace demo\n";
}

TSPoint point_at(const std::string& text, size_t byte) {
    TSPoint p{0, 0};
    size_t ls = 0;
    for (size_t i = 0; i < byte; ++i)
        if (text[i] == '\n') ++p.row, ls = i + 1;
    p.column = uint32_t(byte - ls);
    return p;
}

// One character typed into (then removed from) the middle of the file, each followed by the
// incremental reparse; the text is read in 1 KiB chunks like the rope's.
void BM_CppOneCharEditReparse(benchmark::State& state) {
    std::string text = cpp_file(10000);
    auto tree = new_syntax_tree(Language::Cpp, TextChunks::of(Pieces{text, 1024}));
    size_t at = text.find("total += x", text.size() / 2);
    TSPoint p = point_at(text, at);
    bool inserted = false;
    for (auto _ : state) {
        TSInputEdit e;
        if (!inserted) {
            text.insert(at, "y");
            e = {uint32_t(at), uint32_t(at), uint32_t(at + 1), p, p, {p.row, p.column + 1}};
        } else {
            text.erase(at, 1);
            e = {uint32_t(at), uint32_t(at + 1), uint32_t(at), p, {p.row, p.column + 1}, p};
        }
        inserted = !inserted;
        reparse_after_edit(*tree, e, TextChunks::of(Pieces{text, 1024}));
        benchmark::DoNotOptimize(tree->main_tree());
    }
    state.counters["lines"] = 10000;
}
BENCHMARK(BM_CppOneCharEditReparse)->Unit(benchmark::kMicrosecond);

// The same in a 10,000-line Markdown file: block reparse plus the touched inline tree.
void BM_MarkdownOneCharEditReparse(benchmark::State& state) {
    std::string text;
    for (int i = 0; text.size() < 10000 * 40; ++i)
        text += "## Part " + std::to_string(i) + "\n\nSome *text* with `code` and a [link](u).\n"
                "> quoted **bold**\n\n- item one\n- [ ] task\n\n";
    auto tree = new_syntax_tree(Language::Markdown, TextChunks::of(Pieces{text, 1024}));
    size_t at = text.find("with `code`", text.size() / 2);
    TSPoint p = point_at(text, at);
    bool inserted = false;
    for (auto _ : state) {
        TSInputEdit e;
        if (!inserted) {
            text.insert(at, "y");
            e = {uint32_t(at), uint32_t(at), uint32_t(at + 1), p, p, {p.row, p.column + 1}};
        } else {
            text.erase(at, 1);
            e = {uint32_t(at), uint32_t(at + 1), uint32_t(at), p, {p.row, p.column + 1}, p};
        }
        inserted = !inserted;
        reparse_after_edit(*tree, e, TextChunks::of(Pieces{text, 1024}));
        benchmark::DoNotOptimize(tree->main_tree());
    }
}
BENCHMARK(BM_MarkdownOneCharEditReparse)->Unit(benchmark::kMicrosecond);

// Byte range of `rows` lines from line `top`, as the run loop asks per window and frame.
std::pair<uint32_t, uint32_t> screen(const std::string& text, size_t top, size_t rows) {
    size_t a = 0;
    for (size_t l = 0; l < top; ++l) a = text.find('\n', a) + 1;
    size_t b = a;
    for (size_t l = 0; l < rows && b < text.size(); ++l) b = text.find('\n', b) + 1;
    return {uint32_t(a), uint32_t(b)};
}

// Spans for one 70-line screen in the middle of a 10,000-line C++ file.
void BM_CppScreenSpans(benchmark::State& state) {
    std::string text = cpp_file(10000);
    Pieces pieces{text, 1024};
    TextChunks src = TextChunks::of(pieces);
    auto tree = new_syntax_tree(Language::Cpp, src);
    Highlighter hl(Language::Cpp);
    auto [a, b] = screen(text, 5000, 70);
    size_t n = 0;
    for (auto _ : state) {
        auto spans = hl.spans(*tree, src, a, b);
        n = spans.size();
        benchmark::DoNotOptimize(spans.data());
    }
    state.counters["spans"] = double(n);
}
BENCHMARK(BM_CppScreenSpans)->Unit(benchmark::kMicrosecond);

// A character typed on the screen: edit, incremental reparse, then the screen's spans.
void BM_CppEditThenScreenSpans(benchmark::State& state) {
    std::string text = cpp_file(10000);
    auto tree = new_syntax_tree(Language::Cpp, TextChunks::of(Pieces{text, 1024}));
    Highlighter hl(Language::Cpp);
    auto [a, b] = screen(text, 5000, 70);
    size_t at = text.find("total += x", a);
    TSPoint p = point_at(text, at);
    bool inserted = false;
    for (auto _ : state) {
        TSInputEdit e;
        if (!inserted) {
            text.insert(at, "y");
            e = {uint32_t(at), uint32_t(at), uint32_t(at + 1), p, p, {p.row, p.column + 1}};
        } else {
            text.erase(at, 1);
            e = {uint32_t(at), uint32_t(at + 1), uint32_t(at), p, {p.row, p.column + 1}, p};
        }
        inserted = !inserted;
        Pieces pieces{text, 1024};
    TextChunks src = TextChunks::of(pieces);
        reparse_after_edit(*tree, e, src);
        auto spans = hl.spans(*tree, src, a, b);
        benchmark::DoNotOptimize(spans.data());
    }
}
BENCHMARK(BM_CppEditThenScreenSpans)->Unit(benchmark::kMicrosecond);

// A character typed into (then removed from) the middle of a 5.4 MB header through the buffer's
// raw edits, which feed the tree, and the run loop's turn that takes a finished background
// parse: what the UI thread pays per key. The header does not parse cleanly, and tree-sitter
// reparses error and ambiguous regions whole, so most of those parses run on the worker.
void BM_CppLargeHeaderTypedKey(benchmark::State& state) {
    Buffer buffer(nembra::bench::system_header_text(5'400'000));
    buffer.set_buffer_language(Language::Cpp);
    nembra::core::ByteOffset at = buffer.line_to_byte(nembra::core::LineIndex{buffer.len_lines() / 2});
    bool inserted = false;
    for (auto _ : state) {
        if (!inserted) buffer.replace_text_range(at, at, "y");
        else buffer.replace_text_range(at, at + 1, "");
        inserted = !inserted;
        buffer.take_finished_syntax();
        benchmark::DoNotOptimize(buffer.syntax()->main_tree());
    }
    state.counters["MB"] = double(buffer.len_bytes()) / 1e6;
}
BENCHMARK(BM_CppLargeHeaderTypedKey)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Letters typed one after another at the very start of a 10,000-line C++ file that opens with
// a comment, then erased again, each edit reparsed through the buffer's raw edits on this
// thread: the letters make a syntax error before everything else, as typing does in the
// editor comparison.
void BM_CppTypedAtFileStart(benchmark::State& state) {
    Buffer buffer("// first line\n" + nembra::bench::cpp_functions_text(10'000));
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::Cpp);
    int typed = 0;
    bool erasing = false;
    for (auto _ : state) {
        if (!erasing) buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "Q");
        else buffer.replace_text_range(ByteOffset{0}, ByteOffset{1}, "");
        typed += erasing ? -1 : 1;
        if (typed == 20 || typed == 0) erasing = !erasing;
        benchmark::DoNotOptimize(buffer.syntax()->main_tree());
    }
}
BENCHMARK(BM_CppTypedAtFileStart)->Unit(benchmark::kMicrosecond);

}  // namespace
