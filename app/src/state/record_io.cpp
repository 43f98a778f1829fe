/*
 * Holds the parts of record reading and writing that do not depend on the record type; the
 * templates in the header call them. One group copies TOML items into held values, another builds
 * error messages, and the rest reads and writes scalars and checks the table form of enumerations.
 * Errors start as a bare message here and gain their span, key path and document text as they pass
 * outward through the callers.
 */
#include "app/src/state/record_io.hpp"

#include <cmath>
#include <fmt/format.h>

#include "app/src/base/text_escape.hpp"

namespace nembra::app::state {
namespace {

// A float as plain decimal digits, never with an exponent, with ".0" when it would have no
// decimal point: 1.5, 2.0, 100000000000000000000.0, 0.0000001.
std::string float_text(double v) {
    // These values have no digits to rearrange, and "inf" would otherwise leave the last step as
    // "inf.0".
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    // fmt gives the shortest digits that read back as the same double, but very large or small
    // values come with an exponent, such as "1e+20". The branch below moves the decimal point by
    // hand instead of asking for a fixed precision, which could add or lose digits.
    std::string shortest = fmt::format("{}", v);
    std::string out;
    std::size_t e = shortest.find('e');
    if (e == std::string::npos) {
        out = shortest;
    } else {
        std::string mantissa = shortest.substr(0, e);
        int exponent = std::stoi(shortest.substr(e + 1));
        bool negative = mantissa.starts_with('-');
        // The sign is taken off so that it is not counted as a digit, and put back once the point
        // is placed.
        if (negative) mantissa.erase(0, 1);
        std::string digits;
        int point = 0;  // digits before the decimal point in `mantissa`
        for (char c : mantissa) {
            if (c == '.') point = static_cast<int>(digits.size());
            else digits += c;
        }
        // A mantissa without a point, as in "1e+20", has all its digits before it.
        if (mantissa.find('.') == std::string::npos) point = static_cast<int>(digits.size());
        // From here `point` is the place of the decimal point relative to the start of `digits`,
        // and may be negative or past their end. "1.5e-07" has digits "15" and point 1 - 7 = -6,
        // so six zeros go in between: 0.00000015.
        point += exponent;
        if (point <= 0) {
            out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        } else if (static_cast<std::size_t>(point) >= digits.size()) {
            // "1e+20" gives point 21 with one digit, so 20 zeros are added; the ".0" follows
            // below.
            out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
        } else {
            out = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
        }
        if (negative) out = "-" + out;
    }
    if (out.find('.') == std::string::npos) out += ".0";
    return out;
}

}  // namespace

// Copies the whole tree by recursion. Spans are not kept, so an error found later in a held value
// carries no position of its own.
BufferedValue buffer_toml_value(const TomlItem& item) {
    BufferedValue out;
    switch (item.kind) {
        case TomlItemKind::Boolean:
            out.kind = BufferedValue::Kind::Boolean;
            out.boolean = item.boolean;
            break;
        case TomlItemKind::Integer:
            out.kind = BufferedValue::Kind::Integer;
            out.integer = item.integer;
            break;
        case TomlItemKind::Float:
            out.kind = BufferedValue::Kind::Float;
            out.floating = item.floating;
            break;
        case TomlItemKind::String:
            out.kind = BufferedValue::Kind::Text;
            out.text = item.text;
            break;
        // The kind stays at its default, Map. The single pair uses the same key as
        // `datetime_pseudo_table`, so a date-time reads alike from the document and from a held
        // value.
        case TomlItemKind::Datetime: {
            BufferedValue text;
            text.kind = BufferedValue::Kind::Text;
            text.text = item.text;
            out.pairs.push_back({std::string(kDatetimeKey), std::move(text)});
            break;
        }
        case TomlItemKind::Array:
        case TomlItemKind::ArrayOfTables:
            out.kind = BufferedValue::Kind::Sequence;
            out.elements.reserve(item.elements.size());
            for (const auto& e : item.elements) out.elements.push_back(buffer_toml_value(e));
            break;
        case TomlItemKind::Table:
        case TomlItemKind::InlineTable:
        // An item of kind None is held as a map as well.
        case TomlItemKind::None:
            out.pairs.reserve(item.entries.size());
            for (const auto& e : item.entries) out.pairs.push_back({e.key, buffer_toml_value(e.value)});
            break;
    }
    return out;
}

std::string found_text(const TomlItem& item) {
    switch (item.kind) {
        case TomlItemKind::Boolean: return fmt::format("boolean `{}`", item.boolean);
        case TomlItemKind::Integer: return fmt::format("integer `{}`", item.integer);
        case TomlItemKind::Float: return fmt::format("floating point `{}`", float_text(item.floating));
        case TomlItemKind::String: return "string " + quoted(item.text);
        case TomlItemKind::Array:
        case TomlItemKind::ArrayOfTables: return "sequence";
        case TomlItemKind::None: return "none";
        // A date-time is named "map" because that is the form in which it is held and read as a
        // record.
        case TomlItemKind::Datetime:
        case TomlItemKind::Table:
        case TomlItemKind::InlineTable: break;
    }
    return "map";
}

std::string found_text(const BufferedValue& value) {
    switch (value.kind) {
        case BufferedValue::Kind::Boolean: return fmt::format("boolean `{}`", value.boolean);
        case BufferedValue::Kind::Integer: return fmt::format("integer `{}`", value.integer);
        case BufferedValue::Kind::Float: return fmt::format("floating point `{}`", float_text(value.floating));
        case BufferedValue::Kind::Text: return "string " + quoted(value.text);
        case BufferedValue::Kind::Sequence: return "sequence";
        case BufferedValue::Kind::Map: break;
    }
    return "map";
}

// One and two names have their own wording; an empty list gives just "one of ".
std::string names_list(std::span<const std::string_view> names) {
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) out += fmt::format("{}`{}`", i ? ", " : "", names[i]);
    return out;
}

