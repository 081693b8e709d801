/*
 * Keeps a city cell's boundary and its own road graph. setCycle checks a cycle of primary
 * junctions and looks up the road-graph road joining each junction to the next. The cell registers
 * as a dependant of every boundary or filament road that is a scene object. Leaving a road goes
 * through holds(), so a road in both lists, or listed twice, keeps the cell as a dependant until
 * its last entry is gone. createNode and createRoad fill the cell's graph, and clearRoadNetwork
 * empties it; changes to the boundary, filaments or parameters call invalidate, which also drops
 * the filed bands that isInside prefers.
 */
#include "roadnet/cell/WorldCell.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/graph/PrimaryNodeInterface.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/SimpleNode.h"
#include "roadnet/graph/SimpleRoad.h"
#include "roadnet/memory/ReadAhead.h"
#include "roadnet/scene/GeometryArena.h"
#include "roadnet/scene/SceneHost.h"
#include "roadnet/scene/SpareMeshBuffers.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

CellGenParams WorldCell::defaultGenParams = CellGenParams::preset(CellGenParams::MANHATTAN);
int WorldCell::nameCounter = 0;

namespace
{
/// The scene object of a primary road, through which the cell registers as
/// its dependant; null for any other road.
WorldObject* sceneObjectOf(RoadInterface* road)
{
    // Gives null for a null road, for a road that is not primary, and for a primary road that is
    // not a scene object.
    return dynamic_cast<WorldObject*>(dynamic_cast<PrimaryRoadInterface*>(road));
}

bool contains(const std::vector<RoadInterface*>& list, const RoadInterface* road)
{
    return std::find(list.begin(), list.end(), road) != list.end();
}

Ogre::SceneManager& installedScene()
{
    // Checked before anything is named or created, so a throw here leaves the name counter
    // unchanged.
    Ogre::SceneManager* scene = SceneHost::get();
    if (!scene)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "No scene installed for the cell",
                    "WorldCell::WorldCell");
    return *scene;
}
} // namespace

const CellGenParams& WorldCell::presetGenParams(unsigned index)
{
    return CellGenParams::preset(index);
}

CellGenParams WorldCell::getDefaultGenParams()
{
    return defaultGenParams;
}

void WorldCell::setDefaultGenParams(const CellGenParams& params)
{
    defaultGenParams = params;
}

void WorldCell::resetNameCounter()
{
    nameCounter = 0;
}

WorldCell::WorldCell(RoadGraph* plotGraph, RoadGraph* roadGraph,
                     const std::vector<NodeInterface*>& cycle, int displayMode)
    : displayMode(displayMode), plotGraph(plotGraph), roadGraph(roadGraph), genParams(defaultGenParams)
{
    Ogre::SceneManager& scene = installedScene();
    // Post-increment: with the counter at 4 this cell is "cell4" and the next one is "cell5".
    name = "cell" + std::to_string(nameCounter++);
    sceneNode = scene.getRootSceneNode()->createChildSceneNode(name, Ogre::Vector3::ZERO,
                                                              Ogre::Quaternion::IDENTITY);
    // The constructor has not finished, so the destructor will not run if this throws. Roads
    // registered before a missing edge must be left and the scene node destroyed here before
    // rethrowing.
    try
    {
        setCycle(cycle);
    }
    catch (...)
    {
        clearBoundary();
        scene.destroySceneNode(sceneNode);
        throw;
    }
}

WorldCell::~WorldCell()
{
    // Leaving the roads comes first. Then come the grown network, blocks, scene objects and
    // buffers, and only then the scene node that the entities hang from.
    clearBoundary();
    clearFilaments();
    clearRoadNetwork();
    deleteBlocks();
    destroySceneObjects();
    releaseMeshBuffers();
    sceneNode->detachAllObjects();
    sceneNode->getCreator()->destroySceneNode(sceneNode->getName());
}

void WorldCell::setHighlighted(bool highlighted)
{
    for (RoadInterface* road : boundaryRoads)
        if (WorldObject* object = sceneObjectOf(road))
            object->setHighlighted(highlighted);
}

void WorldCell::setSelected(bool selected)
{
    for (RoadInterface* road : boundaryRoads)
        if (WorldObject* object = sceneObjectOf(road))
            object->setSelected(selected);
}

void WorldCell::setGenParams(const CellGenParams& params)
{
    genParams = params;
    invalidate();
}

