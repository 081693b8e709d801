#include "roadnet/scene/SpareMeshBuffers.h"

#include <algorithm>
#include <iterator>

SpareMeshBuffers* SpareMeshBuffers::current = nullptr;

namespace
{
/// Whether a spare buffer of size elements serves one of needed elements.
bool fits(std::size_t size, std::size_t needed)
{
    return size >= needed && size - needed <= needed / 8;
}

/// Moves the buffers of from to the end of to; from is left empty.
template <typename BufferPtr>
void append(std::vector<BufferPtr>& from, std::vector<BufferPtr>& to)
{
    std::move(from.begin(), from.end(), std::back_inserter(to));
    from.clear();
}

/// Takes the buffer of buffers with the fewest elements among those of kind
/// that nothing else holds and that fit needed elements; null when none does.
template <typename BufferPtr, typename Kind>
BufferPtr takeSmallest(std::vector<BufferPtr>& buffers, Kind kind, std::size_t needed)
{
    auto best = buffers.end();
    for (auto it = buffers.begin(); it != buffers.end(); ++it)
        if (it->use_count() == 1 && holdsKind(**it, kind) && fits(elementCount(**it), needed)
            && (best == buffers.end() || elementCount(**it) < elementCount(**best)))
            best = it;
    if (best == buffers.end())
        return BufferPtr();
    BufferPtr taken = std::move(*best);
    *best = std::move(buffers.back());
    buffers.pop_back();
    return taken;
}
} // namespace

SpareMeshBuffers::~SpareMeshBuffers()
{
    if (current == this)
        current = nullptr;
}

void SpareMeshBuffers::keep(MeshBuffers& buffers)
{
    append(buffers.vertices, spare.vertices);
    append(buffers.indices, spare.indices);
}

Ogre::HardwareVertexBufferSharedPtr SpareMeshBuffers::takeVertexBuffer(std::size_t vertexSize,
                                                                       std::size_t vertexCount)
{
    return takeSmallest(spare.vertices, vertexSize, vertexCount);
}

Ogre::HardwareIndexBufferSharedPtr SpareMeshBuffers::takeIndexBuffer(Ogre::HardwareIndexBuffer::IndexType type,
                                                                     std::size_t indexCount)
{
    return takeSmallest(spare.indices, type, indexCount);
}

std::size_t SpareMeshBuffers::heldBytes() const
{
    std::size_t bytes = 0;
    for (const auto& buffer : spare.vertices)
        bytes += buffer->getSizeInBytes();
    for (const auto& buffer : spare.indices)
        bytes += buffer->getSizeInBytes();
    return bytes;
}

void SpareMeshBuffers::clear()
{
    spare = MeshBuffers();
}
