/*
 * Four compile-time query texts map Markdown syntax nodes to highlight names, two for the block
 * structure and two for the spans inside a line. Within each pair the texts capture largely the
 * same nodes, first under names such as text.title, then under names such as markup.heading.1. The
 * order of a pair matters: the newer text has to follow the older one, and a node that only the
 * older text captures keeps its older name.
 */
#pragma once
// Highlight queries for the Markdown block and inline grammars: an older family of names, then a newer one.

#include <string_view>

namespace nembra::core::queries {

// Heading levels are not told apart here: all six ATX markers and both setext underlines share one
// name. A fenced block is text.literal as a whole, while its content, a node inside it, gets the
// separate name none.
inline constexpr std::string_view kMarkdownBlockOlder = R"q(;From nvim-treesitter/nvim-treesitter
(atx_heading (inline) @text.title)
(setext_heading (paragraph) @text.title)

[
  (atx_h1_marker)
  (atx_h2_marker)
  (atx_h3_marker)
  (atx_h4_marker)
  (atx_h5_marker)
  (atx_h6_marker)
  (setext_h1_underline)
  (setext_h2_underline)
] @punctuation.special

[
  (link_title)
  (indented_code_block)
  (fenced_code_block)
] @text.literal

[
  (fenced_code_block_delimiter)
] @punctuation.delimiter

(code_fence_content) @none

[
  (link_destination)
] @text.uri

[
  (link_label)
] @text.reference

[
  (list_marker_plus)
  (list_marker_minus)
  (list_marker_star)
  (list_marker_dot)
  (list_marker_parenthesis)
  (thematic_break)
] @punctuation.special

[
  (block_continuation)
  (block_quote_marker)
] @punctuation.special

[
  (backslash_escape)
] @string.escape
)q";

// Each heading pattern matches the marker and the text together, so both carry the level: "##
// Title" gives markup.heading.marker.2 and markup.heading.2. An ATX heading without an inline
// child matches none of them, and its marker stays punctuation.special. Setext headings exist for
// levels 1 and 2 only.
inline constexpr std::string_view kMarkdownBlockNewer = R"q(;; Newer names, later so that they win on the same nodes
(atx_heading (atx_h1_marker) @markup.heading.marker.1 (inline) @markup.heading.1)
(atx_heading (atx_h2_marker) @markup.heading.marker.2 (inline) @markup.heading.2)
(atx_heading (atx_h3_marker) @markup.heading.marker.3 (inline) @markup.heading.3)
(atx_heading (atx_h4_marker) @markup.heading.marker.4 (inline) @markup.heading.4)
(atx_heading (atx_h5_marker) @markup.heading.marker.5 (inline) @markup.heading.5)
(atx_heading (atx_h6_marker) @markup.heading.marker.6 (inline) @markup.heading.6)
(setext_heading (paragraph) @markup.heading.1 (setext_h1_underline) @markup.heading.marker.1)
(setext_heading (paragraph) @markup.heading.2 (setext_h2_underline) @markup.heading.marker.2)

[
  (indented_code_block)
  (fenced_code_block)
] @markup.raw.block

(fenced_code_block_delimiter) @markup.raw.delimiter
(fenced_code_block (info_string) @markup.raw.delimiter)

(link_destination) @markup.link.url
(link_label) @markup.link.label
(link_title) @markup.link.title

[
  (list_marker_plus)
  (list_marker_minus)
  (list_marker_star)
  (list_marker_dot)
  (list_marker_parenthesis)
] @markup.list.marker

(task_list_marker_checked) @markup.list.checked
(task_list_marker_unchecked) @markup.list.unchecked

[
  (block_quote_marker)
  (block_continuation)
] @markup.quote

(thematic_break) @markup.rule

[ "|" (pipe_table_delimiter_cell) ] @markup.table.delimiter
)q";

// Brackets are captured only as children of an image or link, so brackets in running text stay
// plain. The delimiter q is needed because the token ")" contains the two characters that would
// end a raw string without one.
inline constexpr std::string_view kMarkdownInlineOlder = R"q(;; From nvim-treesitter/nvim-treesitter
[
  (code_span)
  (link_title)
] @text.literal

[
  (emphasis_delimiter)
  (code_span_delimiter)
] @punctuation.delimiter

(emphasis) @text.emphasis

(strong_emphasis) @text.strong

[
  (link_destination)
  (uri_autolink)
] @text.uri

[
  (link_label)
  (link_text)
  (image_description)
] @text.reference

[
  (backslash_escape)
  (hard_line_break)
] @string.escape

(image ["!" "[" "]" "(" ")"] @punctuation.delimiter)
(inline_link ["[" "]" "(" ")"] @punctuation.delimiter)
(shortcut_link ["[" "]"] @punctuation.delimiter)

; NOTE: extension not enabled by default
; (wiki_link ["[" "|" "]"] @punctuation.delimiter)
)q";

// Nodes without a pattern here, such as image_description, backslash_escape and hard_line_break,
// depend on the older text for their names.
inline constexpr std::string_view kMarkdownInlineNewer = R"q(;; Newer names, later so that they win on the same nodes
(emphasis) @markup.italic
(strong_emphasis) @markup.bold
(strikethrough) @markup.strikethrough
(code_span) @markup.raw.inline

[
  (emphasis_delimiter)
] @markup.punctuation

(code_span_delimiter) @markup.raw.delimiter

[
  (link_destination)
  (uri_autolink)
  (email_autolink)
] @markup.link.url

[
  (link_text)
  (link_label)
] @markup.link.text

(link_title) @markup.link.title
(image) @markup.image
)q";

}  // namespace nembra::core::queries
