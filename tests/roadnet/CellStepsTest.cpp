// A cell's generation steps, its meshes and its display modes.
#include "CellFixture.h"

#include "roadnet/graph/SimpleNode.h"
#include "roadnet/scene/GeometryArena.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
// Mesh names are looked up in the "custom" resource group only.
bool meshExists(const std::string& name)
{
    return Ogre::MeshManager::getSingleton().resourceExists(name, "custom");
}

size_t meshVertexCount(const Ogre::Entity* entity)
{
    // Sums the vertices of every sub-mesh; the roads mesh test compares this with the nodes' and
    // roads' own counts.
    size_t count = 0;
    for (const Ogre::SubMesh* subMesh : entity->getMesh()->getSubMeshes())
        count += subMesh->vertexData->vertexCount;
    return count;
}

/// Every vertex of a mesh, as the floats of its buffers.
std::vector<float> meshFloats(const Ogre::Entity* entity)
{
    std::vector<float> floats;
    for (const Ogre::SubMesh* subMesh : entity->getMesh()->getSubMeshes())
    {
        const Ogre::HardwareVertexBufferSharedPtr buffer = subMesh->vertexData->vertexBufferBinding->getBuffer(0);
        const auto* data = static_cast<const float*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
        // Takes the whole buffer by its size in bytes, read as floats, not only vertexCount
        // vertices.
        floats.insert(floats.end(), data, data + buffer->getSizeInBytes() / sizeof(float));
        buffer->unlock();
    }
    return floats;
}

/// Every index of a mesh, sub-mesh after sub-mesh.
std::vector<Ogre::uint32> meshIndices(const Ogre::Entity* entity)
{
    std::vector<Ogre::uint32> indices;
    for (const Ogre::SubMesh* subMesh : entity->getMesh()->getSubMeshes())
    {
        const Ogre::IndexData& data = *subMesh->indexData;
        Ogre::HardwareIndexBuffer& buffer = *data.indexBuffer;
        const void* first = buffer.lock(Ogre::HardwareBuffer::HBL_READ_ONLY);
        // Reads indexCount indices starting at indexStart and widens 16-bit ones to 32 bits, so
        // meshes of either index type compare alike.
        for (size_t i = data.indexStart; i < data.indexStart + data.indexCount; ++i)
            indices.push_back(buffer.getType() == Ogre::HardwareIndexBuffer::IT_16BIT
                                  ? static_cast<const Ogre::uint16*>(first)[i]
                                  : static_cast<const Ogre::uint32*>(first)[i]);
        buffer.unlock();
    }
    return indices;
}
} // namespace

// A square whose road a-b is plotted through two points, plus a filament from a to an inner tip.
// Installing splits a-b into three segments joined by two new nodes, and each segment still
// carries the a-b road.
TEST_F(CellTest, InstallingCopiesEveryPlottedSegmentSharingTheEnds)
{
    cellnet::StubJunction& a = net.junction(100, 100);
    cellnet::StubJunction& b = net.junction(300, 100);
    cellnet::StubJunction& c = net.junction(300, 300);
    cellnet::StubJunction& d = net.junction(100, 300);
    net.road(a, b, {Vector2(150, 95), Vector2(250, 95)});
    net.road(b, c);
    net.road(c, d);
    net.road(d, a);
    cellnet::StubJunction& tip = net.junction(200, 200);
    cellnet::StubRoad& filament = net.road(a, tip);
    WorldCell& cell1 = cell({&a, &b, &c, &d});
    cell1.addFilament(&filament);

    cell1.installRoads();
    const RoadGraph& graph = cell1.getGraph();
    EXPECT_EQ(7u, boost::num_vertices(graph)) << "four junctions, two plotted points, the filament's tip";
    ASSERT_EQ(7u, boost::num_edges(graph));
    std::vector<RoadInterface*> carried;
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        carried.push_back(graph[edge]);
    EXPECT_EQ(std::vector<RoadInterface*>({net.roads[0].get(), net.roads[0].get(), net.roads[0].get(),
                                           net.roads[1].get(), net.roads[2].get(), net.roads[3].get(), &filament}),
              carried);

    // Nodes stand exactly where the plotted points are, in the order met.
    std::vector<Vector3> positions;
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(graph)))
        positions.push_back(graph[v]->getPosition3D());
    // Each node stands heightAboveTerrain above its point; a junction at (x, z) becomes Vector3(x,
    // 0, z).
    const Vector3 up(0, SimpleNode::heightAboveTerrain, 0);
    EXPECT_EQ(std::vector<Vector3>({Vector3(100, 0, 100) + up, Vector3(150, 0, 95) + up, Vector3(250, 0, 95) + up,
                                    Vector3(300, 0, 100) + up, Vector3(300, 0, 300) + up,
                                    Vector3(100, 0, 300) + up, Vector3(200, 0, 200) + up}),
              positions);
    // The first vertex is junction a, which has roads to the first plotted point, to d and to the
    // tip.
    EXPECT_EQ(3u, graph[*boost::vertices(graph).first]->getDegree()) << "the filament shares its junction";
}