// No span, keys or text yet: `read_value` and `complete_with_key` add the position,
// `parse_record_document` the text.
TomlDocumentError read_error(std::string message) { return {std::move(message), std::nullopt, {}, std::nullopt}; }
TomlDocumentError invalid_type(std::string_view found, std::string_view expected) {
    return read_error(fmt::format("invalid type: {}, expected {}", found, expected));
}
TomlDocumentError invalid_value(std::string_view found, std::string_view expected) {
    return read_error(fmt::format("invalid value: {}, expected {}", found, expected));
}
TomlDocumentError invalid_length(std::size_t count, std::string_view expected) {
    return read_error(fmt::format("invalid length {}, expected {}", count, expected));
}
TomlDocumentError missing_field(std::string_view key) { return read_error(fmt::format("missing field `{}`", key)); }

void complete_with_key(TomlDocumentError& error, const std::optional<TomlSpan>& value_span,
                       const std::optional<TomlSpan>& key_span, std::string_view key) {
    // Errors travel from the inside out, so the first span set is the innermost one, and outer
    // calls must not replace it.
    if (!error.span) error.span = value_span ? value_span : key_span;
    // Each enclosing table puts its key in front: an error under `c` in `b` in `a` grows from c to
    // b, c to a, b, c. Array elements add no key.
    error.keys.insert(error.keys.begin(), std::string(key));
}

// Kinds are never converted: an integer where text is wanted is an error, not its digits.
Read<std::string> Codec<std::string>::read(const TomlItem& v) {
    if (v.kind == TomlItemKind::String) return v.text;
    return std::unexpected(invalid_type(found_text(v), "a string"));
}
Read<std::string> Codec<std::string>::read(const BufferedValue& v) {
    if (v.kind == BufferedValue::Kind::Text) return v.text;
    return std::unexpected(invalid_type(found_text(v), "a string"));
}
Written Codec<std::string>::write(const std::string& v) {
    TomlItem out;
    out.kind = TomlItemKind::String;
    out.text = v;
    return out;
}

Read<bool> Codec<bool>::read(const TomlItem& v) {
    if (v.kind == TomlItemKind::Boolean) return v.boolean;
    return std::unexpected(invalid_type(found_text(v), "a boolean"));
}
Read<bool> Codec<bool>::read(const BufferedValue& v) {
    if (v.kind == BufferedValue::Kind::Boolean) return v.boolean;
    return std::unexpected(invalid_type(found_text(v), "a boolean"));
}
Written Codec<bool>::write(bool v) {
    TomlItem out;
    out.kind = TomlItemKind::Boolean;
    out.boolean = v;
    return out;
}

