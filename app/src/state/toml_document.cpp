/*
 * Turns TOML text into a tree of items with byte spans, and turns a failed parse into a message
 * that quotes the offending line. Parsing checks the UTF-8 first, then one Parser walks the text
 * once from front to back with a shared cursor: a header picks the current table, and the
 * key/value lines after it fill that table. Values are parsed by recursive descent, with a depth
 * count passed down through headers, dotted keys, arrays and inline tables. Syntax errors travel
 * as an internal exception that the parse entry point turns into an error value, together with a
 * copy of the text, which the renderer needs to show the line.
 */
#include "app/src/state/toml_document.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <unordered_map>

#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::app::state {
namespace {

// Table origins.
constexpr std::uint32_t kImplicit = 0;  // made as the parent of a header or a dotted key
// Closed to a second [table] header and to dotted keys from other sections; longer header paths
// may still pass through it.
constexpr std::uint32_t kHeader = 1;    // declared by a [table] or [[array]] header
// Complete once its closing brace is read, so neither dotted keys nor headers can add to it.
constexpr std::uint32_t kLiteral = 2;   // written as an inline table
// Has to stay the highest origin: adding the section number gives values from 3 upward, which
// cannot collide with the three above. Dotted keys in the second section mark their tables 3 + 2 =
// 5, and a dotted key in the third section, looking for 6, is refused there.
constexpr std::uint32_t kDotted = 3;    // plus the section number: made by dotted keys there

// Thrown from deep inside the recursive descent and caught in parse_toml_document, so the parsing
// methods need no error returns.
struct SyntaxFailure {
    TomlSpan span;
    std::string message;
};

// Builds up to two lines, leaving out the one whose argument is empty. `array` with "`,`, `]`"
// gives "invalid array", then "expected `,`, `]`" on the next line; an empty construct leaves just
// the expected part.
std::string invalid(std::string_view construct, std::string_view expected = {}) {
    std::string out;
    if (!construct.empty()) out = fmt::format("invalid {}", construct);
    if (!expected.empty()) {
        if (!out.empty()) out += '\n';
        out += fmt::format("expected {}", expected);
    }
    return out;
}

// ASCII only: a key with an accented letter has to be quoted.
bool is_bare_key_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Control characters that TOML never allows as they stand (tab is allowed).
bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

std::string join_keys(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) {
        if (!out.empty()) out += '.';
        out += k;
    }
    return out;
}

// `table` is the path of the table that holds the key, outermost first; an empty path means the
// root.
std::string duplicate_key(std::string_view key, const std::vector<std::string>& table) {
    if (table.empty()) return fmt::format("duplicate key `{}` in document root", key);
    return fmt::format("duplicate key `{}` in table `{}`", key, join_keys(table));
}

std::string_view value_type_name(const TomlItem& item) { return toml_item_kind_name(item.kind); }


// `text` is the key with quotes removed and escapes decoded, while `span` covers it as written,
// quotes included. Lookups use the first, messages point at the second.
struct KeyPart {
    std::string text;
    TomlSpan span;
};

// `month` must already be known to be 1 to 12, since it indexes the array directly.
int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 1900 does
    // not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Single-use: run() consumes the text through `pos_`. The text is held as a view and must outlive
// the parser, but the items it returns own their strings.
class Parser {
public:
    explicit Parser(std::string_view text) : src_(text) {}

