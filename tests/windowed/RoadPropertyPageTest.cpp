// The road page of the inspector: the selected road's generation parameters
// or the default record, with the three checks of an edit.
#include "tests/windowed/InspectorTest.h"

#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <limits>

/// Field by field; found by argument-dependent lookup, as the record's own.
static bool operator==(const RoadGenParams& a, const RoadGenParams& b)
{
    // Each of the seven fields is compared exactly, floats included, so after an edit a field
    // matches only if the record holds the very float written; values like 3.5, 80 or 60 survive
    // the double-to-float step unchanged.
    return a.algorithm == b.algorithm && a.sampleSize == b.sampleSize && a.sampleDeviance == b.sampleDeviance
        && a.roadWidth == b.roadWidth && a.numOfSamples == b.numOfSamples && a.debug == b.debug
        && a.segmentDrawSize == b.segmentDrawSize;
}

namespace
{

/// A record unlike the default in every field.
RoadGenParams unusualRecord()
{
    // Every float here (35.5, 12.25, 4.75, 9.5) is exact in binary, so comparing with == after the
    // page's double values go back to float still holds. Algorithm 2 is shown as "Minimum
    // Elevation".
    RoadGenParams params;
    params.algorithm = 2;
    params.sampleSize = 35.5f;
    params.sampleDeviance = 12.25f;
    params.roadWidth = 4.75f;
    params.numOfSamples = 11;
    params.debug = true;
    params.segmentDrawSize = 9.5f;
    return params;
}

/// Road edit mode on a new document with one road, nothing selected; the
/// default record is put back after each test.
class RoadPropertyPageTest : public InspectorTest
{
protected:
    // The default record is saved before anything can change it, because some tests edit it with
    // no road selected and TearDown must restore it. The two junctions lie 200 apart on one line
    // of z, and the road joins them.
    void SetUp() override
    {
        InspectorTest::SetUp();
        savedDefault = WorldRoad::getDefaultGenParams();
        enterEditMode(EditMode::Road);
        WorldNode* a = junction(3900, 4000);
        WorldNode* b = junction(4100, 4000);
        road = view().createRoad(a, b);
        // A fatal failure in SetUp skips the test body, so no test runs with a null road.
        ASSERT_NE(road, nullptr);
        // Creating the junctions and the road marks the document, so the flag is cleared last;
        // tests can then read isModified as the effect of their own edits alone.
        window->setModified(false);
    }

    void TearDown() override
    {
        // Restored before the base class tears down, so no test leaves its default for the next.
        WorldRoad::setDefaultGenParams(savedDefault);
        InspectorTest::TearDown();
    }

    // Reads each property by its label. The page holds doubles and the record floats, so each
    // double is cast to float before EXPECT_FLOAT_EQ. The algorithm is compared as its index and
    // the debug flag as a bool.
    static void expectShown(const RoadGenParams& params)
    {
        wxPropertyGridPage& page = shownPage();
        EXPECT_EQ(page.GetPropertyValueAsLong("Algorithm"), params.algorithm);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("Sample Size (m)")), params.sampleSize);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("Road Width (m)")), params.roadWidth);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("Road Deviance Angle (degrees)")), params.sampleDeviance);
        EXPECT_EQ(page.GetPropertyValueAsLong("Number of Samples"), params.numOfSamples);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("Segment Draw Size")), params.segmentDrawSize);
        EXPECT_EQ(page.GetPropertyValueAsBool("View Plot Debug Info"), params.debug);
    }

    WorldRoad* road = nullptr;
    // The default record as it stood before the test, used both for restoring and as the expected
    // value once no road is selected.
    RoadGenParams savedDefault;
};

TEST_F(RoadPropertyPageTest, ShowsTheSelectedRoadsRecordOrTheDefault)
{
    // Entries ending in "/" are the two category rows; the order is checked, not just the set.
    const std::vector<wxString> expected = {"Adaptive Road Parameters/", "Algorithm", "Sample Size (m)",
        "Road Width (m)", "Road Deviance Angle (degrees)", "Number of Samples", "Display Options/",
        "Segment Draw Size", "View Plot Debug Info"};
    EXPECT_EQ(propertyNames(), expected);
    EXPECT_EQ(shownPage().GetPropertyValueAsString("Algorithm"), "Even Elevation Diff.");
    expectShown(WorldRoad::getDefaultGenParams());

    // The record is set before selection, so the page must read it when the road is selected.
    road->setGenParams(unusualRecord());
    view().selectRoad(road);
    expectShown(unusualRecord());
    EXPECT_EQ(shownPage().GetPropertyValueAsString("Algorithm"), "Minimum Elevation");
    // Deselecting brings the page back to the default record.
    view().selectRoad(nullptr);
    expectShown(WorldRoad::getDefaultGenParams());
}

