/*
 * Tests planar cycle extraction on TestNetwork graphs, starting with the turn rules that choose
 * the next vertex at a junction and the walks built from them. It then covers extractPrimitives'
 * minimal cycles and filaments, and extractCycles' faces with their roads, pass limits, work
 * meter, crossing reports and debug lines. The x-then-z vertex order behind both extractions is
 * checked, as are degenerate networks. Results are compared as strings of node names, so both the
 * order of the lists and the order of nodes within each list are checked. Tests that touch Ogre's
 * log or materials first make sure HeadlessEngine exists.
 */
#include "roadnet/graph/CycleExtraction.h"
#include "support/HeadlessEngine.h"
#include "tests/roadnet/LimitedMeter.h"
#include "tests/roadnet/TestNetwork.h"

#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

using Vertex = RoadGraph::Vertex;
using Strings = std::vector<std::string>;

namespace
{
// Maps vertices to their nodes, so walks print with the same names as extracted lists.
std::string names(const TestNetwork& n, const VertexList& vertices)
{
    NodeList nodes;
    for (Vertex v : vertices)
        nodes.push_back(n.graph[v]);
    return TestNetwork::names(nodes);
}

/// A grid of columns x rows unit squares' corners, named "x,z", joined along
/// both axes, added row by row.
void buildGrid(TestNetwork& n, int columns, int rows)
{
    // Vertices are added row by row (z outer, x inner), then roads right and up from each. A grid
    // of c x r corners therefore has (c-1)(r-1) unit faces.
    std::map<std::pair<int, int>, Vertex> at;
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x)
            at[{x, z}] = n.node(x, z, 0, std::to_string(x) + "," + std::to_string(z));
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x)
        {
            if (x + 1 < columns)
                n.road(at[{x, z}], at[{x + 1, z}]);
            if (z + 1 < rows)
                n.road(at[{x, z}], at[{x, z + 1}]);
        }
}

/// Whether the nodes are the four corners of one unit square, in order around it.
bool isUnitSquare(const NodeList& face)
{
    // Exact compares suffice on integer grid corners: four consecutive sides of squared length 1
    // and a diagonal of squared length 2, as in 1,0 1,1 0,1 0,0. A list that visits the corners
    // out of order fails a side or the diagonal.
    if (face.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const Ogre::Vector2 a = face[i]->getPosition2D(), b = face[(i + 1) % 4]->getPosition2D();
        if (a.squaredDistance(b) != 1)
            return false;
    }
    return face[0]->getPosition2D().squaredDistance(face[2]->getPosition2D()) == 2;
}

struct Primitives
{
    Strings filaments;
    Strings cycles;
};

Primitives primitivesOf(const TestNetwork& n)
{
    NodeLists filaments, cycles;
    extractPrimitives(n.graph, filaments, cycles);
    return {TestNetwork::names(filaments), TestNetwork::names(cycles)};
}

// The default of 10000 is the maxCycles most tests pass.
Strings facesOf(const TestNetwork& n, unsigned maxCycles = 10000)
{
    NodeLists faces;
    extractCycles(n.graph, faces, nullptr, maxCycles);
    return TestNetwork::names(faces);
}

/// Collects what is logged while it lives.
class LogCapture : public Ogre::LogListener
{
public:
    // Registering in the constructor and unregistering in the destructor make the object's scope
    // the span of captured messages.
    LogCapture() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogCapture() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
        bool&) override
    {
        lines.push_back(message);
    }
    Strings lines;
};
}

// ---------------------------------------------------------------------------
// Turn rules and walks

