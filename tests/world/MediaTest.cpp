// The run-time media as the program finds them through ./Media/resources.cfg:
// every material the code names, the texture units it reads, the junction
// marker mesh, the label font and the terrain images.

#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <OgreConfigFile.h>
#include <OgreFont.h>
#include <OgreFontManager.h>
#include <OgreOverlayManager.h>
#include <OgreOverlaySystem.h>
#include <OgreImage.h>
#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Every lookup in this file uses the default group only. Locations that resources.cfg files under
// other section names are still registered, but SetUpTestSuite initialises only this group.
const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;

// These materials must have no DiffuseMap unit in any pass. The first test decides whether a
// missing unit is a failure by checking a material's membership in this list.
const std::vector<std::string> untexturedMaterials{
    "tz/Default", "tz/default", "tz/Hilite/Yellow", "tz/Hilite/Red",
    "tz/Hilite/Rainbow0", "tz/Hilite/Rainbow1", "tz/Hilite/Rainbow2",
    "tz/Hilite/Rainbow3", "tz/Hilite/Rainbow4", "tz/Hilite/Rainbow5"};
// Like wallMaterials, each of these must carry a DiffuseMap unit whose image exists and has
// power-of-two sides.
const std::vector<std::string> surfaceMaterials{
    "tz/Road", "tz/Hilite/YellowRoad", "tz/Hilite/RedRoad", "tz/RoadJunction", "tz/Paving"};
// The wall test also checks these materials' texture scales and requires an identity texture
// transform.
const std::vector<std::string> wallMaterials{
    "tz/Building1WRelief", "tz/Building2WRelief", "tz/Building3WRelief",
    "tz/Building4WRelief", "tz/Building5WNormalMap"};

bool isPowerOfTwo(Ogre::uint32 n)
{
    // n & (n - 1) clears the lowest set bit, so it is zero only when a single bit is set: 256 &
    // 255 = 0, but 384 & 383 = 256. Zero is excluded explicitly because 0 & (0 - 1) is also 0.
    return n != 0 && (n & (n - 1)) == 0;
}

// Looks only at technique 0 and scans its passes from last to first, so the last pass with a unit
// named DiffuseMap wins. Returns null for an unknown material or when no pass has such a unit.
Ogre::TextureUnitState* diffuseMap(const std::string& materialName)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(materialName, group);
    if (!material)
        return nullptr;
    Ogre::Technique* technique = material->getTechnique(0);
    // Counting i-- > 0 visits numPasses - 1 down to 0 without unsigned wrap-around. With zero
    // passes the body never runs.
    for (unsigned short i = technique->getNumPasses(); i-- > 0;)
        if (Ogre::TextureUnitState* unit = technique->getPass(i)->getTextureUnitState("DiffuseMap"))
            return unit;
    return nullptr;
}

// Decodes the file from the default group into a CPU-side image, so the tests can read its format,
// size and pixels without creating a texture.
Ogre::Image loadImage(const std::string& name)
{
    Ogre::Image image;
    image.load(name, group);
    return image;
}

// Setup runs once for the whole suite. The engine and the registered locations persist between
// suites, so every step in SetUpTestSuite is guarded against a second run.
class MediaTest : public ::testing::Test
{
protected:
    // Registers the locations of the configuration file the way the program
    // does (section = group, key = archive type) and parses the scripts.
    static void SetUpTestSuite()
    {
        // Comes first because every manager singleton reached below must already exist when it is
        // asked for.
        HeadlessEngine::instance();
        // The overlay system brings the font manager and the font script translator.
        if (!Ogre::OverlayManager::getSingletonPtr())
            overlaySystem = new Ogre::OverlaySystem();
        auto& resources = Ogre::ResourceGroupManager::getSingleton();
        Ogre::ConfigFile config;
        // A tab, colon or equals sign separates key from value, and surrounding whitespace is
        // trimmed.
        config.load("./Media/resources.cfg", "\t:=", true);
        for (const auto& section : config.getSettingsBySection())
            for (const auto& setting : section.second)
                if (!resources.resourceLocationExists(setting.second, section.first))
                    resources.addResourceLocation(setting.second, setting.first, section.first);
        // Initialising parses the group's scripts, including the material and font scripts the
        // tests query, so it is done only once.
        if (!resources.isResourceGroupInitialised(group))
            resources.initialiseResourceGroup(group);
    }

