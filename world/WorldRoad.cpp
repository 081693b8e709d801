/*
 * Keeps a primary road's place in the road graph and the scene. The constructor joins the two
 * junctions with an edge, names the road, makes its scene node and plots it, and undoes all of
 * that if any step throws; the destructor takes the same things apart. Moving a junction or
 * changing the record goes through onMoveNode, which clears the valid flag, replots and
 * invalidates the dependants. build later turns the current plot into a mesh and entity named
 * after the road, while selection and highlighting only swap the entity's material.
 */
#include "world/WorldRoad.h"

#include "roadnet/scene/CustomGroup.h"
#include "roadnet/scene/ExportDoc.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/scene/MeshBuilder.h"
#include "world/WorldFrame.h"
#include "world/WorldNode.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

// Numbers road names; only the constructor raises it, and resetNameCounter sets it back to 0.
unsigned WorldRoad::nameCounter = 0;
// Each road made by the five-argument constructor copies this record into genParams, so a later
// change here leaves existing roads as they are.
RoadGenParams WorldRoad::defaultGenParams;

WorldRoad::WorldRoad(WorldNode* src, WorldNode* dst, RoadGraph* plotGraph, RoadGraph* roadGraph,
                     Ogre::SceneManager* sceneManager)
    : WorldRoad(src, dst, plotGraph, roadGraph, sceneManager, defaultGenParams)
{
}

WorldRoad::WorldRoad(WorldNode* src, WorldNode* dst, RoadGraph* plotGraph, RoadGraph* roadGraph,
                     Ogre::SceneManager* sceneManager, const RoadGenParams& params)
    : entity(nullptr),
      debugObject(nullptr),
      selected(false),
      preview(false),
      plottedLength(0.0f),
      cycleEdge(false),
      plotGraph(plotGraph),
      roadGraph(roadGraph),
      genParams(params),
      sceneManager(sceneManager),
      plotValues(PlotValues::from(genParams, 0.0f))
{
    // Checked before the edge is added, so a road refused here leaves the road graph untouched.
    if (!src || !dst || src == dst)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "A road needs two different junctions",
                    "WorldRoad::WorldRoad");
    if (!RoadGraph::addEdge(*roadGraph, src->getRoadGraphVertex(), dst->getRoadGraphVertex(), edge))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "The junctions are joined by a road already",
                    "WorldRoad::WorldRoad");
    (*roadGraph)[edge] = this;
    // With the counter at 4, for example, the road is road4 and its mesh and entity are road4Mesh
    // and road4Entity.
    name = "road" + Ogre::StringConverter::toString(nameCounter++);
    try
    {
        // The node is named after the road, so the destructor and the failure path can destroy it
        // by name.
        sceneNode = sceneManager->getRootSceneNode()->createChildSceneNode(name);
        plot();
    }
    catch (...)
    {
        // Plot points, debug lines, the node and finally the edge are taken back before the
        // exception goes on to the caller.
        clearPlot();
        destroyDebug();
        if (sceneNode)
            sceneManager->destroySceneNode(name);
        boost::remove_edge(edge, *roadGraph);
        throw;
    }
}

WorldRoad::~WorldRoad()
{
    // The plot goes first, while the edge still leads to the junctions that its segments join.
    clearPlot();
    RoadGraph::removeEdge(*roadGraph, edge);
    destroyDebug();
    destroyMesh();
    sceneManager->destroySceneNode(name);
}

void WorldRoad::invalidate()
{
    // plot does nothing on a valid road, so this is what lets the next plot run.
    valid = false;
}

NodeInterface* WorldRoad::getSrcNode() const
{
    // The junctions are found through the edge, not through pointers kept in the road.
    return (*roadGraph)[boost::source(edge, *roadGraph)];
}

NodeInterface* WorldRoad::getDstNode() const
{
    return (*roadGraph)[boost::target(edge, *roadGraph)];
}

WorldNode* WorldRoad::getSrcWorldNode() const
{
    return static_cast<WorldNode*>(getSrcNode());
}

WorldNode* WorldRoad::getDstWorldNode() const
{
    return static_cast<WorldNode*>(getDstNode());
}

void WorldRoad::appendGroundLine(std::vector<Ogre::Vector2>& line) const
{
    for (const Ogre::Vector3& p : plotPoints)
        line.push_back(toGround(p));
}

Ogre::Real WorldRoad::getWidth() const
{
    // A NaN or infinite width, for example, draws at the width of a default-built record.
    return std::isfinite(genParams.roadWidth) ? genParams.roadWidth : RoadGenParams().roadWidth;
}

Ogre::Real WorldRoad::getLengthSquared() const
{
    // Straight ground distance between the ends, so a winding plot counts the same as a straight
    // one.
    return getSrcNode()->getPosition2D().squaredDistance(getDstNode()->getPosition2D());
}

void WorldRoad::onMoveNode()
{
    // Cleared first, because plot leaves a valid road as it is.
    invalidate();
    plot();
    for (WorldObject* dependant : dependants)
        dependant->invalidate();
    // The frame may not exist, and in that case no flag is set.
    WorldFrame* frame = WorldFrame::getSingletonPtr();
    if (frame && !preview)
        frame->setModified(true);
}

Ogre::Vector3 WorldRoad::getMidPoint() const
{
    return spline.interpolate(0.5f);
}

void WorldRoad::setGenParams(const RoadGenParams& params)
{
    genParams = params;
    onMoveNode();
}

RoadGenParams WorldRoad::getDefaultGenParams()
{
    return defaultGenParams;
}

void WorldRoad::setDefaultGenParams(const RoadGenParams& params)
{
    defaultGenParams = params;
}

void WorldRoad::build()
{
    // The mesh and entity names are fixed for each road, so the old ones must go before new ones
    // can be made under the same names.
    destroyMesh();
    createGeometry();
    const Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().getByName(selected ? "tz/Hilite/RedRoad" : "tz/Road");
    MeshBuilder builder(meshName(), customGroup, this);
    builder.addGeometry(material.get(), &surfaceVertices, &surfaceIndices);
    builder.build();
    // Emptied only after builder.build(), which is given pointers to these lists.
    surfaceVertices.clear();
    surfaceIndices.clear();
    entity = sceneNode->getCreator()->createEntity(entityName(), meshName(), customGroup);
    sceneNode->attachObject(entity);
}

void WorldRoad::destroyMesh()
{
    // By name as well: a build that failed after making them left no pointer.
    if (entity)
        sceneManager->destroyEntity(entity);
    else if (sceneManager->hasEntity(entityName()))
        sceneManager->destroyEntity(entityName());
    entity = nullptr;
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(meshName(), customGroup))
        meshes.remove(meshName(), customGroup);
}

void WorldRoad::setSelected(bool isSelected)
{
    selected = isSelected;
    // Before the first build there is no entity; the flag still picks the material for the next
    // build.
    if (entity)
        entity->setMaterialName(selected ? "tz/Hilite/RedRoad" : "tz/Road");
}

void WorldRoad::setHighlighted(bool highlighted)
{
    // A selected road stays red whatever the highlight.
    if (selected || !entity)
        return;
    entity->setMaterialName(highlighted ? "tz/Hilite/YellowRoad" : "tz/Road");
}

void WorldRoad::exportMesh(ExportDoc* doc)
{
    if (entity)
        doc->addMesh(entity->getMesh());
}