    TomlItem run() {
        // Moves past the mark instead of cutting it off, so that spans remain offsets into the
        // text as given.
        if (src_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        TomlItem root = new_table(TomlItemKind::Table, kHeader);
        // Points into the tree under construction, where adding entries or elements can move items
        // in memory. It stays usable because lines between headers add only inside the current
        // table, and each header finds its table again from the root.
        TomlItem* current = &root;
        std::vector<std::string> current_path;
        std::size_t current_depth = 0;
        while (true) {
            skip_ws();
            if (eof()) break;
            char c = src_[pos_];
            if (at_newline()) {
                skip_newline();
                continue;
            }
            if (c == '[') {
                // Must advance before the header is read, so that dotted keys below it are marked
                // with a new section number.
                ++section_;
                current = header(root, current_path, current_depth);
            } else if (c == '#') {
                // comment only
            } else if (is_bare_key_char(c) || c == '"' || c == '\'') {
                key_value(*current, current_path, current_depth);
            } else {
                // A lone carriage return ends up here too, as it counts as neither whitespace nor
                // a newline.
                fail_here(invalid("key", "a key, a `[table]` header or a comment"));
            }
            skip_ws();
            skip_comment();
            if (eof()) break;
            // One statement per line: this also catches what a value parser left unread, such as
            // the `x` in `a = truex` or the `12` in `a = 012`.
            if (!at_newline()) fail_here(invalid("", "newline, `#`"));
            skip_newline();
        }
        return root;
    }

private:
    std::string_view src_;
    std::size_t pos_ = 0;
    std::uint32_t section_ = 0;

    // Tables with many keys get a hash index so that a large file parses in linear time.
    static constexpr std::size_t kIndexFrom = 8;
    // One index per table, found through its `table_id`. It maps keys to positions, not pointers,
    // so it stays right when the entries vector grows or the table itself is moved. It is empty
    // while the table has fewer than kIndexFrom entries.
    std::vector<std::unordered_map<std::string, std::size_t>> indexes_;

    // Tables have to be made here, because this is what pairs `table_id` with a slot in
    // `indexes_`; the root gets number 0.
    TomlItem new_table(TomlItemKind kind, std::uint32_t origin, std::optional<TomlSpan> span = std::nullopt) {
        TomlItem t;
        t.kind = kind;
        t.origin = origin;
        t.span = span;
        t.table_id = static_cast<std::uint32_t>(indexes_.size());
        indexes_.emplace_back();
        return t;
    }

    // The returned pointer is valid until the next entry is added to the same table. The size test
    // must agree with add_entry, which fills the index at exactly kIndexFrom entries.
    TomlEntry* find_entry(TomlItem& table, std::string_view key) {
        if (table.entries.size() < kIndexFrom) {
            for (auto& e : table.entries)
                if (e.key == key) return &e;
            return nullptr;
        }
        auto& index = indexes_[table.table_id];
        auto it = index.find(std::string(key));
        return it == index.end() ? nullptr : &table.entries[it->second];
    }

    // Entries must be added through here, or the index would miss them. Callers look the key up
    // first, as no check for duplicates is made. The returned reference lasts until the next entry
    // is added to this table.
    TomlItem& add_entry(TomlItem& table, TomlEntry entry) {
        table.entries.push_back(std::move(entry));
        std::size_t n = table.entries.size();
        auto& index = indexes_[table.table_id];
        // The eighth entry brings in the seven before it as well; from the ninth on, one key is
        // indexed per call.
        if (n == kIndexFrom) {
            for (std::size_t i = 0; i < n; ++i) index.emplace(table.entries[i].key, i);
        } else if (n > kIndexFrom) {
            index.emplace(table.entries.back().key, n - 1);
        }
        return table.entries.back().value;
    }

    bool eof() const { return pos_ >= src_.size(); }
    // Gives NUL past the end, so lookahead needs no bounds check. A NUL byte in the text looks the
    // same, which is why loops that must tell the two apart ask eof().
    char peek(std::size_t off = 0) const { return pos_ + off < src_.size() ? src_[pos_ + off] : '\0'; }
    bool at_newline() const { return peek() == '\n' || (peek() == '\r' && peek(1) == '\n'); }
    // Call only when at_newline() holds: a carriage return is taken to be the first half of a
    // two-byte line break.
    void skip_newline() { pos_ += peek() == '\r' ? 2 : 1; }

    [[noreturn]] void fail_at(std::size_t at, std::string message) const {
        // The span covers the byte at `at`, or is empty at the end of the text: in a text of 5
        // bytes, 2 gives [2, 3) and 5 gives [5, 5).
        std::size_t end = std::min(at + 1, src_.size());
        throw SyntaxFailure{{std::min(at, src_.size()), std::max(end, std::min(at, src_.size()))}, std::move(message)};
    }
    [[noreturn]] void fail_span(TomlSpan span, std::string message) const { throw SyntaxFailure{span, std::move(message)}; }
    [[noreturn]] void fail_here(std::string message) const { fail_at(pos_, std::move(message)); }

    void check_depth(std::size_t depth) const {
        // Exactly kMaxTomlDepth is still accepted. Because nested values check this before they
        // parse anything, it also bounds the parser's own recursion.
        if (depth > kMaxTomlDepth) fail_here("recursion limit exceeded");
    }

    void skip_ws() {
        while (!eof() && (src_[pos_] == ' ' || src_[pos_] == '\t')) ++pos_;
    }
    void skip_comment() {
        if (peek() != '#') return;
        ++pos_;
        // Stops in front of the newline, which the caller has to consume. A carriage return
        // without a line feed is a control character here and is refused.
        while (!eof() && !at_newline()) {
            if (is_control(static_cast<unsigned char>(src_[pos_]))) fail_here(invalid("comment"));
            ++pos_;
        }
    }
    // Whitespace, newlines and comments between array elements.
    void skip_array_space() {
        while (true) {
            skip_ws();
            if (peek() == '#') skip_comment();
            if (eof() || !at_newline()) return;
            skip_newline();
        }
    }

    // ---- keys ----

    KeyPart key_part() {
        // Quoted keys go through the single-line string parsers, so they cannot span lines but may
        // be empty; a bare key needs at least one character.
        std::size_t start = pos_;
        char c = peek();
        if (c == '"') {
            std::string text = basic_string();
            return {std::move(text), {start, pos_}};
        }
        if (c == '\'') {
            std::string text = literal_string();
            return {std::move(text), {start, pos_}};
        }
        while (!eof() && is_bare_key_char(src_[pos_])) ++pos_;
        if (pos_ == start) fail_here(invalid("key", "a bare key, `\"`, `'`"));
        return {std::string(src_.substr(start, pos_ - start)), {start, pos_}};
    }

    // A dotted key; whitespace after it is consumed.
    std::vector<KeyPart> dotted_key() {
        std::vector<KeyPart> parts;
        while (true) {
            parts.push_back(key_part());
            // Checked while collecting, so an overlong path is refused at the 257th part rather
            // than after the whole key has been read.
            check_depth(parts.size());
            skip_ws();
            if (peek() != '.') return parts;
            ++pos_;
            skip_ws();
        }
    }

    // ---- statements ----

    // The names of the tables from the root down to keys[n - 1], for messages.
    static std::vector<std::string> path_to(const std::vector<std::string>& base, const std::vector<KeyPart>& keys,
                                            std::size_t n) {
        std::vector<std::string> out = base;
        for (std::size_t i = 0; i < n; ++i) out.push_back(keys[i].text);
        return out;
    }

    // Moves into the table of keys[i] on the way down a header's or a dotted key's path, `base`
    // naming the table where the path starts.
    TomlItem* descend(TomlItem& table, const std::vector<KeyPart>& keys, std::size_t i,
                      const std::vector<std::string>& base, bool dotted, std::size_t& depth, bool inline_context) {
        // A missing table is created, an existing one is entered if the rules for its origin allow
        // it, and anything else fails. `depth` is the caller's running count and grows with each
        // step. The pointer returned leads into the parent's entries, so the parent must not gain
        // entries while it is in use.
        const KeyPart& key = keys[i];
        TomlEntry* entry = find_entry(table, key.text);
        ++depth;
        check_depth(depth);
        if (!entry) {
            return &add_entry(table, {key.text, key.span,
                                      new_table(inline_context ? TomlItemKind::InlineTable : TomlItemKind::Table,
                                                dotted && !inline_context ? kDotted + section_ : kImplicit)});
        }
        TomlItem& v = entry->value;
        if (inline_context) {
            // Tables made by dotted keys inside the same braces carry kImplicit and may grow, as
            // in `{a.b = 1, a.c = 2}`. One written with its own braces may not: `{a = {}, a.b =
            // 1}` fails.
            if (v.kind == TomlItemKind::InlineTable && v.origin != kLiteral) return &v;
        } else if (v.kind == TomlItemKind::Table) {
            if (!dotted) return &v;
            // Dotted keys may extend only tables that no header declared and that dotted keys
            // of an earlier section did not make.
            if (v.origin == kImplicit) v.origin = kDotted + section_;
            // `b.c = 1` and `b.d = 2` under one header share the table `b`. If `b` has its own
            // header, or was made by dotted keys under an earlier header, the key is refused as a
            // duplicate.
            if (v.origin == kDotted + section_) return &v;
            fail_span(key.span, fmt::format("duplicate key `{}`", key.text));
        } else if (v.kind == TomlItemKind::ArrayOfTables && !dotted) {
            // The array and its element count as two levels. A path through an array of tables
            // means the latest element: after two [[a]] headers, [a.b] belongs to the second.
            // `back()` is valid because such an array is created together with its first element.
            ++depth;
            return &v.elements.back();
        } else if (v.kind == TomlItemKind::ArrayOfTables) {
            fail_span(key.span, fmt::format("duplicate key `{}`", key.text));
        }
        fail_span(key.span, fmt::format("dotted key `{}` attempted to extend non-table type ({})",
                                        join_keys(path_to(base, keys, i + 1)),
                                        value_type_name(v)));
    }

    // Finds or creates the table that the following lines fill, and resets `path` and `depth` to
    // describe it. `path` is used for messages, `depth` as the starting level for the values
    // below.
    TomlItem* header(TomlItem& root, std::vector<std::string>& path, std::size_t& depth) {
        std::size_t start = pos_;
        // The two brackets must touch: `[ [a]]` is read as a plain table header and fails at the
        // second bracket.
        bool array = peek(1) == '[';
        pos_ += array ? 2 : 1;
        skip_ws();
        std::vector<KeyPart> keys = dotted_key();
        if (array ? !(peek() == ']' && peek(1) == ']') : peek() != ']')
            fail_here(invalid(array ? "array of tables header" : "table header", array ? "`.`, `]]`" : "`.`, `]`"));
        pos_ += array ? 2 : 1;
        TomlSpan span{start, pos_};

        // Holds just the parents at first, because the duplicate message at the end names the
        // table that contains the key. The last name is added once the header is accepted.
        path = path_to({}, keys, keys.size() - 1);
        depth = 0;
        TomlItem* table = &root;
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) table = descend(*table, keys, i, {}, false, depth, false);
        const KeyPart& last = keys.back();
        TomlEntry* entry = find_entry(*table, last.text);
        // For [[a]] the array is level 1 and its element level 2, matching how descend counts the
        // same path later.
        depth += array ? 2 : 1;
        check_depth(depth);
        if (!entry) {
            TomlEntry e{last.text, last.span, {}};
            if (array) {
                e.value.kind = TomlItemKind::ArrayOfTables;
                e.value.elements.push_back(new_table(TomlItemKind::Table, kHeader, span));
            } else {
                e.value = new_table(TomlItemKind::Table, kHeader, span);
            }
            TomlItem& v = add_entry(*table, std::move(e));
            path.push_back(last.text);
            return array ? &v.elements.back() : &v;
        }
        TomlItem& v = entry->value;
        // [a.b] creates `a` implicitly, so one later [a] may still claim it, and it takes that
        // header's span. A second [a] finds kHeader and fails, as does a header for a table that
        // dotted keys made.
        if (!array && v.kind == TomlItemKind::Table && v.origin == kImplicit) {
            v.origin = kHeader;
            v.span = span;
            path.push_back(last.text);
            return &v;
        }
        if (array && v.kind == TomlItemKind::ArrayOfTables) {
            // May move the earlier elements, which is harmless because nothing still points at
            // them: the new current table is the element returned here.
            v.elements.push_back(new_table(TomlItemKind::Table, kHeader, span));
            path.push_back(last.text);
            return &v.elements.back();
        }
        fail_span(last.span, duplicate_key(last.text, path));
    }

