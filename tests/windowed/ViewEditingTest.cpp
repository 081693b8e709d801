// The 3D view's picking, editing operations, modes and the preview of the
// add-node tool, on the default terrain of a new document in the real main
// window.
#include "tests/windowed/ViewWindow.h"

#include "document/WorldDocumentIO.h"
#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldCell.h"
#include "roadnet/scene/CustomGroup.h"
#include "roadnet/scene/ExportDoc.h"
#include "world/Tool.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace viewtest;
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

/// Notes what the view hands it.
class RecordingExport : public ExportDoc
{
public:
    void addMesh(Ogre::MeshPtr mesh) override { calls.push_back("mesh " + mesh->getName()); }
    void addSceneNodeMesh(Ogre::SceneNode*, Ogre::MeshPtr mesh) override
    {
        calls.push_back("nodeMesh " + mesh->getName());
    }
    void addCamera(Ogre::Camera*, Ogre::SceneNode*) override { calls.push_back("camera"); }
    void addLight(Ogre::Light*) override { calls.push_back("light"); }

    std::vector<std::string> calls;
};

class ViewEditingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ViewWindow::open(); }
    static void TearDownTestSuite() { ViewWindow::close(); }

    void SetUp() override
    {
        view().setTool(TOOL_VIEW);
        view().setEditMode(EditMode::View);
        ViewWindow::newDocument();
        // Roads straight ahead where the terrain lets them.
        RoadGenParams straight;
        straight.numOfSamples = 1;
        WorldRoad::setDefaultGenParams(straight);
    }

    void TearDown() override { WorldRoad::setDefaultGenParams(RoadGenParams()); }

    static WorldFrame& view() { return ViewWindow::view(); }
    static bool modified() { return ViewWindow::window()->isModified(); }

    static WorldNode* junction(Real x, Real z)
    {
        WorldNode* node = view().createNode();
        EXPECT_TRUE(node->setPosition2D(x, z));
        return node;
    }

    /// The corners of a square of 300 units round (4000, 4000), joined by
    /// roads into one cell.
    static std::vector<WorldNode*> squareCell()
    {
        std::vector<WorldNode*> corners;
        for (const Vector2& p : {Vector2(3850, 3850), Vector2(4150, 3850), Vector2(4150, 4150), Vector2(3850, 4150)})
            corners.push_back(junction(p.x, p.y));
        for (size_t i = 0; i < corners.size(); ++i)
            view().createRoad(corners[i], corners[(i + 1) % corners.size()]);
        return corners;
    }

    static wxMouseEvent mouseOver(const Vector3& world) { return ViewWindow::mouseAt(ViewWindow::pixelOf(world)); }

    /// The terrain point under the pixel at which the world point shows.
    static Vector3 groundUnder(const Vector3& world)
    {
        Vector3 point;
        EXPECT_TRUE(view().pickTerrain(mouseOver(world), point));
        return point;
    }

    static std::string material(WorldRoad* road)
    {
        Ogre::Entity* entity = view().getSceneManager()->getEntity(road->getName() + "Entity");
        return entity->getSubEntity(0)->getMaterialName();
    }

    static size_t count(WorldNode* node) { return boost::out_degree(node->getRoadGraphVertex(), view().getRoadGraph()); }

    /// Queues a mouse event of the left button for the view, with Control
    /// held or not, as the toolkit queues the events that come while a frame
    /// renders.
    static void queue(wxEventType type, const wxPoint& pixel, bool control)
    {
        wxMouseEvent event = ViewWindow::mouseAt(pixel, type);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetControlDown(control);
        view().GetEventHandler()->AddPendingEvent(event);
    }

    /// Queues a left drag along the way: the press at its first pixel, a move
    /// to each pixel between, the release at its last.
    static void queueDrag(const std::vector<wxPoint>& way, bool control)
    {
        queue(wxEVT_LEFT_DOWN, way.front(), control);
        for (size_t i = 1; i + 1 < way.size(); ++i)
            queue(wxEVT_MOTION, way[i], control);
        queue(wxEVT_LEFT_UP, way.back(), control);
    }

    /// The ground point under the pixel.
    static Vector2 groundAt(const wxPoint& pixel)
    {
        Vector3 point;
        EXPECT_TRUE(view().pickTerrain(ViewWindow::mouseAt(pixel), point));
        return Vector2(point.x, point.z);
    }
};

