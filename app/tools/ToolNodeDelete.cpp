/*
 * Deletes the junction picked under a left press, and otherwise keeps the junction highlight
 * following the mouse.
 */
#include "app/tools/ToolNodeDelete.h"

#include "world/ToolHost.h"

#include <wx/event.h>

bool ToolNodeDelete::yieldToView(const wxMouseEvent& event)
{
    if (!ToolEdit::yieldToView(event))
        return false;
    view->setHighlightedNode(nullptr);
    return true;
}

void ToolNodeDelete::OnMouseMove(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnMouseMove(event);
        return;
    }
    hoverNode(event);
}

void ToolNodeDelete::OnLeftPressed(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnLeftPressed(event);
        return;
    }
    WorldNode* node = nullptr;
    // pickNode returns false when nothing lies within the squared distance, and the press then
    // ends here.
    if (!view->pickNode(event, nodePickDistanceSquared, node))
        return;
    view->deleteNode(node);
    view->update();
}
