// A cell's names, parameters, boundary and filament bookkeeping, queries and
// its own graph.
#include "CellFixture.h"

#include "roadnet/graph/SimpleNode.h"
#include "roadnet/scene/SceneHost.h"

#include "support/LogCapture.h"

#include <OgreException.h>
#include <OgreSceneManager.h>

#include <string>

using cellnet::StubRoad;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
std::vector<NodeInterface*> pick(const std::vector<NodeInterface*>& nodes, std::initializer_list<int> order)
{
    std::vector<NodeInterface*> picked;
    for (int i : order)
        picked.push_back(nodes[size_t(i)]);
    return picked;
}

bool dependsOn(const WorldCell& c, const StubRoad& road)
{
    return road.getDependants().count(const_cast<WorldCell*>(&c)) != 0;
}
} // namespace

// Names come from a counter that survives clearing the cells, so only resetNameCounter brings the
// next name back to cell0. Two cells on the same square get cell0 and cell1, and each scene node
// hangs directly under the root.
TEST_F(CellTest, NamesRunFromCellZeroAndEveryCellHasItsSceneNode)
{
    const auto square = net.square(100);
    EXPECT_EQ("cell0", cell(square).getName());
    EXPECT_EQ("cell1", cell(square).getName());
    EXPECT_TRUE(scene.scene->hasSceneNode("cell0"));
    EXPECT_EQ(scene.scene->getRootSceneNode(), scene.scene->getSceneNode("cell1")->getParent());

    cells.clear();
    EXPECT_FALSE(scene.scene->hasSceneNode("cell0"));
    WorldCell::resetNameCounter();
    EXPECT_EQ("cell0", cell(square).getName());
}

// A missing scene makes construction throw InvalidStateException before any road gains a
// dependant. The scene is reinstalled so the fixture can tear down as usual.
TEST_F(CellTest, WithoutAnInstalledSceneNoCellIsMade)
{
    const auto square = net.square(100);
    SceneHost::install(nullptr);
    EXPECT_THROW(cell(square), Ogre::InvalidStateException);
    SceneHost::install(scene.scene);
    for (const auto& road : net.roads)
        EXPECT_TRUE(road->getDependants().empty());
}

// Index 3 lies outside the presets and throws InvalidParametersException. A cell takes the default
// record at creation, so the later change of default at the next step does not reach the first
// cell.
TEST_F(CellTest, ANewCellCopiesTheDefaultRecordOfItsTime)
{
    for (unsigned i = 0; i < CellGenParams::PRESET_COUNT; ++i)
        EXPECT_EQ(CellGenParams::preset(i), WorldCell::presetGenParams(i));
    EXPECT_THROW(WorldCell::presetGenParams(3), Ogre::InvalidParametersException);

    CellGenParams changed = WorldCell::presetGenParams(CellGenParams::SUBURBIA);
    changed.seed = 77;
    WorldCell::setDefaultGenParams(changed);
    WorldCell& first = cell(net.square(100));
    EXPECT_EQ(changed, first.getGenParams());

    WorldCell::setDefaultGenParams(WorldCell::presetGenParams(CellGenParams::MANHATTAN));
    EXPECT_EQ(changed, first.getGenParams());

    // Giving a cell a new record marks it invalid even when it was valid.
    first.setValid(true);
    first.setGenParams(WorldCell::presetGenParams(CellGenParams::INDUSTRIAL));
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(WorldCell::presetGenParams(CellGenParams::INDUSTRIAL), first.getGenParams());
}

// Boundary road i is the road from junction i to junction i + 1 of the cycle. Each one registers
// the cell as a dependant, so invalidating any of them invalidates the cell.
TEST_F(CellTest, TheBoundaryHoldsTheRoadsBetweenConsecutiveJunctionsAndTheCellDependsOnThem)
{
    const auto square = net.square(100);
    WorldCell& c = cell(square);
    EXPECT_EQ(square, c.getCycle());
    ASSERT_EQ(4u, c.getBoundaryRoads().size());
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(net.roads[i].get(), c.getBoundaryRoads()[i]);
        EXPECT_TRUE(dependsOn(c, *net.roads[i]));
    }

    // Walked the other way round, the same roads in the walking order.
    WorldCell& reversed = cell(pick(square, {0, 3, 2, 1}));
    // Walking 0, 3, 2, 1, the first step 0 to 3 takes road 3, and the closing step 1 to 0 takes
    // road 0.
    EXPECT_EQ(net.roads[3].get(), reversed.getBoundaryRoads()[0]);
    EXPECT_EQ(net.roads[0].get(), reversed.getBoundaryRoads()[3]);

    c.setValid(true);
    net.roads[2]->invalidate();
    EXPECT_FALSE(c.isValid());
}

