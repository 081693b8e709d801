// Primary junctions and roads as scene objects: names, positions, snapping,
// moves refused where roads would cross, highlight and selection, builds
// that are repeated or fail halfway, export and destruction.
#include "tests/world/WorldTestScene.h"

#include "roadnet/scene/ExportDoc.h"
#include "world/MovableText.h"

#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace worldtest;
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

// Height of the flat terrain every test uses. Markers stand 12 units above it, as the first test
// checks.
const Real level = 100.0f;

// One sample per road, so the road runs straight between its ends. The snap and crossing tests
// depend on where that straight line lies.
RoadGenParams straightAhead()
{
    RoadGenParams params;
    params.numOfSamples = 1;
    return params;
}

// The material of the marker's first sub-entity, which is where selection and highlight show.
std::string markerMaterial(const WorldNode& node)
{
    return node.getMarker()->getSubEntity(0)->getMaterialName();
}

// Each test gets a fresh flat terrain and Network. The expected names node0 and road0 show that
// numbering starts again with each new scene.
class WorldNodeTest : public ::testing::Test
{
protected:
    FunctionTerrain flat{[](Real, Real) { return level; }};
    Network net{flat};
};

TEST_F(WorldNodeTest, TheFirstObjectsOfAFreshSceneAreNumberedFromZero)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1040, 1000);
    EXPECT_EQ(a->getName(), "node0");
    EXPECT_EQ(b->getName(), "node1");
    EXPECT_EQ(a->getMarker()->getName(), "node0Mesh");
    EXPECT_EQ(a->getLabelObject()->getName(), "Labelnode0");
    // A new junction's label is its number, and setLabel replaces it with any text.
    EXPECT_EQ(a->getLabel(), "0");
    EXPECT_EQ(markerMaterial(*a), "tz/Default");
    EXPECT_EQ(a->getSceneNode()->getName(), "node0");
    EXPECT_EQ(a->getPosition3D(), Vector3(1000, level + 12.0f, 1000));

    WorldRoad* road = net.road(a, b);
    EXPECT_EQ(road->getName(), "road0");
    // Road meshes and entities exist only after update builds them, under the custom resource
    // group.
    net.update();
    EXPECT_TRUE(net.scene->hasEntity("road0Entity"));
    EXPECT_TRUE(Ogre::MeshManager::getSingleton().resourceExists("road0Mesh", "custom"));
    a->setLabel("Harbour");
    EXPECT_EQ(a->getLabel(), "Harbour");
}

TEST_F(WorldNodeTest, PositionsOffTheTerrainOrNotFiniteAreRefused)
{
    WorldNode* node = net.node(1000, 1000);
    const Vector3 before = node->getPosition3D();
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    // -5 lies off the terrain, so setPosition2D returns false, and it does the same for NaN.
    EXPECT_FALSE(node->setPosition2D(-5, 1000));
    EXPECT_FALSE(node->setPosition2D(nan, 1000));
    // The 3D setters throw on non-finite input instead of returning false. Neither call moves the
    // junction.
    EXPECT_THROW(node->setPosition3D(1000, std::numeric_limits<Real>::infinity(), 1000), Ogre::Exception);
    EXPECT_THROW(node->setPosition(Vector3(nan, 0, 0)), Ogre::Exception);
    EXPECT_EQ(node->getPosition3D(), before);
    TerrainQuery::install(nullptr);
    // With no terrain query installed, setPosition2D refuses even a position that was valid
    // before.
    EXPECT_FALSE(node->setPosition2D(1000, 1000));
}

