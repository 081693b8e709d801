// The one corner rule of every junction: which rule a junction gets, the
// branch of a three-way junction, the walk's corners and the fan.
#include "SecondaryNetwork.h"

#include "roadnet/geometry/Normalise.h"
#include "roadnet/graph/JunctionCorners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Ogre::Real;
using Ogre::Vector3;
using Rule = JunctionCorners::Rule;
using Vertex = RoadGraph::Vertex;

/// Signed ground distance of p from the centre line of the road leaving
/// centre towards `towards`; positive on its left, (-g.z, g.x).
Real sideOf(const Vector3& p, const Vector3& centre, const Vector3& towards)
{
    const Vector3 g = normalised(Vector3(towards.x - centre.x, 0, towards.z - centre.z));
    return (p.x - centre.x) * -g.z + (p.z - centre.z) * g.x;
}

/// A junction at centre with a road of the given width to each end.
struct Junction
{
    Junction(const Vector3& centre, const std::vector<Vector3>& ends, const std::vector<Real>& widths)
    {
        vertex = network.node(centre.x, centre.z, centre.y);
        for (std::size_t i = 0; i < ends.size(); ++i)
        {
            const RoadGraph::Edge edge = network.road(vertex, network.node(ends[i].x, ends[i].z, ends[i].y));
            network.graph[edge]->setWidth(widths[i]);
        }
    }

    JunctionCorners corners(unsigned degree) const
    {
        return JunctionCorners(network.graph, vertex, network.graph[vertex]->getPosition3D(), degree);
    }
    JunctionCorners corners() const { return corners(unsigned(boost::out_degree(vertex, network.graph))); }

    /// The arm whose road leads to the node at end.
    const JunctionCorners::Arm& armTo(const JunctionCorners& junction, const Vector3& end) const
    {
        for (const JunctionCorners::Arm& arm : junction.getArms())
        {
            const Vertex other = boost::target(arm.edge, network.graph);
            if (network.graph[other]->getPosition3D() == end)
                return arm;
        }
        throw std::runtime_error("no arm leads there");
    }

    TestNetwork network;
    Vertex vertex;
};
} // namespace

// ---------------------------------------------------------------------------
// The rule by degree

TEST(JunctionCornerRule, FollowsTheDegreeAndTheWidthsOfAThreeWayJunction)
{
    const Vector3 p(0, 2, 0);
    const Vector3 east(10, 0, 0), north(0, 0, 10), west(-10, 0, 0), south(0, 0, -10);
    struct Case
    {
        const char* name;
        std::vector<Vector3> ends;
        std::vector<Real> widths;
        Rule rule;
        std::size_t arms;
    };
    const Case cases[] = {
        {"no roads", {}, {}, Rule::NO_ROADS, 0},
        {"dead end", {east}, {2}, Rule::DEAD_END, 1},
        {"bend", {east, north}, {2, 3}, Rule::WALK, 2},
        {"through pair", {east, north, west}, {2, 1, 2}, Rule::THREE_WAY, 3},
        {"three widths", {east, north, west}, {1, 2, 3}, Rule::WALK, 3},
        {"cross", {east, north, west, south}, {1, 1, 1, 1}, Rule::WALK, 4},
    };
    for (const Case& c : cases)
    {
        const Junction j(p, c.ends, c.widths);
        const JunctionCorners junction = j.corners();
        EXPECT_EQ(c.rule, junction.getRule()) << c.name;
        EXPECT_EQ(c.arms, junction.getArms().size()) << c.name;

        MeshBuilder::VertexList vertices;
        MeshBuilder::IndexList indices;
        junction.appendFan(p, vertices, indices);
        const std::size_t triangles = c.rule == Rule::WALK ? c.arms : 0;
        EXPECT_EQ(3 * 8 * triangles, vertices.size()) << c.name;
        EXPECT_EQ(3 * triangles, indices.size()) << c.name;
    }
}

TEST(JunctionCornerRule, TheWalkTakesAtMostTheGivenNumberOfSteps)
{
    // A junction whose caller still counts two of its four roads.
    const Junction j(Vector3::ZERO, {Vector3(10, 0, 0), Vector3(0, 0, 10), Vector3(-10, 0, 0), Vector3(0, 0, -10)},
                     {1, 1, 1, 1});
    const JunctionCorners junction = j.corners(2);
    EXPECT_EQ(Rule::WALK, junction.getRule());
    ASSERT_EQ(2u, junction.getArms().size());
    // The first arm's second corner is the second arm's first, and the last
    // arm's second corner wraps to the first arm's first.
    EXPECT_EQ(junction.getArms()[0].second, junction.getArms()[1].first);
    EXPECT_EQ(junction.getArms()[1].second, junction.getArms()[0].first);
}