TEST_F(CellTest, ARoadInstalledTwiceIsReportedAndKeepsWhatWasInstalled)
{
    // Adding one of the square's own roads as a filament makes generateRoads install it a second
    // time.
    WorldCell& c = cell(net.square(200));
    c.addFilament(net.roads[1].get());
    try
    {
        c.generateRoads();
        FAIL() << "no exception";
    }
    catch (const Ogre::ItemIdentityException& e)
    {
        EXPECT_EQ("Road not Installed", e.getDescription());
        EXPECT_EQ("WorldCell::installRoad", e.getSource());
    }
    // The failure leaves the four sides that were installed before it.
    EXPECT_EQ(4u, boost::num_edges(c.getGraph()));
}

TEST_F(CellTest, GeneratedRoadsHaveSurfacesAndTheRoadsMeshHoldsThem)
{
    // In display mode 1, roads are generated and built, but there are no blocks or buildings.
    WorldCell& c = cell(net.square(500), 1);
    c.updateRoads();
    c.updateBlocks();
    EXPECT_TRUE(c.getBlocks().empty()) << "no blocks below display mode 2";
    c.build();

    size_t vertices = 0;
    const RoadGraph& graph = c.getGraph();
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(graph)))
        vertices += static_cast<SimpleNode*>(graph[v])->getVertices().size() / 8;
    for (SimpleRoad* road : secondaryRoads(c))
    {
        ASSERT_EQ(32u, road->getVertices().size());
        vertices += 4;
    }
    ASSERT_NE(nullptr, c.getRoadsEntity());
    EXPECT_EQ(vertices, meshVertexCount(c.getRoadsEntity()));
    // Entity names are the cell's name plus "RoadsEnt"; the first cell made is cell0.
    EXPECT_EQ("cell0RoadsEnt", c.getRoadsEntity()->getName());
    EXPECT_EQ(c.getSceneNode(), c.getRoadsEntity()->getParentSceneNode());
    EXPECT_EQ(2u, c.getRoadsEntity()->getMesh()->getNumSubMeshes());
    EXPECT_EQ(nullptr, c.getBuildingsEntity());
    EXPECT_FALSE(meshExists("cell0Buildings"));
}

struct BuildCase
{
    int mode;
    bool debug;
    bool roads;
    bool buildings;
};

class CellBuild : public CellTest, public testing::WithParamInterface<BuildCase>
{
};

TEST_P(CellBuild, MakesWhatTheDisplayModeShows)
{
    const BuildCase& buildCase = GetParam();
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.debug = buildCase.debug;
    // The cell starts in mode 2 and is built once before switching, so each case also checks that
    // the rebuild removes what mode 2 left.
    WorldCell& c = cell(net.square(300), params, 2);
    // Everything from an earlier build in mode 2 goes first.
    c.updateRoads();
    c.updateBlocks();
    c.build();
    c.setDisplayMode(buildCase.mode);
    c.updateRoads();
    c.updateBlocks();
    c.build();

    EXPECT_EQ(buildCase.roads, c.getRoadsEntity() != nullptr);
    EXPECT_EQ(buildCase.roads, meshExists("cell0Roads"));
    EXPECT_EQ(buildCase.buildings, c.getBuildingsEntity() != nullptr);
    EXPECT_EQ(buildCase.buildings, meshExists("cell0Buildings"));
    EXPECT_EQ(buildCase.debug, c.getDebugObject() != nullptr);
    if (buildCase.debug)
    {
        EXPECT_EQ("cell0Debug", c.getDebugObject()->getName());
        EXPECT_EQ(c.getSceneNode(), c.getDebugObject()->getParentSceneNode());
        EXPECT_GT(c.getDebugObject()->getSections().size(), 0u);
    }
    // The scene node holds one object for each flag that is set.
    EXPECT_EQ(size_t(buildCase.roads) + buildCase.buildings + buildCase.debug,
              c.getSceneNode()->numAttachedObjects());
    EXPECT_TRUE(c.getBlocks().empty()) << "deleted once the buildings mesh is built";
}

