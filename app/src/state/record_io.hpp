#pragma once
// Reading and writing persisted records over TOML, by one set of rules for every state file.
// Each record type describes itself once (`RecordSpec`: its name and its keys in declaration
// order, each required or defaulted), each enumeration once (`EnumSpec`), and the same
// description drives the key-by-key reader, the positional (array) reader, the reader of held
// `BufferedValue`s and the writer, so a new field is added in one place.
//
// Reading is lenient: unknown keys are skipped (unless the record refuses them), missing keys
// take the default, records may also be arrays in field order, enumerations also one-entry
// tables. The first error ends the read of the document; it carries the span of the innermost
// value that had one and the key path from the top-level table down.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/src/state/toml_document.hpp"

namespace nembra::app::state {

template <typename T>
using Read = std::expected<T, TomlDocumentError>;
// A document tree item, or the message of a write failure.
using Written = std::expected<TomlItem, std::string>;

// ---- held values ----

struct BufferedPair;

// An owned copy of a TOML value made before its meaning is known (a session node's `state`
// met before its `kind`). Tables become maps, arrays sequences, a date-time a one-pair map.
struct BufferedValue {
    enum class Kind : std::uint8_t { Boolean, Integer, Float, Text, Sequence, Map };
    Kind kind = Kind::Map;
    bool boolean = false;
    std::int64_t integer = 0;
    double floating = 0;
    std::string text;
    std::vector<BufferedValue> elements;
    std::vector<BufferedPair> pairs;
};

struct BufferedPair {
    std::string key;
    BufferedValue value;
};

BufferedValue buffer_toml_value(const TomlItem& item);

// ---- messages ----

// The key a date-time stands under when it is read in place of a record.
inline constexpr std::string_view kDatetimeKey = "$__toml_private_datetime";

// How a message names a value it found: "integer `-1`", "string \"x\"", "map", "sequence".
std::string found_text(const TomlItem& item);
std::string found_text(const BufferedValue& value);
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string names_list(std::span<const std::string_view> names);

TomlDocumentError read_error(std::string message);
TomlDocumentError invalid_type(std::string_view found, std::string_view expected);
TomlDocumentError invalid_value(std::string_view found, std::string_view expected);
TomlDocumentError invalid_length(std::size_t count, std::string_view expected);
TomlDocumentError missing_field(std::string_view key);

template <typename V>
inline constexpr bool kBuffered = std::is_same_v<V, BufferedValue>;

// An error raised while reading the value of `key` takes the value's span (else the key's)
// when it has none yet, and the key in front of its key path.
void complete_with_key(TomlDocumentError& error, const std::optional<TomlSpan>& value_span,
                       const std::optional<TomlSpan>& key_span, std::string_view key);

// ---- descriptions ----

template <typename R, typename M>
struct FieldSpec {
    std::string_view key;
    M R::*member;
    bool required;
    // False for a field the editor added to a record whose positional form is fixed: it is read
    // and written only by its key, and an array's elements are never taken for it.
    bool positional = true;
};
template <typename R, typename M>
constexpr FieldSpec<R, M> required(std::string_view key, M R::*member) {
    return {key, member, true};
}
template <typename R, typename M>
constexpr FieldSpec<R, M> defaulted(std::string_view key, M R::*member) {
    return {key, member, false};
}
// Defaulted, and never in the positional form; such fields come after every positional one.
template <typename R, typename M>
constexpr FieldSpec<R, M> keyed_only(std::string_view key, M R::*member) {
    return {key, member, false, false};
}

// Specialised per record: `name`, `fields` (a tuple of FieldSpec in declaration order) and
// `refuses_unknown_keys`. A record's default member values are its defaults.
template <typename R>
struct RecordSpec;
// Specialised per enumeration: `names` (accepted names in list order, aliases included, with
// their values) and `words` (the written word of each value, by value order).
template <typename E>
struct EnumSpec;

template <typename R>
concept Record = requires { RecordSpec<R>::name; };
template <typename E>
concept Enumeration = requires { EnumSpec<E>::names; };

template <typename T>
struct Codec;

// Whether values of the type are written as tables (so that lists of them become arrays of
// tables).
template <typename T>
inline constexpr bool kWrittenAsTable = Record<T>;

// Reads `value` as a T; an error without span takes the value's.
template <typename T, typename V>
Read<T> read_value(const V& value) {
    Read<T> r = Codec<T>::read(value);
    if constexpr (!kBuffered<V>) {
        if (!r && !r.error().span) r.error().span = value.span;
    }
    return r;
}

// ---- scalars ----

template <>
struct Codec<std::string> {
    static Read<std::string> read(const TomlItem& v);
    static Read<std::string> read(const BufferedValue& v);
    static Written write(const std::string& v);
};
template <>
struct Codec<bool> {
    static Read<bool> read(const TomlItem& v);
    static Read<bool> read(const BufferedValue& v);
    static Written write(bool v);
};

// An integer of 0 to `max`, named `name` in errors.
Read<std::uint64_t> read_unsigned_from_toml_value(const TomlItem& v, std::string_view name, std::uint64_t max);
Read<std::uint64_t> read_unsigned_from_buffered_value(const BufferedValue& v, std::string_view name,
                                                      std::uint64_t max);
Written write_unsigned(std::uint64_t v);

template <typename U>
struct UnsignedCodec {
    static constexpr std::string_view name = sizeof(U) == 1 ? "u8" : sizeof(U) == 2 ? "u16" : sizeof(U) == 4 ? "u32" : "usize";
    static constexpr std::uint64_t max = sizeof(U) == 8 ? static_cast<std::uint64_t>(INT64_MAX) : static_cast<U>(-1);
    static Read<U> read(const TomlItem& v) { return narrow(read_unsigned_from_toml_value(v, name, max)); }
    static Read<U> read(const BufferedValue& v) { return narrow(read_unsigned_from_buffered_value(v, name, max)); }
    static Written write(U v) { return write_unsigned(v); }

private:
    static Read<U> narrow(Read<std::uint64_t> r) {
        if (!r) return std::unexpected(std::move(r.error()));
        return static_cast<U>(*r);
    }
};
template <>
struct Codec<std::uint8_t> : UnsignedCodec<std::uint8_t> {};
template <>
struct Codec<std::uint16_t> : UnsignedCodec<std::uint16_t> {};
template <>
struct Codec<std::uint32_t> : UnsignedCodec<std::uint32_t> {};
template <>
struct Codec<std::uint64_t> : UnsignedCodec<std::uint64_t> {};

// ---- optional values and lists ----

// A present value read by the inner reader; absence is decided by the table reader.
template <typename T, typename V>
Read<std::optional<T>> read_optional(const V& value) {
    Read<T> r = read_value<T>(value);
    if (!r) return std::unexpected(std::move(r.error()));
    return std::optional<T>(std::move(*r));
}
template <typename T>
Read<std::optional<T>> read_optional_from_toml_value(const TomlItem& value) {
    return read_optional<T>(value);
}
template <typename T>
Read<std::optional<T>> read_optional_from_buffered_value(const BufferedValue& value) {
    return read_optional<T>(value);
}

template <typename T>
struct Codec<std::optional<T>> {
    template <typename V>
    static Read<std::optional<T>> read(const V& v) {
        return read_optional<T>(v);
    }
    static Written write(const std::optional<T>& v) { return Codec<T>::write(*v); }
};

// The elements read in order; the first that fails ends the list.
template <typename T, typename V>
Read<std::vector<T>> read_elements(const std::vector<V>& elements, std::size_t reserve) {
    std::vector<T> out;
    out.reserve(reserve);
    for (const auto& element : elements) {
        Read<T> r = read_value<T>(element);
        if (!r) return std::unexpected(std::move(r.error()));
        out.push_back(std::move(*r));
    }
    return out;
}

template <typename T>
Read<std::vector<T>> read_list_from_toml_value(const TomlItem& value) {
    if (!value.is_array()) return std::unexpected(invalid_type(found_text(value), "a sequence"));
    return read_elements<T>(value.elements, 0);
}

template <typename T>
Read<std::vector<T>> read_list_from_buffered_value(const BufferedValue& value) {
    if (value.kind != BufferedValue::Kind::Sequence) return std::unexpected(invalid_type(found_text(value), "a sequence"));
    // The room reserved up front never exceeds 1 MiB, whatever the held count.
    return read_elements<T>(value.elements, std::min(value.elements.size(), (std::size_t{1} << 20) / sizeof(T)));
}

template <typename T>
struct Codec<std::vector<T>> {
    static Read<std::vector<T>> read(const TomlItem& v) { return read_list_from_toml_value<T>(v); }
    static Read<std::vector<T>> read(const BufferedValue& v) { return read_list_from_buffered_value<T>(v); }
    static Written write(const std::vector<T>& list) {
        TomlItem out;
        out.kind = kWrittenAsTable<T> && !list.empty() ? TomlItemKind::ArrayOfTables : TomlItemKind::Array;
        out.elements.reserve(list.size());
        for (const auto& element : list) {
            Written w = Codec<T>::write(element);
            if (!w) return w;
            out.elements.push_back(std::move(*w));
        }
        return out;
    }
};

// ---- enumerations ----

// A variant name matched exactly against the accepted names.
template <Enumeration E>
Read<E> match_variant_name(std::string_view name) {
    for (const auto& [accepted, value] : EnumSpec<E>::names)
        if (accepted == name) return value;
    std::array<std::string_view, EnumSpec<E>::names.size()> list{};
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = EnumSpec<E>::names[i].first;
    return std::unexpected(read_error("unknown variant `" + std::string(name) + "`, expected " + names_list(list)));
}

// The one-entry table form: its entry count, then (after the name) the entry's value, which
// must be empty.
std::optional<TomlDocumentError> check_enum_table_count(const TomlItem& table);
std::optional<TomlDocumentError> check_enum_table_value(const TomlItem& value);

template <Enumeration E>
Read<E> read_enum_from_toml_value(const TomlItem& value) {
    if (value.kind == TomlItemKind::String) return match_variant_name<E>(value.text);
    if (!value.is_table()) return std::unexpected(read_error("wanted string or table"));
    if (auto bad = check_enum_table_count(value)) return std::unexpected(std::move(*bad));
    const TomlEntry& only = value.entries.front();
    Read<E> r = match_variant_name<E>(only.key);
    if (!r) {
        r.error().span = only.key_span;
        return r;
    }
    if (auto bad = check_enum_table_value(only.value)) return std::unexpected(std::move(*bad));
    return r;
}

// A held text, or a held map of one name whose value is an empty map.
std::optional<TomlDocumentError> check_buffered_enum_shape(const BufferedValue& value);
std::optional<TomlDocumentError> check_buffered_enum_value(const BufferedValue& value);

template <Enumeration E>
Read<E> read_enum_from_buffered_value(const BufferedValue& value) {
    if (auto bad = check_buffered_enum_shape(value)) return std::unexpected(std::move(*bad));
    if (value.kind == BufferedValue::Kind::Text) return match_variant_name<E>(value.text);
    Read<E> r = match_variant_name<E>(value.pairs.front().key);
    if (!r) return r;
    if (auto bad = check_buffered_enum_value(value.pairs.front().value)) return std::unexpected(std::move(*bad));
    return r;
}

// A variant name that must stand as a held text (the tag of a sequence form).
template <Enumeration E>
Read<E> read_variant_name_from_buffered_value(const BufferedValue& value) {
    if (value.kind != BufferedValue::Kind::Text)
        return std::unexpected(invalid_type(found_text(value), "variant identifier"));
    return match_variant_name<E>(value.text);
}

template <Enumeration E>
struct Codec<E> {
    static Read<E> read(const TomlItem& v) { return read_enum_from_toml_value<E>(v); }
    static Read<E> read(const BufferedValue& v) { return read_enum_from_buffered_value<E>(v); }
    static Written write(E v) {
        TomlItem out;
        out.kind = TomlItemKind::String;
        out.text = std::string(EnumSpec<E>::words[static_cast<std::size_t>(v)]);
        return out;
    }
};

// ---- records ----

template <Record R>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<std::decay_t<decltype(RecordSpec<R>::fields)>>;

// The fields an array lists: those before the first keyed-only one.
template <Record R>
inline constexpr std::size_t kPositionalFieldCount = [] {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        constexpr std::array<bool, sizeof...(I)> positional{std::get<I>(RecordSpec<R>::fields).positional...};
        std::size_t count = 0;
        while (count < positional.size() && positional[count]) ++count;
        for (std::size_t i = count; i < positional.size(); ++i)
            if (positional[i]) throw "a positional field follows a keyed-only one";
        return count;
    }(std::make_index_sequence<kFieldCount<R>>{});
}();