    // `key = value` into `table` (the current section's table, or an inline table).
    void key_value(TomlItem& table, const std::vector<std::string>& table_path, std::size_t depth,
                   bool inline_context = false) {
        // Order matters for errors: the path is resolved first, then the value is parsed, then the
        // last key is checked. A bad value is therefore reported before a duplicate key on the
        // same line.
        std::vector<KeyPart> keys = dotted_key();
        if (peek() != '=') fail_here(invalid("", "`.`, `=`"));
        ++pos_;
        skip_ws();
        TomlItem* target = &table;
        for (std::size_t i = 0; i + 1 < keys.size(); ++i)
            target = descend(*target, keys, i, table_path, true, depth, inline_context);
        // `target` stays valid across this call, since parsing a value builds separate items and
        // does not touch the table being filled.
        TomlItem value = parse_value(depth + 1);
        const KeyPart& last = keys.back();
        if (find_entry(*target, last.text))
            fail_span(last.span, duplicate_key(last.text, path_to(table_path, keys, keys.size() - 1)));
        add_entry(*target, {last.text, last.span, std::move(value)});
    }

    // ---- values ----

    TomlItem parse_value(std::size_t depth) {
        // The value of a key in the root has depth 1, and each enclosing array or inline table
        // adds one.
        check_depth(depth);
        std::size_t start = pos_;
        TomlItem item;
        char c = peek();
        if (c == '"' || c == '\'') {
            item.kind = TomlItemKind::String;
            // An empty string `""` followed by anything but a third quote is not taken for the
            // multiline form.
            bool multi = src_.substr(pos_, 3) == (c == '"' ? "\"\"\"" : "'''");
            if (c == '"') item.text = multi ? multiline_basic_string() : basic_string();
            else item.text = multi ? multiline_literal_string() : literal_string();
        } else if (c == 't' && src_.substr(pos_, 4) == "true") {
            item.kind = TomlItemKind::Boolean;
            item.boolean = true;
            pos_ += 4;
        } else if (c == 'f' && src_.substr(pos_, 5) == "false") {
            item.kind = TomlItemKind::Boolean;
            pos_ += 5;
        } else if (c == '[') {
            item = array(depth);
        } else if (c == '{') {
            item = inline_table(depth);
        } else if (!datetime(item)) {
            number(item);
        }
        // Set last because the array and inline table branches replace the whole item. The span
        // covers the value as written, with quotes or brackets.
        item.span = TomlSpan{start, pos_};
        return item;
    }

