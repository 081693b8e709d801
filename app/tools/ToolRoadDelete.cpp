/*
 * Deletes the road under a left press and highlights hovered roads, while Control-held mouse
 * events go to camera navigation.
 */
#include "app/tools/ToolRoadDelete.h"

#include "world/ToolHost.h"

void ToolRoadDelete::OnMouseMove(wxMouseEvent& event)
{
    if (yieldToView(event))
        ToolView::OnMouseMove(event);
    // This runs even after a navigating move, so the highlight keeps up with the moving camera.
    hoverRoad(event);
}

void ToolRoadDelete::OnLeftPressed(wxMouseEvent& event)
{
    if (yieldToView(event))
    {
        ToolView::OnLeftPressed(event);
        return;
    }
    WorldRoad* road = nullptr;
    if (!view->pickRoad(event, road))
        return;
    view->deleteRoad(road);
    view->requestRepaint();
}
