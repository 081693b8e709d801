// A cell's blocks: faces of its graph shrunk into block outlines, the blocks
// made from them, the inset drawing and the buildings mesh.
#include "CellFixture.h"

#include "SecondaryNetwork.h"

#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/geometry/SLAV.h"
#include "roadnet/graph/SimpleNode.h"

#include "support/LogCapture.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>

#include <algorithm>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
/// The faces of a cell's graph, each with its roads.
struct Faces
{
    NodeLists nodes;
    std::vector<RoadList> roads;
};

Faces facesOf(const WorldCell& c)
{
    Faces faces;
    extractCycles(c.getGraph(), faces.nodes, nullptr, 10000, &faces.roads);
    return faces;
}

/// Roads for a face that is refused before its roads are read.
RoadList unread(const NodeList& face)
{
    return RoadList(face.size(), nullptr);
}

/// A cell without boundary whose own graph holds nodes at the given ground
/// points (height 5) and secondary roads of width 3 between them.
class CellBlockTest : public CellTest
{
protected:
    CellBlockTest()
    {
        CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
        params.roadWidth = 3;
        blockCell = &cell({}, params);
    }

    SimpleNode* node(Real x, Real z) { return blockCell->createNode(Vector3(x, 5, z)); }

    /// The square (x0, z0)-(x0 + side, z0 + side), its corners
    /// counter-clockwise.
    std::vector<SimpleNode*> square(Real x0, Real z0, Real side)
    {
        std::vector<SimpleNode*> corners{node(x0, z0), node(x0 + side, z0), node(x0 + side, z0 + side),
                                         node(x0, z0 + side)};
        for (size_t i = 0; i < 4; ++i)
            blockCell->createRoad(corners[i], corners[(i + 1) % 4]);
        return corners;
    }

    void roads(std::initializer_list<std::pair<SimpleNode*, SimpleNode*>> pairs)
    {
        for (const auto& pair : pairs)
            blockCell->createRoad(pair.first, pair.second);
    }

    WorldCell* blockCell;
};

bool nearPoint(const Vector3& a, const Vector3& b)
{
    return a.distance(b) < 1e-3f;
}

bool containsPoint(const std::vector<Vector3>& polygon, const Vector3& p)
{
    return std::any_of(polygon.begin(), polygon.end(), [&](const Vector3& q) { return nearPoint(p, q); });
}
} // namespace

TEST(CellBackTrack, OnlyATurnAtADeadEndsTipIsAllowed)
{
    SecondaryNetwork net;
    SimpleNode& a = net.node(0, 0);
    SimpleNode& b = net.node(10, 0);
    SimpleNode& c = net.node(20, 0);
    SimpleNode& d = net.node(10, 10);
    SimpleNode& e = net.node(30, 0);
    net.road(a, b, 1);
    net.road(b, c, 1);
    net.road(b, d, 1);
    EXPECT_FALSE(WorldCell::hasBackTrack({}));
    EXPECT_FALSE(WorldCell::hasBackTrack({&a, &b, &d}));
    EXPECT_FALSE(WorldCell::hasBackTrack({&a, &b, &c, &b, &d})) << "c is a dead end's tip";
    EXPECT_FALSE(WorldCell::hasBackTrack({&b, &c, &b, &d, &a})) << "the turn at the start wraps";
    net.road(c, e, 1);
    net.road(c, d, 1);
    EXPECT_TRUE(WorldCell::hasBackTrack({&a, &b, &c, &b, &d})) << "c has three roads now";
    EXPECT_TRUE(WorldCell::hasBackTrack({&c, &b, &d, &a, &b})) << "the turn back at the last entry";
}

