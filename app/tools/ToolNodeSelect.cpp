#include "app/tools/ToolNodeSelect.h"

#include "world/ToolHost.h"
#include "world/WorldNode.h"

#include <wx/event.h>

bool ToolNodeSelect::yieldToView(const wxMouseEvent& event)
{
    if (!ToolEdit::yieldToView(event))
        return false;
    dragging = false;
    view->setHighlightedNode(nullptr);
    return true;
}

void ToolNodeSelect::OnMouseMove(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnMouseMove(event);
        return;
    }
    if (event.LeftIsDown())
    {
        dragTo(event);
        view->update();
    }
    else
        hoverNode(event);
    recordMove(event);
}

void ToolNodeSelect::OnLeftPressed(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnLeftPressed(event);
        return;
    }
    WorldNode* node = nullptr;
    view->pickNode(event, nodePickDistanceSquared, node);
    view->selectNode(node);
    dragging = node != nullptr;
    view->update();
}

// While a frame renders the toolkit merges or drops motion events, so the
// last move seen may fall short of where the button came up.
void ToolNodeSelect::OnLeftReleased(wxMouseEvent& event)
{
    if (!yieldToView(event) && dragging)
    {
        dragTo(event);
        view->update();
    }
    dragging = false;
    ToolEdit::OnLeftReleased(event);
}

void ToolNodeSelect::dragTo(const wxMouseEvent& event)
{
    Ogre::Vector3 point;
    if (!dragging || !view->pickTerrain(event, point))
        return;
    const WorldNode* node = view->getSelectedNode();
    if (node && node->getPosition2D() != Ogre::Vector2(point.x, point.z))
        view->moveSelectedNode(point);
}
