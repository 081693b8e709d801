// The editing operations with the cells kept in step, on small networks over
// a flat terrain: cells made, divided, merged and patched, filaments kept,
// parameters carried over, highlight and selection forgotten only for what
// really goes.
#include "tests/world/EditedWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace worldtest;
using Ogre::Real;
using Ogre::Vector2;

// Height of the flat terrain, so every junction stands at this level.
const Real level = 100.0f;

/// The Manhattan preset with a seed of its own, to tell records apart.
CellGenParams seeded(int seed)
{
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    // Only the seed differs, so comparing with seeded(n) tells which cell's parameters survived an
    // edit.
    params.seed = seed;
    return params;
}

bool holds(const std::vector<RoadInterface*>& list, const RoadInterface* road)
{
    return std::find(list.begin(), list.end(), road) != list.end();
}

class NetworkEditorTest : public ::testing::Test
{
protected:
    /// Junctions at the points, joined in a ring in that order.
    std::vector<WorldNode*> ring(const std::vector<Vector2>& points)
    {
        std::vector<WorldNode*> made;
        for (const Vector2& p : points)
            made.push_back(world.node(p.x, p.y));
        // Joins each junction to the next, with index (i + 1) % size closing the ring. For four
        // points this yields roads 0-1, 1-2, 2-3 and 3-0, and the last one makes the cell.
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_NE(world.editor.createRoad(made[i], made[(i + 1) % made.size()]), nullptr);
        return made;
    }

    /// The cell bounded by the junctions in this cyclic order (either
    /// direction), or null.
    WorldCell* cellOf(const std::vector<WorldNode*>& junctions) const
    {
        // The same junctions in either cyclic direction match the same cell.
        const NodeList cycle(junctions.begin(), junctions.end());
        for (WorldCell* cell : world.cells)
            if (cell->isSameCycle(cycle))
                return cell;
        return nullptr;
    }

    /// The road joining two junctions, or null.
    WorldRoad* roadBetween(const WorldNode* a, const WorldNode* b) const
    {
        // Ignores direction and returns the first matching road.
        for (WorldRoad* road : world.roads)
            if ((road->getSrcNode() == a && road->getDstNode() == b) ||
                (road->getSrcNode() == b && road->getDstNode() == a))
                return road;
        return nullptr;
    }

    // Returns the same height for every x and y.
    FunctionTerrain flat{[](Real, Real) { return level; }};
    // Members are initialised in declaration order, so the terrain exists before the world that is
    // built over it.
    EditedWorld world{flat};
};

TEST_F(NetworkEditorTest, ARoadClosingAnAreaMakesACellWithTheDefaultParameters)
{
    // Set through the class rather than through this world.
    WorldCell::setDefaultGenParams(seeded(7));
    world.viewMode = ViewMode::Roads;
    WorldNode* a = world.node(1000, 1000);
    WorldNode* b = world.node(1300, 1000);
    WorldNode* c = world.node(1150, 1300);
    world.editor.createRoad(a, b);
    world.editor.createRoad(b, c);
    // Two roads leave an open path, so no cell exists yet.
    EXPECT_TRUE(world.cells.empty());
    // Cleared so that the check below measures only the closing road.
    world.modified = false;
    WorldRoad* closing = world.editor.createRoad(c, a);
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(world.modified);
    ASSERT_EQ(world.cells.size(), 1u);
    WorldCell* cell = world.cells.front();
    EXPECT_EQ(cell, cellOf({a, b, c}));
    EXPECT_EQ(cell->getGenParams(), seeded(7));
    EXPECT_EQ(cell->getDisplayMode(), 1);
    EXPECT_FALSE(cell->isValid());
    EXPECT_TRUE(closing->getDependants().count(cell));
    // The new road is appended at the end of the world's roads.
    EXPECT_TRUE(world.roads.back() == closing);
}

TEST_F(NetworkEditorTest, RoadsAreRefusedWithoutTwoDifferentUnjoinedJunctions)
{
    WorldNode* a = world.node(1000, 1000);
    WorldNode* b = world.node(1200, 1000);
    ASSERT_NE(world.editor.createRoad(a, b), nullptr);
    // A preview junction is refused as a road end, just like the same junction or null.
    WorldNode* preview = world.editor.createPreviewNode();
    preview->setPosition2D(1100, 1200);
    for (WorldNode* end : {a, static_cast<WorldNode*>(nullptr), preview})
    {
        world.modified = false;
        EXPECT_EQ(world.editor.createRoad(a, end), nullptr);
        EXPECT_EQ(world.editor.createRoad(end, a), nullptr);
        // Even a refused road leaves modified set.
        EXPECT_TRUE(world.modified);
    }
    // a and b are already joined, and the direction of the request does not matter.
    EXPECT_EQ(world.editor.createRoad(b, a), nullptr);
    EXPECT_EQ(world.roads.size(), 1u);
    EXPECT_EQ(boost::num_edges(world.roadGraph), 1u);
}

