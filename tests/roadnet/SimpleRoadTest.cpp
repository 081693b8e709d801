/*
 * Checks SimpleRoad, a road between two SimpleNodes set up through the SecondaryNetwork helper.
 * The tests cover its plain fields and its ground length. They check the quad it builds between
 * the corner pairs its nodes compute, that its triangles face upwards, and what happens when an
 * end node has no corners. The last test feeds junction and road surfaces into one mesh. Each
 * vertex is read as eight floats: position, then normal, then texture coordinates. Corners must be
 * computed, by buildSurfaces or computeCorners, before buildGeometry can use them.
 */
#include "SecondaryNetwork.h"

#include "roadnet/geometry/Geometry.h"

#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

// Vertices are eight floats apart and the position is the first three, so vertex 2 starts at float
// 16.
Vector3 positionOf(const SimpleRoad& road, std::size_t vertex)
{
    return Vector3(&road.getVertices()[8 * vertex]);
}

// Texture coordinates are floats 6 and 7 of the vertex.
Vector2 textureOf(const SimpleRoad& road, std::size_t vertex)
{
    return Vector2(&road.getVertices()[8 * vertex + 6]);
}
} // namespace

TEST(SimpleRoad, FieldsAndGroundMeasures)
{
    SecondaryNetwork n;
    // The third argument becomes the node's Y, its height in the 3D position.
    SimpleNode& a = n.node(1, 2, 50);
    SimpleNode& b = n.node(4, 6, -20);
    RoadGraph::Edge edge;
    // The road is made by hand on an edge added straight to the graph, so the test can see its
    // state before any geometry exists.
    RoadGraph::addEdge(n.graph, a.vertex, b.vertex, edge);
    SimpleRoad road(&a, &b, edge);

    EXPECT_EQ(&a, road.getSrcNode());
    EXPECT_EQ(&b, road.getDstNode());
    // 0.4 is the width before setWidth is called.
    EXPECT_EQ(0.4f, road.getWidth());
    road.setWidth(2.5f);
    EXPECT_EQ(2.5f, road.getWidth());
    EXPECT_FALSE(road.isCycleEdge());
    road.setCycleEdge(true);
    EXPECT_TRUE(road.isCycleEdge());
    // Ground offset (3, 4) gives 9 + 16 = 25, and the 70 of height difference is ignored.
    EXPECT_EQ(25.0f, road.getLengthSquared()); // heights do not count
    // Both lists stay empty until buildGeometry runs.
    EXPECT_TRUE(road.getVertices().empty());
    EXPECT_TRUE(road.getIndices().empty());

    // The parity must match rayCrossesEdge on the ground segment (1,2)-(4,6), including points
    // level with either end (y 2 and 6) and one below both.
    for (const Vector2& p : {Vector2(0, 4), Vector2(3, 4), Vector2(0, 2), Vector2(0, 6), Vector2(0, 1)})
        EXPECT_EQ(rayCrossesEdge(p, Vector2(1, 2), Vector2(4, 6)), road.rayCrossingParity(p)) << p;
}

TEST(SimpleRoad, QuadRunsBetweenTheCornerPairsWithULengthAlongIt)
{
    // Straight junctions at both ends centre the pairs on the nodes.
    SecondaryNetwork n;
    SimpleNode& a = n.node(0, 0, 2);
    SimpleNode& b = n.node(10, 0, 2);
    // Collinear neighbours at both ends make straight junctions, so the corner pairs sit square
    // across the nodes.
    n.road(n.node(-10, 0), a, 1.5f);
    SimpleRoad& road = n.road(a, b, 1.5f);
    n.road(b, n.node(20, 0), 1.5f);
    n.buildSurfaces();

    // 32 floats are four vertices of eight floats each.
    ASSERT_EQ(32u, road.getVertices().size());
    // A half-width of 1.5 puts the corners at z ±1.5, and the node height 2 becomes y.
    const Vector3 positions[4] = {Vector3(0, 2, 1.5f), Vector3(0, 2, -1.5f), Vector3(10, 2, -1.5f),
                                  Vector3(10, 2, 1.5f)};
    // u runs from 0 to 10, the road's length, and v is 0 on one side and 1 on the other.
    const Vector2 textures[4] = {Vector2(0, 0), Vector2(0, 1), Vector2(10, 1), Vector2(10, 0)};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_LT(positions[i].distance(positionOf(road, i)), 1e-5f) << "vertex " << i;
        EXPECT_EQ(Vector3::UNIT_Y, Vector3(&road.getVertices()[8 * i + 3])) << "vertex " << i;
        EXPECT_LT(textures[i].distance(textureOf(road, i)), 1e-5f) << "vertex " << i;
    }
    // Triangles (3,1,0) and (3,2,1) share the diagonal from vertex 1 to vertex 3 and together
    // cover the quad.
    const MeshBuilder::IndexList expected{3, 1, 0, 3, 2, 1};
    EXPECT_EQ(ListView<Ogre::uint16>(expected.data(), expected.size()), road.getIndices());
}