// Mode 0 shows nothing, 1 shows roads only, 2 and 3 show roads and buildings, and -1 shows
// nothing. The debug flag adds the debug object whatever the mode.
INSTANTIATE_TEST_SUITE_P(Modes, CellBuild,
                         testing::Values(BuildCase{0, false, false, false}, BuildCase{0, true, false, false},
                                         BuildCase{1, false, true, false}, BuildCase{2, false, true, true},
                                         BuildCase{3, true, true, true}, BuildCase{-1, false, false, false}),
                         [](const testing::TestParamInfo<BuildCase>& info) {
                             // Names carry the case index, not the mode, because a '-' from mode
                             // -1 is not allowed in test names.
                             return "mode" + std::to_string(info.index) + (info.param.debug ? "debug" : "");
                         });

TEST_F(CellTest, SwitchingModesShowsAndHidesWithoutGenerating)
{
    WorldCell& c = cell(net.square(400), 2);
    c.updateRoads();
    c.updateBlocks();
    c.build();
    Ogre::Entity* roads = c.getRoadsEntity();
    Ogre::Entity* buildings = c.getBuildingsEntity();
    // A later change in this static count would mean that switching modes grew roads again.
    const unsigned counted = RoadGraph::addCount;

    // Mode 0 hides both entities, 1 shows roads only and 3 shows both. None of these calls
    // replaces an entity.
    c.setDisplayMode(0);
    EXPECT_FALSE(roads->getVisible());
    EXPECT_FALSE(buildings->getVisible());
    c.setDisplayMode(1);
    EXPECT_TRUE(roads->getVisible());
    EXPECT_FALSE(buildings->getVisible());
    c.setDisplayMode(3);
    EXPECT_TRUE(roads->getVisible());
    EXPECT_TRUE(buildings->getVisible());
    // A mode above 3 is kept as given and still shows the roads.
    c.setDisplayMode(9);
    EXPECT_EQ(9, c.getDisplayMode());
    EXPECT_TRUE(roads->getVisible());

    EXPECT_EQ(roads, c.getRoadsEntity());
    EXPECT_EQ(buildings, c.getBuildingsEntity());
    EXPECT_EQ(counted, RoadGraph::addCount) << "nothing was generated";
}

TEST_F(CellTest, SwitchingToBuildingsBuildsWhatIsMissingAsAFullRebuildWould)
{
    WorldCell& full = cell(net.square(400), 2);
    full.updateRoads();
    full.updateBlocks();
    full.build();
    // Reference meshes come from one uninterrupted build in mode 2.
    const std::vector<float> fullRoads = meshFloats(full.getRoadsEntity());
    const std::vector<float> fullBuildings = meshFloats(full.getBuildingsEntity());

    // A second cell over the same cycle is built in mode 0, where nothing is meshed. Raising the
    // mode must then build the roads, and at mode 2 the buildings, with the same vertex data the
    // full build gave.
    WorldCell& stepwise = cell(full.getCycle(), 0);
    stepwise.updateRoads();
    stepwise.build();
    EXPECT_EQ(nullptr, stepwise.getRoadsEntity());
    stepwise.setDisplayMode(1);
    ASSERT_NE(nullptr, stepwise.getRoadsEntity());
    EXPECT_EQ(nullptr, stepwise.getBuildingsEntity());
    stepwise.setDisplayMode(2);
    ASSERT_NE(nullptr, stepwise.getBuildingsEntity());
    EXPECT_EQ(fullRoads, meshFloats(stepwise.getRoadsEntity()));
    EXPECT_EQ(fullBuildings, meshFloats(stepwise.getBuildingsEntity()));
    EXPECT_TRUE(stepwise.getBlocks().empty());
}

