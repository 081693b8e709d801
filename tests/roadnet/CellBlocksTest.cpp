// A cell's blocks: faces of its graph shrunk into block outlines, the blocks
// made from them, the inset drawing and the buildings mesh.
#include "BoundaryCell.h"
#include "BuildingPlacement.h"
#include "CellFixture.h"

#include "SecondaryNetwork.h"
#include "SectionLines.h"

#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/InsideOut.h"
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
    // nodes[i] and roads[i] describe the same face, one road per node.
    NodeLists nodes;
    std::vector<RoadList> roads;
};

Faces facesOf(const WorldCell& c)
{
    Faces faces;
    // The same extraction the block step uses, capped at 10000 cycles, with the per-face roads
    // filled in alongside.
    extractCycles(c.getGraph(), faces.nodes, nullptr, 10000, &faces.roads);
    return faces;
}

/// Roads for a face that is refused before its roads are read.
RoadList unread(const NodeList& face)
{
    // One null road per node, so the list still matches the face in length for faces rejected
    // before any road is read.
    return RoadList(face.size(), nullptr);
}

/// A cell without boundary whose own graph holds nodes at the given ground
/// points (height 5) and secondary roads of width 3 between them.
class CellBlockTest : public CellTest
{
protected:
    CellBlockTest()
    {
        // Road width 3 is the amount the faces below are shrunk by: a 100 m square becomes 3 to
        // 97.
        CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
        params.roadWidth = 3;
        // An empty boundary gives a cell with no boundary; the fixture's cell() keeps ownership,
        // and blockCell only points at it.
        blockCell = &cell({}, params);
    }

    // Every node sits at height 5, which the block outlines keep.
    SimpleNode* node(Real x, Real z) { return blockCell->createNode(Vector3(x, 5, z)); }