namespace
{
struct RefusedCycle
{
    const char* name;
    // The stranger node belongs to another RoadGraph, so it is no junction of the net.
    std::vector<int> order; // indices into the square's junctions; -1 a node that is no junction, -2 null
};

class CellRefusedCycle : public CellTest, public testing::WithParamInterface<RefusedCycle>
{
};
} // namespace

// Each refused cycle is logged with the prefix "Cell cell0: cycle refused: ", and find returning 0
// checks that the message starts with it. It replaces the square the cell was built with: the
// cycle and boundary end empty, the cell is invalid, and it no longer depends on any road.
TEST_P(CellRefusedCycle, IsLoggedAndLeavesTheCellWithoutBoundary)
{
    const auto square = net.square(100);
    RoadGraph other;
    SimpleNode stranger(&other, Vector3(150, 0, 150));
    std::vector<NodeInterface*> cycle;
    for (int i : GetParam().order)
        cycle.push_back(i >= 0 ? square[size_t(i)] : i == -1 ? static_cast<NodeInterface*>(&stranger) : nullptr);

    LogCapture log;
    WorldCell& c = cell(square);
    c.setValid(true);
    c.setCycle(cycle);
    EXPECT_TRUE(c.getCycle().empty());
    EXPECT_TRUE(c.getBoundaryRoads().empty());
    EXPECT_FALSE(c.isValid());
    for (const auto& road : net.roads)
        EXPECT_FALSE(dependsOn(c, *road));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(0u, log.lines.back().message.find("Cell cell0: cycle refused: ")) << log.lines.back().message;

    // An update then finds nothing to install twice.
    EXPECT_NO_THROW(c.generateRoads());
    EXPECT_EQ(0u, boost::num_vertices(c.getGraph()));
}

// The name field names each instance. The six cases cover cycles shorter than three nodes, a
// repeated node, a node from another graph and a null node.
INSTANTIATE_TEST_SUITE_P(
    Cycles, CellRefusedCycle,
    testing::Values(RefusedCycle{"one", {0}}, RefusedCycle{"two", {0, 1}}, RefusedCycle{"backAndForth", {0, 1, 0}},
                    RefusedCycle{"repeated", {0, 1, 2, 1}}, RefusedCycle{"foreignNode", {0, 1, -1}},
                    RefusedCycle{"nullNode", {0, 1, 2, -2}}),
    [](const testing::TestParamInfo<RefusedCycle>& info) { return std::string(info.param.name); });

// An empty cycle gives no polygon, so no point counts as inside.
TEST_F(CellTest, AnEmptyCycleMakesACellWithoutBoundary)
{
    WorldCell& c = cell({});
    EXPECT_TRUE(c.getBoundaryRoads().empty());
    EXPECT_FALSE(c.isInside(Vector2(150, 150)));
}

// square[1] to far has no road, so the second lookup throws. Road 0, found before it, stays
// registered, and the cycle is kept as given. The failed constructor that follows leaves no cell1
// node, and road 0's only dependant is still c.
TEST_F(CellTest, AMissingRoadThrowsAndKeepsTheRoadsFoundBeforeIt)
{
    const auto square = net.square(100);
    cellnet::StubJunction& far = net.junction(400, 400);
    const std::vector<NodeInterface*> broken{square[0], square[1], &far, square[3]};

    WorldCell& c = cell(square);
    try
    {
        c.setCycle(broken);
        FAIL() << "no exception";
    }
    catch (const Ogre::ItemIdentityException& e)
    {
        EXPECT_EQ("Edge not found", e.getDescription());
    }
    EXPECT_EQ(broken, c.getCycle());
    ASSERT_EQ(1u, c.getBoundaryRoads().size());
    EXPECT_TRUE(dependsOn(c, *net.roads[0]));
    EXPECT_FALSE(dependsOn(c, *net.roads[1]));

    // A constructor that throws leaves no dependant and no scene node behind.
    EXPECT_THROW(cell(broken), Ogre::ItemIdentityException);
    EXPECT_FALSE(scene.scene->hasSceneNode("cell1"));
    EXPECT_EQ(1u, net.roads[0]->getDependants().size());
}

