// The select and delete tools, the add-road tool and the hand-over of the
// mouse to camera navigation while Control is held, on a stand-in view.
#include "app/tools/ToolCellSelect.h"
#include "app/tools/ToolNodeAdd.h"
#include "app/tools/ToolNodeDelete.h"
#include "app/tools/ToolNodeSelect.h"
#include "app/tools/ToolRoadAdd.h"
#include "app/tools/ToolRoadDelete.h"
#include "app/tools/ToolRoadSelect.h"

#include "roadnet/cell/WorldCell.h"
#include "roadnet/scene/SceneHost.h"
#include "support/LogCapture.h"
#include "tests/tools/StubView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
using namespace toolstest;
using Ogre::Real;
using Ogre::Vector2;

const Real ground = 100.0f;

RoadGenParams straightAhead()
{
    RoadGenParams params;
    params.numOfSamples = 1;
    return params;
}

class EditingToolsTest : public ::testing::Test
{
protected:
    void SetUp() override { WorldRoad::setDefaultGenParams(straightAhead()); }
    void TearDown() override { WorldRoad::setDefaultGenParams(RoadGenParams()); }

    worldtest::FunctionTerrain flat{[](Real, Real) { return ground; }};
    worldtest::Network net{flat};
    StubView view{net};

    Mouse at(int x, int y) const
    {
        Mouse mouse;
        mouse.x = x;
        mouse.y = y;
        return mouse;
    }

    static void move(Tool& tool, const Mouse& mouse)
    {
        wxMouseEvent event = mouse.event();
        tool.OnMouseMove(event);
    }

    static void press(Tool& tool, Mouse mouse)
    {
        mouse.left = true;
        wxMouseEvent event = mouse.event(wxEVT_LEFT_DOWN);
        tool.OnLeftPressed(event);
    }

    static void release(Tool& tool, Mouse mouse)
    {
        mouse.left = false;
        wxMouseEvent event = mouse.event(wxEVT_LEFT_UP);
        tool.OnLeftReleased(event);
    }

    static Mouse dragging(Mouse mouse)
    {
        mouse.left = true;
        return mouse;
    }

    static Mouse withControl(Mouse mouse)
    {
        mouse.control = true;
        return mouse;
    }
};

TEST_F(EditingToolsTest, NodeSelectHighlightsSelectsAndDragsTheJunctionItPressedOn)
{
    ToolNodeSelect tool(&view, NavigationCursors());
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(2000, 1000);
    net.road(a, b, straightAhead());

    move(tool, at(1030, 1030));
    EXPECT_EQ(view.highlightedNode, a) << "42 units away";
    const int updates = view.updates;
    move(tool, at(1031, 1030));
    EXPECT_EQ(view.updates, updates) << "an unchanged highlight needs no update";
    move(tool, at(1040, 1040));
    EXPECT_EQ(view.highlightedNode, nullptr) << "56 units away";

    press(tool, at(1010, 1000));
    EXPECT_EQ(view.selectedNode, a);
    EXPECT_TRUE(tool.isDragging());
    move(tool, dragging(at(1100, 1200)));
    EXPECT_EQ(a->getPosition2D(), Vector2(1100, 1200));
    release(tool, at(1100, 1200));
    EXPECT_FALSE(tool.isDragging());

    press(tool, at(1500, 1500));
    EXPECT_EQ(view.selectedNode, nullptr) << "a press on nothing clears the selection";
}

