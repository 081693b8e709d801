// The pool of small blocks of road graphs: blocks that do not overlap, over
// more than one chunk, blocks given back and taken again, and the count of
// idle bytes.
#include "roadnet/memory/NodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
TEST(NodePoolTest, BlocksAreAlignedAndKeepTheirContentsAcrossChunksAndReuse)
{
    NodePool pool(40);
    // Each block filled with a mark of its own.
    std::vector<std::pair<unsigned char*, int>> blocks;
    const auto take = [&](std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
        {
            auto* block = static_cast<unsigned char*>(pool.allocate());
            EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t));
            const int mark = int(k % 251);
            std::memset(block, mark, 40);
            blocks.emplace_back(block, mark);
        }
    };
    // More blocks than one chunk holds, then every other one given back and
    // taken again.
    take(10000);
    std::vector<std::pair<unsigned char*, int>> kept;
    for (std::size_t k = 0; k < blocks.size(); ++k)
        if (k % 2 == 0)
            pool.deallocate(blocks[k].first);
        else
            kept.push_back(blocks[k]);
    blocks = kept;
    take(5000);
    for (const auto& [block, mark] : blocks)
        for (std::size_t byte = 0; byte < 40; ++byte)
            ASSERT_EQ(mark, block[byte]) << "a block was overwritten";
    for (const auto& block : blocks)
        pool.deallocate(block.first);
}
TEST(NodePoolTest, IdleBytesCountTheBlocksHeldAndNotHandedOut)
{
    NodePool pool(64);
    std::vector<void*> blocks;
    for (int k = 0; k < 5000; ++k)
        blocks.push_back(pool.allocate());
    const std::size_t whileHeld = NodePool::idleBytes();
    for (void* block : blocks)
        pool.deallocate(block);
    const std::size_t block = NodePool::isPooled() ? 64 : 0;
    EXPECT_EQ(whileHeld + blocks.size() * block, NodePool::idleBytes());
    // Taken again from the blocks given back, without a new chunk.
    for (void*& taken : blocks)
        taken = pool.allocate();
    EXPECT_EQ(whileHeld, NodePool::idleBytes());
    for (void* taken : blocks)
        pool.deallocate(taken);
}
} // namespace
