#pragma once
// What both systems' run_helper.cpp share beyond the public interface.

#include <cstddef>
#include <expected>

#include "platform/src/io_error.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::platform {

// The child a helper request runs.
ChildSpec helper_spec(const HelperRequest& request);

// Reads one pass of each pipe said to be ready into `result`, counting stdout's bytes in
// `output_total`; an error once stdout has gone over the request's bound.
std::expected<void, IoError> drain_helper_output(ChildProcess& child, const HelperRequest& request,
                                                 HelperResult& result, std::size_t& output_total, bool out_ready,
                                                 bool err_ready);

// The error of a helper that wrote more than the request allows, naming it as the system
// shows paths. Each system's run_helper.cpp defines it.
IoError output_too_large(const HelperRequest& request);

}  // namespace nembra::platform
