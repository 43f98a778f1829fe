#pragma once
// The response bodies the debugger reads into records: stack traces, scopes, variables,
// threads, modules and resolved breakpoints. Every other body stays a JSON value.
//
// Each reader takes an object by member name or an array by position (members in declaration
// order), skips members it does not know, and stops at the first fault with a description in
// the words a reader of these records conventionally uses ("missing field `column`",
// "invalid type: null, expected struct StackTraceResponse", "invalid length 1, expected struct
// DebugThread with 2 elements"). Required members must be present, optional ones read as none
// when absent or null, defaulted ones take their default when absent; a present member is
// always read by its type, so a null in a defaulted or required member is a fault. Member names
// are the protocol's own, as they appear on the wire.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nembra::core {

struct DebugSource {
    std::optional<std::string> name;
    std::optional<std::string> path;
    friend bool operator==(const DebugSource&, const DebugSource&) = default;
};

struct DebugStackFrame {
    int64_t id = 0;
    std::string name;
    std::optional<DebugSource> source;
    uint64_t line = 0;
    uint64_t column = 0;
    friend bool operator==(const DebugStackFrame&, const DebugStackFrame&) = default;
};

struct StackTraceResponse {
    std::vector<DebugStackFrame> stackFrames;
    friend bool operator==(const StackTraceResponse&, const StackTraceResponse&) = default;
};

struct RawScope {
    std::string name;
    int64_t variablesReference = 0;
    bool expensive = false;
    friend bool operator==(const RawScope&, const RawScope&) = default;
};

struct ScopesResponse {
    std::vector<RawScope> scopes;
    friend bool operator==(const ScopesResponse&, const ScopesResponse&) = default;
};

struct DebugVariable {
    std::string name;
    std::string value;
    std::optional<std::string> type;
    int64_t variablesReference = 0;
    // Never read from the wire: the session fills them as it builds the variable tree.
    std::vector<DebugVariable> children;
    bool expanded = false;
    bool loading = false;
    friend bool operator==(const DebugVariable&, const DebugVariable&) = default;
};

struct VariablesResponse {
    std::vector<DebugVariable> variables;
    friend bool operator==(const VariablesResponse&, const VariablesResponse&) = default;
};

struct DebugThread {
    int64_t id = 0;
    std::string name;
    friend bool operator==(const DebugThread&, const DebugThread&) = default;
};

struct ThreadsResponse {
    std::vector<DebugThread> threads;
    friend bool operator==(const ThreadsResponse&, const ThreadsResponse&) = default;
};

struct DebugModule {
    std::string name;
    std::optional<std::string> path;
    std::optional<std::string> version;
    std::optional<std::string> symbolStatus;
    std::optional<std::string> symbolFilePath;
    friend bool operator==(const DebugModule&, const DebugModule&) = default;
};

struct ModulesResponse {
    std::vector<DebugModule> modules;
    std::optional<uint64_t> totalModules;
    friend bool operator==(const ModulesResponse&, const ModulesResponse&) = default;
};

struct ResolvedBreakpoint {
    bool verified = false;
    std::optional<uint64_t> line;
    std::optional<std::string> message;
    friend bool operator==(const ResolvedBreakpoint&, const ResolvedBreakpoint&) = default;
};

struct SetBreakpointsResponse {
    std::vector<ResolvedBreakpoint> breakpoints;
    friend bool operator==(const SetBreakpointsResponse&, const SetBreakpointsResponse&) = default;
};

// A reader's result: the record, or the description of its first fault.
template <typename R>
using RecordRead = std::expected<R, std::string>;

RecordRead<StackTraceResponse> read_stack_trace_response(const nlohmann::json& value);
RecordRead<DebugStackFrame> read_debug_stack_frame(const nlohmann::json& value);
RecordRead<DebugSource> read_debug_source(const nlohmann::json& value);
RecordRead<ScopesResponse> read_scopes_response(const nlohmann::json& value);
RecordRead<RawScope> read_raw_scope(const nlohmann::json& value);
RecordRead<VariablesResponse> read_variables_response(const nlohmann::json& value);
RecordRead<DebugVariable> read_debug_variable(const nlohmann::json& value);
RecordRead<ThreadsResponse> read_threads_response(const nlohmann::json& value);
RecordRead<DebugThread> read_debug_thread(const nlohmann::json& value);
RecordRead<ModulesResponse> read_modules_response(const nlohmann::json& value);
RecordRead<DebugModule> read_debug_module(const nlohmann::json& value);
RecordRead<SetBreakpointsResponse> read_set_breakpoints_response(const nlohmann::json& value);
RecordRead<ResolvedBreakpoint> read_resolved_breakpoint(const nlohmann::json& value);

}  // namespace nembra::core
