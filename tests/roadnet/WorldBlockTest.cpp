#include "roadnet/cell/WorldBlock.h"

#include "roadnet/cell/Building.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/LotList.h"
#include "roadnet/cell/LotRing.h"
#include "roadnet/cell/Pavement.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/PolygonInset.h"
#include "roadnet/scene/MaterialSet.h"

#include "tests/roadnet/SectionLines.h"

#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Ogre::Real;
using Ogre::Vector3;

namespace
{
/// The rectangle (x0, z0)-(x1, z1) at height y, counter-clockwise (x right, z up).
std::vector<Vector3> rectangle(Real x0, Real z0, Real x1, Real z1, Real y = 0)
{
    return {Vector3(x0, y, z0), Vector3(x1, y, z0), Vector3(x1, y, z1), Vector3(x0, y, z1)};
}

/// A regular polygon of n points and the given radius around the origin,
/// counter-clockwise.
std::vector<Vector3> circle(size_t n, Real radius)
{
    std::vector<Vector3> points;
    for (size_t k = 0; k < n; ++k)
    {
        const Real angle = Ogre::Math::TWO_PI * Real(k) / Real(n);
        points.emplace_back(radius * std::cos(angle), 0, radius * std::sin(angle));
    }
    return points;
}

/// An L-shaped block: a 120 x 120 square without its upper right 60 x 60.
std::vector<Vector3> lShape()
{
    return {Vector3(0, 2, 0), Vector3(120, 2, 0), Vector3(120, 2, 60), Vector3(60, 2, 60),
        Vector3(60, 2, 120), Vector3(0, 2, 120)};
}

/// The lot outlines the block recorded, in order.
std::vector<std::vector<Vector3>> lotsOf(const WorldBlock& block)
{
    std::vector<std::vector<Vector3>> lots;
    for (size_t i = 0; i < block.getLotCount(); ++i)
        lots.emplace_back(block.getLot(i).begin(), block.getLot(i).end());
    return lots;
}

CellGenParams manhattan()
{
    return CellGenParams::preset(CellGenParams::MANHATTAN);
}

/// The lots a subdivision of ring makes.
struct Lots
{
    std::vector<LotRing> rings;

    Lots(WorldBlock& host, const LotRing& ring, const CellGenParams& params, CellRandom& random)
    {
        // A lot of earlier storage: the list is cleared first.
        LotList lots;
        lots.add(ring);
        host.subdivideLots(ring, params, random, lots);
        std::vector<Vector3> points;
        std::vector<bool> flags;
        for (size_t i = 0; i < lots.size(); ++i)
        {
            lots.getPoints(i, points);
            lots.getRoadFacing(i, flags);
            EXPECT_EQ(points.size(), lots.getCount(i));
            rings.emplace_back(points, flags);
        }
    }
    size_t size() const { return rings.size(); }
    const LotRing& operator[](size_t i) const { return rings[i]; }
};

/// A generator that has made count draws from seed.
CellRandom drawn(int seed, int count)
{
    CellRandom random(seed);
    for (int i = 0; i < count; ++i)
        random.draw();
    return random;
}

/// A block that failed at once (an outline of no points), to run the lot
/// subdivision on rings of a test's own.
std::unique_ptr<WorldBlock> emptyBlock()
{
    CellRandom random(1);
    return std::make_unique<WorldBlock>(std::vector<Vector3>(), manhattan(), random, nullptr);
}

/// Ground area of an outline, counter-clockwise positive.
Real area(const std::vector<Vector3>& outline)
{
    return polygonArea(outline);
}

size_t pavementVertexCount(const WorldBlock& block)
{
    size_t count = 0;
    for (const MeshBuilder::VertexList& piece : block.getPavementVertices())
        count += piece.size() / MeshBuilder::FLOATS_PER_VERTEX;
    return count;
}

/// The pavement vertex i of the block's first piece: position only.
Vector3 pavementPosition(const WorldBlock& block, size_t i)
{
    const float* f = &block.getPavementVertices().front()[i * MeshBuilder::FLOATS_PER_VERTEX];
    return Vector3(f[0], f[1], f[2]);
}

template <typename List>
bool allFinite(const List& values)
{
    return std::all_of(values.begin(), values.end(), [](float f) { return std::isfinite(f); });
}

class WorldBlockTest : public testing::Test
{
protected:
    void SetUp() override { HeadlessEngine::instance(); }
};
} // namespace

