/*
 * Turns parsed JSON replies into typed records, or into a description of the first mismatch met.
 * Each public reader keeps a table of fields, pairing a member name with a presence rule and a
 * function that checks and stores the value, and hands it to read_record, which walks the JSON
 * against that table. Tables nest: an inner record's reader is passed to read_list or
 * read_optional to form a field of an outer one. Fault texts travel up unchanged, so they describe
 * the innermost mismatch without the path to it. The tables are function-local statics, built on
 * the first call and only read after that.
 */
#include "core/src/dap/reply_records.hpp"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string_view>

#include "core/src/text_escape.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// How a found value is named in a description.
std::string found_text(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return fmt::format("boolean `{}`", v.get<bool>());
        // The library keeps signed and unsigned integers as separate kinds; both are worded as
        // "integer", but each must be fetched by its own type to print the right number.
        case json::value_t::number_integer: return fmt::format("integer `{}`", v.get<int64_t>());
        case json::value_t::number_unsigned: return fmt::format("integer `{}`", v.get<uint64_t>());
        case json::value_t::number_float: {
            double d = v.get<double>();
            std::string text = fmt::format("{}", d);
            // A whole number can print without a point, so a 3.0 that comes out as "3" gets ".0"
            // and stays distinct from an integer. Text with an exponent, such as "1e+20", is left
            // alone, as are infinities and NaN.
            if (std::isfinite(d) && text.find_first_of(".e") == std::string::npos) text += ".0";
            return fmt::format("floating point `{}`", text);
        }
        case json::value_t::string: return "string " + core::quoted(v.get_ref<const std::string&>());
        case json::value_t::array: return "sequence";
        case json::value_t::object: return "map";
        default: return "unexpected value";
    }
}

// For a value of the wrong kind. An integer of the right kind but out of range is worded as
// "invalid value" by the integer readers instead.
std::string invalid_type(const json& v, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found_text(v), expected);
}

// A plain function pointer, so that a reader can be both a template argument of read_optional and
// read_list and a value stored in a field.
template <typename T>
using Reader = RecordRead<T> (*)(const json&);

RecordRead<std::string> read_text(const json& v) {
    if (!v.is_string()) return std::unexpected(invalid_type(v, "a string"));
    return v.get<std::string>();
}

RecordRead<int64_t> read_i64(const json& v) {
    // is_number_integer() is also true for unsigned values, so they are excluded here; otherwise a
    // large one would be converted before the range check below.
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        auto n = v.get<uint64_t>();
        // 9223372036854775807 still fits; 9223372036854775808 is the first value refused.
        if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::unexpected(fmt::format("invalid value: integer `{}`, expected i64", n));
        return static_cast<int64_t>(n);
    }
    // Floating point numbers end here even when whole: 1.0 is refused as "floating point `1.0`",
    // not rounded.
    return std::unexpected(invalid_type(v, "i64"));
}

RecordRead<uint64_t> read_u64(const json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    // Only signed values are left at this point. A JSON value built from a signed C++ integer can
    // hold a non-negative number in this form, so the sign decides: 5 passes, -1 is refused.
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        if (n < 0) return std::unexpected(fmt::format("invalid value: integer `{}`, expected u64", n));
        return static_cast<uint64_t>(n);
    }
    return std::unexpected(invalid_type(v, "u64"));
}

RecordRead<bool> read_bool(const json& v) {
    if (!v.is_boolean()) return std::unexpected(invalid_type(v, "a boolean"));
    return v.get<bool>();
}

// Adds null as "none" in front of another reader. Read is a template argument rather than a
// parameter, so each instantiation is itself a plain function that fits Reader and can be nested
// or put in a table.
template <typename T, Reader<T> Read>
RecordRead<std::optional<T>> read_optional(const json& v) {
    if (v.is_null()) return std::optional<T>();
    auto got = Read(v);
    if (!got) return std::unexpected(std::move(got.error()));
    return std::optional<T>(std::move(*got));
}

// Keeps the array's order; an empty array gives an empty vector. One bad element fails the whole
// list, and the elements already read are dropped with it.
template <typename T, Reader<T> Read>
RecordRead<std::vector<T>> read_list(const json& v) {
    if (!v.is_array()) return std::unexpected(invalid_type(v, "a sequence"));
    std::vector<T> out;
    out.reserve(v.size());
    for (const json& element : v) {
        auto got = Read(element);
        if (!got) return std::unexpected(std::move(got.error()));
        out.push_back(std::move(*got));
    }
    return out;
}

// read_record tests for Required alone; Optional and Defaulted both leave the member at its
// initial value when it is absent. Whether null is accepted depends on the field's reader, so an
// Optional field needs a read_optional reader to take null.
enum class Presence : uint8_t { Required, Optional, Defaulted };

// One table entry. The member's type is hidden inside the function, which lets members of
// different types share one array for a record R.
template <typename R>
struct Field {
    // A view, not a copy: the text must outlive the table, as the string literals used below do.
    std::string_view name;
    Presence presence;
    // Reads the value into its member of the record; the fault's description otherwise.
    std::function<std::optional<std::string>(const json&, R&)> read;
};

