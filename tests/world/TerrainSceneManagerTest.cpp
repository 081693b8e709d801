/*
 * Drives the terrain scene manager through configuration text: SetUp writes the test images and
 * makes a fresh manager, load hands it the text as a zero-terminated in-memory stream, and the
 * tests then inspect the page, its tiles, material and textures, and heights found by downward ray
 * queries. The hills image's grey encodes column and row, so a height tells which sample was read.
 * Other tests cover bad texts, which must throw and keep the old terrain, replacing, clearing and
 * setting aside the terrain, ray results mixed with movables, and the factory.
 */
#include "world/terrain/HeightGrid.h"
#include "world/terrain/TerrainPage.h"
#include "world/terrain/TerrainSceneManager.h"
#include "world/terrain/TerrainSceneManagerFactory.h"

#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "tests/world/TestImageFolder.h"
#include "tests/world/TestImages.h"

#include <OgreDataStream.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ogre::Real;
using Ogre::Vector3;

/// Heightmap "hills.pgm", 17 x 17: grey = 10 * column + row, so a height can
/// tell the column (x) from the row (z).
Ogre::uchar hillsGrey(unsigned x, unsigned y)
{
    // Column 16, row 16 gives 176, the top of hills.pgm; on wide.pgm columns past 25 exceed a byte
    // and wrap modulo 256, and the test at x = 160 compares with the same wrapped value.
    return Ogre::uchar(10 * x + y);
}

/// The configuration text as the terrain writes it, for the page
/// 160 (x) by 80 (z) with MaxHeight 255: heights equal the grey values.
std::string configuration(const std::string& heightmap = "hills.pgm", const std::string& tileSize = "9",
                          const std::string& extra = "")
{
    return "PageSource=Heightmap\nHeightmap.image=" + heightmap + "\nTileSize=" + tileSize
           + "\nMaxPixelError=3\nWorldTexture=world.ppm\nDetailTexture=detail.ppm\nDetailTile=3\n"
             "PageWorldX=160\nPageWorldZ=80\nMaxHeight=255\nVertexProgramMorph=yes\nLODMorphStart=0.2\n"
             "MaxMipMapLevel=5\nPageSize=17\n"
           + extra;
}

class TerrainSceneManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessEngine::instance();
        images.writeGrey("hills.pgm", 17, 17, hillsGrey);
        // 9 x 9 at grey 51, so every height is 51 and TileSize 9 gives a single tile.
        images.writeGrey("flat.pgm", 9, 9, [](unsigned, unsigned) { return Ogre::uchar(51); });
        // 16 on a side is not 2^n+1; this image exists for the size error.
        images.writeGrey("square16.pgm", 16, 16, hillsGrey);
        // 33 x 17: twice as wide as deep, for the two-tile page.
        images.writeGrey("wide.pgm", 33, 17, hillsGrey);
        // The world texture varies by column only; the detail texture is plain white.
        images.writeColour("world.ppm", 8, 8, [](unsigned x, unsigned) {
            return Ogre::ColourValue(x / 8.0f, 0.5f, 0.2f);
        });
        images.writeColour("detail.ppm", 8, 8, [](unsigned, unsigned) { return Ogre::ColourValue::White; });
        // Bytes no image decoder reads, behind the "broken.png" case.
        images.writeBytes("broken.png", "this is no image");
        images.publish();
        // A fresh manager per test, so no terrain carries from one test to the next.
        scene = std::make_unique<TerrainSceneManager>("TerrainTest");
    }

    /// Hands the text to the scene manager as the terrain does: an in-memory
    /// stream whose last character is a zero.
    void load(const std::string& text)
    {
        // Size text.size() + 1 includes the zero c_str puts after the text; freeOnClose false
        // leaves the memory to the string, and the stream is read-only.
        Ogre::DataStreamPtr stream(
            new Ogre::MemoryDataStream(const_cast<char*>(text.c_str()), text.size() + 1, false, true));
        scene->setWorldGeometry(stream, Ogre::BLANKSTRING);
    }

    /// The world fragment entries a ray query of the scene manager returns.
    std::vector<Ogre::RaySceneQueryResultEntry> fragmentsOf(Ogre::RaySceneQuery& query)
    {
        std::vector<Ogre::RaySceneQueryResultEntry> fragments;
        // execute also returns movables; only entries with a world fragment are terrain hits.
        for (const Ogre::RaySceneQueryResultEntry& entry : query.execute())
            if (entry.worldFragment != nullptr)
                fragments.push_back(entry);
        return fragments;
    }

    /// The terrain height under (x, z) as the 3D view asks for it: straight
    /// down from 5000 with all query bits set.
    bool heightAt(Real x, Real z, Real& y)
    {
        // Starting at 5000 puts the origin above every height these pages reach, at most 255.
        Ogre::RaySceneQuery* query = scene->createRayQuery(Ogre::Ray({x, 5000, z}, Vector3::NEGATIVE_UNIT_Y));
        const auto fragments = fragmentsOf(*query);
        const bool found = !fragments.empty();
        if (found) {
            // The terrain answers with one intersection point, whose y is the height.
            EXPECT_EQ(fragments.front().worldFragment->fragmentType, Ogre::SceneQuery::WFT_SINGLE_INTERSECTION);
            y = fragments.front().worldFragment->singleIntersection.y;
        }
        // The fragment lives with the query.
        scene->destroyQuery(query);
        return found;
    }

    TestImageFolder images;
    std::unique_ptr<TerrainSceneManager> scene;
};