TEST(CycleTurns, TurnRulesPickTheSharpestLeftAndRightTurns)
{
    // A centre with five neighbours. Arriving from west, the counterclockwise-most turn is the
    // sharpest left (north) and the clockwise-most is the sharpest right (south). Arriving from
    // east, northEast lies 135 degrees to the right, sharper than north.
    TestNetwork n;
    const Vertex west = n.node(-1, 0), centre = n.node(0, 0), north = n.node(0, 1),
                 east = n.node(1, 0), south = n.node(0, -1), northEast = n.node(1, 1);
    for (Vertex v : {north, east, south, northEast, west})
        n.road(centre, v);

    Vertex out;
    ASSERT_TRUE(getCounterClockwiseMost(n.graph, west, centre, out));
    EXPECT_EQ(out, north);
    ASSERT_TRUE(getClockwiseMost(n.graph, west, centre, out));
    EXPECT_EQ(out, south);
    ASSERT_TRUE(getCounterClockwiseMost(n.graph, south, centre, out));
    EXPECT_EQ(out, west);
    ASSERT_TRUE(getClockwiseMost(n.graph, south, centre, out));
    EXPECT_EQ(out, east);
    ASSERT_TRUE(getCounterClockwiseMost(n.graph, east, centre, out));
    EXPECT_EQ(out, south);
    ASSERT_TRUE(getClockwiseMost(n.graph, east, centre, out));
    EXPECT_EQ(out, northEast);

    // Leaving the network's leftmost vertex: the lowest of its roads.
    ASSERT_TRUE(getStartClockwiseMost(n.graph, west, out));
    EXPECT_EQ(out, centre);
    TestNetwork fan;
    const Vertex corner = fan.node(0, 0), high = fan.node(1, 1), low = fan.node(1, -1), level = fan.node(2, 0);
    for (Vertex v : {high, level, low})
        fan.road(corner, v);
    ASSERT_TRUE(getStartClockwiseMost(fan.graph, corner, out));
    EXPECT_EQ(out, low);
}

TEST(CycleTurns, ADeadEndHasNoFurtherTurn)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0), b = n.node(1, 0), lonely = n.node(5, 5);
    n.road(a, b);
    const Vertex untouched = lonely;
    // The variable out starts as a vertex that the failing calls must not overwrite.
    Vertex out = untouched;
    EXPECT_FALSE(getCounterClockwiseMost(n.graph, a, b, out));
    EXPECT_FALSE(getClockwiseMost(n.graph, a, b, out));
    EXPECT_FALSE(getStartClockwiseMost(n.graph, lonely, out));
    EXPECT_EQ(out, untouched);
    EXPECT_TRUE(walkOuterBoundary(n.graph, lonely).empty());
}

TEST(CycleTurns, WalksRunFromP1ToP0AndTurnBackAtDeadEnds)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0, 0, "a"), b = n.node(2, 0, 0, "b"), c = n.node(2, 2, 0, "c"),
                 d = n.node(0, 2, 0, "d"), m = n.node(1, 1, 0, "m");
    n.road(a, b);
    n.road(b, c);
    n.road(c, d);
    n.road(d, a);
    n.road(c, m);

    VertexList walk;
    ASSERT_TRUE(walkCycle(n.graph, a, b, walk));
    // At c, arriving north from b, m lies 135 degrees left and d only 90. The counterclockwise
    // walk therefore enters the dead end, turns back at m and goes on to d, while the clockwise
    // walk takes d. Each walk starts at the second vertex given and ends on the first.
    EXPECT_EQ(names(n, walk), "b c m c d a");
    ASSERT_TRUE(walkCycleClockwise(n.graph, a, b, walk));
    EXPECT_EQ(names(n, walk), "b c d a");
    EXPECT_EQ(names(n, walkOuterBoundary(n.graph, a)), "b c d a");
    ASSERT_TRUE(walkCycle(n.graph, a, d, walk));
    EXPECT_EQ(names(n, walk), "d c b a");
}

// ---------------------------------------------------------------------------
// Minimal cycles and filaments