TEST_F(EditingToolsTest, NodeSelectMovesNothingOnceControlInterruptedTheDrag)
{
    ToolNodeSelect tool(&view, NavigationCursors());
    WorldNode* a = net.node(1000, 1000);
    press(tool, at(1000, 1000));
    move(tool, dragging(at(1010, 1000)));
    EXPECT_EQ(a->getPosition2D(), Vector2(1010, 1000));

    // Control pressed mid-drag pans the camera; letting go of it with the
    // button still held must not teleport the junction to the mouse.
    move(tool, withControl(dragging(at(1200, 1300))));
    EXPECT_EQ(view.cameraCalls.back().operation, "translate");
    move(tool, dragging(at(1400, 1400)));
    EXPECT_EQ(a->getPosition2D(), Vector2(1010, 1000));

    // A drag that starts with a press on no junction moves nothing either.
    release(tool, at(1400, 1400));
    view.selectedNode = a;
    press(tool, at(3000, 3000));
    view.selectedNode = a;
    move(tool, dragging(at(3100, 3000)));
    EXPECT_EQ(a->getPosition2D(), Vector2(1010, 1000));
}

// While a frame renders, the toolkit merges or drops the moves that queue
// up: a drag may show one move of many, or none, before its release.
TEST_F(EditingToolsTest, NodeSelectDragEndsWhereTheButtonComesUp)
{
    ToolNodeSelect tool(&view, NavigationCursors());
    WorldNode* a = net.node(1000, 1000);
    press(tool, at(1000, 1000));
    move(tool, dragging(at(1008, 1005)));
    release(tool, at(1047, 1030));
    EXPECT_EQ(a->getPosition2D(), Vector2(1047, 1030));
    press(tool, at(1047, 1030));
    release(tool, at(1100, 1100));
    EXPECT_EQ(a->getPosition2D(), Vector2(1100, 1100)) << "no move seen at all";

    // A release with Control held or off the terrain leaves the junction, as
    // a move would; so does one that ends no drag.
    const Mouse stays[] = {withControl(at(1200, 1200)), at(-50, 1100)};
    for (const Mouse& mouse : stays)
    {
        press(tool, at(1100, 1100));
        release(tool, mouse);
        EXPECT_EQ(a->getPosition2D(), Vector2(1100, 1100));
    }
    press(tool, at(3000, 3000));
    view.selectedNode = a;
    release(tool, at(1300, 1300));
    EXPECT_EQ(a->getPosition2D(), Vector2(1100, 1100));

    // A Control drag moves the camera from the terrain point under its press.
    press(tool, withControl(at(1000, 1000)));
    move(tool, withControl(dragging(at(1030, 960))));
    ASSERT_FALSE(view.cameraCalls.empty());
    EXPECT_EQ(view.cameraCalls.back().values, Ogre::Vector3(-30, 0, 40));
}

// A press and release with at most a tremble between them only select,
// wherever within the pick radius they fall: moves and a release within the
// toolkit's drag threshold of the press (here 4 pixels along x, 6 along y)
// move nothing. Once a move has gone beyond it the drag follows the mouse,
// back inside the threshold too; a release beyond it ends a drag whose moves
// the toolkit merged into it.
TEST_F(EditingToolsTest, NodeSelectClicksSelectAndOnlyADragBeyondTheThresholdMoves)
{
    ToolNodeSelect tool(&view, NavigationCursors());
    WorldNode* a = net.node(1000, 1000);
    net.road(a, net.node(2000, 1000), straightAhead());
    struct Click
    {
        wxPoint press;
        std::vector<wxPoint> moves;
        wxPoint release;
        bool drags;
    };
    const Click clicks[] = {
        {{1030, 1000}, {}, {1030, 1000}, false},
        {{1000, 960}, {}, {1000, 960}, false},
        {{965, 1035}, {}, {965, 1035}, false},
        {{1030, 1000}, {}, {1034, 1006}, false},
        {{1030, 1000}, {}, {1026, 994}, false},
        {{1030, 1000}, {}, {1035, 1000}, true},
        {{1030, 1000}, {}, {1030, 1007}, true},
        {{1030, 1000}, {}, {1025, 993}, true},
        {{1030, 1000}, {{1031, 1000}}, {1030, 1000}, false},
        {{1030, 1000}, {{1031, 1000}, {1034, 1006}, {1026, 994}}, {1031, 1001}, false},
        {{1030, 1000}, {{1031, 1000}}, {1035, 1000}, true},
        {{1030, 1000}, {{1030, 1007}, {1031, 1001}}, {1031, 1001}, true},
        {{1030, 1000}, {{1025, 1000}}, {1025, 1000}, true},
    };
    for (const Click& click : clicks)
    {
        SCOPED_TRACE(::testing::Message() << click.press.x << "," << click.press.y << " to " << click.release.x
                                          << "," << click.release.y << " over " << click.moves.size()
                                          << " moves");
        a->moveTo(Vector2(1000, 1000));
        view.selectedNode = nullptr;
        const unsigned roadsAdded = RoadGraph::addCount;
        press(tool, at(click.press.x, click.press.y));
        ASSERT_EQ(view.selectedNode, a);
        for (const wxPoint& way : click.moves)
            move(tool, dragging(at(way.x, way.y)));
        release(tool, at(click.release.x, click.release.y));
        EXPECT_EQ(view.selectedNode, a);
        if (click.drags)
            EXPECT_EQ(a->getPosition2D(), Vector2(Real(click.release.x), Real(click.release.y)));
        else
        {
            EXPECT_EQ(a->getPosition2D(), Vector2(1000, 1000));
            EXPECT_EQ(RoadGraph::addCount, roadsAdded) << "the road was plotted again";
        }
    }
}