TEST(JunctionCornerRule, CornersStandAtTheJunctionsHeightWhateverTheNeighbours)
{
    const Vector3 p(3, 7, 4);
    const Vector3 up(13, 20, 4), down(3, -5, 14);
    for (const std::vector<Vector3>& ends : {std::vector<Vector3>{up}, std::vector<Vector3>{up, down},
                                             std::vector<Vector3>{up, down, Vector3(-7, 40, 4)}})
    {
        const Junction j(p, ends, std::vector<Real>(ends.size(), 2));
        const JunctionCorners junction = j.corners();
        for (const JunctionCorners::Arm& arm : junction.getArms())
        {
            EXPECT_EQ(0, arm.first.y);
            EXPECT_EQ(0, arm.second.y);
            EXPECT_EQ(p + arm.first, junction.cornersOf(arm).first);
            EXPECT_EQ(p + arm.second, junction.cornersOf(arm).second);
        }
    }
}

// ---------------------------------------------------------------------------
// Three-way junctions

TEST(JunctionCornerThreeWay, BranchFollowsWidthsThenTheMostOppositePair)
{
    struct Case
    {
        const char* name;
        Real widths[3];
        Vector3 directions[3];
        bool applies;
        int branch;
    };
    const Vector3 east(1, 0, 0), up(-0.6f, 0, 0.8f), down(-0.6f, 0, -0.8f);
    const Case cases[] = {
        {"first two equal", {1, 1, 2}, {east, up, down}, true, 2},
        {"last two equal", {2, 1, 1}, {east, up, down}, true, 0},
        {"outer two equal", {1, 2, 1}, {east, up, down}, true, 1},
        {"all differ", {1, 2, 3}, {east, up, down}, false, -1},
        {"pair 0-1 most opposite", {1, 1, 1}, {east, Vector3(-1, 0, 0.1f), Vector3(0, 0, -1)}, true, 2},
        {"pair 1-2 most opposite", {1, 1, 1}, {Vector3(0, 0, -1), east, Vector3(-1, 0, 0.1f)}, true, 0},
        {"pair 2-0 most opposite", {1, 1, 1}, {east, Vector3(0, 0, -1), Vector3(-1, 0, 0.1f)}, true, 1},
        {"tie D01 = D20 below D12", {1, 1, 1}, {east, up, down}, true, 2},
        {"tie D12 = D20 below D01", {1, 1, 1}, {up, down, east}, true, 1},
        {"tie D01 = D12 below D20", {1, 1, 1}, {up, east, down}, true, 2},
        {"all products equal", {1, 1, 1}, {east, east, east}, true, 2},
        // Products on x and z only: a climbing direction counts by its ground part.
        {"heights ignored", {1, 1, 1}, {east, Vector3(-1, 50, 0), Vector3(0, 0, -1)}, true, 2},
    };
    for (const Case& c : cases)
    {
        int branch = -1;
        EXPECT_EQ(c.applies, JunctionCorners::findBranch(c.widths, c.directions, branch)) << c.name;
        EXPECT_EQ(c.branch, branch) << c.name;
    }
}

TEST(JunctionCornerThreeWay, ThroughRoadsShareTheirCornersAndTheBranchEndsAtTheirEdges)
{
    // A through road of width 4 from west to east, a branch of width 2 to the
    // north-east.
    const Vector3 east(10, 0, 0), west(-10, 0, 0), branchEnd(10, 0, 10);
    const Junction j(Vector3::ZERO, {east, branchEnd, west}, {4, 2, 4});
    const JunctionCorners junction = j.corners();
    ASSERT_EQ(Rule::THREE_WAY, junction.getRule());
    const JunctionCorners::Arm& toEast = j.armTo(junction, east);
    const JunctionCorners::Arm& toWest = j.armTo(junction, west);
    const JunctionCorners::Arm& branch = j.armTo(junction, branchEnd);
    EXPECT_EQ(toEast.first, toWest.second);
    EXPECT_EQ(toEast.second, toWest.first);
    EXPECT_NEAR(4, sideOf(toEast.first, Vector3::ZERO, east), 1e-4f);
    EXPECT_NEAR(-4, sideOf(toEast.second, Vector3::ZERO, east), 1e-4f);
    // The branch's corners lie on the through road's northern edge, 2 from
    // the branch's centre line on either side.
    for (const Vector3& corner : {branch.first, branch.second})
        EXPECT_NEAR(4, corner.z, 1e-4f);
    EXPECT_NEAR(2, sideOf(branch.first, Vector3::ZERO, branchEnd), 1e-4f);
    EXPECT_NEAR(-2, sideOf(branch.second, Vector3::ZERO, branchEnd), 1e-4f);
}

// ---------------------------------------------------------------------------
// The walk round a junction

/// A junction of several roads leaving the centre at the given ground angles
/// (degrees) with the given widths.
struct Star
{
    const char* name;
    std::vector<Real> angles;
    std::vector<Real> widths;
};

void PrintTo(const Star& star, std::ostream* os)
{
    *os << star.name;
}

class JunctionCornerStar : public testing::TestWithParam<Star>
{
};

