// The cell page of the inspector: the selected cell's generation parameters
// or the default record, the presets, the seed rule and the refusals of the
// record's own test.
#include "tests/windowed/InspectorTest.h"

#include "roadnet/cell/WorldCell.h"
#include "world/WorldRoad.h"

#include <wx/propgrid/advprops.h>

#include <functional>
#include <limits>

namespace
{

/// Cell edit mode on a new document with one square cell, nothing selected;
/// the default record is put back after each test.
class CellPropertyPageTest : public InspectorTest
{
protected:
    // The default record is saved before anything else runs, so TearDown can restore it. The four
    // corners span a 300 m square from 3850 to 4150. Each road joins corner i to corner (i + 1) %
    // 4, so the last road (3 to 0) closes the ring and the view builds exactly one cell. The
    // modified flag is cleared last, because creating the roads sets it and each test checks
    // whether its own edit sets it again.
    void SetUp() override
    {
        InspectorTest::SetUp();
        savedDefault = WorldCell::getDefaultGenParams();
        enterEditMode(EditMode::Cell);
        const std::vector<WorldNode*> corners = {junction(3850, 3850), junction(4150, 3850),
                                                 junction(4150, 4150), junction(3850, 4150)};
        for (size_t i = 0; i < corners.size(); ++i)
            ASSERT_NE(view().createRoad(corners[i], corners[(i + 1) % corners.size()]), nullptr);
        ASSERT_EQ(view().getCells().size(), 1u);
        cell = view().getCells().front();
        window->setModified(false);
    }

    void TearDown() override
    {
        // The restore runs before the base TearDown. The default record is static state shared by
        // all tests, so a preset or edit made with no cell selected would otherwise reach the next
        // test.
        WorldCell::setDefaultGenParams(savedDefault);
        InspectorTest::TearDown();
    }

    /// The Suburbia preset with another seed: unlike the default in every field
    /// the page shows.
    static CellGenParams unusualRecord()
    {
        // Overriding seed, road limit and debug on top of a preset gives a record whose fields
        // differ from the default. If the page still shows the default after a selection,
        // expectShown of this record fails.
        CellGenParams params = CellGenParams::preset(CellGenParams::SUBURBIA);
        params.seed = 77;
        params.roadLimit = 12;
        params.debug = true;
        return params;
    }

    static void expectShown(const CellGenParams& params)
    {
        // Each property is read back from the page and compared with the record's field. Load
        // Preset must read "Select Preset ..." whatever the record holds, because picking a preset
        // is an action and is not stored.
        wxPropertyGridPage& page = shownPage();
        EXPECT_EQ(page.GetPropertyValueAsString("Load Preset"), "Select Preset ...");
        EXPECT_EQ(page.GetPropertyValueAsLong("Building Hint"), params.type);
        EXPECT_EQ(page.GetPropertyValueAsLongLong("Seed"), params.seed);
        EXPECT_EQ(page.GetPropertyValueAsLongLong("Degree"), params.degree);
        EXPECT_EQ(page.GetPropertyValueAsLongLong("Road Limit"), params.roadLimit);
        EXPECT_EQ(page.GetPropertyValueAsBool("View Debug Info"), params.debug);
        EXPECT_EQ(page.GetPropertyValueAsBool("MCB Debug Info"), params.mcbdebug);
        const std::pair<const char*, Ogre::Real> reals[] = {
            {"Segment Size (m)", params.segmentSize}, {"Segment Deviance", params.segmentDeviance},
            {"Degree Deviance", params.degreeDeviance}, {"Aspect", params.aspect},
            {"Snap Size (m)", params.snapSize}, {"Road Width", params.roadWidth},
            {"Connectivity", params.connectivity}, {"Pavement width (m)", params.pavementWidth},
            {"Pavement height (m)", params.pavementHeight}, {"Lot width (m)", params.lotWidth},
            {"Lot depth (m)", params.lotDepth}, {"Lot Deviance", params.lotDeviance},
            {"Building Height (m)", params.buildingHeight}, {"Building Deviance", params.buildingDeviance},
        };
        // The page holds these values as double. Narrowing back to float makes a field stored as,
        // say, 55.5f compare exactly, and the streamed name tells which field failed.
        for (const auto& [name, value] : reals)
            EXPECT_EQ(float(page.GetPropertyValueAsDouble(name)), value) << name;
    }