TEST_F(TerrainSceneManagerTest, HeightsAtGridPointsAndBetweenThemFollowTheImage)
{
    load(configuration());
    // Grid points 10 apart along x and 5 along z; image row 0 at z = 0.
    const struct
    {
        Real x, z, expected;
    } cases[] = {
        {0, 0, 0}, {160, 0, 160}, {0, 80, 16}, {160, 80, 176}, {30, 20, 34}, {35, 22.5f, 39.5f},
    };
    // Between grid points heights interpolate: (35, 22.5) is column 3.5 and row 4.5, so 10 * 3.5 +
    // 4.5 = 39.5; (160, 80) is column 16, row 16, giving 176.
    for (const auto& c : cases) {
        Real y = -1;
        ASSERT_TRUE(heightAt(c.x, c.z, y)) << c.x << ", " << c.z;
        EXPECT_NEAR(y, c.expected, 1e-3) << c.x << ", " << c.z;
    }
    Real y = 0;
    // x = -1 and z = 80.5 fall just off the 160 x 80 page.
    EXPECT_FALSE(heightAt(-1, 40, y));
    EXPECT_FALSE(heightAt(80, 80.5f, y));
}

TEST_F(TerrainSceneManagerTest, BuildsTilesOfTileSizeVerticesWith16BitIndices)
{
    load(configuration());
    const TerrainPage* page = scene->getTerrainPage();
    ASSERT_NE(page, nullptr);
    // TileSize 9 over 17 samples splits each side in two: (17 - 1) / (9 - 1) = 2, so four tiles.
    ASSERT_EQ(page->getTiles().size(), 4u);
    for (const auto& tile : page->getTiles()) {
        EXPECT_TRUE(tile->isInScene());
        ASSERT_EQ(tile->getSections().size(), 1u);
        const Ogre::RenderOperation* operation = tile->getSections()[0]->getRenderOperation();
        // 9 x 9 = 81 vertices per tile; 8 x 8 quads of two triangles give 384 indices.
        EXPECT_EQ(operation->vertexData->vertexCount, 81u);
        EXPECT_EQ(operation->indexData->indexCount, 8u * 8u * 6u);
        EXPECT_EQ(operation->indexData->indexBuffer->getType(), Ogre::HardwareIndexBuffer::IT_16BIT);
        // Every tile draws with the page's one material.
        EXPECT_EQ(tile->getSections()[0]->getMaterialName(), page->getMaterial()->getName());
    }
    // The second tile covers x 80..160, z 0..40.
    const Ogre::AxisAlignedBox& box = page->getTiles()[1]->getBoundingBox();
    EXPECT_NEAR(box.getMinimum().x, 80, 1e-3);
    EXPECT_NEAR(box.getMaximum().x, 160, 1e-3);
    EXPECT_NEAR(box.getMinimum().z, 0, 1e-3);
    EXPECT_NEAR(box.getMaximum().z, 40, 1e-3);
    // The highest sample in that tile is column 16, row 8: 10 * 16 + 8 = 168.
    EXPECT_NEAR(box.getMaximum().y, 168, 1e-3);
    // Both textures, the detail one on its own coordinates.
    const Ogre::Pass* pass = page->getMaterial()->getTechnique(0)->getPass(0);
    ASSERT_EQ(pass->getNumTextureUnitStates(), 2u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "world.ppm");
    EXPECT_EQ(pass->getTextureUnitState(1)->getTextureName(), "detail.ppm");
    EXPECT_EQ(pass->getTextureUnitState(1)->getTextureCoordSet(), 1u);
}

