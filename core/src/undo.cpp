/*
 * Keeps the history nodes in one vector, linked by index, so the links survive when the vector
 * grows. Edits come in through record, which either adds them to the open group or commits them as
 * a new node under the current one. The two step functions only move the current index and return
 * edits; the caller has to apply them to the text.
 */
#include "core/src/undo.hpp"

#include <algorithm>

#include "core/src/overloaded.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {

UndoEdit inverse_of(const UndoEdit& edit) {
    return std::visit(Overloaded{
                          [](const UndoInsert& e) -> UndoEdit { return UndoDelete{e.pos, e.text}; },
                          [](const UndoDelete& e) -> UndoEdit { return UndoInsert{e.pos, e.text}; },
                          [](const UndoSetLineEnding& e) -> UndoEdit { return UndoSetLineEnding{e.to, e.from}; },
                          [](const UndoReplaceText& e) -> UndoEdit {
                              // Swaps both the texts and the ends: a change of [3, 5) into [3, 9)
                              // is undone by replacing [3, 9) with [3, 5).
                              return UndoReplaceText{e.pos, e.new_end, e.old_end, e.after, e.before};
                          },
                      },
                      edit);
}

ByteOffset cursor_of(const UndoEdit& edit) {
    return std::visit(Overloaded{
                          [](const UndoInsert& e) { return e.pos; },
                          [](const UndoDelete& e) { return e.pos; },
                          [](const UndoSetLineEnding&) { return ByteOffset{0}; },
                          [](const UndoReplaceText& e) { return e.pos; },
                      },
                      edit);
}

// The root sits at index 0, where current_ starts, and has neither parent nor edits.
UndoTree::UndoTree() { nodes_.emplace_back(); }

void UndoTree::record(UndoEdit edit) {
    if (open_group_) {
        open_group_->push_back(std::move(edit));
        return;
    }
    std::vector<UndoEdit> one;
    one.push_back(std::move(edit));
    commit(std::move(one));
}

void UndoTree::commit(std::vector<UndoEdit> edits) {
    UndoNode node;
    node.parent = current_;
    node.edits = std::move(edits);
    nodes_.push_back(std::move(node));
    size_t index = nodes_.size() - 1;
    // Looked up only after the push_back, which may move every node; current_ still names the
    // parent here.
    nodes_[current_].children.push_back(index);
    current_ = index;
}

void UndoTree::begin_group() {
    if (!open_group_) open_group_.emplace();
}

void UndoTree::end_group() {
    if (!open_group_) return;
    std::vector<UndoEdit> edits = std::move(*open_group_);
    // A moved-from vector would still count as an open group, and later edits would join it
    // instead of being committed.
    open_group_.reset();
    if (!edits.empty()) commit(std::move(edits));
}

bool UndoTree::set_cursors(ByteOffset before, ByteOffset after) {
    UndoNode& node = nodes_[current_];
    // A cursor stored on the root would get step_back past its early return and into the parent
    // invariant.
    if (node.edits.empty()) return false;
    node.cursor_before = before;
    node.cursor_after = after;
    return true;
}

std::optional<std::pair<std::vector<UndoEdit>, ByteOffset>> UndoTree::step_back() {
    const UndoNode& node = nodes_[current_];
    if (!node.cursor_before && node.edits.empty()) return std::nullopt;
    const ByteOffset cursor = node.cursor_before ? *node.cursor_before
                              : node.edits.empty() ? ByteOffset{0}
                                                   : cursor_of(node.edits.front());
    std::vector<UndoEdit> inverse;
    inverse.reserve(node.edits.size());
    // Later edits have offsets that assume the earlier ones, so they are undone first: inserting
    // "a" at 0 and "b" at 1 is undone by deleting at 1, then at 0.
    for (auto it = node.edits.rbegin(); it != node.edits.rend(); ++it) inverse.push_back(inverse_of(*it));
    platform::invariant(node.parent.has_value(), "a node with edits always has a parent");
    current_ = *node.parent;
    return std::pair{std::move(inverse), cursor};
}

std::optional<std::pair<std::vector<UndoEdit>, ByteOffset>> UndoTree::step_forward() {
    const UndoNode& node = nodes_[current_];
    if (node.children.empty()) return std::nullopt;
    // Commits and redo both go to the last child, so redo after an undo returns to the step just
    // undone.
    size_t child = node.children.back();
    const UndoNode& next = nodes_[child];
    platform::invariant(!next.edits.empty(), "a child node always has at least one edit — only the root doesn't");
    const ByteOffset cursor = next.cursor_after ? *next.cursor_after : cursor_of(next.edits.back());
    current_ = child;
    return std::pair{next.edits, cursor};
}

}  // namespace nembra::core
