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
}

const Ogre::String& TerrainSceneManager::getTypeName() const
{
    return TYPE_NAME;
}

void TerrainSceneManager::setWorldGeometry(Ogre::DataStreamPtr& stream, const Ogre::String&)
{
    const TerrainPageSettings settings = TerrainPageSettings::parse(stream->getAsString());
    const Ogre::String pageName = TYPE_NAME + "/" + getName() + "/Page" + std::to_string(++pagesBuilt);
    auto built = std::make_unique<TerrainPage>(*this, settings, pageName);
    page = std::move(built);
}

void TerrainSceneManager::clearScene()
{
    page.reset();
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
    return page ? &page->getHeightGrid() : nullptr;
}