// A cycle matches from any start in either direction: rotations and the reversed walk pass. The
// diagonal order 0, 2, 1, 3 fails, as do a shorter list, an empty one and one with a foreign
// junction.
TEST_F(CellTest, SameCycleInEitherDirectionFromAnyStart)
{
    const auto square = net.square(100); // a, b, c, d
    WorldCell& c = cell(square);
    EXPECT_TRUE(c.isSameCycle(pick(square, {2, 3, 0, 1})));
    EXPECT_TRUE(c.isSameCycle(pick(square, {0, 3, 2, 1})));
    EXPECT_TRUE(c.isSameCycle(pick(square, {2, 1, 0, 3})));
    EXPECT_FALSE(c.isSameCycle(pick(square, {0, 2, 1, 3})));
    EXPECT_FALSE(c.isSameCycle(pick(square, {0, 1, 2})));
    EXPECT_FALSE(c.isSameCycle({}));
    cellnet::StubJunction& other = net.junction(300, 300);
    EXPECT_FALSE(c.isSameCycle({&other, square[1], square[2], square[3]}));

    const auto triangle = net.ring({Vector2(500, 100), Vector2(600, 100), Vector2(550, 200)});
    WorldCell& t = cell(triangle);
    // For three nodes every order is a rotation or a reversal, so both orders match.
    EXPECT_TRUE(t.isSameCycle(pick(triangle, {1, 0, 2})));
    EXPECT_TRUE(t.isSameCycle(pick(triangle, {2, 0, 1})));
}

// The square spans (100, 100) to (200, 200), so its area is 100 × 100 = 10000. The reversed walk
// gives -10000, so the area is signed by walking direction.
TEST_F(CellTest, BoundaryNodesInsideAndArea)
{
    const auto square = net.square(100);
    WorldCell& c = cell(square);
    EXPECT_TRUE(c.isBoundaryNode(square[2]));
    EXPECT_FALSE(c.isBoundaryNode(&net.junction(150, 150)));

    EXPECT_TRUE(c.isInside(Vector2(150, 150)));
    EXPECT_FALSE(c.isInside(Vector2(250, 150)));
    EXPECT_FLOAT_EQ(10000.0f, c.getArea());
    EXPECT_EQ(std::vector<Vector2>({Vector2(100, 100), Vector2(200, 100), Vector2(200, 200), Vector2(100, 200)}),
              c.getPolygon());
    EXPECT_FLOAT_EQ(-10000.0f, cell(pick(square, {0, 3, 2, 1})).getArea());

    // A filament ending inside takes no part in the parity.
    StubRoad& filament = net.road(*net.junctions[0], net.junction(150, 150));
    // The filament runs from (100, 100) to (150, 150). (125, 125) lies on it and (149, 150) just
    // beside its end, yet both stay inside, so the filament adds no crossings.
    c.addFilament(&filament);
    EXPECT_TRUE(c.isInside(Vector2(125, 125)));
    EXPECT_TRUE(c.isInside(Vector2(149, 150)));
}

// The filament list keeps duplicates. The dependency is dropped only when the last copy goes, and
// removing a road that is no filament just invalidates the cell.
TEST_F(CellTest, FilamentsAreRegisteredUntilNeitherListHoldsThem)
{
    const auto square = net.square(100);
    WorldCell& c = cell(square);
    StubRoad& filament = net.road(*net.junctions[0], net.junction(150, 150));

    c.setValid(true);
    c.addFilament(&filament);
    c.addFilament(&filament);
    EXPECT_FALSE(c.isValid());
    EXPECT_EQ(2u, c.getFilaments().size());
    EXPECT_TRUE(dependsOn(c, filament));

    c.removeFilament(&filament);
    EXPECT_EQ(1u, c.getFilaments().size());
    EXPECT_TRUE(dependsOn(c, filament)) << "still held once";
    c.removeFilament(&filament);
    EXPECT_TRUE(c.getFilaments().empty());
    EXPECT_FALSE(dependsOn(c, filament));

    c.setValid(true);
    c.removeFilament(&filament);
    EXPECT_FALSE(c.isValid()) << "a road that is no filament only invalidates";

    // A boundary road also listed as a filament stays registered while either holds it.
    c.addFilament(net.roads[0].get());
    c.clearBoundary();
    EXPECT_TRUE(dependsOn(c, *net.roads[0]));
    EXPECT_FALSE(dependsOn(c, *net.roads[1]));
    c.clearFilaments();
    EXPECT_FALSE(dependsOn(c, *net.roads[0]));
    EXPECT_EQ(square, c.getCycle()) << "the cycle stays";
}

// After removeFilament the cell's generated graph is emptied of both edges and vertices.
TEST_F(CellTest, RemovingAFilamentDropsTheNetworkThatHoldsItInstalled)
{
    // The road may be deleted next: no edge of the cell may still carry it.
    const auto square = net.square(100);
    StubRoad& filament = net.road(*net.junctions[0], net.junction(150, 150));
    WorldCell& c = cell(square);
    c.addFilament(&filament);
    c.generateRoads();
    ASSERT_GT(boost::num_edges(c.getGraph()), 0u);
    c.removeFilament(&filament);
    EXPECT_EQ(0u, boost::num_edges(c.getGraph()));
    EXPECT_EQ(0u, boost::num_vertices(c.getGraph()));
}

