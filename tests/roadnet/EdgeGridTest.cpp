#include "roadnet/graph/EdgeGrid.h"
#include "tests/roadnet/TestNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <random>

using Ogre::Real;
using Ogre::Vector2;
using Vertex = RoadGraph::Vertex;
using Edge = RoadGraph::Edge;

/// The same position, a coordinate that is not a number matching one that is
/// not either.
bool samePosition(const Vector2& p, const Vector2& q)
{
    const auto same = [](Real x, Real y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return same(p.x, q.x) && same(p.y, q.y);
}

bool operator==(const NearbyRoad& r, const NearbyRoad& s)
{
    return r.edge == s.edge && samePosition(r.a, s.a) && samePosition(r.b, s.b)
        && r.sourceNumber == s.sourceNumber && r.targetNumber == s.targetNumber && r.primary == s.primary;
}

bool operator==(const NearbyVertex& v, const NearbyVertex& w)
{
    return v.vertex == w.vertex && v.number == w.number && samePosition(v.position, w.position);
}

namespace
{
/// What collectNearby or scanNearby found.
struct Nearby
{
    std::vector<NearbyRoad> secondaryRoads, primaryRoads;
    std::vector<NearbyVertex> secondaryVertices, primaryVertices;

    bool operator==(const Nearby& other) const
    {
        return secondaryRoads == other.secondaryRoads && primaryRoads == other.primaryRoads
            && secondaryVertices == other.secondaryVertices && primaryVertices == other.primaryVertices;
    }
};

std::ostream& operator<<(std::ostream& out, const Nearby& nearby)
{
    return out << nearby.secondaryRoads.size() << " secondary and " << nearby.primaryRoads.size()
               << " primary roads, " << nearby.secondaryVertices.size() << " and "
               << nearby.primaryVertices.size() << " vertices";
}

Nearby collected(const RoadGraph& graph, const Vector2& a, const Vector2& b, Real radius)
{
    Nearby found;
    RoadGraph::collectNearby(graph, a, b, radius, found.secondaryRoads, found.primaryRoads,
        found.secondaryVertices, found.primaryVertices);
    return found;
}

Nearby scanned(const RoadGraph& graph, const Vector2& a, const Vector2& b, Real radius)
{
    Nearby found;
    RoadGraph::scanNearby(graph, a, b, radius, found.secondaryRoads, found.primaryRoads,
        found.secondaryVertices, found.primaryVertices);
    return found;
}

/// The roads of both kinds that nearby holds, in the graph's edge-list order.
std::vector<NearbyRoad> inEdgeListOrder(const RoadGraph& graph, const Nearby& nearby)
{
    const auto held = [](const std::vector<NearbyRoad>& roads, const Edge& edge) {
        return std::find_if(roads.begin(), roads.end(), [&edge](const NearbyRoad& road) { return road.edge == edge; });
    };
    std::vector<NearbyRoad> roads;
    for (const Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        for (const std::vector<NearbyRoad>* kind : {&nearby.secondaryRoads, &nearby.primaryRoads})
            if (const auto found = held(*kind, edge); found != kind->end())
                roads.push_back(*found);
    return roads;
}

/// collectNearby finds what a scan of every road finds, and something;
/// collectNearbyRoads the same roads, both kinds in one list.
void expectSameAsScan(const RoadGraph& graph, const Vector2& a, const Vector2& b, Real radius)
{
    const Nearby expected = scanned(graph, a, b, radius);
    EXPECT_EQ(collected(graph, a, b, radius), expected)
        << "segment (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << "), radius " << radius;
    std::vector<NearbyRoad> roads;
    RoadGraph::collectNearbyRoads(graph, a, b, radius, roads);
    EXPECT_EQ(roads, inEdgeListOrder(graph, expected))
        << "roads only, segment (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << "), radius "
        << radius;
}

/// Grows a network the way a city cell does: a ring of primary roads, then
/// secondary roads from random nodes, each query followed by its road;
/// crossings split the crossed road through a node that is placed only after
/// its first road was added. Every query is checked against the scan.
class Growth
{
public:
    explicit Growth(unsigned seed) : random(seed) {}

    void ring(int sides, Real radius)
    {
        std::vector<Vertex> corners;
        for (int i = 0; i < sides; ++i)
        {
            const Real angle = Ogre::Math::TWO_PI * Real(i) / Real(sides);
            corners.push_back(n.node(radius * std::cos(angle), radius * std::sin(angle)));
        }
        for (int i = 0; i < sides; ++i)
            n.primaryRoad(corners[i], corners[(i + 1) % sides]);
    }

    void grow(int steps, Real segment, Real snap)
    {
        std::uniform_real_distribution<Real> unit(0, 1);
        for (int step = 0; step < steps; ++step)
        {
            const Vertex from = randomVertex();
            const Real angle = Ogre::Math::TWO_PI * unit(random);
            const Vector2 target = n.graph[from]->getPosition2D()
                + segment * (0.5f + unit(random)) * Vector2(std::cos(angle), std::sin(angle));
            expectSameAsScan(n.graph, n.graph[from]->getPosition2D(), target, snap);
            if (::testing::Test::HasFailure())
                return;
            const double choice = unit(random);
            if (choice < 0.6)
                n.road(from, n.node(target.x, target.y));
            else if (choice < 0.85)
                split(from);
            else if (choice < 0.95)
                joinAndTakeBack(from);
            else
                n.road(from, randomVertex()); // often a road that is already there
        }
    }

    TestNetwork n;

private:
    Vertex randomVertex()
    {
        std::vector<Vertex> all(boost::vertices(n.graph).first, boost::vertices(n.graph).second);
        return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
    }

    /// A road from `from` to a new node that then moves onto a random road,
    /// which is split there.
    void split(Vertex from)
    {
        std::vector<Edge> roads(boost::edges(n.graph).first, boost::edges(n.graph).second);
        const Edge crossed = roads[std::uniform_int_distribution<std::size_t>(0, roads.size() - 1)(random)];
        const Vertex s = boost::source(crossed, n.graph), t = boost::target(crossed, n.graph);
        if (s == from || t == from)
            return;
        const Vertex x = n.node(0, 0);
        n.road(from, x);
        const Vector2 at = (n.graph[s]->getPosition2D() + n.graph[t]->getPosition2D()) / 2;
        n.graph[x]->setPosition2D(at);
        RoadGraph::removeRoad(n.graph, s, t);
        n.road(s, x);
        n.road(x, t);
    }

    /// A road added and removed again before the next query.
    void joinAndTakeBack(Vertex from)
    {
        const Vertex other = randomVertex();
        if (RoadGraph::hasRoad(n.graph, from, other) || other == from)
            return;
        n.road(from, other);
        RoadGraph::removeRoad(n.graph, from, other);
    }

    std::mt19937 random;
};
}

