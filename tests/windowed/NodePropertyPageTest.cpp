// The node page of the inspector: the selected junction's label and position,
// written back through the view's checked move.
#include "tests/windowed/InspectorTest.h"

#include "world/MovableText.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <OgreRenderOperation.h>

#include <cmath>
#include <limits>

namespace
{
using Ogre::Real;
using Ogre::Vector3;

/// Node edit mode on a new document, with nothing selected.
class NodePropertyPageTest : public InspectorTest
{
protected:
    // Every test starts in node edit mode, after the base fixture's set-up.
    void SetUp() override
    {
        InspectorTest::SetUp();
        enterEditMode(EditMode::Node);
    }

    // The page's double coordinates are narrowed to float so they compare with the junction's
    // float position within a few ULPs.
    static void expectShown(const wxString& label, const Vector3& position)
    {
        wxPropertyGridPage& page = shownPage();
        EXPECT_EQ(page.GetPropertyValueAsString("Name"), label);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("x (m)")), position.x);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("y (m)")), position.y);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("z (m)")), position.z);
    }

    static void expectShown(const WorldNode& node)
    {
        // The label is converted from UTF-8, so labels with non-ASCII characters compare equal to
        // what the page shows.
        expectShown(wxString::FromUTF8(node.getLabel().c_str()), node.getPosition3D());
    }
};

TEST_F(NodePropertyPageTest, ShowsTheSelectedJunctionAndNothingWithoutOne)
{
    const std::vector<wxString> expected = {"Main/", "Name", "Selected", "Node Colour", "Position/", "x (m)",
        "y (m)", "z (m)", "Extra/"};
    EXPECT_EQ(propertyNames(), expected);
    // The property named Name is shown under the label Label; edits address it by its name.
    EXPECT_EQ(shownPage().GetProperty("Name")->GetLabel(), "Label");
    // With no junction selected the page shows an empty label and the origin.
    expectShown("", Vector3::ZERO);

    WorldNode* a = junction(3900, 3900);
    WorldNode* b = junction(4100, 4000);
    a->setLabel("Harbour");
    view().selectNode(a);
    expectShown(*a);
    view().selectNode(b);
    expectShown(*b);
    view().selectNode(nullptr);
    expectShown("", Vector3::ZERO);
    // Selecting and deselecting raise no message.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NodePropertyPageTest, TypedGroundPositionMovesTheJunctionOnTheTerrain)
{
    WorldNode* a = junction(3900, 3900);
    WorldNode* b = junction(4100, 3900);
    WorldRoad* road = view().createRoad(a, b);
    ASSERT_NE(road, nullptr);
    view().update();
    view().selectNode(b);
    window->setModified(false);

    edit("x (m)", 4150.0);
    edit("z (m)", 3950.0);
    const Vector3 moved = b->getPosition3D();
    EXPECT_FLOAT_EQ(moved.x, 4150.0f);
    EXPECT_FLOAT_EQ(moved.z, 3950.0f);
    Real ground = 0;
    ASSERT_TRUE(view().getTerrainHeight(4150.0f, ground, 3950.0f));
    // The typed x and z are kept, but y is recomputed as the terrain height there plus 12.
    EXPECT_FLOAT_EQ(moved.y, ground + 12.0f) << "the height comes from the terrain";
    // The road runs from a to b, so its last plot point follows b to its new x.
    EXPECT_FLOAT_EQ(road->getPlotPoints().back().x, 4150.0f) << "the road was plotted again";
    EXPECT_TRUE(window->isModified());
    expectShown(*b);

    // The typed height is not used: the page shows the terrain's again.
    window->setModified(false);
    // A typed height is discarded: the position stays, the page shows the terrain-based y again
    // and the document stays unmodified.
    edit("y (m)", double(moved.y) + 500.0);
    EXPECT_EQ(b->getPosition3D(), moved);
    expectShown(*b);
    EXPECT_FALSE(window->isModified());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NodePropertyPageTest, AJunctionWithoutRoadsMovedByThePageMarksTheDocumentModified)
{
    WorldNode* lone = junction(4000, 4000);
    view().selectNode(lone);
    window->setModified(false);
    edit("z (m)", 4100.0);
    EXPECT_FLOAT_EQ(lone->getPosition2D().y, 4100.0f);
    EXPECT_TRUE(window->isModified());
}

TEST_F(NodePropertyPageTest, MovesTheMouseToolWouldRefuseLeaveTheJunctionWhereItWas)
{
    // A road from a to b, and below it a road from c up to d.
    WorldNode* a = junction(3800, 4000);
    WorldNode* b = junction(4200, 4000);
    WorldNode* c = junction(4000, 3700);
    WorldNode* d = junction(4000, 3850);
    ASSERT_NE(view().createRoad(a, b), nullptr);
    ASSERT_NE(view().createRoad(c, d), nullptr);
    view().update();
    view().selectNode(d);
    // Every case is refused, so each edit starts again from d at (4000, 3850) rather than from the
    // previous case.
    const Vector3 before = d->getPosition3D();
    const struct
    {
        const char* why;
        const char* name;
        double value;
    } cases[] = {
        {"its road would cross another", "z (m)", 4150},
        {"onto another junction", "z (m)", 3705},
        {"onto another road", "z (m)", 3997},
        {"no terrain there", "x (m)", -500},
    };
    // With a-b at z 4000 and c at z 3700: z 4150 takes c-d across a-b, z 3705 puts d 5 from c, z
    // 3997 puts d 3 from road a-b, and x -500 lies off the terrain.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        edit(c.name, c.value);
        EXPECT_EQ(d->getPosition3D(), before);
        expectShown(*d);
    }
    EXPECT_TRUE(boxes.empty()) << "a refused move is silent, as with the mouse";
}

