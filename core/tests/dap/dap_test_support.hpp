#pragma once
// Shared by the debug-adapter tests: starting an adapter, and waiting for a reply with an upper
// bound (the bound only keeps a broken build from hanging; nothing is timed).

#include <gtest/gtest.h>

#include <string>

#include "core/src/dap/client.hpp"
#include "core/tests/lsp/lsp_test_support.hpp"

namespace nembra::core::testing {

inline std::string fake_adapter() { return built_program("tests/debug_adapters/fake_dap_adapter"); }

template <typename T>
std::expected<T, DapError> reply(PendingDapRequest& request, DapPoll<T> (*poll)(PendingDapRequest&),
                                 std::chrono::seconds bound = std::chrono::seconds(20)) {
    DapPoll<T> got;
    EXPECT_TRUE(eventually([&] { return (got = poll(request)).has_value(); }, bound)) << "no reply to " << request.seq;
    if (!got) return std::unexpected(DapError::transport("(no reply)"));
    return std::move(*got);
}

inline std::expected<nlohmann::json, DapError> value_reply(PendingDapRequest& request) {
    return reply(request, poll_dap_value_reply);
}

}  // namespace nembra::core::testing
