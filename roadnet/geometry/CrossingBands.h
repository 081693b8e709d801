#pragma once

#include <OgreVector.h>

#include <cstdint>
#include <vector>

/// Even-odd tests of ground points against a fixed set of edges, through
/// horizontal bands: each band lists the edges whose height range (ground z)
/// meets it, so a test reads the few edges of the point's band instead of
/// them all. The answer is exactly that of rayCrossesEdge over every edge:
/// an edge left out of the band cannot span the point's height, and the
/// edges are tested with their ends in the order they were given.
class CrossingBands
{
public:
    /// Forgets every edge; the storage is kept for the next set.
    void clear();
    /// Adds the edge from a to b; the bands are to be filed again.
    void addEdge(const Ogre::Vector2& a, const Ogre::Vector2& b);
    /// Files the edges added since the last clear into bands.
    void file();
    /// Whether the edges were filed since the last change.
    bool isFiled() const { return filed; }
    /// Whether the ray from p towards +x crosses an odd number of the edges
    /// (rayCrossesEdge). The edges must be filed.
    bool parity(const Ogre::Vector2& p) const;

private:
    struct Edge
    {
        Ogre::Vector2 a;
        Ogre::Vector2 b;
    };

    /// The band of height y, which must lie between low and high.
    size_t bandOf(Ogre::Real y) const;
    /// The number of band entries the edges take with count bands.
    size_t entriesWith(size_t count);

    bool filed = false;
    std::vector<Edge> edges;
    /// Edges with an end that is not finite: tested for every point.
    std::vector<Edge> loose;
    /// The height range of the finite edges.
    Ogre::Real low = 0;
    Ogre::Real high = 0;
    double bandsPerUnit = 0;
    size_t bandCount = 0;
    /// Band k's edges are entries[first[k]] up to entries[first[k + 1]].
    std::vector<std::uint32_t> first;
    std::vector<Edge> entries;
};