std::string WorldCell::cycleProblem(const std::vector<NodeInterface*>& candidate)
{
    // An empty cycle is accepted, and setCycle then stores it with no boundary roads.
    if (candidate.empty())
        return std::string();
    if (candidate.size() < 3)
        return "it has fewer than three junctions";
    for (size_t i = 0; i < candidate.size(); ++i)
    {
        // The cast also yields null for a null entry, so a null junction is refused here.
        if (!dynamic_cast<PrimaryNodeInterface*>(candidate[i]))
            return "it holds a node that is not a primary junction";
        // Compares each junction with all earlier ones only, so the check costs quadratic time in
        // the cycle length.
        if (std::find(candidate.begin(), candidate.begin() + i, candidate[i]) != candidate.begin() + i)
            return "it passes a junction twice";
    }
    return std::string();
}

void WorldCell::setCycle(const std::vector<NodeInterface*>& newCycle)
{
    // The network may hold the old boundary roads installed, so it is emptied before they are
    // left.
    clearRoadNetwork();
    clearBoundary();
    const std::string problem = cycleProblem(newCycle);
    if (!problem.empty())
    {
        log("Cell " + name + ": cycle refused: " + problem + ".");
        // A refused cycle leaves nothing behind. clearBoundary has already invalidated the cell.
        cycle.clear();
        return;
    }
    cycle = newCycle;
    const size_t n = cycle.size();
    for (size_t i = 0; i < n; ++i)
    {
        const auto* from = static_cast<const PrimaryNodeInterface*>(cycle[i]);
        // The modulo closes the ring. For n = 4, the step i = 3 joins cycle[3] back to cycle[0],
        // so there are as many boundary roads as junctions.
        const auto* to = static_cast<const PrimaryNodeInterface*>(cycle[(i + 1) % n]);
        const RoadGraph::Edge edge =
            RoadGraph::getRoad(*roadGraph, from->getRoadGraphVertex(), to->getRoadGraphVertex());
        RoadInterface* road = (*roadGraph)[edge];
        boundaryRoads.push_back(road);
        registerWith(road);
    }
    invalidate();
}

bool WorldCell::isBoundaryNode(NodeInterface* node) const
{
    return std::find(cycle.begin(), cycle.end(), node) != cycle.end();
}

bool WorldCell::isSameCycle(const std::vector<NodeInterface*>& other) const
{
    const size_t n = cycle.size();
    if (other.size() != n || other.empty())
        return false;
    // Only other[0] is searched for. The remaining junctions are compared by position from there.
    const auto start = std::find(cycle.begin(), cycle.end(), other[0]);
    if (start == cycle.end())
        return false;
    const size_t i = size_t(start - cycle.begin());
    bool forward = true;
    bool backward = true;
    for (size_t k = 1; k < n; ++k)
    {
        forward = forward && other[k] == cycle[(i + k) % n];
        // Walks backwards from the same start. With cycle A B C D and other C B A D, i = 2 and the
        // backward indices 1, 0, 3 match, so the result is true.
        backward = backward && other[k] == cycle[(i + n - k) % n];
    }
    return forward || backward;
}

void WorldCell::invalidate()
{
    boundaryBands.clear();
    WorldObject::invalidate();
}

bool WorldCell::isInside(const Ogre::Vector2& p) const
{
    // The filed bands give the answer while the cell stays valid. Otherwise every boundary road's
    // crossing parity is XORed, which gives the even-odd count.
    if (boundaryBands.isFiled())
        return boundaryBands.parity(p);
    bool inside = false;
    for (RoadInterface* road : boundaryRoads)
        inside ^= road->rayCrossingParity(p);
    return inside;
}

std::vector<Ogre::Vector2> WorldCell::getPolygon() const
{
    std::vector<Ogre::Vector2> polygon;
    polygon.reserve(cycle.size());
    for (const NodeInterface* node : cycle)
        polygon.push_back(node->getPosition2D());
    return polygon;
}

Ogre::Real WorldCell::getArea() const
{
    return polygonArea(getPolygon());
}

void WorldCell::addFilament(PrimaryRoadInterface* road)
{
    filaments.push_back(road);
    registerWith(road);
    invalidate();
}

void WorldCell::removeFilament(PrimaryRoadInterface* road)
{
    const auto found = std::find(filaments.begin(), filaments.end(), road);
    if (found != filaments.end())
    {
        // The network may hold the road installed, and the road may go next.
        clearRoadNetwork();
        filaments.erase(found);
        unregisterFrom(road);
    }
    invalidate();
}

