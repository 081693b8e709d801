/*
 * Rounds the range inward to whole system pages and marks them MADV_FREE; a range that holds no
 * whole page lends nothing.
 */
#include "roadnet/scene/LendToSystem.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void lendToSystem(void* memory, std::size_t bytes)
{
#ifdef MADV_FREE
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + bytes) / page * page;
    // A refusal leaves the pages held, as without the advice.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_FREE);
#else
    (void)memory;
    (void)bytes;
#endif
}
