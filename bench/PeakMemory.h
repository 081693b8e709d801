#pragma once

// The highest resident memory of a benchmark's process, and how to forget it.

#include <sys/resource.h>

#include <fstream>

namespace bench
{
/// The highest resident memory of the process so far, in megabytes.
inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

/// Forgets the highest resident memory so far: peakMegabytes then reads
/// the highest from now on. Where the system does not allow it, the peak
/// stays that of the whole run.
inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
} // namespace bench