// ---------------------------------------------------------------------------
// Pavement

TEST_F(WorldBlockTest, SquareBlockGetsAPavementStripInsideItsOutline)
{
    // The block of a square face of side 100 between roads of width 3.
    CellGenParams params = manhattan();
    CellRandom random(params.seed);
    const WorldBlock block(rectangle(3, 3, 97, 97, 5), params, random, nullptr);
    ASSERT_FALSE(block.isFailed());
    ASSERT_EQ(1u, block.getPavementVertices().size());
    ASSERT_EQ(32u, pavementVertexCount(block));
    ASSERT_EQ(48u, block.getPavementIndices().front().size());

    // Kerb of the first edge: from the outline up by 0.28; top strip: its
    // inner edge 3.2 in from the outline, at the kerb's height.
    EXPECT_EQ(Vector3(3, 5.28f, 3), pavementPosition(block, 0));
    EXPECT_EQ(Vector3(97, 5.28f, 3), pavementPosition(block, 1));
    EXPECT_FLOAT_EQ(5.0f, pavementPosition(block, 2).y);
    EXPECT_FLOAT_EQ(5.0f, pavementPosition(block, 3).y);
    EXPECT_TRUE(pavementPosition(block, 4).positionEquals(Vector3(6.2f, 5.28f, 6.2f), 1e-4f));
    EXPECT_TRUE(pavementPosition(block, 5).positionEquals(Vector3(93.8f, 5.28f, 6.2f), 1e-4f));
    EXPECT_EQ(Vector3(3, 5.28f, 3), pavementPosition(block, 6));
}

TEST_F(WorldBlockTest, MergedCornersGrowBackIntoTheOuterOutline)
{
    // A rectangle with a chamfer of 1 at one corner: the inset by 3.2 loses
    // the chamfer, and the pavement runs along the four edges of the regrown
    // rectangle.
    const std::vector<Vector3> polygon = {Vector3(0, 0, 0), Vector3(40, 0, 0), Vector3(40, 0, 29),
        Vector3(39, 0, 30), Vector3(0, 0, 30)};
    CellRandom random(1);
    const WorldBlock block(polygon, manhattan(), random, nullptr);
    ASSERT_FALSE(block.isFailed());
    ASSERT_EQ(32u, pavementVertexCount(block));
    std::vector<Vector3> outerCorners;
    for (size_t edge = 0; edge < 4; ++edge)
        outerCorners.push_back(pavementPosition(block, 8 * edge));
    const Vector3 expected[] = {Vector3(0, 0.28f, 0), Vector3(40, 0.28f, 0), Vector3(40, 0.28f, 30),
        Vector3(0, 0.28f, 30)};
    for (const Vector3& corner : expected)
    {
        const bool found = std::any_of(outerCorners.begin(), outerCorners.end(),
            [&](const Vector3& p) { return p.positionEquals(corner, 1e-3f); });
        EXPECT_TRUE(found) << corner;
    }
}

TEST_F(WorldBlockTest, BlockTooNarrowForItsPavementFails)
{
    // Insetting by 3.2 collapses a block 6 wide: no pavement, lots or draws.
    CellRandom random(1);
    const WorldBlock narrow(rectangle(0, 0, 40, 6), manhattan(), random, nullptr);
    EXPECT_TRUE(narrow.isFailed());
    EXPECT_TRUE(narrow.getPavementVertices().empty());
    EXPECT_TRUE(narrow.getPavementIndices().empty());
    EXPECT_TRUE(narrow.getBuildings().empty());
    EXPECT_EQ(CellRandom(1).getState(), random.getState());

    const WorldBlock line({Vector3(0, 0, 0), Vector3(10, 0, 0)}, manhattan(), random, nullptr);
    EXPECT_TRUE(line.isFailed());
}

