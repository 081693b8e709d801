#pragma once

#include "roadnet/memory/MemoryPages.h"

#include <OgrePlatform.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

/// Storage for the vertex and index lists of many small scene pieces (the
/// buildings of cells), handed out from large chunks one after the other:
/// lists taken in turn lie side by side, and a list never moves, so a mesh
/// builder may keep pointers to it. reset() forgets every list but keeps the
/// chunks, so that the next generation writes into memory the last one sized
/// and touched instead of allocating piece by piece.
///
/// The cells share one arena (share): every cell whose buildings stand, from
/// its blocks to its buildings mesh, writes into the same chunks, so a cell
/// takes what its buildings fill, not a chunk of its own. Who holds it, when
/// it is reused and when it goes back to the system: roadnet/memory/KeptMemory.h.
///
/// Only for use from one thread.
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
    /// The bytes of the chunks the arena holds.
    std::size_t heldBytes() const { return words.heldBytes(); }

    /// The arena the cells share: the one a cell holds now, or else the one
    /// kept from the last time the cells let go of it, reset, or else a new
    /// one. When the last holder lets go, the chunks after the last one its
    /// lists reached go back to the system, and the rest are kept for the
    /// next holders with their pages lent to the system (lendToSystem).
    static std::shared_ptr<GeometryArena> share();
    /// The arena kept for the next holders while none holds one, else null.
    static const GeometryArena* kept();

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
        /// Frees the chunks after the one the last list was taken from.
        void trim();
        /// Lends the chunks' pages to the system.
        void lend();
        std::size_t heldBytes() const;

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

    /// Called when the last holder lets go of the shared arena.
    static void keep(GeometryArena* arena);

    Chunks words;
};
