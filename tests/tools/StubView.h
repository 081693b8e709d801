/*
 * Gives the tool tests a ToolHost they can drive and inspect. Mouse and key build the wx events a
 * test feeds to a tool, and StubView answers that tool's picks, edits and camera requests.
 * Junctions and roads are made and removed through the shared worldtest::Network, so what a tool
 * builds shows up in net.nodes and net.roads. Highlight and selection are plain public fields that
 * a test may set before a call and read after it. Camera requests are appended to cameraCalls.
 * Translations and zooms also change the state that later picks and zoom steps see.
 */
#pragma once

// A stand-in for the 3D view that the editing tools drive: seen from
// straight above, a mouse position (x, y) is the ground point (x, z) once
// the camera's translations are added (junction picks ignore them); the
// junctions and roads are real ones on a test terrain; camera moves and
// repaints are recorded and counted.

#include "tests/world/WorldTestScene.h"
#include "world/ToolHost.h"

#include <wx/cursor.h>
#include <wx/event.h>

#include <algorithm>
#include <string>
#include <vector>

namespace toolstest
{
/// A mouse event at (x, y) with the given buttons and keys held.
struct Mouse
{
    int x = 0;
    int y = 0;
    bool left = false;
    bool middle = false;
    bool right = false;
    bool control = false;
    bool shift = false;

    // Builds an event of the given type with the position and every button and key flag copied in;
    // the default type serves for plain moves, and tests pass wxEVT_LEFT_DOWN and the like for
    // presses and releases.
    wxMouseEvent event(wxEventType type = wxEVT_MOTION) const
    {
        wxMouseEvent e(type);
        e.m_x = x;
        e.m_y = y;
        e.SetLeftDown(left);
        e.SetMiddleDown(middle);
        e.SetRightDown(right);
        e.SetControlDown(control);
        e.SetShiftDown(shift);
        return e;
    }
};

// A character event that carries only the key code, as the tools' OnChar handlers receive it.
inline wxKeyEvent key(int code)
{
    wxKeyEvent e(wxEVT_CHAR);
    e.m_keyCode = code;
    return e;
}

/// One call of a camera operation: its name and arguments.
struct CameraCall
{
    // Holds the arguments in call order, with unused slots left at zero: rotate puts yaw in x and
    // pitch in y, translate puts dx in x and dz in z, and zoom puts its distance in z.
    std::string operation;
    Ogre::Vector3 values;
};

class StubView : public ToolHost
{
public:
    explicit StubView(worldtest::Network& net) : net(net) {}

    // The ground point is the mouse position plus cameraGround, and its height comes from the
    // installed TerrainQuery, so a test that installs another terrain changes what this returns.
    // Off the terrain it answers false and leaves out unchanged. Example: with cameraGround (-24,
    // 32), a mouse at (1030, 960) picks (1006, height, 992).
    bool pickTerrain(const wxMouseEvent& event, Ogre::Vector3& out) override
    {
        Ogre::Real height;
        const Ogre::Real x = Ogre::Real(event.GetX()) + cameraGround.x;
        const Ogre::Real z = Ogre::Real(event.GetY()) + cameraGround.y;
        if (!TerrainQuery::get()->getTerrainHeight(x, height, z))
            return false;
        out = Ogre::Vector3(x, height, z);
        return true;
    }

    // Finds the nearest junction whose 2D position lies strictly closer than the given squared
    // distance to the raw mouse position. Previews are skipped, so a tool never snaps onto its own
    // preview. On a miss, out is left as it was.
    bool pickNode(const wxMouseEvent& event, Ogre::Real maxDistanceSquared, WorldNode*& out) override
    {
        const Ogre::Vector2 p(Ogre::Real(event.GetX()), Ogre::Real(event.GetY()));
        WorldNode* found = nullptr;
        Ogre::Real best = maxDistanceSquared;
        for (WorldNode* node : net.nodes)
            if (!node->isPreview() && node->getPosition2D().squaredDistance(p) < best)
            {
                found = node;
                best = node->getPosition2D().squaredDistance(p);
            }
        if (found)
            out = found;
        return found != nullptr;
    }