template <Record R>
constexpr std::array<std::string_view, kFieldCount<R>> field_names() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<std::string_view, sizeof...(I)>{std::get<I>(RecordSpec<R>::fields).key...};
    }(std::make_index_sequence<kFieldCount<R>>{});
}

template <Record R>
bool refuses_unknown_keys() {
    if constexpr (requires { RecordSpec<R>::refuses_unknown_keys; }) return RecordSpec<R>::refuses_unknown_keys;
    else return false;
}

// The key's position in declaration order, or none for a key the record does not know.
template <Record R>
std::optional<std::size_t> identify_record_key(std::string_view key) {
    static constexpr auto names = field_names<R>();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == key) return i;
    return std::nullopt;
}

template <Record R>
TomlDocumentError unknown_field(std::string_view key) {
    static constexpr auto names = field_names<R>();
    return read_error("unknown field `" + std::string(key) + "`, expected " + names_list(names));
}

// Reads `value` into field I of `record`.
template <Record R, std::size_t I, typename V>
std::optional<TomlDocumentError> read_field(R& record, const V& value) {
    const auto& field = std::get<I>(RecordSpec<R>::fields);
    using M = std::remove_reference_t<decltype(record.*(field.member))>;
    Read<M> r = read_value<M>(value);
    if (!r) return std::move(r.error());
    record.*(field.member) = std::move(*r);
    return std::nullopt;
}

