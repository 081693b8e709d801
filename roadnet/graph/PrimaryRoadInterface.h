#pragma once

#include "roadnet/graph/RoadGraph.h"
#include "roadnet/graph/RoadInterface.h"

#include <vector>

/// A primary road as the road network sees it: a road of the world's road
/// graph, plotted over the terrain as a chain of segments in the plot graph.
/// The 3D view's primary road implements it; whether a road is primary is
/// asked through RoadInterface::asPrimary.
class PrimaryRoadInterface : public RoadInterface
{
public:
    PrimaryRoadInterface* asPrimary() final { return this; }
    const PrimaryRoadInterface* asPrimary() const final { return this; }
    /// Length estimate of the last plot: the ground length of its advance
    /// steps (a sample size each) plus the gap the join closed; not the length
    /// of the plotted polyline. Finite. Cells order their roads by it.
    virtual Ogre::Real getPlottedLength() const = 0;
    /// The world point halfway along the plot's spline (its parameter 0.5).
    virtual Ogre::Vector3 getMidPoint() const = 0;
    /// The plot-graph edges of the current plot, in order from the source
    /// junction to the target junction. Never plots or builds the road.
    virtual std::vector<RoadGraph::Edge>& getSegments() = 0;
};
