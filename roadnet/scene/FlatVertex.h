#pragma once

#include "roadnet/scene/MeshBuilder.h"

#include <OgreVector.h>

/// Appends one vertex in the mesh builder's layout to list: position, normal
/// and texture coordinates (u, v).
inline void appendMeshVertex(MeshBuilder::VertexList& list, const Ogre::Vector3& position,
                             const Ogre::Vector3& normal, Ogre::Real u, Ogre::Real v)
{
    list.insert(list.end(), {position.x, position.y, position.z, normal.x, normal.y, normal.z, u, v});
}

/// Writes one vertex in the mesh builder's layout at out and moves out past it.
inline void writeMeshVertex(float*& out, const Ogre::Vector3& position, const Ogre::Vector3& normal, Ogre::Real u,
                            Ogre::Real v)
{
    out[0] = position.x;
    out[1] = position.y;
    out[2] = position.z;
    out[3] = normal.x;
    out[4] = normal.y;
    out[5] = normal.z;
    out[6] = u;
    out[7] = v;
    out += MeshBuilder::FLOATS_PER_VERTEX;
}

/// Appends one vertex with the upward normal (0, 1, 0).
inline void appendFlatVertex(MeshBuilder::VertexList& list, const Ogre::Vector3& position,
                             Ogre::Real u, Ogre::Real v)
{
    appendMeshVertex(list, position, Ogre::Vector3::UNIT_Y, u, v);
}