// Without Control the drag belongs to the tool: a release after Control was
// let go ends the camera's drag where its last move left the camera.
TEST_F(EditingToolsTest, AControlDragEndsWithoutACameraStepOnceControlIsLetGo)
{
    for (const bool controlAtRelease : {false, true})
    {
        SCOPED_TRACE(controlAtRelease);
        ToolNodeSelect tool(&view, NavigationCursors());
        view.cameraCalls.clear();
        press(tool, withControl(at(1000, 1000)));
        move(tool, withControl(dragging(at(1010, 990))));
        move(tool, dragging(at(1100, 1100)));
        ASSERT_EQ(view.cameraCalls.size(), 1u);
        Mouse up = at(1190, 1150);
        up.control = controlAtRelease;
        release(tool, up);
        EXPECT_EQ(tool.getNavigationMode(), ToolView::NAVIGATE_NONE);
        EXPECT_EQ(view.cameraCalls.size(), controlAtRelease ? 2u : 1u);
    }
}

/// A tool that navigates with Control held, made for the stand-in view.
struct ClickCase
{
    const char* name;
    std::function<std::unique_ptr<ToolView>(StubView&, worldtest::Network&)> make;
};

class ControlClickTest : public EditingToolsTest, public ::testing::WithParamInterface<ClickCase>
{
};

/// The press and release of a button with their handlers, the mouse
/// holding it, and the navigation mode it takes alone.
struct Button
{
    wxEventType down;
    void (Tool::*press)(wxMouseEvent&);
    wxEventType up;
    void (Tool::*release)(wxMouseEvent&);
    bool Mouse::*held;
    ToolView::NavigationMode mode;
};

