/*
 * Tests that MaterialSet collects engine materials into named categories, exists as one live
 * instance at a time, and reads a texture scale from relief and normal-map materials. Before each
 * test the fixture starts the shared headless engine. create() makes in-memory materials in the
 * default group and records each name, so TearDown can remove them again and no media is read.
 * Each test creates the materials it expects to be found before it builds its MaterialSet, because
 * names the set cannot resolve end up as null entries.
 */
#include "roadnet/scene/MaterialSet.h"

#include "support/HeadlessEngine.h"

#include <OgreException.h>
#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The eight names the set looks up. The first test creates all of them, so every category it
// checks resolves to a real material.
const char* const allMaterials[] = {"tz/Road", "tz/RoadJunction", "tz/Paving",
    "tz/Building1WRelief", "tz/Building2WRelief", "tz/Building3WRelief", "tz/Building4WRelief",
    "tz/Building5WNormalMap"};

/// Creates and removes the materials a test needs in the engine's material
/// manager, so the tests do not read the media.
class MaterialSetTest : public testing::Test
{
protected:
    // Makes sure the engine, and with it the material manager singleton, exists before any test
    // calls create().
    void SetUp() override { HeadlessEngine::instance(); }

    void TearDown() override
    {
        // Removes only the names this test recorded, so the next test starts without them.
        for (const std::string& name : created)
            Ogre::MaterialManager::getSingleton().remove(name, group);
    }

    Ogre::Material* create(const std::string& name)
    {
        // The name is recorded before the material is created, so TearDown covers every material a
        // test asked for.
        created.push_back(name);
        return Ogre::MaterialManager::getSingleton().create(name, group).get();
    }

    /// A pass with a "DiffuseMap" unit of the given scale.
    static void addDiffusePass(Ogre::Material* material, Ogre::Real u, Ogre::Real v)
    {
        // Adds a new pass to the material's first technique. Each pass added this way holds one
        // unit named "DiffuseMap", which is the unit getTextureScale reads.
        Ogre::TextureUnitState* unit = material->getTechniques().front()->createPass()
                                           ->createTextureUnitState();
        unit->setName("DiffuseMap");
        unit->setTextureScale(u, v);
    }

    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    std::vector<std::string> created;
};

Ogre::Material* engineMaterial(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().getByName(name).get();
}
} // namespace

// Constructing the set fills every category in one step. It also becomes the singleton: the
// pointer is null before construction, points at the set while it lives, and is null again after
// reset().
TEST_F(MaterialSetTest, FillsTheFiveCategoriesFromTheEngine)
{
    for (const char* name : allMaterials)
        ASSERT_NE(nullptr, create(name));
    ASSERT_EQ(nullptr, MaterialSet::getSingletonPtr());
    auto set = std::make_unique<MaterialSet>();
    EXPECT_EQ(set.get(), MaterialSet::getSingletonPtr());

    // "roof" exists but is empty, because none of the names in allMaterials is placed there.
    const MaterialSet::CategoryMap expected{
        {"road", {engineMaterial("tz/Road")}},
        {"junction", {engineMaterial("tz/RoadJunction")}},
        {"pavement", {engineMaterial("tz/Paving")}},
        {"wall",
         {engineMaterial("tz/Building1WRelief"), engineMaterial("tz/Building2WRelief"),
          engineMaterial("tz/Building3WRelief"), engineMaterial("tz/Building4WRelief"),
          engineMaterial("tz/Building5WNormalMap")}},
        {"roof", {}},
    };
    EXPECT_EQ(expected, set->getCategories());

    // A second MaterialSet throws while the first is alive, and the singleton pointer stays on the
    // first.
    EXPECT_THROW(MaterialSet second, Ogre::Exception);
    EXPECT_EQ(set.get(), MaterialSet::getSingletonPtr());
    set.reset();
    EXPECT_EQ(nullptr, MaterialSet::getSingletonPtr());
}

