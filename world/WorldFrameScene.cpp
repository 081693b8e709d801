// Operations of the 3D view on the whole scene: the terrain made again after
// a change of its parameters, and the scene handed to an exporter.
#include "world/WorldFrame.h"

#include "roadnet/scene/ExportDoc.h"
#include "roadnet/cell/WorldCell.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

void WorldFrame::updateTerrain()
{
    terrain.create(sceneManager);
    // A junction with no terrain under it any more keeps its old place.
    for (WorldNode* node : nodes)
        node->setPosition2D(node->getPosition2D());
    for (WorldRoad* road : roads)
        road->invalidate();
    for (WorldCell* cell : cells)
        cell->invalidate();
    Refresh(true);
}

void WorldFrame::exportScene(ExportDoc* doc)
{
    if (!documentOpen)
        return;
    doc->addCamera(camera, cameraNode);
    doc->addLight(sunLight);
    for (WorldNode* node : nodes)
        if (!node->isPreview())
            node->exportMesh(doc);
    for (WorldRoad* road : roads)
        if (!road->isPreview())
            road->exportMesh(doc);
    for (WorldCell* cell : cells)
        cell->exportMesh(doc);
}
