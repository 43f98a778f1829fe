#pragma once
// What has been typed of a text object's name: nothing, i (inner) or a (around). Apart from the
// keys that finish the name, so that the modes' state can hold it without them.

#include <cstdint>

namespace nembra::app {

// After i (inner) or a (around), the next key names the object.
enum class TextObjectPrefix : uint8_t { None, Inner, Around };

}  // namespace nembra::app
