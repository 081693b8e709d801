/*
 * Selects the road under a left press and highlights hovered roads, while Control-held mouse
 * events go to camera navigation.
 */
#include "app/tools/ToolRoadSelect.h"

#include "world/ToolHost.h"

void ToolRoadSelect::OnMouseMove(wxMouseEvent& event)
{
    if (yieldToView(event))
        ToolView::OnMouseMove(event);
    else
        hoverRoad(event);
}

void ToolRoadSelect::OnLeftPressed(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnLeftPressed(event);
        return;
    }
    WorldRoad* road = nullptr;
    // The pick's result goes unchecked, so a miss still reaches selectRoad.
    view->pickRoad(event, road);
    view->selectRoad(road);
    view->update();
}
