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

/// Takes the buffer of buffers with the fewest elements among those that
/// nothing else holds and that suit; null when none does.
template <typename BufferPtr, typename Suits, typename Size>
BufferPtr takeSmallest(std::vector<BufferPtr>& buffers, Suits suits, Size size)
{
    auto best = buffers.end();
    for (auto it = buffers.begin(); it != buffers.end(); ++it)
        if (it->use_count() == 1 && suits(**it) && (best == buffers.end() || size(**it) < size(**best)))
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
    return takeSmallest(
        spare.vertices,
        [&](const Ogre::HardwareVertexBuffer& buffer) {
            return buffer.getVertexSize() == vertexSize && fits(buffer.getNumVertices(), vertexCount);
        },
        [](const Ogre::HardwareVertexBuffer& buffer) { return buffer.getNumVertices(); });
}

Ogre::HardwareIndexBufferSharedPtr SpareMeshBuffers::takeIndexBuffer(Ogre::HardwareIndexBuffer::IndexType type,
                                                                     std::size_t indexCount)
{
    return takeSmallest(
        spare.indices,
        [&](const Ogre::HardwareIndexBuffer& buffer) {
            return buffer.getType() == type && fits(buffer.getNumIndexes(), indexCount);
        },
        [](const Ogre::HardwareIndexBuffer& buffer) { return buffer.getNumIndexes(); });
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
