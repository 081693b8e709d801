/*
 * Checks, in the real windowed GL engine with the program's media loaded, that the listed
 * materials, a mesh and a font load, and that the default terrain renders mostly green with some
 * blue clear colour left around it. Each test keeps a LoggedErrors listener alive for its whole
 * body, so any error or exception line the engine logs while loading or rendering fails the test
 * at its end.
 */
#include "world/Terrain.h"

#include "support/WindowedEngine.h"

#include <OgreDataStream.h>
#include <OgreEntity.h>
#include <OgreFontManager.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Every engine log line that reports an error, while it listens.
class LoggedErrors : public Ogre::LogListener
{
public:
    // Registering here and unregistering in the destructor means only lines logged during the
    // listener's own lifetime are collected.
    LoggedErrors() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LoggedErrors() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool,
                       const Ogre::String&, bool&) override
    {
        // Matching "rror" and "xception" without their first letter catches both "Error" and
        // "error", and both "Exception" and "exception".
        if (level >= Ogre::LML_CRITICAL || message.find("rror") != std::string::npos
            || message.find("xception") != std::string::npos)
            lines.push_back(message);
    }

    std::vector<std::string> lines;
};

std::vector<std::string> materialNames()
{
    std::vector<std::string> names = {"tz/Default", "tz/default", "tz/Hilite/Yellow", "tz/Hilite/Red",
        "tz/Hilite/YellowRoad", "tz/Hilite/RedRoad", "tz/Road", "tz/RoadJunction", "tz/Paving",
        "tz/Building5WNormalMap"};
    // Rainbow 0 to 5 and building reliefs 1 to 4 are inclusive, giving twenty names in all.
    for (int i = 0; i <= 5; ++i)
        names.push_back("tz/Hilite/Rainbow" + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        names.push_back("tz/Building" + std::to_string(i) + "WRelief");
    return names;
}

TEST(MediaRenderTest, EveryMaterialMeshAndFontLoadsUnderGL)
{
    WindowedEngine& engine = WindowedEngine::instanceWithMedia();
    LoggedErrors errors;
    for (const std::string& name : materialNames()) {
        SCOPED_TRACE(name);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
        ASSERT_TRUE(material);
        material->load();
        // After loading, a null best technique means none of the material's techniques is
        // supported by the GL render system.
        EXPECT_NE(material->getBestTechnique(), nullptr) << "no technique the GL render system supports";
    }
    Ogre::SceneManager* scene = engine.root().createSceneManager("TerrainSceneManager", "MediaTest");
    EXPECT_NO_THROW(scene->createEntity("marker", "node.mesh"));
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("DejaVuSans");
    ASSERT_TRUE(font) << "no font definition named DejaVuSans";
    EXPECT_NO_THROW(font->load());
    engine.root().destroySceneManager(scene);
    // gtest streams the failure message only when the check fails, so front() runs only on a
    // non-empty list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

TEST(MediaRenderTest, DefaultTerrainIsDrawnInLandColours)
{
    WindowedEngine& engine = WindowedEngine::instanceWithMedia();
    LoggedErrors errors;
    Terrain terrain;
    std::string text;
    ASSERT_TRUE(terrain.buildConfiguration(text));
    // The stream reads the string in place, without owning it (freeOnClose false) and read-only,
    // so text must outlive its use; the extra byte takes in the string's terminating null.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(&text[0], text.size() + 1, false, true));
    Ogre::SceneManager* scene = engine.root().createSceneManager("TerrainSceneManager", "DefaultTerrain");
    scene->setWorldGeometry(stream, Ogre::BLANKSTRING);

    Ogre::Camera* camera = scene->createCamera("DefaultTerrainCamera");
    camera->setNearClipDistance(1);
    camera->setFarClipDistance(50000);
    Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(4000, 9000, 9000));
    cameraNode->attachObject(camera);
    cameraNode->lookAt({4000, 400, 4000}, Ogre::Node::TS_WORLD);

    const Ogre::Image picture = engine.renderFrame(*camera, Ogre::ColourValue(0, 0, 1));
    unsigned greenish = 0, background = 0;
    for (unsigned y = 0; y < picture.getHeight(); ++y)
        for (unsigned x = 0; x < picture.getWidth(); ++x) {
            const Ogre::ColourValue c = picture.getColourAt(x, y, 0);
            // A pixel counts as background when it is nearly the pure blue clear colour, and as
            // greenish when green is its largest channel and above 0.2; a 640 x 480 frame would
            // need more than 61440 greenish pixels.
            background += c.b > 0.9f && c.r < 0.1f && c.g < 0.1f;
            greenish += c.g > c.r && c.g > c.b && c.g > 0.2f;
        }
    const unsigned all = picture.getWidth() * picture.getHeight();
    EXPECT_GT(background, 0u) << "the page should not fill the whole view";
    EXPECT_GT(greenish, all / 5) << "meadows and forests should cover much of the page";
    engine.root().destroySceneManager(scene);
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

} // namespace
