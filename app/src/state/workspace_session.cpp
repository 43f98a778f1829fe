/*
 * Converts a session node between its tagged-pair form and the in-memory variant. Document items
 * enter at the codec's read, which picks the table or array reader by the item's shape; values
 * already held enter at read_session_node_from_buffer, which makes the same choice between pairs
 * and sequence. Each route finds the tag first and then hands the content to one of two functions
 * that choose the leaf or split record. A split's children are nodes themselves, so nested windows
 * repeat the whole path. Errors return at the first failure, and no partial node escapes.
 */
#include "app/src/state/workspace_session.hpp"

namespace nembra::app::state {
namespace {

constexpr std::string_view kNodeExpectation = "adjacently tagged enum WorkspaceSessionNode";

template <typename Content>
Read<WorkspaceSessionNode> as_node(Read<Content> content) {
    // An error passes through with its details untouched; only a successful record is wrapped in
    // the variant.
    if (!content) return std::unexpected(std::move(content.error()));
    return WorkspaceSessionNode{std::move(*content)};
}

// The two overloads let read_node_pairs use one name for both entry types: a document item must be
// buffered first, while a held value is ready to read.
Read<WorkspaceSessionNode> held_content(SessionNodeKind kind, const TomlItem& state) {
    return read_session_node_held_content(kind, buffer_toml_value(state));
}
Read<WorkspaceSessionNode> held_content(SessionNodeKind kind, const BufferedValue& state) {
    return read_session_node_held_content(kind, state);
}

// The table form over a document table's entries or a held map's pairs. Keys other than
// `kind` and `state` are skipped wherever they stand; a `state` before its `kind` is held and
// read once the tag is known.
template <typename Entry>
Read<WorkspaceSessionNode> read_node_pairs(const std::vector<Entry>& entries) {
    // Only document entries carry the key and value spans that complete an error, so those steps
    // are compiled for them alone.
    constexpr bool document = std::is_same_v<Entry, TomlEntry>;
    using Value = std::remove_cvref_t<decltype(entry_value(std::declval<const Entry&>()))>;
    std::optional<SessionNodeKind> kind;
    // A pointer rather than a copy, since the entries outlive the loop. If `state` is repeated
    // before the tag, the last one is held.
    const Value* held = nullptr;
    std::optional<WorkspaceSessionNode> node;
    for (const Entry& entry : entries) {
        const std::string& key = entry_key(entry);
        if (key == "kind") {
            Read<SessionNodeKind> tag = read_value<SessionNodeKind>(entry_value(entry));
            if (!tag) {
                if constexpr (document) complete_with_key(tag.error(), entry.value.span, entry.key_span, key);
                return std::unexpected(std::move(tag.error()));
            }
            kind = *tag;
            // With `state` before `kind`, the first pass sets held and this step reads it once the
            // tag arrives. With `kind` first, held stays null and the content is read directly in
            // the branch below.
            if (held) {
                Read<WorkspaceSessionNode> r = held_content(*kind, *held);
                if (!r) return r;
                node = std::move(*r);
            }
        } else if (key == "state") {
            if (!kind) {
                held = &entry_value(entry);
                continue;
            }
            Read<WorkspaceSessionNode> r;
            if constexpr (document) {
                r = read_session_node_content(*kind, entry.value);
                if (!r) complete_with_key(r.error(), entry.value.span, entry.key_span, key);
            } else {
                r = read_session_node_held_content(*kind, entry.value);
            }
            if (!r) return r;
            node = std::move(*r);
        }
    }
    // The tag is checked first, so an empty table and one with only `state` both report `kind`; a
    // held `state` without a tag is never read.
    if (!kind) return std::unexpected(missing_field("kind"));
    if (!node) return std::unexpected(missing_field("state"));
    return std::move(*node);
}

}  // namespace

Read<WorkspaceSessionNode> read_session_node_table(const TomlItem& table) { return read_node_pairs(table.entries); }

Read<WorkspaceSessionNode> read_session_node_array(const TomlItem& array) {
    const auto& e = array.elements;
    // The error carries the number of elements found: 0 here, 1 below for an array such as
    // ["leaf"].
    if (e.empty()) return std::unexpected(invalid_length(0, kNodeExpectation));
    Read<SessionNodeKind> kind = e[0].kind == TomlItemKind::String
                                     ? match_variant_name<SessionNodeKind>(e[0].text)
                                     : Read<SessionNodeKind>(std::unexpected(invalid_type(found_text(e[0]), "variant identifier")));
    if (!kind) {
        // The name matcher sees only the text, so the position of the tag element is put on the
        // error here.
        kind.error().span = e[0].span;
        return std::unexpected(std::move(kind.error()));
    }
    // Checked after the tag, so a lone unknown name is reported as a bad tag and not as a short
    // array.
    if (e.size() < 2) return std::unexpected(invalid_length(1, kNodeExpectation));
    return read_session_node_content(*kind, e[1]);
}

Read<WorkspaceSessionNode> read_session_node_content(SessionNodeKind kind, const TomlItem& state) {
    // Whatever is not a leaf is read as a split. A third kind would need its own branch here and
    // in the held version below.
    if (kind == SessionNodeKind::Leaf) return as_node(read_value<WorkspaceSessionLeaf>(state));
    return as_node(read_value<WorkspaceSessionSplit>(state));
}

Read<WorkspaceSessionNode> read_session_node_held_content(SessionNodeKind kind, const BufferedValue& state) {
    if (kind == SessionNodeKind::Leaf) return as_node(read_session_leaf_from_buffer(state));
    return as_node(read_session_split_from_buffer(state));
}

Read<WorkspaceSessionNode> read_session_node_from_buffer(const BufferedValue& value) {
    if (value.kind == BufferedValue::Kind::Map) return read_buffered_session_node_pairs(value);
    if (value.kind == BufferedValue::Kind::Sequence) return read_buffered_session_node_sequence(value);
    return std::unexpected(invalid_type(found_text(value), kNodeExpectation));
}

Read<WorkspaceSessionNode> read_buffered_session_node_pairs(const BufferedValue& value) {
    return read_node_pairs(value.pairs);
}

Read<WorkspaceSessionNode> read_buffered_session_node_sequence(const BufferedValue& value) {
    const auto& e = value.elements;
    if (e.empty()) return std::unexpected(invalid_length(0, kNodeExpectation));
    Read<SessionNodeKind> kind = read_variant_name_from_buffered_value<SessionNodeKind>(e[0]);
    if (!kind) return std::unexpected(std::move(kind.error()));
    if (e.size() < 2) return std::unexpected(invalid_length(1, kNodeExpectation));
    Read<WorkspaceSessionNode> node = read_session_node_held_content(*kind, e[1]);
    if (!node) return node;
    // Checked last, so an error in the tag or the content is reported ahead of surplus elements.
    if (e.size() > 2) return std::unexpected(invalid_length(e.size(), "2 elements in sequence"));
    return node;
}

Read<WorkspaceSessionLeaf> read_session_leaf_from_buffer(const BufferedValue& value) {
    return read_record_from_buffered_value<WorkspaceSessionLeaf>(value);
}

Read<WorkspaceSessionSplit> read_session_split_from_buffer(const BufferedValue& value) {
    return read_record_from_buffered_value<WorkspaceSessionSplit>(value);
}

Read<WorkspaceSessionNode> Codec<WorkspaceSessionNode>::read(const TomlItem& v) {
    if (v.is_table()) return read_session_node_table(v);
    if (v.is_array()) return read_session_node_array(v);
    // A datetime is presented as a table of its parts, so it gets the table reader's errors and
    // not the invalid-type error below.
    if (v.kind == TomlItemKind::Datetime) {
        TomlItem pseudo;
        pseudo.kind = TomlItemKind::Table;
        pseudo.entries = datetime_pseudo_table(v);
        return read_session_node_table(pseudo);
    }
    return std::unexpected(invalid_type(found_text(v), kNodeExpectation));
}

Written Codec<WorkspaceSessionNode>::write(const WorkspaceSessionNode& v) {
    TomlItem table;
    table.kind = TomlItemKind::Table;
    // The tag is derived from the variant's active alternative and is not stored in the node, so
    // tag and content cannot disagree.
    SessionNodeKind kind = std::holds_alternative<WorkspaceSessionLeaf>(v.content) ? SessionNodeKind::Leaf : SessionNodeKind::Split;
    Written tag = Codec<SessionNodeKind>::write(kind);
    Written state = std::visit([](const auto& content) { return write_record(content); }, v.content);
    if (!state) return state;
    // The tag goes in ahead of the content, so a reader that meets the entries in this order never
    // has to hold `state`.
    table.entries.push_back({"kind", std::nullopt, std::move(*tag)});
    table.entries.push_back({"state", std::nullopt, std::move(*state)});
    return table;
}

}  // namespace nembra::app::state
