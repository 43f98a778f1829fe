/*
 * Puts the name of the requested feature into one fixed error sentence.
 */
#include "app/src/editor/unavailable.hpp"

#include <fmt/format.h>

namespace nembra::app {

std::string unavailable_feature_message(std::string_view what) {
    return fmt::format("E: {} is not available in this build", what);
}

}  // namespace nembra::app
