#include "roadnet/scene/HugePages.h"

#include <cstdint>

#include <sys/mman.h>

void adviseHugePages(void* memory, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (begin + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
    const std::uintptr_t last = (begin + bytes) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
    // A refusal changes nothing but the speed of the first touch.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)bytes;
#endif
}