TEST_F(WorldNodeTest, AJunctionThatCannotMakeItsEngineObjectsLeavesNothingBehind)
{
    // An existing scene node named node0 makes the constructor's own node creation throw. Neither
    // graph may keep a vertex, and no marker entity may remain.
    net.scene->getRootSceneNode()->createChildSceneNode("node0");
    EXPECT_THROW(new WorldNode(&net.plotGraph, &net.roadGraph, net.scene), Ogre::Exception);
    EXPECT_EQ(boost::num_vertices(net.plotGraph), 0u);
    EXPECT_EQ(boost::num_vertices(net.roadGraph), 0u);
    EXPECT_FALSE(net.scene->hasEntity("node0Mesh"));
    // The next junction takes the next number.
    EXPECT_EQ(net.node(1000, 1000)->getName(), "node1");
}

TEST_F(WorldNodeTest, RoadsAreRefusedBetweenAJunctionAndItselfOrJunctionsAlreadyJoined)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1040, 1000);
    net.road(a, b);
    // A road from a junction to itself, and a second road between a and b in either direction,
    // both throw and leave one road and one edge.
    EXPECT_THROW(net.road(a, a), Ogre::Exception);
    EXPECT_THROW(net.road(b, a), Ogre::Exception);
    EXPECT_EQ(net.roads.size(), 1u);
    EXPECT_EQ(boost::num_edges(net.roadGraph), 1u);
    // The road graph's property on the road's edge points back to that road.
    EXPECT_EQ(net.roadGraph[net.roads[0]->getEdge()], net.roads[0]);
}

TEST_F(WorldNodeTest, SnapFindsTheNearestOtherJunctionStrictlyWithinTheDistance)
{
    WorldNode* placed = net.node(1000, 1000);
    WorldNode* first = net.node(1006, 1000);
    WorldNode* second = net.node(994, 1000);
    net.node(1000, 1010);
    Vector2 pos(-1, -1);
    WorldNode* node = nullptr;
    WorldRoad* road = nullptr;
    // Two at the same distance: the earlier in the graph wins.
    EXPECT_EQ(placed->snap(8.0f, pos, node, road), SNAP_NODE);
    // first and second are both 6 away and the third junction is 10 away. With a distance of 8,
    // first wins because it was added earlier.
    EXPECT_EQ(node, first);
    EXPECT_EQ(pos, first->getPosition2D());
    EXPECT_EQ(road, nullptr);
    // Exactly at the distance does not count; the junction itself never.
    node = nullptr;
    pos = Vector2(-1, -1);
    EXPECT_EQ(placed->snap(6.0f, pos, node, road), SNAP_FREE);
    EXPECT_EQ(node, nullptr);
    // On SNAP_FREE, neither pos nor node is written.
    EXPECT_EQ(pos, Vector2(-1, -1));
    // The nearest junction to second is placed, 6 away, which is beyond 1.
    EXPECT_EQ(second->snap(1.0f, pos, node, road), SNAP_FREE);
}

TEST_F(WorldNodeTest, SnapFallsBackToTheNearestPlottedRoad)
{
    WorldRoad* road = net.road(net.node(1000, 1000), net.node(1040, 1000), straightAhead());
    WorldNode* placed = net.node(1020, 1004);
    Vector2 pos;
    WorldNode* node = nullptr;
    WorldRoad* met = nullptr;
    // No junction lies within 5 of (1020, 1004): (1000, 1000) is about 20.4 away. So snap tries
    // roads. The straight road along y = 1000 is 4 away, and pos is set to the nearest point on
    // it, (1020, 1000).
    EXPECT_EQ(placed->snap(5.0f, pos, node, met), SNAP_ROAD);
    EXPECT_EQ(met, road);
    EXPECT_EQ(node, nullptr);
    EXPECT_NEAR(pos.x, 1020.0f, 1e-3f);
    EXPECT_NEAR(pos.y, 1000.0f, 1e-3f);
}

