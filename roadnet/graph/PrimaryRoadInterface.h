#pragma once

#include "roadnet/graph/RoadGraph.h"
#include "roadnet/graph/RoadInterface.h"

#include <vector>

/// A primary road as the road network sees it: a road of the world's road
/// graph, plotted over the terrain as a chain of segments in the plot graph.
/// The 3D view's primary road implements it; whether a road is primary is
/// asked by a run-time type test on this class.
class PrimaryRoadInterface : public RoadInterface
{
public:
    /// Length of the plotted polyline.
    virtual Ogre::Real getPlottedLength() const = 0;
    /// The world point halfway along the plotted road.
    virtual Ogre::Vector3 getMidPoint() const = 0;
    /// The plot-graph edges of the plotted polyline, in order; plots the
    /// road first when it is stale.
    virtual std::vector<RoadGraph::Edge>& getSegments() = 0;
};