    // The single cell found in SetUp. It is not selected until a test calls selectCell.
    WorldCell* cell = nullptr;
    CellGenParams savedDefault;
};

TEST_F(CellPropertyPageTest, ShowsTheSelectedCellsRecordOrTheDefault)
{
    // Page order, with each category carrying a trailing slash and followed by its own properties.
    const std::vector<wxString> expected = {"Presets/", "Load Preset", "Road Parameters/", "Seed",
        "Segment Size (m)", "Segment Deviance", "Degree", "Degree Deviance", "Aspect", "Snap Size (m)",
        "Road Width", "Connectivity", "Road Limit", "Block Parameters/", "Pavement width (m)",
        "Pavement height (m)", "Lot Parameters/", "Lot width (m)", "Lot depth (m)", "Lot Deviance",
        "Building Parameters/", "Building Height (m)", "Building Deviance", "Building Hint",
        "Display Options/", "View Debug Info", "MCB Debug Info"};
    EXPECT_EQ(propertyNames(), expected);
    EXPECT_EQ(shownPage().GetProperty("Road Limit")->GetEditorClass(), wxPGEditor_SpinCtrl);
    // With nothing selected, the page shows the static default record.
    expectShown(WorldCell::getDefaultGenParams());

    // The record is set before selecting, so the values shown can only come from the selection
    // reading the cell.
    cell->setGenParams(unusualRecord());
    view().selectCell(cell);
    expectShown(unusualRecord());
    // The hint is a choice, so it also reads back as its label text.
    EXPECT_EQ(shownPage().GetPropertyValueAsString("Building Hint"), "Suburbia");
    view().selectCell(nullptr);
    expectShown(WorldCell::getDefaultGenParams());
}

TEST_F(CellPropertyPageTest, PresetReplacesTheWholeRecordOfTheSelectedCell)
{
    view().selectCell(cell);
    // Each pass starts from the unusual record on a freshly updated, valid and unmodified cell.
    // This way every preset is checked on its own: whole-record replacement, invalidation and the
    // modified flag.
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
    {
        SCOPED_TRACE(CellGenParams::presetName(preset));
        cell->setGenParams(unusualRecord());
        view().update();
        window->setModified(false);
        // The choice value is one more than the preset index, so value 1 loads preset 0.
        edit("Load Preset", long(preset + 1));
        EXPECT_EQ(cell->getGenParams(), CellGenParams::preset(preset));
        EXPECT_FALSE(cell->isValid()) << "rebuilt at the next update";
        EXPECT_TRUE(window->isModified());
        expectShown(CellGenParams::preset(preset));
    }
    // Loading presets into a selected cell leaves the static default untouched and shows no
    // message box.
    EXPECT_EQ(WorldCell::getDefaultGenParams(), savedDefault);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CellPropertyPageTest, PresetWithoutASelectedCellReplacesTheDefault)
{
    cell->setGenParams(unusualRecord());
    // With no cell selected, value 2 loads the Industrial preset into the default only. The cell
    // keeps its own record, and the window stays unmodified.
    edit("Load Preset", 2L);
    EXPECT_EQ(WorldCell::getDefaultGenParams(), CellGenParams::preset(CellGenParams::INDUSTRIAL));
    EXPECT_EQ(cell->getGenParams(), unusualRecord());
    EXPECT_FALSE(window->isModified()) << "the default record is no part of the document";
    expectShown(CellGenParams::preset(CellGenParams::INDUSTRIAL));
}

TEST_F(CellPropertyPageTest, EditsGoToTheSelectedCellAndMarkTheDocumentModified)
{
    // Each case names a property, the value to enter and how that edit should change the expected
    // record. The edge values include the lowest int seed, degrees 360 and 3, and the road-limit
    // maximum of 1000000.
    const struct
    {
        const char* name;
        wxVariant value;
        std::function<void(CellGenParams&)> change;
    } cases[] = {
        {"Seed", 123456L, [](CellGenParams& p) { p.seed = 123456; }},
        {"Seed", -2147483648L, [](CellGenParams& p) { p.seed = std::numeric_limits<int>::min(); }},
        {"Segment Size (m)", 55.5, [](CellGenParams& p) { p.segmentSize = 55.5f; }},
        {"Degree", 360L, [](CellGenParams& p) { p.degree = 360; }},
        {"Degree", 3L, [](CellGenParams& p) { p.degree = 3; }},
        {"Road Limit", 1000000L, [](CellGenParams& p) { p.roadLimit = 1000000u; }},
        {"Snap Size (m)", 0.5, [](CellGenParams& p) { p.snapSize = 0.5f; }},
        {"Connectivity", 0.25, [](CellGenParams& p) { p.connectivity = 0.25f; }},
        {"Pavement height (m)", 0.5, [](CellGenParams& p) { p.pavementHeight = 0.5f; }},
        {"Lot Deviance", -1.5, [](CellGenParams& p) { p.lotDeviance = -1.5f; }},
        {"Building Hint", 1L, [](CellGenParams& p) { p.type = CellGenParams::BUILDING_INDUSTRIAL; }},
        {"MCB Debug Info", true, [](CellGenParams& p) { p.mcbdebug = true; }},
    };
    cell->setGenParams(unusualRecord());
    view().selectCell(cell);
    CellGenParams expected = unusualRecord();
    // The record is not reset between cases, so expected accumulates every earlier change. Each
    // check therefore covers the whole record, and any edit that reverted an earlier field would
    // be caught.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name + (": " + c.value.GetString()));
        // The update makes the cell valid again, so isValid turning false afterwards shows that
        // this edit, and not an earlier one, marked the cell for regrowth.
        view().update();
        window->setModified(false);
        edit(c.name, c.value);
        c.change(expected);
        EXPECT_EQ(cell->getGenParams(), expected);
        EXPECT_FALSE(cell->isValid());
        EXPECT_TRUE(window->isModified());
        expectShown(expected);
    }
    EXPECT_EQ(WorldCell::getDefaultGenParams(), savedDefault);
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(CellPropertyPageTest, EditWithoutASelectedCellChangesOnlyTheDefault)
{
    // The cell is left unselected, so its own record must come through the edit unchanged.
    const CellGenParams own = cell->getGenParams();
    edit("Lot depth (m)", 21.0);
    CellGenParams expected = savedDefault;
    expected.lotDepth = 21.0f;
    EXPECT_EQ(WorldCell::getDefaultGenParams(), expected);
    EXPECT_EQ(cell->getGenParams(), own);
    EXPECT_FALSE(window->isModified());
    expectShown(expected);
}

TEST_F(CellPropertyPageTest, SeedEditedToZeroIsRefused)
{
    cell->setGenParams(unusualRecord());
    view().selectCell(cell);
    // A seed of 0 is refused without any box: the record is applied again as it was, and nothing
    // is marked modified.
    edit("Seed", 0L);
    EXPECT_EQ(cell->getGenParams(), unusualRecord());
    expectShown(unusualRecord());
    EXPECT_FALSE(window->isModified()) << "the record is applied again unchanged";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CellPropertyPageTest, StoredSeedOfZeroDoesNotStopOtherEdits)
{
    // The zero-seed rule applies only to a seed being entered. A record that already stores 0
    // still accepts edits to other fields, and the 0 is kept.
    CellGenParams zero = unusualRecord();
    zero.seed = 0;
    cell->setGenParams(zero);
    view().selectCell(cell);
    edit("Building Height (m)", 9.0);
    zero.buildingHeight = 9.0f;
    EXPECT_EQ(cell->getGenParams(), zero);
    EXPECT_TRUE(window->isModified());
    expectShown(zero);
}

TEST_F(CellPropertyPageTest, ValuesOutOfTheirFieldsRangeAreRefusedNamingTheField)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string lengths = "Please enter a value between 0.5 and 1000000!";
    const std::string reals = "Please enter a value between -1000000 and 1000000!";
    const std::string degrees = "Please enter a value between 0 and 360!";
    const std::string roadLimits = "Please enter a value between 0 and 1000000!";
    const std::string seeds = "Please enter a value between -2147483648 and 2147483647!";
    // Worked example: with Segment Deviance 1.99 the factor is 1 − 1.99 / 2 = 0.005, so the
    // segment size would need to be at least 100 m to reach 0.5 m. With Segment Size 0.4, the
    // shortest segment is at most 0.4, which is below 0.5 whatever the deviance.
    const std::string shortSegments = "With this value road segments would be shorter than 0.5 m: the shortest is "
                                      "Segment Size (m) x (1 - |Segment Deviance| / 2), times Aspect when Degree "
                                      "is 4 and Aspect is below 1.";
    const struct
    {
        const char* name;
        wxVariant value;
        std::string reason;
    } cases[] = {
        {"Snap Size (m)", 0.1, lengths},
        {"Lot width (m)", nan, lengths},
        {"Lot depth (m)", 0.2, lengths},
        {"Segment Size (m)", 1e39, reals},
        {"Pavement width (m)", 2e6, reals},
        {"Building Height (m)", -2e6, reals},
        {"Lot Deviance", 2.0, "Please enter a value greater than -2 and less than 2!"},
        {"Lot Deviance", -2.5, "Please enter a value greater than -2 and less than 2!"},
        {"Degree", 361L, degrees},
        {"Degree", 1000L, degrees},
        {"Degree", -1L, degrees},
        {"Road Limit", -1L, roadLimits},
        {"Road Limit", 1000000001L, roadLimits},
        {"Road Limit", 4294967296L, roadLimits},
        {"Seed", 4294967296L, seeds},
        {"Seed", -2147483649L, seeds},
        // Growth values that together would draw segments too short to grow.
        {"Segment Deviance", 1.99, shortSegments},
        {"Segment Size (m)", 0.4, shortSegments},
    };
    cell->setGenParams(unusualRecord());
    view().selectCell(cell);
    // Every case must show exactly one box that names the property and its reason. The record and
    // the page stay as they were, so one refusal cannot hide the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name + (": " + c.value.GetString()));
        edit(c.name, c.value);
        EXPECT_EQ(takeBoxes(),
                  std::vector<std::string>{"Invalid value entered for property '" + std::string(c.name) + "'. "
                                           + c.reason});
        EXPECT_EQ(cell->getGenParams(), unusualRecord());
        expectShown(unusualRecord());
    }
    // None of the refused edits marks the document modified.
    EXPECT_FALSE(window->isModified());

    // Without a selected cell the default record is kept the same way.
    view().selectCell(nullptr);
    // 0.0 is below the 0.5 minimum, so the default record is refused the same way as the cell's.
    edit("Snap Size (m)", 0.0);
    EXPECT_EQ(takeBoxes().size(), 1u);
    EXPECT_EQ(WorldCell::getDefaultGenParams(), savedDefault);
}

