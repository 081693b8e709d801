#include "app/tools/ToolNodeSelect.h"

#include "world/ToolHost.h"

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
        Ogre::Vector3 point;
        if (dragging && view->pickTerrain(event, point))
            view->moveSelectedNode(point);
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

void ToolNodeSelect::OnLeftReleased(wxMouseEvent& event)
{
    dragging = false;
    ToolEdit::OnLeftReleased(event);
}