TEST_F(ViewEditingTest, PickingFindsTheTerrainAndTheJunctionNearestToIt)
{
    const Vector3 centre = groundUnder(Vector3(4000, 0, 4000));
    WorldNode* near = junction(centre.x + 49.9f, centre.z);
    WorldNode* found = nullptr;
    ASSERT_TRUE(view().pickNode(mouseOver(centre), 2500.0f, found));
    EXPECT_EQ(found, near);
    EXPECT_TRUE(near->setPosition2D(centre.x + 50.0f, centre.z));
    found = nullptr;
    EXPECT_FALSE(view().pickNode(mouseOver(centre), 2500.0f, found)) << "the limit is strict";
    EXPECT_EQ(found, nullptr) << "unchanged on a miss";

    // A preview junction is never picked, however near.
    WorldNode* preview = view().createPreviewNode();
    EXPECT_TRUE(preview->setPosition2D(centre.x, centre.z));
    EXPECT_FALSE(view().pickNode(mouseOver(centre), 2500.0f, found));
    view().deleteNode(preview);
}

TEST_F(ViewEditingTest, PickingARoadGoesByItsCentreLineNotItsBoundingBox)
{
    WorldNode* a = junction(3900, 3900);
    WorldNode* b = junction(4100, 3900);
    WorldRoad* road = view().createRoad(a, b);
    // A long diagonal road: its bounding box covers most of the view.
    WorldRoad* diagonal = view().createRoad(junction(3000, 3000), junction(5000, 5000));
    view().update();

    WorldRoad* picked = nullptr;
    ASSERT_TRUE(view().pickRoad(mouseOver(road->getMidPoint()), picked));
    EXPECT_EQ(picked, road);
    picked = nullptr;
    ASSERT_TRUE(view().pickRoad(mouseOver(a->getPosition3D()), picked)) << "through the junction marker";
    EXPECT_EQ(picked, road);
    picked = nullptr;
    ASSERT_TRUE(view().pickRoad(mouseOver(diagonal->getMidPoint()), picked));
    EXPECT_EQ(picked, diagonal);

    // Inside the diagonal road's box, far from both roads.
    picked = nullptr;
    EXPECT_FALSE(view().pickRoad(mouseOver(groundUnder(Vector3(3850, 0, 4150))), picked));
    EXPECT_EQ(picked, nullptr);
}

TEST_F(ViewEditingTest, DeletingARoadForgetsItAndMarksTheDocument)
{
    WorldRoad* road = view().createRoad(junction(3900, 3900), junction(4100, 3900));
    view().update();
    view().setHighlightedRoad(road);
    view().selectRoad(road);
    ViewWindow::window()->setModified(false);
    view().deleteRoad(road);
    EXPECT_TRUE(modified());
    EXPECT_TRUE(view().getRoads().empty());
    EXPECT_EQ(view().getHighlightedRoad(), nullptr);
    EXPECT_EQ(view().getSelectedRoad(), nullptr);
    EXPECT_EQ(boost::num_edges(view().getRoadGraph()), 0u);
    EXPECT_EQ(boost::num_edges(view().getPlotGraph()), 0u);
}

TEST_F(ViewEditingTest, SplittingARoadMakesTwoRoadsThroughTheJunctionWithItsParameters)
{
    WorldNode* s = junction(3900, 3900);
    WorldNode* d = junction(4100, 3900);
    WorldRoad* road = view().createRoad(s, d);
    RoadGenParams params = road->getGenParams();
    params.roadWidth = 9.0f;
    road->setGenParams(params);
    view().selectRoad(road);

    // Refused before anything changes: a split at one of its own ends.
    EXPECT_THROW(view().splitRoad(s, road), Ogre::Exception);
    ASSERT_EQ(view().getRoads().size(), 1u);

    const Vector3 middle = road->getMidPoint();
    WorldNode* node = junction(middle.x, middle.z);
    view().splitRoad(node, road);
    ASSERT_EQ(view().getRoads().size(), 2u);
    EXPECT_EQ(view().getSelectedRoad(), nullptr);
    EXPECT_EQ(view().getRoads()[0]->getSrcNode(), s);
    EXPECT_EQ(view().getRoads()[0]->getDstNode(), node);
    EXPECT_EQ(view().getRoads()[1]->getSrcNode(), node);
    EXPECT_EQ(view().getRoads()[1]->getDstNode(), d);
    for (WorldRoad* half : view().getRoads())
        EXPECT_EQ(half->getGenParams().roadWidth, 9.0f);
    EXPECT_NO_THROW(view().update());
}