TEST_F(CellPropertyPageTest, TypedWholeNumbersOutOfRangeAreRefusedNotShownAsZero)
{
    cell->setGenParams(unusualRecord());
    view().selectCell(cell);
    const std::string roadLimits = "Invalid value entered for property 'Road Limit'. Please enter a value between 0 "
                                   "and 1000000!";
    const std::string notWhole = "Invalid value entered for property 'Road Limit'. Please enter a whole number!";
    // Typed text is checked before conversion. 1000000000 gets the range message instead of being
    // wrapped or shown as zero, and 1e9 is refused as not whole even though it names a whole
    // value.
    const std::pair<const char*, std::string> cases[] = {
        {"-1", roadLimits}, {"1000000000", roadLimits}, {"1e9", notWhole}, {"", notWhole},
    };
    for (const auto& [text, box] : cases)
    {
        SCOPED_TRACE(text);
        type("Road Limit", text);
        EXPECT_EQ(takeBoxes(), std::vector<std::string>{box});
        EXPECT_EQ(cell->getGenParams(), unusualRecord());
        expectShown(unusualRecord());
    }
    type("Degree", "1e3");
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Invalid value entered for property 'Degree'. Please enter a "
                                                    "whole number!"});
    // A good typed value after the refusals is still taken, so the refusals left the property
    // editable.
    type("Road Limit", "250");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(cell->getGenParams().roadLimit, 250u);
}

