#pragma once

#include <cstddef>

/// The size of a huge page on the platforms we build for.
constexpr std::size_t HUGE_PAGE_BYTES = std::size_t(2) << 20;

/// Asks the system to back the whole huge pages within [memory, memory +
/// bytes) with huge pages when they are first touched: a large buffer that is
/// written once is then faulted in once per 2 MB instead of once per 4 KB. A
/// hint only: memory the system cannot treat so (not anonymous, or huge pages
/// off) is left as it is.
void adviseHugePages(void* memory, std::size_t bytes);

/// Maps bytes (a whole number of huge pages) of fresh anonymous memory
/// aligned to a huge page and advised onto huge pages; throws
/// std::bad_alloc when the system refuses. Outside the heap: a large scratch
/// store kept for reuse does not hold the allocator's books.
void* mapHugePages(std::size_t bytes);

/// Unmaps memory mapped by mapHugePages.
void unmapHugePages(void* memory, std::size_t bytes);

/// Lets the system take back the whole pages within [memory, memory + bytes)
/// whenever it needs memory, without unmapping them: until it does, the pages
/// stay ours and writing to them again costs no page fault. Their contents
/// are undefined afterwards. A hint only: where the system has no such
/// advice, nothing changes.
void lendToSystem(void* memory, std::size_t bytes);
