// A cell hands its meshes to the export interface.
#include "tests/roadnet/CellFixture.h"

#include "roadnet/scene/ExportDoc.h"

#include <OgreEntity.h>
#include <OgreMesh.h>

#include <string>
#include <vector>

namespace
{
/// Records the names of the meshes it is given.
class MeshNames : public ExportDoc
{
public:
    // Each callback appends one entry, so names records both which kinds of export call came and
    // in what order.
    void addMesh(Ogre::MeshPtr mesh) override { names.push_back(mesh->getName()); }
    void addSceneNodeMesh(Ogre::SceneNode*, Ogre::MeshPtr mesh) override
    {
        names.push_back("node " + mesh->getName());
    }
    void addCamera(Ogre::Camera*, Ogre::SceneNode*) override { names.push_back("camera"); }
    void addLight(Ogre::Light*) override { names.push_back("light"); }

    std::vector<std::string> names;
};
} // namespace

TEST_F(CellTest, ExportHandsOverTheBuildingsThenTheRoads)
{
    // Before updateRoads, updateBlocks and build, the cell has no meshes, so exporting it hands
    // over nothing at all.
    WorldCell& c = cell(net.square(300), 2);
    MeshNames before;
    c.exportMesh(&before);
    EXPECT_TRUE(before.names.empty());

    c.updateRoads();
    c.updateBlocks();
    c.build();
    MeshNames both;
    c.exportMesh(&both);
    // Buildings come before roads, and both arrive through addMesh, not addSceneNodeMesh.
    EXPECT_EQ(std::vector<std::string>({"cell0Buildings", "cell0Roads"}), both.names);

    // A second square placed elsewhere and made with 1 instead of 2 yields no buildings mesh; its
    // name shows it is cell 1.
    WorldCell& roadsOnly = cell(net.square(300, Ogre::Vector2(600, 100)), 1);
    roadsOnly.updateRoads();
    roadsOnly.updateBlocks();
    roadsOnly.build();
    MeshNames roads;
    roadsOnly.exportMesh(&roads);
    EXPECT_EQ(std::vector<std::string>({"cell1Roads"}), roads.names);
}