TEST(CyclePrimitives, Shapes)
{
    // Each case lists filaments as their nodes in order. Cycles start after their leftmost, lowest
    // node and end on it, so triangle a b c is listed as "b c a".
    struct Case
    {
        const char* name;
        std::function<void(TestNetwork&)> build;
        Strings filaments;
        Strings cycles;
    };
    const Case cases[] = {
        {"empty", [](TestNetwork&) {}, {}, {}},
        {"single road",
            [](TestNetwork& n) { n.road(n.node(0, 0, 0, "a"), n.node(1, 0, 0, "b")); },
            {"a b"}, {}},
        {"path of three nodes",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(1, 0, 0, "b"), c = n.node(2, 1, 0, "c");
                n.road(b, c);
                n.road(a, b);
            },
            {"a b c"}, {}},
        {"triangle",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(2, 0, 0, "b"), c = n.node(1, 2, 0, "c");
                n.road(a, b);
                n.road(b, c);
                n.road(c, a);
            },
            {}, {"b c a"}},
        {"triangle with a road hanging from a corner",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(2, 0, 0, "b"), c = n.node(1, 2, 0, "c"),
                             t = n.node(1, 4, 0, "t");
                n.road(a, b);
                n.road(b, c);
                n.road(c, a);
                n.road(c, t);
            },
            {"c t"}, {"b c a"}},
        {"tail leading to a triangle",
            [](TestNetwork& n) {
                const Vertex s = n.node(-3, 0, 0, "s"), a = n.node(0, 0, 0, "a"), b = n.node(2, 0, 0, "b"),
                             c = n.node(1, 2, 0, "c");
                n.road(s, a);
                n.road(a, b);
                n.road(b, c);
                n.road(c, a);
            },
            {"s a"}, {"b c a"}},
        {"two squares sharing a side",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(1, 0, 0, "b"), c = n.node(2, 0, 0, "c"),
                             d = n.node(0, 1, 0, "d"), e = n.node(1, 1, 0, "e"), f = n.node(2, 1, 0, "f");
                n.road(a, b); n.road(b, c); n.road(d, e); n.road(e, f);
                n.road(a, d); n.road(b, e); n.road(c, f);
            },
            {}, {"b e d a", "c f e b"}},
        {"two triangles at equal x, the later one lower: the lower one first",
            [](TestNetwork& n) {
                // At equal x the lower vertex sorts first, so the triangle added second is
                // extracted first.
                const Vertex a = n.node(0, 10, 0, "a"), b = n.node(2, 10, 0, "b"), c = n.node(1, 12, 0, "c");
                const Vertex p = n.node(0, 0, 0, "p"), q = n.node(2, 0, 0, "q"), r = n.node(1, 2, 0, "r");
                n.road(a, b); n.road(b, c); n.road(c, a);
                n.road(p, q); n.road(q, r); n.road(r, p);
            },
            {}, {"q r p", "b c a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestNetwork n;
        c.build(n);
        const Primitives found = primitivesOf(n);
        EXPECT_EQ(found.filaments, c.filaments);
        EXPECT_EQ(found.cycles, c.cycles);
    }
}

TEST(CyclePrimitives, FlagsExactlyTheRoadsOfCyclesAndLeavesTheGraph)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0), b = n.node(2, 0), c = n.node(1, 2), t = n.node(1, 4);
    n.road(a, b);
    n.road(b, c);
    n.road(c, a);
    n.road(c, t);
    // A stale flag on the hanging road c-t, which extraction must clear.
    n.roads.back()->setCycleEdge(true); // stale from an earlier extraction

    primitivesOf(n);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(n.roads[i]->isCycleEdge()) << i;
    EXPECT_FALSE(n.roads[3]->isCycleEdge());
    // The vertex and edge counts are those built, so what extraction removes is not removed from
    // this graph.
    EXPECT_EQ(boost::num_vertices(n.graph), 4u);
    EXPECT_EQ(boost::num_edges(n.graph), 4u);
    EXPECT_EQ(n.log.size(), 8u); // only the four additions: nobody was told of removals
}

