#pragma once
// A compiled tree-sitter query with the text predicates that tree-sitter leaves to its caller
// (`#eq?`, `#match?`, `#any-of?` and their negations), evaluated on node text read from the
// buffer's chunks. The highlight and outline queries are both of this kind.

#include <tree_sitter/api.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/src/text_chunks.hpp"
#include "core/src/ts_handles.hpp"

namespace nembra::core {

struct QueryPredicate;  // one text predicate of a pattern

// The capture names by capture index point into the query itself and live as long as it.
class CompiledQuery {
public:
    CompiledQuery(QueryPtr query, std::vector<std::vector<QueryPredicate>> predicates);
    CompiledQuery(CompiledQuery&&) noexcept;
    CompiledQuery& operator=(CompiledQuery&&) noexcept;
    ~CompiledQuery();

    const TSQuery* query() const { return query_.get(); }
    const std::vector<std::string_view>& capture_names() const { return names_; }
    // Whether the match satisfies its pattern's text predicates (node text read from `text`).
    bool predicates_hold(const TSQueryMatch& match, TextChunks text) const;

private:
    QueryPtr query_;
    std::vector<std::string_view> names_;
    std::vector<std::vector<QueryPredicate>> predicates_;  // by pattern index
};

// A query compiled for `grammar`, or null with `offset` and `error` set. Every compile of the
// process goes through here, one at a time: each passes through a table of its grammar's every
// state (megabytes for C++), and two at once on two threads would hold both; the pages it freed
// go back to the system before the next one starts.
QueryPtr new_query(const TSLanguage* grammar, std::string_view text, uint32_t* offset, TSQueryError* error);

// Compiles a built-in query for its grammar. Our own query text that does not compile is a
// broken invariant: it aborts with `failure_sentence`, a colon and the compiler's complaint.
CompiledQuery compile_query(const TSLanguage* grammar, std::string_view text,
                            std::string_view failure_sentence);

// Two query texts as one, for a language whose query extends another's (TypeScript on
// JavaScript, C++ on C).
std::string join_query_texts(std::string_view first, std::string_view second);

}  // namespace nembra::core