    TomlItem array(std::size_t depth) {
        TomlItem item;
        item.kind = TomlItemKind::Array;
        ++pos_;
        skip_array_space();
        // A comma may be followed directly by `]`, so a trailing comma is accepted, while `[,]`
        // fails because a value is expected at the comma. At the end of the text peek() is not
        // `]`, so the loop is entered and reports the missing bracket.
        while (peek() != ']') {
            if (eof()) fail_here(invalid("array", "`]`"));
            item.elements.push_back(parse_value(depth + 1));
            skip_array_space();
            if (peek() == ',') {
                ++pos_;
                skip_array_space();
            } else if (peek() != ']') {
                fail_here(invalid("array", "`,`, `]`"));
            }
        }
        ++pos_;
        return item;
    }

    // Only spaces and tabs are skipped between the parts, so a newline there is an error, unlike
    // in arrays.
    TomlItem inline_table(std::size_t depth) {
        TomlItem item = new_table(TomlItemKind::InlineTable, kLiteral);
        ++pos_;
        skip_ws();
        if (peek() == '}') {
            ++pos_;
            return item;
        }
        while (true) {
            // Runs again after each comma, so a trailing comma such as `{a = 1,}` is refused.
            if (!(is_bare_key_char(peek()) || peek() == '"' || peek() == '\''))
                fail_here(invalid("inline table", "a key"));
            // The empty path makes messages name keys relative to this inline table, not to the
            // section around it.
            key_value(item, {}, depth, true);
            skip_ws();
            if (peek() == '}') break;
            if (peek() != ',') fail_here(invalid("inline table", "`,`, `}`"));
            ++pos_;
            skip_ws();
        }
        ++pos_;
        return item;
    }