TEST_F(WorldBlockTest, APavementInsetThatTurnsInsideOutFailsTheBlock)
{
    // A block outline of about 7.5 x 8.6 from an Industrial cell: inset by a
    // pavement 4.08 wide it should collapse, but it turned over into a
    // triangle reaching 1.7 km out, where its lots and buildings stood.
    const std::vector<Vector3> outline{Vector3(5040.45605f, 12, 3164.20044f), Vector3(5047.83984f, 12, 3166.76538f),
                                       Vector3(5046.33545f, 12, 3174.85522f), Vector3(5038.7373f, 12, 3173.44214f)};
    CellGenParams params = CellGenParams::preset(CellGenParams::INDUSTRIAL);
    params.pavementWidth = 4.075359f;
    std::vector<Vector3> inner = outline;
    ASSERT_TRUE(insetPolygon(params.pavementWidth, inner));
    ASSERT_LT(area(inner), 0) << "the fault this test is about";

    CellRandom random(1);
    const WorldBlock turned(outline, params, random, nullptr);
    EXPECT_TRUE(turned.isFailed());
    EXPECT_TRUE(turned.isInsideOut());
    EXPECT_TRUE(turned.getPavementVertices().empty());
    EXPECT_TRUE(turned.getBuildings().empty());
    EXPECT_EQ(CellRandom(1).getState(), random.getState());

    // A narrower pavement fits; a negative one grows the inner outline
    // outwards, beyond the block, as it is meant to.
    for (const Real width : {1.0f, -3.0f})
    {
        params.pavementWidth = width;
        const WorldBlock block(outline, params, random, nullptr);
        EXPECT_FALSE(block.isFailed()) << width;
        EXPECT_FALSE(block.isInsideOut()) << width;
    }
}

TEST_F(WorldBlockTest, InnerOutlineWithALoopIsRepaired)
{
    // A pavement grown outwards by a millimetre leaves the inner outline
    // nearly the outline itself, here one whose first and third edges
    // cross; an inset outwards is not judged for soundness, so the loop
    // reaches the triangulation.
    const std::vector<Vector3> looped = {Vector3(0, 0, 0), Vector3(100, 2, 100), Vector3(100, 0, 0),
        Vector3(0, 0, 100), Vector3(-50, 0, 50)};
    CellGenParams params = manhattan();
    params.pavementWidth = -0.001f;
    CellRandom random(1);
    LogCapture log;
    const WorldBlock block(looped, params, random, nullptr);
    EXPECT_FALSE(block.isFailed());
    EXPECT_EQ(1, log.count("Polygon Repaired!!", Ogre::LML_NORMAL));
    EXPECT_FALSE(block.getBuildings().empty());
}

TEST_F(WorldBlockTest, LongOutlineGoesToTheBuilderInPieces)
{
    // One point more than a piece holds edges: two pieces.
    const size_t n = PAVEMENT_EDGES_PER_PIECE + 1;
    CellGenParams params = manhattan();
    params.lotWidth = 5000; // one lot
    CellRandom random(1);
    MeshBuilder builder("WorldBlockTestPieces", "General", nullptr);
    const WorldBlock block(circle(n, 1000), params, random, &builder);
    ASSERT_FALSE(block.isFailed());
    ASSERT_EQ(2u, block.getPavementVertices().size());
    ASSERT_EQ(2u, block.getPavementIndices().size());
    EXPECT_EQ(8 * PAVEMENT_EDGES_PER_PIECE, block.getPavementVertices()[0].size() / 8);
    EXPECT_EQ(8u, block.getPavementVertices()[1].size() / 8);
    EXPECT_EQ(8 * n, pavementVertexCount(block));

    builder.build();
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("WorldBlockTestPieces", "General");
    ASSERT_TRUE(mesh);
    size_t built = 0;
    for (const Ogre::SubMesh* subMesh : mesh->getSubMeshes())
        built += subMesh->vertexData->vertexCount;
    size_t buildingVertices = 0;
    for (const Building* building : block.getBuildings())
        buildingVertices += building->getVertices().size() / 8;
    EXPECT_EQ(8 * n + buildingVertices, built);
    Ogre::MeshManager::getSingleton().remove(mesh);
}

// ---------------------------------------------------------------------------
// Lots