TEST_F(NetworkEditorTest, ARoadDividingACellMakesTwoThatInheritItsParameters)
{
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    ASSERT_EQ(world.cells.size(), 1u);
    WorldCell* divided = world.cells.front();
    divided->setGenParams(seeded(11));
    // Both point at the cell that the division removes, so both must be cleared.
    world.highlightedCell = world.selectedCell = divided;

    ASSERT_NE(world.editor.createRoad(q[0], q[2]), nullptr);
    ASSERT_EQ(world.cells.size(), 2u);
    EXPECT_NE(cellOf({q[0], q[1], q[2]}), nullptr);
    EXPECT_NE(cellOf({q[0], q[2], q[3]}), nullptr);
    for (WorldCell* cell : world.cells)
        EXPECT_EQ(cell->getGenParams(), seeded(11));
    EXPECT_EQ(world.highlightedCell, nullptr);
    EXPECT_EQ(world.selectedCell, nullptr);
    // The whole division triggers exactly one refresh.
    EXPECT_EQ(world.refreshes, 1u);
}

TEST_F(NetworkEditorTest, ARoadInsideACellBecomesItsFilamentAndOneOutsideBelongsToNone)
{
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    WorldCell* cell = world.cells.front();
    // Updated before the edits, so the invalidation below comes from adding a filament.
    world.update();
    WorldNode* inner = world.node(1200, 1200);
    WorldNode* far = world.node(2000, 2000);

    WorldRoad* outward = world.editor.createRoad(q[1], inner);  // from the boundary in
    EXPECT_EQ(cell->getFilaments(), std::vector<RoadInterface*>{outward});
    EXPECT_FALSE(cell->isValid());
    WorldNode* deeper = world.node(1250, 1100);
    WorldRoad* inward = world.editor.createRoad(deeper, inner);  // both ends inside
    WorldRoad* outside = world.editor.createRoad(q[2], far);
    EXPECT_EQ(cell->getFilaments(), (std::vector<RoadInterface*>{outward, inward}));
    // The road from q[2] to (2000, 2000) lies outside the cell, so no cell depends on it.
    EXPECT_TRUE(outside->getDependants().empty());
    EXPECT_EQ(world.cells.size(), 1u);
    EXPECT_NO_THROW(world.update());

    // Deleting a filament keeps the cell and invalidates it.
    world.highlightedRoad = world.selectedRoad = inward;
    // The deleted road was both selected and highlighted, so both are cleared.
    world.editor.deleteRoad(inward);
    EXPECT_EQ(world.cells, std::vector<WorldCell*>{cell});
    EXPECT_EQ(cell->getFilaments(), std::vector<RoadInterface*>{outward});
    EXPECT_FALSE(cell->isValid());
    EXPECT_EQ(world.selectedRoad, nullptr);
    EXPECT_EQ(world.highlightedRoad, nullptr);
    EXPECT_EQ(world.refreshes, 1u);
    EXPECT_NO_THROW(world.update());
}

TEST_F(NetworkEditorTest, DeletingABoundaryRoadOfOneCellRemovesTheCell)
{
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    world.selectedCell = world.cells.front();
    // Removing one side of the only ring opens it, so the cell goes along with the selection that
    // pointed to it.
    world.editor.deleteRoad(roadBetween(q[0], q[1]));
    EXPECT_TRUE(world.cells.empty());
    EXPECT_EQ(world.selectedCell, nullptr);
    EXPECT_EQ(world.roads.size(), 3u);
    for (WorldRoad* road : world.roads)
        EXPECT_TRUE(road->getDependants().empty());
}

/// Where the road dividing a 400 x 200 rectangle stands, and whose record the
/// merged cell keeps.
struct MergeCase
{
    const char* name;
    Real divider;
    bool keepsLeft;
};

