/*
 * Checks that HeadlessEngine lets Ogre create and load a plane mesh with no display or window.
 */
#include "support/HeadlessEngine.h"
#include <gtest/gtest.h>
#include <OgreMeshManager.h>
#include <OgreMesh.h>

TEST(HeadlessEngine, BuildsAMeshWithoutADisplay)
{
    HeadlessEngine::instance();
    auto mesh = Ogre::MeshManager::getSingleton().createPlane("smokePlane",
        Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
        Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 10, 10, 1, 1, true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
    EXPECT_TRUE(mesh->isLoaded());
}