TEST_F(WorldNodeTest, AMoveThatWouldLetRoadsCrossIsUndone)
{
    WorldNode* south = net.node(2000, 985);
    WorldNode* north = net.node(2000, 3015);
    net.road(south, north, straightAhead());
    WorldNode* west = net.node(1000, 1500);
    WorldNode* east = net.node(1700, 1500);
    WorldRoad* road = net.road(west, east);
    const Vector3 before = east->getPosition3D();
    const std::vector<Vector3> plotted = road->getPlotPoints();

    // Moving east to (2600, 1500) would carry the west-east road across the road at x = 2000,
    // which runs from y 985 to 3015. The move returns false and restores the position and the
    // plotted points.
    EXPECT_FALSE(east->moveTo(Vector2(2600, 1500)));
    EXPECT_EQ(east->getPosition3D(), before);
    EXPECT_EQ(road->getPlotPoints(), plotted);
    EXPECT_FALSE(road->hasIntersection());

    // At (1800, 1600) the road stays clear of x = 2000. The move succeeds and the road's last
    // plotted point follows the junction.
    EXPECT_TRUE(east->moveTo(Vector2(1800, 1600)));
    EXPECT_EQ(east->getPosition2D(), Vector2(1800, 1600));
    EXPECT_EQ(road->getPlotPoints().back(), east->getPosition3D());
    // Off the terrain nothing moves, and the answer is the crossing test's.
    EXPECT_TRUE(east->moveTo(Vector2(-100, 1600)));
    // Here moveTo returns true although the junction stays at (1800, 1600).
    EXPECT_EQ(east->getPosition2D(), Vector2(1800, 1600));
}

TEST_F(WorldNodeTest, MovingAJunctionReplotsEveryRoadAtIt)
{
    WorldNode* centre = net.node(2000, 2000);
    std::vector<WorldRoad*> roads;
    for (const Vector2& end : {Vector2(3000, 2000), Vector2(2000, 3000), Vector2(1000, 2000), Vector2(2000, 1000)})
        roads.push_back(net.road(centre, net.node(end.x, end.y)));
    net.update();
    // All four roads start at centre. After the move their first plotted points equal its new
    // position, and both the roads and centre are invalid until the next build.
    EXPECT_TRUE(centre->setPosition2D(2100, 2100));
    for (WorldRoad* road : roads)
    {
        EXPECT_EQ(road->getPlotPoints().front(), centre->getPosition3D());
        EXPECT_FALSE(road->isValid());
    }
    EXPECT_FALSE(centre->isValid());
    // The degree stays cached at 4 from the last update.
    EXPECT_EQ(centre->getCachedDegree(), 4u);
}

TEST_F(WorldNodeTest, InvalidatingAJunctionInvalidatesItsRoadsWithoutReplotting)
{
    WorldNode* a = net.node(1000, 1000);
    WorldRoad* road = net.road(a, net.node(2000, 1000));
    net.update();
    const std::vector<RoadGraph::Edge> segments = road->getSegments();
    a->invalidate();
    EXPECT_FALSE(a->isValid());
    EXPECT_FALSE(road->isValid());
    // invalidate marks the road invalid but keeps its segments, so nothing was replotted.
    EXPECT_EQ(road->getSegments(), segments);
    // A junction without roads moves without becoming invalid.
    WorldNode* lone = net.node(3000, 3000);
    net.update();
    lone->setPosition(Vector3(3100, 50, 3100));
    // lone has no roads, so it stays valid after the move.
    EXPECT_TRUE(lone->isValid());
}

