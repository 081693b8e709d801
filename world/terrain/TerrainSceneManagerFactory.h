#pragma once

#include <OgreSceneManager.h>

/// Makes the engine able to create TerrainSceneManager instances by the type
/// name "TerrainSceneManager". The application registers one with
/// Root::addSceneManagerFactory and deletes it after the root.
class TerrainSceneManagerFactory : public Ogre::SceneManagerFactory
{
public:
    Ogre::SceneManager* createInstance(const Ogre::String& instanceName) override;
    void destroyInstance(Ogre::SceneManager* instance) override;

protected:
    void initMetaData() const override;
};
