#pragma once

#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>

#include <cstddef>
#include <vector>

/// The vertex and index buffers of the last build of a mesh, one pair per
/// sub-mesh, kept by the mesh's owner so that the next build of the same mesh
/// writes into them instead of into new memory. The builder takes a kept
/// buffer when it is of the same kind and between the size it needs and
/// twice that (its sub-mesh then uses the beginning of it), and keeps the new
/// one otherwise. The memory kept for reuse as a whole:
/// roadnet/memory/KeptMemory.h.
struct MeshBuffers
{
    std::vector<Ogre::HardwareVertexBufferSharedPtr> vertices;
    std::vector<Ogre::HardwareIndexBufferSharedPtr> indices;
};

/// Whether a vertex buffer holds vertices of vertexSize bytes.
inline bool holdsKind(const Ogre::HardwareVertexBuffer& buffer, std::size_t vertexSize)
{
    return buffer.getVertexSize() == vertexSize;
}

/// Whether an index buffer holds indices of type.
inline bool holdsKind(const Ogre::HardwareIndexBuffer& buffer, Ogre::HardwareIndexBuffer::IndexType type)
{
    return buffer.getType() == type;
}

/// The vertices or indices a buffer holds.
inline std::size_t elementCount(const Ogre::HardwareVertexBuffer& buffer) { return buffer.getNumVertices(); }
inline std::size_t elementCount(const Ogre::HardwareIndexBuffer& buffer) { return buffer.getNumIndexes(); }
