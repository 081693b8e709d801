#pragma once

// Junctions and primary roads on a terrain without the 3D view: the media
// they need, test terrains, the default relief terrain, and a small owner of
// graphs, junctions and roads that builds them as the view's update does.

#include "roadnet/graph/RoadGraph.h"
#include "roadnet/graph/TerrainQuery.h"
#include "world/Terrain.h"
#include "world/TerrainHeight.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"
#include "world/terrain/TerrainSceneManager.h"

#include "support/HeadlessEngine.h"

#include <OgreDataStream.h>
#include <OgreFont.h>
#include <OgreFontManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace worldtest
{
/// Loads a font without an image: headless engines cannot make font textures.
class ImagelessFontLoader : public Ogre::ManualResourceLoader
{
public:
    void loadResource(Ogre::Resource* resource) override
    {
        auto* font = static_cast<Ogre::Font*>(resource);
        font->_setMaterial(Ogre::static_pointer_cast<Ogre::Material>(Ogre::MaterialManager::getSingleton()
                               .createOrRetrieve("Fonts/" + font->getName(), font->getGroup())
                               .first));
    }
};

/// The materials and the marker mesh of junctions and roads, once per
/// process, in a resource group of their own; and the images of the default
/// terrain in the world resource group.
inline void loadMedia()
{
    static const bool loaded = [] {
        HeadlessEngine::instance();
        Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
        const std::string group = "WorldTestMedia";
        resources.createResourceGroup(group);
        for (const char* folder : {"./Media/materials/scripts", "./Media/materials/textures", "./Media/models"})
            resources.addResourceLocation(folder, "FileSystem", group);
        resources.initialiseResourceGroup(group);
        const std::string& world = resources.getWorldResourceGroupName();
        if (!resources.resourceLocationExists("./Media/materials/textures", world))
            resources.addResourceLocation("./Media/materials/textures", "FileSystem", world);
        return true;
    }();
    (void)loaded;
}

/// While it lives, the label font "DejaVuSans" is one whose digits are
/// square glyphs and which loads without an image, in place of the
/// program's (which a headless engine cannot load): a test that read the
/// font definitions before loses that font, one that reads them after finds
/// no font of the name in its way.
class LabelFont
{
public:
    LabelFont()
    {
        static ImagelessFontLoader loader;
        Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
        if (Ogre::FontPtr declared = fonts.getByName(name))
            fonts.remove(declared);
        Ogre::FontPtr font = fonts.create(name, Ogre::RGN_DEFAULT, true, &loader);
        font->setType(Ogre::FT_IMAGE);
        for (char digit = '0'; digit <= '9'; ++digit)
            font->setGlyphTexCoords(Ogre::Font::CodePoint(digit), 0.0f, 0.0f, 0.5f, 0.5f, 1.0f);
    }

    ~LabelFont()
    {
        Ogre::FontManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if (materials.resourceExists("Fonts/" + name, Ogre::RGN_DEFAULT))
            materials.remove("Fonts/" + name, Ogre::RGN_DEFAULT);
    }

    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

private:
    const std::string name = "DejaVuSans";
};

/// A terrain whose height at (x, z) is height(x, z) over the square
/// [0, extent] x [0, extent]; off the square there is no terrain.
class FunctionTerrain : public TerrainQuery
{
public:
    FunctionTerrain(std::function<Ogre::Real(Ogre::Real, Ogre::Real)> height, Ogre::Real extent = 8000.0f)
        : height(std::move(height)), extent(extent)
    {
    }

    bool getTerrainHeight(Ogre::Real x, Ogre::Real& y, Ogre::Real z) override
    {
        ++queries;
        if (!(x >= 0 && x <= extent && z >= 0 && z <= extent))
            return false;
        y = height(x, z);
        return true;
    }

    /// Height queries answered so far, on or off the terrain.
    unsigned long queries = 0;

private:
    std::function<Ogre::Real(Ogre::Real, Ogre::Real)> height;
    Ogre::Real extent;
};

/// The terrain of a scene manager, asked as the 3D view asks it.
class SceneTerrain : public TerrainQuery
{
public:
    explicit SceneTerrain(Ogre::SceneManager& scene) : scene(scene) {}

    bool getTerrainHeight(Ogre::Real x, Ogre::Real& y, Ogre::Real z) override
    {
        return queryTerrainHeight(scene, x, y, z);
    }

private:
    Ogre::SceneManager& scene;
};

/// A terrain scene manager with the default terrain of a new document (the
/// relief map terrain1.png over 8000 x 8000, up to 1200 high), built once
/// per process.
inline TerrainSceneManager& reliefScene()
{
    static TerrainSceneManager* scene = [] {
        loadMedia();
        auto* manager = new TerrainSceneManager("ReliefTerrain");
        Terrain terrain;
        std::string text;
        if (!terrain.buildConfiguration(text))
            throw std::runtime_error(terrain.heightmapLoadMessage());
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(&text[0], text.size() + 1, false));
        manager->setWorldGeometry(stream, Ogre::BLANKSTRING);
        return manager;
    }();
    return *scene;
}

