// The add-node tool on a stand-in view: its preview junction and road, how
// the preview snaps, what a press makes, and that the preview is never taken
// for a junction of the network.
#include "app/tools/ToolNodeAdd.h"

#include "support/LogCapture.h"
#include "tests/tools/StubView.h"
#include "world/MovableText.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace
{
using namespace toolstest;
using Ogre::Real;
using Ogre::Vector2;

// The flat terrain's height everywhere; the preview is expected to stand 12 above it.
const Real ground = 100.0f;

class ToolNodeAddTest : public ::testing::Test
{
protected:
    // The road parameters are a static default shared by every WorldRoad. SetUp sets them before
    // activation makes the preview, and TearDown restores the defaults for the tests that follow.
    void SetUp() override
    {
        // Roads straight ahead over the flat ground: one sample per fan.
        RoadGenParams straight;
        straight.numOfSamples = 1;
        WorldRoad::setDefaultGenParams(straight);
        tool.activate();
    }

    void TearDown() override
    {
        // Deactivation comes first, so the preview is removed while the network it lives in still
        // exists; the fixture's members are destroyed only after TearDown.
        tool.deactivate();
        WorldRoad::setDefaultGenParams(RoadGenParams());
    }

    Mouse at(int x, int y, bool shift = false) const
    {
        Mouse mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.shift = shift;
        return mouse;
    }

    void move(const Mouse& mouse)
    {
        wxMouseEvent event = mouse.event();
        tool.OnMouseMove(event);
    }

    // Takes the mouse by value, so the left flag can be set without touching the caller's copy.
    void press(Mouse mouse)
    {
        mouse.left = true;
        wxMouseEvent event = mouse.event(wxEVT_LEFT_DOWN);
        tool.OnLeftPressed(event);
    }

    /// Moves there, then presses, as a user does.
    void click(const Mouse& mouse)
    {
        move(mouse);
        press(mouse);
    }

    WorldNode* preview() const { return tool.getPreviewNode(); }

    // When snapped onto a junction or over no terrain, the preview stays in net.nodes but is
    // hidden.
    bool previewShown() const { return preview()->isVisible(); }

    /// The junctions of the network: all but the preview.
    std::vector<WorldNode*> junctions() const
    {
        std::vector<WorldNode*> found;
        // Filters on isPreview rather than trusting a count, because the preview sits in net.nodes
        // too.
        for (WorldNode* node : net.nodes)
            if (!node->isPreview())
                found.push_back(node);
        return found;
    }

    // Declaration order matters: each member is built from the ones above it, and tool takes the
    // view together with the network's scene and graphs.
    worldtest::FunctionTerrain flat{[](Real, Real) { return ground; }};
    worldtest::Network net{flat};
    StubView view{net};
    ToolNodeAdd tool{&view, NavigationCursors(), net.scene, &net.plotGraph, &net.roadGraph};
};

TEST_F(ToolNodeAddTest, ActivationMakesOneHiddenPreviewAndDeactivationRemovesIt)
{
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->isPreview());
    EXPECT_FALSE(preview()->isVisible());
    EXPECT_EQ(preview()->getLabel(), "?");
    // A second activation must not make a second preview, and the view's create counter stays at
    // zero because previews are not counted in nodesCreated.
    tool.activate();
    EXPECT_EQ(view.previewNodes(), 1u);
    EXPECT_EQ(view.nodesCreated, 0);

    const int updates = view.updates;
    tool.deactivate();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(view.previewNodes(), 0u);
    EXPECT_EQ(boost::num_vertices(net.roadGraph), 0u);
    EXPECT_EQ(view.updates, updates + 1);
    tool.deactivate();
    EXPECT_EQ(view.updates, updates + 1) << "nothing to remove the second time";
    // Leaves the tool active, as TearDown expects to deactivate it.
    tool.activate();
}