template <Record R, typename V>
std::optional<TomlDocumentError> read_field_at(R& record, std::size_t index, const V& value) {
    std::optional<TomlDocumentError> error;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((I == index ? (void)(error = read_field<R, I>(record, value)) : (void)0), ...);
    }(std::make_index_sequence<kFieldCount<R>>{});
    return error;
}

template <Record R>
std::optional<TomlDocumentError> first_missing_required(const std::array<bool, kFieldCount<R>>& seen) {
    std::optional<TomlDocumentError> error;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((!error && std::get<I>(RecordSpec<R>::fields).required && !seen[I]
              ? (void)(error = missing_field(std::get<I>(RecordSpec<R>::fields).key))
              : (void)0),
         ...);
    }(std::make_index_sequence<kFieldCount<R>>{});
    return error;
}

inline const std::string& entry_key(const TomlEntry& e) { return e.key; }
inline const TomlItem& entry_value(const TomlEntry& e) { return e.value; }
inline const std::string& entry_key(const BufferedPair& p) { return p.key; }
inline const BufferedValue& entry_value(const BufferedPair& p) { return p.value; }

// The key-by-key reader over a table's entries (or a held map's pairs) in document order.
template <Record R, typename Entry>
Read<R> read_record_from_table(const std::vector<Entry>& entries) {
    R record{};
    std::array<bool, kFieldCount<R>> seen{};
    for (const Entry& entry : entries) {
        std::optional<std::size_t> index = identify_record_key<R>(entry_key(entry));
        if (!index) {
            if (refuses_unknown_keys<R>()) {
                TomlDocumentError e = unknown_field<R>(entry_key(entry));
                if constexpr (std::is_same_v<Entry, TomlEntry>) e.span = entry.key_span;
                return std::unexpected(std::move(e));
            }
            continue;
        }
        if (auto error = read_field_at(record, *index, entry_value(entry))) {
            if constexpr (std::is_same_v<Entry, TomlEntry>)
                complete_with_key(*error, entry.value.span, entry.key_span, entry.key);
            return std::unexpected(std::move(*error));
        }
        seen[*index] = true;
    }
    if (auto error = first_missing_required<R>(seen)) return std::unexpected(std::move(*error));
    return record;
}

