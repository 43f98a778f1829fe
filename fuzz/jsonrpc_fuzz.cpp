// Parses the input as one JSON-RPC message (depth-limited) and routes it against a table with
// a few waiting requests; every error text must render, and a body that the skim drops unread
// must be one that parses and that routing drops. A body the document-symbol reader takes must be
// one object that parses, without "error" or "method", whose "result" read again from the tree's
// text gives the same records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/src/json_parse.hpp"
#include "core/src/lsp/document_symbol_reader.hpp"
#include "core/src/lsp/jsonrpc.hpp"
#include "core/src/lsp/unawaited_response.hpp"

using namespace nembra::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    PendingTable pending;
    std::vector<ResponseReceiver> waiting;
    for (RequestId id : {RequestId(int64_t{1}), RequestId(int64_t{-7}), RequestId(std::string("a"))}) {
        auto [tx, rx] = make_response_slot();
        pending.insert_or_assign(id, std::move(tx));
        waiting.push_back(std::move(rx));
    }
    // A body dropped unread must be one that parses and that routing drops.
    const bool skimmed = is_unawaited_response(input, pending);
    auto value = parse_json_limited(input);
    if (skimmed && !value) __builtin_trap();
    const std::optional<DocumentSymbolAnswer> read = read_document_symbol_answer(input);
    if (read && !value) __builtin_trap();
    if (!value) return 0;
    if (read) {
        if (!value->is_object() || value->contains("error") || value->contains("method")) __builtin_trap();
        nlohmann::json result = value->contains("result") ? (*value)["result"] : nlohmann::json();
        auto text = dump_json_compact(nlohmann::json{{"result", std::move(result)}});
        if (!text || read_document_symbol_answer(*text) != read) __builtin_trap();
    }
    auto [ntx, nrx] = nembra::platform::make_bounded_channel<ServerNotification>(1);
    auto [rtx, rrx] = nembra::platform::make_bounded_channel<ServerRequest>(1);
    (void)classify_jsonrpc_message(std::move(*value), pending, IncomingQueues{&ntx, &rtx});
    if (skimmed && (pending.size() != 3 || nrx.try_recv() || rrx.try_recv())) __builtin_trap();
    for (auto& rx : waiting)
        if (auto got = rx.try_recv(); got && !*got) (void)lsp_error_debug(got->error()), (void)display_lsp_client_error(got->error());
    (void)request_id_from_value(input.empty() ? nlohmann::json() : nlohmann::json(std::string(input.substr(0, 8))));
    return 0;
}
