// A cell's work budget: each cap stops its kind of work, is logged once with
// the cell's name, and blocks made after it keep what was made before.
#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/cell/WorldCell.h"

#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
const std::string buildingsLine =
    "Cell cell7: work budget reached at " + std::to_string(CellBudget::MAX_BUILDINGS)
    + " buildings; the city made up to it is kept.";

std::vector<Ogre::Vector3> square(Ogre::Real side)
{
    return {{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}};
}
} // namespace

TEST(CellBudget, EachCapStopsItsWorkAndIsLoggedOnceWithTheCellsName)
{
    HeadlessEngine::instance();
    LogCapture log;
    CellBudget budget("cell7");
    for (std::size_t k = 0; k < CellBudget::MAX_BUILDINGS; ++k)
        ASSERT_TRUE(budget.takeBuilding());
    EXPECT_FALSE(budget.takeBuilding());
    EXPECT_FALSE(budget.takeBuilding());
    EXPECT_EQ(log.count(buildingsLine, Ogre::LML_NORMAL), 1);
    // The other caps are untouched.
    EXPECT_TRUE(budget.takeSnapQuery());
    EXPECT_TRUE(budget.hasLot());

    budget.addSnapRoads(CellBudget::MAX_SNAP_ROADS);
    EXPECT_FALSE(budget.takeSnapQuery());
    EXPECT_TRUE(log.contains("Cell cell7: work budget reached at " + std::to_string(CellBudget::MAX_SNAP_ROADS)
                             + " roads weighed by the snap queries of its growth"));
}

TEST(CellBudget, BlocksAfterTheLotCapGetPavementButNoLots)
{
    HeadlessEngine::instance();
    const CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    CellBudget budget("cell2");
    CellRandom random(params.seed);
    const WorldBlock before(square(60), params, random, nullptr, &budget);
    EXPECT_FALSE(before.getBuildings().empty());

    while (budget.hasLot())
        budget.takeLot();
    LogCapture log;
    const WorldBlock after(square(60), params, random, nullptr, &budget);
    EXPECT_FALSE(after.isFailed());
    EXPECT_FALSE(after.getPavementVertices().empty());
    EXPECT_TRUE(after.getBuildings().empty());
    EXPECT_FALSE(before.getBuildings().empty());
    EXPECT_FALSE(log.contains("work budget")); // logged when the cap was first found reached
}