// The positional reader: element i is field i; missing trailing fields take their defaults, and
// keyed-only fields always do. Surplus elements are ignored in the document and refused in held
// values.
template <Record R, typename V>
Read<R> read_record_from_array(const std::vector<V>& elements) {
    constexpr std::size_t n = kPositionalFieldCount<R>;
    R record{};
    std::optional<TomlDocumentError> error;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto one = [&]<std::size_t J>() {
            if (error) return;
            if (J < elements.size()) {
                error = read_field<R, J>(record, elements[J]);
            } else if (std::get<J>(RecordSpec<R>::fields).required) {
                error = invalid_length(J, "struct " + std::string(RecordSpec<R>::name) + " with " + std::to_string(n) +
                                              " elements");
            }
        };
        (one.template operator()<I>(), ...);
    }(std::make_index_sequence<n>{});
    if (error) return std::unexpected(std::move(*error));
    if constexpr (kBuffered<V>) {
        if (elements.size() > n)
            return std::unexpected(invalid_length(elements.size(), std::to_string(n) + " elements in sequence"));
    }
    return record;
}

// A date-time where a record stands reads as a table holding one key that no record knows.
std::vector<TomlEntry> datetime_pseudo_table(const TomlItem& datetime);

template <Record R>
std::string record_expectation() {
    return "struct " + std::string(RecordSpec<R>::name);
}

