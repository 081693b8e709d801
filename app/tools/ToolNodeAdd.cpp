/*
 * Places and snaps a preview junction on each mouse move, plus a preview road while a junction is
 * selected, and turns the snap on each left press into a new junction, a split road, a road or a
 * selection change. snapPreview sets snapState, snappedNode and snappedRoad, and press,
 * addRoadFrom and dropNode read them, so each press first reruns updatePreview. The preview road
 * is built with the preview junction as its end, so deactivate deletes the road first.
 */
#include "app/tools/ToolNodeAdd.h"

#include "world/ToolHost.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreSceneNode.h>
#include <wx/event.h>

#include <exception>

namespace
{
/// How far the preview snaps onto junctions and roads.
const float snapDistance = 50.0f;
/// A junction this near the preview stands where it stands.
const float coincidence = 1e-3f;

void logMessage(const std::string& message)
{
    Ogre::LogManager::getSingleton().logMessage(message, Ogre::LML_NORMAL);
}

// Builds an object only when it is marked not valid, then marks it valid so the next call skips
// it.
void buildIfStale(WorldObject& object)
{
    if (object.isValid())
        return;
    object.build();
    object.setValid(true);
}
}

ToolNodeAdd::ToolNodeAdd(ToolHost* view, const NavigationCursors& cursors, Ogre::SceneManager* sceneManager,
                         RoadGraph* plotGraph, RoadGraph* roadGraph)
    : ToolEdit(view, cursors),
      sceneManager(sceneManager),
      plotGraph(plotGraph),
      roadGraph(roadGraph),
      previewNode(nullptr),
      snapState(SNAP_FREE),
      snappedRoad(nullptr),
      snappedNode(nullptr)
{
}

ToolNodeAdd::~ToolNodeAdd() = default;

void ToolNodeAdd::activate()
{
    if (previewNode)
        return;
    previewNode = view->createPreviewNode();
    previewNode->setLabel("?");
    // The preview stays hidden until a move finds terrain under the mouse.
    showPreviewNode(false);
    snapState = SNAP_FREE;
}

void ToolNodeAdd::deactivate()
{
    if (!previewNode)
        return;
    deletePreviewRoad();
    view->selectNode(nullptr);
    // The fields are cleared before the junction is deleted, so none of them refers to it
    // afterwards.
    WorldNode* node = previewNode;
    previewNode = nullptr;
    snappedNode = nullptr;
    snappedRoad = nullptr;
    snapState = SNAP_FREE;
    view->deleteNode(node);
    view->update();
}

bool ToolNodeAdd::yieldToView(const wxMouseEvent& event)
{
    if (!ToolEdit::yieldToView(event))
        return false;
    deletePreviewRoad();
    view->selectNode(nullptr);
    showPreviewNode(false);
    return true;
}

void ToolNodeAdd::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE)
        return;
    view->selectNode(nullptr);
    deletePreviewRoad();
    showPreviewNode(false);
    view->update();
}

void ToolNodeAdd::OnMouseMove(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnMouseMove(event);
        return;
    }
    updatePreview(event);
    view->update();
}

bool ToolNodeAdd::updatePreview(const wxMouseEvent& event)
{
    Ogre::Vector3 point;
    // The preview stands where a junction would: above the terrain, so that
    // the preview road is plotted as the road made from it will be.
    if (!previewNode || !view->pickTerrain(event, point) || !previewNode->setPosition2D(point.x, point.z))
    {
        // Reached with no preview junction, no terrain under the mouse, or a position that
        // setPosition2D refuses.
        showPreviewNode(false);
        deletePreviewRoad();
        return false;
    }
    snapPreview(event, view->getSelectedNode());
    buildPreview();
    return true;
}

void ToolNodeAdd::snapPreview(const wxMouseEvent& event, WorldNode* selected)
{
    // The previous move's snap results are cleared, so a free snap leaves none behind.
    snappedNode = nullptr;
    snappedRoad = nullptr;
    Ogre::Vector2 position;
    if (selected)
    {
        showPreviewRoad(selected);
        // Shift skips the road snap, so the preview stays free unless a junction stands exactly
        // under it.
        snapState = event.ShiftDown() ? SNAP_FREE
                                      : previewRoad->snap(snapDistance, position, snappedNode, snappedRoad);
        if (snapState == SNAP_FREE)
            snapState = snapOntoJunctionUnderPreview(position);
    }
    else
    {
        deletePreviewRoad();
        snapState = previewNode->snap(snapDistance, position, snappedNode, snappedRoad);
    }
    // A road snap that names no road, or names a preview road, counts as free, so no split is made
    // into a preview.
    if (snapState == SNAP_ROAD && (!snappedRoad || snappedRoad->isPreview()))
        snapState = SNAP_FREE;

    previewNode->setLabel("?");
    showPreviewNode(true);
    // The preview is highlighted by default. A junction snap highlights the snapped junction
    // instead, and press compares that highlight with the selection, so snapping onto the selected
    // junction ends the chain.
    view->setHighlightedNode(previewNode);
    if (snapState == SNAP_ROAD)
        previewNode->setPosition2D(position);
    else if (snapState == SNAP_NODE)
    {
        previewNode->setPosition2D(position);
        view->setHighlightedNode(snappedNode);
        showPreviewNode(false);
        previewNode->setLabel("-");
    }
}

