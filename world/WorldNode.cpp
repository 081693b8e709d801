/*
 * Keeps a junction's engine objects and its two graph vertices alive together. The constructor
 * builds the scene node, marker and label first and adds the vertices only after that has worked;
 * the destructor takes the vertices out again and then destroys the engine objects. Each way of
 * moving the junction touches its roads differently: setPosition replots every road at it,
 * setPosition3D only invalidates them, setPosition2D puts the junction on the terrain through
 * setPosition, and moveTo puts it back if a road would cross another. The degree cached at each
 * road notice decides whether the marker shows.
 */
#include "world/WorldNode.h"

#include "roadnet/scene/CustomGroup.h"
#include "roadnet/scene/ExportDoc.h"
#include "roadnet/graph/TerrainQuery.h"
#include "world/MovableText.h"
#include "world/WorldRoad.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>
#include <limits>

// Shared by every junction; only the constructor advances it and only resetNameCounter sets it
// back.
int WorldNode::nameCounter = 0;

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

/// A junction's name is this followed by its number.
const std::string namePrefix = "node";

bool isFinite(const Vector3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Throws before anything is changed, so a caller that catches it still has the old position.
void requireFinite(const Vector3& p, const char* source)
{
    if (!isFinite(p))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "A junction cannot stand at a point that is not finite",
                    source);
}
}

WorldNode::WorldNode(RoadGraph* plotGraph, RoadGraph* roadGraph, Ogre::SceneManager* sceneManager)
    : PrimaryNodeInterface(plotGraph),
      degree(0),
      roadGraph(roadGraph),
      junctionEntity(nullptr),
      marker(nullptr),
      label(nullptr),
      sceneManager(sceneManager),
      name(namePrefix + Ogre::StringConverter::toString(nameCounter)),
      selected(false),
      preview(false),
      roadVertex(RoadGraph::null_vertex())
{
    // Incremented before the engine objects are made, so a construction that throws still uses up
    // its number.
    ++nameCounter;
    createEngineObjects();
    // The vertices come last: a junction that failed to make its engine
    // objects leaves no vertex behind pointing at it.
    roadVertex = boost::add_vertex(this, *roadGraph);
    vertex = boost::add_vertex(this, *plotGraph);
}

void WorldNode::createEngineObjects()
{
    // Any failure part way through destroys whatever was already made and rethrows;
    // destroyEngineObjects copes with the pointers that are still null.
    try
    {
        sceneNode = sceneManager->getRootSceneNode()->createChildSceneNode(name);
        marker = sceneManager->createEntity(name + "Mesh", "node.mesh");
        marker->setMaterialName("tz/Default");
        // The label shows only the number, so "node7" gets the caption "7".
        const std::string number = name.substr(namePrefix.size());
        label = OGRE_NEW Ogre::MovableText("Label" + name, number, "DejaVuSans", 1.0f, Ogre::ColourValue::White);
        label->setCharacterHeight(24.0f);
        label->setTextAlignment(Ogre::MovableText::Centre, Ogre::MovableText::Above);
        label->setAdditionalHeight(16.0f);
        sceneNode->attachObject(marker);
        sceneNode->attachObject(label);
    }
    catch (...)
    {
        destroyEngineObjects();
        throw;
    }
}

WorldNode::~WorldNode()
{
    // Each vertex loses its edges before it is removed, first in the road graph, then in the plot
    // graph; the engine objects go last.
    boost::clear_vertex(roadVertex, *roadGraph);
    boost::remove_vertex(roadVertex, *roadGraph);
    boost::clear_vertex(vertex, *graph);
    boost::remove_vertex(vertex, *graph);
    destroyEngineObjects();
}

void WorldNode::destroyEngineObjects()
{
    if (marker)
        sceneManager->destroyEntity(marker);
    marker = nullptr;
    OGRE_DELETE label;
    label = nullptr;
    destroyJunctionMesh();
    if (sceneNode)
        sceneManager->destroySceneNode(name);
    sceneNode = nullptr;
}

void WorldNode::destroyJunctionMesh()
{
    // By name as well: a build that failed after making them left no pointer.
    if (junctionEntity)
        sceneManager->destroyEntity(junctionEntity);
    else if (sceneManager->hasEntity(entityName()))
        sceneManager->destroyEntity(entityName());
    junctionEntity = nullptr;
    // The junction surface mesh is removed from the custom resource group, so a later junction
    // build under the same name can create it again.
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(meshName(), customGroup))
        meshes.remove(meshName(), customGroup);
}

Vector3 WorldNode::getPosition3D() const
{
    return sceneNode->getPosition();
}

Vector2 WorldNode::getPosition2D() const
{
    const Vector3& p = sceneNode->getPosition();
    return Vector2(p.x, p.z);
}

void WorldNode::setPosition3D(Real x, Real y, Real z)
{
    setPosition3D(Vector3(x, y, z));
}

void WorldNode::setPosition3D(const Vector3& position)
{
    requireFinite(position, "WorldNode::setPosition3D");
    sceneNode->setPosition(position);
    // Invalidating the junction also invalidates its roads, but none of them is replotted here.
    invalidate();
}

void WorldNode::setPosition(Real x, Real y, Real z)
{
    setPosition(Vector3(x, y, z));
}

