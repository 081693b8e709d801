#pragma once

#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>

#include <vector>

/// The vertex and index buffers of the last build of a mesh, one pair per
/// sub-mesh, kept by the mesh's owner so that the next build of the same mesh
/// writes into them instead of into new memory. The builder takes a kept
/// buffer when it is of the same kind and between the size it needs and
/// twice that (its sub-mesh then uses the beginning of it), and keeps the new
/// one otherwise.
struct MeshBuffers
{
    std::vector<Ogre::HardwareVertexBufferSharedPtr> vertices;
    std::vector<Ogre::HardwareIndexBufferSharedPtr> indices;
};
