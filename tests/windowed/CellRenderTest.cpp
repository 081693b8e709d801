// City cells in the 3D view of the real main window on the default terrain:
// a road that closes an area makes a cell, the next update grows it and logs
// its step times, and cells of the three presets show their roads and
// buildings in the rendered picture.
#include "tests/windowed/MainWindowScene.h"

#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldCell.h"
#include "world/WorldRoad.h"

#include "support/LogCapture.h"

#include <OgreCamera.h>

#include <regex>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

class CellRenderTest : public MainWindowScene
{
protected:
    // A test that ends in Roads or Primary mode still leaves the view in All.
    void TearDown() override { view().setViewMode(ViewMode::All); }

    /// The log lines of the update's step times.
    static unsigned timingLines(const LogCapture& log)
    {
        // The pattern must match the whole message and accepts any durations. Only lines logged at
        // LML_NORMAL count, and each match adds 1 through the bool-to-unsigned conversion.
        static const std::regex timing("Nodes: \\d+ms\\. - Roads: \\d+ms\\. - Cells 1: \\d+ms\\. - "
                                       "Cells 2: \\d+ms\\. - Cell BuildMesh: \\d+ms\\. - Render: \\d+ms\\.");
        unsigned n = 0;
        for (const LogCapture::Line& line : log.lines)
            n += std::regex_match(line.message, timing) && line.level == Ogre::LML_NORMAL;
        return n;
    }

    /// Share of the pixels around the middle of the cell's picture (a box of
    /// half its height and width) that differ between the two pictures.
    static float changedAroundMiddle(const WorldCell& cell, const Ogre::Image& a, const Ogre::Image& b)
    {
        // The box is the bounding box of the cell's corners projected to pixels. low starts at the
        // largest real and high at its negative, so the first corner sets both.
        Vector2 low(std::numeric_limits<Real>::max(), std::numeric_limits<Real>::max());
        Vector2 high = -low;
        for (const NodeInterface* node : cell.getCycle())
        {
            const wxPoint pixel = viewtest::ViewWindow::pixelOf(node->getPosition3D());
            const Vector2 p(Real(pixel.x), Real(pixel.y));
            low.makeFloor(p);
            high.makeCeil(p);
        }
        const Vector2 middle = (low + high) / 2;
        // Using a quarter of the extent as the half-size gives a box half as wide and tall. For
        // example, corners at x 100 and 300 give middle 200 and half 50, so the box covers 150 to
        // 250.
        const Vector2 half = (high - low) / 4;
        // The box must lie inside the picture, or the share would be measured over a clipped area.
        EXPECT_GE(middle.x - half.x, 0);
        EXPECT_LE(middle.x + half.x, Real(a.getWidth()));
        EXPECT_GE(middle.y - half.y, 0);
        EXPECT_LE(middle.y + half.y, Real(a.getHeight()));
        unsigned inside = 0;
        const unsigned changed = countPixels(a, [&](unsigned x, unsigned y, const Ogre::ColourValue& c) {
            if (std::abs(Real(x) - middle.x) > half.x || std::abs(Real(y) - middle.y) > half.y)
                return false;
            ++inside;
            const Ogre::ColourValue d = b.getColourAt(x, y, 0);
            // A pixel counts as changed when any channel differs by more than 0.1.
            return std::abs(c.r - d.r) > 0.1f || std::abs(c.g - d.g) > 0.1f || std::abs(c.b - d.b) > 0.1f;
        });
        // With no pixel inside the box the share is 0, which avoids dividing by zero.
        return inside ? float(changed) / float(inside) : 0.0f;
    }
};

TEST_F(CellRenderTest, ARoadClosingAnAreaMakesACellThatTheNextUpdateGrowsAndTimes)
{
    const std::vector<WorldNode*> corners = {junction(3850, 3850), junction(4150, 3850), junction(4150, 4150),
                                             junction(3850, 4150)};
    // Only three of the four sides are built, so no area is closed and the update grows nothing.
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        ASSERT_NE(view().createRoad(corners[i], corners[i + 1]), nullptr);
    {
        LogCapture log;
        view().update();
        EXPECT_EQ(timingLines(log), 0u) << "no cell was generated";
        // The summary line of road and building counts is logged once even when no cell was
        // generated.
        EXPECT_EQ(log.count("Roads: " + std::to_string(RoadGraph::addCount) +
                                " - Buildings: " + std::to_string(Building::buildCount),
                            Ogre::LML_NORMAL),
                  1);
    }
    EXPECT_TRUE(view().getCells().empty());

    // The closing road makes the cell at once, before any update. Its display mode follows the
    // view mode.
    ASSERT_NE(view().createRoad(corners.back(), corners.front()), nullptr);
    ASSERT_EQ(view().getCells().size(), 1u);
    WorldCell* cell = view().getCells().front();
    EXPECT_EQ(cell->getDisplayMode(), cellDisplayMode(view().getViewMode()));
    const unsigned buildingsBefore = Building::buildCount;
    {
        LogCapture log;
        view().update();
        EXPECT_EQ(timingLines(log), 1u);
        ASSERT_FALSE(log.lines.empty());
        // The summary must come last, after the step times.
        EXPECT_EQ(log.lines.back().message, "Roads: " + std::to_string(RoadGraph::addCount) +
                                                " - Buildings: " + std::to_string(Building::buildCount));
    }
    EXPECT_TRUE(cell->isValid());
    EXPECT_GT(Building::buildCount, buildingsBefore);
    EXPECT_NE(cell->getRoadsEntity(), nullptr);
    EXPECT_NE(cell->getBuildingsEntity(), nullptr);

    // A second update finds nothing to regrow and logs no step times.
    LogCapture log;
    view().update();
    EXPECT_EQ(timingLines(log), 0u) << "nothing was stale";
}

