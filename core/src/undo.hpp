#pragma once
// A buffer's undo history: a tree of steps, each the list of edits one command made. Undo
// replays the inverse of the current step and moves to its parent; redo replays the newest
// child. Nodes are only ever appended while the buffer lives.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/src/line_ending.hpp"
#include "core/src/rope.hpp"
#include "core/src/text_position.hpp"

namespace nembra::core {

struct UndoInsert {
    ByteOffset pos;
    std::string text;
    friend bool operator==(const UndoInsert&, const UndoInsert&) = default;
};
struct UndoDelete {
    ByteOffset pos;
    std::string text;
    friend bool operator==(const UndoDelete&, const UndoDelete&) = default;
};
struct UndoSetLineEnding {
    LineEnding from = LineEnding::Lf;
    LineEnding to = LineEnding::Lf;
    friend bool operator==(const UndoSetLineEnding&, const UndoSetLineEnding&) = default;
};

// A replacement of [pos, old_end) by [pos, new_end) kept as the whole text before and after it:
// the texts share what the replacement left alone, so a large one costs no copy of either side.
// Applied to `before` it gives `after`, with the same effects as removing the old range and
// inserting the new one.
struct UndoReplaceText {
    ByteOffset pos;
    ByteOffset old_end;
    ByteOffset new_end;
    Rope before;
    Rope after;
    friend bool operator==(const UndoReplaceText&, const UndoReplaceText&) = default;
};

// One recorded edit: an insertion, a removal, a replacement, or a change of the buffer's line ending.
using UndoEdit = std::variant<UndoInsert, UndoDelete, UndoSetLineEnding, UndoReplaceText>;

UndoEdit inverse_of(const UndoEdit& edit);
// Where the cursor goes for an edit when its step stored none (0 for a line-ending change).
ByteOffset cursor_of(const UndoEdit& edit);

struct UndoNode {
    std::optional<size_t> parent;
    std::optional<ByteOffset> cursor_before;
    std::optional<ByteOffset> cursor_after;
    std::vector<UndoEdit> edits;  // empty only for the root
    std::vector<size_t> children;  // creation order, the newest last
};

class UndoTree {
public:
    UndoTree();

    // Joins the open group, or commits a step holding just this edit.
    void record(UndoEdit edit);
    // Appends a step under the current node and makes it current.
    void commit(std::vector<UndoEdit> edits);
    // Groups do not nest: an inner begin does nothing and the first end closes the group.
    void begin_group();
    // Commits a non-empty open group as one step; drops an empty one.
    void end_group();
    bool group_open() const { return open_group_.has_value(); }

    // Sets the cursors of the current step when it has edits (the offsets already clamped by
    // the buffer); false for the root.
    bool set_cursors(ByteOffset before, ByteOffset after);

    // The edits that undoing the current step applies (inverted, newest first) and the cursor;
    // moves to the parent. Nothing at the root.
    std::optional<std::pair<std::vector<UndoEdit>, ByteOffset>> step_back();
    // The edits of the newest child and the cursor; moves there. Nothing without children.
    std::optional<std::pair<std::vector<UndoEdit>, ByteOffset>> step_forward();

    const std::vector<UndoNode>& nodes() const { return nodes_; }
    size_t current() const { return current_; }

private:
    std::vector<UndoNode> nodes_;
    std::optional<std::vector<UndoEdit>> open_group_;
    size_t current_ = 0;
};

}  // namespace nembra::core
