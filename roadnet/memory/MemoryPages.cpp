/*
 * Wraps mmap, munmap and madvise behind the page helpers. Advice is narrowed to the whole pages
 * inside a range, and huge-page mappings are mapped long and trimmed to a huge-page boundary.
 * Without MADV_HUGEPAGE or MADV_FREE the advice calls do nothing.
 */
#include "roadnet/memory/MemoryPages.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace
{
/// Gives advice on the whole pages of pageBytes within [memory, memory +
/// bytes). A refusal changes nothing but the speed of later touches.
void adviseWholePages(void* memory, std::size_t bytes, std::uintptr_t pageBytes, int advice)
{
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(memory);
    // Start rounds up and end rounds down: 4096-byte pages, memory at 100 for 10000 bytes, give
    // first 4096 and last 8192.
    const std::uintptr_t first = (begin + pageBytes - 1) / pageBytes * pageBytes;
    const std::uintptr_t last = (begin + bytes) / pageBytes * pageBytes;
    // A range holding no whole page gets no advice.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, advice);
}
} // namespace

void adviseHugePages(void* memory, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    adviseWholePages(memory, bytes, HUGE_PAGE_BYTES, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)bytes;
#endif
}

void lendToSystem(void* memory, std::size_t bytes)
{
#ifdef MADV_FREE
    // The small page size is read at run time.
    adviseWholePages(memory, bytes, std::uintptr_t(sysconf(_SC_PAGESIZE)), MADV_FREE);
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
    const std::uintptr_t aligned = (begin + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
    // Unmapping the head and the tail leaves exactly [aligned, aligned + bytes) mapped.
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
    // bytes must be the size given to mapHugePages.
    munmap(memory, bytes);
}
