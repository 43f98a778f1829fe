// Feeds the input to the debug adapter's framing reader in pieces whose sizes come from the
// first byte, and reads every message as each reply record. Every outcome must be a message,
// the end, or an error with a text; a message must be writable again; a record reader either
// gives its record or a description. Announced lengths above the limit fail before anything
// of that size is allocated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/src/dap/reply_records.hpp"
#include "core/src/dap/transport.hpp"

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
    if (size == 0) return 0;
    size_t piece = data[0] % 64 + 1;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    nembra::core::DapMessageReader reader;
    auto drain = [&] {
        while (auto outcome = reader.read_dap_message()) {
            if (auto* message = std::get_if<nlohmann::json>(&*outcome)) {
                (void)nembra::core::encode_dap_message(*message);
                read_records(*message);
            }
            if (auto* error = std::get_if<nembra::platform::IoError>(&*outcome))
                if (error->text().empty()) __builtin_trap();
        }
    };
    for (size_t at = 0; at < input.size(); at += piece) {
        reader.feed(input.substr(at, piece));
        drain();
    }
    reader.feed_end();
    drain();
    return 0;
}
