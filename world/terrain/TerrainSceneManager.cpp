/*
 * Holds at most one live terrain page plus one set aside by clearSceneKeepingTerrain;
 * setWorldGeometry reuses the set-aside page when the configuration text and heightmap bytes both
 * match, and builds a new one otherwise.
 */
#include "world/terrain/TerrainSceneManager.h"

#include "world/terrain/TerrainPage.h"
#include "world/terrain/TerrainPageSettings.h"
#include "world/terrain/TerrainRaySceneQuery.h"

const Ogre::String TerrainSceneManager::TYPE_NAME = "TerrainSceneManager";

TerrainSceneManager::TerrainSceneManager(const Ogre::String& instanceName)
    : Ogre::SceneManager(instanceName)
{
}

TerrainSceneManager::~TerrainSceneManager()
{
    page.reset();
    setAside.reset();
}

const Ogre::String& TerrainSceneManager::getTypeName() const
{
    return TYPE_NAME;
}

void TerrainSceneManager::setWorldGeometry(Ogre::DataStreamPtr& stream, const Ogre::String&)
{
    Ogre::String text = stream->getAsString();
    const TerrainPageSettings settings = TerrainPageSettings::parse(text);
    std::string heightmapFile = TerrainPage::readHeightmap(settings);
    // A changed heightmap file under unchanged text still forces a rebuild.
    if (setAside && setAsideText == text && setAside->getHeightmapFile() == heightmapFile) {
        page = std::move(setAside);
        page->attachTiles();
    } else {
        // The counter keeps each page's name, and so its material name, distinct; the page is
        // built before page is replaced, so a failing build leaves the current page in place.
        const Ogre::String pageName = TYPE_NAME + "/" + getName() + "/Page" + std::to_string(++pagesBuilt);
        auto built = std::make_unique<TerrainPage>(*this, settings, std::move(heightmapFile), pageName);
        page = std::move(built);
        setAside.reset();
    }
    pageText = std::move(text);
}

void TerrainSceneManager::clearScene()
{
    // Pages go first, detaching their tiles and removing their materials before the base class
    // clears.
    page.reset();
    setAside.reset();
    Ogre::SceneManager::clearScene();
}

void TerrainSceneManager::clearSceneKeepingTerrain()
{
    if (page) {
        page->detachTiles();
        setAside = std::move(page);
        setAsideText = std::move(pageText);
    }
    Ogre::SceneManager::clearScene();
}

Ogre::RaySceneQuery* TerrainSceneManager::createRayQuery(const Ogre::Ray& ray, Ogre::uint32 mask)
{
    auto* query = OGRE_NEW TerrainRaySceneQuery(*this);
    query->setRay(ray);
    query->setQueryMask(mask);
    return query;
}

const HeightGrid* TerrainSceneManager::getHeightGrid() const
{
    // A set-aside page is not counted, so ray queries ignore parked terrain.
    return page ? &page->getHeightGrid() : nullptr;
}
