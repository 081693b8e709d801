// The generation steps of a cell and the scene objects made from them.
#include "roadnet/cell/WorldCell.h"

#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/graph/JunctionReader.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/SimpleNode.h"
#include "roadnet/graph/SimpleRoad.h"
#include "roadnet/memory/ReadAhead.h"
#include "roadnet/scene/CustomGroup.h"
#include "roadnet/scene/ExportDoc.h"
#include "roadnet/scene/MaterialSet.h"
#include "roadnet/scene/MeshBuilder.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreManualObject.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace
{
/// The first material of a category; null when there is no material set or
/// the category is empty (the mesh then shows the engine's default).
const Ogre::Material* firstMaterial(const std::string& category)
{
    // Without a MaterialSet singleton there is nothing to pick from.
    MaterialSet* materials = MaterialSet::getSingletonPtr();
    if (!materials)
        return nullptr;
    const MaterialSet::MaterialList& list = materials->getCategory(category);
    return list.empty() ? nullptr : list.front();
}
} // namespace

// A mode of 1 or more regenerates roads, and 2 or more also regenerates blocks; neither rebuilds
// meshes, which build does.
void WorldCell::updateRoads()
{
    if (displayMode > 0)
        generateRoads();
}

void WorldCell::updateBlocks()
{
    if (displayMode > 1)
        generateBlocks();
}

void WorldCell::generateRoads()
{
    // The generator is reseeded from genParams.seed on every call, so the same parameters regrow
    // the same roads. Road geometry is built only after every junction's corners are set.
    CellRandom random(genParams.seed);
    clearRoadNetwork();
    fileBoundary();
    installRoads();
    growRoads(random);
    computeCorners();
    // Only roads that ownRoad accepts get geometry; the installed primary roads are skipped.
    forEachReadAhead(graphRoads(), [](RoadInterface* road) {
        if (SimpleRoad* own = ownRoad(road))
            own->buildGeometry();
    });
}

void WorldCell::computeCorners()
{
    const JunctionReader junctions(graph);
    for (std::size_t j = 0; j < junctions.size(); ++j)
        ownNode(junctions.node(j))->computeCorners(junctions.corners(j), junctions.hasPrimaryRoad(j));
}

void WorldCell::fileBoundary()
{
    // The bands are rebuilt from scratch: each boundary road's ground line becomes consecutive
    // edges, and all of them are filed once at the end.
    boundaryBands.clear();
    std::vector<Ogre::Vector2> line;
    for (const RoadInterface* road : boundaryRoads)
    {
        line.clear();
        road->appendGroundLine(line);
        for (size_t i = 1; i < line.size(); ++i)
            boundaryBands.addEdge(line[i - 1], line[i]);
    }
    boundaryBands.file();
}

void WorldCell::installRoads()
{
    // One map serves every road, so a plot node shared by two roads becomes a single cell node.
    // Any road that is not primary throws.
    InstallMap map;
    for (const std::vector<RoadInterface*>* list : {&boundaryRoads, &filaments})
    {
        for (RoadInterface* road : *list)
        {
            auto* primary = dynamic_cast<PrimaryRoadInterface*>(road);
            if (!primary)
                OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Road is not a primary road",
                            "WorldCell::installRoad");
            installRoad(primary, map);
        }
    }
}

void WorldCell::installRoad(PrimaryRoadInterface* road, InstallMap& map)
{
    for (const RoadGraph::Edge& segment : road->getSegments())
    {
        SimpleNode* source = installedNode((*plotGraph)[boost::source(segment, *plotGraph)], map);
        SimpleNode* target = installedNode((*plotGraph)[boost::target(segment, *plotGraph)], map);
        RoadGraph::Edge edge;
        // An edge that cannot be added throws instead of leaving the road half installed.
        if (!RoadGraph::addEdge(graph, source->vertex, target->vertex, edge))
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Road not Installed",
                        "WorldCell::installRoad");
        graph[edge] = road;
    }
}

SimpleNode* WorldCell::installedNode(const NodeInterface* node, InstallMap& map)
{
    const auto found = map.find(node);
    if (found != map.end())
        return found->second;
    SimpleNode* installed = createNode(node->getPosition3D());
    map.emplace(node, installed);
    return installed;
}

