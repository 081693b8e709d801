#pragma once

#include <cstddef>
#include <memory>
#include <vector>

/// Blocks of one size for the many small records of road graphs (their nodes
/// and roads, the graph's lists of edges and out-edges) and of the rings of
/// block insets, taken from large chunks that the pool keeps for the life of
/// the process.
///
/// A graph of a large cell is made and taken apart again at every
/// regeneration: tens of thousands of small blocks given back to the heap one
/// by one cost more per block than the blocks of a small cell (the heap merges
/// its scattered neighbours, out of the cache), and the next graph's records
/// then lie scattered wherever the heap found room. A block given back here
/// goes to the front of the pool's list of free blocks, the next one taken
/// comes from there, and a graph's records lie in few chunks.
///
/// Only for use from one thread. Under the address sanitizer the pool hands
/// every block to the heap instead, so that the sanitizer sees each block's
/// life. The memory kept for reuse as a whole: roadnet/memory/KeptMemory.h.
class NodePool
{
public:
    explicit NodePool(std::size_t blockSize);

    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    /// The pool of blocks of Size bytes (rounded up to a pointer's size and
    /// alignment), one per size for the whole process. It is never destroyed:
    /// a graph taken apart during the program's exit, after the pools' turn
    /// among the static objects, still gives its blocks to a live pool (the
    /// system takes the chunks back with the process).
    template <std::size_t Size>
    static NodePool& ofSize()
    {
        static NodePool& pool = *new NodePool(Size);
        return pool;
    }

    /// A block of the pool's size, aligned for any object of that size.
    void* allocate();
    /// Gives back a block allocate handed out.
    void deallocate(void* block);

    /// Bytes all pools hold in their chunks that are not handed out: memory
    /// the process keeps for graphs to come.
    static std::size_t idleBytes() { return idle; }
    /// Whether blocks come from chunks (false under the address sanitizer).
    static bool isPooled();

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };

    void addChunk();

    std::size_t blockSize;
    FreeBlock* freeBlocks = nullptr;
    /// Blocks of the newest chunk from next on have never been handed out.
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
    std::vector<std::unique_ptr<unsigned char[]>> chunks;
    /// Of all pools together.
    static std::size_t idle;
};
