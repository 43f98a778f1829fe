/*
 * Ties each tree-sitter object to the library's own delete function, so a handle frees its object
 * on destruction or reset. The handles move but do not copy, which leaves one owner per object,
 * and unique_ptr skips the deleter for an empty handle.
 */
#pragma once
// Owning handles for tree-sitter objects.

#include <tree_sitter/api.h>

#include <memory>

namespace nembra::core {

struct TsParserDeleter {
    void operator()(TSParser* p) const { ts_parser_delete(p); }
};
struct TsTreeDeleter {
    void operator()(TSTree* t) const { ts_tree_delete(t); }
};
struct TsQueryDeleter {
    void operator()(TSQuery* q) const { ts_query_delete(q); }
};
struct TsQueryCursorDeleter {
    void operator()(TSQueryCursor* c) const { ts_query_cursor_delete(c); }
};

using ParserPtr = std::unique_ptr<TSParser, TsParserDeleter>;
using TreePtr = std::unique_ptr<TSTree, TsTreeDeleter>;
using QueryPtr = std::unique_ptr<TSQuery, TsQueryDeleter>;
using QueryCursorPtr = std::unique_ptr<TSQueryCursor, TsQueryCursorDeleter>;

}  // namespace nembra::core
