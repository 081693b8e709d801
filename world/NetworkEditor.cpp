/*
 * Keeps the city cells in step with edits to the primary road network, working on lists and graphs
 * that World holds by reference. Each public edit changes roads or junctions through addRoad,
 * eraseRoad, addCell and removeCell, then reads the road graph's minimal cycles
 * (extractPrimitives). matchCells removes the cycles that existing cells already cover, and only
 * the cycles left over become new cells. A road that closes no area goes to a cell by the filament
 * rule. When a cell goes, its filaments are collected first and handed out again after the change,
 * and the host forgets each road or cell before it is deleted.
 */
#include "world/NetworkEditor.h"

#include "roadnet/cell/WorldCell.h"
#include "world/EditingHost.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <OgreException.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace
{
using Ogre::Vector2;

bool contains(const std::vector<RoadInterface*>& list, const RoadInterface* road)
{
    // Compares pointers only, by a linear scan.
    return std::find(list.begin(), list.end(), road) != list.end();
}

/// The filament rule: whether the cell holds the road that does not bound
/// it, by where the road's ends lie.
bool holdsAsFilament(const WorldCell& cell, RoadInterface* road)
{
    // A road that bounds the cell is never its filament. After that, with src inside the cell, dst
    // must be inside or on the boundary; with src not inside, dst must be inside and src must be
    // on the boundary.
    if (contains(cell.getBoundaryRoads(), road))
        return false;
    NodeInterface* src = road->getSrcNode();
    NodeInterface* dst = road->getDstNode();
    const bool srcInside = cell.isInside(src->getPosition2D());
    const bool dstInside = cell.isInside(dst->getPosition2D());
    if (srcInside)
        return dstInside || cell.isBoundaryNode(dst);
    return dstInside && cell.isBoundaryNode(src);
}

/// Inserts node into the cycle between the first neighbours that are s and
/// d, in either order, the last and the first counting as neighbours (then
/// node goes to the front). A cycle without such neighbours stays as it is.
void insertBetween(NodeList& cycle, NodeInterface* s, NodeInterface* d, NodeInterface* node)
{
    // Example: for the cycle [A,B,C] with s=C and d=A, step k=3 compares cycle[2]=C with
    // cycle[0]=A and inserts at index 0, giving [N,A,B,C]. The wrap-around pair is checked last,
    // and an empty cycle skips the loop, so k % n never divides by zero.
    const size_t n = cycle.size();
    for (size_t k = 1; k <= n; ++k)
    {
        const NodeInterface* a = cycle[k - 1];
        const NodeInterface* b = cycle[k % n];
        if ((a == s && b == d) || (a == d && b == s))
        {
            cycle.insert(cycle.begin() + std::ptrdiff_t(k % n), node);
            return;
        }
    }
}

/// The junction at the other end of the road-graph edge from vertex.
WorldNode* otherEnd(const RoadGraph& graph, const RoadGraph::Edge& edge, RoadGraph::Vertex vertex)
{
    // Takes whichever end of the edge is not vertex; the cast yields null for a graph node that is
    // not a WorldNode.
    const RoadGraph::Vertex other =
        boost::source(edge, graph) == vertex ? boost::target(edge, graph) : boost::source(edge, graph);
    return dynamic_cast<WorldNode*>(graph[other]);
}

/// The primary roads at the vertex, in the order of its adjacency.
std::vector<WorldRoad*> roadsAt(const RoadGraph& graph, RoadGraph::Vertex vertex)
{
    std::vector<WorldRoad*> roads;
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::out_edges(vertex, graph)))
        roads.push_back(dynamic_cast<WorldRoad*>(graph[edge]));
    return roads;
}

/// Appends the cell's filaments but the road to orphans.
void collectFilaments(const WorldCell& cell, const RoadInterface* road, std::vector<RoadInterface*>& orphans)
{
    // Passing the road leaves out the road being deleted or split; passing null keeps every
    // filament.
    for (RoadInterface* filament : cell.getFilaments())
        if (filament != road)
            orphans.push_back(filament);
}
}

// World holds references, so the member copy still edits the caller's graphs and lists.
NetworkEditor::NetworkEditor(const World& world, EditingHost& host) : world(world), host(host)
{
}

WorldNode* NetworkEditor::createNode()
{
    // Only real junctions mark the document; preview junctions come from createPreviewNode and
    // leave the flag alone.
    WorldNode* node = addNode(false);
    host.setModified(true);
    return node;
}

WorldNode* NetworkEditor::createPreviewNode()
{
    return addNode(true);
}

WorldNode* NetworkEditor::addNode(bool preview)
{
    WorldNode* node = new WorldNode(&world.plotGraph, &world.roadGraph, host.getSceneManager());
    node->setPreview(preview);
    world.nodes.push_back(node);
    return node;
}