TEST_F(CellBlockTest, ASquareFaceShrinksByItsRoadsWidth)
{
    square(0, 0, 100);
    const Faces faces = facesOf(*blockCell);
    ASSERT_EQ(1u, faces.nodes.size());
    std::vector<Vector3> polygon;
    ASSERT_TRUE(blockCell->computeBlockPolygon(faces.nodes[0], faces.roads[0], polygon));
    ASSERT_EQ(4u, polygon.size());
    for (const Vector3& corner : {Vector3(3, 5, 3), Vector3(97, 5, 3), Vector3(97, 5, 97), Vector3(3, 5, 97)})
        EXPECT_TRUE(containsPoint(polygon, corner)) << corner;
}

TEST_F(CellBlockTest, ADeadEndIsWalkedAroundAtItsWidth)
{
    const std::vector<SimpleNode*> corners = square(0, 0, 100);
    SimpleNode* tip = node(50, 40);
    roads({{corners[0], tip}});
    const Faces faces = facesOf(*blockCell);
    ASSERT_EQ(1u, faces.nodes.size());

    // Before the shrink: two vertices 0.002 w apart at the tip, heading w
    // beyond it and w to either side.
    SLAV slav;
    WorldCell::initBlockSlav(faces.nodes[0], faces.roads[0], slav);
    ASSERT_EQ(7u, slav.getCount());
    const Vector2 dir = Vector2(50, 40).normalisedCopy();
    const Vector2 side(-dir.y, dir.x);
    std::vector<const SLAV::Vertex*> atTip;
    const SLAV::Vertex* v = slav.getHead();
    for (unsigned k = 0; k < slav.getCount(); ++k, v = v->next)
        if (Vector2(v->position.x, v->position.z).distance(Vector2(50, 40)) < 0.01f)
            atTip.push_back(v);
    ASSERT_EQ(2u, atTip.size());
    EXPECT_NEAR(0.006f, atTip[0]->position.distance(atTip[1]->position), 1e-5f);
    for (const SLAV::Vertex* vertex : atTip)
    {
        EXPECT_EQ(3.0f, vertex->distance);
        const Vector2 beyond = vertex->target - (Vector2(50, 40) + 3 * dir);
        EXPECT_NEAR(3.0f, beyond.length(), 1e-3f);
        EXPECT_NEAR(3.0f, std::abs(beyond.dotProduct(side)), 1e-3f);
    }

    std::vector<Vector3> polygon;
    ASSERT_TRUE(blockCell->computeBlockPolygon(faces.nodes[0], faces.roads[0], polygon));
    const Vector2 corner = Vector2(50, 40) + 3 * dir + 3 * side;
    EXPECT_TRUE(containsPoint(polygon, Vector3(corner.x, 5, corner.y)));
}

TEST_F(CellBlockTest, ABrokenFaceIsLoggedAndGivesNoBlock)
{
    const std::vector<SimpleNode*> corners = square(0, 0, 100);
    SimpleNode* middle = node(50, 50);
    SimpleNode* far = node(60, 60);
    roads({{corners[0], middle}, {middle, far}, {far, corners[2]}});
    LogCapture log;
    std::vector<Vector3> polygon;
    const NodeList face{corners[0], middle, far, middle, corners[1]};
    EXPECT_FALSE(blockCell->computeBlockPolygon(face, unread(face), polygon));
    EXPECT_EQ(1, log.count("Road Error: a->b->a with degree != 1", Ogre::LML_NORMAL));
    EXPECT_TRUE(polygon.empty());
}

TEST_F(CellBlockTest, AFaceRunningClockwiseIsLoggedAndGivesNoBlock)
{
    // The outside of the square: inset, it would grow outwards.
    const std::vector<SimpleNode*> corners = square(0, 0, 100);
    LogCapture log;
    std::vector<Vector3> polygon;
    const NodeList face{corners[3], corners[2], corners[1], corners[0]};
    EXPECT_FALSE(blockCell->computeBlockPolygon(face, unread(face), polygon));
    EXPECT_EQ(1, log.count("Road Error: a face runs clockwise", Ogre::LML_NORMAL));
    EXPECT_TRUE(polygon.empty());
}