TEST(EdgeGrid, GrowthFindsWhatAScanOfEveryRoadFinds)
{
    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        SCOPED_TRACE(seed);
        Growth growth(seed);
        growth.ring(24, 300);
        growth.grow(700, 40, 8);
        EXPECT_GT(boost::num_edges(growth.n.graph), 4 * EdgeGrid::minimumRoads);
    }
}

TEST(EdgeGrid, AClearedOrShrunkGraphFindsWhatAScanFinds)
{
    Growth growth(9);
    growth.ring(12, 200);
    growth.grow(300, 30, 5);

    // Vertices leave with their roads, behind the road operations' back.
    std::vector<Vertex> all(boost::vertices(growth.n.graph).first, boost::vertices(growth.n.graph).second);
    for (std::size_t i = 0; i < all.size(); i += 3)
    {
        boost::clear_vertex(all[i], growth.n.graph);
        boost::remove_vertex(all[i], growth.n.graph);
    }
    for (Real x = -200; x <= 200; x += 50)
        expectSameAsScan(growth.n.graph, Vector2(x, -100), Vector2(x + 30, 100), 5);

    growth.n.graph.clear();
    EXPECT_TRUE(collected(growth.n.graph, Vector2(0, 0), Vector2(10, 0), 5) == Nearby());
    growth.ring(30, 100);
    growth.grow(200, 20, 5);
}

