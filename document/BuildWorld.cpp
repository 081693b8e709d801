/*
 * Builds a parsed world record into the view in a fixed order: camera, terrain, junctions, roads,
 * then cells, between beginDocument and finishDocument. Junctions and roads are collected in
 * record order, so the indices that roads and cells store select them by position through at(). If
 * any step throws, the view abandons the document and the exception propagates unchanged.
 */
#include "document/BuildWorld.h"

#include "roadnet/cell/Building.h"
#include "roadnet/graph/RoadGraph.h"
#include "world/WorldFrame.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <tinyxml.h>

namespace
{
/// The terrain values go through the terrain's own document form, which
/// resolves image names relative to the document's folder.
void applyTerrain(Terrain& terrain, const std::vector<WorldRecord::TerrainGroup>& groups,
                  const std::string& documentPath)
{
    // Rebuilds the document form: one child per group, holding one child per value whose "value"
    // attribute carries the text. TinyXML's InsertEndChild inserts a copy, so the stack elements
    // may go out of scope.
    TiXmlElement element("terrain");
    for (const WorldRecord::TerrainGroup& group : groups)
    {
        TiXmlElement groupElement(group.name);
        for (const WorldRecord::TerrainValue& value : group.values)
        {
            TiXmlElement member(value.name);
            member.SetAttribute("value", value.value);
            groupElement.InsertEndChild(member);
        }
        element.InsertEndChild(groupElement);
    }
    terrain.fromXML(TiXmlHandle(&element), documentPath);
}

// The camera keeps a position of its own relative to its node, which the
// engine marks as its old interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void applyCamera(WorldFrame& view, const WorldRecord::Camera& camera)
{
    // Each camera field is optional, and only those present are applied.
    if (camera.position)
        view.getCamera()->setPosition(*camera.position);
    if (camera.orientation)
        view.getCameraNode()->setOrientation(*camera.orientation);
    if (camera.nodePosition)
        view.getCameraNode()->setPosition(*camera.nodePosition);
}
#pragma GCC diagnostic pop

// Each node's index in the returned vector equals its junction's index in the record.
std::vector<WorldNode*> buildJunctions(WorldFrame& view, const std::vector<WorldRecord::Junction>& junctions)
{
    std::vector<WorldNode*> nodes;
    nodes.reserve(junctions.size());
    for (const WorldRecord::Junction& junction : junctions)
    {
        WorldNode* node = view.createNode();
        // Off the terrain the junction still keeps the stored coordinates,
        // so that saving again does not lose them.
        if (!node->setPosition2D(junction.position))
            node->setPosition3D(junction.position.x, 0.0f, junction.position.y);
        node->setLabel(junction.label);
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<WorldRoad*> buildRoads(WorldFrame& view, const std::vector<WorldRecord::Road>& records,
                                   const std::vector<WorldNode*>& nodes)
{
    std::vector<WorldRoad*> roads;
    roads.reserve(records.size());
    for (const WorldRecord::Road& road : records)
        roads.push_back(view.restoreRoad(nodes.at(road.source), nodes.at(road.target), road.params));
    return roads;
}

void buildCells(WorldFrame& view, const std::vector<WorldRecord::Cell>& records,
                const std::vector<WorldNode*>& nodes, const std::vector<WorldRoad*>& roads)
{
    for (const WorldRecord::Cell& cell : records)
    {
        std::vector<NodeInterface*> cycle;
        for (std::size_t junction : cell.cycle)
            cycle.push_back(nodes.at(junction));
        std::vector<PrimaryRoadInterface*> filaments;
        for (std::size_t road : cell.filaments)
            filaments.push_back(roads.at(road));
        view.restoreCell(cycle, filaments, cell.params);
    }
}

void build(WorldFrame& view, const WorldRecord& world, const std::string& documentPath)
{
    view.beginDocument();
    // Both static counters start from zero before any road or building of this document is made.
    RoadGraph::addCount = 0;
    Building::buildCount = 0;
    applyCamera(view, world.camera);
    // Junction heights come from the terrain: it stands first.
    applyTerrain(view.getTerrain(), world.terrain, documentPath);
    // The terrain is created only after fromXML has applied the document's values.
    view.getTerrain().create(view.getSceneManager());
    const std::vector<WorldNode*> nodes = buildJunctions(view, world.junctions);
    const std::vector<WorldRoad*> roads = buildRoads(view, world.roads, nodes);
    buildCells(view, world.cells, nodes, roads);
    view.finishDocument();
}
} // namespace

void buildWorld(WorldFrame& view, const WorldRecord& world, const std::string& documentPath)
{
    try
    {
        build(view, world, documentPath);
    }
    catch (...)
    {
        view.abandonDocument();
        // A bare throw rethrows the original exception with its type intact.
        throw;
    }
}