TEST_F(TerrainSceneManagerTest, ATextureTooLargeIsLeftOutFromItsHeaderWithALogLine)
{
    // Its file holds a header and no pixels; decoding it would fail otherwise.
    TestImages::instance();
    std::string text = configuration();
    // Replaces 9 characters, the length of "world.ppm", at its first occurrence, so only the
    // WorldTexture line changes.
    text.replace(text.find("world.ppm"), 9, "header32768x32768.png");
    // Capture starts before load so the terrain's log line is caught.
    LogCapture log;
    load(text);
    const Ogre::Pass* pass = scene->getTerrainPage()->getMaterial()->getTechnique(0)->getPass(0);
    // The page is still built, with the detail unit as its only texture.
    ASSERT_EQ(pass->getNumTextureUnitStates(), 1u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "detail.ppm");
    EXPECT_TRUE(log.contains("the page goes on without the texture 'header32768x32768.png': The texture image "
                             "'header32768x32768.png' is 32768 x 32768 pixels; the terrain takes textures of at most "
                             "8192 x 8192 pixels. The next size"));
}

TEST_F(TerrainSceneManagerTest, ATextureThatDoesNotDecodeIsLeftOutWithItsReason)
{
    const std::string damaged = std::string(VELLUMAR_TEST_DATA_DIR) + "/bad-images/jpeg-damaged/tex.jpg";
    std::string text = configuration();
    // The damaged file is named by its full path in the test data folder.
    text.replace(text.find("world.ppm"), 9, damaged);
    LogCapture log;
    load(text);
    const Ogre::Pass* pass = scene->getTerrainPage()->getMaterial()->getTechnique(0)->getPass(0);
    ASSERT_EQ(pass->getNumTextureUnitStates(), 1u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "detail.ppm");
    EXPECT_TRUE(log.contains("Terrain: the texture '" + damaged
                             + "' cannot be loaded: The JPEG file is damaged: Corrupt JPEG data: bad Huffman code."));
}

TEST_F(TerrainSceneManagerTest, ADdsTextureGoesOnThePage)
{
    TestImages::instance();
    std::string text = configuration();
    text.replace(text.find("world.ppm"), 9, "rgba4x4.dds");
    load(text);
    const Ogre::Pass* pass = scene->getTerrainPage()->getMaterial()->getTechnique(0)->getPass(0);
    // Both units remain, so a DDS image is taken as the world texture.
    ASSERT_EQ(pass->getNumTextureUnitStates(), 2u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "rgba4x4.dds");
}

TEST_F(TerrainSceneManagerTest, TilesNeverExceedThePage)
{
    // A page smaller than the tile size is one tile; a page twice as wide as deep is two.
    load(configuration("hills.pgm", "65"));
    // 17 samples are fewer than TileSize 65, so one tile covers the whole page.
    EXPECT_EQ(scene->getTerrainPage()->getTiles().size(), 1u);
    load(configuration("wide.pgm", "65"));
    // The tile cannot exceed the page's 17-sample depth, so its 33 columns make two tiles.
    EXPECT_EQ(scene->getTerrainPage()->getTiles().size(), 2u);
    Real y = 0;
    // x = 160 is column 32 of a 33-column page 160 wide; hillsGrey(32, 0) wraps exactly as the
    // written byte did.
    ASSERT_TRUE(heightAt(160, 0, y));
    EXPECT_NEAR(y, hillsGrey(32, 0), 1e-3);
}

