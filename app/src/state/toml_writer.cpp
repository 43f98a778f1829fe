// The one layout every state document is written in: plain values first, then each table
// and array-of-tables element as a section headed by its dotted path, depth first in
// declaration order; arrays of two or more values one element per line.

#include <fmt/format.h>

#include "app/src/state/record_io.hpp"
#include "app/src/state/toml_text.hpp"

namespace nembra::app::state {
namespace {

// Recurses through arrays and passes the first element error straight up. A table or array of
// tables inside a plain array ends in the default case and fails the write.
std::expected<std::string, std::string> plain_value(const TomlItem& v) {
    switch (v.kind) {
        case TomlItemKind::String: return toml_string_text(v.text);
        case TomlItemKind::Integer: return fmt::format("{}", v.integer);
        case TomlItemKind::Boolean: return v.boolean ? "true" : "false";
        case TomlItemKind::Array: {
            if (v.elements.empty()) return "[]";
            std::vector<std::string> parts;
            for (const auto& e : v.elements) {
                auto p = plain_value(e);
                if (!p) return p;
                parts.push_back(std::move(*p));
            }
            if (parts.size() == 1) return "[" + parts[0] + "]";
            // The comma after the last element is legal in a TOML array, so each line is built
            // alike: `a` and `b` give `[`, `"a",`, `"b",`, `]` on four lines.
            std::string out = "[";
            for (const auto& p : parts) out += "\n    " + p + ",";
            return out + "\n]";
        }
        default: return std::unexpected(fmt::format("cannot write a {} as a plain value", toml_item_kind_name(v.kind)));
    }
}

bool is_section(const TomlItem& v) { return v.kind == TomlItemKind::Table || v.kind == TomlItemKind::ArrayOfTables; }

std::string path_text(const std::vector<std::string>& path) {
    std::string out;
    for (const auto& k : path) {
        // Testing for empty output works as a first-key test because even an empty key adds `""`.
        // The path {a, b.c} gives `a."b.c"`.
        if (!out.empty()) out += '.';
        out += toml_key_text(k);
    }
    return out;
}

// `path` is shared by the whole recursion and holds the keys down to this table; the root has none
// and so gets no header.
std::expected<void, std::string> render_table(std::string& out, const TomlItem& table, std::vector<std::string>& path,
                                              bool element) {
    bool has_plain = false;
    for (const auto& e : table.entries) has_plain |= !is_section(e.value);
    // A table holding only sections needs no header, since theirs imply it: `a` with just `b`
    // inside gives `[a.b]`. An empty table keeps its header or it would vanish, and an element
    // needs one to start a new entry.
    if (!path.empty() && (element || has_plain || table.entries.empty())) {
        if (!out.empty()) out += '\n';
        out += (element ? "[[" : "[") + path_text(path) + (element ? "]]\n" : "]\n");
    }
    // Plain values must come before the sections, because a key written after a section's header
    // would belong to that section.
    for (const auto& e : table.entries) {
        if (is_section(e.value)) continue;
        auto v = plain_value(e.value);
        if (!v) return std::unexpected(std::move(v.error()));
        out += toml_key_text(e.key) + " = " + *v + "\n";
    }
    for (const auto& e : table.entries) {
        if (!is_section(e.value)) continue;
        path.push_back(e.key);
        if (e.value.kind == TomlItemKind::Table) {
            if (auto r = render_table(out, e.value, path, false); !r) return r;
        } else {
            // An array of tables without elements writes nothing, not even its key.
            for (const auto& element_table : e.value.elements)
                if (auto r = render_table(out, element_table, path, true); !r) return r;
        }
        path.pop_back();
    }
    return {};
}

}  // namespace

std::expected<std::string, std::string> render_state_document(const TomlItem& root) {
    std::string out;
    std::vector<std::string> path;
    if (auto r = render_table(out, root, path, false); !r) return std::unexpected(std::move(r.error()));
    return out;
}

}  // namespace nembra::app::state
