/*
 * Keeps two flags across a press, its moves and its release. dragging is set only when the press
 * picked a junction and allows moving it. dragBegun latches once the mouse passes the drag
 * threshold, so a later move back near the press still drags.
 */
#include "app/tools/ToolNodeSelect.h"

#include "world/ToolHost.h"
#include "world/WorldNode.h"

#include <wx/event.h>

#include <cstdlib>

bool ToolNodeSelect::yieldToView(const wxMouseEvent& event)
{
    if (!ToolEdit::yieldToView(event))
        return false;
    // Holding Control mid-drag ends the drag, and letting go of Control does not resume it.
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
        // With a 3 by 3 threshold, a move 2 pixels right and 4 down from the press begins the
        // drag, because either axis may exceed it.
        dragBegun = dragBegun || beyondThreshold(event);
        if (dragBegun)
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
    dragBegun = false;
    pressPosition = event.GetPosition();
    view->update();
}

// While a frame renders the toolkit merges or drops motion events, so the
// last move seen may fall short of where the button came up, and a fast drag
// may show no move at all.
void ToolNodeSelect::OnLeftReleased(wxMouseEvent& event)
{
    if (!yieldToView(event) && dragging && endsDrag(event))
    {
        dragTo(event);
        view->update();
    }
    // Cleared in every case, so the next drag needs a new press.
    dragging = false;
    ToolEdit::OnLeftReleased(event);
}

bool ToolNodeSelect::endsDrag(const wxMouseEvent& release) const
{
    return dragBegun || beyondThreshold(release);
}

bool ToolNodeSelect::beyondThreshold(const wxMouseEvent& event) const
{
    const wxPoint way = event.GetPosition() - pressPosition;
    const wxSize threshold = view->getDragThreshold();
    return std::abs(way.x) > threshold.GetWidth() || std::abs(way.y) > threshold.GetHeight();
}

void ToolNodeSelect::dragTo(const wxMouseEvent& event)
{
    Ogre::Vector3 point;
    // Moves after a press on empty ground do nothing, because dragging stayed false.
    if (!dragging || !view->pickTerrain(event, point))
        return;
    const WorldNode* node = view->getSelectedNode();
    if (node && node->getPosition2D() != Ogre::Vector2(point.x, point.z))
        view->moveSelectedNode(point);
}