void WorldCell::build()
{
    // The debug object is built before the buildings mesh because buildBuildingsMesh deletes the
    // blocks that drawBlocksDebug draws.
    destroySceneObjects();
    if (displayMode >= 1)
        buildRoadMesh();
    if (genParams.debug)
        buildDebugObject();
    if (displayMode >= 2)
        buildBuildingsMesh();
}

void WorldCell::buildDebugObject()
{
    debugObject = new Ogre::ManualObject(name + "Debug");
    CellBudget budget(name, CellBudget::Serves::DEBUG_DRAWING);
    NodeLists faces;
    std::vector<RoadList> faceRoads;
    // The faces are extracted again here, with debugObject passed in, under a budget that serves
    // only debug drawing.
    extractCycles(graph, faces, debugObject, passLimit(graph), &faceRoads, &budget.crossingMeter());
    drawInsetDebug(faces, faceRoads, budget);
    drawBlocksDebug();
    sceneNode->attachObject(debugObject);
}

void WorldCell::buildRoadMesh()
{
    // The old entity and mesh go first so the builder can reuse the mesh name.
    destroyMesh(roadsEntity, name + "Roads");
    const Ogre::Material* road = firstMaterial("road");
    const Ogre::Material* junction = firstMaterial("junction");
    MeshBuilder builder(name + "Roads", customGroup, this, &roadsBuffers);
    // Every node adds junction geometry, but only roads that ownRoad accepts add road geometry.
    forEachReadAhead(graphNodes(), [&](NodeInterface* node) { ownNode(node)->addToMesh(builder, junction); });
    forEachReadAhead(graphRoads(), [&](RoadInterface* edgeRoad) {
        if (SimpleRoad* secondary = ownRoad(edgeRoad))
            secondary->addToMesh(builder, road);
    });
    builder.build();
    roadsEntity = attachMesh(name + "RoadsEnt", name + "Roads");
}

Ogre::Entity* WorldCell::attachMesh(const std::string& entityName, const std::string& meshName)
{
    Ogre::Entity* entity = sceneNode->getCreator()->createEntity(entityName, meshName, customGroup);
    sceneNode->attachObject(entity);
    return entity;
}

void WorldCell::destroySceneObjects()
{
    sceneNode->detachAllObjects();
    delete debugObject;
    debugObject = nullptr;
    destroyMesh(roadsEntity, name + "Roads");
    destroyMesh(buildingsEntity, name + "Buildings");
}

// The mesh resource is removed from customGroup even when the entity pointer is already null.
void WorldCell::destroyMesh(Ogre::Entity*& entity, const std::string& meshName)
{
    if (entity)
    {
        if (entity->isAttached())
            entity->detachFromParent();
        sceneNode->getCreator()->destroyEntity(entity);
        entity = nullptr;
    }
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(meshName, customGroup))
        meshes.remove(meshName, customGroup);
}

void WorldCell::setDisplayMode(int mode)
{
    // Mode 0 hides both meshes, 1 shows roads only, and 2 or 3 show both. Any other value hides
    // and shows nothing but is still stored.
    switch (mode)
    {
    case 0:
        if (roadsEntity)
            roadsEntity->setVisible(false);
        if (buildingsEntity)
            buildingsEntity->setVisible(false);
        break;
    case 1:
        showRoads();
        if (buildingsEntity)
            buildingsEntity->setVisible(false);
        break;
    case 2:
    case 3:
        showRoads();
        showBuildings();
        break;
    default:
        break;
    }
    displayMode = mode;
}

void WorldCell::showRoads()
{
    if (roadsEntity)
    {
        roadsEntity->setVisible(true);
        return;
    }
    // With no road entity yet, the roads are generated and meshed on demand.
    generateRoads();
    buildRoadMesh();
}

void WorldCell::showBuildings()
{
    if (buildingsEntity)
    {
        buildingsEntity->setVisible(true);
        return;
    }
    // Blocks are generated from the current graph; in modes 2 and 3, showRoads has run just before
    // this.
    generateBlocks();
    buildBuildingsMesh();
}

void WorldCell::exportMesh(ExportDoc* doc)
{
    // Only meshes that exist are added, buildings before roads.
    if (buildingsEntity)
        doc->addMesh(buildingsEntity->getMesh());
    if (roadsEntity)
        doc->addMesh(roadsEntity->getMesh());
}