template <Record R>
Read<R> read_record_from_toml_value(const TomlItem& value) {
    if (value.is_table()) return read_record_from_table<R>(value.entries);
    if (value.is_array()) return read_record_from_array<R>(value.elements);
    if (value.kind == TomlItemKind::Datetime) return read_record_from_table<R>(datetime_pseudo_table(value));
    return std::unexpected(invalid_type(found_text(value), record_expectation<R>()));
}

template <Record R>
Read<R> read_record_from_buffered_value(const BufferedValue& value) {
    if (value.kind == BufferedValue::Kind::Map) return read_record_from_table<R>(value.pairs);
    if (value.kind == BufferedValue::Kind::Sequence) return read_record_from_array<R>(value.elements);
    return std::unexpected(invalid_type(found_text(value), record_expectation<R>()));
}

template <Record R>
Written write_record(const R& record) {
    TomlItem table;
    table.kind = TomlItemKind::Table;
    std::optional<std::string> error;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto one = [&]<std::size_t J>() {
            if (error) return;
            const auto& field = std::get<J>(RecordSpec<R>::fields);
            const auto& value = record.*(field.member);
            using M = std::remove_cvref_t<decltype(value)>;
            if constexpr (requires { value.has_value(); }) {
                if (!value) return;
            }
            Written w = Codec<M>::write(value);
            if (!w) {
                error = std::move(w.error());
                return;
            }
            table.entries.push_back({std::string(field.key), std::nullopt, std::move(*w)});
        };
        (one.template operator()<I>(), ...);
    }(std::make_index_sequence<kFieldCount<R>>{});
    if (error) return std::unexpected(std::move(*error));
    return table;
}

template <Record R>
struct Codec<R> {
    static Read<R> read(const TomlItem& v) { return read_record_from_toml_value<R>(v); }
    static Read<R> read(const BufferedValue& v) { return read_record_from_buffered_value<R>(v); }
    static Written write(const R& v) { return write_record(v); }
};

// ---- documents ----

// Parses the text and reads its top-level table as R; any error gets the text attached.
template <Record R>
Read<R> parse_record_document(std::string_view text) {
    auto doc = parse_toml_document(text);
    if (!doc) return std::unexpected(std::move(doc.error()));
    Read<R> r = read_record_from_table<R>(doc->root.entries);
    if (!r) r.error().text = std::move(doc->text);
    return r;
}

// The writer's layout of a document tree (see toml_writer.hpp).
std::expected<std::string, std::string> render_state_document(const TomlItem& root);

template <Record R>
std::expected<std::string, std::string> serialize_record_document(const R& record) {
    Written tree = write_record(record);
    if (!tree) return std::unexpected(std::move(tree.error()));
    return render_state_document(*tree);
}

}  // namespace nembra::app::state
