// A cell's work budget: each cap stops its kind of work, is logged once with
// the cell's name and what its stop leaves, and blocks made after it keep
// what was made before; a city a preset grows on the largest cell the
// default terrain holds reaches no cap, nor do presets with narrower lots;
// a record whose snap queries weigh the whole cell stops at what they visit.
#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/cell/WorldCell.h"

#include "CellFixture.h"
#include "TinyRecords.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace
{
std::string reachedLine(const std::string& cell, std::size_t limit, const char* work,
                        const char* leaves = CellBudget::CITY_KEPT)
{
    return "Cell " + cell + ": work budget reached at " + std::to_string(limit) + " " + work + "; " + leaves;
}

std::vector<Ogre::Vector3> square(Ogre::Real side)
{
    return {{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}};
}

/// One cap: how to spend it whole, whether its work is still given, and
/// whether it bounds the debug drawing alone.
struct Cap
{
    const char* work;
    std::size_t limit;
    std::function<void(CellBudget&)> spend;
    std::function<bool(CellBudget&)> gives;
    bool drawingOnly = false;
};

const Cap caps[] = {
    {CellBudget::SNAP_QUERIES, CellBudget::MAX_SNAP_QUERIES,
     [](CellBudget& b) {
         while (b.takeSnapQuery())
         {
         }
     },
     [](CellBudget& b) { return b.takeSnapQuery(); }},
    {CellBudget::SNAP_VISITS, CellBudget::MAX_SNAP_VISITS,
     [](CellBudget& b) { b.addSnapVisits(CellBudget::MAX_SNAP_VISITS); },
     [](CellBudget& b) { return b.takeSnapQuery(); }},
    {CellBudget::CROSSING_VISITS, CellBudget::MAX_CROSSING_VISITS,
     [](CellBudget& b) { ASSERT_TRUE(b.crossingMeter().take(CellBudget::MAX_CROSSING_VISITS)); },
     [](CellBudget& b) { return b.crossingMeter().take(1); }},
    {CellBudget::INSET_STEPS, CellBudget::MAX_INSET_STEPS,
     [](CellBudget& b) { ASSERT_TRUE(b.insetMeter().take(CellBudget::MAX_INSET_STEPS)); },
     [](CellBudget& b) { return b.insetMeter().take(1); }},
    {CellBudget::TRIANGULATION_WORK, CellBudget::MAX_TRIANGULATION_WORK,
     [](CellBudget& b) { ASSERT_TRUE(b.triangulationMeter().take(CellBudget::MAX_TRIANGULATION_WORK)); },
     [](CellBudget& b) { return b.triangulationMeter().take(1); }},
    {CellBudget::INSET_DRAWING, CellBudget::MAX_INSET_DRAWING,
     [](CellBudget& b) { ASSERT_TRUE(b.insetDrawingMeter().take(CellBudget::MAX_INSET_DRAWING)); },
     [](CellBudget& b) { return b.insetDrawingMeter().take(1); }, true},
    {CellBudget::LOT_OUTLINES, CellBudget::MAX_LOT_OUTLINE_CORNERS,
     [](CellBudget& b) { ASSERT_TRUE(b.takeLotOutline(CellBudget::MAX_LOT_OUTLINE_CORNERS)); },
     [](CellBudget& b) { return b.takeLotOutline(4); }, true},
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
        return cap.work == CellBudget::SNAP_QUERIES || cap.work == CellBudget::SNAP_VISITS;
    };
    return stops(a) && stops(b);
}
} // namespace

