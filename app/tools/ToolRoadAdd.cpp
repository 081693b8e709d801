/*
 * Adds a road between two picked junctions after a trial. A throwaway preview junction is put on
 * the target and a preview road to it is snapped, and the real road is made only on a free snap. A
 * scope guard removes the trial objects whether the snap returns or throws.
 */
#include "app/tools/ToolRoadAdd.h"

#include "app/tools/ScopeGuard.h"
#include "world/ToolHost.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <OgreLogManager.h>
#include <wx/event.h>

#include <memory>

namespace
{
/// Junction picks of this tool: about 2.65 units, squared.
const float pickDistanceSquared = 7.0f;
/// How near the end of a trial road another junction may lie.
const float trialSnapDistance = 5.0f;
}

ToolRoadAdd::ToolRoadAdd(ToolHost* view, const NavigationCursors& cursors, Ogre::SceneManager* sceneManager,
                         RoadGraph* plotGraph, RoadGraph* roadGraph)
    : ToolEdit(view, cursors), sceneManager(sceneManager), plotGraph(plotGraph), roadGraph(roadGraph)
{
}

void ToolRoadAdd::OnMouseMove(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        // Navigation clears the highlight so no junction stays lit while the camera moves.
        view->setHighlightedNode(nullptr);
        ToolView::OnMouseMove(event);
        return;
    }
    WorldNode* node = nullptr;
    view->pickNode(event, pickDistanceSquared, node);
    view->setHighlightedNode(node);
    view->requestRepaint();
}

void ToolRoadAdd::OnLeftPressed(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        view->setHighlightedNode(nullptr);
        ToolView::OnLeftPressed(event);
        return;
    }
    WorldNode* picked = nullptr;
    const bool found = view->pickNode(event, pickDistanceSquared, picked);
    WorldNode* selected = view->getSelectedNode();
    // A press that picks no junction changes nothing, whatever is selected.
    if (!found)
        return;
    if (!selected)
        view->selectNode(picked);
    else if (picked == selected)
        view->selectNode(nullptr);
    else if (trialSucceeds(selected, picked))
    {
        view->createRoad(selected, picked);
        view->selectNode(picked);
    }
    else
        Ogre::LogManager::getSingleton().logMessage(
            "INVALID OPERATION: Cannot add a road that intersect with others. Try reducing the road deviation or "
            "use the add node tool.",
            Ogre::LML_NORMAL);
    view->requestRepaint();
}

bool ToolRoadAdd::trialSucceeds(WorldNode* from, WorldNode* to)
{
    WorldNode* trialNode = view->createPreviewNode();
    std::unique_ptr<WorldRoad> trialRoad;
    // The road is removed before the junction it ends on; both are captured by reference, so the
    // guard sees the road once it is made.
    ScopeGuard removeTrial([&] {
        trialRoad.reset();
        view->deleteNode(trialNode);
    });
    // The trial junction stands exactly on the target, so the road's snap passes over the target
    // and reports only other junctions or roads.
    trialNode->setPosition3D(to->getPosition3D());
    trialRoad.reset(new WorldRoad(from, trialNode, plotGraph, roadGraph, sceneManager));
    trialRoad->setPreview(true);
    Ogre::Vector2 end;
    WorldNode* nearNode = nullptr;
    WorldRoad* metRoad = nullptr;
    const SnapResult result = trialRoad->snap(trialSnapDistance, end, nearNode, metRoad);
    // Run explicitly so that a failing clean-up reaches the caller instead of only being logged.
    removeTrial.run();
    return result == SNAP_FREE;
}