TEST_F(ViewEditingTest, DeletingAJunctionBetweenTwoRoadsJoinsItsNeighboursWithTheLongerRoadsParameters)
{
    WorldNode* a = junction(3850, 3950);
    WorldNode* b = junction(3950, 3950);
    WorldNode* c = junction(4150, 3950);
    RoadGenParams params = WorldRoad::getDefaultGenParams();
    view().createRoad(a, b);
    params.roadWidth = 10.0f;
    view().createRoad(b, c)->setGenParams(params);
    view().selectNode(b);
    view().deleteNode(b);
    ASSERT_EQ(view().getRoads().size(), 1u);
    WorldRoad* joined = view().getRoads()[0];
    EXPECT_EQ(joined->getSrcNode(), a);
    EXPECT_EQ(joined->getDstNode(), c);
    EXPECT_EQ(joined->getGenParams().roadWidth, 10.0f);
    EXPECT_TRUE(joined->isValid()) << "built at once";
    EXPECT_EQ(view().getSelectedNode(), nullptr);
    EXPECT_EQ(view().getNodes().size(), 2u);
}

TEST_F(ViewEditingTest, AJoiningRoadThatWouldCrossAnotherIsNotMade)
{
    WorldNode* a = junction(3850, 4000);
    WorldNode* b = junction(4000, 3800);
    WorldNode* c = junction(4150, 4000);
    view().createRoad(a, b);
    view().createRoad(b, c);
    view().createRoad(junction(4000, 3920), junction(4000, 4100));
    view().deleteNode(b);
    EXPECT_EQ(view().getRoads().size(), 1u) << "only the crossed road is left";
    EXPECT_EQ(count(a), 0u);
    EXPECT_EQ(count(c), 0u);
}

TEST_F(ViewEditingTest, DeletingAnyOtherJunctionDeletesAllItsRoads)
{
    WorldNode* hub = junction(4000, 4000);
    for (const Vector2& p : {Vector2(3850, 4000), Vector2(4150, 4000), Vector2(4000, 3850), Vector2(4000, 4150)})
        view().createRoad(hub, junction(p.x, p.y));
    WorldNode* tip = view().getNodes()[1];
    view().deleteNode(tip);
    EXPECT_EQ(view().getRoads().size(), 3u);
    view().deleteNode(hub);
    EXPECT_TRUE(view().getRoads().empty());
    EXPECT_EQ(view().getNodes().size(), 3u);
}

TEST_F(ViewEditingTest, AMovedJunctionKeepsClearOfOtherJunctionsAndRoads)
{
    WorldNode* moved = junction(3900, 4000);
    WorldNode* other = junction(4100, 4000);
    const Vector3 onRoad = view().createRoad(junction(3950, 3850), junction(4050, 3850))->getMidPoint();
    view().selectNode(moved);

    const Vector2 start = moved->getPosition2D();
    view().moveSelectedNode(Vector3(4105, 0, 4000));
    EXPECT_EQ(moved->getPosition2D(), start) << "onto another junction";
    view().moveSelectedNode(onRoad + Vector3(2, 0, 2));
    EXPECT_EQ(moved->getPosition2D(), start) << "onto a road";
    view().moveSelectedNode(Vector3(3950, 0, 3950));
    EXPECT_EQ(moved->getPosition2D(), Vector2(3950, 3950));
    (void)other;

    // Its road may not cross another.
    view().createRoad(moved, other);
    view().moveSelectedNode(Vector3(3900, 0, 3700));
    EXPECT_EQ(moved->getPosition2D(), Vector2(3950, 3950));
}

