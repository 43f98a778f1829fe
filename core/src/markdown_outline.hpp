#pragma once
// The matches of the Markdown outline query found by a walk of the block tree that enters only
// the nodes that can hold a section, a heading or a link reference definition: the query itself
// visits every node of every paragraph and table, which in a large document is most of the
// outline's cost. The walk gives the same matches as the query for a tree without errors; for
// one with errors it gives nothing and the query is run (a recovered tree can hold anything
// anywhere).

#include <tree_sitter/api.h>

#include <atomic>
#include <optional>
#include <string_view>
#include <vector>

namespace nembra::core {

// One match: the node of the `@definition.<suffix>` capture and that of `@name`.
struct MarkdownOutlineMatch {
    TSNode definition;
    TSNode name;
    std::string_view suffix;  // "module" or "key"
};

// The matches in document order of their definitions' starts (not necessarily the query's
// order, which the outline sorts anyway); nothing when the tree has an error. A raised `stop`
// ends the walk with what was found so far.
std::optional<std::vector<MarkdownOutlineMatch>> markdown_outline_matches(const TSTree* block_tree,
                                                                          const std::atomic<bool>* stop);

}  // namespace nembra::core