TEST_F(CellPropertyPageTest, TheBoundsThemselvesAreAccepted)
{
    view().selectCell(cell);
    CellGenParams expected = cell->getGenParams();
    // The lower length bound 0.5 and the real bound ±1e6 are inclusive, and -1.99 lies just inside
    // the open deviance range. Degree and Road Limit are each edited twice, so expected keeps only
    // the last values, 0 and 0.
    const std::vector<std::pair<const char*, wxVariant>> bounds = {
        {"Lot depth (m)", 0.5}, {"Lot width (m)", 1e6}, {"Lot Deviance", -1.99}, {"Degree", 360L},
        {"Degree", 0L}, {"Road Limit", 1000000L}, {"Road Limit", 0L}, {"Building Height (m)", -1e6},
    };
    for (const auto& [name, value] : bounds)
        edit(name, value);
    EXPECT_TRUE(boxes.empty());
    expected.lotDepth = 0.5f;
    expected.lotWidth = 1e6f;
    expected.lotDeviance = -1.99f;
    expected.degree = 0;
    expected.roadLimit = 0;
    expected.buildingHeight = -1e6f;
    EXPECT_EQ(cell->getGenParams(), expected);
}

TEST_F(CellPropertyPageTest, AStoredRecordWithBadValuesIsRepairedOneValueAtATime)
{
    // A document may hold a record the cell cannot be generated from.
    CellGenParams stored = unusualRecord();
    // The stored record has lot depth and snap size below the 0.5 minimum, plus a negative aspect
    // with degree 4. The test shows that each edit is judged on the value entered and the growth
    // rule, not on the whole stored record.
    stored.lotDepth = 0.2f;
    stored.snapSize = 0.1f;
    stored.aspect = -1.0f;
    stored.degree = 4;
    cell->setGenParams(stored);
    view().selectCell(cell);

    edit("Seed", 78L);
    EXPECT_TRUE(boxes.empty()) << "an edit of a good value is not refused for the bad ones";
    stored.seed = 78;
    EXPECT_EQ(cell->getGenParams(), stored);

    // 0.3 is still outside its own field's range, so it is refused even while the record holds the
    // worse 0.2.
    edit("Lot depth (m)", 0.3);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Invalid value entered for property 'Lot depth (m)'. "
                                                    "Please enter a value between 0.5 and 1000000!"});
    EXPECT_EQ(cell->getGenParams(), stored);

    // Segments are too short already: each growth value can be edited.
    edit("Segment Size (m)", 0.2);
    edit("Lot depth (m)", 12.0);
    edit("Aspect", 1.5);
    EXPECT_TRUE(boxes.empty());
    stored.segmentSize = 0.2f;
    stored.lotDepth = 12.0f;
    stored.aspect = 1.5f;
    EXPECT_EQ(cell->getGenParams(), stored);
    // Raising the segment size to 46 and the snap size to 40 removes the last bad values, after
    // which canGenerate reports the record usable.
    edit("Segment Size (m)", 46.0);
    edit("Snap Size (m)", 40.0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(cell->getGenParams().canGenerate());
    EXPECT_TRUE(window->isModified());
}