TEST_F(ViewEditingTest, DraggingAJunctionWithoutRoadsMarksTheDocument)
{
    view().setEditMode(EditMode::Node);
    view().setTool(TOOL_SELECT_NODE);
    WorldNode* lone = junction(4000, 4000);
    ViewWindow::window()->setModified(false);

    wxMouseEvent press = mouseOver(lone->getPosition3D());
    press.SetEventType(wxEVT_LEFT_DOWN);
    press.m_leftDown = true;
    ViewWindow::send(press);
    ASSERT_EQ(view().getSelectedNode(), lone);
    wxMouseEvent drag = mouseOver(Vector3(4060, lone->getPosition3D().y, 4000));
    drag.m_leftDown = true;
    ViewWindow::send(drag);
    wxMouseEvent release = mouseOver(Vector3(4060, lone->getPosition3D().y, 4000));
    release.SetEventType(wxEVT_LEFT_UP);
    ViewWindow::send(release);

    EXPECT_GT(lone->getPosition2D().x, 4030.0f) << "the junction followed the mouse";
    EXPECT_TRUE(modified());
}

// Behind a slow frame the events of a fast drag queue up and are handled in
// one go, the toolkit merging the moves: here the press, one move of 8 pixels
// and the release 47 pixels on.
TEST_F(ViewEditingTest, AJunctionDragHandledBehindASlowFrameEndsWhereTheButtonCameUp)
{
    WorldNode* node = junction(4000, 4000);
    view().setEditMode(EditMode::Node);
    view().setTool(TOOL_SELECT_NODE);
    const wxPoint start = ViewWindow::pixelOf(node->getPosition3D());
    const wxPoint end = start + wxPoint(47, 30);
    queueDrag({start, start + wxPoint(8, 5), end}, false);
    ViewWindow::settle();

    Vector3 ground;
    ASSERT_TRUE(view().pickTerrain(ViewWindow::mouseAt(end), ground));
    EXPECT_LT(node->getPosition2D().distance(Vector2(ground.x, ground.z)), 0.5f);
}

// A click that means to select leaves the junction, its roads and its cells
// as they are: press and release at one pixel beside the junction, within its
// pick radius, or a release within the toolkit's drag threshold of its press.
TEST_F(ViewEditingTest, AClickBesideAJunctionSelectsItAndChangesNothing)
{
    const std::vector<WorldNode*> corners = squareCell();
    ASSERT_EQ(view().getCells().size(), 1u);
    view().setEditMode(EditMode::Node);
    view().setTool(TOOL_SELECT_NODE);
    view().update();
    WorldNode* corner = corners[0];
    const Vector2 place = corner->getPosition2D();
    Real height;
    ASSERT_TRUE(view().getTerrainHeight(place.x - 30, height, place.y));
    const wxPoint beside = ViewWindow::pixelOf(Vector3(place.x - 30, height, place.y));
    WorldNode* picked = nullptr;
    ASSERT_TRUE(view().pickNode(ViewWindow::mouseAt(beside), 2500.0f, picked));
    ASSERT_EQ(picked, corner);
    ASSERT_GT(groundAt(beside).distance(place), 20.0f) << "a move to the click would show";
    const wxSize threshold(wxSystemSettings::GetMetric(wxSYS_DRAG_X, &view()),
                           wxSystemSettings::GetMetric(wxSYS_DRAG_Y, &view()));

    for (const wxPoint& release : {beside, beside + wxPoint(threshold.x, threshold.y)})
    {
        SCOPED_TRACE(::testing::Message() << "released at " << release.x << "," << release.y);
        view().selectNode(nullptr);
        ViewWindow::window()->setModified(false);
        const unsigned roadsAdded = RoadGraph::addCount;
        queueDrag({beside, release}, false);
        ViewWindow::settle();

        EXPECT_EQ(view().getSelectedNode(), corner);
        EXPECT_EQ(corner->getPosition2D(), place);
        EXPECT_EQ(RoadGraph::addCount, roadsAdded) << "nothing was plotted or grown again";
        EXPECT_FALSE(modified());
    }
}

