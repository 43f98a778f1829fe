#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/src/buffer.hpp"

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
    uint64_t at = b.line_to_byte(5002) + b.line_text(5002).find("\"s\"") + 1;
    bool insert = true;
    for (auto _ : state) {
        if (insert) b.insert_text_raw(at, "x");
        else b.delete_range_raw(at, at + 1);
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
    for (auto _ : state) b.insert_text_raw(rng() % b.len_bytes(), "x");
}
BENCHMARK(BM_BufferInsertChar100MB);

}  // namespace
