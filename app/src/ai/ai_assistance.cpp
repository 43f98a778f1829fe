#include "app/src/ai/ai_assistance.hpp"

namespace nembra::app {}  // namespace nembra::app
