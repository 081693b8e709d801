#pragma once

#include "roadnet/memory/MemoryPages.h"

#include <OgrePlatform.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

/// Storage for the vertex and index lists of many small scene pieces (a
/// cell's buildings), handed out from large chunks one after the other: lists
/// taken in turn lie side by side, and a list never moves, so a mesh builder
/// may keep pointers to it. reset() forgets every list but keeps the chunks,
/// so that the next generation writes into memory the last one sized and
/// touched instead of allocating piece by piece.
///
/// A cell takes an arena for the time between its blocks and its buildings
/// mesh (acquire, release). The arenas given back are kept for the next
/// cells with their pages lent to the system (lendToSystem): the view's
/// update holds every stale cell's arena at once, and the next update writes
/// into the same pages without faulting them in again, unless the system
/// needed them meanwhile.
class GeometryArena
{
public:
    /// Chunks of at least this many bytes, a building's vertex and index
    /// lists side by side in them; chunks of huge pages or more are laid on
    /// huge pages (mapHugePages).
    explicit GeometryArena(std::size_t chunkBytes = HUGE_PAGE_BYTES);

    GeometryArena(const GeometryArena&) = delete;
    GeometryArena& operator=(const GeometryArena&) = delete;

    /// Room for count floats, side by side, after the list taken last.
    float* takeVertices(std::size_t count) { return static_cast<float*>(words.take(count)); }
    /// Room for count indices, side by side, after the list taken last (an
    /// odd count leaves the next list aligned for floats).
    Ogre::uint16* takeIndices(std::size_t count)
    {
        return static_cast<Ogre::uint16*>(words.take((count * sizeof(Ogre::uint16) + WORD - 1) / WORD));
    }
    /// Forgets every list taken; the chunks stay for the next ones.
    void reset();

    /// An arena, reset: one given back before when there is one, a new one
    /// otherwise.
    static std::unique_ptr<GeometryArena> acquire();
    /// Gives an arena back once nothing refers to its lists any more; it is
    /// kept, its pages lent to the system, for a later acquire.
    static void release(std::unique_ptr<GeometryArena> arena);

private:
    /// The unit lists are taken in: a float, or two indices.
    static constexpr std::size_t WORD = sizeof(float);

    /// Chunks of words handed out in turn.
    class Chunks
    {
    public:
        explicit Chunks(std::size_t chunkWords) : chunkWords(chunkWords) {}
        /// Room for count words after the last taken.
        void* take(std::size_t count);
        void reset();
        /// Lends the chunks' pages to the system.
        void lend();

    private:
        /// Frees a chunk from the heap, or unmaps one of mappedBytes.
        struct Free
        {
            std::size_t mappedBytes;
            void operator()(float* words) const;
        };
        struct Chunk
        {
            std::unique_ptr<float, Free> words;
            std::size_t size;
        };
        std::size_t chunkWords;
        std::vector<Chunk> chunks;
        /// The chunk lists are taken from, and how much of it is taken.
        std::size_t current = 0;
        std::size_t used = 0;
    };

    Chunks words;
};
