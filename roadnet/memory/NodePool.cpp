#include "roadnet/memory/NodePool.h"

#include <cstddef>
#include <new>

namespace
{
/// Blocks per chunk: few chunks even for the graph of a large cell.
const std::size_t blocksPerChunk = 4096;

#if defined(__SANITIZE_ADDRESS__)
const bool pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool pooled = false;
#else
const bool pooled = true;
#endif
#else
const bool pooled = true;
#endif

std::size_t roundedBlockSize(std::size_t size)
{
    const std::size_t unit = alignof(std::max_align_t) < sizeof(void*) ? sizeof(void*) : alignof(std::max_align_t);
    return (size + unit - 1) / unit * unit;
}
} // namespace

std::size_t NodePool::idle = 0;

bool NodePool::isPooled()
{
    return pooled;
}

NodePool::NodePool(std::size_t blockSize) : blockSize(roundedBlockSize(blockSize)) {}

void* NodePool::allocate()
{
    if (!pooled)
        return ::operator new(blockSize);
    if (freeBlocks == nullptr && next == end)
        addChunk();
    idle -= blockSize;
    if (freeBlocks != nullptr)
    {
        FreeBlock* block = freeBlocks;
        freeBlocks = block->next;
        // The next block given out is read then: a block given back long
        // ago lies out of the cache.
        __builtin_prefetch(freeBlocks);
        return block;
    }
    void* block = next;
    next += blockSize;
    return block;
}

void NodePool::deallocate(void* block)
{
    if (!pooled)
    {
        ::operator delete(block);
        return;
    }
    idle += blockSize;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeBlocks;
    freeBlocks = freed;
}

void NodePool::addChunk()
{
    const std::size_t bytes = blockSize * blocksPerChunk;
    chunks.emplace_back(new unsigned char[bytes]);
    idle += bytes;
    next = chunks.back().get();
    end = next + bytes;
}