WorldRoad* NetworkEditor::addRoad(WorldNode* src, WorldNode* dst)
{
    WorldRoad* road = new WorldRoad(src, dst, &world.plotGraph, &world.roadGraph, host.getSceneManager());
    world.roads.push_back(road);
    return road;
}

void NetworkEditor::eraseRoad(WorldRoad* road)
{
    // The lookup runs before the host forgets the road, so an unknown road throws with nothing
    // changed.
    const auto found = std::find(world.roads.begin(), world.roads.end(), road);
    if (found == world.roads.end())
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "The road is not a road of the world",
                    "NetworkEditor::deleteRoad");
    host.forgetRoad(road);
    world.roads.erase(found);
    delete road;
}

WorldCell* NetworkEditor::addCell(const NodeList& cycle)
{
    // A new cell is displayed in the mode that matches the host's current view mode.
    WorldCell* cell = new WorldCell(&world.plotGraph, &world.roadGraph, cycle, cellDisplayMode(host.getViewMode()));
    world.cells.push_back(cell);
    return cell;
}

void NetworkEditor::removeCell(WorldCell* cell)
{
    // The host drops its references before delete would leave them dangling.
    host.forgetCell(cell);
    world.cells.erase(std::find(world.cells.begin(), world.cells.end(), cell));
    delete cell;
}

WorldRoad* NetworkEditor::createRoad(WorldNode* src, WorldNode* dst)
{
    host.setModified(true);
    // The flag is set before the checks, so a refused road still marks the document. The hasRoad
    // test keeps a second edge between the same two junctions out of the graph.
    if (!src || !dst || src == dst || src->isPreview() || dst->isPreview()
        || RoadGraph::hasRoad(world.roadGraph, src->getRoadGraphVertex(), dst->getRoadGraphVertex()))
        return nullptr;
    WorldRoad* road = addRoad(src, dst);

    NodeLists filaments;
    NodeLists cycles;
    // Only the cycles are used here; the filament lists are discarded.
    extractPrimitives(world.roadGraph, filaments, cycles);
    // No more cycles than cells means the road closed no new area (for example 3 cells and 3
    // cycles), so the road can only lie inside a cell or outside every cell.
    if (cycles.size() <= world.cells.size())
    {
        adoptFilament(road);
        return road;
    }
    // matchCells deletes the matched cycles from cycles, so makeCells receives only the new areas
    // together with the last cell that matched none.
    WorldCell* replaced = matchCells(cycles);
    makeCells(cycles, replaced);
    return road;
}

void NetworkEditor::makeCells(const NodeLists& cycles, WorldCell* replaced)
{
    if (cycles.size() == 1)
    {
        addCell(cycles.front());
        return;
    }
    // Counts other than one or two change no cell; the road stays, and it is not made a filament.
    if (cycles.size() != 2)
        return;
    // Two new cycles while every cell matched means the road split no existing cell, so both new
    // cells keep default parameters.
    if (!replaced)
    {
        addCell(cycles[0]);
        addCell(cycles[1]);
        return;
    }
    // The parameters and filaments are copied before removeCell deletes the cell. The filaments
    // are adopted only after both halves are in the list, so the rule can place each filament in
    // whichever half holds it.
    const CellGenParams params = replaced->getGenParams();
    std::vector<RoadInterface*> orphans;
    collectFilaments(*replaced, nullptr, orphans);
    removeCell(replaced);
    WorldCell* first = addCell(cycles[0]);
    WorldCell* second = addCell(cycles[1]);
    first->setGenParams(params);
    second->setGenParams(params);
    adoptFilaments(orphans);
}

// Every cell looks only at the cycles through its first junction: a match
// runs through all of the cell's junctions. Candidates are kept in cycle
// order, so the first match is the one a scan of all cycles would find.
WorldCell* NetworkEditor::matchCells(NodeLists& cycles) const
{
    // Maps each node to the indices of the cycles through it. The indices are pushed in ascending
    // order, so each candidate list keeps the cycle order.
    std::unordered_map<const NodeInterface*, std::vector<size_t>> through;
    for (size_t i = 0; i < cycles.size(); ++i)
        for (const NodeInterface* node : cycles[i])
            through[node].push_back(i);

    std::vector<bool> taken(cycles.size(), false);
    WorldCell* unmatched = nullptr;
    for (WorldCell* cell : world.cells)
    {
        // A cell with an empty cycle gets no candidates and counts as unmatched.
        const auto candidates = cell->getCycle().empty() ? through.end() : through.find(cell->getCycle().front());
        bool matched = false;
        if (candidates != through.end())
            for (size_t i : candidates->second)
                if (!taken[i] && cell->isSameCycle(cycles[i]))
                {
                    // taken stops two cells from claiming the same cycle.
                    taken[i] = matched = true;
                    break;
                }
        if (!matched)
            unmatched = cell;
    }

    // Untaken cycles are moved out in their original order; the moved-from entries go away with
    // the swap.
    NodeLists left;
    for (size_t i = 0; i < cycles.size(); ++i)
        if (!taken[i])
            left.push_back(std::move(cycles[i]));
    cycles.swap(left);
    return unmatched;
}

