#pragma once

#include <OgreVector.h>

/// p + share (q - p), component by component: the same operations in the
/// same order as the engine's vector expression, written out because the
/// engine's vector operations are loops that hot paths feel.
inline Ogre::Vector3 pointAlong(const Ogre::Vector3& p, const Ogre::Vector3& q, Ogre::Real share)
{
    return Ogre::Vector3(p.x + share * (q.x - p.x), p.y + share * (q.y - p.y),
                         p.z + share * (q.z - p.z));
}
