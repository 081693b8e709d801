// A cell's work budget: each cap stops its kind of work, is logged once with
// the cell's name, and blocks made after it keep what was made before; a
// city a preset grows on the largest cell the default terrain holds reaches
// no cap.
#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/cell/WorldCell.h"

#include "CellFixture.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace
{
std::string reachedLine(const std::string& cell, std::size_t limit, const char* work)
{
    return "Cell " + cell + ": work budget reached at " + std::to_string(limit) + " " + work
           + "; the city made up to it is kept.";
}

std::vector<Ogre::Vector3> square(Ogre::Real side)
{
    return {{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}};
}

/// One cap: how to spend it whole, and whether its work is still given.
struct Cap
{
    const char* work;
    std::size_t limit;
    std::function<void(CellBudget&)> spend;
    std::function<bool(CellBudget&)> gives;
};

const Cap caps[] = {
    {CellBudget::SNAP_QUERIES, CellBudget::MAX_SNAP_QUERIES,
     [](CellBudget& b) {
         while (b.takeSnapQuery())
         {
         }
     },
     [](CellBudget& b) { return b.takeSnapQuery(); }},
    {CellBudget::SNAP_ROADS, CellBudget::MAX_SNAP_ROADS,
     [](CellBudget& b) { b.addSnapRoads(CellBudget::MAX_SNAP_ROADS); },
     [](CellBudget& b) { return b.takeSnapQuery(); }},
    {CellBudget::INSET_STEPS, CellBudget::MAX_INSET_STEPS,
     [](CellBudget& b) { ASSERT_TRUE(b.insetMeter().take(CellBudget::MAX_INSET_STEPS)); },
     [](CellBudget& b) { return b.insetMeter().take(1); }},
    {CellBudget::TRIANGULATION_WORK, CellBudget::MAX_TRIANGULATION_WORK,
     [](CellBudget& b) { ASSERT_TRUE(b.triangulationMeter().take(CellBudget::MAX_TRIANGULATION_WORK)); },
     [](CellBudget& b) { return b.triangulationMeter().take(1); }},
    {CellBudget::INSET_DRAWING, CellBudget::MAX_INSET_DRAWING,
     [](CellBudget& b) { ASSERT_TRUE(b.insetDrawingMeter().take(CellBudget::MAX_INSET_DRAWING)); },
     [](CellBudget& b) { return b.insetDrawingMeter().take(1); }},
    {CellBudget::LOT_CORNERS, CellBudget::MAX_LOT_CORNERS,
     [](CellBudget& b) { ASSERT_TRUE(b.takeLotRing(CellBudget::MAX_LOT_CORNERS)); },
     [](CellBudget& b) { return b.takeLotRing(4); }},
    {CellBudget::LOTS, CellBudget::MAX_LOTS,
     [](CellBudget& b) {
         for (std::size_t k = 0; k < CellBudget::MAX_LOTS; ++k)
             b.takeLot();
     },
     [](CellBudget& b) { return b.hasLot(); }},
    {CellBudget::BUILDINGS, CellBudget::MAX_BUILDINGS,
     [](CellBudget& b) {
         for (std::size_t k = 0; k < CellBudget::MAX_BUILDINGS; ++k)
             b.takeBuilding();
     },
     [](CellBudget& b) { return b.hasBuilding(); }},
};

const Cap& capOf(const char* work)
{
    for (const Cap& cap : caps)
        if (cap.work == work)
            return cap;
    throw std::logic_error(work);
}

/// Whether both caps stop the snap queries (the queries, and the roads
/// they weigh).
bool bothStopSnapQueries(const Cap& a, const Cap& b)
{
    auto stops = [](const Cap& cap) {
        return cap.work == CellBudget::SNAP_QUERIES || cap.work == CellBudget::SNAP_ROADS;
    };
    return stops(a) && stops(b);
}
} // namespace

TEST(CellBudget, EachCapStopsItsWorkAndIsLoggedOnceWithTheCellsName)
{
    HeadlessEngine::instance();
    for (const Cap& cap : caps)
    {
        SCOPED_TRACE(cap.work);
        LogCapture log;
        CellBudget budget("cell7");
        ASSERT_TRUE(cap.gives(budget));
        cap.spend(budget);
        EXPECT_FALSE(cap.gives(budget));
        EXPECT_FALSE(cap.gives(budget));
        EXPECT_EQ(log.count(reachedLine("cell7", cap.limit, cap.work), Ogre::LML_NORMAL), 1);
        EXPECT_EQ(log.lines.size(), 1u);
        // The other caps still give their work.
        for (const Cap& other : caps)
        {
            if (other.work == cap.work || bothStopSnapQueries(cap, other))
                continue;
            EXPECT_TRUE(other.gives(budget)) << other.work;
        }
    }
}

