// The spare mesh buffers: which kept buffer a new mesh is given, and the
// buffers of a cell that goes reaching the next cell's meshes.
#include "CellFixture.h"

#include "roadnet/scene/SpareMeshBuffers.h"
#include "support/HeadlessEngine.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <gtest/gtest.h>

namespace
{
using Ogre::HardwareIndexBuffer;

// Bytes per vertex of the main buffers; the 32-byte buffer made in fill has the same count as one
// of them, so a request has to match vertex size as well as count.
constexpr size_t vertexSize = 44;

Ogre::HardwareVertexBufferSharedPtr vertexBuffer(size_t count, size_t size = vertexSize)
{
    // Static, write-only buffers with no shadow copy, made by the engine's buffer manager
    // singleton.
    return Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        size, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
}

// The index type sets the width: 300 indices take 600 bytes at 16 bits and 1200 at 32, as
// heldBytes expects.
Ogre::HardwareIndexBufferSharedPtr indexBuffer(HardwareIndexBuffer::IndexType type, size_t count)
{
    return Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        type, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
}

/// Fills store with vertex buffers of 100, 120 and 200 vertices of
/// vertexSize bytes, one of 100 vertices of 32 bytes, and 16-bit and 32-bit
/// index buffers of 300 indices.
void fill(SpareMeshBuffers& store)
{
    // keep empties the lists it is given (checked below), so the caller keeps no entry for the
    // buffers it handed over.
    MeshBuffers buffers;
    // The counts are kept out of size order, so the store's choice of the smallest fitting buffer
    // cannot come from the order it was given.
    for (size_t count : {200, 100, 120})
        buffers.vertices.push_back(vertexBuffer(count));
    buffers.vertices.push_back(vertexBuffer(100, 32));
    buffers.indices = {indexBuffer(HardwareIndexBuffer::IT_16BIT, 300),
                       indexBuffer(HardwareIndexBuffer::IT_32BIT, 300)};
    store.keep(buffers);
    EXPECT_TRUE(buffers.vertices.empty() && buffers.indices.empty());
}

class SpareMeshBuffersTest : public testing::Test
{
protected:
    SpareMeshBuffersTest()
    {
        HeadlessEngine::instance();
        fill(spare);
    }

