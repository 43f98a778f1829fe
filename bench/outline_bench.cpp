#include <benchmark/benchmark.h>

#include <chrono>

#include <string>

#include "core/src/breadcrumbs.hpp"
#include "core/src/buffer.hpp"
#include "core/src/outline.hpp"
#include "core/src/outline_cache.hpp"

namespace {

using namespace nembra::core;

// About `lines` lines of C++ in the shape of a header with its inline definitions: a namespace
// of classes with members and methods, structs, enums and free functions.
std::string cpp_header(int lines) {
    std::string s = "#pragma once\n#include <vector>\n\nnamespace shapes {\n\n";
    for (int n = 0; n < lines; n += 25) {
        const std::string i = std::to_string(n);
        s += "enum class Colour" + i + " { red, green, blue };\n\n"
             "struct Point" + i + " {\n    double x = 0;\n    double y = 0;\n};\n\n"
             "// A shape with its own area.\n"
             "class Shape" + i + " {\npublic:\n"
             "    explicit Shape" + i + "(double scale);\n"
             "    double area() const;\n"
             "    void grow(double by) { scale_ += by; }\n"
             "private:\n    double scale_;\n};\n\n"
             "double Shape" + i + "::area() const {\n"
             "    return scale_ * scale_;\n}\n\n"
             "inline int count_" + i + "(const std::vector<int>& v) { return int(v.size()); }\n\n";
    }
    return s + "}  // namespace shapes\n";
}

struct CppBuffer {
    Buffer buffer;
    CppBuffer() : buffer(cpp_header(10000)) {
        buffer.set_buffer_language(Language::Cpp);
        buffer.finish_syntax();  // the parse outgrows its budget and would still be on the worker
    }
};

// The whole outline of a 10,000-line C++ file: the query over the tree, the sort, the merge and
// the nesting, as after every edit.
void BM_OutlineExtractCpp10kLines(benchmark::State& state) {
    CppBuffer b;
    const OutlineQuery query = new_outline_query(Language::Cpp);
    std::size_t top = 0;
    for (auto _ : state) {
        auto items = buffer_outline_items(b.buffer, query);
        top = items->size();
        benchmark::DoNotOptimize(items->data());
    }
    state.counters["lines"] = double(b.buffer.len_lines());
    state.counters["top_items"] = double(top);
}
BENCHMARK(BM_OutlineExtractCpp10kLines)->Unit(benchmark::kMillisecond);

// The per-turn refresh of a buffer that has not changed: one lookup.
void BM_OutlineRefreshUnchanged(benchmark::State& state) {
    CppBuffer b;
    SyntaxOutlineCache cache;
    outline_items_for_buffer(cache, b.buffer, std::chrono::steady_clock::now());
    for (auto _ : state) {
        outline_items_for_buffer(cache, b.buffer, std::chrono::steady_clock::now());
        benchmark::DoNotOptimize(cache.entry(b.buffer.id()));
    }
}
BENCHMARK(BM_OutlineRefreshUnchanged)->Unit(benchmark::kNanosecond);

// The breadcrumb bar of one frame, the cursor inside a method in the middle of the file.
void BM_BreadcrumbsCpp10kLines(benchmark::State& state) {
    CppBuffer b;
    SyntaxOutlineCache cache;
    outline_items_for_buffer(cache, b.buffer, std::chrono::steady_clock::now());
    const OutlineCacheEntry& entry = *cache.entry(b.buffer.id());
    const std::string text = b.buffer.text_range(nembra::core::ByteOffset{0}, b.buffer.end_byte());
    const uint64_t cursor = text.find("scale_ += by", text.size() / 2);
    for (auto _ : state) {
        Breadcrumbs crumbs = build_breadcrumbs({Rect{0, 0, 120, 1}, "shapes.hpp", entry.items,
                                                outline_path_to_offset(entry.items, cursor, entry.levels_ordered), false});
        benchmark::DoNotOptimize(crumbs.segments.data());
    }
}
BENCHMARK(BM_BreadcrumbsCpp10kLines)->Unit(benchmark::kMicrosecond);

}  // namespace
