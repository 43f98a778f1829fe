#pragma once
// What a test asks of the system that this system has no faithful way to do: the call says so
// with kind Unsupported and the reason, and the test skips with that reason.

#include <gtest/gtest.h>

#include <string>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

inline IoError unsupported(std::string why) { return IoError::custom(IoErrorKind::Unsupported, std::move(why)); }

inline bool is_unsupported(const IoError& error) {
    return error.kind == IoErrorKind::Unsupported && error.os_code == 0;
}

}  // namespace nembra::platform::test_support

// Asserts that `expr` (a std::expected holding an IoError) succeeded; where this system cannot
// do it at all, skips the test with the reason instead.
#define NEMBRA_ASSERT_OR_SKIP(expr)                                                                      \
    do {                                                                                                 \
        const auto& nembra_result_ = (expr);                                                             \
        if (!nembra_result_ && ::nembra::platform::test_support::is_unsupported(nembra_result_.error())) \
            GTEST_SKIP() << nembra_result_.error().message;                                              \
        ASSERT_TRUE(nembra_result_) << nembra_result_.error().message;                                   \
    } while (0)
