#include "roadnet/scene/GeometryArena.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace
{
/// The arena the cells hold now, if any.
std::weak_ptr<GeometryArena> sharedArena;
/// The arena kept while no cell holds one.
std::unique_ptr<GeometryArena> keptArena;
} // namespace

GeometryArena::GeometryArena(std::size_t chunkBytes) : words(std::max<std::size_t>(chunkBytes / WORD, 1)) {}

void GeometryArena::reset()
{
    words.reset();
}

std::shared_ptr<GeometryArena> GeometryArena::share()
{
    if (std::shared_ptr<GeometryArena> arena = sharedArena.lock())
        return arena;
    std::unique_ptr<GeometryArena> arena = keptArena ? std::move(keptArena) : std::make_unique<GeometryArena>();
    arena->reset();
    std::shared_ptr<GeometryArena> shared(arena.release(), &GeometryArena::keep);
    sharedArena = shared;
    return shared;
}

const GeometryArena* GeometryArena::kept()
{
    return keptArena.get();
}

void GeometryArena::keep(GeometryArena* arena)
{
    arena->words.trim();
    arena->words.lend();
    keptArena.reset(arena);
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

void GeometryArena::Chunks::trim()
{
    if (current + 1 < chunks.size())
        chunks.resize(current + 1);
}

std::size_t GeometryArena::Chunks::heldBytes() const
{
    std::size_t bytes = 0;
    for (const Chunk& chunk : chunks)
        bytes += chunk.size * WORD;
    return bytes;
}