TEST_F(CellTest, MeshesOfTheCellsNamesAreReplacedWheneverTheyExist)
{
    WorldCell& c = cell(net.square(300), 2);
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    // Meshes already hold the cell's names, so build must replace them without failing.
    meshes.createManual("cell0Roads", "custom");
    meshes.createManual("cell0Buildings", "custom");
    c.updateRoads();
    c.updateBlocks();
    EXPECT_NO_THROW(c.build());
    ASSERT_NE(nullptr, c.getRoadsEntity());
    EXPECT_GT(c.getRoadsEntity()->getMesh()->getNumSubMeshes(), 0u);

    // Left behind without their entities, they still go with the cell's objects.
    meshes.createManual("cell1Roads", "custom");
    // The mesh cell1Roads exists with no entity, yet destroySceneObjects still removes it by name.
    WorldCell& other = cell(c.getCycle(), 2);
    other.destroySceneObjects();
    EXPECT_FALSE(meshExists("cell1Roads"));
    c.destroySceneObjects();
    EXPECT_FALSE(meshExists("cell0Roads"));
    EXPECT_FALSE(meshExists("cell0Buildings"));
    EXPECT_EQ(0u, c.getSceneNode()->numAttachedObjects());
}

TEST_F(CellTest, GeneratingBlocksTwiceReplacesTheFirstBlocks)
{
    WorldCell& c = cell(net.square(400), 2);
    c.updateRoads();
    c.generateBlocks();
    // Generating again must replace the blocks, so the count stays the same rather than doubling.
    const size_t blocks = c.getBlocks().size();
    ASSERT_GT(blocks, 1u);
    c.generateBlocks();
    EXPECT_EQ(blocks, c.getBlocks().size());
    c.build();
    EXPECT_TRUE(c.getBlocks().empty());
    ASSERT_NE(nullptr, c.getBuildingsEntity());
    // The buildings entity takes the suffix "BuildsEnt", not "BuildingsEnt".
    EXPECT_EQ("cell0BuildsEnt", c.getBuildingsEntity()->getName());
}

TEST_F(CellTest, ACellDeletedBetweenItsStepsLeavesNothingBehind)
{
    WorldCell& c = cell(net.square(400), 2);
    c.updateRoads();
    c.updateBlocks();
    c.build();
    // The second round of steps is left unbuilt. Deleting the cell must clean up both the earlier
    // meshes and the half-done generation.
    c.updateRoads();
    c.updateBlocks();
    cells.clear();
    EXPECT_FALSE(meshExists("cell0Roads"));
    EXPECT_FALSE(meshExists("cell0Buildings"));
    EXPECT_FALSE(scene.scene->hasEntity("cell0RoadsEnt"));
    EXPECT_FALSE(scene.scene->hasSceneNode("cell0"));
}

TEST_F(CellTest, SmallCellsGeneratedTogetherShareOneChunkAndBuildWhatEachBuildsAlone)
{
    // As the view's update does: every cell's blocks, then every cell's
    // meshes. Each cell holding a chunk of its own made a grid of small
    // cells take 2 MB a cell.
    const int count = 30;
    // Thirty 75-unit squares lie 100 units apart along x, so the cells never overlap.
    for (int k = 0; k < count; ++k)
        cell(net.square(75, Vector2(100 + 100 * Ogre::Real(k), 100)));
    for (const auto& c : cells)
        c->updateRoads();
    for (const auto& c : cells)
        c->updateBlocks();
    // The extra count is the pointer that share() returns for this check.
    EXPECT_EQ(count + 1, GeometryArena::share().use_count()) << "every cell holds the one arena";
    std::vector<std::vector<float>> together;
    std::vector<std::vector<Ogre::uint32>> togetherIndices;
    for (const auto& c : cells)
    {
        c->build();
        ASSERT_NE(nullptr, c->getBuildingsEntity());
        together.push_back(meshFloats(c->getBuildingsEntity()));
        togetherIndices.push_back(meshIndices(c->getBuildingsEntity()));
    }
    // What the arena keeps once the cells let go is what their lists reached.
    ASSERT_NE(nullptr, GeometryArena::kept());
    // Once every cell has built and let go of its lists, the kept arena holds exactly
    // HUGE_PAGE_BYTES.
    EXPECT_EQ(HUGE_PAGE_BYTES, GeometryArena::kept()->heldBytes());

    // Lists side by side with other cells' build the meshes each cell builds alone.
    for (int k = 0; k < count; ++k)
    {
        // Each cell regenerated on its own must give the meshes it built while sharing the arena,
        // index for index and float for float.
        WorldCell& alone = *cells[size_t(k)];
        alone.updateRoads();
        alone.updateBlocks();
        alone.build();
        EXPECT_EQ(together[size_t(k)], meshFloats(alone.getBuildingsEntity())) << alone.getName();
        EXPECT_EQ(togetherIndices[size_t(k)], meshIndices(alone.getBuildingsEntity())) << alone.getName();
    }
}
