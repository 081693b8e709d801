#pragma once

#include "roadnet/scene/MeshBuilder.h"

#include <OgreVector.h>

/// Appends one vertex in the mesh builder's layout to list: position, the
/// upward normal (0, 1, 0) and texture coordinates (u, v).
inline void appendFlatVertex(MeshBuilder::VertexList& list, const Ogre::Vector3& position,
                             Ogre::Real u, Ogre::Real v)
{
    list.insert(list.end(), {position.x, position.y, position.z, 0.0f, 1.0f, 0.0f, u, v});
}
