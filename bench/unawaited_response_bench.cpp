// A language server's symbols for a large header (about 2 MB, as clangd answers for a 5 MB one),
// arriving after the request was cancelled: the skim that drops it against the full parse that
// it replaces.
#include <benchmark/benchmark.h>

#include <string>

#include "core/src/json_parse.hpp"
#include "core/src/lsp/unawaited_response.hpp"

namespace {

using namespace nembra::core;

std::string symbols_answer(int symbols) {
    std::string s = R"({"id":41,"jsonrpc":"2.0","result":[)";
    for (int n = 0; n < symbols; ++n) {
        const std::string i = std::to_string(n), line = std::to_string(n * 7);
        if (n) s += ',';
        s += R"x({"children":[],"detail":"void (const std::vector<int> &, size_t)","kind":12,"name":"function_)x" + i +
             R"(","range":{"end":{"character":1,"line":)" + line + R"(},"start":{"character":0,"line":)" + line +
             R"(}},"selectionRange":{"end":{"character":17,"line":)" + line +
             R"(},"start":{"character":5,"line":)" + line + "}}}";
    }
    return s + "]}";
}

const std::string& answer() {
    static const std::string text = symbols_answer(8000);
    return text;
}

void BM_SkimUnawaitedAnswer(benchmark::State& state) {
    const PendingTable pending;
    for (auto _ : state) benchmark::DoNotOptimize(is_unawaited_response(answer(), pending));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer().size()));
}
BENCHMARK(BM_SkimUnawaitedAnswer)->Unit(benchmark::kMillisecond);

void BM_ParseUnawaitedAnswer(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parse_json_limited(answer()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer().size()));
}
BENCHMARK(BM_ParseUnawaitedAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