TEST_F(CellBlockTest, AFaceThatCollapsesGivesNoBlockSilently)
{
    square(0, 0, 5);
    LogCapture log;
    std::vector<Vector3> polygon;
    const Faces faces = facesOf(*blockCell);
    EXPECT_FALSE(blockCell->computeBlockPolygon(faces.nodes[0], faces.roads[0], polygon));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CellBlockTest, EveryFaceBecomesABlockWithBuildings)
{
    // Two squares side by side, and a third too small for a block.
    const std::vector<SimpleNode*> left = square(0, 0, 100);
    SimpleNode* b = node(200, 0);
    SimpleNode* c = node(200, 100);
    roads({{left[1], b}, {b, c}, {c, left[2]}});
    square(300, 0, 5);
    const unsigned built = Building::buildCount;
    blockCell->generateBlocks();
    ASSERT_EQ(2u, blockCell->getBlocks().size());
    for (const WorldBlock* block : blockCell->getBlocks())
        EXPECT_FALSE(block->getBuildings().empty());
    EXPECT_GT(Building::buildCount, built);

    blockCell->build();
    EXPECT_TRUE(blockCell->getBlocks().empty());
    ASSERT_NE(nullptr, blockCell->getBuildingsEntity());
    EXPECT_EQ(blockCell->getSceneNode(), blockCell->getBuildingsEntity()->getParentSceneNode());
    EXPECT_GT(blockCell->getBuildingsEntity()->getMesh()->getNumSubMeshes(), 1u) << "pavement and walls";
}

TEST_F(CellBlockTest, TheDebugDrawingShowsTheInsetStepsAndTheLots)
{
    CellGenParams params = blockCell->getGenParams();
    params.debug = true;
    blockCell->setGenParams(params);
    const std::vector<SimpleNode*> corners = square(0, 0, 100);
    SimpleNode* tip = node(50, 40);
    roads({{corners[0], tip}});
    blockCell->generateBlocks();
    ASSERT_EQ(1u, blockCell->getBlocks().size());
    const size_t lots = blockCell->getBlocks()[0]->getLots().size();
    ASSERT_GT(lots, 0u);
    blockCell->build();

    Ogre::ManualObject* debug = blockCell->getDebugObject();
    ASSERT_NE(nullptr, debug);
    std::vector<std::string> materials;
    for (const Ogre::ManualObject::ManualObjectSection* section : debug->getSections())
        materials.push_back(section->getMaterialName());
    // The outer walk, then per inset step a rainbow section and its outline,
    // then one strip per lot.
    ASSERT_GE(materials.size(), 1u + 2u + lots);
    EXPECT_EQ("tz/Hilite/Rainbow4", materials[0]);
    EXPECT_EQ("tz/Hilite/Rainbow0", materials[1]);
    EXPECT_EQ("tz/Default", materials[2]);
    const size_t steps = (materials.size() - 1 - lots) / 2;
    EXPECT_GE(steps, 1u);
    for (size_t k = 0; k < steps; ++k)
    {
        EXPECT_EQ("tz/Hilite/Rainbow" + std::to_string(k % 6), materials[1 + 2 * k]);
        EXPECT_EQ("tz/Default", materials[2 + 2 * k]);
    }
    EXPECT_EQ(std::vector<std::string>(lots, "tz/default"),
              std::vector<std::string>(materials.end() - long(lots), materials.end()));
}

TEST_F(CellBlockTest, RecordsThatCannotBeGeneratedMakeNoBlocks)
{
    square(0, 0, 100);
    CellGenParams params = blockCell->getGenParams();
    params.lotWidth = 0;
    blockCell->setGenParams(params);
    LogCapture log;
    blockCell->generateBlocks();
    EXPECT_TRUE(blockCell->getBlocks().empty());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(0u, log.lines.back().message.find("Cell cell0 makes no blocks: "));
    blockCell->build();
    EXPECT_EQ(nullptr, blockCell->getBuildingsEntity());
}