TEST(CellBudget, EachCapStopsItsWorkAndIsLoggedOnceWithTheCellsNameAndWhatItLeaves)
{
    // The city's budget keeps the city made up to a cap, but for the caps of
    // the debug drawing; every cap of the drawing's own budget cuts the
    // drawing alone.
    HeadlessEngine::instance();
    for (const CellBudget::Serves serves : {CellBudget::Serves::CITY, CellBudget::Serves::DEBUG_DRAWING})
        for (const Cap& cap : caps)
        {
            SCOPED_TRACE(cap.work);
            SCOPED_TRACE(serves == CellBudget::Serves::CITY ? "city" : "debug drawing");
            LogCapture log;
            CellBudget budget("cell7", serves);
            ASSERT_TRUE(cap.gives(budget));
            cap.spend(budget);
            EXPECT_FALSE(cap.gives(budget));
            EXPECT_FALSE(cap.gives(budget));
            const bool drawing = cap.drawingOnly || serves == CellBudget::Serves::DEBUG_DRAWING;
            const char* leaves = drawing ? CellBudget::DRAWING_CUT : CellBudget::CITY_KEPT;
            EXPECT_EQ(log.count(reachedLine("cell7", cap.limit, cap.work, leaves), Ogre::LML_NORMAL), 1);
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

TEST(CellBudget, LotOutlinesAreRecordedOnlyWhileTheirCornersLastAndTheCityStaysTheSame)
{
    HeadlessEngine::instance();
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.debug = true;
    CellBudget budget("cell4");
    CellRandom random(params.seed);
    const WorldBlock recorded(square(60), params, random, nullptr, &budget);
    ASSERT_GT(recorded.getLotCount(), 0u);

    capOf(CellBudget::LOT_OUTLINES).spend(budget);
    CellRandom again(params.seed);
    const WorldBlock unrecorded(square(60), params, again, nullptr, &budget);
    EXPECT_EQ(0u, unrecorded.getLotCount());
    ASSERT_EQ(recorded.getBuildings().size(), unrecorded.getBuildings().size());
    for (size_t i = 0; i < recorded.getBuildings().size(); ++i)
        EXPECT_EQ(recorded.getBuildings()[i]->getVertices(), unrecorded.getBuildings()[i]->getVertices()) << i;
    EXPECT_EQ(random.getState(), again.getState());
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
    // it holds. Every preset's city there, with the debug view's drawings,
    // stays below every cap; so do Manhattan with lots 9.5 m wide and
    // Suburbia with lots 5.5 m wide (without the drawings: Suburbia's would
    // record more lot outlines than the drawing takes).
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "five cities of 7.9 km take minutes under the sanitizers; the smaller tests run the same "
                    "code there, and the normal build checks the figures";
#endif
    struct Case
    {
        unsigned preset;
        /// 0: the preset's.
        Ogre::Real lotWidth;
        bool debug;
    };
    const Case cases[] = {
        {CellGenParams::MANHATTAN, 0, true},
        {CellGenParams::INDUSTRIAL, 0, true},
        {CellGenParams::SUBURBIA, 0, true},
        {CellGenParams::MANHATTAN, 9.5f, false},
        {CellGenParams::SUBURBIA, 5.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CellGenParams::presetName(c.preset) + " lots " + std::to_string(c.lotWidth));
        LogCapture log;
        CellGenParams params = WorldCell::presetGenParams(c.preset);
        params.lotWidth = c.lotWidth > 0 ? c.lotWidth : params.lotWidth;
        params.debug = c.debug;
        WorldCell& cell = squareCell(7900, params);
        cell.updateRoads();
        cell.updateBlocks();
        std::size_t buildings = 0;
        for (const WorldBlock* block : cell.getBlocks())
            buildings += block->getBuildings().size();
        EXPECT_GT(buildings, 130000u);
        cell.build();
        EXPECT_FALSE(log.contains("work budget reached"));
        EXPECT_FALSE(log.contains("growth stopped"));
        cells.clear();
    }
}

TEST_F(SquareCellTest, SegmentsStretchedAcrossTheLargestCellStopAtWhatTheirSnapQueriesVisit)
{
    // Segments, snap radius and lots of half a metre, a million times as long
    // one way: each such segment runs to the cell's boundary, and every snap
    // query weighs the long roads of the whole cell. Growth stops once the
    // queries have visited their cap, logged once; the roads grown so far and
    // the blocks between them are kept.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "two hundred million visits take minutes under the sanitizers; the budget's own tests run "
                    "there";
#endif
    LogCapture log;
    WorldCell& cell = squareCell(7900, farAspectRecord());
    cell.updateRoads();
    EXPECT_EQ(log.count(reachedLine(cell.getName(), CellBudget::MAX_SNAP_VISITS, CellBudget::SNAP_VISITS),
                        Ogre::LML_NORMAL),
              1);
    EXPECT_GT(secondaryRoads(cell).size(), 1000u);
    cell.updateBlocks();
    std::size_t buildings = 0;
    for (const WorldBlock* block : cell.getBlocks())
        buildings += block->getBuildings().size();
    EXPECT_GT(buildings, 1000u);
}
