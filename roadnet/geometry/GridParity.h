#pragma once

#include "roadnet/geometry/BoxGrid.h"

#include <OgreVector.h>

#include <vector>

/// Even-odd tests of many ground points against one closed outline through
/// a uniform grid of about as many cells as the outline has edges: every
/// cell knows whether a point near its middle (its centre) lies inside
/// (rayCrossesEdge over every edge), and a point's answer follows from the
/// edges of its own cell that cross the way from that centre to it. Made for long outlines that wind
/// back and forth, a tree-like block's, where every horizontal band of
/// CrossingBands would hold a long row of edges. A point on an edge, or on
/// a line through the centre and a corner, may be taken either way.
class GridParity
{
public:
    /// Files the outline's ground edges (x, z; the last point joins the
    /// first). Points that are not finite make an outline that holds nothing.
    void assign(const std::vector<Ogre::Vector3>& outline);
    /// Whether p lies inside the outline (even-odd).
    bool contains(const Ogre::Vector2& p) const;

private:
    struct Edge
    {
        Ogre::Vector2 a;
        Ogre::Vector2 b;
    };

    /// Whether each cell's centre lies inside.
    void findCentres();

    std::vector<Edge> edges;
    BoxGrid grid;
    /// Each cell's centre, and whether it lies inside.
    std::vector<Ogre::Vector2> centres;
    std::vector<bool> centreInside;
};