/// Builds every object of the list whose valid flag is clear, then sets the
/// flag, as the view's update does.
template <typename Object>
void buildStale(const std::vector<Object*>& objects)
{
    for (Object* object : objects)
        if (!object->isValid())
        {
            object->build();
            object->setValid(true);
        }
}

/// Owns two graphs and the junctions and roads made on them, on a scene
/// manager of its own or a given one, with a terrain installed while it
/// lives. Junctions and roads are deleted as the view deletes them (roads
/// first) and the name counters start from 0 for the next scene.
class Network
{
public:
    Network(TerrainQuery& terrain, Ogre::SceneManager* scene = nullptr)
        : ownScene(scene == nullptr),
          scene(scene ? scene : HeadlessEngine::instance().root().createSceneManager())
    {
        TerrainQuery::install(&terrain);
        WorldNode::resetNameCounter();
        WorldRoad::resetNameCounter();
    }

    ~Network()
    {
        clear();
        TerrainQuery::install(nullptr);
        if (ownScene)
            HeadlessEngine::instance().root().destroySceneManager(scene);
    }

    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    /// A junction placed on the terrain at (x, z); fails the test off it.
    WorldNode* node(Ogre::Real x, Ogre::Real z)
    {
        WorldNode* made = new WorldNode(&plotGraph, &roadGraph, scene);
        nodes.push_back(made);
        if (!made->setPosition2D(x, z))
            ADD_FAILURE() << "no terrain under (" << x << ", " << z << ")";
        return made;
    }

    /// A junction at a world point.
    WorldNode* nodeAt(const Ogre::Vector3& position)
    {
        WorldNode* made = new WorldNode(&plotGraph, &roadGraph, scene);
        nodes.push_back(made);
        made->setPosition3D(position);
        return made;
    }

    WorldRoad* road(WorldNode* src, WorldNode* dst)
    {
        roads.push_back(new WorldRoad(src, dst, &plotGraph, &roadGraph, scene));
        return roads.back();
    }

    WorldRoad* road(WorldNode* src, WorldNode* dst, const RoadGenParams& params)
    {
        roads.push_back(new WorldRoad(src, dst, &plotGraph, &roadGraph, scene, params));
        return roads.back();
    }

    /// Deletes the road and forgets it.
    void erase(WorldRoad* road)
    {
        roads.erase(std::find(roads.begin(), roads.end(), road));
        delete road;
    }

    /// Builds the stale junctions, then the stale roads, as the view's update.
    void update()
    {
        buildStale(nodes);
        buildStale(roads);
    }

    void clear()
    {
        for (WorldRoad* r : roads)
            delete r;
        roads.clear();
        for (WorldNode* n : nodes)
            delete n;
        nodes.clear();
        WorldNode::resetNameCounter();
        WorldRoad::resetNameCounter();
    }

    /// Before everything else, gone after everything else.
    struct Media
    {
        Media() { loadMedia(); }
    } media;
    LabelFont font;
    bool ownScene;
    Ogre::SceneManager* scene;
    RoadGraph plotGraph;
    RoadGraph roadGraph;
    std::vector<WorldNode*> nodes;
    std::vector<WorldRoad*> roads;
};
} // namespace worldtest
