#pragma once

#include "roadnet/scene/MeshBuffers.h"

#include <cstddef>

/// Vertex and index buffers of meshes that are gone, kept for the meshes
/// built next: a world made anew (a document opened, a grid of cells made
/// again) then writes its meshes into memory the last world touched instead
/// of into fresh pages.
///
/// The 3D view owns one for as long as its render system lives and installs
/// it; a mesh builder that finds no buffer of its own last build to write
/// into takes the smallest spare one of the same kind that holds what it
/// needs, if that is at most an eighth more (a spare buffer of another
/// world's mesh would otherwise hold memory the new mesh does not use). Only
/// buffers nothing else holds are handed out. The memory kept for reuse as a
/// whole: roadnet/memory/KeptMemory.h.
class SpareMeshBuffers
{
public:
    SpareMeshBuffers() = default;
    /// Frees the buffers kept, and uninstalls this store when it is installed.
    ~SpareMeshBuffers();

    SpareMeshBuffers(const SpareMeshBuffers&) = delete;
    SpareMeshBuffers& operator=(const SpareMeshBuffers&) = delete;

    /// The installed store, or null.
    static SpareMeshBuffers* installed() { return current; }
    /// Installs the store that keeps and hands out spare buffers from now on
    /// (null: buffers of meshes that are gone are freed).
    static void install(SpareMeshBuffers* store) { current = store; }

    /// Keeps the buffers of a mesh that is gone; buffers is left empty.
    void keep(MeshBuffers& buffers);
    /// The smallest spare vertex buffer that fits vertexCount vertices of
    /// vertexSize bytes, taken out of the store; null when none fits.
    Ogre::HardwareVertexBufferSharedPtr takeVertexBuffer(std::size_t vertexSize, std::size_t vertexCount);
    /// The smallest spare index buffer of type that fits indexCount indices,
    /// taken out of the store; null when none fits.
    Ogre::HardwareIndexBufferSharedPtr takeIndexBuffer(Ogre::HardwareIndexBuffer::IndexType type,
                                                       std::size_t indexCount);
    /// Frees every buffer kept.
    void clear();
    /// The bytes of the buffers kept.
    std::size_t heldBytes() const;

private:
    static SpareMeshBuffers* current;
    MeshBuffers spare;
};