TEST_F(RoadPropertyPageTest, EditOfTheSelectedRoadReplotsItAndMarksTheDocumentModified)
{
    // The road is built first, so isValid going false after an edit shows that the edit sent it to
    // be plotted again.
    view().update();
    view().selectRoad(road);
    // Selecting may itself touch the flag, so it is cleared again before the first edit.
    window->setModified(false);
    const RoadGenParams defaults = WorldRoad::getDefaultGenParams();
    RoadGenParams expected = road->getGenParams();

    edit("Number of Samples", 9L);
    expected.numOfSamples = 9;
    EXPECT_EQ(road->getGenParams(), expected);
    EXPECT_FALSE(road->isValid()) << "plotted again, built at the next update";
    EXPECT_TRUE(window->isModified());

    edit("Algorithm", 1L);
    edit("Road Width (m)", 3.5);
    edit("View Plot Debug Info", true);
    expected.algorithm = 1;
    expected.roadWidth = 3.5f;
    expected.debug = true;
    EXPECT_EQ(road->getGenParams(), expected);
    expectShown(expected);
    // Editing a selected road never reaches the default record.
    EXPECT_EQ(WorldRoad::getDefaultGenParams(), defaults);
    // No message box came up for any of these accepted values.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RoadPropertyPageTest, EditWithoutASelectedRoadChangesOnlyTheDefault)
{
    const RoadGenParams own = road->getGenParams();
    // With no road selected, both edits land on the default record; the road keeps its own record
    // and the document stays unmodified.
    edit("Sample Size (m)", 80.0);
    edit("Segment Draw Size", 20.0);
    RoadGenParams expected = savedDefault;
    expected.sampleSize = 80.0f;
    expected.segmentDrawSize = 20.0f;
    EXPECT_EQ(WorldRoad::getDefaultGenParams(), expected);
    EXPECT_EQ(road->getGenParams(), own);
    EXPECT_FALSE(window->isModified()) << "the default record is no part of the document";

    // The new road joins a fresh junction to the first road's source node, and its record must
    // equal the edited default.
    WorldRoad* next = view().createRoad(junction(4000, 4200), static_cast<WorldNode*>(road->getSrcNode()));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getGenParams(), expected) << "a new road copies the default";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RoadPropertyPageTest, ChecksRefuseAndKeepTheRecord)
{
    const std::string deviance = "Invalid 'sample deviance' value entered, a value between 0-44 is required.";
    const std::string fewSamples = "Invalid 'Number of Samples' value entered, a greater than 0 is required.";
    const std::string manySamples = "Invalid 'Number of Samples' value entered, a value up to 65535 is required.";
    const std::string drawSize = "Invalid 'Segment Draw Size' value entered, a greater than 0.5 is required.";
    const std::string sampleSizes = "Invalid 'Sample Size (m)' value entered, a value between 1-1000 is required.";
    const std::string roadWidths = "Invalid 'Road Width (m)' value entered, a value between 0.5-100 is required.";
    const auto finite = [](const std::string& name) {
        return "Invalid value entered for property '" + name + "'. Please enter a finite number!";
    };
    // NaN gets the range message for every field it is tried on, while +infinity on Segment Draw
    // Size gets the finite-number message and -infinity on Road Width the range message.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        wxVariant value;
        std::string message;
    } cases[] = {
        {"Road Deviance Angle (degrees)", -1.0, deviance},
        {"Road Deviance Angle (degrees)", 44.001, deviance},
        {"Road Deviance Angle (degrees)", nan, deviance},
        {"Number of Samples", 0L, fewSamples},
        {"Number of Samples", -3L, fewSamples},
        {"Number of Samples", 65536L, manySamples},
        {"Number of Samples", 4294967297L, manySamples},
        {"Segment Draw Size", 0.5, drawSize},
        {"Segment Draw Size", -2.0, drawSize},
        {"Segment Draw Size", nan, drawSize},
        {"Segment Draw Size", infinity, finite("Segment Draw Size")},
        {"Sample Size (m)", 0.0, sampleSizes},
        {"Sample Size (m)", -50.0, sampleSizes},
        {"Sample Size (m)", 1e9, sampleSizes},
        {"Sample Size (m)", 1e39, sampleSizes},
        {"Road Width (m)", 0.0, roadWidths},
        {"Road Width (m)", -7.0, roadWidths},
        {"Road Width (m)", 1e9, roadWidths},
        {"Road Width (m)", -infinity, roadWidths},
        {"Road Width (m)", nan, roadWidths},
    };
    // Every case starts from the unusual record on the selected road, with the flag clear. After
    // each refused case both the record and the page must still show it.
    road->setGenParams(unusualRecord());
    view().selectRoad(road);
    window->setModified(false);
    for (const auto& c : cases)
    {
        // Names the property and value in any failure, since all cases share one loop.
        SCOPED_TRACE(c.name + (": " + c.value.GetString()));
        edit(c.name, c.value);
        // Each case must produce exactly one message, the expected one.
        EXPECT_EQ(takeBoxes(), std::vector<std::string>{c.message});
        EXPECT_EQ(road->getGenParams(), unusualRecord());
        expectShown(unusualRecord());
    }
    // No refused edit marks the document.
    EXPECT_FALSE(window->isModified());

    // The checks run in order: the deviance is reported, not the samples.
    road->setGenParams(unusualRecord());
    // SetPropertyValue changes the shown value without an edit event, so the page holds an invalid
    // sample count, 0, when the deviance edit is checked.
    shownPage().SetPropertyValue("Number of Samples", 0L);
    edit("Road Deviance Angle (degrees)", 50.0);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{deviance});
}

