// The one layout every state document is written in: plain values first, then each table
// and array-of-tables element as a section headed by its dotted path, depth first in
// declaration order; arrays of two or more values one element per line.

#include <fmt/format.h>

#include "app/src/state/record_io.hpp"

namespace nembra::app::state {
namespace {

bool is_control(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7f; }

struct Scan {
    bool control = false, line_feed = false, backslash = false, double_quote = false, single_quote = false;
    bool three_double = false, three_single = false;
};

Scan scan(std::string_view s) {
    Scan r;
    int run_d = 0, run_s = 0;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        r.control |= is_control(c);
        r.line_feed |= c == '\n';
        r.backslash |= c == '\\';
        r.double_quote |= c == '"';
        r.single_quote |= c == '\'';
        run_d = c == '"' ? run_d + 1 : 0;
        run_s = c == '\'' ? run_s + 1 : 0;
        r.three_double |= run_d >= 3;
        r.three_single |= run_s >= 3;
    }
    return r;
}

std::string tabs_escaped(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// The escaped basic form; in a multi-line string line feeds stay and a double quote is escaped
// only where it would complete a run of three.
std::string escaped(std::string_view s, bool multiline) {
    std::string out;
    int run = 0;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c != '"') run = 0;
        switch (c) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += multiline ? "\n" : "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            case '"':
                if (!multiline || ++run == 3) {
                    out += "\\\"";
                    run = 0;
                } else {
                    out += '"';
                }
                break;
            default:
                if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{:04X}", c);
                else out += ch;
        }
    }
    return out;
}

std::string string_literal(std::string_view s) {
    Scan f = scan(s);
    if (!f.control && !f.line_feed && !f.backslash && !f.double_quote) return "\"" + tabs_escaped(s) + "\"";
    if (!f.control && !f.line_feed && !f.single_quote) return "'" + std::string(s) + "'";
    std::string lead = f.line_feed ? "\n" : "";
    if (!f.control && !f.backslash && !f.three_double) return "\"\"\"" + lead + tabs_escaped(s) + "\"\"\"";
    if (!f.control && !f.three_single) return "'''" + lead + std::string(s) + "'''";
    if (f.line_feed) return "\"\"\"" + lead + escaped(s, true) + "\"\"\"";
    return "\"" + escaped(s, false) + "\"";
}

bool is_bare_key(std::string_view k) {
    if (k.empty()) return false;
    for (char c : k)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

std::string key_text(std::string_view k) {
    if (is_bare_key(k)) return std::string(k);
    Scan f = scan(k);
    bool control = f.control || f.line_feed;
    if (!control && !f.backslash && !f.double_quote) return "\"" + tabs_escaped(k) + "\"";
    if (!control && !f.single_quote) return "'" + std::string(k) + "'";
    return "\"" + escaped(k, false) + "\"";
}

std::expected<std::string, std::string> plain_value(const TomlItem& v) {
    switch (v.kind) {
        case TomlItemKind::String: return string_literal(v.text);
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
        if (!out.empty()) out += '.';
        out += key_text(k);
    }
    return out;
}

std::expected<void, std::string> render_table(std::string& out, const TomlItem& table, std::vector<std::string>& path,
                                              bool element) {
    bool has_plain = false;
    for (const auto& e : table.entries) has_plain |= !is_section(e.value);
    if (!path.empty() && (element || has_plain || table.entries.empty())) {
        if (!out.empty()) out += '\n';
        out += (element ? "[[" : "[") + path_text(path) + (element ? "]]\n" : "]\n");
    }
    for (const auto& e : table.entries) {
        if (is_section(e.value)) continue;
        auto v = plain_value(e.value);
        if (!v) return std::unexpected(std::move(v.error()));
        out += key_text(e.key) + " = " + *v + "\n";
    }
    for (const auto& e : table.entries) {
        if (!is_section(e.value)) continue;
        path.push_back(e.key);
        if (e.value.kind == TomlItemKind::Table) {
            if (auto r = render_table(out, e.value, path, false); !r) return r;
        } else {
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
