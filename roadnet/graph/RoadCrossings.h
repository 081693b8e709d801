#pragma once

#include "roadnet/graph/RoadGraph.h"

#include <unordered_set>
#include <vector>

class WorkMeter;

/// Identity of a road of a graph: the address of its edge's road slot, the
/// same from either end.
using RoadSlot = const RoadInterface* const*;

/// Whether the ground segments p-q and a-b share a point, ends included, or
/// run along one line over a stretch longer than a point. Meant for segments
/// that share no end node; a segment of zero length meets nothing.
bool segmentsMeet(const Ogre::Vector2& p, const Ogre::Vector2& q, const Ogre::Vector2& a,
    const Ogre::Vector2& b);

/// Whether a new road from `from` to the ground point end would cross one of
/// roads anywhere but at its own ends: roads attached to from or to
/// endVertex (the node the road ends at, null_vertex() when it ends on a
/// road) are left out, and so is the road numbered ending (the road it ends
/// on, null when none). roads must hold every road of graph whose box meets
/// the box of the new road, as a nearby-road query gives them: their ends'
/// positions are read from them.
bool newRoadCrosses(const RoadGraph& graph, RoadGraph::Vertex from, RoadGraph::Vertex endVertex,
    const Ogre::Vector2& end, RoadSlot ending, const std::vector<NearbyRoad>& roads);

/// The roads of graph that meet another road anywhere but at an end node
/// both share, each once. Empty for a planar network.
std::unordered_set<RoadSlot> crossingRoads(const RoadGraph& graph);
/// crossingRoads into out, taking from meter, after each road's search for
/// the roads near it, what the search visited (RoadGraph::collectNearbyRoads):
/// false, out holding the roads found so far, once the meter refuses.
bool crossingRoads(const RoadGraph& graph, WorkMeter* meter, std::unordered_set<RoadSlot>& out);