    /// The square (x0, z0)-(x0 + side, z0 + side), its corners
    /// counter-clockwise.
    std::vector<SimpleNode*> square(Real x0, Real z0, Real side)
    {
        std::vector<SimpleNode*> corners{node(x0, z0), node(x0 + side, z0), node(x0 + side, z0 + side),
                                         node(x0, z0 + side)};
        // Each corner is joined to the next, and the last to the first, closing the square.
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
    // Outline corners come from the inset, so they are compared with a tolerance of 1e-3 rather
    // than exactly.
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
    // An empty walk has no turn to check.
    EXPECT_FALSE(WorldCell::hasBackTrack({}));
    EXPECT_FALSE(WorldCell::hasBackTrack({&a, &b, &d}));
    // Turning back at c is allowed while c has a single road, so it is a dead end's tip.
    EXPECT_FALSE(WorldCell::hasBackTrack({&a, &b, &c, &b, &d})) << "c is a dead end's tip";
    // The walk is read as a cycle, so a turn split over the end and the start is checked as well.
    EXPECT_FALSE(WorldCell::hasBackTrack({&b, &c, &b, &d, &a})) << "the turn at the start wraps";
    net.road(c, e, 1);
    net.road(c, d, 1);
    // With roads to b, e and d, c is no longer a tip, and turning back there counts.
    EXPECT_TRUE(WorldCell::hasBackTrack({&a, &b, &c, &b, &d})) << "c has three roads now";
    EXPECT_TRUE(WorldCell::hasBackTrack({&c, &b, &d, &a, &b})) << "the turn back at the last entry";
}

TEST_F(CellBlockTest, ASquareFaceShrinksByItsRoadsWidth)
{
    square(0, 0, 100);
    const Faces faces = facesOf(*blockCell);
    ASSERT_EQ(1u, faces.nodes.size());
    std::vector<Vector3> polygon;
    ASSERT_EQ(WorldCell::OUTLINE_MADE, blockCell->computeBlockPolygon(faces.nodes[0], faces.roads[0], polygon));
    ASSERT_EQ(4u, polygon.size());
    // Each corner moves 3 inwards on both axes, the road width.
    for (const Vector3& corner : {Vector3(3, 5, 3), Vector3(97, 5, 3), Vector3(97, 5, 97), Vector3(3, 5, 97)})
        EXPECT_TRUE(containsPoint(polygon, corner)) << corner;
}

TEST_F(CellBlockTest, ADeadEndIsWalkedAroundAtItsWidth)
{
    const std::vector<SimpleNode*> corners = square(0, 0, 100);
    SimpleNode* tip = node(50, 40);
    // The spur from corner 0 to (50, 40) ends inside the square, so the single face walks out to
    // the tip and back.
    roads({{corners[0], tip}});
    const Faces faces = facesOf(*blockCell);
    ASSERT_EQ(1u, faces.nodes.size());

    // Before the shrink: two vertices 0.002 w apart at the tip, heading w
    // beyond it and w to either side.
    SLAV slav;
    WorldCell::initBlockSlav(faces.nodes[0], faces.roads[0], slav);
    // The two vertices found at the tip below account for two of these seven.
    ASSERT_EQ(7u, slav.getCount());
    const Vector2 dir = Vector2(50, 40).normalisedCopy();
    const Vector2 side(-dir.y, dir.x);
    std::vector<const SLAV::Vertex*> atTip;
    const SLAV::Vertex* v = slav.getHead();
    for (unsigned k = 0; k < slav.getCount(); ++k, v = v->next)
        if (Vector2(v->position.x, v->position.z).distance(Vector2(50, 40)) < 0.01f)
            atTip.push_back(v);
    ASSERT_EQ(2u, atTip.size());
    // 0.002 x the width 3 gives 0.006.
    EXPECT_NEAR(0.006f, atTip[0]->position.distance(atTip[1]->position), 1e-5f);
    for (const SLAV::Vertex* vertex : atTip)
    {
        // Both tip vertices shrink by the full road width and aim 3 beyond the tip and 3 to either
        // side, so the outline rounds the dead end with a square cap.
        EXPECT_EQ(3.0f, vertex->distance);
        const Vector2 beyond = vertex->target - (Vector2(50, 40) + 3 * dir);
        EXPECT_NEAR(3.0f, beyond.length(), 1e-3f);
        EXPECT_NEAR(3.0f, std::abs(beyond.dotProduct(side)), 1e-3f);
    }

    std::vector<Vector3> polygon;
    ASSERT_EQ(WorldCell::OUTLINE_MADE, blockCell->computeBlockPolygon(faces.nodes[0], faces.roads[0], polygon));
    // One corner of that cap: the tip moved 3 along the spur and 3 to one side.
    const Vector2 corner = Vector2(50, 40) + 3 * dir + 3 * side;
    EXPECT_TRUE(containsPoint(polygon, Vector3(corner.x, 5, corner.y)));
}

TEST_F(CellBlockTest, ABrokenFaceIsLoggedAndGivesNoBlock)
{
    const std::vector<SimpleNode*> corners = square(0, 0, 100);
    SimpleNode* middle = node(50, 50);
    SimpleNode* far = node(60, 60);
    // far has two roads, to middle and to corner 2, so middle->far->middle below turns back at a
    // node that is not a tip.
    roads({{corners[0], middle}, {middle, far}, {far, corners[2]}});
    LogCapture log;
    std::vector<Vector3> polygon;
    const NodeList face{corners[0], middle, far, middle, corners[1]};
    // The face is rejected before its roads are read, which is why unread() is enough, and the
    // output polygon stays empty.
    EXPECT_EQ(WorldCell::OUTLINE_REFUSED, blockCell->computeBlockPolygon(face, unread(face), polygon));
    EXPECT_EQ(1, log.count("Road Error: a->b->a with degree != 1", Ogre::LML_NORMAL));
    EXPECT_TRUE(polygon.empty());
}

TEST_F(CellBlockTest, AFaceRunningClockwiseIsLoggedAndGivesNoBlock)
{
    // The outside of the square: inset, it would grow outwards.
    const std::vector<SimpleNode*> corners = square(0, 0, 100);
    LogCapture log;
    std::vector<Vector3> polygon;
    // Listing the corners backwards gives the square's outside face, which runs clockwise.
    const NodeList face{corners[3], corners[2], corners[1], corners[0]};
    EXPECT_EQ(WorldCell::OUTLINE_REFUSED, blockCell->computeBlockPolygon(face, unread(face), polygon));
    EXPECT_EQ(1, log.count("Road Error: a face runs clockwise", Ogre::LML_NORMAL));
    EXPECT_TRUE(polygon.empty());
}

TEST_F(CellBlockTest, AFaceThatCollapsesGivesNoBlockSilently)
{
    // A 5 m square inset by 3 from every side has nothing left (5 < 6). It is rejected without any
    // log line.
    square(0, 0, 5);
    LogCapture log;
    std::vector<Vector3> polygon;
    const Faces faces = facesOf(*blockCell);
    EXPECT_EQ(WorldCell::OUTLINE_REFUSED, blockCell->computeBlockPolygon(faces.nodes[0], faces.roads[0], polygon));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CellBlockTest, AnOutlineThatTurnsInsideOutGivesNoBlockAndIsLoggedOncePerCell)
{
    // A face of about 10 x 10 between roads of width 7.65: the inset should
    // collapse, but it turned over into a triangle of 30,581 m2 with a
    // corner 11 km away.
    CellGenParams params = blockCell->getGenParams();
    // The width and corners reproduce the case that the test's comment describes.
    params.roadWidth = 7.65067863f;
    blockCell->setGenParams(params);
    std::vector<SimpleNode*> corners{node(5341.11523f, 2879.10742f), node(5351.33252f, 2881.00781f),
                                     node(5349.50439f, 2890.83765f), node(5339.28711f, 2888.93726f)};
    for (size_t i = 0; i < 4; ++i)
        blockCell->createRoad(corners[i], corners[(i + 1) % 4]);
    const Faces faces = facesOf(*blockCell);
    ASSERT_EQ(1u, faces.nodes.size());
    SLAV slav;
    WorldCell::initBlockSlav(faces.nodes[0], faces.roads[0], slav);
    std::vector<Vector3> turned;
    // This shows that the raw shrink still returns the turned-over outline, so the result below
    // comes from computeBlockPolygon's own check.
    ASSERT_TRUE(slav.shrink(turned));
    ASSERT_LT(outlineArea(turned), 0) << "the fault this test is about";

    LogCapture log;
    std::vector<Vector3> polygon;
    // computeBlockPolygon only reports the case; the logging is left to generateBlocks.
    EXPECT_EQ(WorldCell::OUTLINE_INSIDE_OUT, blockCell->computeBlockPolygon(faces.nodes[0], faces.roads[0], polygon));
    EXPECT_TRUE(polygon.empty());
    EXPECT_TRUE(log.lines.empty());

    blockCell->generateBlocks();
    EXPECT_TRUE(blockCell->getBlocks().empty());
    ASSERT_EQ(1u, log.lines.size());
    // The cell's name and the count of such faces appear in one line.
    EXPECT_EQ("Cell cell0: faces whose inset turned inside out make no blocks: 1", log.lines[0].message);
}

TEST_F(CellBlockTest, EveryFaceBecomesABlockWithBuildings)
{
    // Two squares side by side, and a third too small for a block.
    const std::vector<SimpleNode*> left = square(0, 0, 100);
    SimpleNode* b = node(200, 0);
    SimpleNode* c = node(200, 100);
    roads({{left[1], b}, {b, c}, {c, left[2]}});
    // The 5 m square forms a face that collapses, so three faces give two blocks.
    square(300, 0, 5);
    const unsigned built = Building::buildCount;
    blockCell->generateBlocks();
    ASSERT_EQ(2u, blockCell->getBlocks().size());
    for (const WorldBlock* block : blockCell->getBlocks())
        EXPECT_FALSE(block->getBuildings().empty());
    EXPECT_GT(Building::buildCount, built);

    // build() uses up the generated blocks and attaches the buildings entity under the cell's
    // scene node.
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
    // With the dead end inside it, the one face gives a block of more than one lot.
    const WorldBlock& block = *blockCell->getBlocks()[0];
    ASSERT_GT(block.getLotCount(), 1u);
    std::vector<cellnet::Line> lotLines;
    for (size_t i = 0; i < block.getLotCount(); ++i)
    {
        // The lot lines are collected before build(), because building empties the block list.
        const std::vector<cellnet::Line> lines =
            cellnet::closedLines(std::vector<Vector3>(block.getLot(i).begin(), block.getLot(i).end()));
        lotLines.insert(lotLines.end(), lines.begin(), lines.end());
    }
    blockCell->build();

    Ogre::ManualObject* debug = blockCell->getDebugObject();
    ASSERT_NE(nullptr, debug);
    std::vector<std::string> materials;
    std::vector<std::vector<cellnet::Line>> lines;
    for (Ogre::ManualObject::ManualObjectSection* section : debug->getSections())
    {
        materials.push_back(section->getMaterialName());
        lines.push_back(cellnet::sectionLines(*section));
    }
    // The outer walk; then the inset steps, a section per colour of the
    // steps (Rainbow0 for the first step, ...) and one for their outlines;
    // then the block's lots.
    ASSERT_GE(materials.size(), 4u);
    EXPECT_EQ("tz/Hilite/Rainbow4", materials.front());
    // The three sections besides the step colours are the outer walk, the outlines and the lots.
    const size_t colours = materials.size() - 3;
    size_t segments = 0;
    for (size_t k = 0; k < colours; ++k)
    {
        EXPECT_EQ("tz/Hilite/Rainbow" + std::to_string(k), materials[1 + k]);
        segments += lines[1 + k].size();
    }
    EXPECT_EQ("tz/Default", materials[materials.size() - 2]);
    // Each step's outlines before and after it: two lines per segment.
    EXPECT_EQ(2 * segments, lines[materials.size() - 2].size());
    EXPECT_EQ("tz/default", materials.back());
    EXPECT_EQ(lotLines, lines.back());
}

TEST_F(CellBlockTest, RecordsThatCannotBeGeneratedMakeNoBlocks)
{
    square(0, 0, 100);
    CellGenParams params = blockCell->getGenParams();
    // lotWidth 0 makes the cell's records unusable for blocks. Only the last log line, which
    // starts with this prefix, is checked.
    params.lotWidth = 0;
    blockCell->setGenParams(params);
    LogCapture log;
    blockCell->generateBlocks();
    EXPECT_TRUE(blockCell->getBlocks().empty());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(0u, log.lines.back().message.find("Cell cell0 makes no blocks: "));
    blockCell->build();
    // With no blocks, build() makes no buildings entity.
    EXPECT_EQ(nullptr, blockCell->getBuildingsEntity());
}

namespace
{
/// Cells of ordinary records, named after their building type, on which the
/// inset of some faces turned inside out.
const CellCase insetCases[] = {
    // 74 block outlines came out clockwise, carrying 3,469 buildings.
    {"Manhattan",
     {
         {2461.499f, 5374.997f}, {2514.3464f, 5557.8975f}, {2438.4805f, 5655.643f}, {2381.0198f, 5874.477f},
         {2278.7568f, 5957.4814f}, {2173.7444f, 6078.9526f}, {2008.4835f, 6115.7686f}, {1821.1559f, 6063.139f},
         {1634.7247f, 6085.492f}, {1495.5773f, 5939.204f}, {1383.4379f, 5890.1216f}, {1286.9551f, 5831.2964f},
         {1220.9335f, 5667.003f}, {1129.9227f, 5595.5073f}, {1045.0668f, 5510.1484f}, {927.8679f, 5296.3843f},
         {984.48096f, 5219.435f}, {935.1356f, 4942.6704f}, {1019.7913f, 4770.8447f}, {1114.0492f, 4746.887f},
         {1286.9822f, 4623.0625f}, {1494.3151f, 4593.7866f}, {1649.7201f, 4592.0f}, {1812.87f, 4676.188f},
         {1911.822f, 4706.935f}, {2041.5111f, 4772.1787f}, {2106.9927f, 4911.3335f}, {2210.06f, 4948.448f},
         {2295.188f, 5053.721f}, {2418.1682f, 5219.1333f},
     },
     {0, 2, 3, 5, 12, 13, 17, 24, 25, 26},
     2.664431f,
     {0, -67921626, 48.9856f, -0.45020643f, 8u, 0.01712496f, 0.8373862f, 3.89383f, 7.861029f, 0.004451527f,
      5.233186f, 0u, 0.32094115f, 0.6309265f, 0.13488321f, 23.93585f, 40.930115f, 0.39364582f, false, false}},
    // 17 block outlines came out clockwise, carrying 6,079 buildings; one
    // face of 104 m2 became a triangle of 30,581 m2 with a corner 11 km away.
    {"Industrial",
     {
         {5650.3193f, 2787.956f}, {5497.331f, 2885.3914f}, {5351.98f, 3124.0845f}, {5113.0444f, 3275.4583f},
         {4810.6626f, 3175.7878f}, {4831.844f, 2787.063f}, {5079.261f, 2564.174f}, {5179.262f, 2426.3787f},
         {5472.142f, 2149.6956f}, {5746.906f, 2268.6501f},
     },
     {},
     6.0f,
     {1, 35473125, 35.157887f, 1.0658569f, 4u, 0.0f, 0.9362927f, 7.533159f, 13.3176985f, 0.30136415f,
      7.6506786f, 0u, 1.0f, 4.075359f, 0.2071511f, 33.869217f, 34.59924f, 0.5f, false, false}},
};

using CellCaseTest = BoundaryCellTest;
} // namespace

TEST_F(CellCaseTest, NoBlockOfTheseCellsTurnsInsideOut)
{
    // The faces whose block outline, or whose pavement's inner outline,
    // turned inside out make no blocks, logged in one line per cell.
    for (const CellCase& c : insetCases)
    {
        SCOPED_TRACE(c.name);
        WorldCell& made = caseCell(c);
        LogCapture log;
        made.generateRoads();
        made.generateBlocks();
        // Exactly one line per cell, whatever the number of faces affected.
        EXPECT_EQ(1, std::count_if(log.lines.begin(), log.lines.end(), [](const LogCapture::Line& line) {
                      return line.message.find("inset turned inside out") != std::string::npos;
                  }));

        const Faces faces = facesOf(made);
        for (size_t i = 0; i < faces.nodes.size(); ++i)
        {
            std::vector<Vector3> polygon;
            // Only outlines reported as made are checked; the others are dropped before any block
            // is formed.
            if (made.computeBlockPolygon(faces.nodes[i], faces.roads[i], polygon) == WorldCell::OUTLINE_MADE)
            {
                EXPECT_GT(outlineArea(polygon), 0) << "face " << i;
            }
        }

        unsigned buildings = 0;
        unsigned outside = 0;
        for (const WorldBlock* block : made.getBlocks())
            for (const Building* building : block->getBuildings())
            {
                ++buildings;
                const ListView<float> vertices = building->getVertices();
                // Each vertex's x and z floats give its ground point; the stride is the vertex
                // record size.
                for (size_t v = 0; v + 2 < vertices.size(); v += MeshBuilder::FLOATS_PER_VERTEX)
                    outside += !made.isInside(Vector2(vertices[v], vertices[v + 2]));
            }
        // Dropping the turned faces must still leave the other blocks built.
        EXPECT_GT(buildings, 0u) << "the sound blocks still build";
        EXPECT_EQ(0u, outside);
    }
}

namespace
{
/// The cells of unsound-insets.json: insets of their faces, pavements or
/// Industrial footprints, or their house bodies, once reached out of their
/// blocks and cells or lost blocks with room.
const std::vector<CellCase>& unsoundInsetCases()
{
    // The file is read once, on first use, and kept for both the suite's instantiation and the
    // case taken by AFaceAroundDeadEndsKeepsItsRoom.
    static const std::vector<CellCase> cases = readCellCases("unsound-insets.json");
    return cases;
}

class UnsoundInsetCellTest : public BoundaryCellTest, public testing::WithParamInterface<CellCase>
{
};
} // namespace

TEST_P(UnsoundInsetCellTest, EveryBuildingStaysInItsBlockAndItsCell)
{
    WorldCell& made = caseCell(GetParam());
    made.generateRoads();
    made.generateBlocks();
    // placementOf measures the buildings of generated blocks against the cell boundary and the
    // block outlines, with a slack of BLOCK_SLACK.
    const cellcheck::Placement placement = cellcheck::placementOf(made);
    EXPECT_GT(placement.buildings, 0u);
    EXPECT_EQ(0u, placement.outsideCell);
    EXPECT_EQ(0u, placement.outsideBlock) << "the farthest " << placement.farthest << " m out";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsoundInsetCellTest, testing::ValuesIn(unsoundInsetCases()),
                         [](const testing::TestParamInfo<CellCase>& info) { return "Row" + std::to_string(info.index); });

TEST_F(CellCaseTest, AFaceAroundDeadEndsKeepsItsRoom)
{
    // An Industrial cell of 234 m: the block outline threw spikes about 4 km
    // long at two dead-end tips, its pavement inset turned inside out and
    // the block, about 11,300 m2 of room, was dropped.
    WorldCell& made = caseCell(unsoundInsetCases().at(5));
    LogCapture log;
    made.generateRoads();
    made.generateBlocks();
    const std::vector<std::vector<Vector2>> outlines = cellcheck::blockOutlines(made);
    ASSERT_FALSE(outlines.empty());
    // The largest outline by polygonArea stands for the block that earlier lost its room.
    const std::vector<Vector2>& largest = *std::max_element(
        outlines.begin(), outlines.end(),
        [](const std::vector<Vector2>& a, const std::vector<Vector2>& b) { return polygonArea(a) < polygonArea(b); });
    EXPECT_GE(polygonArea(largest), 5000);
    unsigned onLargest = 0;
    for (const WorldBlock* block : made.getBlocks())
        for (const Building* building : block->getBuildings())
        {
            const std::vector<Vector2> points = cellcheck::buildingPoints(*building);
            // A building counts as on that block when its first ground point lies inside the
            // outline.
            onLargest += !points.empty() && pointInPolygon(points.front(), largest);
        }
    EXPECT_GT(onLargest, 10u) << "buildings on the block";
    EXPECT_FALSE(log.contains("inset turned inside out"));
    const auto replaced = std::find_if(log.lines.begin(), log.lines.end(), [](const LogCapture::Line& line) {
        return line.message.find("Cell cell0: insets that were not sound, replaced by a sound offset: ") == 0;
    });
    ASSERT_NE(log.lines.end(), replaced);
    // log.count of that exact message, so the replacement is logged once for the cell, with its
    // count, not once per inset.
    EXPECT_EQ(1, log.count(replaced->message, Ogre::LML_NORMAL)) << "once per cell";
}
