// Parses the input with one of our own grammars (the first byte picks it) and walks the whole
// tree: the external scanner and every error-recovery path must finish without a fault, and every
// node must lie inside the input and inside its parent.
#include <tree_sitter/api.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/src/grammars.hpp"

namespace {

constexpr std::array<std::string_view, 5> kNames{"cmake", "gitignore", "http", "ini", "windows_resource"};

void walk(TSNode node, uint32_t lo, uint32_t hi) {
    const uint32_t start = ts_node_start_byte(node);
    const uint32_t end = ts_node_end_byte(node);
    if (start > end || start < lo || end > hi) std::abort();
    const uint32_t n = ts_node_child_count(node);
    for (uint32_t i = 0; i < n; ++i) walk(ts_node_child(node, i), start, end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const TSLanguage* lang = nembra::core::grammar_by_name(kNames[data[0] % kNames.size()]);
    if (!lang) std::abort();
    TSParser* parser = ts_parser_new();
    if (!ts_parser_set_language(parser, lang)) std::abort();
    const char* text = reinterpret_cast<const char*>(data + 1);
    const auto len = static_cast<uint32_t>(size - 1);
    TSTree* tree = ts_parser_parse_string(parser, nullptr, text, len);
    if (!tree) std::abort();
    walk(ts_tree_root_node(tree), 0, len);
    ts_tree_delete(tree);
    ts_parser_delete(parser);
    return 0;
}
