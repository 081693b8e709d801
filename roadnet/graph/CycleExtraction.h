#pragma once

#include "roadnet/graph/RoadGraph.h"

#include <vector>

namespace Ogre
{
class ManualObject;
}
class WorkMeter;

/// Nodes in walking order: a cycle, a face or a filament.
using NodeList = std::vector<NodeInterface*>;
using NodeLists = std::vector<NodeList>;
using VertexList = std::vector<RoadGraph::Vertex>;
/// Roads in walking order: those of a face, from each node to the next.
using RoadList = std::vector<RoadInterface*>;

// Turn rules. For the walk from prev to cur they pick, among the neighbours
// of cur other than prev (in out-edge order, the first of equal directions
// kept), the one of the sharpest turn; false when cur has no other neighbour.

/// The neighbour of the leftmost turn.
bool getCounterClockwiseMost(const RoadGraph& graph, RoadGraph::Vertex prev, RoadGraph::Vertex cur,
    RoadGraph::Vertex& out);
/// The neighbour of the rightmost turn.
bool getClockwiseMost(const RoadGraph& graph, RoadGraph::Vertex prev, RoadGraph::Vertex cur,
    RoadGraph::Vertex& out);
/// The clockwise-most neighbour of v for a walk arriving along -z.
bool getStartClockwiseMost(const RoadGraph& graph, RoadGraph::Vertex v, RoadGraph::Vertex& out);

// Face walks. A walk leaves p0 towards p1 and turns counter-clockwise-most
// (clockwise-most) at every vertex, turning back at dead ends, until it is
// about to leave p0 towards p1 again. out runs from p1 to p0; a dead end b
// reached from a shows as a, b, a. False, with out holding the vertices
// walked, when the walk cannot go on or does not come back (degenerate
// geometry: roads overlapping in one direction).

bool walkCycle(const RoadGraph& graph, RoadGraph::Vertex p0, RoadGraph::Vertex p1, VertexList& out);
bool walkCycleClockwise(const RoadGraph& graph, RoadGraph::Vertex p0, RoadGraph::Vertex p1,
    VertexList& out);
/// The clockwise walk around the outside of the network from p0, which must
/// be a leftmost vertex; empty when p0 has no road.
VertexList walkOuterBoundary(const RoadGraph& graph, RoadGraph::Vertex p0);

/// The vertices of graph ordered by ground x, then by ground z (world z);
/// vertices at the same point keep their order in the graph. Both
/// extractions take their start vertices in this order, so a start vertex
/// has no neighbour left of it or straight below it.
VertexList sortVerticesByXThenZ(const RoadGraph& graph);

/// Splits the network into minimal cycles and filaments (dead-end chains),
/// appending them to the outputs. Sets the cycle-edge flag of exactly the
/// roads of the cycles found. The graph itself is left untouched.
void extractPrimitives(const RoadGraph& graph, NodeLists& filaments, NodeLists& cycles);

/// Appends every face of the network but the outer one to cycles, in walking
/// order; every face appended runs counter-clockwise (faceOrientation not
/// negative). With debug, draws the outer walk into it as lines. Stops after
/// maxCycles walks, or after passLimit(graph) passes with the log line
/// "Primitive Infinitum" (a network that does not shrink, such as a lone
/// road); a sound network never reaches that. The graph itself is left
/// untouched.
///
/// Faces it cannot vouch for are left out, each kind logged once: a walk
/// running clockwise (around the outside of the network, or of a part of it,
/// from a start on a dead-end chain outside every face; the roads it walks
/// both ways go, the others stay for the faces on their other side), and,
/// on a network whose roads cross (crossingRoads), every face with a node at
/// which a crossing road ends; the faces are walked on the network without
/// its crossing roads.
///
/// With cycleRoads, appends to it for every face appended the roads of its
/// steps: the k-th from the k-th node to the next, the last back to the
/// first.
///
/// With meter, the search for crossing roads takes from it what it visits
/// (crossingRoads); once the meter refuses, no face is appended.
void extractCycles(const RoadGraph& graph, NodeLists& cycles, Ogre::ManualObject* debug,
    unsigned maxCycles, std::vector<RoadList>* cycleRoads = nullptr, WorkMeter* meter = nullptr);

/// The larger of 10000 and twice the number of vertices and roads: a bound
/// on the passes of extractCycles that grows with the network and that a
/// sound network never reaches. As maxCycles it lets every face of a sound
/// network out.
unsigned passLimit(const RoadGraph& graph);

/// The orientation of the ground polygon through the face's nodes: 1
/// counter-clockwise (x to the right, z up: a bounded face of a walk),
/// -1 clockwise, 0 without area (a walk along a tree, or an empty face).
int faceOrientation(const NodeList& face);
