/*
 * Checks how JSON bodies from a debug adapter are read into records, and the exact words of the
 * fault when one cannot be. Good bodies are compared with whole records, so a member that is
 * dropped or defaulted shows in the result. Bad ones go through a helper that turns the read into
 * text, which is compared with the expected message. No adapter runs: the readers are given parsed
 * JSON directly.
 */
#include <gtest/gtest.h>

#include "core/src/dap/reply_records.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// A successful read gives "(read)", so a body accepted by mistake fails the comparison with a
// clear text instead of asking a good result for its error.
template <typename R>
std::string fault(const RecordRead<R>& read) {
    return read ? "(read)" : read.error();
}

TEST(DapReplyRecords, StackTraceBodiesAndTheirFaults) {
    // A missing list and an empty one read as the same record.
    EXPECT_EQ(read_stack_trace_response(json::object()).value(), StackTraceResponse{});
    EXPECT_EQ(read_stack_trace_response(json{{"stackFrames", json::array()}}).value(), StackTraceResponse{});

    // The first id is negative, which is allowed because ids are signed. The next frames tell a
    // null source, read as none, from an empty object, read as a source with nothing filled in.
    // Members without a field in the record, such as presentationHint and sourceReference, are
    // passed over.
    auto frames = read_stack_trace_response(json::parse(R"({"stackFrames":[
        {"id":-1,"name":"main","line":3,"column":1,"presentationHint":"normal"},
        {"id":2,"name":"f","source":null,"line":1,"column":0},
        {"id":3,"name":"g","source":{},"line":1,"column":0},
        {"id":4,"name":"h","source":{"name":"a.py","path":"/w/a.py","sourceReference":0},"line":9,"column":2}],
        "totalFrames":4})"));
    ASSERT_TRUE(frames) << frames.error();
    ASSERT_EQ(frames->stackFrames.size(), 4u);
    EXPECT_EQ(frames->stackFrames[0], (DebugStackFrame{-1, "main", std::nullopt, 3, 1}));
    EXPECT_EQ(frames->stackFrames[1].source, std::nullopt);
    EXPECT_EQ(frames->stackFrames[2].source, DebugSource{});
    EXPECT_EQ(frames->stackFrames[3].source, (DebugSource{"a.py", "/w/a.py"}));

    // Lines and columns are unsigned, so -1 is a bad value, while 1.5 is a bad type. The id
    // 9223372036854775808 is 2^63, one more than the largest signed 64-bit number. A frame may
    // also be an array read by position, but then needs its five elements. In the last row the
    // source [] raises no fault, so the error comes from the second frame, 5.
    struct Case {
        const char* body;
        const char* fault;
    } cases[] = {
        {"null", "invalid type: null, expected struct StackTraceResponse"},
        {R"({"stackFrames":null})", "invalid type: null, expected a sequence"},
        {R"({"stackFrames":[{"id":1,"name":"m","line":-1,"column":0}]})", "invalid value: integer `-1`, expected u64"},
        {R"({"stackFrames":[{"id":1,"name":"m","line":1.5,"column":0}]})",
         "invalid type: floating point `1.5`, expected u64"},
        {R"({"stackFrames":[{"id":1,"name":"m","line":1}]})", "missing field `column`"},
        {R"({"stackFrames":[{"id":9223372036854775808,"name":"m","line":1,"column":1}]})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"stackFrames":[{"id":1,"name":7,"line":1,"column":1}]})", "invalid type: integer `7`, expected a string"},
        // Of two faulty members the first in name order is reported.
        {R"({"stackFrames":[{"line":"x","id":"y","name":"m","column":1}]})",
         "invalid type: string \"y\", expected i64"},
        {R"({"stackFrames":[[1,"m",null,1]]})", "invalid length 4, expected struct DebugStackFrame with 5 elements"},
        {R"({"stackFrames":[{"id":1,"name":"m","line":1,"column":1,"source":[]}, 5]})",
         "invalid type: integer `5`, expected struct DebugStackFrame"},
    };
    for (const Case& c : cases) EXPECT_EQ(fault(read_stack_trace_response(json::parse(c.body))), c.fault) << c.body;
}

TEST(DapReplyRecords, ScopesVariablesThreadsModulesAndBreakpoints) {
    auto scopes = read_scopes_response(json::parse(R"({"scopes":[{"name":"Locals","variablesReference":5}]})"));
    ASSERT_TRUE(scopes);
    // The absent expensive flag becomes false, but a null one, as in the next body, is a fault.
    EXPECT_EQ(scopes->scopes.at(0), (RawScope{"Locals", 5, false}));
    EXPECT_EQ(fault(read_scopes_response(json::parse(R"({"scopes":[{"name":"L","variablesReference":5,"expensive":null}]})"))),
              "invalid type: null, expected a boolean");

    auto vars = read_variables_response(json::parse(R"({"variables":[{"name":"x","value":"1","type":null}]})"));
    ASSERT_TRUE(vars);
    // A null type reads as none, and the missing variablesReference becomes 0. The value has no
    // such default: leaving it out is a fault.
    EXPECT_EQ(vars->variables.at(0), (DebugVariable{"x", "1", std::nullopt, 0, {}, false, false}));
    EXPECT_EQ(fault(read_variables_response(json::parse(R"({"variables":[{"name":"x"}]})"))), "missing field `value`");

    EXPECT_EQ(read_debug_thread(json::parse(R"([1,"main"])")).value(), (DebugThread{1, "main"}));
    // Arrays that are too short and too long have differently worded faults: one element for two
    // fields names the record, three do not.
    EXPECT_EQ(fault(read_debug_thread(json::parse("[1]"))), "invalid length 1, expected struct DebugThread with 2 elements");
    EXPECT_EQ(fault(read_debug_thread(json::parse(R"([1,"main",3])"))), "invalid length 3, expected fewer elements in array");
    EXPECT_EQ(read_threads_response(json::parse(R"({"threads":[{"id":1,"name":"MainThread"}]})")).value().threads.size(), 1u);

    auto modules = read_modules_response(json::parse(R"({"modules":[{"id":7,"name":"libc.so"}],"totalModules":null})"));
    ASSERT_TRUE(modules);
    // The module's id is not kept, so the record starts with the name.
    EXPECT_EQ(modules->modules.at(0), (DebugModule{"libc.so", {}, {}, {}, {}}));
    EXPECT_EQ(modules->totalModules, std::nullopt);
    // The module list may be left out, but a module that is present must have a name.
    EXPECT_EQ(read_modules_response(json::parse(R"({"totalModules":3})")).value().totalModules, 3u);
    EXPECT_EQ(fault(read_modules_response(json::parse(R"({"modules":[{"id":7}]})"))), "missing field `name`");

    // No member of a breakpoint is required, so an empty object and an empty array both give the
    // default record.
    for (const char* empty : {"{}", "[]"})
        EXPECT_EQ(read_resolved_breakpoint(json::parse(empty)).value(), ResolvedBreakpoint{}) << empty;
    auto resolved = read_set_breakpoints_response(
        json::parse(R"({"breakpoints":[{"verified":true,"line":12,"id":1},{"verified":false,"message":"no code"}]})"));
    ASSERT_TRUE(resolved);
    // The id is dropped, and a missing line or message stays empty rather than becoming 0 or an
    // empty text.
    EXPECT_EQ(resolved->breakpoints.at(0), (ResolvedBreakpoint{true, 12u, std::nullopt}));
    EXPECT_EQ(resolved->breakpoints.at(1), (ResolvedBreakpoint{false, std::nullopt, "no code"}));
}

}  // namespace
}  // namespace nembra::core