TEST(CyclePrimitives, GridGivesEveryUnitSquareOnce)
{
    TestNetwork n;
    buildGrid(n, 6, 5);
    NodeLists filaments, cycles;
    extractPrimitives(n.graph, filaments, cycles);
    EXPECT_TRUE(filaments.empty());
    // A 6 x 5 grid has 5 x 4 = 20 unit squares, and the set check shows that none is found twice.
    ASSERT_EQ(cycles.size(), 20u);
    std::set<std::set<NodeInterface*>> distinct;
    for (const NodeList& cycle : cycles)
    {
        EXPECT_TRUE(isUnitSquare(cycle)) << TestNetwork::names(cycle);
        distinct.insert(std::set<NodeInterface*>(cycle.begin(), cycle.end()));
    }
    EXPECT_EQ(distinct.size(), 20u);
    // The first square is the one at the leftmost, lowest corner 0,0, listed so that it ends on
    // that corner.
    EXPECT_EQ(TestNetwork::names(cycles.front()), "1,0 1,1 0,1 0,0");
}

// ---------------------------------------------------------------------------
// Faces

TEST(CycleFaces, Shapes)
{
    // Faces are walks. A dead end inside a face appears there and back, and a lone path gives one
    // walk along both its sides. Isolated vertices give nothing.
    struct Case
    {
        const char* name;
        std::function<void(TestNetwork&)> build;
        Strings faces;
    };
    const Case cases[] = {
        {"empty", [](TestNetwork&) {}, {}},
        {"isolated vertices only", [](TestNetwork& n) { n.node(0, 0); n.node(1, 1); }, {}},
        {"square",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(1, 0, 0, "b"), c = n.node(1, 1, 0, "c"),
                             d = n.node(0, 1, 0, "d");
                n.road(a, b); n.road(b, c); n.road(c, d); n.road(d, a);
            },
            {"b c d a"}},
        {"two squares sharing a side",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(1, 0, 0, "b"), c = n.node(2, 0, 0, "c"),
                             d = n.node(0, 1, 0, "d"), e = n.node(1, 1, 0, "e"), f = n.node(2, 1, 0, "f");
                n.road(a, b); n.road(b, c); n.road(d, e); n.road(e, f);
                n.road(a, d); n.road(b, e); n.road(c, f);
            },
            {"b e d a", "c f e b"}},
        {"face with a dead end inside",
            [](TestNetwork& n) {
                // m at (1, 1) hangs off c inside the square, so the face walks c m c.
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(2, 0, 0, "b"), c = n.node(2, 2, 0, "c"),
                             d = n.node(0, 2, 0, "d"), m = n.node(1, 1, 0, "m");
                n.road(a, b); n.road(b, c); n.road(c, d); n.road(d, a); n.road(c, m);
            },
            {"b c m c d a"}},
        {"lone path",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(1, 0, 0, "b"), c = n.node(2, 1, 0, "c");
                n.road(a, b); n.road(b, c);
            },
            {"b c b a"}},
        {"isolated vertex left of a square",
            [](TestNetwork& n) {
                n.node(-5, 0, 0, "x");
                const Vertex a = n.node(0, 0, 0, "a"), b = n.node(1, 0, 0, "b"), c = n.node(1, 1, 0, "c"),
                             d = n.node(0, 1, 0, "d");
                n.road(a, b); n.road(b, c); n.road(c, d); n.road(d, a);
            },
            {"b c d a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestNetwork n;
        c.build(n);
        EXPECT_EQ(facesOf(n), c.faces);
    }
}

TEST(CycleFaces, GridGivesEveryInnerFaceOnceAndLeavesTheGraph)
{
    TestNetwork n;
    buildGrid(n, 7, 4);
    NodeLists faces;
    extractCycles(n.graph, faces, nullptr, 10000);
    // A 7 x 4 grid has 6 x 3 = 18 faces. Its 7 x 3 vertical and 6 x 4 horizontal roads, 45 in all,
    // are still there afterwards.
    ASSERT_EQ(faces.size(), 18u);
    std::set<std::set<NodeInterface*>> distinct;
    for (const NodeList& face : faces)
    {
        EXPECT_TRUE(isUnitSquare(face)) << TestNetwork::names(face);
        distinct.insert(std::set<NodeInterface*>(face.begin(), face.end()));
    }
    EXPECT_EQ(distinct.size(), 18u);
    EXPECT_EQ(boost::num_edges(n.graph), 7u * 3 + 6 * 4);
}