// The junction is drawn above the ground, so the ground under the press
// lies metres from it: a click that trembles by a pixel, within the
// toolkit's drag threshold, must not take the junction there.
TEST_F(ViewEditingTest, AClickOnAJunctionThatTremblesAPixelChangesNothing)
{
    std::string error;
    ASSERT_TRUE(openWorldDocument(view(), std::string(VELLUMAR_TEST_DATA_DIR) + "/cases/grid3x3.vrx", error))
        << error;
    ASSERT_EQ(view().getCells().size(), 4u);
    view().setEditMode(EditMode::Node);
    view().setTool(TOOL_SELECT_NODE);
    view().update();
    ViewWindow::window()->setModified(false);
    const std::vector<WorldNode*>& nodes = view().getNodes();
    const auto seven =
        std::find_if(nodes.begin(), nodes.end(), [](const WorldNode* node) { return node->getLabel() == "7"; });
    ASSERT_NE(seven, nodes.end());
    WorldNode* junction = *seven;
    const Vector3 place = junction->getPosition3D();
    const wxPoint start = ViewWindow::pixelOf(place);
    const unsigned roadsAdded = RoadGraph::addCount;
    const unsigned buildingsMade = Building::buildCount;

    queueDrag({start, start + wxPoint(1, 0), start + wxPoint(1, 0)}, false);
    ViewWindow::settle();

    EXPECT_EQ(view().getSelectedNode(), junction);
    EXPECT_EQ(junction->getPosition3D(), place);
    EXPECT_EQ(RoadGraph::addCount, roadsAdded) << "a road was plotted or a cell grown again";
    EXPECT_EQ(Building::buildCount, buildingsMade) << "a cell was rebuilt";
    EXPECT_FALSE(modified());
}

// Behind a slow frame the toolkit may merge every move of a fast drag into
// its release: a release beyond the drag threshold of its press moves the
// junction there, one a pixel beyond it included.
TEST_F(ViewEditingTest, AJunctionDragWithoutAMoveHandledEndsWhereTheButtonCameUp)
{
    WorldNode* node = junction(4000, 4000);
    view().setEditMode(EditMode::Node);
    view().setTool(TOOL_SELECT_NODE);
    const wxSize threshold(wxSystemSettings::GetMetric(wxSYS_DRAG_X, &view()),
                           wxSystemSettings::GetMetric(wxSYS_DRAG_Y, &view()));
    for (const wxPoint& way : {wxPoint(47, 30), wxPoint(threshold.x + 1, 0), wxPoint(0, -threshold.y - 1)})
    {
        SCOPED_TRACE(::testing::Message() << "released " << way.x << "," << way.y << " on");
        const wxPoint start = ViewWindow::pixelOf(node->getPosition3D());
        const Vector2 before = node->getPosition2D();
        queueDrag({start, start + way}, false);
        ViewWindow::settle();
        EXPECT_LT(node->getPosition2D().distance(groundAt(start + way)), 0.5f);
        EXPECT_GT(node->getPosition2D().distance(before), 0.5f);
    }
}

// The camera node moves by what separates the ground under the press from
// the ground under the first move handled; the release, where the move left
// the mouse, adds nothing. Once Control is let go the drag belongs to the
// tool: its moves and its release move no camera.
TEST_F(ViewEditingTest, AControlDragHandledBehindASlowFrameMovesTheCameraFromTheGroundUnderThePress)
{
    view().setEditMode(EditMode::Node);
    view().setTool(TOOL_SELECT_NODE);
    const wxPoint start = ViewWindow::pixelOf(groundUnder(Vector3(4000, 0, 4000)));
    const wxPoint end = start + wxPoint(40, 28);
    const Vector2 grabbed = groundAt(start);
    const Vector2 reached = groundAt(end);
    ASSERT_GT(grabbed.distance(reached), 50.0f);
    const Vector3 from = view().getCameraNode()->getPosition();
    queue(wxEVT_LEFT_DOWN, start, true);
    queue(wxEVT_MOTION, end, true);
    queue(wxEVT_MOTION, end + wxPoint(30, 20), false);
    queue(wxEVT_LEFT_UP, end + wxPoint(60, 40), false);
    ViewWindow::settle();

    const Vector3 to = view().getCameraNode()->getPosition();
    const Vector2 step = grabbed - reached;
    EXPECT_NEAR(to.x - from.x, step.x, 0.01f);
    EXPECT_NEAR(to.z - from.z, step.y, 0.01f);
}

