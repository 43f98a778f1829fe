#pragma once
// Whether the project grep may look for a pattern in a block of whole lines with one search
// instead of one search per line, and still find exactly what the search of each line alone
// finds. That holds for a pattern whose every match within a line is also a match at the same
// place in the block: one that asserts nothing about the subject's ends (^, $, \A, \z, \G) and
// looks at no text beside its match (look-around), that never gives up a way it matched
// (atomic groups, possessive repeats, backtracking verbs), and that cannot run on over many
// lines (negated classes, \W, \D, dot-all). The rule reads the pattern conservatively: what it
// does not know keeps the search of each line.

#include <string_view>

namespace nembra::core {

bool grep_block_searchable(std::string_view pattern);

}  // namespace nembra::core