TEST_F(RoadPropertyPageTest, ATypedNumberOfSamplesIsTakenWholeOrRefused)
{
    road->setGenParams(unusualRecord());
    view().selectRoad(road);
    // Text that reads as a number but not as a whole one, like 1e39, is refused before any range
    // check.
    type("Number of Samples", "1e39");
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Invalid value entered for property 'Number of Samples'. "
                                                    "Please enter a whole number!"});
    EXPECT_EQ(road->getGenParams(), unusualRecord());
    expectShown(unusualRecord());

    // A 20-digit whole number is also refused with one message; then "139" is accepted and written
    // to the road.
    type("Number of Samples", "99999999999999999999");
    EXPECT_EQ(takeBoxes().size(), 1u);
    type("Number of Samples", "139");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(road->getGenParams().numOfSamples, 139);
}

// Each bound is accepted and shown as entered. Segment Draw Size uses 0.5001 because 0.5 itself is
// refused, its check being strictly greater.
TEST_F(RoadPropertyPageTest, BoundsThemselvesAreAccepted)
{
    view().selectRoad(road);
    const struct
    {
        const char* name;
        wxVariant value;
    } cases[] = {
        {"Road Deviance Angle (degrees)", 0.0},
        {"Road Deviance Angle (degrees)", 44.0},
        {"Number of Samples", 1L},
        {"Number of Samples", 65535L},
        {"Segment Draw Size", 0.5001},
        {"Sample Size (m)", 1.0},
        {"Sample Size (m)", 1000.0},
        {"Road Width (m)", 0.5},
        {"Road Width (m)", 100.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name + (": " + c.value.GetString()));
        edit(c.name, c.value);
        EXPECT_EQ(shownPage().GetPropertyValueAsString(c.name), c.value.GetString());
    }
    EXPECT_EQ(road->getGenParams().numOfSamples, 65535);
    EXPECT_FLOAT_EQ(road->getGenParams().segmentDrawSize, 0.5001f);
    // Exact equality is used here, since 1000 and 100 convert to float without loss.
    EXPECT_EQ(road->getGenParams().sampleSize, 1000.0f);
    EXPECT_EQ(road->getGenParams().roadWidth, 100.0f);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RoadPropertyPageTest, PageForgetsTheRoadWhenItGoes)
{
    road->setGenParams(unusualRecord());
    view().selectRoad(road);
    // Deleting the selected road leaves the page on the default record; the next edit then changes
    // only the default, starting from its own values.
    view().deleteRoad(road);
    expectShown(savedDefault);

    // The next edit writes the default's own values, not the deleted road's.
    edit("Sample Size (m)", 60.0);
    RoadGenParams expected = savedDefault;
    expected.sampleSize = 60.0f;
    EXPECT_EQ(WorldRoad::getDefaultGenParams(), expected);
}

TEST_F(RoadPropertyPageTest, PageForgetsTheRoadWhenItsJunctionGoes)
{
    road->setGenParams(unusualRecord());
    view().selectRoad(road);
    // Deleting a junction removes its road too, and the page drops the road just as it does when
    // the road itself is deleted.
    view().deleteNode(static_cast<WorldNode*>(road->getSrcNode()));
    expectShown(savedDefault);
}

TEST_F(RoadPropertyPageTest, PastedDefaultsAreShown)
{
    road->setGenParams(unusualRecord());
    view().selectRoad(road);
    window->setModified(false);
    // A '.' character sent to the view replaces the selected road's record with the default, marks
    // the document and refreshes the page.
    wxKeyEvent paste(wxEVT_CHAR);
    paste.m_keyCode = '.';
    viewtest::ViewWindow::send(paste);
    EXPECT_EQ(road->getGenParams(), savedDefault);
    EXPECT_TRUE(window->isModified());
    expectShown(savedDefault);
}

}