void WorldNode::setPosition(const Vector3& position)
{
    requireFinite(position, "WorldNode::setPosition");
    sceneNode->setPosition(position);
    // Replotting a road removes and adds edges at this vertex: walk a copy.
    std::vector<RoadInterface*> roads;
    // The roads are gathered from the out-edges of the plot-graph vertex before any of them is
    // replotted.
    for (const RoadGraph::Edge& e : boost::make_iterator_range(boost::out_edges(vertex, *graph)))
        roads.push_back((*graph)[e]);
    for (RoadInterface* road : roads)
        if (road)
            road->onMoveNode();
}

// Returns false before moving anything for a non-finite x or z, when there is no terrain query,
// off the terrain, or for a non-finite height. Otherwise y is the height plus heightAboveTerrain,
// so ground at 30 puts the junction at 30 + heightAboveTerrain.
bool WorldNode::setPosition2D(Real x, Real z)
{
    TerrainQuery* terrain = TerrainQuery::get();
    Real height;
    if (!std::isfinite(x) || !std::isfinite(z) || !terrain || !terrain->getTerrainHeight(x, height, z)
        || !std::isfinite(height))
        return false;
    setPosition(x, height + heightAboveTerrain, z);
    return true;
}

bool WorldNode::setPosition2D(const Vector2& pos)
{
    return setPosition2D(pos.x, pos.y);
}

bool WorldNode::moveTo(const Vector2& p)
{
    const Vector3 before = getPosition3D();
    // The result is ignored: off the terrain the junction stays put and still passes the crossing
    // test, and callers compare positions themselves.
    setPosition2D(p);
    if (!hasIntersectingRoad())
        return true;
    // Going back through setPosition replots the roads to where they were before the move.
    setPosition(before);
    return false;
}

bool WorldNode::hasIntersectingRoad() const
{
    for (WorldRoad* road : getWorldRoads())
        if (road->hasIntersection())
            return true;
    return false;
}

std::vector<WorldRoad*> WorldNode::getWorldRoads() const
{
    std::vector<WorldRoad*> roads;
    for (const RoadGraph::Edge& e : boost::make_iterator_range(boost::out_edges(vertex, *graph)))
        if (WorldRoad* road = dynamic_cast<WorldRoad*>((*graph)[e]))
            roads.push_back(road);
    return roads;
}

void WorldNode::onAddRoad()
{
    // The count comes from the plot graph's out-degree after the change, and the marker's
    // visibility depends on it.
    degree = static_cast<unsigned>(boost::out_degree(vertex, *graph));
    invalidate();
}

void WorldNode::onRemoveRoad()
{
    degree = static_cast<unsigned>(boost::out_degree(vertex, *graph));
    invalidate();
}

void WorldNode::invalidate()
{
    WorldObject::invalidate();
    for (WorldRoad* road : getWorldRoads())
        road->invalidate();
}

std::pair<Vector3, Vector3> WorldNode::getJunctionCorners(RoadGraph::Edge road)
{
    const CornerMap::const_iterator found = corners.find(road);
    if (found != corners.end())
        return found->second;
    const Vector3 p = getPosition3D();
    return std::make_pair(p, p);
}

const std::string& WorldNode::getLabel() const
{
    return label->getCaption();
}

void WorldNode::setLabel(const std::string& caption)
{
    label->setCaption(caption);
}

void WorldNode::setSelected(bool isSelected)
{
    selected = isSelected;
    showMarker(selected, "tz/Hilite/Red");
}

void WorldNode::setHighlighted(bool highlighted)
{
    // A selected junction ignores the highlight, so its red marker stays.
    if (selected)
        return;
    showMarker(highlighted, "tz/Hilite/Yellow");
}

void WorldNode::showMarker(bool lit, const char* litMaterial)
{
    marker->setMaterialName(lit ? litMaterial : "tz/Default");
    showMarkerIfBranching(lit);
}

void WorldNode::showMarkerIfBranching(bool shown)
{
    // A lone junction or a dead end always shows its marker when lit or
    // unlit; where roads meet the marker shows only while asked for.
    marker->setVisible(degree <= 1 || shown);
}

SnapResult WorldNode::snap(Real distance, Vector2& pos, WorldNode*& node, WorldRoad*& road)
{
    const Vector2 p = getPosition2D();
    // The search compares squared distances: a distance of 5 gives a limit of 25, so a junction 4
    // away (16) is close enough.
    const Real limit = distance * distance;
    Real best = std::numeric_limits<Real>::max();
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(*roadGraph)))
    {
        if (v == roadVertex)
            continue;
        WorldNode* other = dynamic_cast<WorldNode*>((*roadGraph)[v]);
        if (!other)
            continue;
        const Vector2 q = other->getPosition2D();
        const Real e = q.squaredDistance(p);
        // The comparisons are strict, so a junction exactly at the limit is not taken, and of
        // equally near junctions the first found in vertex order wins.
        if (e < limit && e < best)
        {
            best = e;
            node = other;
            pos = q;
        }
    }
    // A nearby junction always wins over a road, even when the road is closer.
    if (best < std::numeric_limits<Real>::max())
        return SNAP_NODE;

    Vector2 point;
    RoadGraph::Edge met;
    if (!RoadGraph::snapToRoad(*graph, vertex, distance, point, met))
        return SNAP_FREE;
    pos = point;
    // road is null when the edge found holds no WorldRoad.
    road = dynamic_cast<WorldRoad*>((*graph)[met]);
    return SNAP_ROAD;
}

void WorldNode::exportMesh(ExportDoc* doc)
{
    // A junction whose corners produced no fan has no entity, and nothing is exported for it.
    if (junctionEntity)
        doc->addSceneNodeMesh(sceneNode, junctionEntity->getMesh());
}