    // ---- strings ----

    std::string basic_string() {
        std::string out;
        pos_ += 1;
        while (true) {
            if (eof()) fail_here(invalid("basic string", "`\"`"));
            unsigned char c = static_cast<unsigned char>(src_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c == '\\') {
                escape(out, false);
                continue;
            }
            // Newlines count as control characters, which keeps this form on one line. Bytes of
            // multi-byte characters pass through one by one; the text was checked as UTF-8 before
            // parsing.
            if (is_control(c)) fail_here(invalid("basic string"));
            out += static_cast<char>(c);
            ++pos_;
        }
    }

    std::string multiline_basic_string() {
        std::string out;
        pos_ += 3;
        // A newline right after the opening quotes is not part of the value; further ones are.
        if (at_newline()) skip_newline();
        while (true) {
            if (eof()) fail_here(invalid("multiline basic string", "`\"\"\"`"));
            unsigned char c = static_cast<unsigned char>(src_[pos_]);
            // Tested before anything else at each position. For `a"""""` the first three quotes
            // close the string and the other two are appended, giving `a""`.
            if (src_.substr(pos_, 3) == "\"\"\"") {
                pos_ += 3;
                // Up to two quotes before the closing delimiter belong to the text.
                for (int extra = 0; extra < 2 && peek() == '"'; ++extra, ++pos_) out += '"';
                return out;
            }
            if (c == '\\') {
                escape(out, true);
                continue;
            }
            if (at_newline()) {
                // Line breaks are stored as a single line feed, so CRLF and LF files give the same
                // value.
                out += '\n';
                skip_newline();
                continue;
            }
            if (is_control(c)) fail_here(invalid("multiline basic string"));
            out += static_cast<char>(c);
            ++pos_;
        }
    }

    // Starts on the backslash and leaves the cursor after the whole sequence. `multiline` turns on
    // the line-ending backslash, which a single-line string refuses.
    void escape(std::string& out, bool multiline) {
        std::size_t start = pos_;
        char e = peek(1);
        if (multiline && (e == ' ' || e == '\t' || e == '\n' || (e == '\r' && peek(2) == '\n'))) {
            // A line-ending backslash: the line break and the whitespace after it vanish.
            pos_ += 1;
            skip_ws();
            if (!at_newline()) fail_at(start, invalid("escape sequence", "newline after a line-ending backslash"));
            // Swallows blank lines and the indentation of the next line with text. If the text
            // ends here, the calling loop reports the unclosed string.
            while (true) {
                skip_ws();
                if (!at_newline()) break;
                skip_newline();
            }
            return;
        }
        pos_ += 2;
        switch (e) {
            case 'b': out += '\b'; return;
            case 't': out += '\t'; return;
            case 'n': out += '\n'; return;
            case 'f': out += '\f'; return;
            case 'r': out += '\r'; return;
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case 'u':
            case 'U': {
                std::size_t digits = e == 'u' ? 4 : 8;
                std::uint32_t cp = 0;
                for (std::size_t i = 0; i < digits; ++i) {
                    char h = peek();
                    int v = is_digit(h) ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
                    if (v < 0) fail_here(invalid("unicode escape", "hexadecimal digit"));
                    cp = cp * 16 + static_cast<std::uint32_t>(v);
                    ++pos_;
                }
                // Surrogate halves and values above U+10FFFF are not characters; the span covers
                // the whole escape, backslash included.
                if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
                    fail_span({start, pos_}, invalid("unicode escape", "a Unicode scalar value"));
                core::append_utf8(out, static_cast<char32_t>(cp));
                return;
            }
            default:
                fail_at(start + 1, invalid("escape sequence", "`b`, `f`, `n`, `r`, `t`, `u`, `U`, `\\`, `\"`"));
        }
    }