TEST(EdgeGrid, DegenerateRoadsAndQueriesFindWhatAScanFinds)
{
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Real inf = std::numeric_limits<Real>::infinity();
    const Real huge = 1e30f;
    TestNetwork n;
    // Enough ordinary roads for the grid, and among them roads with ends
    // that are not finite, huge, coincident or far apart.
    for (int i = 0; i < 100; ++i)
        n.road(n.node(Real(i % 10) * 10, Real(i / 10) * 10), n.node(Real(i % 10) * 10 + 7, Real(i / 10) * 10 + 3));
    n.road(n.node(nan, 5), n.node(20, 20));
    n.road(n.node(inf, 5), n.node(20, 30));
    n.road(n.node(-inf, -inf), n.node(inf, inf));
    n.road(n.node(huge, huge), n.node(huge, -huge));
    n.road(n.node(-huge, 40), n.node(huge, 40));
    n.road(n.node(-3e38f, 0), n.node(3e38f, 1));
    n.road(n.node(33, 33), n.node(33, 33));
    n.road(n.node(0, 0), n.node(1000, 0));

    struct Query
    {
        const char* name;
        Vector2 a, b;
        Real radius;
    };
    const Query queries[] = {
        {"ordinary", {25, 25}, {45, 35}, 5},
        {"touching a road's box exactly", {17, 0}, {17, -10}, 0},
        {"a point", {33, 33}, {33, 33}, 0},
        {"zero radius along a road", {0, 0}, {50, 0}, 0},
        {"negative radius", {25, 25}, {45, 35}, -3},
        {"radius not a number", {25, 25}, {45, 35}, nan},
        {"infinite radius", {25, 25}, {45, 35}, inf},
        {"target not a number", {25, 25}, {nan, 35}, 5},
        {"target at infinity", {25, 25}, {inf, 35}, 5},
        {"huge segment", {-huge, -huge}, {huge, huge}, 5},
        {"far from everything", {1e6f, 1e6f}, {1e6f + 10, 1e6f}, 5},
        {"covering every cell", {-500, -500}, {1500, 1500}, 5},
    };
    for (const Query& q : queries)
    {
        SCOPED_TRACE(q.name);
        expectSameAsScan(n.graph, q.a, q.b, q.radius);
    }
}

TEST(EdgeGrid, RoadsAddedBeyondTheLaidOutOnesFindWhatAScanFinds)
{
    TestNetwork n;
    for (int i = 0; i < 100; ++i)
        n.road(n.node(Real(i % 10) * 10, Real(i / 10) * 10), n.node(Real(i % 10) * 10 + 7, Real(i / 10) * 10 + 3));
    // The first query lays the cells out over these roads.
    expectSameAsScan(n.graph, Vector2(25, 25), Vector2(45, 35), 5);

    // Fewer new roads than there were, so that the cells stay as they are:
    // some far away on every side, some reaching from the laid-out ones out.
    std::vector<std::pair<Vertex, Vertex>> added;
    for (int i = 0; i < 40; ++i)
    {
        const Real x = (i % 2 == 0 ? 1 : -1) * Real(2000 + 10 * i);
        const Real z = (i % 4 < 2 ? 1 : -1) * Real(1000 + 10 * i);
        const Vertex a = n.node(x, z);
        const Vertex b = i % 5 == 0 ? n.node(Real(i), Real(i)) : n.node(x + 8, z + 5);
        n.road(a, b);
        added.emplace_back(a, b);
    }
    const auto expectAllFound = [&n, &added] {
        for (const auto& [a, b] : added)
            expectSameAsScan(n.graph, n.graph[a]->getPosition2D(), n.graph[b]->getPosition2D(), 3);
        expectSameAsScan(n.graph, Vector2(-5000, -5000), Vector2(5000, 5000), 0);
        expectSameAsScan(n.graph, Vector2(10, 10), Vector2(60, 40), 5);
    };
    expectAllFound();

    // Roads leave from the laid-out cells and from the others alike.
    for (std::size_t i = 0; i < added.size(); i += 3)
        RoadGraph::removeRoad(n.graph, added[i].first, added[i].second);
    std::vector<Edge> early(boost::edges(n.graph).first, boost::edges(n.graph).second);
    for (std::size_t i = 0; i < 30; i += 2)
        boost::remove_edge(early[i], n.graph);
    expectAllFound();
}