TEST_F(CellPropertyPageTest, PageForgetsTheCellWhenItGoes)
{
    cell->setGenParams(unusualRecord());
    view().selectCell(cell);
    // Deleting one road of the square opens the ring, so the cell disappears and the page must
    // fall back to the default record.
    view().deleteRoad(view().getRoads().front());
    ASSERT_TRUE(view().getCells().empty());
    expectShown(savedDefault);

    // The next edit writes the default's own values, not the deleted cell's.
    edit("Aspect", 1.5);
    CellGenParams expected = savedDefault;
    expected.aspect = 1.5f;
    EXPECT_EQ(WorldCell::getDefaultGenParams(), expected);
}

TEST_F(CellPropertyPageTest, PastedDefaultsAreShownAndMarkTheDocumentModified)
{
    cell->setGenParams(unusualRecord());
    view().selectCell(cell);
    // A '.' character event sent to the view with the cell selected gives the cell the default
    // record and marks the document modified.
    wxKeyEvent paste(wxEVT_CHAR);
    paste.m_keyCode = '.';
    viewtest::ViewWindow::send(paste);
    EXPECT_EQ(cell->getGenParams(), savedDefault);
    EXPECT_TRUE(window->isModified());
    expectShown(savedDefault);

    // The next edit keeps the pasted values.
    edit("Road Width", 6.0);
    CellGenParams expected = savedDefault;
    expected.roadWidth = 6.0f;
    EXPECT_EQ(cell->getGenParams(), expected);
}

}