TEST(SimpleRoad, BothTrianglesFaceUpWhicheverWayTheRoadRuns)
{
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0);
    std::vector<SimpleRoad*> roads;
    // Outward and inward roads from a junction to dead ends.
    roads.push_back(&n.road(centre, n.node(10, 3), 1));
    roads.push_back(&n.road(n.node(-2, 10), centre, 2));
    roads.push_back(&n.road(centre, n.node(-9, -4), 1));
    roads.push_back(&n.road(n.node(1, -10), centre, 3));
    n.buildSurfaces();

    for (const SimpleRoad* road : roads)
    {
        const ListView<Ogre::uint16> idx = road->getIndices();
        // Each group of three indices is one triangle.
        for (std::size_t t = 0; t < idx.size(); t += 3)
            EXPECT_GT(upwardness(positionOf(*road, idx[t]), positionOf(*road, idx[t + 1]),
                                 positionOf(*road, idx[t + 2])),
                      0)
                << "triangle " << t / 3;
    }
}

TEST(SimpleRoad, AnEndWithoutCornersIsDrawnToItsCentre)
{
    // The engine must exist before LogCapture can count what SimpleRoad writes to the Ogre log.
    HeadlessEngine::instance();
    LogCapture log;
    SecondaryNetwork n;
    SimpleNode& a = n.node(0, 0);
    SimpleNode& b = n.node(10, 0, 4);
    SimpleRoad& road = n.road(a, b, 2);
    // Without corners at b, vertices 2 and 3 fall back to b's 3D centre, and the miss is logged
    // once as critical.
    a.computeCorners(); // b's corners are never computed
    road.buildGeometry();

    EXPECT_EQ(b.getPosition3D(), positionOf(road, 2));
    EXPECT_EQ(b.getPosition3D(), positionOf(road, 3));
    EXPECT_EQ(1, log.count("Error: SimpleNode road not found.", Ogre::LML_CRITICAL));

    b.computeCorners();
    // A second build replaces the lists, so there are still four vertices and six indices.
    road.buildGeometry(); // rebuilt, not appended
    EXPECT_EQ(32u, road.getVertices().size());
    EXPECT_EQ(6u, road.getIndices().size());
    EXPECT_NE(b.getPosition3D(), positionOf(road, 2));
}

/// The surfaces of a small network handed to the mesh builder as a cell
/// hands them: junctions with one material, roads with the other.
TEST(SecondarySurfaces, BuildIntoOneMeshWithASubMeshPerMaterial)
{
    HeadlessEngine::instance();
    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const Ogre::Material* junction = materials.create("test/SecondaryJunction", group).get();
    const Ogre::Material* road = materials.create("test/SecondaryRoad", group).get();

    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0);
    for (const Vector2& end : {Vector2(10, 0), Vector2(0, 10), Vector2(-10, 0), Vector2(0, -10)})
        n.road(centre, n.node(end.x, end.y), 1);
    n.buildSurfaces();

    {
        // The builder lives in its own block, so it is gone before the mesh is looked up by name.
        MeshBuilder builder("secondarySurfaceTestMesh", group, nullptr);
        for (const auto& node : n.nodes)
            node->addToMesh(builder, junction);
        for (const auto& r : n.roads)
            static_cast<const SimpleRoad&>(*r).addToMesh(builder, road);
        builder.build();
    }

    const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("secondarySurfaceTestMesh", group);
    ASSERT_TRUE(mesh);
    std::map<std::string, std::size_t> vertexCounts;
    // Vertex counts are keyed by material name, one entry per submesh.
    for (const Ogre::SubMesh* subMesh : mesh->getSubMeshes())
        vertexCounts[subMesh->getMaterialName()] = subMesh->vertexData->vertexCount;
    // One fan triangle per road at the crossing; four quads.
    EXPECT_EQ((std::map<std::string, std::size_t>{{"test/SecondaryJunction", 12}, {"test/SecondaryRoad", 16}}),
              vertexCounts);

    // The mesh and both materials are removed so a later test in the same engine can create them
    // under the same names.
    Ogre::MeshManager::getSingleton().remove("secondarySurfaceTestMesh", group);
    materials.remove("test/SecondaryJunction", group);
    materials.remove("test/SecondaryRoad", group);
}