TEST_F(TerrainSceneManagerTest, ObliqueRayFragmentSortsWithMovablesByDistance)
{
    load(configuration());
    // Boxes in front of and behind where the ray meets the terrain.
    const auto addBox = [&](const std::string& name, const Vector3& centre) {
        Ogre::ManualObject* box = scene->createManualObject(name);
        box->begin("BaseWhite");
        box->position(centre - Vector3(1, 1, 1));
        box->position(centre + Vector3(1, -1, 1));
        box->position(centre + Vector3(1, 1, 1));
        box->end();
        scene->getRootSceneNode()->attachObject(box);
    };
    // The ray runs down from (0, 200, 40) along (1, -1, 0); at x = t the surface
    // is 10 * x / 10 + 8 = x + 8, the ray 200 - x: they meet at x = 96.
    addBox("near", Vector3(50, 150, 40));
    // The ray passes this box at t = 120 (y = 80), after the terrain hit.
    addBox("far", Vector3(120, 80, 40));
    // Rendering would bring the world bounds up to date; the query uses them.
    scene->getRootSceneNode()->_update(true, false);
    Ogre::RaySceneQuery* query = scene->createRayQuery(Ogre::Ray({0, 200, 40}, {1, -1, 0}));
    // Sorted, the terrain fragment falls between the two movables.
    query->setSortByDistance(true);
    const Ogre::RaySceneQueryResult& result = query->execute();
    ASSERT_EQ(result.size(), 3u);
    ASSERT_NE(result[0].movable, nullptr);
    EXPECT_EQ(result[0].movable->getName(), "near");
    ASSERT_NE(result[1].worldFragment, nullptr);
    // Distance is the ray parameter: with the direction (1, -1, 0) as given, t = 96 reaches (96,
    // 104, 40).
    EXPECT_NEAR(result[1].distance, 96, 1e-3);
    EXPECT_TRUE(result[1].worldFragment->singleIntersection.positionEquals({96, 104, 40}, 1e-3));
    ASSERT_NE(result[2].movable, nullptr);
    EXPECT_EQ(result[2].movable->getName(), "far");
    scene->destroyQuery(query);
}

TEST_F(TerrainSceneManagerTest, QueriesLeaveTheTerrainOutWhenAskedTo)
{
    load(configuration());
    Ogre::RaySceneQuery* query = scene->createRayQuery(Ogre::Ray({80, 5000, 40}, Vector3::NEGATIVE_UNIT_Y));
    EXPECT_EQ(fragmentsOf(*query).size(), 1u);
    // The entity mask leaves the world geometry type out, so the terrain gives no fragment.
    query->setQueryTypeMask(Ogre::SceneManager::ENTITY_TYPE_MASK);
    EXPECT_TRUE(fragmentsOf(*query).empty());
    query->setQueryTypeMask(0xFFFFFFFF);
    // With the mask restored, WFT_NONE asks for no world fragments at all.
    query->setWorldFragmentType(Ogre::SceneQuery::WFT_NONE);
    EXPECT_TRUE(fragmentsOf(*query).empty());
    scene->destroyQuery(query);
}

TEST_F(TerrainSceneManagerTest, SecondConfigurationReplacesTheTerrain)
{
    load(configuration());
    const Ogre::String oldMaterial = scene->getTerrainPage()->getMaterial()->getName();
    // flat.pgm with TileSize 9 gives one tile and a height of 51 everywhere.
    load(configuration("flat.pgm"));
    Real y = 0;
    ASSERT_TRUE(heightAt(30, 20, y));
    EXPECT_NEAR(y, 51, 1e-3);
    EXPECT_EQ(scene->getTerrainPage()->getTiles().size(), 1u);
    // The first page's material is gone from the material manager.
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(oldMaterial));
    // One attached object: the new single tile, none of the old four.
    EXPECT_EQ(scene->getRootSceneNode()->numAttachedObjects(), 1u);
}

