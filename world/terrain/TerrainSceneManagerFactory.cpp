/*
 * Lets the engine create and destroy TerrainSceneManager instances, and marks that type in its
 * metadata as one that takes world geometry.
 */
#include "world/terrain/TerrainSceneManagerFactory.h"

#include "world/terrain/TerrainSceneManager.h"

Ogre::SceneManager* TerrainSceneManagerFactory::createInstance(const Ogre::String& instanceName)
{
    return OGRE_NEW TerrainSceneManager(instanceName);
}

void TerrainSceneManagerFactory::destroyInstance(Ogre::SceneManager* instance)
{
    // Pairs with the OGRE_NEW in createInstance.
    OGRE_DELETE instance;
}

void TerrainSceneManagerFactory::initMetaData() const
{
    mMetaData.typeName = TerrainSceneManager::TYPE_NAME;
    mMetaData.worldGeometrySupported = true;
}
