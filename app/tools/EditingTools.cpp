/*
 * Builds each editing tool once from one set of cursors and the view's scene manager and graphs,
 * and hands them over as raw pointers in tool-number order.
 */
#include "app/tools/EditingTools.h"

#include "app/tools/NavigationCursors.h"
#include "app/tools/ToolCellSelect.h"
#include "app/tools/ToolNodeAdd.h"
#include "app/tools/ToolNodeDelete.h"
#include "app/tools/ToolNodeSelect.h"
#include "app/tools/ToolRoadAdd.h"
#include "app/tools/ToolRoadDelete.h"
#include "app/tools/ToolRoadSelect.h"
#include "app/tools/ToolView.h"
#include "world/WorldFrame.h"

#include <memory>

std::vector<Tool*> createEditingTools(WorldFrame& view)
{
    const NavigationCursors cursors = NavigationCursors::fromResources();
    Ogre::SceneManager* scene = view.getSceneManager();
    RoadGraph* plotGraph = &view.getPlotGraph();
    RoadGraph* roadGraph = &view.getRoadGraph();
    // The array order is the ToolNumber order; while the tools are still held by unique_ptr, a
    // constructor that throws frees those already made.
    std::unique_ptr<Tool> made[TOOL_COUNT] = {
        std::make_unique<ToolView>(&view, cursors),
        std::make_unique<ToolView>(&view, cursors),
        std::make_unique<ToolNodeSelect>(&view, cursors),
        std::make_unique<ToolNodeAdd>(&view, cursors, scene, plotGraph, roadGraph),
        std::make_unique<ToolNodeDelete>(&view, cursors),
        std::make_unique<ToolRoadSelect>(&view, cursors),
        std::make_unique<ToolRoadAdd>(&view, cursors, scene, plotGraph, roadGraph),
        std::make_unique<ToolRoadDelete>(&view, cursors),
        std::make_unique<ToolCellSelect>(&view, cursors),
    };
    std::vector<Tool*> tools;
    // Ownership passes to the caller only after all the tools exist.
    for (std::unique_ptr<Tool>& tool : made)
        tools.push_back(tool.release());
    return tools;
}