TEST_F(ToolNodeAddTest, ThePreviewFollowsTheTerrainAndSnapsOntoJunctionsAndRoads)
{
    move(at(1000, 1000));
    EXPECT_TRUE(previewShown());
    // Free over the terrain, the preview stands at the picked point raised 12 above the ground,
    // and it is the highlighted junction.
    EXPECT_EQ(preview()->getPosition3D(), Ogre::Vector3(1000, ground + 12, 1000));
    EXPECT_EQ(view.highlightedNode, preview());
    EXPECT_EQ(tool.getSnapState(), SNAP_FREE);

    WorldNode* a = net.node(2000, 1000);
    // (2030, 1030) lies 30 off a on each axis, a squared distance of 1800, close enough to snap.
    // The preview hides and a is highlighted instead.
    move(at(2030, 1030));
    EXPECT_EQ(tool.getSnapState(), SNAP_NODE);
    EXPECT_EQ(view.highlightedNode, a);
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(preview()->getLabel(), "-");

    net.road(a, net.node(3000, 1000));
    // This point is 40 off the road from a to (3000, 1000) and far from both of its ends, so the
    // road snap wins and pulls the preview onto the road.
    move(at(2300, 1040));
    EXPECT_EQ(tool.getSnapState(), SNAP_ROAD);
    EXPECT_TRUE(previewShown());
    EXPECT_NEAR(preview()->getPosition2D().y, 1000.0f, 1.0f) << "on the road";
    EXPECT_EQ(preview()->getLabel(), "?");

    // x = -100 lies off the terrain, so pickTerrain fails there.
    move(at(-100, 500));
    EXPECT_FALSE(previewShown()) << "no terrain under the mouse";
}

TEST_F(ToolNodeAddTest, APressWithNothingSelectedDropsAJunctionOrSplitsARoad)
{
    // With nothing selected, a press makes a junction and leaves the selection empty.
    click(at(1000, 1000));
    ASSERT_EQ(junctions().size(), 1u);
    EXPECT_EQ(junctions()[0]->getPosition2D(), Vector2(1000, 1000));
    EXPECT_EQ(view.selectedNode, nullptr);

    WorldNode* b = net.node(2000, 1000);
    net.road(junctions()[0], b);
    // The press is 20 off the road from the first junction to b, so splitRoad runs and the new
    // junction ends up with two roads.
    click(at(1500, 1020));
    EXPECT_EQ(junctions().size(), 3u);
    EXPECT_EQ(net.roads.size(), 2u) << "the road was split at the new junction";
    EXPECT_EQ(boost::out_degree(junctions()[2]->getRoadGraphVertex(), net.roadGraph), 2u);
    // Only the two junctions the tool made are counted; b came from net.node.
    EXPECT_EQ(view.nodesCreated, 2);
}

TEST_F(ToolNodeAddTest, PressesFromASelectedJunctionChainRoadsUntilItIsPressedAgain)
{
    WorldNode* a = net.node(1000, 1000);
    // (1010, 1010) snaps onto a, so the press selects a instead of making a new junction.
    click(at(1010, 1010));
    EXPECT_EQ(view.selectedNode, a) << "the preview snapped onto it";
    move(at(1300, 1000));
    ASSERT_NE(tool.getPreviewRoad(), nullptr);
    EXPECT_TRUE(tool.getPreviewRoad()->isPreview());
    EXPECT_TRUE(tool.getPreviewRoad()->isValid()) << "built at once: the view never sees it";

    // A press from a selected junction makes a junction at the press, joins a to it and selects
    // the new one, ready for the next road.
    press(at(1300, 1000));
    ASSERT_EQ(net.roads.size(), 1u);
    WorldNode* b = view.selectedNode;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPosition2D(), Vector2(1300, 1000));
    EXPECT_EQ(net.roads[0]->getSrcNode(), a);

    click(at(1300, 1300));
    // This point is near a again, so the third road ends on a instead of on a new junction.
    click(at(1010, 995));
    EXPECT_EQ(net.roads.size(), 3u);
    EXPECT_EQ(net.roads[2]->getDstNode(), a) << "closing onto the first junction";
    EXPECT_EQ(view.selectedNode, a);
    click(at(1000, 1000));
    EXPECT_EQ(view.selectedNode, nullptr) << "the selected junction again ends the chain";
    EXPECT_EQ(tool.getPreviewRoad(), nullptr);
    EXPECT_EQ(junctions().size(), 3u);
}

TEST_F(ToolNodeAddTest, AJunctionExactlyUnderThePreviewIsTheEndOfTheRoad)
{
    // The preview stands exactly where b does: the new road must go to b,
    // not to a second junction on top of it.
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1400, 1000);
    // Set directly on the view, since the tool reads the selection back through its host.
    view.selectedNode = a;
    click(at(1400, 1000));
    ASSERT_EQ(net.roads.size(), 1u);
    EXPECT_EQ(net.roads[0]->getDstNode(), b);
    EXPECT_EQ(junctions().size(), 2u);
}