    static void TearDownTestSuite()
    {
        // Deleting null is a no-op when an overlay manager already existed before this suite.
        delete overlaySystem;
        overlaySystem = nullptr;
    }

    static Ogre::OverlaySystem* overlaySystem;
};

Ogre::OverlaySystem* MediaTest::overlaySystem = nullptr;

// Each listed name must be a defined material whose DiffuseMap unit is present exactly when the
// name is not untextured. That unit's image must exist and have power-of-two sides.
TEST_F(MediaTest, EveryNamedMaterialIsDefinedAndItsTextureLoads)
{
    std::vector<std::string> all = untexturedMaterials;
    all.insert(all.end(), surfaceMaterials.begin(), surfaceMaterials.end());
    all.insert(all.end(), wallMaterials.begin(), wallMaterials.end());
    for (const std::string& name : all)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(name, group));
        Ogre::TextureUnitState* unit = diffuseMap(name);
        // For example, "tz/Road" is absent from untexturedMaterials, so textured is true and its
        // unit must be non-null. "tz/Default" is present, so its unit must be null.
        const bool textured = std::find(untexturedMaterials.begin(), untexturedMaterials.end(), name) ==
                              untexturedMaterials.end();
        // ASSERT ends the whole test at the first mismatch, so later names go unchecked until this
        // one passes.
        ASSERT_EQ(textured, unit != nullptr);
        if (!unit)
            continue;
        // The export copies this file from the texture folder.
        EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceExists(group, unit->getTextureName()));
        const Ogre::Image image = loadImage(unit->getTextureName());
        EXPECT_TRUE(isPowerOfTwo(image.getWidth()) && isPowerOfTwo(image.getHeight()));
    }
}

TEST_F(MediaTest, WallTexturesGiveBayAndStoreySizesWithoutScalingOnScreen)
{
    for (const std::string& name : wallMaterials)
    {
        SCOPED_TRACE(name);
        Ogre::TextureUnitState* unit = diffuseMap(name);
        // A null unit ends the whole test here, not just this material.
        ASSERT_NE(unit, nullptr);
        // Bay width and storey height in metres, read by the building code...
        EXPECT_GE(unit->getTextureUScale(), 2.0f);
        // U scale must lie in [2, 8] and V scale in [2.5, 5]; a value outside either range fails
        // for that material only.
        EXPECT_LE(unit->getTextureUScale(), 8.0f);
        EXPECT_GE(unit->getTextureVScale(), 2.5f);
        EXPECT_LE(unit->getTextureVScale(), 5.0f);
        // ...which already writes whole repeat counts into the wall's texture
        // coordinates: scaling them again on screen would stretch the windows.
        EXPECT_EQ(unit->getTextureTransform(), Ogre::Matrix4::IDENTITY);
    }
}

TEST_F(MediaTest, JunctionMarkerMeshIsASmallColumnWithAKnownMaterial)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load("node.mesh", group);
    // The marker must be a single submesh, and that submesh must use the untextured "tz/Default"
    // material and have at least one index.
    ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
    const Ogre::SubMesh* sub = mesh->getSubMesh(0);
    EXPECT_EQ(sub->getMaterialName(), "tz/Default");
    EXPECT_GT(sub->indexData->indexCount, 0u);
    // A junction stands 12 above the ground: the column reaches down into it.
    const Ogre::AxisAlignedBox& box = mesh->getBounds();
    EXPECT_LT(box.getMinimum().y, -12.0f);
    EXPECT_GT(box.getMaximum().y, 0.0f);
    // The column's width along x must lie between 8 and 30.
    EXPECT_GE(box.getSize().x, 8.0f);
    EXPECT_LE(box.getSize().x, 30.0f);
}

