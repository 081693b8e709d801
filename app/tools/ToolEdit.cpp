/*
 * Shares the Control test and the highlight updates of the editing tools: each hover picks under
 * the mouse, compares the result with the current highlight and calls update only on a change.
 */
#include "app/tools/ToolEdit.h"

#include "world/ToolHost.h"

namespace
{
/// Highlights what pick finds under the mouse, or nothing, through
/// highlight; updates the view when the highlight changes.
template <typename Object>
void hover(ToolHost& view, Object* highlighted, bool (ToolHost::*pick)(const wxMouseEvent&, Object*&),
           void (ToolHost::*highlight)(Object*), const wxMouseEvent& event)
{
    Object* picked = nullptr;
    (view.*pick)(event, picked);
    // Without this test every mouse move would update the view even when the highlight stays the
    // same.
    if (picked == highlighted)
        return;
    (view.*highlight)(picked);
    view.update();
}
}

void ToolEdit::OnMiddlePressed(wxMouseEvent& event)
{
    if (yieldToView(event))
        ToolView::OnMiddlePressed(event);
}

void ToolEdit::OnRightPressed(wxMouseEvent& event)
{
    if (yieldToView(event))
        ToolView::OnRightPressed(event);
}

bool ToolEdit::movesNavigate(const wxMouseEvent& event)
{
    return yieldToView(event);
}

// Written out rather than through hover, because pickNode takes a pick distance that the other
// picks do not.
void ToolEdit::hoverNode(const wxMouseEvent& event)
{
    WorldNode* node = nullptr;
    view->pickNode(event, nodePickDistanceSquared, node);
    if (node == view->getHighlightedNode())
        return;
    view->setHighlightedNode(node);
    view->update();
}

void ToolEdit::hoverRoad(const wxMouseEvent& event)
{
    hover(*view, view->getHighlightedRoad(), &ToolHost::pickRoad, &ToolHost::setHighlightedRoad, event);
}

void ToolEdit::hoverCell(const wxMouseEvent& event)
{
    hover(*view, view->getHighlightedCell(), &ToolHost::pickCell, &ToolHost::setHighlightedCell, event);
}