TEST(CycleFaces, TheSearchForCrossingRoadsTakesItsWorkFromTheMeterAndWithoutItGivesNoFace)
{
    // A grid large enough for the road grid: each road's search takes what
    // it visited. A meter that gives out before the last road leaves every
    // face out, since a crossing road might be missed; one that lasts gives
    // the faces found without a meter.
    TestNetwork n;
    buildGrid(n, 12, 12);
    NodeLists unmetered;
    extractCycles(n.graph, unmetered, nullptr, 10000);
    // A 12 x 12 grid gives 11 x 11 = 121 faces without a meter.
    ASSERT_EQ(unmetered.size(), 121u);
    struct Case
    {
        std::size_t limit;
        bool faces;
    };
    // Limits of 0 and 100 run out and give no face at all, while a limit of 100,000,000 gives
    // exactly the unmetered faces.
    for (const Case& c : {Case{0, false}, Case{100, false}, Case{100000000, true}})
    {
        SCOPED_TRACE(c.limit);
        LimitedMeter meter(c.limit);
        NodeLists faces;
        extractCycles(n.graph, faces, nullptr, 10000, nullptr, &meter);
        EXPECT_EQ(faces, c.faces ? unmetered : NodeLists());
        // A refusal happens exactly when the faces are lost, and in every case some work is taken
        // or refused.
        EXPECT_EQ(meter.refusals > 0, !c.faces);
        EXPECT_GT(meter.taken + meter.refusals, 0u);
    }
}

TEST(CycleFaces, TheRoadsOfAFaceJoinItsNodesStepByStepDeadEndsIncluded)
{
    TestNetwork n;
    buildGrid(n, 4, 3);
    // A dead end into the face at the lower left: walked there and back.
    Vertex lowerLeft = RoadGraph::null_vertex();
    for (Vertex v : boost::make_iterator_range(boost::vertices(n.graph)))
        if (n.graph[v]->getPosition2D() == Ogre::Vector2(0, 0))
            lowerLeft = v;
    // The spur from corner 0,0 to (0.5, 0.25) lies inside the lower-left square.
    n.road(lowerLeft, n.node(0.5f, 0.25f, 0, "spur"));
    NodeLists faces;
    std::vector<RoadList> roads;
    extractCycles(n.graph, faces, nullptr, 10000, &roads);
    ASSERT_EQ(faces.size(), 6u);
    ASSERT_EQ(roads.size(), faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f)
    {
        const NodeList& face = faces[f];
        ASSERT_EQ(roads[f].size(), face.size()) << TestNetwork::names(face);
        for (std::size_t k = 0; k < face.size(); ++k)
        {
            // roads[f][k] must be the road from face[k] to face[k + 1], wrapping at the end. Along
            // the spur, both steps carry the same road.
            const RoadGraph::Edge edge =
                RoadGraph::getRoad(n.graph, face[k]->vertex, face[(k + 1) % face.size()]->vertex);
            EXPECT_EQ(n.graph[edge], roads[f][k]) << TestNetwork::names(face) << " step " << k;
        }
    }
    EXPECT_EQ(faces[0].size(), 6u) << "the first face walks the dead end both ways: " << TestNetwork::names(faces[0]);
}