// Pressing and releasing a button at one point without moving changes the
// cursor and the mode, and nothing else: no camera step, not even one by
// nothing, which would mark the document modified and rebuild it. The tool
// was just activated, so the navigation's last position is the corner.
TEST_P(ControlClickTest, AClickWithoutAMoveChangesOnlyTheCursorAndTheMode)
{
    const std::unique_ptr<ToolView> tool = GetParam().make(view, net);
    tool->activate();
    const Button buttons[] = {
        {wxEVT_LEFT_DOWN, &Tool::OnLeftPressed, wxEVT_LEFT_UP, &Tool::OnLeftReleased, &Mouse::left,
         ToolView::NAVIGATE_TRANSLATE},
        {wxEVT_MIDDLE_DOWN, &Tool::OnMiddlePressed, wxEVT_MIDDLE_UP, &Tool::OnMiddleReleased, &Mouse::middle,
         ToolView::NAVIGATE_ZOOM},
        {wxEVT_RIGHT_DOWN, &Tool::OnRightPressed, wxEVT_RIGHT_UP, &Tool::OnRightReleased, &Mouse::right,
         ToolView::NAVIGATE_ROTATE},
    };
    for (const Button& button : buttons)
    {
        SCOPED_TRACE(button.mode);
        const int updates = view.updates;
        const int cursorChanges = view.cursorChanges;
        Mouse mouse = withControl(at(1000, 1000));
        mouse.*button.held = true;
        wxMouseEvent down = mouse.event(button.down);
        ((*tool).*button.press)(down);
        EXPECT_EQ(tool->getNavigationMode(), button.mode);
        mouse.*button.held = false;
        wxMouseEvent up = mouse.event(button.up);
        ((*tool).*button.release)(up);
        EXPECT_EQ(tool->getNavigationMode(), ToolView::NAVIGATE_NONE);
        EXPECT_TRUE(view.cameraCalls.empty());
        EXPECT_EQ(view.updates, updates);
        EXPECT_EQ(view.cursorChanges, cursorChanges + 2);
    }
    tool->deactivate();
}

template <typename Editing>
ClickCase clickCase(const char* name)
{
    return {name, [](StubView& view, worldtest::Network&) -> std::unique_ptr<ToolView> {
                return std::make_unique<Editing>(&view, NavigationCursors());
            }};
}

template <typename Adding>
ClickCase addingClickCase(const char* name)
{
    return {name, [](StubView& view, worldtest::Network& net) -> std::unique_ptr<ToolView> {
                return std::make_unique<Adding>(&view, NavigationCursors(), net.scene, &net.plotGraph,
                                                &net.roadGraph);
            }};
}