TEST_F(NodePropertyPageTest, CoordinatesThatAreNotFiniteAreRefused)
{
    WorldNode* node = junction(4000, 4000);
    view().selectNode(node);
    window->setModified(false);
    const Vector3 before = node->getPosition3D();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // 1e39 is finite as a double but beyond the float range, so it is refused with the same
    // finite-number message as NaN and infinity.
    for (const auto& [name, value] : {std::make_pair("x (m)", nan), std::make_pair("z (m)", -infinity),
                                      std::make_pair("x (m)", 1e39)})
    {
        SCOPED_TRACE(name);
        edit(name, value);
        // Each edit must raise exactly one message naming the edited property, which takeBoxes
        // hands back.
        EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Invalid value entered for property '" + std::string(name)
                                                        + "'. Please enter a finite number!"});
        EXPECT_EQ(node->getPosition3D(), before);
        expectShown(*node);
    }
    // None of the refused edits marks the document modified.
    EXPECT_FALSE(window->isModified());
}

TEST_F(NodePropertyPageTest, TypedLabelIsTakenAndMarksTheDocumentModified)
{
    WorldNode* node = junction(4000, 4000);
    view().selectNode(node);
    window->setModified(false);

    edit("Name", wxString("Market Square"));
    EXPECT_EQ(node->getLabel(), "Market Square");
    EXPECT_TRUE(window->isModified());
    expectShown(*node);

    window->setModified(false);
    edit("Name", wxString(""));
    EXPECT_EQ(node->getLabel(), "");
    EXPECT_TRUE(window->isModified()) << "an empty label is a label too";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NodePropertyPageTest, LabelsWithCharactersOutsideTheFontKeepUpdatesWorking)
{
    WorldNode* node = junction(4000, 4000);
    view().selectNode(node);
    // Accented Latin, CJK with a snowman, a tab and the DEL control character; each must be stored
    // unchanged and still let the label build its render operation and the view update.
    const char* labels[] = {"Zürich", "東京 ☃", "tab\there", "\x7f"};
    for (const char* label : labels)
    {
        SCOPED_TRACE(label);
        edit("Name", wxString::FromUTF8(label));
        EXPECT_EQ(node->getLabel(), label);
        Ogre::RenderOperation operation;
        EXPECT_NO_THROW(node->getLabelObject()->getRenderOperation(operation));
        view().update();
        expectShown(*node);
    }
    // A plain label after the unusual ones shows that edits and updates still work afterwards.
    edit("Name", wxString("Plain"));
    EXPECT_EQ(node->getLabel(), "Plain");
    view().update();
}

TEST_F(NodePropertyPageTest, WithoutASelectedJunctionEditsChangeNothing)
{
    WorldNode* node = junction(4000, 4000);
    window->setModified(false);
    const Vector3 before = node->getPosition3D();
    const std::string label = node->getLabel();
    // With nothing selected, neither position nor label edits reach any junction.
    edit("x (m)", 4100.0);
    edit("Name", wxString("Nowhere"));
    EXPECT_EQ(node->getPosition3D(), before);
    EXPECT_EQ(node->getLabel(), label);
    EXPECT_FALSE(window->isModified());
    // A refresh still shows the empty page rather than the junction just created.
    window->refreshPropertyPage();
    expectShown("", Vector3::ZERO);
}

TEST_F(NodePropertyPageTest, PageForgetsTheJunctionWhenItGoes)
{
    WorldNode* node = junction(4000, 4000);
    node->setLabel("Gone");
    view().selectNode(node);
    // Deleting the selected junction clears the page.
    view().deleteNode(node);
    expectShown("", Vector3::ZERO);

    WorldNode* other = junction(4100, 4100);
    view().selectNode(other);
    window->setModified(false);
    // A new document also drops the selection, so a later label edit changes nothing and leaves
    // the document unmodified.
    command(wxID_NEW);
    expectShown("", Vector3::ZERO);
    window->setModified(false);
    edit("Name", wxString("Stale"));
    EXPECT_FALSE(window->isModified());
}

}