namespace {

// Shared by document and held values, which differ only in how they mark an integer. `value`
// counts only when `is_integer` is true.
template <typename V>
Read<std::uint64_t> checked_unsigned(const V& v, bool is_integer, std::int64_t value, std::string_view name, std::uint64_t max) {
    if (!is_integer) return std::unexpected(invalid_type(found_text(v), name));
    // The sign is tested before the cast, which would turn -1 into 2^64 - 1. With a `max` of 255,
    // both -1 and 256 are invalid values, while 3.0 is already refused above as an invalid type.
    if (value < 0 || static_cast<std::uint64_t>(value) > max) return std::unexpected(invalid_value(found_text(v), name));
    return static_cast<std::uint64_t>(value);
}

}  // namespace

Read<std::uint64_t> read_unsigned_from_toml_value(const TomlItem& v, std::string_view name, std::uint64_t max) {
    return checked_unsigned(v, v.kind == TomlItemKind::Integer, v.integer, name, max);
}

Read<std::uint64_t> read_unsigned_from_buffered_value(const BufferedValue& v, std::string_view name,
                                                      std::uint64_t max) {
    return checked_unsigned(v, v.kind == BufferedValue::Kind::Integer, v.integer, name, max);
}

Written write_unsigned(std::uint64_t v) {
    // The tree stores signed 64-bit integers, so 9223372036854775807 is the largest that fits. One
    // more fails here, and `write_record` then gives up the whole record instead of storing a
    // negative number.
    if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::unexpected(std::string("out-of-range value for u64 type"));
    TomlItem out;
    out.kind = TomlItemKind::Integer;
    out.integer = static_cast<std::int64_t>(v);
    return out;
}

// Has to pass before the caller takes `entries.front()`, which is undefined on an empty table.
std::optional<TomlDocumentError> check_enum_table_count(const TomlItem& table) {
    if (table.entries.empty()) return read_error("wanted exactly 1 element, found 0 elements");
    if (table.entries.size() > 1) return read_error("wanted exactly 1 element, more than 1 element");
    return std::nullopt;
}

// Runs after the name has matched, so an unknown name is reported before a bad value. `{ name = {}
// }` and `{ name = [] }` pass; `{ name = 1 }` is refused with the kind it found.
std::optional<TomlDocumentError> check_enum_table_value(const TomlItem& inner) {
    switch (inner.kind) {
        case TomlItemKind::Table:
        case TomlItemKind::InlineTable:
            if (inner.entries.empty()) return std::nullopt;
            return read_error("expected empty table");
        case TomlItemKind::Array:
            if (inner.elements.empty()) return std::nullopt;
            return read_error("expected empty table");
        case TomlItemKind::ArrayOfTables:
            if (inner.elements.empty()) return std::nullopt;
            return read_error("expected empty array");
        default: return read_error("expected table, found " + std::string(toml_item_kind_name(inner.kind)));
    }
}

// Also guards `pairs.front()` in the caller: what passes is either a text or a map with exactly
// one pair.
std::optional<TomlDocumentError> check_buffered_enum_shape(const BufferedValue& value) {
    if (value.kind == BufferedValue::Kind::Text) return std::nullopt;
    if (value.kind != BufferedValue::Kind::Map) return invalid_type(found_text(value), "string or map");
    if (value.pairs.size() != 1) return invalid_value("map", "map with a single key");
    return std::nullopt;
}

// Stricter than the document form: an empty sequence is refused here, only an empty map passes.
std::optional<TomlDocumentError> check_buffered_enum_value(const BufferedValue& inner) {
    if (inner.kind != BufferedValue::Kind::Map || !inner.pairs.empty()) return invalid_type(found_text(inner), "unit");
    return std::nullopt;
}

// The entry has no key span, so when a record refuses this key, `read_value` falls back to the
// span of the date-time itself. Other records skip the key and take their defaults, or fail on a
// missing required field.
std::vector<TomlEntry> datetime_pseudo_table(const TomlItem& datetime) {
    TomlItem text;
    text.kind = TomlItemKind::String;
    text.text = datetime.text;
    std::vector<TomlEntry> entries;
    entries.push_back({std::string(kDatetimeKey), std::nullopt, std::move(text)});
    return entries;
}

}  // namespace nembra::app::state