TEST_F(MediaTest, LabelFontIsTrueTypeDejaVuSansFoundInTheResourceGroup)
{
    // The font is registered in the FontManager when the group's font script is parsed; that
    // parser exists only through the overlay system made in SetUpTestSuite.
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("DejaVuSans", group);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getType(), Ogre::FT_TRUETYPE);
    EXPECT_EQ(font->getSource(), "DejaVuSans.ttf");
    // Also requires the .ttf file named as the font's source to be present in the same group.
    EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceExists(group, font->getSource()));
}

TEST_F(MediaTest, DefaultHeightmapIsGreyWithHillsAndAPlain)
{
    Ogre::Image heightmap = loadImage("terrain1.png");
    // PF_L8 stores one byte per pixel with no padding at this width, so pixel (x, y) is grey[y *
    // 1025 + x], as the search below assumes.
    ASSERT_EQ(heightmap.getFormat(), Ogre::PF_L8);
    ASSERT_EQ(heightmap.getWidth(), 1025u);
    ASSERT_EQ(heightmap.getHeight(), 1025u);
    const Ogre::uchar* grey = heightmap.getData();
    // The bytes are promoted to int before subtracting, so the difference cannot wrap.
    const auto [low, high] = std::minmax_element(grey, grey + 1025 * 1025);
    EXPECT_GE(*high - *low, 120);   // several hundred metres of relief
    // A level stretch of ground, 40 pixels (about 300 m) square, somewhere in the south-west.
    bool foundPlain = false;
    // The window starts move in steps of 20 through the bottom half of rows (y from 512) and the
    // left half of columns. The last starts are y = 972 and x = 460, because 992 + 40 and 480 + 40
    // fail the bounds. Consecutive windows overlap by half.
    for (int y = 512; y + 40 < 1025 && !foundPlain; y += 20)
        for (int x = 0; x + 40 < 512 && !foundPlain; x += 20)
        {
            bool level = true;
            for (int dy = 0; dy < 40 && level; ++dy)
                for (int dx = 0; dx < 40 && level; ++dx)
                    level = grey[(y + dy) * 1025 + x + dx] == grey[y * 1025 + x];
            foundPlain = level;
        }
    EXPECT_TRUE(foundPlain);
}

TEST_F(MediaTest, TerrainTexturesHavePowerOfTwoSides)
{
    // These images are loaded by name from the default group, like the material textures above.
    for (const char* name : {"terrain_texture1.jpg", "terrain_detail.jpg"})
    {
        SCOPED_TRACE(name);
        const Ogre::Image image = loadImage(name);
        EXPECT_TRUE(isPowerOfTwo(image.getWidth()) && isPowerOfTwo(image.getHeight()));
    }
}

TEST_F(MediaTest, TestHeightmapsAreGreyOfTheirSizes)
{
    struct Case
    {
        const char* file;
        Ogre::uint32 size;
    };
    // The two expected side lengths are 1025 and 257; each image must be single-channel grey of
    // exactly that square size.
    for (const Case& c : {Case{"heightmap_flat.png", 1025}, Case{"heightmap_small.png", 257}})
    {
        SCOPED_TRACE(c.file);
        Ogre::Image image;
        // These files sit outside any resource group. They are opened directly from the directory
        // given by VELLUMAR_TEST_DATA_DIR, and the codec is named explicitly because a stream
        // carries no file extension.
        image.load(Ogre::Root::openFileStream(std::string(VELLUMAR_TEST_DATA_DIR) + "/" + c.file), "png");
        EXPECT_EQ(image.getFormat(), Ogre::PF_L8);
        EXPECT_EQ(image.getWidth(), c.size);
        EXPECT_EQ(image.getHeight(), c.size);
    }
}
}