// T is deduced from both the member pointer and the reader, so pairing a member with a reader of
// another type does not compile. The lambda assigns only after a successful read, so a fault
// leaves the member as it was.
template <typename R, typename T>
Field<R> field(std::string_view name, Presence presence, T R::*member, Reader<T> read) {
    return Field<R>{name, presence, [member, read](const json& v, R& record) -> std::optional<std::string> {
                        auto got = read(v);
                        if (!got) return std::move(got.error());
                        record.*member = std::move(*got);
                        return std::nullopt;
                    }};
}

// Matches an object by name or an array by position. The order of the table is therefore part of
// the accepted format: moving or inserting an entry changes what the array form means.
template <typename R>
RecordRead<R> read_record(const json& v, std::string_view record_name, std::span<const Field<R>> fields) {
    // Starts from the record's own member initialisers, which are the defaults that absent members
    // keep.
    R record{};
    if (v.is_object()) {
        std::vector<bool> seen(fields.size(), false);
        // Key order, not table order, decides which of several bad members is reported. Present
        // members are also read before missing ones are looked for, so a thread given as {"name":
        // 5} fails on the type of `name`, not on the missing `id`.
        for (const auto& [name, member] : v.items()) {  // ascending key order
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].name != name) continue;
                if (auto fault = fields[i].read(member, record)) return std::unexpected(std::move(*fault));
                seen[i] = true;
                break;
            }
        }
        // Table order decides here: an empty object read as a stack frame reports `id`, the first
        // required entry.
        for (size_t i = 0; i < fields.size(); ++i)
            if (!seen[i] && fields[i].presence == Presence::Required)
                return std::unexpected(fmt::format("missing field `{}`", fields[i].name));
        return record;
    }
    if (v.is_array()) {
        // Positions cannot be skipped, so an absent optional value before a later one needs a null
        // in its place, as in [1, "main", null, 10, 4] for a stack frame. Trailing entries that
        // are not required may be left off: ["Locals", 3] is a full scope with `expensive` false.
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i < v.size()) {
                if (auto fault = fields[i].read(v[i], record)) return std::unexpected(std::move(*fault));
            } else if (fields[i].presence == Presence::Required) {
                return std::unexpected(fmt::format("invalid length {}, expected struct {} with {} elements", v.size(),
                                                   record_name, fields.size()));
            }
        }
        // Checked after the known positions are read, so a bad element among them is reported
        // ahead of the excess length.
        if (v.size() > fields.size())
            return std::unexpected(fmt::format("invalid length {}, expected fewer elements in array", v.size()));
        return record;
    }
    return std::unexpected(invalid_type(v, fmt::format("struct {}", record_name)));
}

constexpr Presence kRequired = Presence::Required;
constexpr Presence kOptional = Presence::Optional;
constexpr Presence kDefaulted = Presence::Defaulted;

constexpr Reader<std::optional<std::string>> kOptionalText = read_optional<std::string, read_text>;

}  // namespace

// Nothing is required, so {} and [] both give a source with neither name nor path.
RecordRead<DebugSource> read_debug_source(const json& value) {
    static const Field<DebugSource> fields[] = {
        field("name", kOptional, &DebugSource::name, kOptionalText),
        field("path", kOptional, &DebugSource::path, kOptionalText),
    };
    // The record type is spelled out because it cannot be deduced from an array that still has to
    // convert to a span.
    return read_record<DebugSource>(value, "DebugSource", fields);
}

// Line and column are unsigned, so a -1 in either fails the frame, and with it the whole stack
// trace. A source that is present but malformed fails the frame too; only null or absence gives
// none.
RecordRead<DebugStackFrame> read_debug_stack_frame(const json& value) {
    static const Field<DebugStackFrame> fields[] = {
        field("id", kRequired, &DebugStackFrame::id, Reader<int64_t>(read_i64)),
        field("name", kRequired, &DebugStackFrame::name, Reader<std::string>(read_text)),
        field("source", kOptional, &DebugStackFrame::source,
              Reader<std::optional<DebugSource>>(read_optional<DebugSource, read_debug_source>)),
        field("line", kRequired, &DebugStackFrame::line, Reader<uint64_t>(read_u64)),
        field("column", kRequired, &DebugStackFrame::column, Reader<uint64_t>(read_u64)),
    };
    return read_record<DebugStackFrame>(value, "DebugStackFrame", fields);
}

// An object without `stackFrames` gives an empty trace rather than a fault.
RecordRead<StackTraceResponse> read_stack_trace_response(const json& value) {
    static const Field<StackTraceResponse> fields[] = {
        field("stackFrames", kDefaulted, &StackTraceResponse::stackFrames,
              Reader<std::vector<DebugStackFrame>>(read_list<DebugStackFrame, read_debug_stack_frame>)),
    };
    return read_record<StackTraceResponse>(value, "StackTraceResponse", fields);
}