TEST_F(WorldBlockTest, FrontageIsCutIntoLotsOfAtMostTheLotWidth)
{
    // A lot ring 40 x 18 fronting a road along its lower long side.
    CellGenParams params = manhattan();
    params.lotWidth = 10.5f;
    params.lotDepth = 20;
    params.lotDeviance = 0;
    const auto host = emptyBlock();
    CellRandom random(params.seed);
    const Lots lots(*host, LotRing(rectangle(0, 0, 40, 18), {true, false, false, false}),
                  params, random);

    // k = 4 cuts the frontage at 20; k = 2 cuts each half at 10. Three draws.
    EXPECT_EQ(drawn(params.seed, 3).getState(), random.getState());
    ASSERT_EQ(4u, lots.size());
    std::vector<Real> lefts;
    for (size_t i = 0; i < lots.size(); ++i)
    {
        const std::vector<Vector3> points = lots[i].getPoints();
        EXPECT_FLOAT_EQ(180.0f, area(points)) << i;
        const std::vector<bool> flags = lots[i].getRoadFacing();
        EXPECT_EQ(1, std::count(flags.begin(), flags.end(), true)) << i;
        Real left = points.front().x;
        for (const Vector3& p : points)
            left = std::min(left, p.x);
        lefts.push_back(left);
    }
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ((std::vector<Real>{0, 10, 20, 30}), lefts);
    EXPECT_EQ(0u, host->getLotCount()); // only recorded for debugging
}

TEST_F(WorldBlockTest, DepthIsCutAndPiecesWithoutRoadAreDropped)
{
    // With lotDepth 18 every 10 x 18 lot is cut once more in depth, and only
    // its front half keeps road access; debugging records the dropped halves.
    CellGenParams params = manhattan();
    params.lotWidth = 10.5f;
    params.lotDepth = 18;
    params.lotDeviance = 0;
    params.debug = true;
    const auto host = emptyBlock();
    CellRandom random(params.seed);
    const Lots lots(*host, LotRing(rectangle(0, 0, 40, 18), {true, false, false, false}),
                  params, random);

    EXPECT_EQ(drawn(params.seed, 7).getState(), random.getState());
    ASSERT_EQ(4u, lots.size());
    for (size_t i = 0; i < lots.size(); ++i)
    {
        const std::vector<Vector3> points = lots[i].getPoints();
        EXPECT_FLOAT_EQ(90.0f, area(points)) << i;
        for (const Vector3& p : points)
            EXPECT_LE(p.z, 9.0f) << i;
    }
    ASSERT_EQ(8u, host->getLotCount());
    Real recorded = 0;
    for (const std::vector<Vector3>& outline : lotsOf(*host))
        recorded += area(outline);
    EXPECT_FLOAT_EQ(720.0f, recorded);
}

namespace
{
/// A block outline and the record its lots are cut with.
struct LotCase
{
    std::string name;
    std::vector<Vector3> outline;
    int preset;
    int seed;
};

void PrintTo(const LotCase& c, std::ostream* out)
{
    *out << c.name;
}

class LotsCoverTheBlock : public testing::TestWithParam<LotCase>
{
};
} // namespace

TEST_P(LotsCoverTheBlock, LotsAndDroppedPiecesAddUpToTheRing)
{
    HeadlessEngine::instance();
    CellGenParams params = CellGenParams::preset(unsigned(GetParam().preset));
    params.seed = GetParam().seed;
    params.debug = true;
    const std::vector<Vector3>& outline = GetParam().outline;
    const auto host = emptyBlock();
    CellRandom random(params.seed);
    const Lots lots(*host, LotRing(outline, true), params, random);
    ASSERT_FALSE(lots.size() == 0);

    // Every lot fronts a road, with frontage below lotWidth and other edges
    // below lotDepth.
    for (size_t i = 0; i < lots.size(); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(lots[i].hasRoadFacingEdge());
        Real length2 = 0;
        lots[i].getLongestEdge(true, length2);
        EXPECT_LT(length2, params.lotWidth * params.lotWidth);
        lots[i].getLongestEdge(false, length2);
        EXPECT_LT(length2, params.lotDepth * params.lotDepth);
        EXPECT_GT(area(lots[i].getPoints()), 0);
    }
    // Lots and dropped pieces (recorded for debugging) cover the ring once.
    Real covered = 0;
    for (const std::vector<Vector3>& piece : lotsOf(*host))
        covered += area(piece);
    EXPECT_NEAR(area(outline), covered, 1e-4f * area(outline));
}