    // Answers whatever road the test put in roadUnderMouse; the event itself is ignored.
    bool pickRoad(const wxMouseEvent&, WorldRoad*& out) override
    {
        if (roadUnderMouse)
            out = roadUnderMouse;
        return roadUnderMouse != nullptr;
    }

    bool pickCell(const wxMouseEvent&, WorldCell*& out) override
    {
        if (cellUnderMouse)
            out = cellUnderMouse;
        return cellUnderMouse != nullptr;
    }

    void setHighlightedNode(WorldNode* node) override { highlightedNode = node; }
    void setHighlightedRoad(WorldRoad* road) override { highlightedRoad = road; }
    void setHighlightedCell(WorldCell* cell) override { highlightedCell = cell; }
    WorldNode* getHighlightedNode() const override { return highlightedNode; }
    WorldRoad* getHighlightedRoad() const override { return highlightedRoad; }
    WorldCell* getHighlightedCell() const override { return highlightedCell; }
    void selectNode(WorldNode* node) override { selectedNode = node; }
    void selectRoad(WorldRoad* road) override { selectedRoad = road; }
    void selectCell(WorldCell* cell) override { selectedCell = cell; }
    WorldNode* getSelectedNode() const override { return selectedNode; }
    WorldRoad* getSelectedRoad() const override { return selectedRoad; }
    WorldCell* getSelectedCell() const override { return selectedCell; }

    // Moves the junction in the ground plane only; the pick's height is dropped.
    void moveSelectedNode(const Ogre::Vector3& p) override
    {
        if (selectedNode)
            selectedNode->moveTo(Ogre::Vector2(p.x, p.z));
    }

    // Only this path adds to nodesCreated. Junctions a test makes with net.node are not counted,
    // and neither are previews.
    WorldNode* createNode() override
    {
        ++nodesCreated;
        return add(new WorldNode(&net.plotGraph, &net.roadGraph, net.scene));
    }

    WorldNode* createPreviewNode() override
    {
        WorldNode* node = add(new WorldNode(&net.plotGraph, &net.roadGraph, net.scene));
        node->setPreview(true);
        return node;
    }

    // Refuses when refuseRoads is set or when RoadGraph::hasRoad finds the pair already joined. It
    // answers null, so a tool must be ready for a failed creation.
    WorldRoad* createRoad(WorldNode* src, WorldNode* dst) override
    {
        if (refuseRoads || RoadGraph::hasRoad(net.roadGraph, src->getRoadGraphVertex(), dst->getRoadGraphVertex()))
            return nullptr;
        return net.road(src, dst);
    }

    // Keeps the road's direction: src to node, then node to dst. The old road is removed first,
    // through deleteRoad, so neither the highlight nor the selection keeps it.
    void splitRoad(WorldNode* node, WorldRoad* road) override
    {
        WorldNode* src = static_cast<WorldNode*>(road->getSrcNode());
        WorldNode* dst = static_cast<WorldNode*>(road->getDstNode());
        deleteRoad(road);
        net.road(src, node);
        net.road(node, dst);
    }

    void deleteNode(WorldNode* node) override
    {
        // Attached roads are gathered first because deleteRoad erases from net.roads, the very
        // list this loop walks.
        std::vector<WorldRoad*> attached;
        for (WorldRoad* road : net.roads)
            if (road->getSrcNode() == node || road->getDstNode() == node)
                attached.push_back(road);
        for (WorldRoad* road : attached)
            deleteRoad(road);
        // Highlight and selection are cleared before the delete, so no field keeps a freed
        // junction.
        if (highlightedNode == node)
            highlightedNode = nullptr;
        if (selectedNode == node)
            selectedNode = nullptr;
        net.nodes.erase(std::find(net.nodes.begin(), net.nodes.end(), node));
        delete node;
    }

    void deleteRoad(WorldRoad* road) override
    {
        if (highlightedRoad == road)
            highlightedRoad = nullptr;
        if (selectedRoad == road)
            selectedRoad = nullptr;
        net.erase(road);
    }

    void update() override
    {
        // Counted so that tests can tell how many rebuilds a tool asked for.
        ++updates;
        net.update();
    }

