#pragma once
// Marks for the rows of one hunk group before they are shown: for each removed line and the
// added line it pairs with, the bytes that actually changed; and for every row its syntax
// spans, from parsing the group's old side and new side as two small documents of their own.
// Runs on the hunk worker thread.

#include <span>

#include "core/src/git/hunk_view.hpp"
#include "core/src/highlight.hpp"

namespace nembra::core {

void annotate_hunk_lines(const Highlighter& highlighter, std::span<GitHunkRow> rows);

}  // namespace nembra::core
