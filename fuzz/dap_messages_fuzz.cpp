// The debug adapter's framing reader, and every message read as each reply record: a message
// must be writable again, and a record reader either gives its record or a description. Announced lengths above the limit fail before anything
// of that size is allocated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/src/dap/reply_records.hpp"
#include "core/src/dap/transport.hpp"
#include "fuzz/framing_fuzz.hpp"

namespace {

template <typename R>
void check(const nembra::core::RecordRead<R>& read) {
    if (!read && read.error().empty()) __builtin_trap();
}

void read_records(const nlohmann::json& body) {
    using namespace nembra::core;
    check(read_stack_trace_response(body));
    check(read_scopes_response(body));
    check(read_variables_response(body));
    check(read_threads_response(body));
    check(read_modules_response(body));
    check(read_set_breakpoints_response(body));
    if (body.is_object() && body.contains("body")) read_records(body["body"]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nembra::core::DapMessageReader reader;
    fuzz_frames(reader, &nembra::core::DapMessageReader::read_dap_message, data, size,
                [](const nlohmann::json& message) {
                    (void)nembra::core::encode_dap_message(message);
                    read_records(message);
                });
    return 0;
}