TEST(CycleFaces, ANetworkNeedingMoreThanTenThousandPassesLosesNoFace)
{
    // 6,400 vertices and 6,241 faces: a pass for each.
    HeadlessEngine::instance();
    TestNetwork n;
    buildGrid(n, 80, 80);
    LogCapture log;
    NodeLists faces;
    extractCycles(n.graph, faces, nullptr, 10000);
    // The empty log shows that the extraction ended without reporting a limit.
    EXPECT_EQ(faces.size(), 79u * 79);
    EXPECT_TRUE(log.lines.empty());
}

TEST(CycleFaces, ThePassLimitAsWalkLimitLetsOutMoreThanTenThousandFaces)
{
    HeadlessEngine::instance();
    TestNetwork n;
    buildGrid(n, 102, 102);
    // passLimit is twice the vertices plus edges. Here 102 x 102 = 10404 vertices and 2 x 102 x
    // 101 = 20604 roads give 62016 passes, enough for the 101 x 101 = 10201 faces, which are more
    // than 10000.
    EXPECT_EQ(passLimit(n.graph), 2u * (102 * 102 + 2 * 102 * 101));
    NodeLists faces;
    extractCycles(n.graph, faces, nullptr, passLimit(n.graph));
    EXPECT_EQ(faces.size(), 101u * 101);
}

TEST(CycleFaces, ALoneRoadEndsAtTheLimits)
{
    HeadlessEngine::instance();
    TestNetwork n;
    n.road(n.node(0, 0), n.node(1, 0));
    {
        LogCapture log;
        // The two caps end the same search differently: silently at 5, and with one log line at
        // 10000.
        EXPECT_TRUE(facesOf(n, 5).empty());
        EXPECT_TRUE(log.lines.empty());
    }
    LogCapture log;
    EXPECT_TRUE(facesOf(n).empty());
    EXPECT_EQ(log.lines, Strings{"Primitive Infinitum"});
}

TEST(CycleFaces, ACellWhoseGrownRoadCrossedItsBoundaryGivesOnlyTheFacesAwayFromTheCrossing)
{
    // Without the crossing road L-N and Y-X, L lies on a dead-end chain: the
    // walk from it goes around the outside.
    HeadlessEngine::instance();
    struct Case
    {
        bool crossed;
        Strings faces;
        Strings log;
    };
    // When the roads cross, only the two faces away from the crossing remain, and each kind of
    // dropped walk is logged once.
    const Case cases[] = {
        {false, {"N X P Z R T L Y L", "Q Z P", "R Z Q"}, {}},
        {true, {"Q Z P", "R Z Q"},
            {"Cycle extraction: 2 roads cross other roads; the faces beside them are left out.",
                "Cycle extraction: a walk around the outside of the network is no face and is left out."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.crossed ? "Y-X crosses L-N" : "planar");
        TestNetwork n;
        const CrossedBoundary cell(n, c.crossed);
        LogCapture log;
        NodeLists faces;
        extractCycles(n.graph, faces, nullptr, 10000);
        EXPECT_EQ(TestNetwork::names(faces), c.faces);
        for (const NodeList& face : faces)
            EXPECT_EQ(faceOrientation(face), 1) << TestNetwork::names(face);
        EXPECT_EQ(log.lines, c.log);
    }
}

TEST(CycleFaces, OrientationOfAFaceWalk)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0, 0, "a"), b = n.node(4000, 0, 0, "b"), c = n.node(4000, 0.001f, 0, "c"),
                 d = n.node(0, 3, 0, "d");
    const auto face = [&n](std::initializer_list<Vertex> vertices) {
        NodeList nodes;
        for (Vertex v : vertices)
            nodes.push_back(n.graph[v]);
        return nodes;
    };
    // In the 2D coordinates a, b, d runs counterclockwise and gives 1, and its reverse gives -1.
    // The sliver a, b, c spans 4000 by 0.001 yet still gives 1. A walk out and back along a tree
    // encloses nothing and gives 0, as does an empty walk.
    EXPECT_EQ(faceOrientation(face({a, b, d})), 1);
    EXPECT_EQ(faceOrientation(face({d, b, a})), -1);
    EXPECT_EQ(faceOrientation(face({a, b, c})), 1); // a sliver far from the origin
    EXPECT_EQ(faceOrientation(face({b, d, b, a})), 0); // a walk along a tree
    EXPECT_EQ(faceOrientation(face({})), 0);
}

