#include <benchmark/benchmark.h>

#include <string>

#include "core/src/buffer.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/src/lsp/transport.hpp"
#include "core/src/lsp/wire_position.hpp"

namespace {

using namespace nembra::core;

std::string cpp_lines(int lines) {
    std::string t;
    for (int i = 0; i < lines; i += 4)
        t += "int f" + std::to_string(i) + "(int x) {\n  if (x > " + std::to_string(i) +
             ") return x * 2;\n  return g(x, \"s\");\n}\n";
    return t;
}

// The sync work of one typed character in a 10,000-line file: the didChange parameters and
// the framed message the client thread writes. The UI thread only builds the parameters; the
// framing runs on the client thread.
void sync_one_key(benchmark::State& state, LspTextSync sync, bool page_breaks = false) {
    std::string text = cpp_lines(10'000);
    // GNU sources separate pages with form feeds, which the protocol does not count as breaks.
    if (page_breaks)
        for (size_t at = 0; (at = text.find("}\n", at + 40'000)) != std::string::npos;) text.insert(at + 2, "\f\n");
    Buffer b(text);
    nembra::core::ByteOffset at = b.line_to_byte(nembra::core::LineIndex{5002}) + 10;
    LspDocument doc{"file:///w/main.cpp", b.version(), 1, Language::Cpp, wire_text_of(b.text()), "/w/main.cpp"};
    bool insert = true;
    for (auto _ : state) {
        if (insert) b.replace_text_range(at, at, "x");
        else b.replace_text_range(at, at + 1, "");
        insert = !insert;
        ++doc.version;
        nlohmann::json message = lsp_notification_message("textDocument/didChange", did_change_params(doc, b, sync));
        auto frame = encode_lsp_message(message);
        benchmark::DoNotOptimize(frame);
    }
}

void BM_LspDidChangeIncremental10kLines(benchmark::State& state) { sync_one_key(state, LspTextSync::Incremental); }
void BM_LspDidChangeFullText10kLines(benchmark::State& state) { sync_one_key(state, LspTextSync::Full); }
void BM_LspDidChangeIncrementalFormFeeds10kLines(benchmark::State& state) {
    sync_one_key(state, LspTextSync::Incremental, true);
}

BENCHMARK(BM_LspDidChangeIncremental10kLines);
BENCHMARK(BM_LspDidChangeFullText10kLines);
BENCHMARK(BM_LspDidChangeIncrementalFormFeeds10kLines);

}  // namespace