std::vector<WorldCell*> NetworkEditor::affectedCells(const WorldRoad* road) const
{
    // Dependants can include objects that are not cells; filtering over world.cells keeps only
    // cells and puts them in list order.
    const WorldObject::ObjectSet dependants = road->collectDependants();
    std::vector<WorldCell*> affected;
    for (WorldCell* cell : world.cells)
        if (dependants.count(cell) != 0)
            affected.push_back(cell);
    return affected;
}

void NetworkEditor::adoptFilament(RoadInterface* road)
{
    for (WorldCell* cell : world.cells)
    {
        // Only the first holding cell counts. If it already has the road, the method returns
        // without trying later cells, and a road that no cell holds stays unattached.
        if (!holdsAsFilament(*cell, road))
            continue;
        if (!contains(cell->getFilaments(), road))
            cell->addFilament(dynamic_cast<PrimaryRoadInterface*>(road));
        return;
    }
}

void NetworkEditor::adoptFilaments(const std::vector<RoadInterface*>& roads)
{
    for (RoadInterface* road : roads)
        adoptFilament(road);
}

void NetworkEditor::deleteRoad(WorldRoad* road)
{
    host.setModified(true);
    const std::vector<WorldCell*> affected = affectedCells(road);
    // When more than two cells depend on the road, nothing changes except the modified flag.
    if (affected.size() > 2)
        return;
    if (affected.size() == 2)
    {
        mergeCells(road, affected[0], affected[1]);
        return;
    }
    if (affected.empty())
    {
        eraseRoad(road);
        return;
    }
    WorldCell* cell = affected.front();
    if (contains(cell->getBoundaryRoads(), road))
    {
        // The area opens to the outside; its filaments go to a cell around
        // it, if there is one.
        std::vector<RoadInterface*> orphans;
        collectFilaments(*cell, road, orphans);
        removeCell(cell);
        eraseRoad(road);
        adoptFilaments(orphans);
        return;
    }
    // A dependent cell that the road does not bound holds the road as a filament, so the cell
    // drops it before the road is deleted.
    cell->removeFilament(road);
    eraseRoad(road);
}

void NetworkEditor::mergeCells(WorldRoad* road, WorldCell* first, WorldCell* second)
{
    // Orientation plays no part in which cell is larger.
    const CellGenParams params = std::abs(first->getArea()) > std::abs(second->getArea())
                                     ? first->getGenParams()
                                     : second->getGenParams();
    // The parameters and filaments are taken before removeCell deletes both cells.
    std::vector<RoadInterface*> orphans;
    collectFilaments(*first, road, orphans);
    collectFilaments(*second, road, orphans);
    removeCell(first);
    removeCell(second);
    eraseRoad(road);

    NodeLists filaments;
    NodeLists cycles;
    // With the road gone, the union of the two areas appears as a cycle that no remaining cell
    // matches. The first leftover cycle becomes the merged cell, and with none left no cell is
    // made.
    extractPrimitives(world.roadGraph, filaments, cycles);
    matchCells(cycles);
    if (!cycles.empty())
        addCell(cycles.front())->setGenParams(params);
    adoptFilaments(orphans);
}