TEST(CycleFaces, DrawsTheOuterWalkRaisedAsLines)
{
    HeadlessEngine::instance();
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // The debug lines use this material, so it is created when the engine does not have it.
    if (!materials.resourceExists("tz/Hilite/Rainbow4"))
        materials.create("tz/Hilite/Rainbow4", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    TestNetwork n;
    const Vertex a = n.node(0, 0, 1), b = n.node(2, 0, 1), c = n.node(2, 2, 1), d = n.node(0, 2, 1);
    n.road(a, b); n.road(b, c); n.road(c, d); n.road(d, a);
    n.road(c, n.node(1, 1, 1));
    n.road(a, n.node(-1, -1, 1)); // a dead end outside the square: the outer walk turns back on it

    Ogre::ManualObject debug("debug");
    NodeLists faces;
    extractCycles(n.graph, faces, &debug, 10000);
    ASSERT_EQ(debug.getSections().size(), 1u);
    Ogre::ManualObject::ManualObjectSection* section = debug.getSections().front();
    EXPECT_EQ(section->getMaterialName(), "tz/Hilite/Rainbow4");
    EXPECT_EQ(section->getRenderOperation()->operationType, Ogre::RenderOperation::OT_LINE_LIST);
    // A line list takes two vertices per segment, so 12 vertices make six segments.
    EXPECT_EQ(section->getRenderOperation()->vertexData->vertexCount, 2u * 6);
    // The nodes' third coordinate is 1, yet every line end sits at 4.
    EXPECT_FLOAT_EQ(debug.getBoundingBox().getMinimum().y, 4);
    EXPECT_FLOAT_EQ(debug.getBoundingBox().getMaximum().y, 4);
    // The square with its inner dead end, not the walk around the outside
    // that starts on the outer dead end.
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(TestNetwork::names(faces.front()), "1 2 4 2 3 0");

    Ogre::ManualObject untouched("untouched");
    TestNetwork empty;
    extractCycles(empty.graph, faces, &untouched, 10000);
    EXPECT_TRUE(untouched.getSections().empty());
}

// ---------------------------------------------------------------------------
// Order of the vertices

TEST(CycleOrder, VerticesSortByXThenZKeepingTheGraphOrderOfEqualPoints)
{
    // The order a one-at-a-time insertion gives: each vertex goes before the
    // first one lying strictly further left, or as far left and strictly
    // lower.
    const auto insertionOrder = [](const RoadGraph& graph) {
        VertexList sorted;
        for (Vertex v : boost::make_iterator_range(boost::vertices(graph)))
        {
            const Ogre::Vector2 p = graph[v]->getPosition2D();
            auto place = std::find_if(sorted.begin(), sorted.end(), [&](Vertex w) {
                const Ogre::Vector2 q = graph[w]->getPosition2D();
                // Strict comparisons put a new vertex after every equal point already placed,
                // which keeps graph order among equal points.
                return q.x > p.x || (q.x == p.x && q.y > p.y);
            });
            sorted.insert(place, v);
        }
        return sorted;
    };
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round)
    {
        TestNetwork n;
        // Coordinates drawn from at most 0..5 give many equal points, whose order must follow the
        // graph's.
        std::uniform_int_distribution<int> coordinate(0, round % 5 + 1);
        for (int i = 0; i < 60; ++i)
            n.node(static_cast<Ogre::Real>(coordinate(random)), static_cast<Ogre::Real>(coordinate(random)));
        EXPECT_EQ(sortVerticesByXThenZ(n.graph), insertionOrder(n.graph)) << "round " << round;
    }
}

