#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstddef>
#include <utility>
#include <vector>

// The turn rules and face walks of the cycle extraction, for any graph that
// offers, for a vertex handle v of type Graph::Vertex: position(v) (its
// ground position), degree(v), forEachNeighbour(v, f) (its neighbours in
// out-edge order), roadCount() (the roads it has now) and none() (a handle
// of no vertex). The road graph and the compact copy a face extraction takes
// apart both walk through these, so that both walk alike.
namespace turnwalk
{
enum class Turn
{
    Clockwise,
    CounterClockwise
};

/// Whether dAdj turns further than dNext, the direction taken so far, in the
/// given sense relative to dCurr, the direction of arrival.
inline bool turnsFurther(Turn turn, const Ogre::Vector2& dCurr, const Ogre::Vector2& dNext,
    const Ogre::Vector2& dAdj)
{
    const bool convex = dNext.crossProduct(dCurr) <= 0;
    const Ogre::Real fromCurr = dCurr.crossProduct(dAdj);
    const Ogre::Real fromNext = dNext.crossProduct(dAdj);
    if (turn == Turn::CounterClockwise)
        return convex ? (fromCurr > 0 && fromNext > 0) : (fromCurr > 0 || fromNext > 0);
    return convex ? (fromCurr < 0 || fromNext < 0) : (fromCurr < 0 && fromNext < 0);
}

/// The neighbour of cur other than prev (none() considers all) that turns
/// most in the given sense from the arrival direction dCurr; the first of
/// equal directions is kept. False when cur has no other neighbour.
template <class Graph>
bool mostTurning(const Graph& graph, typename Graph::Vertex prev, typename Graph::Vertex cur,
    const Ogre::Vector2& dCurr, Turn turn, typename Graph::Vertex& out)
{
    const Ogre::Vector2 at = graph.position(cur);
    bool taken = false;
    Ogre::Vector2 dNext;
    graph.forEachNeighbour(cur, [&](typename Graph::Vertex adj) {
        if (adj == prev)
            return;
        const Ogre::Vector2 dAdj = graph.position(adj) - at;
        if (!taken || turnsFurther(turn, dCurr, dNext, dAdj))
        {
            out = adj;
            dNext = dAdj;
            taken = true;
        }
    });
    return taken;
}

/// mostTurning for the walk arriving at cur from prev.
template <class Graph>
bool mostTurning(const Graph& graph, typename Graph::Vertex prev, typename Graph::Vertex cur, Turn turn,
    typename Graph::Vertex& out)
{
    return mostTurning(graph, prev, cur, graph.position(cur) - graph.position(prev), turn, out);
}

/// The clockwise-most neighbour of v for a walk arriving along -z.
template <class Graph>
bool startClockwiseMost(const Graph& graph, typename Graph::Vertex v, typename Graph::Vertex& out)
{
    return mostTurning(graph, graph.none(), v, Ogre::Vector2(0, -1), Turn::Clockwise, out);
}

/// The walk leaving p0 towards p1 and turning most in the given sense at
/// every vertex, turning back at dead ends, until it is about to leave p0
/// towards p1 again; out runs from p1 to p0. False when it cannot go on or
/// does not come back.
template <class Graph>
bool walk(const Graph& graph, typename Graph::Vertex p0, typename Graph::Vertex p1, Turn turn,
    std::vector<typename Graph::Vertex>& out)
{
    using Vertex = typename Graph::Vertex;
    out.assign(1, p1);
    // A closing walk uses every direction of every road at most once.
    const std::size_t maxSteps = 2 * graph.roadCount();
    Vertex prev = p0;
    Vertex cur = p1;
    for (std::size_t step = 0; step < maxSteps; ++step)
    {
        if (graph.degree(cur) == 1)
        {
            if (cur == p0 && prev == p1)
                return true;
            out.push_back(prev);
            std::swap(prev, cur);
            continue;
        }
        Vertex next;
        if (!mostTurning(graph, prev, cur, turn, next))
            return false;
        if (cur == p0 && next == p1)
            return true;
        out.push_back(next);
        prev = cur;
        cur = next;
    }
    return false;
}

/// Calls f(a, b) for each consecutive pair of the walk, last to first included.
template <class Vertices, class F>
void forEachStep(const Vertices& walk, F f)
{
    for (std::size_t i = 0; i < walk.size(); ++i)
        f(walk[i], walk[(i + 1) % walk.size()]);
}
} // namespace turnwalk
