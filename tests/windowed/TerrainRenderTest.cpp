/*
 * Checks that terrain loaded through the project's TerrainSceneManager actually appears on screen.
 * The test writes a heightmap, a half-red, half-green world texture and a white detail texture
 * into a test image folder. It loads them from configuration text, renders one frame from a camera
 * above the page's centre, and counts the blue background, red and green pixels.
 */
#include "world/terrain/TerrainSceneManager.h"

#include "support/WindowedEngine.h"
#include "tests/world/TestImageFolder.h"

#include <OgreDataStream.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace {

TEST(TerrainRenderTest, TerrainBuiltByOurSceneManagerIsDrawn)
{
    WindowedEngine& engine = WindowedEngine::instance();
    TestImageFolder images;
    // Heights are 4x+3y, so the corner at (32,32) gives 224, which still fits in a byte; the
    // 33-pixel side matches PageSize=33.
    images.writeGrey("render-hills.pgm", 33, 33, [](unsigned x, unsigned y) { return Ogre::uchar(4 * x + 3 * y); });
    // The world texture is red on its left half (low x) and green on its right half.
    images.writeColour("render-world.ppm", 64, 64, [](unsigned x, unsigned) {
        return x < 32 ? Ogre::ColourValue(0.9f, 0.1f, 0.1f) : Ogre::ColourValue(0.1f, 0.9f, 0.1f);
    });
    images.writeColour("render-detail.ppm", 8, 8, [](unsigned, unsigned) { return Ogre::ColourValue::White; });
    images.publish();

    Ogre::SceneManager* scene = engine.root().createSceneManager("TerrainSceneManager", "RenderTest");
    // The engine must return the project's own class for this type name, not some other scene
    // manager.
    ASSERT_NE(dynamic_cast<TerrainSceneManager*>(scene), nullptr);
    const std::string text =
        "PageSource=Heightmap\nHeightmap.image=render-hills.pgm\nTileSize=17\nMaxPixelError=3\n"
        "WorldTexture=render-world.ppm\nDetailTexture=render-detail.ppm\nDetailTile=3\nPageWorldX=160\n"
        "PageWorldZ=160\nMaxHeight=40\nVertexProgramMorph=yes\nLODMorphStart=0.2\nMaxMipMapLevel=5\nPageSize=33\n";
    // The size includes the terminating NUL. With freeOnClose false and readOnly true, the stream
    // never frees or writes the string's buffer.
    Ogre::DataStreamPtr stream(
        new Ogre::MemoryDataStream(const_cast<char*>(text.c_str()), text.size() + 1, false, true));
    scene->setWorldGeometry(stream, Ogre::BLANKSTRING);

    Ogre::Camera* camera = scene->createCamera("TerrainRenderCamera");
    camera->setNearClipDistance(1);
    camera->setFarClipDistance(5000);
    // The camera stands 220 above the centre of the 160-by-160 page, offset 15 in z, and looks
    // down at (80,0,80).
    Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(80, 220, 95));
    cameraNode->attachObject(camera);
    cameraNode->lookAt({80, 0, 80}, Ogre::Node::TS_WORLD);

    const Ogre::ColourValue background(0, 0, 1);
    const Ogre::Image picture = engine.renderFrame(*camera, background);
    unsigned backgroundPixels = 0;
    unsigned redPixels = 0;
    unsigned greenPixels = 0;
    for (unsigned y = 0; y < picture.getHeight(); ++y) {
        for (unsigned x = 0; x < picture.getWidth(); ++x) {
            const Ogre::ColourValue c = picture.getColourAt(x, y, 0);
            // Each comparison adds 0 or 1, so a pixel counts toward at most one colour.
            backgroundPixels += c.b > 0.9f && c.r < 0.1f && c.g < 0.1f;
            redPixels += c.r > 0.6f && c.g < 0.3f && c.b < 0.3f;
            greenPixels += c.g > 0.6f && c.r < 0.3f && c.b < 0.3f;
        }
    }
    const unsigned all = picture.getWidth() * picture.getHeight();
    EXPECT_GT(backgroundPixels, 0u) << "the page should not fill the whole view";
    // Each half must cover more than a tenth of the frame, which a few stray pixels could not
    // reach.
    EXPECT_GT(redPixels, all / 10) << "the left half of the page should show the red half of the texture";
    EXPECT_GT(greenPixels, all / 10) << "the right half of the page should show the green half of the texture";
    engine.root().destroySceneManager(scene);
}

} // namespace