// Unlike in a variable, `variablesReference` is required here.
RecordRead<RawScope> read_raw_scope(const json& value) {
    static const Field<RawScope> fields[] = {
        field("name", kRequired, &RawScope::name, Reader<std::string>(read_text)),
        field("variablesReference", kRequired, &RawScope::variablesReference, Reader<int64_t>(read_i64)),
        field("expensive", kDefaulted, &RawScope::expensive, Reader<bool>(read_bool)),
    };
    return read_record<RawScope>(value, "RawScope", fields);
}

RecordRead<ScopesResponse> read_scopes_response(const json& value) {
    static const Field<ScopesResponse> fields[] = {
        field("scopes", kDefaulted, &ScopesResponse::scopes,
              Reader<std::vector<RawScope>>(read_list<RawScope, read_raw_scope>)),
    };
    return read_record<ScopesResponse>(value, "ScopesResponse", fields);
}

// `children`, `expanded` and `loading` are left out of the table on purpose of the format: members
// with those names are skipped as unknown, and the record keeps their defaults.
RecordRead<DebugVariable> read_debug_variable(const json& value) {
    static const Field<DebugVariable> fields[] = {
        field("name", kRequired, &DebugVariable::name, Reader<std::string>(read_text)),
        field("value", kRequired, &DebugVariable::value, Reader<std::string>(read_text)),
        field("type", kOptional, &DebugVariable::type, kOptionalText),
        field("variablesReference", kDefaulted, &DebugVariable::variablesReference, Reader<int64_t>(read_i64)),
    };
    return read_record<DebugVariable>(value, "DebugVariable", fields);
}

RecordRead<VariablesResponse> read_variables_response(const json& value) {
    static const Field<VariablesResponse> fields[] = {
        field("variables", kDefaulted, &VariablesResponse::variables,
              Reader<std::vector<DebugVariable>>(read_list<DebugVariable, read_debug_variable>)),
    };
    return read_record<VariablesResponse>(value, "VariablesResponse", fields);
}

RecordRead<DebugThread> read_debug_thread(const json& value) {
    static const Field<DebugThread> fields[] = {
        field("id", kRequired, &DebugThread::id, Reader<int64_t>(read_i64)),
        field("name", kRequired, &DebugThread::name, Reader<std::string>(read_text)),
    };
    return read_record<DebugThread>(value, "DebugThread", fields);
}

RecordRead<ThreadsResponse> read_threads_response(const json& value) {
    static const Field<ThreadsResponse> fields[] = {
        field("threads", kDefaulted, &ThreadsResponse::threads,
              Reader<std::vector<DebugThread>>(read_list<DebugThread, read_debug_thread>)),
    };
    return read_record<ThreadsResponse>(value, "ThreadsResponse", fields);
}

// Only the name is required; an `id` sent with a module is skipped as unknown.
RecordRead<DebugModule> read_debug_module(const json& value) {
    static const Field<DebugModule> fields[] = {
        field("name", kRequired, &DebugModule::name, Reader<std::string>(read_text)),
        field("path", kOptional, &DebugModule::path, kOptionalText),
        field("version", kOptional, &DebugModule::version, kOptionalText),
        field("symbolStatus", kOptional, &DebugModule::symbolStatus, kOptionalText),
        field("symbolFilePath", kOptional, &DebugModule::symbolFilePath, kOptionalText),
    };
    return read_record<DebugModule>(value, "DebugModule", fields);
}

// `totalModules` is passed on as sent and is not compared with the number of modules read.
RecordRead<ModulesResponse> read_modules_response(const json& value) {
    static const Field<ModulesResponse> fields[] = {
        field("modules", kDefaulted, &ModulesResponse::modules,
              Reader<std::vector<DebugModule>>(read_list<DebugModule, read_debug_module>)),
        field("totalModules", kOptional, &ModulesResponse::totalModules,
              Reader<std::optional<uint64_t>>(read_optional<uint64_t, read_u64>)),
    };
    return read_record<ModulesResponse>(value, "ModulesResponse", fields);
}

// No member is required: an empty object reads as an unverified breakpoint with no line or
// message.
RecordRead<ResolvedBreakpoint> read_resolved_breakpoint(const json& value) {
    static const Field<ResolvedBreakpoint> fields[] = {
        field("verified", kDefaulted, &ResolvedBreakpoint::verified, Reader<bool>(read_bool)),
        field("line", kOptional, &ResolvedBreakpoint::line,
              Reader<std::optional<uint64_t>>(read_optional<uint64_t, read_u64>)),
        field("message", kOptional, &ResolvedBreakpoint::message, kOptionalText),
    };
    return read_record<ResolvedBreakpoint>(value, "ResolvedBreakpoint", fields);
}

// Results keep the order of the array, so a caller can match them by index.
RecordRead<SetBreakpointsResponse> read_set_breakpoints_response(const json& value) {
    static const Field<SetBreakpointsResponse> fields[] = {
        field("breakpoints", kDefaulted, &SetBreakpointsResponse::breakpoints,
              Reader<std::vector<ResolvedBreakpoint>>(read_list<ResolvedBreakpoint, read_resolved_breakpoint>)),
    };
    return read_record<SetBreakpointsResponse>(value, "SetBreakpointsResponse", fields);
}

}  // namespace nembra::core