TEST_F(MaterialSetTest, MissingMaterialsBecomeNullEntries)
{
    Ogre::Material* road = create("tz/Road");
    MaterialSet set;

    EXPECT_EQ(MaterialSet::MaterialList{road}, set.getCategory("road"));
    // Five null entries, one for each wall name that was never created.
    EXPECT_EQ(MaterialSet::MaterialList(5, nullptr), set.getCategory("wall"));
    EXPECT_EQ(MaterialSet::MaterialList{nullptr}, set.getCategory("junction"));

    // addMaterial appends in call order, and a name it cannot find still appends a null entry.
    set.addMaterial("trees", "tz/NoSuchMaterial");
    set.addMaterial("trees", "tz/Road");
    EXPECT_EQ((MaterialSet::MaterialList{nullptr, road}), set.getCategory("trees"));
}

TEST_F(MaterialSetTest, WallsAreTheWallCategoryAsItChanges)
{
    Ogre::Material* road = create("tz/Road");
    MaterialSet set;
    // Looking up an unknown name adds "fences" to the map. The check below shows that getWalls
    // still refers to the map's "wall" entry after other categories are added.
    set.getCategory("fences");
    set.addMaterial("trees", "tz/Road");
    set.addMaterial("wall", "tz/Road");

    EXPECT_EQ(&set.getCategories().at("wall"), &set.getWalls());
    // Six walls: the five names looked up at construction plus the one added here.
    EXPECT_EQ(6u, set.getWalls().size());
    EXPECT_EQ(road, set.getWalls().back());
}

TEST_F(MaterialSetTest, LookingUpAnUnknownCategoryCreatesItEmpty)
{
    MaterialSet set;
    EXPECT_TRUE(set.getCategory("fences").empty());
    // Six categories: the five filled at construction plus "fences", created by this lookup.
    EXPECT_EQ(6u, set.getCategories().size());
}

TEST_F(MaterialSetTest, TextureScaleOnlyForReliefAndNormalMapMaterials)
{
    struct Case
    {
        const char* name;
        std::vector<Ogre::Real> diffuseScales; // u, v per pass; a pass without the unit when empty
        bool found;
        Ogre::Real u, v;
    };
    // Only the Relief and NormalMap names report a scale. The lower-case name shows that the match
    // is case-sensitive. With two passes the later pass's scale wins, giving 0.5 and 0.25. An
    // empty list leaves the material with no pass at all.
    const Case cases[] = {
        {"tz/Road", {2, 3}, false, 1, 1},
        {"tz/Building1WRelief", {2, 3}, true, 2, 3},
        {"tz/Building5WNormalMap", {4, 5, 0.5f, 0.25f}, true, 0.5f, 0.25f},
        {"tz/building2wrelief", {2, 3}, false, 1, 1},
        {"tz/Building3WRelief", {}, false, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ogre::Material* material = create(c.name);
        // Clears the material's existing passes so that only the passes added below are read.
        material->getTechniques().front()->removeAllPasses();
        for (size_t i = 0; i < c.diffuseScales.size(); i += 2)
            addDiffusePass(material, c.diffuseScales[i], c.diffuseScales[i + 1]);
        // Starting at 1, 1 shows that u and v are left unchanged whenever no scale is found.
        Ogre::Real u = 1, v = 1;
        EXPECT_EQ(c.found, MaterialSet::getTextureScale(material, u, v));
        EXPECT_EQ(c.u, u);
        EXPECT_EQ(c.v, v);
    }
}

// A later pass with no "DiffuseMap" unit does not replace the scale already read from the first
// pass.
TEST_F(MaterialSetTest, TextureScaleSkipsLaterPassesWithoutTheDiffuseUnit)
{
    Ogre::Material* material = create("tz/Building4WRelief");
    addDiffusePass(material, 6, 7);
    material->getTechniques().front()->createPass()->createTextureUnitState()->setName("NormalMap");

    Ogre::Real u = 1, v = 1;
    EXPECT_TRUE(MaterialSet::getTextureScale(material, u, v));
    EXPECT_EQ(6, u);
    EXPECT_EQ(7, v);
}

TEST_F(MaterialSetTest, TextureScaleOfAMissingMaterialLeavesTheScale)
{
    Ogre::Real u = 1, v = 1;
    // A null material returns false and leaves u and v untouched.
    EXPECT_FALSE(MaterialSet::getTextureScale(nullptr, u, v));
    EXPECT_EQ(1, u);
    EXPECT_EQ(1, v);
}
