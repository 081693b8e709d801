/*
 * Maps anonymous memory that starts on a huge-page boundary and advises the system to back it with
 * huge pages. unmapHugePages gives back a region that mapHugePages returned, given the same byte
 * count.
 */
#include "roadnet/scene/HugePages.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

void adviseHugePages(void* memory, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(memory);
    // The start rounds up and the end rounds down to huge pages, so only whole huge pages are
    // advised: a 4 MB range from 1 MB gives first 2 MB and last 4 MB, one huge page.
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

void* mapHugePages(std::size_t bytes)
{
    // Mapped one huge page longer, then trimmed to the aligned part.
    const std::size_t mapped = bytes + HUGE_PAGE_BYTES;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(memory);
    // The extra huge page makes sure an aligned run of bytes fits inside the mapping; the slack
    // before and after it is unmapped.
    const std::uintptr_t aligned = (begin + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
    if (aligned > begin)
        munmap(memory, aligned - begin);
    const std::uintptr_t end = begin + mapped;
    if (end > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    adviseHugePages(reinterpret_cast<void*>(aligned), bytes);
    return reinterpret_cast<void*>(aligned);
}

void unmapHugePages(void* memory, std::size_t bytes)
{
    munmap(memory, bytes);
}
