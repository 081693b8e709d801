// The pool of small blocks of road graphs: blocks that do not overlap, over
// more than one chunk, and blocks given back and taken again.
#include "roadnet/graph/NodePool.h"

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
} // namespace
