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

GeometryArena::GeometryArena(std::size_t chunkBytes) : words(std::max<std::size_t>(chunkBytes / WORD, 1)) {}

void GeometryArena::reset()
{
    words.reset();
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
    arena->words.lend();
    const std::lock_guard<std::mutex> lock(spareMutex);
    spareArenas.push_back(std::move(arena));
}

void* GeometryArena::Chunks::take(std::size_t count)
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
        const std::size_t size = std::max(count, chunkWords);
        // Whole huge pages, mapped apart from the heap, for a large chunk.
        const std::size_t bytes = size * WORD;
        const bool huge = bytes >= HUGE_PAGE_BYTES;
        const std::size_t allocated =
            huge ? (bytes + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES : bytes;
        void* memory = huge ? mapHugePages(allocated) : std::malloc(allocated);
        if (!memory)
            throw std::bad_alloc();
        chunks.push_back(Chunk{std::unique_ptr<float, Free>(static_cast<float*>(memory), Free{huge ? allocated : 0}),
                               allocated / WORD});
    }
    float* list = chunks[current].words.get() + used;
    used += count;
    return list;
}

void GeometryArena::Chunks::Free::operator()(float* words) const
{
    if (mappedBytes > 0)
        unmapHugePages(words, mappedBytes);
    else
        std::free(words);
}

void GeometryArena::Chunks::reset()
{
    current = 0;
    used = 0;
}

void GeometryArena::Chunks::lend()
{
    for (Chunk& chunk : chunks)
        lendToSystem(chunk.words.get(), chunk.size * WORD);
}