TEST(CellBudget, BlocksAfterACapKeepWhatWasMadeBefore)
{
    HeadlessEngine::instance();
    const CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    struct Case
    {
        const char* work;
        bool failed;
        bool pavement;
    };
    // Without inset or triangulation work left the block's outline cannot be
    // made sound: it fails. Without lots or buildings it keeps its pavement.
    const Case cases[] = {
        {CellBudget::LOTS, false, true},
        {CellBudget::BUILDINGS, false, true},
        {CellBudget::LOT_CORNERS, false, true},
        {CellBudget::INSET_STEPS, true, false},
        {CellBudget::TRIANGULATION_WORK, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.work);
        CellBudget budget("cell2");
        CellRandom random(params.seed);
        const WorldBlock before(square(60), params, random, nullptr, &budget);
        ASSERT_FALSE(before.getBuildings().empty());

        capOf(c.work).spend(budget);
        const WorldBlock after(square(60), params, random, nullptr, &budget);
        EXPECT_EQ(c.failed, after.isFailed());
        EXPECT_EQ(c.pavement, !after.getPavementVertices().empty());
        EXPECT_TRUE(after.getBuildings().empty());
        EXPECT_FALSE(before.getBuildings().empty());
    }
}

TEST(CellBudget, AnOutlineThrownFarOutIsCutOnlyWhileRingCornersAreLeft)
{
    // A pavement a million metres wide inwards grows the inner outline a
    // million metres outwards: lots of 10.5 x 18 m would take billions of
    // cuts. With a few corners left, the cuts stop at once, logged once.
    HeadlessEngine::instance();
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.pavementWidth = -CellGenParams::MAX_MAGNITUDE;
    CellBudget budget("cell3");
    ASSERT_TRUE(budget.takeLotRing(CellBudget::MAX_LOT_CORNERS - 20000));
    LogCapture log;
    CellRandom random(params.seed);
    const WorldBlock thrown(square(60), params, random, nullptr, &budget);
    EXPECT_FALSE(thrown.isFailed());
    EXPECT_FALSE(budget.takeLotRing(4));
    const WorldBlock next(square(60), params, random, nullptr, &budget);
    EXPECT_TRUE(next.getBuildings().empty());
    EXPECT_EQ(log.count(reachedLine("cell3", CellBudget::MAX_LOT_CORNERS, CellBudget::LOT_CORNERS),
                        Ogre::LML_NORMAL),
              1);
}

namespace
{
/// A square cell of the given side on flat ground, its roads plotted through
/// points 14 m apart as the road plotter places them, counter-clockwise.
class SquareCellTest : public CellTest
{
protected:
    WorldCell& squareCell(Ogre::Real side, const CellGenParams& params)
    {
        const Ogre::Vector2 corners[4] = {{50, 50}, {50 + side, 50}, {50 + side, 50 + side}, {50, 50 + side}};
        std::vector<cellnet::StubJunction*> junctions;
        for (const Ogre::Vector2& corner : corners)
            junctions.push_back(&net.junction(corner.x, corner.y));
        const int steps = int(std::ceil(side / 14.0f));
        for (size_t i = 0; i < 4; ++i)
        {
            std::vector<Ogre::Vector2> inner;
            for (int k = 1; k < steps; ++k)
                inner.push_back(corners[i] + (corners[(i + 1) % 4] - corners[i]) * (Ogre::Real(k) / Ogre::Real(steps)));
            net.road(*junctions[i], *junctions[(i + 1) % 4], inner);
        }
        return cell(std::vector<NodeInterface*>(junctions.begin(), junctions.end()), params);
    }
};
} // namespace

TEST_F(SquareCellTest, APresetCityOnTheLargestCellTheTerrainHoldsReachesNoCap)
{
    // The default terrain is 8,000 m square: a cell of 7,900 m is the largest
    // it holds. Every preset's city there stays below every cap.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "three cities of 7.9 km take minutes under the sanitizers; the smaller tests run the same "
                    "code there, and the normal build checks the figures";
#endif
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
    {
        SCOPED_TRACE(CellGenParams::presetName(preset));
        LogCapture log;
        WorldCell& c = squareCell(7900, WorldCell::presetGenParams(preset));
        c.updateRoads();
        c.updateBlocks();
        EXPECT_FALSE(log.contains("work budget reached"));
        std::size_t buildings = 0;
        for (const WorldBlock* block : c.getBlocks())
            buildings += block->getBuildings().size();
        EXPECT_GT(buildings, 130000u);
        cells.clear();
    }
}
