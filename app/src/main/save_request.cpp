#include "app/src/main/input_dispatch.hpp"

namespace nembra::app {

// The save path takes the request from here; until it is wired in nothing is written, and the
// buffer keeps its changes and its modified flag.
std::string request_save(RunLoopState&, const SaveRequest&) { return "E: saving is not available yet"; }

}  // namespace nembra::app
