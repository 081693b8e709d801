// The road graph and the cells of a world document.

#include "document/WorldDocumentReader.h"

#include "document/DocumentValues.h"
#include "document/GenParamsXML.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace
{
/// cycle from its smallest junction, in the direction whose second junction
/// is the smaller: the same for every rotation and either direction.
std::vector<std::size_t> canonicalCycle(std::vector<std::size_t> cycle)
{
    // Rotates the smallest junction to the front, then reverses the tail when the last junction is
    // smaller than the second. Example: {5, 2, 7, 3} rotates to {2, 7, 3, 5}; since 5 < 7 the tail
    // reverses, giving {2, 5, 3, 7}. The reversed walk {5, 3, 7, 2} rotates to {2, 5, 3, 7} and
    // stays. isUsableCycle calls it only with three or more distinct junctions.
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    if (cycle.back() < cycle[1])
        std::reverse(cycle.begin() + 1, cycle.end());
    return cycle;
}

/// The id of a filament's node element; empty for another element or none.
std::string nodeId(const TiXmlElement* node)
{
    return node && node->ValueStr() == "node" ? textAttribute(*node, "id") : std::string();
}

float readCoordinate(const TiXmlElement& node, const char* name)
{
    // value starts at 0 for readRealAttribute to fill. The range is checked in double, before the
    // narrowing to float.
    double value = 0.0;
    readRealAttribute(node, name, value);
    if (std::fabs(value) > WorldDocumentReader::MAX_COORDINATE)
        throw DocumentError("The junction in " + describe(node) + " lies further than "
                            + std::to_string(int(WorldDocumentReader::MAX_COORDINATE)) + " from the origin.");
    return float(value);
}
} // namespace

void WorldDocumentReader::readGraph(const TiXmlElement& graph, WorldRecord& world)
{
    // Junctions are read at once, but edges are only queued with their ends' ids, because an edge
    // may name a junction that appears later; readRoads resolves them once all junctions are in.
    // Reading stops at the first cells element, and other names are skipped.
    for (const TiXmlElement* child = firstListed(graph); child; child = child->NextSiblingElement())
    {
        const std::string& name = child->ValueStr();
        if (name == "node")
            readJunction(*child, world);
        else if (name == "edge")
        {
            // This counts queued edges, including ones readRoads later leaves out. The check comes
            // before the push, so MAX_ROADS edges are taken and the next one throws; junctions are
            // limited the same way.
            if (pendingRoads.size() == MAX_ROADS)
                throw DocumentError("The document holds more than " + std::to_string(MAX_ROADS)
                                    + " roads, more than this program can show.");
            pendingRoads.push_back({textAttribute(*child, "source"), textAttribute(*child, "target"), child});
        }
        else if (name == "cells")
            break;
    }
}

void WorldDocumentReader::readJunction(const TiXmlElement& node, WorldRecord& world)
{
    if (world.junctions.size() == MAX_JUNCTIONS)
        throw DocumentError("The document holds more than " + std::to_string(MAX_JUNCTIONS)
                            + " junctions, more than this program can show.");
    WorldRecord::Junction junction;
    junction.position.x = readCoordinate(node, "x");
    junction.position.y = readCoordinate(node, "y");
    junction.label = textAttribute(node, "label");
    const std::string id = textAttribute(node, "id");
    // emplace keeps the first index for a repeated id, so references resolve to the earlier
    // junction. The duplicate is still stored as a junction of its own.
    if (!junctionIds.emplace(id, world.junctions.size()).second)
        warn(node, "has the id '" + id + "' of an earlier junction; references go to the earlier one");
    world.junctions.push_back(std::move(junction));
}

void WorldDocumentReader::readRoads(WorldRecord& world)
{
    // The checks run in order: an unknown end, a loop, then a pair already joined in either
    // direction. The first edge to join a pair wins.
    for (const PendingRoad& pending : pendingRoads)
    {
        std::size_t source, target, existing;
        if (!findJunction(pending.source, source) || !findJunction(pending.target, target))
            warn(*pending.edge, "names a junction that no junction carries; the road is left out");
        else if (source == target)
            warn(*pending.edge, "joins a junction to itself; the road is left out");
        else if (findRoad(source, target, existing))
            warn(*pending.edge, "joins two junctions another road joins already; the road is left out");
        else
        {
            // Parameters start from the reader's defaults, and a genparams child overrides only
            // the fields it holds. The key is the ordered pair, so (4, 1) and (1, 4) share one
            // entry.
            WorldRecord::Road road{source, target, roadDefaults};
            if (const TiXmlElement* genparams = pending.edge->FirstChildElement("genparams"))
                readRoadGenParams(*genparams, road.params);
            roadsByEnds.emplace(std::minmax(source, target), world.roads.size());
            world.roads.push_back(road);
        }
    }
}

void WorldDocumentReader::readCells(const TiXmlElement& cells, WorldRecord& world)
{
    std::size_t count = 0;
    for (const TiXmlElement* child = firstListed(cells); child; child = child->NextSiblingElement())
    {
        if (child->ValueStr() != "cell")
            continue;
        // Only cell elements are counted, before they are read, so cell element MAX_CELLS + 1
        // throws even when earlier cells were left out.
        if (++count > MAX_CELLS)
            throw DocumentError("The document holds more than " + std::to_string(MAX_CELLS)
                                + " cells, more than this program can show.");
        readCell(*child, world);
    }
}

