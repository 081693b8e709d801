// Terrain heights as the 3D view asks them: a ray straight down through our
// terrain scene manager's query.
#include "world/TerrainHeight.h"
#include "world/terrain/HeightGrid.h"
#include "world/terrain/TerrainSceneManager.h"

#include "support/HeadlessEngine.h"
#include "tests/world/TestImageFolder.h"

#include <OgreDataStream.h>
#include <OgreManualObject.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Ogre::Real;

/// A 17 x 17 terrain over 160 x 160 whose grey is 10 * column + row, up to
/// maxHeight at grey 255.
std::unique_ptr<TerrainSceneManager> terrainScene(TestImageFolder& images, const std::string& maxHeight)
{
    // Makes sure the headless engine exists before images are published and the scene manager is
    // built.
    HeadlessEngine::instance();
    // Grey 10 * x + y at pixel (x, y); x and y run to 16, so the largest grey is 176 and fits a
    // byte.
    images.writeGrey("height-hills.pgm", 17, 17, [](unsigned x, unsigned y) { return Ogre::uchar(10 * x + y); });
    images.writeColour("height-world.ppm", 8, 8, [](unsigned, unsigned) { return Ogre::ColourValue::White; });
    images.publish();
    auto scene = std::make_unique<TerrainSceneManager>("TerrainHeightTest");
    // 17 samples over a 160 x 160 page put grid points 10 apart on both axes; with MaxHeight 255
    // the heights equal the grey values.
    const std::string text = "PageSource=Heightmap\nHeightmap.image=height-hills.pgm\nTileSize=17\nMaxPixelError=3\n"
                             "WorldTexture=height-world.ppm\nDetailTexture=height-world.ppm\nDetailTile=3\n"
                             "PageWorldX=160\nPageWorldZ=160\nMaxHeight=" + maxHeight
                             + "\nVertexProgramMorph=yes\nLODMorphStart=0.2\nMaxMipMapLevel=5\nPageSize=17\n";
    // Size text.size() + 1 takes the zero after the text along; freeOnClose false leaves the
    // memory to the string, which outlives the call.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<char*>(text.data()), text.size() + 1, false));
    scene->setWorldGeometry(stream, Ogre::BLANKSTRING);
    return scene;
}

TEST(TerrainHeightTest, TheRayFindsTheTerrainSurfaceAndNothingOffIt)
{
    TestImageFolder images;
    std::unique_ptr<TerrainSceneManager> scene = terrainScene(images, "255");
    const HeightGrid& grid = *scene->getHeightGrid();
    // Something in the way of the ray, above the terrain.
    Ogre::ManualObject* roof = scene->createManualObject("roof");
    roof->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (const Ogre::Vector3& p : {Ogre::Vector3(0, 400, 0), Ogre::Vector3(160, 400, 0), Ogre::Vector3(0, 400, 160)})
        roof->position(p);
    roof->end();
    scene->getRootSceneNode()->attachObject(roof);

    // (0, 0) and (35, 72.5) lie on or under the roof triangle, whose points have x + z up to 160,
    // while (160, 160) does not; each must still report the grid's terrain height, not the roof at
    // 400.
    for (const Ogre::Vector2& p : {Ogre::Vector2(0, 0), Ogre::Vector2(35, 72.5f), Ogre::Vector2(160, 160)})
    {
        Real expected = 0;
        ASSERT_TRUE(grid.getHeight(p.x, p.y, expected));
        Real y = -1;
        EXPECT_TRUE(queryTerrainHeight(*scene, p.x, y, p.y));
        EXPECT_NEAR(y, expected, 1e-3f) << p;
    }
    Real y = -1;
    // x = -1 and z = 160.5 are just off the 0..160 page, so nothing is found and y keeps its -1.
    EXPECT_FALSE(queryTerrainHeight(*scene, -1, y, 80));
    EXPECT_FALSE(queryTerrainHeight(*scene, 80, y, 160.5f));
    EXPECT_EQ(y, -1);
}

TEST(TerrainHeightTest, ATerrainReachingAboveTheRaysUsualStartStillGivesItsHeight)
{
    TestImageFolder images;
    std::unique_ptr<TerrainSceneManager> scene = terrainScene(images, "9000");
    const HeightGrid& grid = *scene->getHeightGrid();
    ASSERT_GT(grid.getMaxHeight(), 5000.0f);
    Real expected = 0;
    // (150, 150) is grid point (15, 15), grey 165; its height above 5000 puts the surface over
    // where a ray from 5000 would start.
    ASSERT_TRUE(grid.getHeight(150, 150, expected));
    ASSERT_GT(expected, 5000.0f);
    Real y = 0;
    EXPECT_TRUE(queryTerrainHeight(*scene, 150, y, 150));
    EXPECT_NEAR(y, expected, 1e-2f);
}
}