    void requestRepaint() override { ++repaints; }
    wxSize getViewSize() const override { return viewSize; }
    wxSize getDragThreshold() const override { return dragThreshold; }
    void setViewCursor(const wxCursor&) override { ++cursorChanges; }

    void rotateCameraNode(Ogre::Real yaw, Ogre::Real pitch) override { record("rotate", yaw, pitch, 0); }
    // Besides recording the call, moves cameraGround by translateReach times the step, which
    // shifts every later terrain pick.
    void translateCameraNode(Ogre::Real dx, Ogre::Real dz) override
    {
        record("translate", dx, 0, dz);
        cameraGround += translateReach * Ogre::Vector2(dx, dz);
    }
    // Only recorded: no state changes, so keyboard moves never shift the picks.
    void translateCameraNodeRelative(Ogre::Real x, Ogre::Real y, Ogre::Real z) override
    {
        record("translateRelative", x, y, z);
    }
    // Shortens or lengthens the distance held in cameraOffset.z, from which later zoom steps are
    // worked.
    void zoomCamera(Ogre::Real d) override
    {
        record("zoom", 0, 0, d);
        cameraOffset.z += d;
    }
    void moveCameraRelative(Ogre::Real x, Ogre::Real y, Ogre::Real z) override
    {
        record("moveRelative", x, y, z);
        cameraOffset += Ogre::Vector3(x, y, z);
    }
    Ogre::Vector3 getCameraOffset() const override { return cameraOffset; }
    Ogre::Quaternion getCameraNodeOrientation() const override { return cameraOrientation; }

    /// The preview junctions among the junctions.
    size_t previewNodes() const
    {
        // Counts the junctions flagged as preview, so tests can check how many previews a tool
        // leaves behind.
        return size_t(std::count_if(net.nodes.begin(), net.nodes.end(),
                                    [](const WorldNode* node) { return node->isPreview(); }));
    }

    worldtest::Network& net;
    // Set by a test to what pickRoad and pickCell should report; null means nothing is under the
    // mouse.
    WorldRoad* roadUnderMouse = nullptr;
    WorldCell* cellUnderMouse = nullptr;
    /// createRoad answers null as to junctions joined already.
    bool refuseRoads = false;
    WorldNode* highlightedNode = nullptr;
    WorldRoad* highlightedRoad = nullptr;
    WorldCell* highlightedCell = nullptr;
    WorldNode* selectedNode = nullptr;
    WorldRoad* selectedRoad = nullptr;
    WorldCell* selectedCell = nullptr;
    // ToolView scales rotation drags by this size; tests set a zero width or height to check that
    // nothing turns.
    wxSize viewSize{800, 600};
    wxSize dragThreshold{4, 6};
    // The camera starts 1000 units from its node; the zoom and wheel tests work their steps from
    // this distance, where a tenth is 100.
    Ogre::Vector3 cameraOffset{0, 0, 1000};
    /// How far the camera has moved over the ground: the terrain picks see
    /// the ground shifted by it. A translation moves it by translateReach
    /// times the distance asked, as a camera that rises and falls with
    /// sloping ground seems to.
    Ogre::Vector2 cameraGround = Ogre::Vector2::ZERO;
    Ogre::Real translateReach = 1.0f;
    Ogre::Quaternion cameraOrientation = Ogre::Quaternion::IDENTITY;
    // Every camera request, in order; tests read the count and the last entry.
    std::vector<CameraCall> cameraCalls;
    // Counters that tests compare before and after a call.
    int nodesCreated = 0;
    int updates = 0;
    int repaints = 0;
    int cursorChanges = 0;

private:
    // Every junction this view creates, preview or not, joins net.nodes, so that picks, counts and
    // deleteNode can find it.
    WorldNode* add(WorldNode* node)
    {
        net.nodes.push_back(node);
        return node;
    }

    void record(const char* operation, Ogre::Real a, Ogre::Real b, Ogre::Real c)
    {
        cameraCalls.push_back({operation, Ogre::Vector3(a, b, c)});
    }
};
} // namespace toolstest
