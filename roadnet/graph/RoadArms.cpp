/*
 * Lays out each vertex's arms contiguously by counting sort. It counts arms per vertex,
 * prefix-sums the counts into starts, places each road's arms, then sorts each range by neighbour.
 */
#include "roadnet/graph/RoadArms.h"

#include <algorithm>

void buildRoadArms(std::size_t count, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ends,
                   std::vector<std::size_t>& first, std::vector<RoadArm>& arms)
{
    first.assign(count + 1, 0);
    for (const auto& [a, b] : ends)
    {
        // Counts go one slot ahead so the prefix sum yields starts: ends (0,1),(1,2) with count 3
        // give [0,1,2,1], then [0,1,3,4].
        ++first[a + 1];
        if (a != b)
            ++first[b + 1];
    }
    for (std::size_t v = 0; v < count; ++v)
        first[v + 1] += first[v];
    arms.resize(first[count]);
    // The next free slot of each vertex, starting at the start of its range.
    std::vector<std::size_t> filled(first.begin(), first.end() - 1);
    for (std::uint32_t r = 0; r < ends.size(); ++r)
    {
        const auto [a, b] = ends[r];
        arms[filled[a]++] = RoadArm{b, r};
        if (a != b)
            arms[filled[b]++] = RoadArm{a, r};
    }
    // A vertex has no two roads to one neighbour: the order is the
    // neighbours' alone.
    for (std::size_t v = 0; v < count; ++v)
        std::sort(arms.begin() + std::ptrdiff_t(first[v]), arms.begin() + std::ptrdiff_t(first[v + 1]),
                  [](const RoadArm& x, const RoadArm& y) { return x.to < y.to; });
}
