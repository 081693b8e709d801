#pragma once

#include <OgreSceneManager.h>

class TerrainSceneManager;

/// The terrain scene manager's ray query: the movable objects whose bounding
/// boxes the ray meets (as the engine's default query finds them), and, with the world geometry type in the type mask and
/// the fragment type WFT_SINGLE_INTERSECTION (the default here), one world
/// fragment where the ray first meets the terrain. Every entry's distance is
/// the ray parameter in units of the ray's direction, so they sort together.
class TerrainRaySceneQuery : public Ogre::RaySceneQuery
{
public:
    explicit TerrainRaySceneQuery(TerrainSceneManager& scene);

    void execute(Ogre::RaySceneQueryListener* listener) override;
    using Ogre::RaySceneQuery::execute;

private:
    TerrainSceneManager& scene;
    /// The fragment handed out by the last execution; lives with the query.
    WorldFragment fragment;
};
