#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/src/buffer.hpp"
#include "core/src/buffer_open.hpp"

namespace {

using nembra::core::Buffer;
using nembra::core::Language;

std::string cpp_source(int lines) {
    std::string t;
    for (int i = 0; t.size() < 1 || i < lines; i += 4)
        t += "int f" + std::to_string(i) + "(int x) {\n  if (x > " + std::to_string(i) +
             ") return x * 2;\n  return g(x, \"s\");\n}\n";
    return t;
}

// A typed character through the whole raw-edit path: rope, change log, tree edit and reparse.
void BM_BufferInsertCharReparseCpp10kLines(benchmark::State& state) {
    Buffer b(cpp_source(10'000));
    b.set_buffer_language(Language::Cpp);
    // Inside a string literal, as typing usually leaves the code well formed around it.
    nembra::core::ByteOffset at = b.line_to_byte(nembra::core::LineIndex{5002}) + b.line_text(nembra::core::LineIndex{5002}).find("\"s\"") + 1;
    bool insert = true;
    for (auto _ : state) {
        if (insert) b.replace_text_range(at, at, "x");
        else b.replace_text_range(at, at + 1, "");
        insert = !insert;
    }
}
BENCHMARK(BM_BufferInsertCharReparseCpp10kLines)->Unit(benchmark::kMicrosecond);

// The same path without a tree on a 100 MB text, at random places.
void BM_BufferInsertChar100MB(benchmark::State& state) {
    std::string text;
    text.reserve(100'000'100);
    while (text.size() < 100'000'000) text += "some words on a line of text, more or less sixty bytes\n";
    Buffer b(text);
    text = std::string();
    std::mt19937_64 rng(9);
    for (auto _ : state) {
        const nembra::core::ByteOffset at{rng() % b.len_bytes()};
        b.replace_text_range(at, at, "x");
    }
}
BENCHMARK(BM_BufferInsertChar100MB);

}  // namespace

namespace {

// A 100 MB log opened the way the editor opens it: one verified read whose blocks go straight
// into the rope, checked for UTF-8 on the way. `x_file` is the rope's size over the file's.
void BM_OpenFile100MB(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "nembra-bench-open-100mb.log";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        std::string line;
        for (uint64_t i = 0, size = 0; size < 100'000'000; ++i, size += line.size()) {
            line = "2026-12-15T18:00:00.000Z INFO worker-" + std::to_string(i % 16) + " request " +
                   std::to_string(i) + " served in " + std::to_string(i % 997) + " ms\n";
            out << line;
        }
    }
    double ratio = 0;
    for (auto _ : state) {
        auto buffer = nembra::core::load_buffer_from_path(path);
        if (!buffer) state.SkipWithError("the file did not load");
        else ratio = double(buffer->text().memory_usage()) / double(buffer->len_bytes());
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["x_file"] = ratio;
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenFile100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