INSTANTIATE_TEST_SUITE_P(Blocks, LotsCoverTheBlock,
    testing::Values(LotCase{"ManhattanSquare", rectangle(0, 0, 87.6f, 87.6f), 0, 1},
                    LotCase{"IndustrialSquare", rectangle(0, 0, 87.6f, 87.6f), 1, 7},
                    LotCase{"SuburbiaSquare", rectangle(0, 0, 87.6f, 87.6f), 2, 12345},
                    LotCase{"ManhattanL", lShape(), 0, 99},
                    LotCase{"SuburbiaL", lShape(), 2, 3},
                    LotCase{"IndustrialOctagon", circle(8, 70), 1, 5},
                    LotCase{"SeedZero", rectangle(0, 0, 87.6f, 87.6f), 0, 0}),
    [](const testing::TestParamInfo<LotCase>& info) { return info.param.name; });

TEST_F(WorldBlockTest, RingThatNoCutMeetsBecomesALotAfterBoundedRetries)
{
    // A deviance that is not a number puts every cut line nowhere: the split
    // returns the ring whole, which is tried again with new draws and then
    // taken as it is.
    CellGenParams params = manhattan();
    params.lotDeviance = std::numeric_limits<Real>::quiet_NaN();
    const auto host = emptyBlock();
    CellRandom random(params.seed);
    const Lots lots(*host, LotRing(rectangle(0, 0, 40, 18), {true, false, false, false}),
                  params, random);
    ASSERT_EQ(1u, lots.size());
    EXPECT_EQ(rectangle(0, 0, 40, 18), lots[0].getPoints());
    EXPECT_EQ(drawn(params.seed, int(WorldBlock::MAX_SPLIT_RETRIES)).getState(), random.getState());
}

TEST_F(WorldBlockTest, LotSizesBelowHalfAMetreCutNothing)
{
    // Sizes of zero, tiny, negative or not a number would cut without end:
    // that direction is not cut. With both sizes so, the ring is one lot and
    // nothing is drawn.
    const Real sizes[] = {0, 1e-6f, -10, std::numeric_limits<Real>::quiet_NaN(), 0.49f};
    for (Real size : sizes)
    {
        SCOPED_TRACE(size);
        CellGenParams params = manhattan();
        params.lotWidth = size;
        params.lotDepth = size;
        const auto host = emptyBlock();
        CellRandom random(params.seed);
        const Lots lots(*host, LotRing(rectangle(0, 0, 40, 18), true), params, random);
        EXPECT_EQ(1u, lots.size());
        EXPECT_EQ(CellRandom(params.seed).getState(), random.getState());
    }
    // Frontage still cut when only the depth is unusable.
    CellGenParams params = manhattan();
    params.lotDepth = 0;
    params.lotDeviance = 0;
    const auto host = emptyBlock();
    CellRandom random(params.seed);
    const Lots lots(*host, LotRing(rectangle(0, 0, 40, 18), {true, false, false, false}),
                  params, random);
    EXPECT_EQ(4u, lots.size());
}

TEST_F(WorldBlockTest, SubdivisionStopsAtTheLotCap)
{
    // Half-metre lots along a frontage of 200 km would be 400,000 lots or more.
    CellGenParams params = manhattan();
    params.lotWidth = CellGenParams::MIN_LENGTH;
    params.lotDepth = 1e6f;
    const auto host = emptyBlock();
    CellRandom random(params.seed);
    LogCapture log;
    const Lots lots(*host, LotRing(rectangle(0, 0, 200000, 1), {true, false, false, false}),
                  params, random);
    EXPECT_EQ(WorldBlock::MAX_LOTS, lots.size());
    EXPECT_TRUE(log.contains("lot subdivision stopped"));
}

// ---------------------------------------------------------------------------
// Buildings

