/*
 * Measures the line diff behind the gutter marks on generated text. One list of source-like lines
 * is joined into the old text, and an edited copy of it becomes the new text; both are built
 * before the timed loop, which covers only the diff and the turning of its hunks into marks.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/src/git/gutter_diff.hpp"
#include "core/src/git/line_diff.hpp"

namespace {

using namespace nembra::core;

// A 10,000-line source-like file: functions of a few indented lines between blank lines.
std::vector<std::string> source_lines(size_t count) {
    std::vector<std::string> lines;
    // Each round adds eight lines, so the list can overshoot and is cut afterwards: a count of 10
    // builds 16 lines and keeps 10.
    for (size_t i = 0; lines.size() < count; ++i) {
        lines.push_back("int function_" + std::to_string(i) + "(int value) {\n");
        lines.push_back("    int result = value * " + std::to_string(i % 97) + ";\n");
        lines.push_back("    if (result > " + std::to_string(i) + ") {\n");
        lines.push_back("        return result;\n");
        lines.push_back("    }\n");
        lines.push_back("    return 0;\n");
        lines.push_back("}\n");
        lines.push_back("\n");
    }
    lines.resize(count);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l;
    return s;
}

// 100 changes spread over the file: changed, inserted and deleted lines in turn.
std::string scattered_edits(std::vector<std::string> lines, size_t changes) {
    // The fixed seed gives the same edits on every run, so timings stay comparable.
    std::mt19937 rng(100);
    // With 10,000 lines and 100 changes, each change gets its own block of 100 lines. `changes`
    // must be between 1 and the number of lines, or a division by zero follows.
    size_t stride = lines.size() / changes;
    // Goes from the last block to the first, so an insertion or deletion does not shift the blocks
    // still to be edited.
    for (size_t c = changes; c-- > 0;) {
        size_t at = c * stride + rng() % stride;
        switch (c % 3) {
            case 0: lines[at] = "    edited_" + std::to_string(c) + "();\n"; break;
            case 1: lines.insert(lines.begin() + static_cast<long>(at), "    added_" + std::to_string(c) + "();\n"); break;
            default: lines.erase(lines.begin() + static_cast<long>(at)); break;
        }
    }
    return joined(lines);
}

// The gutter's diff of a 10,000-line buffer with 100 scattered changes against HEAD's text.
void BM_LineDiff10kLines100Changes(benchmark::State& state) {
    auto lines = source_lines(10'000);
    const std::string old_text = joined(lines);
    const std::string new_text = scattered_edits(lines, 100);
    size_t marks = 0;
    for (auto _ : state) {
        auto hunks = diff_lines(old_text, new_text);
        marks = gutter_marks_from_hunks(hunks).size();
        benchmark::DoNotOptimize(marks);
    }
    state.counters["marks"] = static_cast<double>(marks);
}
BENCHMARK(BM_LineDiff10kLines100Changes)->Unit(benchmark::kMillisecond);

}  // namespace
