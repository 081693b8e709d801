/*
 * Sends mouse moves and left presses to cell hovering and selection unless Control hands them to
 * navigation.
 */
#include "app/tools/ToolCellSelect.h"

#include "world/ToolHost.h"

void ToolCellSelect::OnMouseMove(wxMouseEvent& event)
{
    if (yieldToView(event))
        ToolView::OnMouseMove(event);
    else
        hoverCell(event);
}

void ToolCellSelect::OnLeftPressed(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnMouseMove(event);
        return;
    }
    // A press on no cell leaves cell null, so selectCell clears.
    WorldCell* cell = nullptr;
    view->pickCell(event, cell);
    view->selectCell(cell);
    view->requestRepaint();
}