    // There are no escapes here, so the value is the exact slice between the quotes.
    std::string literal_string() {
        std::size_t start = ++pos_;
        while (true) {
            if (eof()) fail_here(invalid("literal string", "`'`"));
            unsigned char c = static_cast<unsigned char>(src_[pos_]);
            if (c == '\'') break;
            if (is_control(c)) fail_here(invalid("literal string"));
            ++pos_;
        }
        std::string out(src_.substr(start, pos_ - start));
        ++pos_;
        return out;
    }

    std::string multiline_literal_string() {
        pos_ += 3;
        if (at_newline()) skip_newline();
        std::string out;
        // Copies byte by byte instead of slicing because CRLF has to become a single line feed.
        while (true) {
            if (eof()) fail_here(invalid("multiline literal string", "`'''`"));
            if (src_.substr(pos_, 3) == "'''") {
                pos_ += 3;
                for (int extra = 0; extra < 2 && peek() == '\''; ++extra, ++pos_) out += '\'';
                return out;
            }
            if (at_newline()) {
                out += '\n';
                skip_newline();
                continue;
            }
            unsigned char c = static_cast<unsigned char>(src_[pos_]);
            if (is_control(c)) fail_here(invalid("multiline literal string"));
            out += static_cast<char>(c);
            ++pos_;
        }
    }

    // ---- numbers, dates and times ----