TEST_F(ToolNodeAddTest, ShiftTurnsSnappingOffButNotTheCrossingTest)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* c = net.node(1330, 1010);
    view.selectedNode = a;
    // (1300, 1000) with shift held: c is about 32 units away, yet snapping is off.
    click(at(1300, 1000, true));
    ASSERT_EQ(net.roads.size(), 1u);
    EXPECT_NE(net.roads[0]->getDstNode(), c) << "a free junction, though c lies within 50";
    EXPECT_EQ(junctions().size(), 3u);

    // A road across x = 1500 lies between the new junction at (1300, 1000) and the next press.
    net.road(net.node(1500, 800), net.node(1500, 1200));
    LogCapture log;
    click(at(1700, 1000, true));
    EXPECT_TRUE(log.contains("INVALID OPERATION: Cannot add a road that intersect with others."));
    EXPECT_EQ(net.roads.size(), 2u);
    // Five is the three from before plus the two ends of the crossing road, so the refused press
    // added no junction.
    EXPECT_EQ(junctions().size(), 5u);
}

TEST_F(ToolNodeAddTest, EscapeAndControlEndTheChainAndOtherKeysDoNothing)
{
    WorldNode* a = net.node(1000, 1000);
    view.selectedNode = a;
    move(at(1300, 1000));
    ASSERT_NE(tool.getPreviewRoad(), nullptr);
    wxKeyEvent forward = key('w');
    // This tool moves no camera on 'w' and does not mark the event skipped.
    tool.OnChar(forward);
    EXPECT_TRUE(view.cameraCalls.empty());
    EXPECT_FALSE(forward.GetSkipped());
    wxKeyEvent escape = key(WXK_ESCAPE);
    tool.OnChar(escape);
    EXPECT_EQ(view.selectedNode, nullptr);
    EXPECT_EQ(tool.getPreviewRoad(), nullptr);
    EXPECT_FALSE(previewShown());

    view.selectedNode = a;
    move(at(1300, 1000));
    Mouse pan = at(1350, 1000);
    pan.control = true;
    // A move with control held ends the chain just as Escape does.
    move(pan);
    EXPECT_EQ(view.selectedNode, nullptr);
    EXPECT_EQ(tool.getPreviewRoad(), nullptr);
    EXPECT_FALSE(previewShown());
}

TEST_F(ToolNodeAddTest, APressOffTheTerrainNeverSelectsThePreview)
{
    move(at(1000, 1000));
    EXPECT_EQ(view.highlightedNode, preview());
    // The preview was highlighted, but a press off the terrain must not select it.
    press(at(-100, 1000));
    EXPECT_EQ(view.selectedNode, nullptr);
    // The next move over the terrain would otherwise draw a road from the
    // preview to itself.
    move(at(1100, 1000));
    EXPECT_EQ(tool.getPreviewRoad(), nullptr);
    EXPECT_TRUE(junctions().empty());
}

TEST_F(ToolNodeAddTest, ARefusedRoadKeepsTheSelectionAndAFailedPressIsLogged)
{
    WorldNode* a = net.node(1000, 1000);
    net.node(1300, 1000);
    view.selectedNode = a;
    view.refuseRoads = true;
    // The press snaps onto the junction at (1300, 1000), but createRoad answers null.
    click(at(1310, 1000));
    EXPECT_EQ(tool.getSnapState(), SNAP_NODE);
    EXPECT_TRUE(net.roads.empty());
    EXPECT_EQ(view.selectedNode, a);
    EXPECT_EQ(tool.getPreviewRoad(), nullptr) << "gone until the next move";
    EXPECT_EQ(junctions().size(), 2u);
    view.refuseRoads = false;

    // Heights fail where the preview goes: the press is logged, not passed on.
    LogCapture log;
    // Throws an Ogre exception for any x beyond 1500, so the press at (1900, 1500) fails while the
    // preview is being placed.
    worldtest::FunctionTerrain failing([](Real x, Real) -> Real {
        if (x > 1500)
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "no height here", "test");
        return ground;
    });
    // TerrainQuery is global, so the flat terrain goes back at once; TearDown and later tests then
    // see it.
    TerrainQuery::install(&failing);
    press(at(1900, 1500));
    TerrainQuery::install(&flat);
    // The logged message names the handler along with the exception's type and text.
    EXPECT_TRUE(log.contains("ToolNodeAdd::OnLeftPressed() InternalErrorException: no height here"));
    EXPECT_TRUE(net.roads.empty());
}
}