TEST_F(WorldNodeTest, TheMarkerShowsSelectionAndHighlightWhereRoadsMeetOnlyWhileLit)
{
    WorldNode* end = net.node(1000, 1000);
    WorldNode* centre = net.node(1040, 1000);
    net.road(end, centre);
    net.road(centre, net.node(1080, 1000));
    net.road(centre, net.node(1040, 1040));
    net.update();
    ASSERT_EQ(end->getCachedDegree(), 1u);
    ASSERT_EQ(centre->getCachedDegree(), 3u);
    // After update, end (degree 1) and centre (degree 3) show neither a marker nor a label.
    EXPECT_FALSE(end->getMarker()->getVisible());
    EXPECT_FALSE(centre->getLabelObject()->getVisible());

    // setSelected(false) shows the marker of an end junction but not the marker of centre, where
    // three roads meet.
    end->setSelected(false);
    EXPECT_TRUE(end->getMarker()->getVisible());
    centre->setSelected(false);
    EXPECT_FALSE(centre->getMarker()->getVisible());

    // Highlight shows centre's marker in yellow. Selection turns it red, and it stays red after
    // the highlight goes.
    centre->setHighlighted(true);
    EXPECT_TRUE(centre->getMarker()->getVisible());
    EXPECT_EQ(markerMaterial(*centre), "tz/Hilite/Yellow");
    centre->setSelected(true);
    EXPECT_EQ(markerMaterial(*centre), "tz/Hilite/Red");
    centre->setHighlighted(false);
    EXPECT_EQ(markerMaterial(*centre), "tz/Hilite/Red");
    EXPECT_TRUE(centre->getMarker()->getVisible());
    // A build shows the marker of a selected junction where roads meet.
    centre->invalidate();
    net.update();
    EXPECT_TRUE(centre->getMarker()->getVisible());
}

TEST_F(WorldNodeTest, RoadMaterialFollowsSelectionAndHighlight)
{
    WorldRoad* road = net.road(net.node(1000, 1000), net.node(1040, 1000));
    road->setHighlighted(true);
    road->setSelected(true);
    net.update();
    // The default road width is 7.
    EXPECT_EQ(road->getGenParams().roadWidth, 7.0f);
    Ogre::Entity* entity = net.scene->getEntity("road0Entity");
    ASSERT_GT(entity->getNumSubEntities(), 0u);
    // Selection takes precedence over highlight, so the road gets the red road material.
    EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), "tz/Hilite/RedRoad");
    road->setHighlighted(true);
    EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), "tz/Hilite/RedRoad");
    road->setSelected(false);
    // Deselecting gives the plain road material even though highlight was set last. Only a new
    // setHighlighted(true) brings back yellow.
    EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), "tz/Road");
    road->setHighlighted(true);
    EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), "tz/Hilite/YellowRoad");
}

TEST_F(WorldNodeTest, RebuildingTwiceReplacesTheMeshes)
{
    WorldNode* centre = net.node(1040, 1000);
    for (const Vector2& end : {Vector2(1000, 1000), Vector2(1080, 1000), Vector2(1040, 1040), Vector2(1040, 960)})
        net.road(centre, net.node(end.x, end.y));
    net.update();
    // Four roads meet at centre, so update gives it a junction entity.
    ASSERT_NE(centre->getJunctionEntity(), nullptr);
    for (int i = 0; i < 2; ++i)
    {
        // Two more builds after update must replace the meshes and entities of the same names
        // without clashing.
        EXPECT_NO_THROW(centre->build());
        EXPECT_NO_THROW(net.roads[0]->build());
    }
    EXPECT_TRUE(net.scene->hasEntity("node0Entity"));
    EXPECT_TRUE(net.scene->hasEntity("road0Entity"));
}

/// Stands in for the engine's entity factory while it lives, and fails the
/// next entity asked for while armed.
class FailingEntityFactory : public Ogre::EntityFactory
{
public:
    // Saves the factory registered under the entity type name and puts this one in its place. The
    // destructor puts the saved one back.
    FailingEntityFactory() : original(Ogre::Root::getSingleton().getMovableObjectFactory(FACTORY_TYPE_NAME))
    {
        Ogre::Root::getSingleton().addMovableObjectFactory(this, true);
    }
    ~FailingEntityFactory() override { Ogre::Root::getSingleton().addMovableObjectFactory(original, true); }

    bool failNext = false;

protected:
    Ogre::MovableObject* createInstanceImpl(const Ogre::String& name, const Ogre::NameValuePairList* params) override
    {
        // The flag is cleared before throwing, so each arming makes exactly one creation fail.
        if (failNext)
        {
            failNext = false;
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "no entity this time", "FailingEntityFactory");
        }
        return EntityFactory::createInstanceImpl(name, params);
    }