TEST_F(TerrainSceneManagerTest, ClearSceneRemovesTheTerrain)
{
    load(configuration());
    const Ogre::String material = scene->getTerrainPage()->getMaterial()->getName();
    scene->clearScene();
    Real y = 0;
    EXPECT_FALSE(heightAt(30, 20, y));
    EXPECT_EQ(scene->getTerrainPage(), nullptr);
    // The tiles are detached from the root node as well.
    EXPECT_EQ(scene->getRootSceneNode()->numAttachedObjects(), 0u);
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(material));
    // And the scene takes a terrain again.
    load(configuration());
    ASSERT_TRUE(heightAt(30, 20, y));
}

TEST_F(TerrainSceneManagerTest, TerrainSetAsideComesBackOnlyForTheSameTextAndHeights)
{
    load(configuration());
    const auto pageMaterial = [&] { return scene->getTerrainPage()->getMaterial()->getName(); };
    const Ogre::String first = pageMaterial();
    // Sets the page aside: it leaves the scene and queries, but the material name found at line
    // after the reload shows it is kept.
    scene->clearSceneKeepingTerrain();
    Real y = 0;
    EXPECT_FALSE(heightAt(30, 20, y));
    EXPECT_EQ(scene->getTerrainPage(), nullptr);
    EXPECT_EQ(scene->getRootSceneNode()->numAttachedObjects(), 0u);

    // A bad text leaves it aside; the same text takes it back, tiles and all.
    EXPECT_THROW(load(configuration("missing.png")), Ogre::Exception);
    load(configuration());
    // The same material name shows the set-aside page came back rather than a rebuild, with its
    // four tiles attached again.
    EXPECT_EQ(pageMaterial(), first);
    EXPECT_EQ(scene->getRootSceneNode()->numAttachedObjects(), 4u);
    ASSERT_TRUE(heightAt(30, 20, y));
    EXPECT_NEAR(y, 34, 1e-3);

    // Another text over the same image builds a new page; the old one goes.
    scene->clearSceneKeepingTerrain();
    // TileSize 17 makes a different text, and a page of one tile.
    load(configuration("hills.pgm", "17"));
    const Ogre::String second = pageMaterial();
    EXPECT_NE(second, first);
    // Building a new page discards the one set aside, material and all.
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(first));
    EXPECT_EQ(scene->getRootSceneNode()->numAttachedObjects(), 1u);

    // The same text over an image whose heights changed on disk, too.
    scene->clearSceneKeepingTerrain();
    // Grey + 1 everywhere, so (30, 20) reads 35 instead of 34 while the text stays the same.
    images.writeGrey("hills.pgm", 17, 17, [](unsigned x, unsigned y) { return Ogre::uchar(hillsGrey(x, y) + 1); });
    load(configuration("hills.pgm", "17"));
    EXPECT_NE(pageMaterial(), second);
    ASSERT_TRUE(heightAt(30, 20, y));
    EXPECT_NEAR(y, 35, 1e-3);

    // A plain clear drops a page set aside.
    const Ogre::String third = pageMaterial();
    scene->clearSceneKeepingTerrain();
    scene->clearScene();
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(third));
}