INSTANTIATE_TEST_SUITE_P(Tools, ControlClickTest,
                         ::testing::Values(clickCase<ToolView>("View"), addingClickCase<ToolNodeAdd>("NodeAdd"),
                                           clickCase<ToolNodeDelete>("NodeDelete"),
                                           clickCase<ToolRoadSelect>("RoadSelect"),
                                           addingClickCase<ToolRoadAdd>("RoadAdd"),
                                           clickCase<ToolRoadDelete>("RoadDelete"),
                                           clickCase<ToolCellSelect>("CellSelect")),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

// The toolkit may merge every move of a fast Control drag into its release,
// which then ends where an earlier navigation ended: it still takes the step.
TEST_F(EditingToolsTest, AControlDragMergedIntoItsReleaseStepsWhereverTheLastNavigationEnded)
{
    ToolRoadSelect tool(&view, NavigationCursors());
    press(tool, withControl(at(1000, 1000)));
    move(tool, withControl(dragging(at(1040, 1030))));
    release(tool, withControl(at(1040, 1030)));
    ASSERT_EQ(view.cameraCalls.size(), 1u);
    move(tool, at(1200, 1200));
    press(tool, withControl(at(1200, 1200)));
    release(tool, withControl(at(1040, 1030)));
    ASSERT_EQ(view.cameraCalls.size(), 2u);
    EXPECT_EQ(view.cameraCalls.back().operation, "translate");
    EXPECT_EQ(view.cameraCalls.back().values, Ogre::Vector3(160, 0, 170));
}

TEST_F(EditingToolsTest, WithControlHeldTheMouseNavigatesAndTheNodeHighlightGoes)
{
    ToolNodeSelect select(&view, NavigationCursors());
    ToolNodeDelete erase(&view, NavigationCursors());
    WorldNode* a = net.node(1000, 1000);
    for (Tool* tool : {static_cast<Tool*>(&select), static_cast<Tool*>(&erase)})
    {
        view.highlightedNode = a;
        Mouse right = withControl(at(100, 100));
        right.right = true;
        wxMouseEvent event = right.event(wxEVT_RIGHT_DOWN);
        tool->OnRightPressed(event);
        EXPECT_EQ(static_cast<ToolView*>(tool)->getNavigationMode(), ToolView::NAVIGATE_ROTATE);
        EXPECT_EQ(view.highlightedNode, nullptr);
        press(*tool, withControl(at(1000, 1000)));
        EXPECT_EQ(net.nodes.size(), 1u) << "no delete, no selection with Control";
        EXPECT_EQ(view.selectedNode, nullptr);
    }
    // Without Control the middle and right buttons do nothing.
    Mouse middle = at(100, 100);
    middle.middle = true;
    wxMouseEvent event = middle.event(wxEVT_MIDDLE_DOWN);
    ToolRoadSelect roads(&view, NavigationCursors());
    roads.OnMiddlePressed(event);
    EXPECT_EQ(roads.getNavigationMode(), ToolView::NAVIGATE_NONE);
}

TEST_F(EditingToolsTest, NodeDeleteDeletesThePickedJunctionAndNothingElse)
{
    ToolNodeDelete tool(&view, NavigationCursors());
    WorldNode* a = net.node(1000, 1000);
    net.road(a, net.node(2000, 1000), straightAhead());
    move(tool, at(1020, 1000));
    EXPECT_EQ(view.highlightedNode, a);

    const int updates = view.updates;
    press(tool, at(1500, 1500));
    EXPECT_EQ(net.nodes.size(), 2u);
    EXPECT_EQ(view.updates, updates) << "a press on nothing asks for no update";
    press(tool, at(1020, 1000));
    EXPECT_EQ(net.nodes.size(), 1u);
    EXPECT_TRUE(net.roads.empty());
    EXPECT_EQ(view.highlightedNode, nullptr);
}

TEST_F(EditingToolsTest, RoadSelectAndDeleteActOnTheRoadUnderTheMouse)
{
    ToolRoadSelect select(&view, NavigationCursors());
    ToolRoadDelete erase(&view, NavigationCursors());
    WorldRoad* road = net.road(net.node(1000, 1000), net.node(2000, 1000), straightAhead());

    view.roadUnderMouse = road;
    move(select, at(0, 0));
    EXPECT_EQ(view.highlightedRoad, road);
    press(select, at(0, 0));
    EXPECT_EQ(view.selectedRoad, road);
    view.roadUnderMouse = nullptr;
    press(select, at(0, 0));
    EXPECT_EQ(view.selectedRoad, nullptr);

    // The delete tool keeps its highlight while the camera moves.
    view.roadUnderMouse = road;
    move(erase, withControl(at(0, 0)));
    EXPECT_EQ(view.highlightedRoad, road);
    const int repaints = view.repaints;
    view.roadUnderMouse = nullptr;
    press(erase, at(0, 0));
    EXPECT_EQ(view.repaints, repaints);
    view.roadUnderMouse = road;
    press(erase, at(0, 0));
    EXPECT_TRUE(net.roads.empty());
    EXPECT_EQ(view.repaints, repaints + 1);
}

TEST_F(EditingToolsTest, CellSelectSelectsTheCellUnderTheMouseAndAControlPressIsANavigationMove)
{
    struct InstalledScene
    {
        explicit InstalledScene(Ogre::SceneManager* scene) { SceneHost::install(scene); }
        ~InstalledScene() { SceneHost::install(nullptr); }
    } installed(net.scene);
    WorldCell cell(&net.plotGraph, &net.roadGraph, {}, 2);
    ToolCellSelect tool(&view, NavigationCursors());
    view.cellUnderMouse = &cell;
    move(tool, at(0, 0));
    EXPECT_EQ(view.highlightedCell, &cell);
    press(tool, at(0, 0));
    EXPECT_EQ(view.selectedCell, &cell);

    tool.activate();
    Mouse drag = withControl(at(200, 100));
    drag.right = true;
    wxMouseEvent event = drag.event(wxEVT_LEFT_DOWN);
    tool.OnLeftPressed(event);
    ASSERT_FALSE(view.cameraCalls.empty());
    EXPECT_EQ(view.cameraCalls.back().operation, "rotate");
    EXPECT_EQ(view.selectedCell, &cell);
}

TEST_F(EditingToolsTest, RoadAddChainsRoadsFromJunctionToJunction)
{
    ToolRoadAdd tool(&view, NavigationCursors(), net.scene, &net.plotGraph, &net.roadGraph);
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1300, 1000);
    WorldNode* c = net.node(1300, 1300);

    move(tool, at(1001, 1001));
    EXPECT_EQ(view.highlightedNode, a) << "1.4 units away";
    move(tool, at(1002, 1002));
    EXPECT_EQ(view.highlightedNode, nullptr) << "2.8 units away";

    press(tool, at(1000, 1000));
    EXPECT_EQ(view.selectedNode, a);
    press(tool, at(1300, 1000));
    press(tool, at(1300, 1300));
    ASSERT_EQ(net.roads.size(), 2u);
    EXPECT_EQ(view.selectedNode, c);
    EXPECT_EQ(net.roads[0]->getSrcNode(), a);
    EXPECT_EQ(net.roads[0]->getDstNode(), b);
    EXPECT_EQ(net.roads[1]->getDstNode(), c);
    press(tool, at(1300, 1300));
    EXPECT_EQ(view.selectedNode, nullptr) << "the selected junction again ends the chain";

    EXPECT_EQ(view.nodesCreated, 0) << "trials use preview junctions";
    EXPECT_EQ(view.previewNodes(), 0u);
    EXPECT_EQ(boost::num_vertices(net.roadGraph), 3u);
}

