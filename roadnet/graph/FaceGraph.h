#pragma once

#include "roadnet/graph/RoadArms.h"
#include "roadnet/graph/RoadCrossings.h"
#include "roadnet/graph/RoadGraph.h"

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

class NodeInterface;
class RoadInterface;

/// A compact copy of a road graph that a face extraction takes apart, read
/// by the walks of TurnWalk.h.
///
/// Vertices are numbered in the graph's vertex order (the order of
/// insertion), roads in its edge order; a vertex's neighbours come in the
/// graph's out-edge order, and its ground position is read once. A vertex's
/// roads lie side by side with those of the vertices numbered next to it,
/// so a walk reads a few arrays instead of the nodes and the graph's lists.
/// Roads from a node to itself and the roads given as left out are not
/// copied. Roads and vertices only ever go.
class FaceGraph
{
public:
    using Vertex = std::uint32_t;
    using Road = std::uint32_t;
    static constexpr Road noRoad = ~Road(0);

    FaceGraph(const RoadGraph& graph, const std::unordered_set<RoadSlot>& leftOut);

    // What a walk reads.

    static Vertex none() { return ~Vertex(0); }
    Ogre::Vector2 position(Vertex v) const { return positions[v]; }
    std::size_t degree(Vertex v) const { return degrees[v]; }
    /// The roads the copy has now.
    std::size_t roadCount() const { return roads; }
    template <class F>
    void forEachNeighbour(Vertex v, F f) const
    {
        for (const RoadArm* arm = armsOf(v); arm != armsOf(v) + degrees[v]; ++arm)
            f(arm->to);
    }

    NodeInterface* node(Vertex v) const { return nodes[v]; }
    /// What the graph's edge of the road carries.
    RoadInterface* roadOf(Road road) const { return roadObjects[road]; }
    /// Roads are numbered below this from 0, for the life of the copy.
    std::size_t roadNumbers() const { return roadNumberCount; }
    /// The number of the road from a to b; noRoad when they are not joined.
    Road road(Vertex a, Vertex b) const;
    /// Takes the road from a to b out, if they are joined.
    void removeRoad(Vertex a, Vertex b);

    // The vertices from left to right (ground x, then z, the graph's order
    // among equals), as an extraction takes its starts.

    bool empty() const { return next == sorted.size(); }
    /// The leftmost vertex not taken out.
    Vertex first() const { return sorted[next]; }
    /// The leftmost vertex that has a road; none() when none has.
    Vertex firstWithRoad() const;
    /// Takes the vertex out with its roads; its degree is 0 from then on.
    void removeVertex(Vertex v);

private:
    const RoadArm* armsOf(Vertex v) const { return arms.data() + firstArm[v]; }
    RoadArm* armsOf(Vertex v) { return arms.data() + firstArm[v]; }
    void dropArm(Vertex from, Vertex to);
    void sortByPosition();

    std::vector<Ogre::Vector2> positions;
    std::vector<NodeInterface*> nodes;
    std::vector<RoadInterface*> roadObjects;
    /// Vertex v's arms are degrees[v] arms from firstArm[v] on (as many as
    /// up to firstArm[v + 1] at first).
    std::vector<std::size_t> firstArm;
    std::vector<std::uint32_t> degrees;
    std::vector<RoadArm> arms;
    std::size_t roads = 0;
    std::size_t roadNumberCount = 0;
    std::vector<bool> removed;
    std::vector<Vertex> sorted;
    /// sorted[next] is the first vertex not taken out.
    std::size_t next = 0;
};
