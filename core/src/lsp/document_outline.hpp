#pragma once
// The server's document symbols for the buffer the user looks at. Once a turn
// `request_document_outline` follows the focused buffer, collects the answer and asks again
// once the text changed and settled; readers ask `document_outline_status` whether the symbols
// exist and are current, and fall back to the syntax outline otherwise. One buffer is followed
// and at most one request is in flight, whatever the number of open buffers.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/src/buffer.hpp"
#include "core/src/lsp/document_symbol_reader.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/src/outline.hpp"

namespace nembra::core {

inline constexpr std::chrono::milliseconds kOutlineFirstSettle{750};
inline constexpr std::chrono::milliseconds kOutlineSettle{250};
// A server that keeps failing the request is asked again after twice as long each time, up to this.
inline constexpr std::chrono::milliseconds kOutlineRetryLimit{30000};

enum class DocumentOutlinePhase : uint8_t { NotTracked, Starting, Failed, Unsupported, Refreshing, Current };

struct DocumentOutlineStatus {
    DocumentOutlinePhase phase = DocumentOutlinePhase::NotTracked;
    std::span<const OutlineItem> symbols;  // Refreshing and Current: the stored ones
    std::string_view message;              // Failed: the connection's message
    bool symbols_ordered = false;          // `outline_levels_ordered` of the symbols
};

// `focused` is the focused window's buffer, one of `buffers`.
void request_document_outline(LspManager& manager, std::span<const Buffer> buffers, BufferId focused,
                              std::chrono::steady_clock::time_point now);
DocumentOutlineStatus document_outline_status(const LspManager& manager, const Buffer& buffer);

// Sends "textDocument/documentSymbol" for the buffer's document on a ready connection that
// offers it, its answer read into compact records on the connection's thread; none when it could
// not be sent.
std::optional<PendingOutlineRequest> request_document_symbols(LspManager& manager, const Buffer& buffer);
// Cancels the request in flight, if any ("$/cancelRequest" while the connection lives).
void cancel_outline_request(LspManager& manager);

// A hierarchical symbol, dropped with its children when a position does not fit the buffer or
// the ranges do not nest.
std::optional<OutlineItem> document_symbol_to_outline(const LspSymbolRecord& symbol, const Buffer& buffer);
// A flat symbol record; none when it names another document than `uri`.
std::optional<OutlineItem> outline_item_from_symbol_information(const LspSymbolRecord& symbol, std::string_view uri,
                                                                const Buffer& buffer);
bool symbol_trees_equal(std::span<const OutlineItem> a, std::span<const OutlineItem> b);

}  // namespace nembra::core
