#pragma once
// A workspace's saved window session: the split tree of windows, each leaf with its file,
// cursor and scroll position, the focused leaf and the workspace's open files. A node is a
// tagged pair: `kind` names the variant, `state` holds its record; `state` may come first in
// a file, and is then held until `kind` says how to read it.

#include <cstdint>
#include <variant>
#include <vector>

#include "app/src/state/persisted_path.hpp"
#include "app/src/state/record_io.hpp"

namespace nembra::app::state {

enum class WorkspaceSplitDirection : std::uint8_t {
    Horizontal,  // children stacked top to bottom
    Vertical,    // children side by side
};

template <>
struct EnumSpec<WorkspaceSplitDirection> {
    static constexpr std::array<std::pair<std::string_view, WorkspaceSplitDirection>, 2> names{{
        {"horizontal", WorkspaceSplitDirection::Horizontal},
        {"vertical", WorkspaceSplitDirection::Vertical},
    }};
    static constexpr std::array<std::string_view, 2> words{"horizontal", "vertical"};
};

struct WorkspaceSessionLeaf {
    PersistedPath file_path;
    std::uint64_t cursor_line = 0;
    std::uint64_t cursor_col = 0;  // graphemes from the start of the line
    std::uint64_t viewport_scroll_top = 0;
    std::uint64_t viewport_scroll_top_visual_row = 0;
    std::uint64_t viewport_scroll_left = 0;
    friend bool operator==(const WorkspaceSessionLeaf&, const WorkspaceSessionLeaf&) = default;
};

struct WorkspaceSessionNode;

struct WorkspaceSessionSplit {
    WorkspaceSplitDirection direction = WorkspaceSplitDirection::Horizontal;
    std::vector<std::uint32_t> weights;  // one per child
    std::vector<WorkspaceSessionNode> children;
    friend bool operator==(const WorkspaceSessionSplit&, const WorkspaceSessionSplit&) = default;
};

struct WorkspaceSessionNode {
    std::variant<WorkspaceSessionLeaf, WorkspaceSessionSplit> content;
    friend bool operator==(const WorkspaceSessionNode&, const WorkspaceSessionNode&) = default;
};

struct WorkspaceSession {
    std::uint64_t focused_leaf_index = 0;  // among the leaves in depth-first order
    std::vector<PersistedPath> open_files;
    WorkspaceSessionNode root;
    friend bool operator==(const WorkspaceSession&, const WorkspaceSession&) = default;
};

template <>
struct RecordSpec<WorkspaceSessionLeaf> {
    static constexpr std::string_view name = "WorkspaceSessionLeaf";
    static constexpr auto fields = std::make_tuple(
        required("file_path", &WorkspaceSessionLeaf::file_path), required("cursor_line", &WorkspaceSessionLeaf::cursor_line),
        required("cursor_col", &WorkspaceSessionLeaf::cursor_col),
        required("viewport_scroll_top", &WorkspaceSessionLeaf::viewport_scroll_top),
        required("viewport_scroll_top_visual_row", &WorkspaceSessionLeaf::viewport_scroll_top_visual_row),
        required("viewport_scroll_left", &WorkspaceSessionLeaf::viewport_scroll_left));
};

template <>
struct RecordSpec<WorkspaceSessionSplit> {
    static constexpr std::string_view name = "WorkspaceSessionSplit";
    static constexpr auto fields = std::make_tuple(required("direction", &WorkspaceSessionSplit::direction),
                                                   required("weights", &WorkspaceSessionSplit::weights),
                                                   required("children", &WorkspaceSessionSplit::children));
};

template <>
struct RecordSpec<WorkspaceSession> {
    static constexpr std::string_view name = "WorkspaceSession";
    static constexpr auto fields = std::make_tuple(required("focused_leaf_index", &WorkspaceSession::focused_leaf_index),
                                                   defaulted("open_files", &WorkspaceSession::open_files),
                                                   required("root", &WorkspaceSession::root));
};

// The tag of a node.
enum class SessionNodeKind : std::uint8_t { Leaf, Split };

template <>
struct EnumSpec<SessionNodeKind> {
    static constexpr std::array<std::pair<std::string_view, SessionNodeKind>, 2> names{{
        {"leaf", SessionNodeKind::Leaf},
        {"split", SessionNodeKind::Split},
    }};
    static constexpr std::array<std::string_view, 2> words{"leaf", "split"};
};

template <>
inline constexpr bool kWrittenAsTable<WorkspaceSessionNode> = true;

// A node given as a table or inline table of the document: `kind` and `state` in either order.
Read<WorkspaceSessionNode> read_session_node_table(const TomlItem& table);
// A node given as an array of the document: the tag, then the content.
Read<WorkspaceSessionNode> read_session_node_array(const TomlItem& array);
// The pending `state` value of the document read as the record the tag names.
Read<WorkspaceSessionNode> read_session_node_content(SessionNodeKind kind, const TomlItem& state);
// A held `state` value read as the record the tag names.
Read<WorkspaceSessionNode> read_session_node_held_content(SessionNodeKind kind, const BufferedValue& state);

// A node inside a held value: a list of pairs, or a sequence of the tag and the content.
Read<WorkspaceSessionNode> read_session_node_from_buffer(const BufferedValue& value);
Read<WorkspaceSessionNode> read_buffered_session_node_pairs(const BufferedValue& value);
Read<WorkspaceSessionNode> read_buffered_session_node_sequence(const BufferedValue& value);
Read<WorkspaceSessionLeaf> read_session_leaf_from_buffer(const BufferedValue& value);
Read<WorkspaceSessionSplit> read_session_split_from_buffer(const BufferedValue& value);

template <>
struct Codec<WorkspaceSessionNode> {
    static Read<WorkspaceSessionNode> read(const TomlItem& v);
    static Read<WorkspaceSessionNode> read(const BufferedValue& v) { return read_session_node_from_buffer(v); }
    static Written write(const WorkspaceSessionNode& v);
};

}  // namespace nembra::app::state