    // `n` decimal digits at `at` as a number, or -1.
    int digits_at(std::size_t at, std::size_t n) const {
        // The bounds test comes first, so callers may pass an `at` beyond the end. A result of 0
        // or more also proves that these bytes exist, which the callers rely on when they read
        // separators.
        if (at + n > src_.size()) return -1;
        int v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!is_digit(src_[at + i])) return -1;
            v = v * 10 + (src_[at + i] - '0');
        }
        return v;
    }

    // HH:MM:SS[.frac] at `at`; its end, or 0 when there is none.
    std::size_t time_at(std::size_t at) const {
        int h = digits_at(at, 2), m = digits_at(at + 3, 2), s = digits_at(at + 6, 2);
        // The digit tests must come before the separators: a valid seconds field shows that all
        // eight bytes are there.
        if (h < 0 || m < 0 || s < 0 || src_[at + 2] != ':' || src_[at + 5] != ':') return 0;
        if (h > 23 || m > 59 || s > 59) return 0;
        std::size_t end = at + 8;
        // A dot with no digit after it is left unread, so `07:32:00.` ends after 8 bytes and the
        // dot fails as leftover text.
        if (end < src_.size() && src_[end] == '.' && end + 1 < src_.size() && is_digit(src_[end + 1])) {
            ++end;
            while (end < src_.size() && is_digit(src_[end])) ++end;
        }
        return end;
    }

    // Runs before number(), since both begin with digits. On false the cursor has not moved; once
    // the shape is clearly a date or time, errors are final and throw.
    bool datetime(TomlItem& item) {
        std::size_t start = pos_;
        std::size_t end = 0;
        // Four digits and a dash cannot begin a valid number, so this is enough to commit to a
        // date.
        if (digits_at(start, 4) >= 0 && peek(4) == '-') {
            int year = digits_at(start, 4), month = digits_at(start + 5, 2), day = digits_at(start + 8, 2);
            if (month < 0 || day < 0 || src_[start + 7] != '-') fail_here(invalid("date-time"));
            // The range test on `month` must precede days_in_month, which indexes by it.
            // 2023-02-29 fails here because that month has 28 days.
            if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
                fail_span({start, start + 10}, invalid("date-time", "a valid date"));
            end = start + 10;
            char sep = end < src_.size() ? src_[end] : '\0';
            if (sep == 'T' || sep == 't' || sep == ' ') {
                // Without a time after the separator, the value ends at the date. This lets
                // `1979-05-27 # note` parse as a date followed by a comment.
                if (std::size_t t = time_at(end + 1)) {
                    end = t;
                    char z = end < src_.size() ? src_[end] : '\0';
                    if (z == 'Z' || z == 'z') {
                        ++end;
                    } else if (z == '+' || z == '-') {
                        int oh = digits_at(end + 1, 2), om = digits_at(end + 4, 2);
                        // A malformed offset is not consumed, so its sign is left for the caller
                        // to refuse. A good one, such as `+07:00`, is 6 bytes.
                        if (oh >= 0 && om >= 0 && src_[end + 3] == ':' && oh <= 23 && om <= 59) end += 6;
                    }
                }
            }
        } else if (digits_at(start, 2) >= 0 && peek(2) == ':') {
            end = time_at(start);
            if (end == 0) fail_here(invalid("time", "`HH:MM:SS`"));
        } else {
            return false;
        }
        item.kind = TomlItemKind::Datetime;
        // Kept as written, so separator, fraction digits and offset style survive; the fields were
        // only checked, not converted.
        item.text = std::string(src_.substr(start, end - start));
        pos_ = end;
        return true;
    }

    // Digits of the base with single underscores between them; false when none stands at pos.
    bool digit_run(int base, std::string& out) {
        // `out` receives the digits without underscores: `1_000` appends `1000`. The run stops
        // before an underscore that has no digit after it, so `1__0` yields `1` and leaves the
        // rest to fail in the caller. On false nothing is consumed.
        auto ok = [&](char c) {
            if (base == 16) return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (base == 8) return c >= '0' && c <= '7';
            if (base == 2) return c == '0' || c == '1';
            return is_digit(c);
        };
        if (!ok(peek())) return false;
        while (true) {
            out += src_[pos_++];
            if (ok(peek())) continue;
            if (peek() == '_' && ok(peek(1))) {
                ++pos_;
                continue;
            }
            return true;
        }
    }

    // The last resort of parse_value, so text that is no value of any kind fails here. Digits are
    // gathered without underscores in `clean` and converted at the end.
    void number(TomlItem& item) {
        std::size_t start = pos_;
        char c = peek();
        // A sign rules out these forms: in `+0x1` the number ends after the zero and the `x` is
        // refused as leftover text.
        if (c == '0' && (peek(1) == 'x' || peek(1) == 'o' || peek(1) == 'b')) {
            int base = peek(1) == 'x' ? 16 : peek(1) == 'o' ? 8 : 2;
            pos_ += 2;
            std::string digits;
            if (!digit_run(base, digits)) fail_here(invalid("integer", "digit"));
            std::uint64_t v = 0;
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
            (void)p;
            // Parsed as unsigned, then held to the signed range: 0x7fffffffffffffff is the largest
            // accepted, and 0x8000000000000000 fails rather than turning negative.
            if (ec != std::errc() || v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                fail_span({start, pos_}, "value is out of range");
            item.kind = TomlItemKind::Integer;
            item.integer = static_cast<std::int64_t>(v);
            return;
        }
        std::string clean;
        if (c == '+' || c == '-') {
            clean += c;
            ++pos_;
        }
        if (src_.substr(pos_, 3) == "inf" || src_.substr(pos_, 3) == "nan") {
            bool nan = peek() == 'n';
            pos_ += 3;
            item.kind = TomlItemKind::Float;
            double v = nan ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
            item.floating = clean == "-" ? -v : v;
            return;
        }
        // A leading zero stands alone, so `0.5` works, while `012` ends after the zero and leaves
        // `12` unread.
        if (peek() == '0') {
            clean += src_[pos_++];
        } else if (!digit_run(10, clean)) {
            // Reports from `start`, so the error points at the sign when there is one.
            fail_at(start, invalid("value", "a string, a number, a boolean, a date-time, `[`, `{`"));
        }
        bool is_float = false;
        bool negative_exponent = false;
        // The digit after the dot is confirmed before the dot is taken, so the result of digit_run
        // below needs no check; `1.` leaves the dot unread.
        if (peek() == '.' && is_digit(peek(1))) {
            ++pos_;
            clean += '.';
            digit_run(10, clean);
            is_float = true;
        }
        if ((peek() == 'e' || peek() == 'E')) {
            std::size_t save = pos_;
            // Collected apart from `clean`, so that a failed exponent leaves the number as it was.
            std::string exp = "e";
            ++pos_;
            if (peek() == '+' || peek() == '-') {
                negative_exponent = peek() == '-';
                exp += src_[pos_++];
            }
            if (digit_run(10, exp)) {
                clean += exp;
                is_float = true;
            } else {
                // Goes back to the `e`, so that the leftover text is reported there.
                pos_ = save;
                negative_exponent = false;
            }
        }
        if (is_float) {
            double v = 0;
            // std::from_chars takes a leading minus but not a plus, so the plus is stepped over.
            const char* first = clean.data() + (clean[0] == '+' ? 1 : 0);
            auto [p, ec] = std::from_chars(first, clean.data() + clean.size(), v);
            (void)p;
            if (ec == std::errc::result_out_of_range) {
                // std::from_chars leaves `v` untouched when out of range, so the value is chosen
                // here: 1e400 becomes infinity and 1e-400 becomes zero, each keeping the number's
                // sign. Integers out of range are errors instead.
                v = negative_exponent ? 0.0 : std::numeric_limits<double>::infinity();
                if (clean[0] == '-') v = -v;
            }
            item.kind = TomlItemKind::Float;
            item.floating = v;
            return;
        }
        std::int64_t v = 0;
        const char* first = clean.data() + (clean[0] == '+' ? 1 : 0);
        // The minus is part of the converted text, so the smallest value, -9223372036854775808, is
        // accepted, while the same digits without it are out of range.
        auto [p, ec] = std::from_chars(first, clean.data() + clean.size(), v);
        (void)p;
        if (ec != std::errc()) fail_span({start, pos_}, "value is out of range");
        item.kind = TomlItemKind::Integer;
        item.integer = v;
    }
};

