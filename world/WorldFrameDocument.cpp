// The 3D view building a world from stored values: the scene made first,
// then the objects one by one without any cycle search, and the document
// opened only once all of them stand.
#include "world/WorldFrame.h"

#include "roadnet/cell/WorldCell.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

void WorldFrame::beginDocument()
{
    closeDocument();
    createScene();
}

WorldRoad* WorldFrame::restoreRoad(WorldNode* src, WorldNode* dst, const RoadGenParams& params)
{
    WorldRoad* road = new WorldRoad(src, dst, &plotGraph, &roadGraph, sceneManager, params);
    roads.push_back(road);
    return road;
}

WorldCell* WorldFrame::restoreCell(const std::vector<NodeInterface*>& cycle,
                                   const std::vector<PrimaryRoadInterface*>& filaments,
                                   const CellGenParams& params)
{
    WorldCell* cell = new WorldCell(&plotGraph, &roadGraph, cycle, cellDisplayMode(viewMode));
    cells.push_back(cell);
    for (PrimaryRoadInterface* filament : filaments)
        cell->addFilament(filament);
    cell->setGenParams(params);
    return cell;
}

void WorldFrame::finishDocument()
{
    switchCurrentTool(true);
    documentOpen = true;
    setModified(false);
    Refresh(true);
}

void WorldFrame::abandonDocument()
{
    documentOpen = false;
    clearHighlightAndSelection();
    destroyScene();
    roadGraph.clear();
    plotGraph.clear();
    cameraNode = nullptr;
    sunLight = nullptr;
    setModified(false);
    Refresh(true);
}