TEST_F(WorldBlockTest, EveryLotGetsItsBuildingAfterTheCuts)
{
    // The block cuts its inner outline first, then builds on the lots in
    // order, two draws each.
    CellGenParams params = manhattan();
    params.seed = 42;
    CellRandom random(params.seed);
    const WorldBlock block(lShape(), params, random, nullptr);
    ASSERT_FALSE(block.isFailed());

    std::vector<Vector3> inner = lShape();
    for (Vector3& p : inner)
        p.y += params.pavementHeight;
    ASSERT_TRUE(insetPolygon(params.pavementWidth, inner));
    CellRandom cuts(params.seed);
    const Lots lots(*emptyBlock(), LotRing(inner, true), params, cuts);
    ASSERT_EQ(lots.size(), block.getBuildings().size());
    for (size_t i = 0; i < lots.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Building& building = *block.getBuildings()[i];
        const std::vector<Vector3> points = lots[i].getPoints();
        ASSERT_EQ(5 * points.size(), building.getVertices().size() / 8);
        for (size_t k = 0; k < points.size(); ++k)
        {
            EXPECT_EQ(points[k].x, building.getVertices()[8 * k]);
            EXPECT_EQ(points[k].z, building.getVertices()[8 * k + 2]);
        }
    }
    for (size_t i = 0; i < 2 * lots.size(); ++i)
        cuts.draw();
    EXPECT_EQ(cuts.getState(), random.getState());
}

TEST_F(WorldBlockTest, PavementAndBuildingsGoToTheBuilderUnderTheirMaterials)
{
    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const std::vector<std::string> names = {"tz/Paving", "tz/Building1WRelief",
        "tz/Building2WRelief", "tz/Building3WRelief", "tz/Building4WRelief", "tz/Building5WNormalMap"};
    for (const std::string& name : names)
        materials.create(name, group);
    {
        const MaterialSet set;
        CellRandom random(3);
        MeshBuilder builder("WorldBlockTestMaterials", group, nullptr);
        const WorldBlock block(rectangle(0, 0, 60, 40), manhattan(), random, &builder);
        ASSERT_FALSE(block.isFailed());
        ASSERT_FALSE(block.getBuildings().empty());
        builder.build();

        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("WorldBlockTestMaterials", group);
        ASSERT_TRUE(mesh);
        size_t paving = 0;
        size_t walls = 0;
        for (const Ogre::SubMesh* subMesh : mesh->getSubMeshes())
        {
            if (subMesh->getMaterialName() == "tz/Paving")
                paving += subMesh->vertexData->vertexCount;
            else
                walls += subMesh->vertexData->vertexCount;
        }
        EXPECT_EQ(pavementVertexCount(block), paving);
        size_t buildingVertices = 0;
        for (const Building* building : block.getBuildings())
            buildingVertices += building->getVertices().size() / 8;
        EXPECT_EQ(buildingVertices, walls);
        Ogre::MeshManager::getSingleton().remove(mesh);
    }
    for (const std::string& name : names)
        materials.remove(name, group);
}

TEST_F(WorldBlockTest, SameInputsGiveTheSameBlock)
{
    CellGenParams params = CellGenParams::preset(CellGenParams::SUBURBIA);
    params.debug = true;
    CellRandom first(9);
    CellRandom second(9);
    const WorldBlock a(lShape(), params, first, nullptr);
    const WorldBlock b(lShape(), params, second, nullptr);
    EXPECT_EQ(a.getPavementVertices(), b.getPavementVertices());
    EXPECT_EQ(lotsOf(a), lotsOf(b));
    ASSERT_EQ(a.getBuildings().size(), b.getBuildings().size());
    for (size_t i = 0; i < a.getBuildings().size(); ++i)
        EXPECT_EQ(a.getBuildings()[i]->getVertices(), b.getBuildings()[i]->getVertices()) << i;
    EXPECT_EQ(first.getState(), second.getState());
}

// ---------------------------------------------------------------------------
// Debug drawing

