#pragma once
// Hands the heap's free pages back to the system.

namespace nembra::platform {

// Gives back to the system the pages of memory freed but kept by the allocator for later use.
// Worth its cost (a walk over the heap's free chunks) after a large passing allocation, or the
// resident size stays as high as at its peak while nothing uses those pages.
void return_free_memory() noexcept;

}  // namespace nembra::platform