namespace
{
/// A grid of side x side unit squares from the origin, joined along both
/// axes.
void unitGrid(TestNetwork& n, int side)
{
    std::vector<Vertex> at;
    for (int z = 0; z <= side; ++z)
        for (int x = 0; x <= side; ++x)
            at.push_back(n.node(Real(x), Real(z)));
    const auto index = [side](int x, int z) { return std::size_t(z * (side + 1) + x); };
    for (int z = 0; z <= side; ++z)
        for (int x = 0; x <= side; ++x)
        {
            if (x < side)
                n.road(at[index(x, z)], at[index(x + 1, z)]);
            if (z < side)
                n.road(at[index(x, z)], at[index(x, z + 1)]);
        }
}

/// What collectNearbyRoads visited for the segment a-b with radius, and the
/// roads it found.
std::pair<std::size_t, std::size_t> visitedAndFound(const RoadGraph& graph, const Vector2& a, const Vector2& b,
    Real radius)
{
    std::vector<NearbyRoad> roads;
    std::size_t visited = 0;
    RoadGraph::collectNearbyRoads(graph, a, b, radius, roads, &visited);
    return {visited, roads.size()};
}
}

TEST(EdgeGrid, ASearchCountsWhatItVisitsWhereverItLooks)
{
    // What a search visits is what its time grows with, whether the grid
    // answers from a few cells, from the long roads it keeps out of its
    // cells, or not at all (a box over more cells than there are roads, or a
    // graph too small for a grid): then every road of the graph is tested.
    struct Case
    {
        const char* name;
        std::function<void(TestNetwork&)> build;
        Vector2 a, b;
        Real radius;
        /// The least the search must count.
        std::function<std::size_t(const RoadGraph&)> least;
    };
    const auto found = [](const RoadGraph&) { return std::size_t(1); };
    const auto everyRoad = [](const RoadGraph& graph) { return boost::num_edges(graph); };
    const Case cases[] = {
        {"a short segment among short roads", [](TestNetwork& n) { unitGrid(n, 30); }, {10.2f, 10.5f},
            {10.7f, 10.5f}, 0.1f, found},
        {"a segment across the whole network", [](TestNetwork& n) { unitGrid(n, 30); }, {-5, -5}, {35, 35}, 1,
            everyRoad},
        {"a graph too small for the grid",
            [](TestNetwork& n) {
                for (int i = 0; i < 10; ++i)
                    n.road(n.node(Real(i), 0), n.node(Real(i), 1));
            },
            {0, 0}, {0.5f, 0}, 0.1f, everyRoad},
        {"long roads far from a short segment",
            [](TestNetwork& n) {
                unitGrid(n, 30);
                for (int i = 0; i < 200; ++i)
                    n.road(n.node(-1000, Real(100 + i)), n.node(1000, Real(100 + i)));
            },
            {0.2f, 0.5f}, {0.7f, 0.5f}, 0.1f, [](const RoadGraph&) { return std::size_t(200); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestNetwork n;
        c.build(n);
        const auto [visited, roads] = visitedAndFound(n.graph, c.a, c.b, c.radius);
        EXPECT_GE(visited, roads);
        EXPECT_GE(visited, c.least(n.graph));
        // Counts are added to what the caller counted before.
        std::vector<NearbyRoad> again;
        std::size_t total = visited;
        RoadGraph::collectNearbyRoads(n.graph, c.a, c.b, c.radius, again, &total);
        EXPECT_EQ(total, 2 * visited);
    }
}