class MergeTest : public NetworkEditorTest, public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(MergeTest, DeletingTheSharedRoadMergesTwoCellsKeepingTheLargerOnesParameters)
{
    // The left part is x by 200 and the right part is (400 - x) by 200. At x = 100 that is 20000
    // against 60000, so the right cell's seed 2 is kept.
    const Real x = GetParam().divider;
    const std::vector<WorldNode*> hexagon =
        ring({{1000, 1000}, {1000 + x, 1000}, {1400, 1000}, {1400, 1200}, {1000 + x, 1200}, {1000, 1200}});
    WorldRoad* divider = world.editor.createRoad(hexagon[1], hexagon[4]);
    ASSERT_EQ(world.cells.size(), 2u);
    WorldCell* left = cellOf({hexagon[0], hexagon[1], hexagon[4], hexagon[5]});
    WorldCell* right = cellOf({hexagon[1], hexagon[2], hexagon[3], hexagon[4]});
    ASSERT_TRUE(left && right);
    left->setGenParams(seeded(1));
    right->setGenParams(seeded(2));
    // A dead end into each half stays with the merged cell.
    WorldRoad* leftEnd = world.editor.createRoad(hexagon[0], world.node(1000 + x / 2, 1100));
    WorldRoad* rightEnd = world.editor.createRoad(hexagon[3], world.node(1000 + x + (400 - x) / 2, 1100));
    EXPECT_TRUE(holds(left->getFilaments(), leftEnd));
    EXPECT_TRUE(holds(right->getFilaments(), rightEnd));

    world.editor.deleteRoad(divider);
    ASSERT_EQ(world.cells.size(), 1u);
    WorldCell* merged = world.cells.front();
    EXPECT_EQ(merged, cellOf(hexagon));
    EXPECT_EQ(merged->getGenParams(), seeded(GetParam().keepsLeft ? 1 : 2));
    // The merged cell keeps the left filament first, then the right one.
    EXPECT_EQ(merged->getFilaments(), (std::vector<RoadInterface*>{leftEnd, rightEnd}));
    EXPECT_NO_THROW(world.update());
}

