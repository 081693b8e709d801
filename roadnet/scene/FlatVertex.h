#pragma once

#include "roadnet/geometry/Float4.h"
#include "roadnet/scene/MeshBuilder.h"

#include <OgreVector.h>

#include <cstring>

/// Appends one vertex in the mesh builder's layout to list: position, normal
/// and texture coordinates (u, v).
inline void appendMeshVertex(MeshBuilder::VertexList& list, const Ogre::Vector3& position,
                             const Ogre::Vector3& normal, Ogre::Real u, Ogre::Real v)
{
    list.insert(list.end(), {position.x, position.y, position.z, normal.x, normal.y, normal.z, u, v});
}

/// Writes one vertex in the mesh builder's layout at out and moves out past it.
/// Two stores of four floats: the list is soon read in fours (its check for
/// values that are not finite, the mesh builder), and a load that spans
/// several smaller stores still on their way waits for all of them.
inline void writeMeshVertex(float*& out, const Ogre::Vector3& position, const Ogre::Vector3& normal, Ogre::Real u,
                            Ogre::Real v)
{
    static_assert(MeshBuilder::FLOATS_PER_VERTEX == 8, "a vertex is two fours");
    const Float4 first{position.x, position.y, position.z, normal.x};
    const Float4 second{normal.y, normal.z, u, v};
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + 4, &second, sizeof second);
    out += MeshBuilder::FLOATS_PER_VERTEX;
}

/// Appends one vertex with the upward normal (0, 1, 0).
inline void appendFlatVertex(MeshBuilder::VertexList& list, const Ogre::Vector3& position,
                             Ogre::Real u, Ogre::Real v)
{
    appendMeshVertex(list, position, Ogre::Vector3::UNIT_Y, u, v);
}
