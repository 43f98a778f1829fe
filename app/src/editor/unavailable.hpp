#pragma once
// The one wording for a request whose service is not part of the editor yet: the request is
// refused on the status line and nothing changes, so no surface or command ever seems to have
// run when it has not.

#include <string>
#include <string_view>

namespace nembra::app {

// "E: " followed by what was asked for and " is not available in this build".
std::string unavailable_feature_message(std::string_view what);

}  // namespace nembra::app