TEST_F(ViewEditingTest, ACellIsPickedInsideAndADeadEndKeepsToItsSideOfTheBoundary)
{
    // The boundary plotted as the program plots it, for the cell it grows.
    WorldRoad::setDefaultGenParams(RoadGenParams());
    const std::vector<WorldNode*> corners = squareCell();
    ASSERT_EQ(view().getCells().size(), 1u);
    WorldCell* cell = view().getCells()[0];
    view().update();

    WorldCell* picked = nullptr;
    ASSERT_TRUE(view().pickCell(mouseOver(groundUnder(Vector3(4000, 0, 4000))), picked));
    EXPECT_EQ(picked, cell);
    picked = nullptr;
    EXPECT_FALSE(view().pickCell(mouseOver(groundUnder(Vector3(3700, 0, 4000))), picked));

    // A dead end outside may not reach into the cell, where it would be a
    // road of no cell inside one.
    WorldNode* tip = junction(3700, 4000);
    view().createRoad(corners[0], tip);
    view().selectNode(tip);
    view().moveSelectedNode(Vector3(4000, 0, 4000));
    EXPECT_EQ(tip->getPosition2D(), Vector2(3700, 4000));
    view().moveSelectedNode(Vector3(3650, 0, 4050));
    EXPECT_EQ(tip->getPosition2D(), Vector2(3650, 4050));

    view().setViewMode(ViewMode::Primary);
    EXPECT_EQ(cell->getDisplayMode(), 0);
    view().setViewMode(ViewMode::All);
    EXPECT_EQ(cell->getDisplayMode(), 2);
}

TEST_F(ViewEditingTest, AnEditTakesTheMeshesOfWhatItDeletesOutOfTheEngineAndNoOthers)
{
    // Two squares side by side; the road along the left side of the left one
    // goes, and with it that cell.
    std::vector<WorldNode*> corners;
    for (const Vector2& p : {Vector2(3700, 3850), Vector2(4000, 3850), Vector2(4300, 3850), Vector2(4300, 4150),
                             Vector2(4000, 4150), Vector2(3700, 4150)})
        corners.push_back(junction(p.x, p.y));
    for (size_t i = 0; i < corners.size(); ++i)
        view().createRoad(corners[i], corners[(i + 1) % corners.size()]);
    view().createRoad(corners[1], corners[4]);
    WorldRoad* leftSide = view().getRoads()[5];
    view().update();
    ASSERT_EQ(view().getCells().size(), 2u);
    const bool firstIsLeft = view().getCells()[0]->isBoundaryNode(corners[0]);
    const std::string left = view().getCells()[firstIsLeft ? 0 : 1]->getName();
    const std::string right = view().getCells()[firstIsLeft ? 1 : 0]->getName();
    const std::string road = leftSide->getName();
    const auto meshes = ViewWindow::worldMeshes();

    view().deleteRoad(leftSide);
    ASSERT_EQ(view().getCells().size(), 1u);
    ASSERT_EQ(view().getCells()[0]->getName(), right);
    EXPECT_TRUE(meshes.at(road + "Mesh").expired());
    for (const char* kind : {"Roads", "Buildings"})
    {
        EXPECT_TRUE(meshes.at(left + kind).expired()) << kind;
        EXPECT_FALSE(meshes.at(right + kind).expired()) << kind;
        EXPECT_TRUE(Ogre::MeshManager::getSingleton().resourceExists(right + kind, customGroup)) << kind;
    }
}

TEST_F(ViewEditingTest, ThePreviewTakesNoPartInTheCells)
{
    view().setTool(TOOL_ADD_NODE);
    WorldNode* preview = view().getNodes()[0];
    ASSERT_TRUE(preview->isPreview());
    std::vector<WorldNode*> corners;
    for (const Vector2& p : {Vector2(3850, 3850), Vector2(4150, 3850), Vector2(4150, 4150), Vector2(3850, 4150)})
        corners.push_back(junction(p.x, p.y));
    // Standing on a corner, as when it snapped onto it, and in the middle.
    for (const Vector2& at : {corners[0]->getPosition2D(), Vector2(4000, 4000)})
    {
        ASSERT_TRUE(preview->setPosition2D(at));
        for (size_t i = 0; i < corners.size(); ++i)
            view().createRoad(corners[i], corners[(i + 1) % corners.size()]);
        ASSERT_EQ(view().getCells().size(), 1u);
        EXPECT_EQ(view().getCells()[0]->getCycle().size(), 4u);
        EXPECT_FALSE(view().getCells()[0]->isBoundaryNode(preview));
        while (!view().getRoads().empty())
            view().deleteRoad(view().getRoads().back());
        EXPECT_TRUE(view().getCells().empty());
    }
    view().setTool(TOOL_VIEW);
}