// The preview road's snap passes over every junction standing exactly at
// its end: one under the preview is where the road is to end.
SnapResult ToolNodeAdd::snapOntoJunctionUnderPreview(Ogre::Vector2& position)
{
    WorldNode* under = nullptr;
    WorldRoad* ownRoad = nullptr;
    // The road found by this tight snap is not used; only a junction match counts.
    if (previewNode->snap(coincidence, position, under, ownRoad) != SNAP_NODE)
        return SNAP_FREE;
    snappedNode = under;
    return SNAP_NODE;
}

void ToolNodeAdd::showPreviewRoad(WorldNode* selected)
{
    // A preview road that starts from a junction no longer selected is replaced.
    if (previewRoad && previewRoad->getSrcNode() != selected)
        deletePreviewRoad();
    if (!previewRoad)
    {
        previewRoad.reset(new WorldRoad(selected, previewNode, plotGraph, roadGraph, sceneManager));
        previewRoad->setPreview(true);
    }
    previewRoad->setSelected(true);
}

void ToolNodeAdd::buildPreview()
{
    if (!previewRoad)
        return;
    if (WorldNode* selected = view->getSelectedNode())
        buildIfStale(*selected);
    buildIfStale(*previewNode);
    buildIfStale(*previewRoad);
}

void ToolNodeAdd::OnLeftPressed(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnLeftPressed(event);
        return;
    }
    const std::string source = "ToolNodeAdd::OnLeftPressed() ";
    try
    {
        press(event);
    }
    catch (const Ogre::Exception& e)
    {
        logMessage(source + e.getFullDescription());
    }
    catch (const std::exception& e)
    {
        logMessage(source + e.what());
    }
    catch (...)
    {
        logMessage(source + "unknown exception");
    }
}

// Nothing happens while the mouse is off the terrain: there is nothing to
// aim at (and the junction highlighted last may be the preview itself).
void ToolNodeAdd::press(const wxMouseEvent& event)
{
    // The preview is refreshed at the press itself, so the snap state read below matches where the
    // button went down.
    if (!updatePreview(event))
        return;
    WorldNode* selected = view->getSelectedNode();
    if (selected && selected == view->getHighlightedNode())
    {
        view->selectNode(nullptr);
        deletePreviewRoad();
        showPreviewNode(false);
    }
    else if (previewRoad)
    {
        // When the view refuses the road, the preview is left as it is and no repaint is
        // requested.
        if (!addRoadFrom(selected))
            return;
    }
    else
        dropNode();
    // Recomputes the preview for the new selection, so the preview road starts from the junction
    // just reached.
    updatePreview(event);
    view->requestRepaint();
}

bool ToolNodeAdd::addRoadFrom(WorldNode* selected)
{
    // The preview road is plotted as the road to a new junction will be.
    if (snapState == SNAP_FREE && previewRoad->hasIntersection())
    {
        logMessage("INVALID OPERATION: Cannot add a road that intersect with others.");
        // A refusal still counts as handled, so press goes on to refresh the preview.
        return true;
    }
    deletePreviewRoad();
    WorldNode* target = nullptr;
    switch (snapState)
    {
    case SNAP_FREE:
    case SNAP_ROAD:
        // Free and road snaps make a new junction at the preview's position; a road snap also
        // splits the road it met there.
        target = view->createNode();
        target->setPosition2D(previewNode->getPosition2D());
        if (snapState == SNAP_ROAD)
            view->splitRoad(target, snappedRoad);
        break;
    case SNAP_NODE:
        target = snappedNode;
        break;
    default:
        // Thrown to OnLeftPressed's handler, which logs it.
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Invalid snap state", "ToolNodeAdd::OnLeftPressed");
    }
    if (!view->createRoad(selected, target))
        return false;
    // The target becomes the selection, so the next press continues the chain from it.
    view->selectNode(target);
    return true;
}

void ToolNodeAdd::dropNode()
{
    if (snapState == SNAP_NODE)
    {
        view->selectNode(snappedNode);
        return;
    }
    WorldNode* node = view->createNode();
    node->moveTo(previewNode->getPosition2D());
    if (snapState == SNAP_ROAD)
        view->splitRoad(node, snappedRoad);
}

void ToolNodeAdd::showPreviewNode(bool shown)
{
    if (!previewNode)
        return;
    // Sets both the scene node, cascading to its children, and the object's own flag.
    previewNode->getSceneNode()->setVisible(shown, true);
    previewNode->setVisible(shown);
}

void ToolNodeAdd::deletePreviewRoad()
{
    previewRoad.reset();
}