// reset drops boundary, filaments, graph and roads entity but keeps the cycle. Destroying the cell
// through cells.clear likewise leaves every road with no dependant.
TEST_F(CellTest, DestructionAndResetLeaveEveryRoad)
{
    const auto square = net.square(100);
    StubRoad& filament = net.road(*net.junctions[0], net.junction(150, 150));
    WorldCell& c = cell(square);
    c.addFilament(&filament);
    c.generateRoads();
    c.build();
    c.reset();
    EXPECT_TRUE(c.getBoundaryRoads().empty());
    EXPECT_TRUE(c.getFilaments().empty());
    EXPECT_EQ(0u, boost::num_vertices(c.getGraph()));
    EXPECT_EQ(nullptr, c.getRoadsEntity());
    EXPECT_EQ(square, c.getCycle());
    for (const auto& road : net.roads)
        EXPECT_TRUE(road->getDependants().empty());

    c.setCycle(square);
    c.addFilament(&filament);
    cells.clear();
    for (const auto& road : net.roads)
        EXPECT_TRUE(road->getDependants().empty());
}

// Highlight and selection reach only the four boundary roads, not the filament. They are separate
// flags: turning highlight off leaves road 0 selected.
TEST_F(CellTest, HighlightAndSelectionGoToTheBoundaryRoads)
{
    const auto square = net.square(100);
    StubRoad& filament = net.road(*net.junctions[0], net.junction(150, 150));
    WorldCell& c = cell(square);
    c.addFilament(&filament);
    c.setHighlighted(true);
    c.setSelected(true);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(net.roads[i]->highlighted && net.roads[i]->selected);
    EXPECT_FALSE(filament.highlighted || filament.selected);
    c.setHighlighted(false);
    EXPECT_FALSE(net.roads[0]->highlighted);
    EXPECT_TRUE(net.roads[0]->selected);
}

// The cell's roadWidth of 2.5 is given to each road it creates. A node made from a Vector3 keeps
// that exact position, and graph[vertex] maps back to the node.
TEST_F(CellTest, OwnGraphNodesAndRoads)
{
    WorldCell& c = cell(net.square(100));
    CellGenParams params = c.getGenParams();
    params.roadWidth = 2.5f;
    c.setGenParams(params);

    SimpleNode* a = c.createNode(Vector2(120, 130));
    EXPECT_EQ(Vector3(120, SimpleNode::heightAboveTerrain, 130), a->getPosition3D());
    SimpleNode* b = c.createNode(Vector3(140, 3, 150));
    EXPECT_EQ(Vector3(140, 3, 150), b->getPosition3D());
    EXPECT_EQ(a, c.getGraph()[a->vertex]);

    // Off the terrain the node keeps its ground point.
    EXPECT_EQ(Vector3(-5, 0, 7), c.createNode(Vector2(-5, 7))->getPosition3D());

    const unsigned counted = RoadGraph::addCount;
    SimpleRoad* road = c.createRoad(b, a);
    ASSERT_NE(nullptr, road);
    EXPECT_EQ(2.5f, road->getWidth());
    // A second road between the same two nodes, in the other direction, is refused with null.
    EXPECT_EQ(nullptr, c.createRoad(a, b));
    EXPECT_EQ(counted + 2, RoadGraph::addCount);

    // removeRoad deletes the edge but keeps all three nodes. clearRoadNetwork empties the graph
    // while the boundary roads and their dependency stay.
    c.removeRoad(road);
    EXPECT_EQ(0u, boost::num_edges(c.getGraph()));
    EXPECT_EQ(3u, boost::num_vertices(c.getGraph()));

    c.createRoad(a, b);
    c.clearRoadNetwork();
    EXPECT_EQ(0u, boost::num_vertices(c.getGraph()));
    EXPECT_EQ(0u, boost::num_edges(c.getGraph()));
    EXPECT_EQ(4u, c.getBoundaryRoads().size());
    EXPECT_TRUE(dependsOn(c, *net.roads[0]));
}

// clearRoadNetwork must not delete the net's roads. Each one is read afterwards and still reports
// its width of 6.
TEST_F(CellTest, ClearingTheNetworkDeletesNoPrimaryRoad)
{
    WorldCell& c = cell(net.square(100), 1);
    c.generateRoads();
    ASSERT_GT(boost::num_edges(c.getGraph()), 4u);
    c.clearRoadNetwork();
    for (const auto& road : net.roads)
        EXPECT_EQ(6.0f, road->getWidth()) << "still alive";
    EXPECT_EQ(0u, boost::num_vertices(c.getGraph()));
}