namespace
{
/// Two squares stacked on the x = 0 line, their junctions added middle row
/// first so that the first vertex at x = 0 has neighbours straight above and
/// below it.
void buildStackedSquares(TestNetwork& n)
{
    // The middle row is added first: 0 at (0, 10), then 1 above it and 2 below it. The squares are
    // 2-4-3-0 below and 0-3-5-1 above.
    const Vertex v0 = n.node(0, 10, 0, "0"), v1 = n.node(0, 20, 0, "1"), v2 = n.node(0, 0, 0, "2"),
                 v3 = n.node(10, 10, 0, "3"), v4 = n.node(10, 0, 0, "4"), v5 = n.node(10, 20, 0, "5");
    n.road(v0, v2); n.road(v0, v1); n.road(v0, v3); n.road(v2, v4);
    n.road(v4, v3); n.road(v3, v5); n.road(v5, v1);
}
}

TEST(CycleOrder, StackedSquaresGiveTheTwoSquaresNotTheOuterBoundary)
{
    TestNetwork n;
    buildStackedSquares(n);
    const Primitives primitives = primitivesOf(n);
    EXPECT_TRUE(primitives.filaments.empty());
    // Both extractions give the two squares, lower first, each ending on its leftmost, lowest
    // corner, rather than the outer six-node boundary.
    EXPECT_EQ(primitives.cycles, (Strings{"4 3 0 2", "3 5 1 0"}));
    EXPECT_EQ(facesOf(n), (Strings{"4 3 0 2", "3 5 1 0"}));
}

TEST(CycleOrder, ExtractionsDoNotDependOnWhereTheGraphWasCopiedFrom)
{
    // The same network, its nodes at the same places, built after unrelated
    // vertices came and went: the same primitives and faces.
    TestNetwork fresh;
    buildStackedSquares(fresh);
    TestNetwork worn;
    // Thirty vertices are added and all removed first, so the worn graph has been changed before
    // it holds the same network.
    for (int i = 0; i < 30; ++i)
        worn.node(50, Ogre::Real(i));
    for (Vertex v : VertexList(boost::vertices(worn.graph).first, boost::vertices(worn.graph).second))
        boost::remove_vertex(v, worn.graph);
    buildStackedSquares(worn);
    EXPECT_EQ(primitivesOf(worn).cycles, primitivesOf(fresh).cycles);
    EXPECT_EQ(facesOf(worn), facesOf(fresh));
}

// ---------------------------------------------------------------------------
// Degenerate networks: both extractions end, and report only the network's
// own nodes.

TEST(CycleDegenerate, ExtractionsEndWithoutFault)
{
    // Each network's node set is the reference: any node an extraction reports must be one of the
    // network's own.
    for (const auto& [name, build] : degenerateNetworks())
    {
        SCOPED_TRACE(name);
        TestNetwork n;
        build(n);
        std::set<NodeInterface*> own;
        for (const auto& node : n.nodes)
            own.insert(node.get());
        const auto allOwn = [&own](const NodeLists& lists) {
            for (const NodeList& list : lists)
                for (NodeInterface* node : list)
                    if (own.count(node) == 0)
                        return false;
            return true;
        };

        NodeLists filaments, cycles, faces;
        extractPrimitives(n.graph, filaments, cycles);
        extractCycles(n.graph, faces, nullptr, 10000);
        EXPECT_TRUE(allOwn(filaments));
        EXPECT_TRUE(allOwn(cycles));
        EXPECT_TRUE(allOwn(faces));
        for (Vertex v : boost::make_iterator_range(boost::vertices(n.graph)))
        {
            VertexList walk;
            walkOuterBoundary(n.graph, v);
            for (Vertex w : boost::make_iterator_range(boost::adjacent_vertices(v, n.graph)))
            {
                walkCycle(n.graph, v, w, walk);
                // A walk may use each edge at most twice, once each way, plus one step to close.
                EXPECT_LE(walk.size(), 2 * boost::num_edges(n.graph) + 1);
            }
        }
    }
}
