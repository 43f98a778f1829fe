/*
 * Asks the C runtime to give unused heap memory back to Windows.
 */
#include <malloc.h>

#include "platform/src/free_memory.hpp"

namespace nembra::platform {

void return_free_memory() noexcept { ::_heapmin(); }

}  // namespace nembra::platform
