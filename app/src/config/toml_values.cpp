/*
 * Turns single TOML nodes into C++ values, or into a ReadError that names both the value found and
 * the type expected. The errors leave here with an empty path, to which ReadError::under can
 * prepend keys. Dates and times count as strings throughout: text() accepts them, error messages
 * quote them as strings, and the deep copy replaces them at every depth, with the table, array and
 * value copiers calling one another.
 */
#include "app/src/config/toml_values.hpp"

#include <fmt/format.h>

#include "app/src/base/text_escape.hpp"

namespace nembra::app::toml_values {
namespace {

std::string date_text(const toml::date& d) { return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day); }

std::string time_text(const toml::time& t) {
    std::string out = fmt::format("{:02}:{:02}:{:02}", t.hour, t.minute, t.second);
    if (t.nanosecond != 0) {
        // Nine digits keep the leading zeros of the fraction, and the trailing ones are then cut:
        // 120000000 ns gives ".12", 5000000 ns gives ".005". The value is not zero here, so the
        // loop stops at a digit before the string is empty.
        std::string frac = fmt::format("{:09}", t.nanosecond);
        while (frac.back() == '0') frac.pop_back();
        out += '.' + frac;
    }
    return out;
}

std::string float_text(double v) {
    // NaN is the one value that differs from itself.
    if (v != v) return "NaN";
    if (v == std::numeric_limits<double>::infinity()) return "inf";
    if (v == -std::numeric_limits<double>::infinity()) return "-inf";
    std::string s = fmt::format("{}", v);
    // A whole number prints without a point, so 1.0 would read "1" and look like an integer in a
    // message; the suffix makes it "1.0". Text with an exponent is left alone.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

toml::array arrays_with_dates_as_text(const toml::array& array);

// Calls `put` with a newly built node of the matching type. The types must be told apart here
// because `put` is generic and each branch hands it a different one.
void copy_value(const toml::node& v, auto&& put) {
    if (v.is_date() || v.is_time() || v.is_date_time()) put(toml::value<std::string>(date_time_text(v)));
    else if (const auto* t = v.as_table()) put(with_dates_as_text(*t));
    else if (const auto* a = v.as_array()) put(arrays_with_dates_as_text(*a));
    else if (const auto* s = v.as_string()) put(toml::value<std::string>(s->get()));
    else if (const auto* i = v.as_integer()) put(toml::value<int64_t>(i->get()));
    else if (const auto* f = v.as_floating_point()) put(toml::value<double>(f->get()));
    else if (const auto* b = v.as_boolean()) put(toml::value<bool>(b->get()));
}

toml::array arrays_with_dates_as_text(const toml::array& array) {
    toml::array out;
    for (const auto& v : array) copy_value(v, [&](auto&& x) { out.push_back(std::move(x)); });
    return out;
}

}  // namespace

std::string date_time_text(const toml::node& node) {
    if (const auto* d = node.as_date()) return date_text(d->get());
    if (const auto* t = node.as_time()) return time_text(t->get());
    if (const auto* dt = node.as_date_time()) {
        const toml::date_time& v = dt->get();
        std::string out = date_text(v.date) + 'T' + time_text(v.time);
        if (v.offset) {
            int minutes = v.offset->minutes;
            if (minutes == 0) {
                out += 'Z';
            } else {
                char sign = minutes < 0 ? '-' : '+';
                // The sign is taken off before dividing, so that hours and minutes both print as
                // positive: -330 gives '-', 330 / 60 = 5 and 330 % 60 = 30, hence "-05:30".
                int m = minutes < 0 ? -minutes : minutes;
                out += fmt::format("{}{:02}:{:02}", sign, m / 60, m % 60);
            }
        }
        return out;
    }
    // Any node that is not a date, time or date-time gives an empty string, so callers test the
    // type first.
    return {};
}

std::string found(const toml::node& node) {
    if (const auto* b = node.as_boolean()) return fmt::format("boolean `{}`", b->get());
    if (const auto* i = node.as_integer()) return fmt::format("integer `{}`", i->get());
    if (const auto* f = node.as_floating_point()) return fmt::format("floating point `{}`", float_text(f->get()));
    if (const auto* s = node.as_string()) return "string " + quoted(s->get());
    if (node.is_array()) return "sequence";
    if (node.is_table()) return "map";
    return "string " + quoted(date_time_text(node));
}

ReadError invalid_type(const toml::node& node, std::string_view expected) {
    return {fmt::format("invalid type: {}, expected {}", found(node), expected), {}};
}
ReadError invalid_value(const toml::node& node, std::string_view expected) {
    return {fmt::format("invalid value: {}, expected {}", found(node), expected), {}};
}
ReadError invalid_length(size_t count, std::string_view expected) {
    return {fmt::format("invalid length {}, expected {}", count, expected), {}};
}
ReadError missing_field(std::string_view key) { return {fmt::format("missing field `{}`", key), {}}; }

Read<std::string> text(const toml::node& node) {
    if (const auto* s = node.as_string()) return s->get();
    if (node.is_date() || node.is_time() || node.is_date_time()) return date_time_text(node);
    return std::unexpected(invalid_type(node, "a string"));
}

Read<bool> boolean(const toml::node& node) {
    if (const auto* b = node.as_boolean()) return b->get();
    return std::unexpected(invalid_type(node, "a boolean"));
}

Read<uint64_t> unsigned_integer(const toml::node& node, std::string_view type_name, uint64_t max) {
    const auto* i = node.as_integer();
    if (!i) return std::unexpected(invalid_type(node, type_name));
    int64_t v = i->get();
    // The sign is tested before the cast: -1 would become the largest uint64_t and pass a `max` of
    // UINT64_MAX. An integer out of range is an invalid value, whereas a node of another type is
    // an invalid type.
    if (v < 0 || static_cast<uint64_t>(v) > max) return std::unexpected(invalid_value(node, type_name));
    return static_cast<uint64_t>(v);
}

// TOML integers are read as int64_t, so with this maximum the real upper bound is INT64_MAX.
Read<uint64_t> usize(const toml::node& node) { return unsigned_integer(node, "usize", UINT64_MAX); }
Read<uint64_t> u64(const toml::node& node) { return unsigned_integer(node, "u64", UINT64_MAX); }
Read<uint32_t> u32(const toml::node& node) {
    auto v = unsigned_integer(node, "u32", UINT32_MAX);
    if (!v) return std::unexpected(std::move(v.error()));
    return static_cast<uint32_t>(*v);
}

Read<std::vector<std::string>> text_list(const toml::node& node) {
    const auto* a = node.as_array();
    if (!a) return std::unexpected(invalid_type(node, "a sequence"));
    std::vector<std::string> out;
    out.reserve(a->size());
    for (const auto& element : *a) {
        auto t = text(element);
        // The first bad element fails the whole list, and its error does not say at which index it
        // stood.
        if (!t) return std::unexpected(std::move(t.error()));
        out.push_back(std::move(*t));
    }
    return out;
}

// The pointer refers into `node` and owns nothing, so the document must outlive its use.
Read<const toml::table*> map(const toml::node& node) {
    if (const auto* t = node.as_table()) return t;
    return std::unexpected(invalid_type(node, "a map"));
}

toml::table with_dates_as_text(const toml::table& table) {
    toml::table out;
    for (const auto& [key, v] : table) copy_value(v, [&](auto&& x) { out.insert(key, std::move(x)); });
    return out;
}

}  // namespace nembra::app::toml_values