TEST_F(WorldBlockTest, DrawsEveryRecordedLotAsClosedLines)
{
    CellGenParams params = manhattan();
    params.debug = true;
    CellRandom random(1);
    WorldBlock block(rectangle(0, 0, 60, 40), params, random, nullptr);
    const std::vector<std::vector<Vector3>> lots = lotsOf(block);
    ASSERT_GT(lots.size(), 1u);

    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (!materials.resourceExists("tz/default"))
        materials.create("tz/default", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::ManualObject debug("WorldBlockTestDebug");
    block.drawDebug(&debug);
    // The lots of a block share its sections: one here.
    ASSERT_EQ(1u, debug.getSections().size());
    Ogre::ManualObject::ManualObjectSection& section = *debug.getSections()[0];
    EXPECT_EQ("tz/default", section.getMaterialName());
    std::vector<cellnet::Line> expected;
    for (const std::vector<Vector3>& outline : lots)
    {
        const std::vector<cellnet::Line> lines = cellnet::closedLines(outline);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(expected, cellnet::sectionLines(section));
    block.drawDebug(nullptr);

    // Once drawn, the outlines may go.
    block.releaseLots();
    EXPECT_EQ(0u, block.getLotCount());

    // Without debug nothing is recorded or drawn.
    CellRandom again(1);
    const WorldBlock quiet(rectangle(0, 0, 60, 40), manhattan(), again, nullptr);
    EXPECT_EQ(0u, quiet.getLotCount());
    Ogre::ManualObject none("WorldBlockTestNoDebug");
    quiet.drawDebug(&none);
    EXPECT_TRUE(none.getSections().empty());
}

// ---------------------------------------------------------------------------
// Absurd records: every block ends, in bounded time, with finite geometry.

namespace
{
/// A change that makes a record absurd.
struct AbsurdBlockRecord
{
    std::string name;
    std::function<void(CellGenParams&)> change;
};

void PrintTo(const AbsurdBlockRecord& record, std::ostream* out)
{
    *out << record.name;
}

class BlockFromAbsurdRecord : public testing::TestWithParam<AbsurdBlockRecord>
{
};
} // namespace

TEST_P(BlockFromAbsurdRecord, EndsWithFiniteGeometry)
{
    HeadlessEngine::instance();
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
    {
        SCOPED_TRACE(preset);
        CellGenParams params = CellGenParams::preset(preset);
        params.debug = true;
        GetParam().change(params);
        for (const std::vector<Vector3>& outline : {rectangle(0, 0, 94, 94, 3), lShape()})
        {
            CellRandom random(params.seed);
            const WorldBlock block(outline, params, random, nullptr);
            ASSERT_EQ(block.getPavementVertices().size(), block.getPavementIndices().size());
            for (size_t p = 0; p < block.getPavementVertices().size(); ++p)
            {
                const MeshBuilder::VertexList& vertices = block.getPavementVertices()[p];
                ASSERT_TRUE(allFinite(vertices));
                for (Ogre::uint16 index : block.getPavementIndices()[p])
                    ASSERT_LT(index, vertices.size() / 8);
            }
            if (block.isFailed())
            {
                EXPECT_TRUE(block.getPavementVertices().empty());
                EXPECT_TRUE(block.getBuildings().empty());
            }
            EXPECT_LE(block.getBuildings().size(), WorldBlock::MAX_LOTS);
            for (const Building* building : block.getBuildings())
                ASSERT_TRUE(allFinite(building->getVertices()));
            for (const std::vector<Vector3>& lot : lotsOf(block))
                for (const Vector3& p : lot)
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        }
    }
}

namespace
{
const Real notANumber = std::numeric_limits<Real>::quiet_NaN();
const Real infinity = std::numeric_limits<Real>::infinity();
} // namespace

INSTANTIATE_TEST_SUITE_P(Table, BlockFromAbsurdRecord,
    testing::Values(
        AbsurdBlockRecord{"LotWidthZero", [](CellGenParams& p) { p.lotWidth = 0; }},
        AbsurdBlockRecord{"LotDepthZero", [](CellGenParams& p) { p.lotDepth = 0; }},
        AbsurdBlockRecord{"LotSizesZero", [](CellGenParams& p) { p.lotWidth = p.lotDepth = 0; }},
        AbsurdBlockRecord{"LotSizesTiny", [](CellGenParams& p) { p.lotWidth = p.lotDepth = 1e-7f; }},
        AbsurdBlockRecord{"LotSizesHalfAMetre", [](CellGenParams& p) { p.lotWidth = p.lotDepth = 0.5f; }},
        AbsurdBlockRecord{"LotSizesNegative", [](CellGenParams& p) { p.lotWidth = p.lotDepth = -12; }},
        AbsurdBlockRecord{"LotSizesNaN", [](CellGenParams& p) { p.lotWidth = p.lotDepth = notANumber; }},
        AbsurdBlockRecord{"LotSizesInfinite", [](CellGenParams& p) { p.lotWidth = p.lotDepth = infinity; }},
        AbsurdBlockRecord{"LotSizesHuge", [](CellGenParams& p) { p.lotWidth = p.lotDepth = 1e30f; }},
        AbsurdBlockRecord{"LotDevianceNaN", [](CellGenParams& p) { p.lotDeviance = notANumber; }},
        AbsurdBlockRecord{"LotDevianceInfinite", [](CellGenParams& p) { p.lotDeviance = infinity; }},
        AbsurdBlockRecord{"LotDevianceTwo", [](CellGenParams& p) { p.lotDeviance = 2; }},
        AbsurdBlockRecord{"LotDevianceHuge", [](CellGenParams& p) { p.lotDeviance = 1e6f; }},
        AbsurdBlockRecord{"LotDevianceNegative", [](CellGenParams& p) { p.lotDeviance = -5; }},
        AbsurdBlockRecord{"PavementWidthZero", [](CellGenParams& p) { p.pavementWidth = 0; }},
        AbsurdBlockRecord{"PavementWidthNegative", [](CellGenParams& p) { p.pavementWidth = -4; }},
        AbsurdBlockRecord{"PavementWidthWiderThanTheBlock", [](CellGenParams& p) { p.pavementWidth = 60; }},
        AbsurdBlockRecord{"PavementWidthNaN", [](CellGenParams& p) { p.pavementWidth = notANumber; }},
        AbsurdBlockRecord{"PavementWidthInfinite", [](CellGenParams& p) { p.pavementWidth = infinity; }},
        AbsurdBlockRecord{"PavementWidthHuge", [](CellGenParams& p) { p.pavementWidth = -1e30f; }},
        AbsurdBlockRecord{"PavementHeightNaN", [](CellGenParams& p) { p.pavementHeight = notANumber; }},
        AbsurdBlockRecord{"PavementHeightInfinite", [](CellGenParams& p) { p.pavementHeight = -infinity; }},
        AbsurdBlockRecord{"PavementHeightHuge", [](CellGenParams& p) { p.pavementHeight = 3e38f; }},
        AbsurdBlockRecord{"BuildingHeightNaN", [](CellGenParams& p) { p.buildingHeight = notANumber; }},
        AbsurdBlockRecord{"BuildingHeightInfinite", [](CellGenParams& p) { p.buildingHeight = infinity; }},
        AbsurdBlockRecord{"UnknownType", [](CellGenParams& p) { p.type = 7; }},
        AbsurdBlockRecord{"SeedZero", [](CellGenParams& p) { p.seed = 0; }},
        AbsurdBlockRecord{"SeedLargest", [](CellGenParams& p) { p.seed = 2147483647; }},
        AbsurdBlockRecord{"SeedNegative", [](CellGenParams& p) { p.seed = -1; }},
        AbsurdBlockRecord{"EverythingZero", [](CellGenParams& p) {
            p.lotWidth = p.lotDepth = p.lotDeviance = p.pavementWidth = p.pavementHeight = 0;
            p.buildingHeight = p.buildingDeviance = 0;
        }},
        AbsurdBlockRecord{"EverythingNaN", [](CellGenParams& p) {
            p.lotWidth = p.lotDepth = p.lotDeviance = p.pavementWidth = p.pavementHeight = notANumber;
            p.buildingHeight = p.buildingDeviance = notANumber;
        }}),
    [](const testing::TestParamInfo<AbsurdBlockRecord>& info) { return info.param.name; });
