/*
 * Builds a terrain point from the virtual height query.
 */
#include "roadnet/graph/TerrainQuery.h"

TerrainQuery* TerrainQuery::current = nullptr;

bool TerrainQuery::getTerrainPoint(const Ogre::Vector2& p, Ogre::Vector3& out)
{
    Ogre::Real height;
    // The ground point's y is the world z.
    if (!getTerrainHeight(p.x, height, p.y))
        return false;
    out = Ogre::Vector3(p.x, height, p.y);
    return true;
}
