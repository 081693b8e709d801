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