private:
    Ogre::MovableObjectFactory* original;
};

TEST_F(WorldNodeTest, ABuildThatFailedAfterMakingItsMeshDoesNotStopTheNext)
{
    WorldNode* centre = net.node(1040, 1000);
    for (const Vector2& end : {Vector2(1000, 1000), Vector2(1080, 1000), Vector2(1040, 1040), Vector2(1040, 960)})
        net.road(centre, net.node(end.x, end.y));
    FailingEntityFactory entities;
    for (WorldObject* object : std::vector<WorldObject*>{net.roads[0], centre})
    {
        // For the road and then the junction, one armed failure makes a build throw, and the next
        // two builds must both succeed.
        entities.failNext = true;
        EXPECT_THROW(object->build(), Ogre::Exception);
        EXPECT_NO_THROW(object->build());
        EXPECT_NO_THROW(object->build());
    }
    EXPECT_TRUE(net.scene->hasEntity("road0Entity"));
    EXPECT_NE(centre->getJunctionEntity(), nullptr);
}

TEST_F(WorldNodeTest, DeletingRoadsThenJunctionsLeavesNoEngineObject)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1040, 1000);
    WorldNode* c = net.node(1040, 1040);
    net.road(a, b);
    net.road(b, c);
    RoadGenParams debug;
    debug.debug = true;
    // The third road is built with debug set, so clearing also covers a debug road.
    net.road(c, a, debug);
    net.update();
    // clear must remove every named scene node, entity, mesh and label, and leave both graphs
    // empty.
    net.clear();
    for (const char* name : {"node0", "node1", "node2", "road0", "road1", "road2"})
    {
        EXPECT_FALSE(net.scene->hasSceneNode(name)) << name;
        EXPECT_FALSE(net.scene->hasEntity(std::string(name) + "Mesh")) << name;
        EXPECT_FALSE(net.scene->hasEntity(std::string(name) + "Entity")) << name;
        EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists(std::string(name) + "Mesh", "custom")) << name;
    }
    EXPECT_FALSE(net.scene->hasMovableObject("Labelnode0", "MovableText"));
    EXPECT_EQ(boost::num_vertices(net.plotGraph), 0u);
    EXPECT_EQ(boost::num_vertices(net.roadGraph), 0u);
}

/// Records what the junctions and roads hand over.
class RecordingExport : public ExportDoc
{
public:
    // Records the mesh name, or node:mesh when a scene node comes with it, so the test compares a
    // single list.
    void addMesh(Ogre::MeshPtr mesh) override { meshes.push_back(mesh->getName()); }
    void addSceneNodeMesh(Ogre::SceneNode* node, Ogre::MeshPtr mesh) override
    {
        meshes.push_back(node->getName() + ":" + mesh->getName());
    }
    // Cameras and lights are ignored.
    void addCamera(Ogre::Camera*, Ogre::SceneNode*) override {}
    void addLight(Ogre::Light*) override {}

    std::vector<std::string> meshes;
};

TEST_F(WorldNodeTest, ExportHandsOverTheSurfacesOnceBuilt)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* centre = net.node(1040, 1000);
    WorldRoad* road = net.road(a, centre);
    net.road(centre, net.node(1080, 1000));
    RecordingExport doc;
    road->exportMesh(&doc);
    centre->exportMesh(&doc);
    // Before update nothing is built, so export hands nothing over.
    EXPECT_TRUE(doc.meshes.empty());
    net.update();
    road->exportMesh(&doc);
    a->exportMesh(&doc);
    centre->exportMesh(&doc);
    // After update the road hands over its mesh. a, with one road, hands over nothing. centre
    // (node1), with two roads, hands over its scene node with its mesh.
    EXPECT_EQ(doc.meshes, (std::vector<std::string>{"road0Mesh", "node1:node1Mesh"}));
}
}
