/*
 * Turns the open view into a WorldRecord of plain values for saving. viewRecord records the camera
 * and the terrain first, then the junctions. recordJunctions fills a map from node pointer to
 * junction index, which recordRoads needs to turn each road's ends into indices; recordRoads fills
 * a like map that the cells need for their filaments. So junctions, roads and cells must be
 * recorded in that order. Preview junctions and roads are skipped, and anything that refers to a
 * skipped one is dropped in turn.
 */
#include "document/ViewRecord.h"

#include "roadnet/cell/WorldCell.h"
#include "world/WorldFrame.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <tinyxml.h>

#include <boost/range/iterator_range.hpp>

#include <memory>
#include <unordered_map>

namespace
{
// Lookups of the record index of a junction or road; only looked up, never
// walked, so their order does not matter.
using JunctionIndex = std::unordered_map<const NodeInterface*, std::size_t>;
using RoadIndex = std::unordered_map<const RoadInterface*, std::size_t>;

// The camera keeps a position of its own relative to its node, which the
// engine marks as its old interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
WorldRecord::Camera cameraRecord(const WorldFrame& view)
{
    WorldRecord::Camera record;
    // The camera's position is relative to its scene node, and is read through the deprecated
    // call. The node carries the orientation and its own position.
    record.position = view.getCamera()->getPosition();
    record.orientation = view.getCameraNode()->getOrientation();
    record.nodePosition = view.getCameraNode()->getPosition();
    return record;
}
#pragma GCC diagnostic pop

std::vector<WorldRecord::TerrainGroup> terrainRecord(Terrain& terrain, const std::string& documentPath)
{
    std::vector<WorldRecord::TerrainGroup> groups;
    // toXML hands over an element that this function owns; unique_ptr deletes it on return or
    // throw. Each child is a group and each grandchild a member; a member without a value
    // attribute is left out.
    const std::unique_ptr<TiXmlElement> element(terrain.toXML(documentPath));
    for (const TiXmlElement* group = element->FirstChildElement(); group; group = group->NextSiblingElement())
    {
        WorldRecord::TerrainGroup record{group->ValueStr(), {}};
        for (const TiXmlElement* member = group->FirstChildElement(); member; member = member->NextSiblingElement())
            if (const char* value = member->Attribute("value"))
                record.values.push_back({member->ValueStr(), value});
        groups.push_back(std::move(record));
    }
    return groups;
}

void recordJunctions(RoadGraph& graph, WorldRecord& world, JunctionIndex& index)
{
    for (RoadGraph::Vertex vertex : boost::make_iterator_range(boost::vertices(graph)))
    {
        const WorldNode* node = dynamic_cast<const WorldNode*>(graph[vertex]);
        if (!node || node->isPreview())
            continue;
        // The index is the junction's place in world.junctions, taken before push_back, so the
        // first recorded junction gets 0.
        index.emplace(node, world.junctions.size());
        world.junctions.push_back({node->getPosition2D(), node->getLabel()});
    }
}

void recordRoads(RoadGraph& graph, const JunctionIndex& junctions, WorldRecord& world, RoadIndex& index)
{
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
    {
        const WorldRoad* road = dynamic_cast<const WorldRoad*>(graph[edge]);
        if (!road || road->isPreview())
            continue;
        const auto source = junctions.find(road->getSrcNode());
        const auto target = junctions.find(road->getDstNode());
        // A road with an unrecorded end (a preview junction, or a vertex that is not a WorldNode)
        // is left out, so every recorded road names recorded junctions.
        if (source == junctions.end() || target == junctions.end())
            continue;
        index.emplace(road, world.roads.size());
        world.roads.push_back({source->second, target->second, road->getGenParams()});
    }
}

/// False when the cell names a junction or road that is not recorded.
bool cellRecord(const WorldCell& cell, const JunctionIndex& junctions, const RoadIndex& roads,
                WorldRecord::Cell& record)
{
    for (const NodeInterface* node : cell.getCycle())
    {
        const auto found = junctions.find(node);
        if (found == junctions.end())
            return false;
        record.cycle.push_back(found->second);
    }
    for (const RoadInterface* road : cell.getFilaments())
    {
        const auto found = roads.find(road);
        if (found == roads.end())
            return false;
        record.filaments.push_back(found->second);
    }
    record.params = cell.getGenParams();
    // A cycle of fewer than three recorded junctions is refused too; on false the caller drops the
    // partly filled record.
    return record.cycle.size() >= 3;
}
} // namespace

WorldRecord viewRecord(WorldFrame& view, const std::string& documentPath)
{
    WorldRecord world;
    world.camera = cameraRecord(view);
    world.terrain = terrainRecord(view.getTerrain(), documentPath);
    JunctionIndex junctions;
    recordJunctions(view.getRoadGraph(), world, junctions);
    RoadIndex roads;
    recordRoads(view.getRoadGraph(), junctions, world, roads);
    for (const WorldCell* cell : view.getCells())
    {
        WorldRecord::Cell record;
        if (cellRecord(*cell, junctions, roads, record))
            world.cells.push_back(std::move(record));
    }
    return world;
}