void WorldDocumentReader::readCell(const TiXmlElement& cell, WorldRecord& world)
{
    WorldRecord::Cell record;
    // The cycle comes first because readFilaments derives the boundary roads from it. A refused
    // cell leaves only its warning behind.
    if (!readCycle(cell, record.cycle) || !isUsableCycle(cell, record.cycle))
        return;
    readFilaments(cell, record);
    record.params = cellDefaults;
    if (const TiXmlElement* genparams = cell.FirstChildElement("genparams"))
        readCellGenParams(*genparams, record.params);
    std::string problem;
    // canGenerate fills problem with the reason. The cell is still stored with its parameters as
    // read.
    if (!record.params.canGenerate(&problem))
        warn(cell, "keeps parameters it cannot be generated from: " + problem + " It grows nothing");
    world.cells.push_back(std::move(record));
}

bool WorldDocumentReader::readCycle(const TiXmlElement& cell, std::vector<std::size_t>& cycle)
{
    const TiXmlElement* element = cell.FirstChildElement("cycle");
    const TiXmlElement* node = element ? element->FirstChildElement() : nullptr;
    // Only node children count. An unknown id refuses the whole cell at once. A missing cycle
    // element gives an empty cycle, which isUsableCycle then refuses.
    for (; node; node = node->NextSiblingElement())
    {
        if (node->ValueStr() != "node")
            continue;
        std::size_t junction;
        if (!findJunction(textAttribute(*node, "id"), junction))
        {
            warn(cell, "names a junction that no junction carries; the cell is left out");
            return false;
        }
        cycle.push_back(junction);
    }
    return true;
}

bool WorldDocumentReader::isUsableCycle(const TiXmlElement& cell, const std::vector<std::size_t>& cycle)
{
    // Sorting a copy puts a repeated junction beside itself for adjacent_find. Only the first
    // failing check warns. The canonical cycle goes into cellCycles only after every other check
    // passes, so a refused cell never blocks a later one.
    std::vector<std::size_t> sorted = cycle;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> roads;
    if (cycle.size() < 3)
        warn(cell, "has fewer than three junctions in its cycle; the cell is left out");
    else if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        warn(cell, "holds a junction twice in its cycle; the cell is left out");
    else if (!findBoundaryRoads(cycle, roads))
        warn(cell, "runs between two junctions that no road joins; the cell is left out");
    else if (!cellCycles.insert(canonicalCycle(cycle)).second)
        warn(cell, "has the cycle of an earlier cell; the cell is left out");
    else
        return true;
    return false;
}

void WorldDocumentReader::readFilaments(const TiXmlElement& cell, WorldRecord::Cell& record)
{
    // The cycle has been checked already, so every boundary road is found. A filament is the road
    // joining its first two element children, in either order of ends.
    std::vector<std::size_t> boundaryRoads;
    findBoundaryRoads(record.cycle, boundaryRoads);
    const std::set<std::size_t> boundary(boundaryRoads.begin(), boundaryRoads.end());
    std::set<std::size_t> listed;
    const TiXmlElement* filaments = cell.FirstChildElement("filaments");
    const TiXmlElement* filament = filaments ? filaments->FirstChildElement() : nullptr;
    for (; filament; filament = filament->NextSiblingElement())
    {
        if (filament->ValueStr() != "filament")
            continue;
        const TiXmlElement* first = filament->FirstChildElement();
        const TiXmlElement* second = first ? first->NextSiblingElement() : nullptr;
        std::size_t source, target, road;
        if (!findJunction(nodeId(first), source) || !findJunction(nodeId(second), target)
            || !findRoad(source, target, road))
            warn(*filament, "names junctions that no road joins; the filament is left out");
        else if (boundary.count(road))
            warn(*filament, "names a boundary road of its cell; the filament is left out");
        else if (!listed.insert(road).second)
            warn(*filament, "names a filament of its cell again; it is left out");
        else
            record.filaments.push_back(road);
    }
}

bool WorldDocumentReader::findBoundaryRoads(const std::vector<std::size_t>& cycle,
                                            std::vector<std::size_t>& roads) const
{
    for (std::size_t i = 0; i < cycle.size(); ++i)
    {
        std::size_t road;
        // The modulo closes the cycle: for {a, b, c} the pairs are (a, b), (b, c) and (c, a). On
        // false, roads may be left partly filled.
        if (!findRoad(cycle[i], cycle[(i + 1) % cycle.size()], road))
            return false;
        roads.push_back(road);
    }
    return true;
}

bool WorldDocumentReader::findJunction(const std::string& id, std::size_t& junction) const
{
    const auto found = junctionIds.find(id);
    if (found == junctionIds.end())
        return false;
    junction = found->second;
    return true;
}

bool WorldDocumentReader::findRoad(std::size_t a, std::size_t b, std::size_t& road) const
{
    // minmax orders the pair, so the lookup ignores which end is the source.
    const auto found = roadsByEnds.find(std::minmax(a, b));
    if (found == roadsByEnds.end())
        return false;
    road = found->second;
    return true;
}

void WorldDocumentReader::warn(const TiXmlElement& element, const std::string& what)
{
    // Warnings only collect and never stop reading. Row is the line of the element in the parsed
    // document.
    warnings.push_back("The element '" + element.ValueStr() + "' on line " + std::to_string(element.Row()) + " "
                       + what + ".");
}