// At x = 200 both areas are equal, and the second (right) cell's parameters are kept. The lambda
// names each instance by its case name.
INSTANTIATE_TEST_SUITE_P(Areas, MergeTest,
                         ::testing::Values(MergeCase{"RightLarger", 100, false}, MergeCase{"LeftLarger", 300, true},
                                           MergeCase{"EqualKeepsTheSecond", 200, false}),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST_F(NetworkEditorTest, DividingACellHandsItsFilamentsToTheNewCellThatHoldsThem)
{
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    // (1300, 1100) lies below the diagonal y = x, in the triangle with q[1].
    WorldRoad* lower = world.editor.createRoad(q[1], world.node(1300, 1100));
    // (1100, 1300) lies above the diagonal, in the triangle with q[3].
    WorldRoad* upper = world.editor.createRoad(q[3], world.node(1100, 1300));
    world.editor.createRoad(q[0], q[2]);
    ASSERT_EQ(world.cells.size(), 2u);
    EXPECT_EQ(cellOf({q[0], q[1], q[2]})->getFilaments(), std::vector<RoadInterface*>{lower});
    EXPECT_EQ(cellOf({q[0], q[2], q[3]})->getFilaments(), std::vector<RoadInterface*>{upper});
    EXPECT_NO_THROW(world.update());
}

TEST_F(NetworkEditorTest, AFilamentThatBecomesABoundaryIsNoFilamentOfTheNewCells)
{
    // A dead end from a corner to the middle, then on to the opposite
    // corner: the path divides the cell.
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    WorldNode* middle = world.node(1200, 1200);
    world.editor.createRoad(q[0], middle);
    world.editor.createRoad(middle, q[2]);
    ASSERT_EQ(world.cells.size(), 2u);
    for (WorldCell* cell : world.cells)
    {
        EXPECT_TRUE(cell->getFilaments().empty());
        // Each new cell has four junctions: two ring corners, the middle and the opposite corner,
        // for example q[0], q[1], q[2] and the middle.
        EXPECT_EQ(cell->getCycle().size(), 4u);
    }
    EXPECT_NO_THROW(world.update());
}

TEST_F(NetworkEditorTest, SplittingASharedRoadPatchesBothCellsKeepingParametersAndFilaments)
{
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    WorldRoad* diagonal = world.editor.createRoad(q[0], q[2]);
    WorldCell* lower = cellOf({q[0], q[1], q[2]});
    WorldCell* upper = cellOf({q[0], q[2], q[3]});
    lower->setGenParams(seeded(3));
    upper->setGenParams(seeded(4));
    WorldRoad* deadEnd = world.editor.createRoad(q[1], world.node(1300, 1100));
    ASSERT_EQ(lower->getFilaments(), std::vector<RoadInterface*>{deadEnd});
    world.highlightedRoad = world.selectedRoad = diagonal;
    world.update();

    WorldNode* middle = world.node(1200, 1200);
    world.editor.splitRoad(middle, diagonal);
    // The same two cell objects stay in the same order, patched rather than recreated, with the
    // middle junction inserted into their cycles.
    EXPECT_EQ(world.cells, (std::vector<WorldCell*>{lower, upper}));
    EXPECT_TRUE(lower->isSameCycle({q[0], q[1], q[2], middle}));
    EXPECT_TRUE(upper->isSameCycle({q[0], middle, q[2], q[3]}));
    EXPECT_EQ(lower->getGenParams(), seeded(3));
    EXPECT_EQ(upper->getGenParams(), seeded(4));
    EXPECT_EQ(lower->getFilaments(), std::vector<RoadInterface*>{deadEnd});
    EXPECT_FALSE(lower->isValid());
    EXPECT_FALSE(upper->isValid());
    EXPECT_EQ(world.selectedRoad, nullptr);
    EXPECT_EQ(world.highlightedRoad, nullptr);
    EXPECT_EQ(world.refreshes, 1u);
    WorldRoad* first = roadBetween(q[0], middle);
    WorldRoad* second = roadBetween(middle, q[2]);
    ASSERT_TRUE(first && second);
    // The two halves are appended in order: first q[0] to the middle, then the middle to q[2].
    EXPECT_EQ(world.roads.end()[-2], first);
    EXPECT_EQ(world.roads.back(), second);
    EXPECT_TRUE(first->getDependants().count(lower) && first->getDependants().count(upper));
    EXPECT_NO_THROW(world.update());
}

TEST_F(NetworkEditorTest, SplittingAFilamentLeavesBothHalvesWithItsCell)
{
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    WorldCell* cell = world.cells.front();
    WorldNode* inner = world.node(1200, 1200);
    WorldRoad* deadEnd = world.editor.createRoad(q[0], inner);
    WorldNode* middle = world.node(1100, 1100);
    world.editor.splitRoad(middle, deadEnd);
    // Both halves of the dead end become filaments in path order, and the cycle keeps its four
    // corners.
    EXPECT_EQ(cell->getFilaments(),
              (std::vector<RoadInterface*>{roadBetween(q[0], middle), roadBetween(middle, inner)}));
    EXPECT_TRUE(cell->isSameCycle(NodeList(q.begin(), q.end())));
    EXPECT_NO_THROW(world.update());
}

TEST_F(NetworkEditorTest, SplittingIsRefusedAtAJunctionThatCannotTakeTheTwoRoads)
{
    WorldNode* a = world.node(1000, 1000);
    WorldNode* b = world.node(1400, 1000);
    WorldNode* joined = world.node(1200, 1000);
    WorldRoad* road = world.editor.createRoad(a, b);
    world.editor.createRoad(a, joined);
    for (WorldNode* node : {a, static_cast<WorldNode*>(nullptr), joined})
        EXPECT_THROW(world.editor.splitRoad(node, road), Ogre::InvalidParametersException);
    EXPECT_EQ(world.roads.size(), 2u);
}

TEST_F(NetworkEditorTest, DeletingAJunctionBetweenTwoRoadsJoinsItsNeighboursWithTheLongerOnesParameters)
{
    WorldNode* a = world.node(1000, 1000);
    WorldNode* b = world.node(1100, 1000);
    WorldNode* c = world.node(1400, 1010);
    WorldRoad* shorter = world.editor.createRoad(a, b);
    WorldRoad* longer = world.editor.createRoad(b, c);
    // The road from b to c is about 300 long against 100 for the road from a to b.
    RoadGenParams params = longer->getGenParams();
    params.roadWidth = 9.0f;
    longer->setGenParams(params);
    // Defaults on the shorter road make a width of 9 identify the longer road's parameters.
    shorter->setGenParams(RoadGenParams());
    world.highlightedNode = world.selectedNode = b;
    world.update();

    world.editor.deleteNode(b);
    ASSERT_EQ(world.roads.size(), 1u);
    EXPECT_EQ(world.roads.front(), roadBetween(a, c));
    EXPECT_EQ(world.roads.front()->getGenParams().roadWidth, 9.0f);
    EXPECT_TRUE(world.roads.front()->isValid());
    EXPECT_EQ(world.nodes, (std::vector<WorldNode*>{a, c}));
    EXPECT_EQ(world.selectedNode, nullptr);
    EXPECT_EQ(world.highlightedNode, nullptr);
}

// The cell goes with the junction's roads and the joining road makes a new
// one: it keeps what the user set and the dead ends inside.
TEST_F(NetworkEditorTest, DeletingAJunctionOfACellBetweenTwoRoadsClosesTheCellAgainWithoutIt)
{
    const std::vector<WorldNode*> q =
        ring({{1000, 1000}, {1200, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    world.cells.front()->setGenParams(seeded(5));
    // A dead end from q[3] into the pentagon, which the rebuilt cell must keep as its filament.
    WorldRoad* deadEnd = world.editor.createRoad(q[3], world.node(1200, 1200));
    world.update();
    world.editor.deleteNode(q[1]);
    ASSERT_EQ(world.cells.size(), 1u);
    WorldCell* cell = world.cells.front();
    EXPECT_EQ(cell, cellOf({q[0], q[2], q[3], q[4]}));
    EXPECT_EQ(cell->getGenParams(), seeded(5));
    EXPECT_EQ(cell->getFilaments(), std::vector<RoadInterface*>{deadEnd});
    EXPECT_TRUE(deadEnd->getDependants().count(cell));
    // The six junctions made here, minus q[1].
    EXPECT_EQ(world.nodes.size(), 5u);
    EXPECT_NO_THROW(world.update());
}

TEST_F(NetworkEditorTest, AJunctionWhoseNewRoadWouldEndNearAThirdJunctionIsLeftUnjoined)
{
    WorldNode* a = world.node(1000, 1000);
    WorldNode* b = world.node(1200, 1200);
    WorldNode* c = world.node(1400, 1000);
    world.node(1395, 1005);  // within 10.0 of c
    world.editor.createRoad(a, b);
    world.editor.createRoad(b, c);
    world.update();
    world.editor.deleteNode(b);
    // Both roads go and no joining road is made, because c has another junction within 10. Only b
    // is removed.
    EXPECT_TRUE(world.roads.empty());
    EXPECT_EQ(world.nodes.size(), 3u);
}

TEST_F(NetworkEditorTest, AJunctionWithARoadThatStaysIsNotDeleted)
{
    // A dead end that three cells hold: deleting it leaves it in place, and
    // its junction with it.
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    world.editor.createRoad(q[0], q[2]);
    WorldNode* inner = world.node(1300, 1100);
    WorldRoad* deadEnd = world.editor.createRoad(q[1], inner);
    // A third cell over the same triangle as q[0], q[1], q[2], made directly rather than through
    // the editor. The loop below then adds the dead end to every cell that lacks it, so three
    // cells hold it.
    world.cells.push_back(new WorldCell(&world.plotGraph, &world.roadGraph, {q[0], q[1], q[2]}, 2));
    for (WorldCell* cell : world.cells)
        if (!holds(cell->getFilaments(), deadEnd))
            cell->addFilament(deadEnd);
    world.highlightedRoad = world.selectedRoad = deadEnd;

    world.editor.deleteRoad(deadEnd);
    EXPECT_EQ(roadBetween(q[1], inner), deadEnd);
    EXPECT_EQ(world.cells.size(), 3u);
    // The road stays, so its selection and highlight stay too.
    EXPECT_EQ(world.selectedRoad, deadEnd);
    EXPECT_EQ(world.highlightedRoad, deadEnd);

    world.editor.deleteNode(inner);
    EXPECT_TRUE(std::find(world.nodes.begin(), world.nodes.end(), inner) != world.nodes.end());
    EXPECT_EQ(roadBetween(q[1], inner), deadEnd);
}

TEST_F(NetworkEditorTest, DeletingAJunctionOfThreeRoadsDeletesEachWithTheCellsInStep)
{
    const std::vector<WorldNode*> q = ring({{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}});
    // q[0] now has three roads: the two ring roads and the diagonal.
    world.editor.createRoad(q[0], q[2]);
    ASSERT_EQ(world.cells.size(), 2u);
    world.editor.deleteNode(q[0]);
    EXPECT_TRUE(world.cells.empty());
    EXPECT_EQ(world.roads.size(), 2u);
    EXPECT_EQ(world.nodes.size(), 3u);
    // Deleting q[0] takes all three of its roads and both cells with it. That leaves the roads
    // q[1]-q[2] and q[2]-q[3], and three junctions in both the list and the graph.
    EXPECT_EQ(boost::num_vertices(world.roadGraph), 3u);
}
}