// Between neighbouring roads no angle is near 0 or 180 degrees: each corner
// lies at its road's width from its centre line, the first on the left.
TEST_P(JunctionCornerStar, EachRoadsPairLiesAtItsWidthOnEitherSide)
{
    const Star& star = GetParam();
    const Vector3 p(0, 4, 0);
    std::vector<Vector3> ends;
    for (Real degrees : star.angles)
    {
        const Real a = Ogre::Degree(degrees).valueRadians();
        ends.emplace_back(20 * std::cos(a), 0, 20 * std::sin(a));
    }
    const Junction j(p, ends, star.widths);
    const JunctionCorners junction = j.corners();
    ASSERT_EQ(ends.size(), junction.getArms().size());

    for (std::size_t i = 0; i < ends.size(); ++i)
    {
        const JunctionCorners::Arm& arm = j.armTo(junction, ends[i]);
        EXPECT_EQ(star.widths[i], arm.width) << "road " << i;
        EXPECT_NEAR(star.widths[i], sideOf(p + arm.first, p, ends[i]), 1e-4f) << "road " << i;
        EXPECT_NEAR(-star.widths[i], sideOf(p + arm.second, p, ends[i]), 1e-4f) << "road " << i;
    }
    MeshBuilder::VertexList fan;
    MeshBuilder::IndexList indices;
    junction.appendFan(p, fan, indices);
    ASSERT_EQ(3 * 8 * ends.size(), fan.size());
    // With equal widths (a cell's own junctions) and three roads or more,
    // every fan triangle faces up.
    const bool equalWidths = std::all_of(star.widths.begin(), star.widths.end(),
        [&](Real w) { return w == star.widths.front(); });
    if (!equalWidths || ends.size() < 3)
        return;
    const auto at = [&fan](std::size_t vertex) { return Vector3(&fan[8 * vertex]); };
    for (std::size_t t = 0; t < ends.size(); ++t)
        EXPECT_GT(upwardness(at(3 * t), at(3 * t + 1), at(3 * t + 2)), 0.1f) << "triangle " << t;
}

INSTANTIATE_TEST_SUITE_P(Shapes, JunctionCornerStar,
    testing::Values(Star{"Bend", {0, 60}, {1.5f, 2.5f}},
        Star{"ThreeWidths", {0, 100, 210}, {1, 2, 3}},
        Star{"Cross", {0, 90, 180, 270}, {1, 2, 3, 4}},
        Star{"FiveWays", {10, 80, 150, 220, 290}, {2, 2, 1, 2, 3}},
        Star{"EqualWidths", {20, 95, 170, 260, 320}, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f}}),
    [](const testing::TestParamInfo<Star>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The fan

TEST(JunctionCornerFan, TheOriginMovesTheFanButNotItsTexture)
{
    const Vector3 p(100, 5, -50);
    const Junction j(p, {Vector3(110, 0, -50), Vector3(100, 0, -40), Vector3(85, 0, -65)}, {1, 2, 3});
    const JunctionCorners junction = j.corners();
    MeshBuilder::VertexList world, local;
    MeshBuilder::IndexList worldIndices, localIndices;
    junction.appendFan(p, world, worldIndices);
    junction.appendFan(Vector3::ZERO, local, localIndices);
    ASSERT_EQ(world.size(), local.size());
    EXPECT_EQ(worldIndices, localIndices);
    for (std::size_t v = 0; v < world.size() / 8; ++v)
    {
        const float* w = &world[8 * v];
        const float* l = &local[8 * v];
        EXPECT_EQ(p + Vector3(l), Vector3(w)) << "vertex " << v;
        for (int k = 3; k < 8; ++k)
            EXPECT_EQ(l[k], w[k]) << "vertex " << v << " float " << k;
    }
    // The centre of every triangle is the origin.
    for (std::size_t t = 0; t < 3; ++t)
        EXPECT_EQ(Vector3::ZERO, Vector3(&local[8 * (3 * t + 2)])) << "triangle " << t;
}

TEST(JunctionCornerFan, AppendsAfterWhatTheListsHold)
{
    const Junction j(Vector3::ZERO, {Vector3(10, 0, 0), Vector3(0, 0, 10)}, {1, 1});
    MeshBuilder::VertexList vertices(8 * 4, 0.0f);
    MeshBuilder::IndexList indices{0, 1, 2, 0, 2, 3};
    j.corners().appendFan(Vector3::ZERO, vertices, indices);
    EXPECT_EQ(8u * 10, vertices.size());
    EXPECT_EQ((MeshBuilder::IndexList{0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9}), indices);
}

TEST(JunctionCornerFan, WidthsNotAboveZeroGiveACentreVOfOne)
{
    for (const Real width : {0.0f, -2.0f, std::nanf("")})
    {
        const Junction j(Vector3::ZERO, {Vector3(10, 0, 0), Vector3(0, 0, 10)}, {width, width});
        MeshBuilder::VertexList vertices;
        MeshBuilder::IndexList indices;
        j.corners().appendFan(Vector3::ZERO, vertices, indices);
        ASSERT_EQ(8u * 6, vertices.size());
        EXPECT_EQ(1.0f, vertices[8 * 2 + 7]) << width;
        EXPECT_EQ(1.0f, vertices[8 * 5 + 7]) << width;
    }
}
