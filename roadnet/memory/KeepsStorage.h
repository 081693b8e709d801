#pragma once

#include <cstddef>

/// Whether scratch storage with room for capacity items, of which the last
/// use filled used, stays for the next use: always when it holds at most
/// kept items; beyond that, while each use fills at least an eighth of it.
/// A cell made again then fills its large scratch lists without faulting
/// their pages in anew, and the storage a rare huge use left goes at the
/// first much smaller use instead of being held for good. The memory kept
/// for reuse as a whole: roadnet/memory/KeptMemory.h.
inline bool keepsStorage(std::size_t capacity, std::size_t used, std::size_t kept)
{
    return capacity <= kept || used >= capacity / 8;
}
