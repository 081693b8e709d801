#include "roadnet/scene/GeometryArena.h"

#include <algorithm>
#include <mutex>

namespace
{
/// The arena given back last, kept for the next cell.
std::unique_ptr<GeometryArena> spareArena;
std::mutex spareMutex;
} // namespace

GeometryArena::GeometryArena(std::size_t chunkBytes)
    : vertices(std::max<std::size_t>(chunkBytes / sizeof(float), 1)),
      indices(std::max<std::size_t>(chunkBytes / sizeof(Ogre::uint16), 1))
{
}

void GeometryArena::reset()
{
    vertices.reset();
    indices.reset();
}

std::unique_ptr<GeometryArena> GeometryArena::acquire()
{
    std::unique_ptr<GeometryArena> arena;
    {
        const std::lock_guard<std::mutex> lock(spareMutex);
        arena = std::move(spareArena);
    }
    if (!arena)
        return std::make_unique<GeometryArena>();
    arena->reset();
    return arena;
}

void GeometryArena::release(std::unique_ptr<GeometryArena> arena)
{
    const std::lock_guard<std::mutex> lock(spareMutex);
    spareArena = std::move(arena);
}

template <typename T>
T* GeometryArena::Chunks<T>::take(std::size_t count)
{
    // A list that does not fit the rest of the chunk goes to the next one
    // that holds it; a list larger than a chunk gets a chunk of its own.
    while (current < chunks.size() && chunks[current].size - used < count)
    {
        ++current;
        used = 0;
    }
    if (current == chunks.size())
    {
        const std::size_t size = std::max(count, chunkSize);
        chunks.push_back(Chunk{std::unique_ptr<T[]>(new T[size]), size});
    }
    T* list = chunks[current].values.get() + used;
    used += count;
    return list;
}

template <typename T>
void GeometryArena::Chunks<T>::reset()
{
    current = 0;
    used = 0;
}

template class GeometryArena::Chunks<float>;
template class GeometryArena::Chunks<Ogre::uint16>;