// Zero has one digit; 120 has three.
std::size_t decimal_digits(std::size_t n) {
    std::size_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

}  // namespace

// These words appear in messages shown to the user, such as "attempted to extend non-table type
// (inline table)".
std::string_view toml_item_kind_name(TomlItemKind kind) {
    switch (kind) {
        case TomlItemKind::None: return "none";
        case TomlItemKind::String: return "string";
        case TomlItemKind::Integer: return "integer";
        case TomlItemKind::Float: return "float";
        case TomlItemKind::Boolean: return "boolean";
        case TomlItemKind::Datetime: return "datetime";
        case TomlItemKind::Array: return "array";
        case TomlItemKind::InlineTable: return "inline table";
        case TomlItemKind::Table: return "table";
        case TomlItemKind::ArrayOfTables: return "array of tables";
    }
    return "none";
}

std::expected<TomlDocument, TomlDocumentError> parse_toml_document(std::string_view text) {
    // Must come before parsing, because the string parsers copy bytes without looking at their
    // encoding. The span marks the first byte that is not valid.
    if (auto bad = core::first_utf8_error(text)) {
        std::size_t at = bad->valid_up_to;
        return std::unexpected(TomlDocumentError{"stream did not contain valid UTF-8", TomlSpan{at, at + 1}, {},
                                                 std::string(text)});
    }
    try {
        Parser parser(text);
        // The text is copied into the result, so the spans can still be resolved after the
        // caller's buffer is gone.
        return TomlDocument{parser.run(), std::string(text)};
    } catch (const SyntaxFailure& f) {
        // Only syntax failures become error values; other exceptions, such as running out of
        // memory, pass through.
        return std::unexpected(TomlDocumentError{f.message, f.span, {}, std::string(text)});
    }
}

// The quoted form needs both span and text. Without them the key path is shown instead, so an
// error that has all three does not print its keys.
std::string render_toml_document_error(const TomlDocumentError& error) {
    std::string out;
    if (error.span && error.text) {
        const std::string& text = *error.text;
        std::size_t start = error.span->start;
        std::size_t line_start = 0, line_index = 0, column = 0, line_end = 0;
        if (text.empty()) {
            column = start;
        } else {
            // An error at the end of the text points one past the last byte. It is looked up as
            // the last byte and the difference added back to the column: for `a = ` with start 4,
            // clamped is 3, excess is 1 and the message says column 5.
            std::size_t clamped = std::min(start, text.size() - 1);
            std::size_t excess = start - clamped;
            // Searches strictly before the position, so an error on a newline belongs to the line
            // it ends. At position 0 there is nothing to search, and `clamped - 1` would wrap
            // around.
            std::size_t last_lf = clamped == 0 ? std::string::npos : text.rfind('\n', clamped - 1);
            line_start = last_lf == std::string::npos ? 0 : last_lf + 1;
            line_index = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(line_start), '\n'));
            std::string_view upto(text.data() + line_start, clamped + 1 - line_start);
            // The slice ends with the byte at the error. If that cuts a multi-byte character in
            // two, or the text is not UTF-8, characters cannot be counted and the column is a byte
            // offset.
            if (core::first_utf8_error(upto)) {
                column = clamped - line_start;
            } else {
                std::size_t chars = 0;
                // Counts characters by skipping UTF-8 continuation bytes, whose top bits are 10.
                // For `é=` with the error on `=`, three bytes count as two characters, giving
                // column index 1.
                for (char c : upto)
                    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++chars;
                column = chars - 1;
            }
            column += excess;
        }
        std::size_t next_lf = text.find('\n', line_start);
        line_end = next_lf == std::string::npos ? text.size() : next_lf;
        std::string_view line(text.data() + line_start, line_end - line_start);
        std::size_t l = line_index + 1;
        std::string gutter(decimal_digits(l) + 1, ' ');
        std::size_t span_len = error.span->end > error.span->start ? error.span->end - error.span->start : 0;
        std::size_t room = line.size() > column ? line.size() - column : 0;
        // Carets stop at the end of the line when a span runs over several lines, and an empty
        // span, as at the end of the text, still gets one.
        std::size_t carets = std::max<std::size_t>(1, std::min(span_len, room));
        out += fmt::format("TOML parse error at line {}, column {}\n", l, column + 1);
        out += gutter + "|\n";
        out += fmt::format("{} | {}\n", l, line);
        out += gutter + "|" + std::string(column + 1, ' ') + std::string(carets, '^') + "\n";
        out += error.message + "\n";
        return out;
    }
    out = error.message + "\n";
    if (!error.keys.empty()) out += "in `" + join_keys(error.keys) + "`\n";
    return out;
}

}  // namespace nembra::app::state