TEST_F(ViewEditingTest, AnEditModeShowsOnlyItsOwnSelectionAndKeepsTheOthers)
{
    WorldNode* a = junction(3900, 3900);
    WorldRoad* road = view().createRoad(a, junction(4100, 3900));
    view().update();
    view().setEditMode(EditMode::Road);
    view().selectRoad(road);
    view().setHighlightedNode(a);
    EXPECT_EQ(material(road), "tz/Hilite/RedRoad");
    view().setEditMode(EditMode::Node);
    EXPECT_EQ(material(road), "tz/Road");
    EXPECT_EQ(view().getSelectedRoad(), road);
    EXPECT_EQ(view().getHighlightedNode(), nullptr);
    view().setEditMode(EditMode::Road);
    EXPECT_EQ(material(road), "tz/Hilite/RedRoad");
}

TEST_F(ViewEditingTest, TheAddNodePreviewNeverMarksTheDocumentAndIsMadeOncePerDocument)
{
    view().setTool(TOOL_ADD_NODE);
    ASSERT_EQ(view().getNodes().size(), 1u);
    EXPECT_TRUE(view().getNodes()[0]->isPreview());
    EXPECT_FALSE(modified());

    ViewWindow::newDocument();
    ASSERT_EQ(view().getNodes().size(), 1u) << "one preview in the new document";
    EXPECT_FALSE(modified());

    view().closeDocument();
    EXPECT_FALSE(modified()) << "closing leaves the flag clear";
    EXPECT_TRUE(view().getNodes().empty());
    view().setTool(TOOL_SELECT_NODE);
    view().setTool(TOOL_ADD_NODE);
    EXPECT_TRUE(view().getNodes().empty()) << "without a document only the number is kept";
    ViewWindow::newDocument();
    EXPECT_EQ(view().getNodes().size(), 1u);

    // Nor does its preview road, replotted at every move.
    WorldNode* a = junction(3900, 3900);
    view().selectNode(a);
    ViewWindow::window()->setModified(false);
    wxMouseEvent move = mouseOver(groundUnder(Vector3(4050, 0, 3950)));
    view().getTools()[TOOL_ADD_NODE]->OnMouseMove(move);
    EXPECT_FALSE(modified());
    view().setTool(TOOL_VIEW);
}

TEST_F(ViewEditingTest, TheSceneGoesToAnExporterWithoutThePreview)
{
    view().setTool(TOOL_ADD_NODE);
    RecordingExport doc;
    view().exportScene(&doc);
    EXPECT_EQ(doc.calls, (std::vector<std::string>{"camera", "light"}));
    WorldRoad* road = view().createRoad(junction(3900, 3900), junction(4100, 3900));
    view().update();
    doc.calls.clear();
    view().exportScene(&doc);
    EXPECT_EQ(doc.calls.back(), "mesh " + road->getName() + "Mesh");
    view().setTool(TOOL_VIEW);
}

TEST_F(ViewEditingTest, CameraMovesMarkTheDocumentAndANewTerrainResetsTheJunctions)
{
    ViewWindow::window()->setModified(false);
    view().rotateCameraNode(0.0f, 0.0f);
    EXPECT_TRUE(modified());

    WorldNode* a = junction(3900, 3900);
    WorldRoad* road = view().createRoad(a, junction(4100, 3900));
    view().update();
    a->setPosition3D(Vector3(3900, 5000, 3900));
    view().updateTerrain();
    Real height = 0;
    ASSERT_TRUE(view().getTerrainHeight(3900, height, 3900));
    EXPECT_FLOAT_EQ(a->getPosition3D().y, height + 12.0f);
    EXPECT_FALSE(road->isValid());
}
}