TEST_F(TerrainSceneManagerTest, BadConfigurationIsReportedAndTheOldTerrainStays)
{
    // The terrain each bad case must leave standing: four tiles and height 34 at (30, 20).
    load(configuration());
    const std::string badImages = std::string(VELLUMAR_TEST_DATA_DIR) + "/bad-images/";
    const struct
    {
        std::string text;
        std::string fault;
    } cases[] = {
        {configuration("missing.png"), "Could not load the heightmap image 'missing.png'"},
        {configuration("broken.png"), "Could not load the heightmap image 'broken.png'"},
        {configuration("square16.pgm"), "16 x 16 pixels; each side must be 2^n+1"},
        {configuration(badImages + "png-damaged/hm.png"), "Could not load the heightmap image '" + badImages
                                                              + "png-damaged/hm.png': The PNG file is damaged: bad "
                                                                "adaptive filter value."},
        {configuration(badImages + "jpeg-damaged/tex.jpg"),
         "Could not load the heightmap image '" + badImages
             + "jpeg-damaged/tex.jpg': The JPEG file is damaged: Corrupt JPEG data: bad Huffman code."},
        {configuration(badImages + "hdr-truncated/hdr_trunc.hdr"),
         "Could not load the heightmap image '" + badImages
             + "hdr-truncated/hdr_trunc.hdr': The file ends before the image does."},
        {"Heightmap.image=hills.pgm\nTileSize=9\nPageWorldX=1\nPageWorldZ=1\nMaxHeight=1\n", "no PageSource"},
        {"PageSource=Mars\n" + configuration().substr(21), "unknown PageSource 'Mars'"},
        {"PageSource=Heightmap\nTileSize=9\nPageWorldX=1\nPageWorldZ=1\nMaxHeight=1\n", "no Heightmap.image"},
        {configuration("hills.pgm", "abc"), "TileSize 'abc' is not a whole number"},
        {configuration("hills.pgm", "64"), "TileSize must be 2^n+1"},
        {configuration("hills.pgm", "257"), "TileSize must be 2^n+1"},
        {configuration("hills.pgm", "9", "PageWorldX=wide\n"), "PageWorldX 'wide' is not a number"},
        {configuration("hills.pgm", "9", "PageWorldX=0\n"), "PageWorldX must be greater than 0"},
        {configuration("hills.pgm", "9", "PageWorldZ=-80\n"), "PageWorldZ must be greater than 0"},
        {configuration("hills.pgm", "9", "MaxHeight=-1\n"), "MaxHeight must be 0 or more"},
        {configuration("hills.pgm", "9", "MaxHeight=1e999\n"), "MaxHeight '1e999' is not a number"},
        {configuration("hills.pgm", "9", "DetailTile=-3\n"), "DetailTile '-3' is not a whole number"},
        {configuration("hills.pgm", "9", "PageSize=seventeen\n"), "PageSize 'seventeen' is not a whole number"},
        {configuration("hills.pgm", "9", "just words\n"), "line 15 is not a name=value line"},
    };
    // Each text must throw an Ogre exception whose description holds the expected fault; a text
    // that loads is a failure.
    for (const auto& c : cases) {
        try {
            load(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Ogre::Exception& e) {
            EXPECT_NE(e.getDescription().find(c.fault), std::string::npos) << e.getDescription();
        }
        // After every failed load the old terrain still answers with its height and keeps its four
        // tiles attached.
        Real y = 0;
        ASSERT_TRUE(heightAt(30, 20, y)) << c.fault;
        EXPECT_NEAR(y, 34, 1e-3) << c.fault;
        EXPECT_EQ(scene->getRootSceneNode()->numAttachedObjects(), 4u) << c.fault;
    }
}

TEST_F(TerrainSceneManagerTest, FactoryMakesTheSceneManagerByItsTypeName)
{
    TerrainSceneManagerFactory factory;
    Ogre::Root& root = HeadlessEngine::instance().root();
    // Registered so createSceneManager finds the factory by type name; it lives on the stack, so
    // it is removed before the test ends.
    root.addSceneManagerFactory(&factory);
    Ogre::SceneManager* made = root.createSceneManager("TerrainSceneManager", "ByFactory");
    EXPECT_NE(dynamic_cast<TerrainSceneManager*>(made), nullptr);
    EXPECT_EQ(made->getTypeName(), "TerrainSceneManager");
    EXPECT_TRUE(factory.getMetaData().worldGeometrySupported);
    // The manager goes before its factory is removed, since destroying it goes through that
    // factory.
    root.destroySceneManager(made);
    root.removeSceneManagerFactory(&factory);
}

} // namespace