void NetworkEditor::splitRoad(WorldNode* node, WorldRoad* road)
{
    host.setModified(true);
    WorldNode* source = static_cast<WorldNode*>(road->getSrcNode());
    WorldNode* target = static_cast<WorldNode*>(road->getDstNode());
    // Checked before anything changes: the two new roads must be possible.
    if (!node || node->isPreview() || node == source || node == target
        || RoadGraph::hasRoad(world.roadGraph, source->getRoadGraphVertex(), node->getRoadGraphVertex())
        || RoadGraph::hasRoad(world.roadGraph, node->getRoadGraphVertex(), target->getRoadGraphVertex()))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "A road is split at a junction of the network that is not yet joined to its ends",
                    "NetworkEditor::splitRoad");

    // The dependants are computed from the road, so they must be gathered before the road is
    // erased; cycles[i] pairs with affected[i].
    const std::vector<WorldCell*> affected = affectedCells(road);
    NodeLists cycles;
    std::vector<RoadInterface*> orphans;
    bool heldAsFilament = false;
    for (WorldCell* cell : affected)
    {
        cycles.push_back(cell->getCycle());
        heldAsFilament = heldAsFilament || contains(cell->getFilaments(), road);
        collectFilaments(*cell, road, orphans);
        cell->reset();
    }
    // The parameters are copied out before eraseRoad deletes the road.
    const RoadGenParams params = road->getGenParams();
    eraseRoad(road);
    WorldRoad* first = addRoad(source, node);
    WorldRoad* second = addRoad(node, target);
    first->setGenParams(params);
    second->setGenParams(params);

    for (size_t i = 0; i < affected.size(); ++i)
    {
        // A cell whose cycle does not have the two ends as neighbours keeps its cycle unchanged;
        // such a cell held the road only as a filament.
        insertBetween(cycles[i], source, target, node);
        affected[i]->setCycle(cycles[i]);
    }
    if (heldAsFilament)
        orphans.insert(orphans.end(), {first, second});
    adoptFilaments(orphans);
}

void NetworkEditor::deleteNode(WorldNode* node)
{
    if (!node->isPreview())
        host.setModified(true);
    const RoadGraph::Vertex vertex = node->getRoadGraphVertex();
    const std::vector<WorldRoad*> roads = roadsAt(world.roadGraph, vertex);

    WorldNode* e1 = nullptr;
    WorldNode* e2 = nullptr;
    RoadGenParams params;
    std::optional<Bequest> bequest;
    // Only a junction between exactly two roads is dissolved and its neighbours joined.
    if (roads.size() == 2)
    {
        auto edges = boost::out_edges(vertex, world.roadGraph);
        e1 = otherEnd(world.roadGraph, *edges.first, vertex);
        e2 = otherEnd(world.roadGraph, *++edges.first, vertex);
        // The longer road's parameters carry over; the second's on equal
        // lengths.
        params = roads[1]->getLengthSquared() < roads[0]->getLengthSquared() ? roads[0]->getGenParams()
                                                                             : roads[1]->getGenParams();
        // A cell the junction bounds alone goes with its first road; the
        // road joining the ends may close its area again.
        const std::vector<WorldCell*> bounded = affectedCells(roads[0]);
        // A bequest is made only when the first road bounds exactly one cell.
        if (bounded.size() == 1 && contains(bounded.front()->getBoundaryRoads(), roads[0]))
        {
            bequest = Bequest{bounded.front()->getGenParams(), {}};
            collectFilaments(*bounded.front(), nullptr, bequest->filaments);
        }
    }
    // Each deletion may be refused (more than two dependent cells), which the degree test below
    // detects.
    for (WorldRoad* road : roads)
        deleteRoad(road);
    // A road that more than two cells depend on stays, and so does its end.
    if (boost::out_degree(vertex, world.roadGraph) > 0)
        return;
    // This is reached only once every road of the junction is gone.
    if (e1 && e2)
    {
        WorldRoad* joined = joinEnds(e1, e2, params);
        if (joined && bequest)
            closeAgain(joined, *bequest);
    }

    host.forgetNode(node);
    world.nodes.erase(std::find(world.nodes.begin(), world.nodes.end(), node));
    delete node;
}

WorldRoad* NetworkEditor::joinEnds(WorldNode* e1, WorldNode* e2, const RoadGenParams& params)
{
    // createRoad brings the cells in step itself and returns null when the two ends are already
    // joined.
    WorldRoad* joined = createRoad(e1, e2);
    if (!joined)
        return nullptr;
    joined->setGenParams(params);
    // The road is built here so that snap can test its geometry.
    if (!joined->isValid())
    {
        joined->build();
        joined->setValid(true);
    }
    Vector2 end;
    WorldNode* near = nullptr;
    WorldRoad* met = nullptr;
    const SnapResult snapped = joined->snap(clearance, end, near, met);
    // A crossing road, or a junction other than the two ends within clearance, makes the road go;
    // deleteRoad then undoes any cells it closed.
    if (snapped == SNAP_ROAD || (snapped == SNAP_NODE && near != e1 && near != e2))
    {
        deleteRoad(joined);
        return nullptr;
    }
    return joined;
}

// As a merged cell carries a record on, so does the area closed again.
void NetworkEditor::closeAgain(WorldRoad* road, const Bequest& bequest)
{
    const std::vector<WorldCell*> bounded = affectedCells(road);
    // The bequest applies only when the new road bounds exactly one cell.
    if (bounded.size() != 1 || !contains(bounded.front()->getBoundaryRoads(), road))
        return;
    bounded.front()->setGenParams(bequest.params);
    adoptFilaments(bequest.filaments);
}
