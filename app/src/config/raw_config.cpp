/*
 * Reads a parsed TOML tree into the raw configuration records, checking the types of values and
 * the shape of sections but not what the values mean. read_raw_config walks the top-level table
 * and hands each known key to a section reader, which works from a list of fields, from a map of
 * entries or by hand. Errors travel up as return values: the first one ends the read, and the
 * table levels it passes add their keys with under(), innermost first. Several records also accept
 * a positional array, whose elements add no key.
 */
#include "app/src/config/raw_config.hpp"

#include <fmt/format.h>
#include <functional>
#include <span>

#include "app/src/config/toml_values.hpp"

namespace nembra::app {
namespace {

namespace tv = toml_values;
template <typename T>
using Read = tv::Read<T>;
using Fail = std::optional<ReadError>;

// One key of a record: its name and how its value lands in the record.
template <typename R>
struct Field {
    std::string_view key;
    std::function<Fail(const toml::node&, R&)> read;
};

// Binds a member pointer and a converter into one reader. Both are captured by value, since the
// Field outlives this call inside a static list. The member is an optional that is set only when
// the conversion succeeds, so an absent key leaves it empty and distinct from a key given with a
// value.
template <typename R, typename T, typename Conv>
Field<R> field(std::string_view key, std::optional<T> R::*member, Conv conv) {
    return {key, [member, conv](const toml::node& n, R& r) -> Fail {
                auto v = conv(n);
                if (!v) return std::move(v.error());
                r.*member = std::move(*v);
                return std::nullopt;
            }};
}

// A record of optional fields: a table visited in key order (unknown keys skipped), or the
// positional form, one array element per field in field order.
template <typename R>
Read<R> read_record(const toml::node& value, std::string_view name, std::span<const Field<R>> fields) {
    R record{};
    if (const auto* table = value.as_table()) {
        for (const auto& [key, v] : *table) {
            for (const auto& f : fields) {
                if (f.key != key.str()) continue;
                // The field's reader sees only the value, so the key is added to its error here.
                if (Fail e = f.read(v, record)) return std::unexpected(std::move(*e).under(std::string(key.str())));
            }
        }
        return record;
    }
    if (const auto* array = value.as_array()) {
        // Tested before the loop, which indexes fields by array position and would run past the
        // span on a longer array.
        if (array->size() > fields.size())
            return std::unexpected(tv::invalid_length(array->size(), "fewer elements in array"));
        for (size_t i = 0; i < array->size(); ++i)
            if (Fail e = fields[i].read(*array->get(i), record)) return std::unexpected(std::move(*e));
        // A short array is refused too, but only after its elements were read, so a wrong type
        // among them is reported first. Three booleans for the four completion fields fail with
        // length 3 against "struct RawCompletionConfig with 4 elements".
        if (array->size() < fields.size())
            return std::unexpected(tv::invalid_length(
                array->size(), fmt::format("struct {} with {} element{}", name, fields.size(),
                                           fields.size() == 1 ? "" : "s")));
        return record;
    }
    return std::unexpected(tv::invalid_type(value, fmt::format("struct {}", name)));
}

// The list is built once, on first use, and lives until the program ends, so spans over it stay
// valid. Its order is also that of the positional form: a field inserted in the middle shifts the
// meaning of existing arrays, and one added at the end makes arrays of the old length too short.
const std::vector<Field<RawEditorConfig>>& editor_fields() {
    using E = RawEditorConfig;
    static const std::vector<Field<E>> f = {
        field("line_number_mode", &E::line_number_mode, tv::text),
        field("tab_width", &E::tab_width, tv::usize),
        field("insert_spaces", &E::insert_spaces, tv::boolean),
        field("auto_indent", &E::auto_indent, tv::boolean),
        field("diagnostic_tooltips", &E::diagnostic_tooltips, tv::boolean),
        field("lsp_inlay_hints", &E::lsp_inlay_hints, tv::boolean),
        field("inlay_hints_italic", &E::inlay_hints_italic, tv::boolean),
        field("syntax_keywords_bold", &E::syntax_keywords_bold, tv::boolean),
        field("spell_check_identifiers", &E::spell_check_identifiers, tv::boolean),
        field("external_change_poll_ms", &E::external_change_poll_ms, tv::u64),
        field("format_on_save", &E::format_on_save, tv::boolean),
        field("strip_trailing_whitespace_on_save", &E::strip_trailing_whitespace_on_save, tv::boolean),
        field("yank_highlight_duration_ms", &E::yank_highlight_duration_ms, tv::u64),
        field("glyph_profile", &E::glyph_profile, tv::text),
    };
    return f;
}

const std::vector<Field<RawAppearanceConfig>>& appearance_fields() {
    static const std::vector<Field<RawAppearanceConfig>> f = {
        field("theme", &RawAppearanceConfig::theme, tv::text)};
    return f;
}

// These four share one type, so in the positional form only their order tells them apart.
const std::vector<Field<RawCompletionConfig>>& completion_fields() {
    using C = RawCompletionConfig;
    static const std::vector<Field<C>> f = {
        field("lsp", &C::lsp, tv::boolean),
        field("copilot", &C::copilot, tv::boolean),
        field("paths", &C::paths, tv::boolean),
        field("buffer_tokens", &C::buffer_tokens, tv::boolean),
    };
    return f;
}

// In a table no field is required, unlike a language server's entry: one with only enabled set
// reads without a command.
const std::vector<Field<RawCopilotConfig>>& copilot_fields() {
    using C = RawCopilotConfig;
    static const std::vector<Field<C>> f = {
        field("enabled", &C::enabled, tv::boolean),
        field("command", &C::command, tv::text),
        field("args", &C::args, tv::text_list),
    };
    return f;
}

// The test-only keys stay out of this list, so a positional array keeps its length of three.
const std::vector<Field<RawAiConfig>>& ai_fields() {
    using A = RawAiConfig;
    static const std::vector<Field<A>> f = {
        field("provider", &A::provider, tv::text),
        field("model", &A::model, tv::text),
        field("max_tokens", &A::max_tokens, tv::u32),
    };
    return f;
}

// `[ai]` with its test-only keys, which only a table can hold.
Read<RawAiConfig> read_ai_section(const toml::node& value) {
    // The ordinary fields are read first, with the test keys skipped as unknown, so an error in
    // provider, model or max_tokens is reported ahead of one in a test key.
    Read<RawAiConfig> ai = read_record<RawAiConfig>(value, "RawAiConfig", std::span(ai_fields()));
    const auto* table = value.as_table();
    if (!ai || table == nullptr) return ai;
    using A = RawAiConfig;
    static const std::vector<Field<A>> test_fields = {
        field("test_claude_endpoint", &A::test_claude_endpoint, tv::text),
        field("test_claude_ca_file", &A::test_claude_ca_file, tv::text),
    };
    for (const Field<A>& f : test_fields) {
        if (const toml::node* v = table->get(f.key))
            if (Fail e = f.read(*v, *ai)) return std::unexpected(std::move(*e).under(std::string(f.key)));
    }
    return ai;
}

// A map section: a table whose entries are read one by one, in key order.
template <typename T, typename Entry>
Read<std::map<std::string, T>> read_map(const toml::node& value, Entry entry) {
    auto table = tv::map(value);
    if (!table) return std::unexpected(std::move(table.error()));
    std::map<std::string, T> out;
    for (const auto& [key, v] : **table) {
        // One failing entry ends the whole map, so the caller gets no partial result; the entry's
        // name goes on the error.
        Read<T> e = entry(v);
        if (!e) return std::unexpected(std::move(e.error()).under(std::string(key.str())));
        out.emplace(std::string(key.str()), std::move(*e));
    }
    return out;
}

// `command` (required) and `args`, as a table or positionally; shared by language servers and
// debug adapters, whose records have the same shape.
template <typename R>
Read<R> read_command_entry(const toml::node& value, std::string_view name) {
    R r{};
    if (const auto* table = value.as_table()) {
        bool have_command = false;
        // Keys come in sorted order, so args is read before command: an entry with bad args and no
        // command is reported for its args.
        for (const auto& [key, v] : *table) {
            if (key == "args") {
                auto a = tv::text_list(v);
                if (!a) return std::unexpected(std::move(a.error()).under("args"));
                r.args = std::move(*a);
            } else if (key == "command") {
                auto c = tv::text(v);
                if (!c) return std::unexpected(std::move(c.error()).under("command"));
                r.command = std::move(*c);
                have_command = true;
            }
        }
        // A flag records presence, so an empty command string is not taken for a missing one here.
        if (!have_command) return std::unexpected(tv::missing_field("command"));
        return r;
    }
    if (const auto* array = value.as_array()) {
        // One or two elements pass: ["srv"] gives a command and leaves args at its default,
        // ["srv", ["-x"]] sets both. An empty array is refused because command is required.
        if (array->empty()) return std::unexpected(tv::invalid_length(0, fmt::format("struct {} with 2 elements", name)));
        if (array->size() > 2) return std::unexpected(tv::invalid_length(array->size(), "fewer elements in array"));
        auto c = tv::text(*array->get(0));
        if (!c) return std::unexpected(std::move(c.error()));
        r.command = std::move(*c);
        if (array->size() == 2) {
            auto a = tv::text_list(*array->get(1));
            if (!a) return std::unexpected(std::move(a.error()));
            r.args = std::move(*a);
        }
        return r;
    }
    return std::unexpected(tv::invalid_type(value, fmt::format("struct {}", name)));
}

// Accepts the table form only. No key is required, not even command, and unknown keys are kept
// with their values in unknown_fields instead of being dropped.
Read<RawFormatterDefinition> read_formatter(const toml::node& value) {
    const auto* table = value.as_table();
    if (!table) return std::unexpected(tv::invalid_type(value, "struct RawFormatterDefinition"));
    RawFormatterDefinition r;
    for (const auto& [key, v] : *table) {
        // Holds the current key by reference, so it is made anew for each entry and must not
        // outlive that turn of the loop.
        auto fail = [&](ReadError e) { return std::unexpected(std::move(e).under(std::string(key.str()))); };
        if (key == "args") {
            auto a = tv::text_list(v);
            if (!a) return fail(std::move(a.error()));
            r.args = std::move(*a);
        } else if (key == "command") {
            auto c = tv::text(v);
            if (!c) return fail(std::move(c.error()));
            r.command = std::move(*c);
        } else if (key == "range_args") {
            auto a = tv::text_list(v);
            if (!a) return fail(std::move(a.error()));
            r.range_args = std::move(*a);
        } else if (key == "timeout_ms") {
            auto t = tv::u64(v);
            if (!t) return fail(std::move(t.error()));
            r.timeout_ms = *t;
        } else {
            r.unknown_fields.insert(key, v);
        }
    }
    return r;
}

// Treated like a formatter definition: table only, nothing required, and other keys kept in
// unknown_fields where read_record would skip them.
Read<RawFiletypeFormatConfig> read_filetype_format(const toml::node& value) {
    const auto* table = value.as_table();
    if (!table) return std::unexpected(tv::invalid_type(value, "struct RawFiletypeFormatConfig"));
    RawFiletypeFormatConfig r;
    for (const auto& [key, v] : *table) {
        if (key == "formatters") {
            auto a = tv::text_list(v);
            if (!a) return std::unexpected(std::move(a.error()).under("formatters"));
            r.formatters = std::move(*a);
        } else {
            r.unknown_fields.insert(key, v);
        }
    }
    return r;
}

// The keys of this table are not fixed, so it stays a TOML table instead of being read into
// fields. It goes through with_dates_as_text before it is stored.
Read<toml::table> read_arguments(const toml::node& value) {
    auto t = tv::map(value);
    if (!t) return std::unexpected(std::move(t.error()));
    return tv::with_dates_as_text(**t);
}

// The two forms differ in order: a table is visited as adapter, arguments, request, while an array
// holds adapter, request, arguments. Only arguments may be absent, and its last place in the array
// lets it be left off.
Read<RawDebugProfile> read_profile(const toml::node& value) {
    RawDebugProfile r;
    if (const auto* table = value.as_table()) {
        bool have_adapter = false, have_request = false;
        for (const auto& [key, v] : *table) {
            auto fail = [&](ReadError e) { return std::unexpected(std::move(e).under(std::string(key.str()))); };
            if (key == "adapter") {
                auto a = tv::text(v);
                if (!a) return fail(std::move(a.error()));
                r.adapter = std::move(*a);
                have_adapter = true;
            } else if (key == "arguments") {
                auto a = read_arguments(v);
                if (!a) return fail(std::move(a.error()));
                r.arguments = std::move(*a);
            } else if (key == "request") {
                auto q = tv::text(v);
                if (!q) return fail(std::move(q.error()));
                r.request = std::move(*q);
                have_request = true;
            }
        }
        // Checked once all keys have been seen; with both absent, adapter is the one reported.
        if (!have_adapter) return std::unexpected(tv::missing_field("adapter"));
        if (!have_request) return std::unexpected(tv::missing_field("request"));
        return r;
    }
    if (const auto* array = value.as_array()) {
        if (array->size() > 3) return std::unexpected(tv::invalid_length(array->size(), "fewer elements in array"));
        if (!array->empty()) {
            auto a = tv::text(*array->get(0));
            if (!a) return std::unexpected(std::move(a.error()));
            r.adapter = std::move(*a);
        }
        if (array->size() >= 2) {
            auto q = tv::text(*array->get(1));
            if (!q) return std::unexpected(std::move(q.error()));
            r.request = std::move(*q);
        }
        // The length is judged after the elements present were read, so [5] fails on the type of
        // adapter while ["a"] fails on length 1.
        if (array->size() < 2)
            return std::unexpected(tv::invalid_length(array->size(), "struct RawDebugProfile with 3 elements"));
        if (array->size() == 3) {
            auto g = read_arguments(*array->get(2));
            if (!g) return std::unexpected(std::move(g.error()));
            r.arguments = std::move(*g);
        }
        return r;
    }
    return std::unexpected(tv::invalid_type(value, "struct RawDebugProfile"));
}

Read<std::map<std::string, RawDebugAdapter>> read_adapters(const toml::node& v) {
    return read_map<RawDebugAdapter>(v, [](const toml::node& n) {
        return read_command_entry<RawDebugAdapter>(n, "RawDebugAdapter");
    });
}
Read<std::map<std::string, RawDebugProfile>> read_profiles(const toml::node& v) {
    return read_map<RawDebugProfile>(v, read_profile);
}

// Lets the compiler deduce R from the field list, which it could not do through the conversion
// from a vector to a span.
template <typename R>
Read<R> read_section(const toml::node& v, std::string_view name, const std::vector<Field<R>>& fields) {
    return read_record<R>(v, name, std::span<const Field<R>>(fields));
}

}  // namespace

// Both parts may be left out in either form: an empty array gives a default record and one element
// gives adapters only. This is looser than read_record, which wants an element for each field. A
// profile's adapter name is not looked up among the adapters here.
std::expected<RawDebugConfig, ReadError> read_raw_debug_config(const toml::node& value) {
    RawDebugConfig r;
    if (const auto* table = value.as_table()) {
        for (const auto& [key, v] : *table) {
            if (key == "adapters") {
                auto a = read_adapters(v);
                if (!a) return std::unexpected(std::move(a.error()).under("adapters"));
                r.adapters = std::move(*a);
            } else if (key == "profiles") {
                auto p = read_profiles(v);
                if (!p) return std::unexpected(std::move(p.error()).under("profiles"));
                r.profiles = std::move(*p);
            }
        }
        return r;
    }
    if (const auto* array = value.as_array()) {
        if (array->size() > 2) return std::unexpected(tv::invalid_length(array->size(), "fewer elements in array"));
        if (array->size() >= 1) {
            auto a = read_adapters(*array->get(0));
            if (!a) return std::unexpected(std::move(a.error()));
            r.adapters = std::move(*a);
        }
        if (array->size() == 2) {
            auto p = read_profiles(*array->get(1));
            if (!p) return std::unexpected(std::move(p.error()));
            r.profiles = std::move(*p);
        }
        return r;
    }
    return std::unexpected(tv::invalid_type(value, "struct RawDebugConfig"));
}

// Each known key fills its own member, so an absent section leaves that member at its default.
// Unknown top-level keys match no branch and are skipped without an error.
std::expected<RawConfig, ReadError> read_raw_config(const toml::table& root) {
    RawConfig r;
    for (const auto& [key, v] : root) {
        std::string_view k = key.str();
        std::optional<ReadError> error;
        // The section has already been read when this runs, since the read is its argument; it
        // only sorts the outcome into the slot or the error.
        auto take = [&](auto read, auto& slot) {
            auto value = read;
            if (value) slot = std::move(*value);
            else error = std::move(value.error());
        };
        if (k == "ai") take(read_ai_section(v), r.ai);
        else if (k == "aliases") take(read_map<std::string>(v, tv::text), r.aliases);
        else if (k == "appearance") take(read_section(v, "RawAppearanceConfig", appearance_fields()), r.appearance);
        else if (k == "completion") take(read_section(v, "RawCompletionConfig", completion_fields()), r.completion);
        else if (k == "copilot") take(read_section(v, "RawCopilotConfig", copilot_fields()), r.copilot);
        else if (k == "debug") take(read_raw_debug_config(v), r.debug);
        else if (k == "editor") take(read_section(v, "RawEditorConfig", editor_fields()), r.editor);
        else if (k == "format") take(read_map<RawFiletypeFormatConfig>(v, read_filetype_format), r.format);
        else if (k == "formatters") take(read_map<RawFormatterDefinition>(v, read_formatter), r.formatters);
        else if (k == "keymap") take(read_map<std::string>(v, tv::text), r.keymap);
        else if (k == "lsp")
            take(read_map<RawLspServer>(
                     v, [](const toml::node& n) { return read_command_entry<RawLspServer>(n, "RawLspServer"); }),
                 r.lsp);
        // Adds the outermost key and stops, dropping the half-filled record. A wrong type for
        // adapter in a profile named p collects adapter, p, profiles and debug, in that order.
        if (error) return std::unexpected(std::move(*error).under(std::string(k)));
    }
    return r;
}

}  // namespace nembra::app