void WorldCell::clearFilaments()
{
    std::vector<RoadInterface*> left;
    // Swapped out before unregistering. If the list still held the roads, holds() would find them
    // and no road would be left.
    left.swap(filaments);
    for (RoadInterface* road : left)
        unregisterFrom(road);
    invalidate();
}

void WorldCell::clearBoundary()
{
    std::vector<RoadInterface*> left;
    left.swap(boundaryRoads);
    for (RoadInterface* road : left)
        unregisterFrom(road);
    invalidate();
}

void WorldCell::reset()
{
    clearBoundary();
    clearFilaments();
    clearRoadNetwork();
    destroySceneObjects();
    releaseMeshBuffers();
}

void WorldCell::releaseMeshBuffers()
{
    // installed() is asked again for each buffer. Without a spare store the buffers are replaced
    // by empty ones, which frees them.
    for (MeshBuffers* buffers : {&roadsBuffers, &buildingsBuffers})
        if (SpareMeshBuffers* spare = SpareMeshBuffers::installed())
            spare->keep(*buffers);
        else
            *buffers = MeshBuffers();
}

void WorldCell::registerWith(RoadInterface* road)
{
    if (WorldObject* object = sceneObjectOf(road))
        object->addDependant(this);
}

void WorldCell::unregisterFrom(RoadInterface* road)
{
    // A road still in either list keeps the cell as a dependant.
    if (holds(road))
        return;
    if (WorldObject* object = sceneObjectOf(road))
        object->removeDependant(this);
}

bool WorldCell::holds(const RoadInterface* road) const
{
    return contains(boundaryRoads, road) || contains(filaments, road);
}

void WorldCell::log(const std::string& message) const
{
    Ogre::LogManager::getSingleton().logMessage(message);
}

SimpleNode* WorldCell::ownNode(NodeInterface* node)
{
    return static_cast<SimpleNode*>(node);
}

SimpleRoad* WorldCell::ownRoad(RoadInterface* road)
{
    // Any road of the graph that is not primary is taken to be a grown SimpleRoad.
    return road == nullptr || road->asPrimary() ? nullptr : static_cast<SimpleRoad*>(road);
}

SimpleNode* WorldCell::createNode(const Ogre::Vector2& p)
{
    // Ground x maps to world x and ground y to world z, at height 0. setPosition2D then sets the
    // node's position from the ground point.
    SimpleNode* node = createNode(Ogre::Vector3(p.x, 0.0f, p.y));
    node->setPosition2D(p);
    return node;
}

SimpleNode* WorldCell::createNode(const Ogre::Vector3& p)
{
    SimpleNode* node = new SimpleNode(&graph, p);
    // The node is stored as the vertex's property and keeps the vertex's descriptor, which
    // createRoad and removeRoad use.
    node->vertex = boost::add_vertex(node, graph);
    return node;
}

SimpleRoad* WorldCell::createRoad(NodeInterface* a, NodeInterface* b)
{
    RoadGraph::Edge edge;
    // addEdge fails when the two nodes are already joined, and then no road is made.
    if (!RoadGraph::addEdge(graph, a->vertex, b->vertex, edge))
        return nullptr;
    SimpleRoad* road = new SimpleRoad(a, b, edge);
    road->setWidth(genParams.roadWidth);
    graph[edge] = road;
    return road;
}

void WorldCell::removeRoad(RoadInterface* road)
{
    // The edge is found by its end nodes' vertices. Then the road object is deleted, so callers
    // must drop their pointer to it.
    RoadGraph::removeRoad(graph, road->getSrcNode()->vertex, road->getDstNode()->vertex);
    delete road;
}

std::vector<NodeInterface*> WorldCell::graphNodes() const
{
    std::vector<NodeInterface*> nodes;
    nodes.reserve(boost::num_vertices(graph));
    // Snapshots are taken so the deletions in clearRoadNetwork never walk the graph while its
    // objects are freed.
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(graph)))
        nodes.push_back(graph[v]);
    return nodes;
}

std::vector<RoadInterface*> WorldCell::graphRoads() const
{
    std::vector<RoadInterface*> roads;
    roads.reserve(boost::num_edges(graph));
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        roads.push_back(graph[edge]);
    return roads;
}

void WorldCell::clearRoadNetwork()
{
    // Roads go before nodes. ownRoad gives null for installed primary roads, and deleting null
    // does nothing, so those roads survive while every node is deleted.
    forEachReadAhead(graphRoads(), [](RoadInterface* road) { delete ownRoad(road); });
    forEachReadAhead(graphNodes(), [](NodeInterface* node) { delete node; });
    graph.clear();
}