    SpareMeshBuffers spare;
};

TEST_F(SpareMeshBuffersTest, TakesTheSmallestBufferOfTheSameKindThatHoldsAtMostAnEighthMore)
{
    struct Case
    {
        size_t needed;
        size_t given; // 0: none
    };
    // At most an eighth more: for 90, 100 ≤ 90 × 1.125 = 101.25, so 100 is given; for 88, 99 <
    // 100, so none; for 110 the 100 is too small and 120 ≤ 123.75; for 121 the next buffer, 200,
    // exceeds 136.1; for 201 nothing is large enough.
    const Case cases[] = {{100, 100}, {90, 100}, {110, 120}, {120, 120}, {88, 0}, {121, 0}, {190, 200}, {201, 0}};
    for (const Case& c : cases)
    {
        // Each case gets a fresh store, because a buffer that is taken leaves the store.
        SpareMeshBuffers store;
        fill(store);
        const auto taken = store.takeVertexBuffer(vertexSize, c.needed);
        EXPECT_EQ(c.given, taken ? taken->getNumVertices() : 0) << c.needed << " vertices";
        if (taken)
        {
            EXPECT_EQ(vertexSize, taken->getVertexSize());
        }
    }
    // This uses the fixture's store; only one 32-byte buffer is kept, so the second request finds
    // none.
    EXPECT_EQ(32u, spare.takeVertexBuffer(32, 100)->getVertexSize());
    EXPECT_FALSE(spare.takeVertexBuffer(32, 100)) << "a buffer is handed out once";
    // 300 ≤ 280 × 1.125 = 315, so the 300-index buffer fits. The 16-bit buffer is still given out
    // afterwards, so index type is a kind of its own.
    EXPECT_EQ(HardwareIndexBuffer::IT_32BIT, spare.takeIndexBuffer(HardwareIndexBuffer::IT_32BIT, 280)->getType());
    EXPECT_FALSE(spare.takeIndexBuffer(HardwareIndexBuffer::IT_32BIT, 280));
    EXPECT_EQ(HardwareIndexBuffer::IT_16BIT, spare.takeIndexBuffer(HardwareIndexBuffer::IT_16BIT, 300)->getType());
}

TEST_F(SpareMeshBuffersTest, ABufferSomethingElseHoldsIsNotHandedOut)
{
    Ogre::HardwareVertexBufferSharedPtr held = spare.takeVertexBuffer(vertexSize, 100);
    MeshBuffers again;
    again.vertices.push_back(held);
    spare.keep(again);
    // The 120 and 200 buffers exceed 100 × 1.125 = 112.5, and the only fitting one is still held
    // here. The result is therefore empty, which differs from held.
    EXPECT_NE(held, spare.takeVertexBuffer(vertexSize, 100));
    EXPECT_FALSE(spare.takeVertexBuffer(vertexSize, 100)) << "the one left is still held";
    // Once this reference is dropped, the store is the only owner, and the same buffer can be
    // taken again.
    held.reset();
    EXPECT_TRUE(spare.takeVertexBuffer(vertexSize, 100));
}

TEST_F(SpareMeshBuffersTest, ClearFreesWhatIsKept)
{
    // (420 × 44) + 3200 + 600 + 1200 = 23480 bytes.
    EXPECT_EQ((200 + 100 + 120) * vertexSize + 100 * 32 + 300 * 2 + 300 * 4, spare.heldBytes());
    spare.clear();
    EXPECT_EQ(0u, spare.heldBytes());
    EXPECT_FALSE(spare.takeVertexBuffer(vertexSize, 100));
}

/// A cell that goes hands its meshes' buffers to the installed store, and a
/// new cell like it builds its meshes in them.
class CellSpareBuffersTest : public CellTest
{
protected:
    // install is static, so it affects every store user. The destructor body removes the store
    // before the member spare is destroyed, so no later code finds a dead store.
    CellSpareBuffersTest() { SpareMeshBuffers::install(&spare); }
    ~CellSpareBuffersTest() override { SpareMeshBuffers::install(nullptr); }

    // Four roads around a 400 × 400 square make one Manhattan cell, built through updateRoads,
    // updateBlocks and build in that order.
    WorldCell& builtSquare()
    {
        auto& a = net.junction(0, 0);
        auto& b = net.junction(400, 0);
        auto& c = net.junction(400, 400);
        auto& d = net.junction(0, 400);
        net.road(a, b);
        net.road(b, c);
        net.road(c, d);
        net.road(d, a);
        WorldCell& made = cell({&a, &b, &c, &d}, WorldCell::presetGenParams(CellGenParams::MANHATTAN));
        made.updateRoads();
        made.updateBlocks();
        made.build();
        return made;
    }

    // The test checks only identity, so the address of the buffer bound at source 0 of each
    // submesh is enough.
    static std::vector<const void*> vertexBuffersOf(const Ogre::Entity* entity)
    {
        std::vector<const void*> buffers;
        const Ogre::MeshPtr& mesh = entity->getMesh();
        for (unsigned i = 0; i < mesh->getNumSubMeshes(); ++i)
            buffers.push_back(mesh->getSubMesh(i)->vertexData->vertexBufferBinding->getBuffer(0).get());
        return buffers;
    }

    SpareMeshBuffers spare;
};

TEST_F(CellSpareBuffersTest, TheNextCellBuildsItsMeshesInTheBuffersOfTheCellThatWent)
{
    const std::vector<const void*> first = vertexBuffersOf(builtSquare().getBuildingsEntity());
    ASSERT_FALSE(first.empty());
    // Destroying the cell hands its mesh buffers to the installed store; heldBytes shows that they
    // arrived.
    cells.clear();
    EXPECT_GT(spare.heldBytes(), 0u);

    // An identical square needs the same buffer sizes, so each submesh should get back the very
    // buffer of its match, in the same order.
    const std::vector<const void*> second = vertexBuffersOf(builtSquare().getBuildingsEntity());
    EXPECT_EQ(first, second);
}
} // namespace
