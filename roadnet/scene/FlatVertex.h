#pragma once

#include "roadnet/scene/MeshBuilder.h"

#include <OgreVector.h>

/// Appends one vertex in the mesh builder's layout to list: position, normal
/// and texture coordinates (u, v).
inline void appendMeshVertex(MeshBuilder::VertexList& list, const Ogre::Vector3& position,
                             const Ogre::Vector3& normal, Ogre::Real u, Ogre::Real v)
{
    // Grown and filled in place: inserting a list of values is a call that
    // copies through a general range insertion, for every vertex.
    list.resize(list.size() + MeshBuilder::FLOATS_PER_VERTEX);
    float* vertex = &list[list.size() - MeshBuilder::FLOATS_PER_VERTEX];
    vertex[0] = position.x;
    vertex[1] = position.y;
    vertex[2] = position.z;
    vertex[3] = normal.x;
    vertex[4] = normal.y;
    vertex[5] = normal.z;
    vertex[6] = u;
    vertex[7] = v;
}

/// Appends one vertex with the upward normal (0, 1, 0).
inline void appendFlatVertex(MeshBuilder::VertexList& list, const Ogre::Vector3& position,
                             Ogre::Real u, Ogre::Real v)
{
    appendMeshVertex(list, position, Ogre::Vector3::UNIT_Y, u, v);
}