TEST_F(EditingToolsTest, RoadAddRefusesARoadThatWouldCrossAnotherOrEndNearAThirdJunction)
{
    ToolRoadAdd tool(&view, NavigationCursors(), net.scene, &net.plotGraph, &net.roadGraph);
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1400, 1000);
    net.road(net.node(1200, 800), net.node(1200, 1200), straightAhead());
    WorldNode* c = net.node(1000, 1400);
    net.node(1003, 1403);
    LogCapture log;
    const std::string refusal = "INVALID OPERATION: Cannot add a road that intersect with others. Try reducing the "
                                "road deviation or use the add node tool.";

    press(tool, at(1000, 1000));
    press(tool, at(1400, 1000));
    EXPECT_EQ(log.count(refusal, Ogre::LML_NORMAL), 1);
    press(tool, at(1000, 1400));
    EXPECT_EQ(log.count(refusal, Ogre::LML_NORMAL), 2) << "a junction within 5 of the end";
    EXPECT_EQ(net.roads.size(), 1u);
    EXPECT_EQ(view.selectedNode, a);
    EXPECT_EQ(view.previewNodes(), 0u);
    (void)b;
    (void)c;
}

TEST_F(EditingToolsTest, RoadAddRemovesItsTrialWhenThePlotFails)
{
    // Plotting towards x > 1500 meets a terrain that fails.
    worldtest::FunctionTerrain failing([](Real x, Real) -> Real {
        if (x > 1500)
            throw std::runtime_error("no height here");
        return ground;
    });
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(2000, 1000);
    TerrainQuery::install(&failing);
    ToolRoadAdd tool(&view, NavigationCursors(), net.scene, &net.plotGraph, &net.roadGraph);
    press(tool, at(1000, 1000));
    EXPECT_THROW(press(tool, at(2000, 1000)), std::runtime_error);
    TerrainQuery::install(&flat);

    EXPECT_EQ(view.previewNodes(), 0u);
    EXPECT_EQ(net.nodes.size(), 2u);
    EXPECT_EQ(boost::num_vertices(net.roadGraph), 2u);
    EXPECT_EQ(boost::num_edges(net.roadGraph), 0u);
    EXPECT_EQ(boost::num_edges(net.plotGraph), 0u);
    EXPECT_EQ(view.selectedNode, a);
    (void)b;
}
}
