#include "roadnet/scene/GeometryArena.h"


#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>

namespace
{
/// The arenas given back, kept for the next cells.
std::vector<std::unique_ptr<GeometryArena>> spareArenas;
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
        if (spareArenas.empty())
            return std::make_unique<GeometryArena>();
        arena = std::move(spareArenas.back());
        spareArenas.pop_back();
    }
    arena->reset();
    return arena;
}

void GeometryArena::release(std::unique_ptr<GeometryArena> arena)
{
    arena->vertices.lend();
    arena->indices.lend();
    const std::lock_guard<std::mutex> lock(spareMutex);
    spareArenas.push_back(std::move(arena));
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
        // Whole huge pages, mapped apart from the heap, for a large chunk.
        const std::size_t bytes = size * sizeof(T);
        const bool huge = bytes >= HUGE_PAGE_BYTES;
        const std::size_t allocated =
            huge ? (bytes + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES : bytes;
        void* memory = huge ? mapHugePages(allocated) : std::malloc(allocated);
        if (!memory)
            throw std::bad_alloc();
        chunks.push_back(Chunk{std::unique_ptr<T, Free>(static_cast<T*>(memory), Free{huge ? allocated : 0}),
                               allocated / sizeof(T)});
    }
    T* list = chunks[current].values.get() + used;
    used += count;
    return list;
}

template <typename T>
void GeometryArena::Chunks<T>::Free::operator()(T* values) const
{
    if (mappedBytes > 0)
        unmapHugePages(values, mappedBytes);
    else
        std::free(values);
}

template <typename T>
void GeometryArena::Chunks<T>::reset()
{
    current = 0;
    used = 0;
}

template <typename T>
void GeometryArena::Chunks<T>::lend()
{
    for (Chunk& chunk : chunks)
        lendToSystem(chunk.values.get(), chunk.size * sizeof(T));
}

template class GeometryArena::Chunks<float>;
template class GeometryArena::Chunks<Ogre::uint16>;