TEST_F(CellRenderTest, FourCellsOfTheThreePresetsShowTheirRoadsAndBuildings)
{
    // A 2 x 2 grid of 250 m cells round the camera's pivot.
    WorldNode* grid[3][3];
    // Nine junctions 250 m apart from 3750 to 4250 give twelve roads, and those close four cells.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            grid[i][j] = junction(3750 + 250 * Real(i), 3750 + 250 * Real(j));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            if (i + 1 < 3)
            {
                ASSERT_NE(view().createRoad(grid[i][j], grid[i + 1][j]), nullptr);
            }
            if (j + 1 < 3)
            {
                ASSERT_NE(view().createRoad(grid[i][j], grid[i][j + 1]), nullptr);
            }
        }
    const std::vector<WorldCell*>& cells = view().getCells();
    ASSERT_EQ(cells.size(), 4u);
    // The fourth cell uses Manhattan again but with seed 2, so it grows differently from the
    // first.
    CellGenParams second = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    second.seed = 2;
    const CellGenParams records[4] = {WorldCell::presetGenParams(CellGenParams::MANHATTAN),
                                      WorldCell::presetGenParams(CellGenParams::INDUSTRIAL),
                                      WorldCell::presetGenParams(CellGenParams::SUBURBIA), second};
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->setGenParams(records[i]);

    view().setViewMode(ViewMode::All);
    // The same scene is rendered three times, each with less shown. Comparing pairs isolates the
    // grown roads (Primary against Roads) and then the buildings (Roads against All).
    const Ogre::Image withBuildings = picture();
    view().setViewMode(ViewMode::Roads);
    const Ogre::Image withRoads = picture();
    view().setViewMode(ViewMode::Primary);
    const Ogre::Image primaryOnly = picture();
    for (size_t i = 0; i < cells.size(); ++i)
    {
        // i % 3 names the preset for cells 0 to 2, and cell 3 reads as Manhattan.
        SCOPED_TRACE(CellGenParams::presetName(i % 3));
        // Thresholds are shares of the pixels in the box: more than 5% must change for roads and
        // more than 10% for buildings.
        EXPECT_GT(changedAroundMiddle(*cells[i], primaryOnly, withRoads), 0.05f) << "the grown roads should show";
        EXPECT_GT(changedAroundMiddle(*cells[i], withRoads, withBuildings), 0.1f) << "the buildings should show";
    }
}

TEST_F(CellRenderTest, TheViewForgetsTheSelectedCellAndRoadThatAnEditDeletes)
{
    const std::vector<WorldNode*> q = {junction(3850, 3850), junction(4150, 3850), junction(4150, 4150),
                                       junction(3850, 4150)};
    for (size_t i = 0; i < q.size(); ++i)
        view().createRoad(q[i], q[(i + 1) % q.size()]);
    ASSERT_EQ(view().getCells().size(), 1u);
    view().selectCell(view().getCells().front());
    view().setHighlightedCell(view().getCells().front());
    // The diagonal splits the square into two cells. The cell that was selected and highlighted is
    // gone, so the view must drop both references.
    WorldRoad* diagonal = view().createRoad(q[0], q[2]);
    EXPECT_EQ(view().getSelectedCell(), nullptr);
    EXPECT_EQ(view().getHighlightedCell(), nullptr);
    EXPECT_EQ(view().getCells().size(), 2u);

    view().selectRoad(diagonal);
    view().setHighlightedRoad(diagonal);
    // Deleting the diagonal merges the two cells back into one. The road's selection and highlight
    // must be cleared too, and rendering afterwards must not touch the deleted objects.
    view().deleteRoad(diagonal);
    EXPECT_EQ(view().getSelectedRoad(), nullptr);
    EXPECT_EQ(view().getHighlightedRoad(), nullptr);
    ASSERT_EQ(view().getCells().size(), 1u);
    EXPECT_NO_THROW(picture());
}
}
