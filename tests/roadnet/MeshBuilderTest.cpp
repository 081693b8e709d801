/*
 * Tests MeshBuilder, which takes parts made of a material, a vertex list and an index list through
 * addGeometry. On build() it makes a mesh under the given name and group, loaded through the given
 * loader, with one sub-mesh per material. Input vertices are eight floats each: position, normal
 * and texture coordinates. Each built vertex has eleven floats, adding a tangent derived from its
 * triangle's texture u direction. readBack locks the built buffers and copies them out for
 * comparison. Tests that build more than once remove the named mesh before the next build under
 * the same name.
 */
#include "roadnet/scene/MeshBuilder.h"

#include "support/HeadlessEngine.h"

#include <OgreHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One input corner: a position and its u, v texture coordinates.
struct Vertex
{
    Ogre::Vector3 position;
    Ogre::Real u, v;
};

/// A vertex list in the builder's layout; every normal is (0, 1, 0).
MeshBuilder::VertexList vertexList(std::initializer_list<Vertex> vertices)
{
    MeshBuilder::VertexList list;
    for (const Vertex& vertex : vertices)
        list.insert(list.end(), {vertex.position.x, vertex.position.y, vertex.position.z, 0, 1, 0,
                                 vertex.u, vertex.v});
    return list;
}

/// count vertices with distinct positions along a line.
MeshBuilder::VertexList lineOfVertices(size_t count, float start)
{
    MeshBuilder::VertexList list;
    for (size_t i = 0; i < count; ++i)
    {
        const float x = start + float(i);
        // Each vertex lies at x = start + i, with y and z derived from x, so positions and texture
        // coordinates differ from vertex to vertex.
        list.insert(list.end(), {x, 2 * x, -x, 0, 0, 1, x / 8, x / 4});
    }
    return list;
}

/// What a built sub-mesh holds, read back from its buffers.
struct SubMeshContents
{
    std::vector<float> vertices; // 11 floats a vertex
    std::vector<Ogre::uint32> indices;
    Ogre::HardwareIndexBuffer::IndexType indexType;
    std::string material;

    Ogre::Vector3 tangent(size_t vertex) const
    {
        // The tangent starts at float 8, which is byte offset 32 in the layout test: 3 position, 3
        // normal and 2 texture floats come before it.
        return Ogre::Vector3(&vertices[vertex * 11 + 8]);
    }
};

SubMeshContents readBack(const Ogre::SubMesh& subMesh)
{
    SubMeshContents contents;
    const Ogre::HardwareVertexBufferSharedPtr vertexBuffer =
        subMesh.vertexData->vertexBufferBinding->getBuffer(0);
    const float* vertices =
        static_cast<const float*>(vertexBuffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    // Reads vertexCount × 11 floats from buffer 0; the layout test checks that every element comes
    // from source 0.
    contents.vertices.assign(vertices, vertices + 11 * subMesh.vertexData->vertexCount);
    vertexBuffer->unlock();

    const Ogre::HardwareIndexBufferSharedPtr& indexBuffer = subMesh.indexData->indexBuffer;
    contents.indexType = indexBuffer->getType();
    const void* indices = indexBuffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY);
    // Widens each index to 32 bits whatever the buffer type, so every test compares one vector
    // type.
    for (size_t i = 0; i < subMesh.indexData->indexCount; ++i)
        contents.indices.push_back(contents.indexType == Ogre::HardwareIndexBuffer::IT_16BIT
                                       ? static_cast<const Ogre::uint16*>(indices)[i]
                                       : static_cast<const Ogre::uint32*>(indices)[i]);
    indexBuffer->unlock();
    contents.material = subMesh.getMaterialName();
    return contents;
}

class CountingLoader : public Ogre::ManualResourceLoader
{
public:
    // Counts loads; the first test expects exactly one load per build.
    void loadResource(Ogre::Resource*) override { ++loads; }
    int loads = 0;
};

class CriticalLines : public Ogre::LogListener
{
public:
    // Listens to the default log while it lives and detaches in its destructor, so the log never
    // calls a destroyed listener.
    CriticalLines() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~CriticalLines() { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool,
                       const Ogre::String&, bool&) override
    {
        // Keeps only critical messages, which is the level used for the missing-material report.
        if (level == Ogre::LML_CRITICAL)
            lines.push_back(message);
    }
    std::vector<std::string> lines;
};

class MeshBuilderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessEngine::instance();
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        // Both materials belong to the fixture and are removed in TearDown, whatever was built.
        first = materials.create("test/First", group).get();
        second = materials.create("test/Second", group).get();
    }

    void TearDown() override
    {
        // Removes the mesh only when it exists, because some tests build nothing or have already
        // removed it.
        if (builtMesh())
            Ogre::MeshManager::getSingleton().remove(meshName, group);
        Ogre::MaterialManager::getSingleton().remove("test/First", group);
        Ogre::MaterialManager::getSingleton().remove("test/Second", group);
    }

    Ogre::MeshPtr builtMesh() const
    {
        return Ogre::MeshManager::getSingleton().getByName(meshName, group);
    }

    /// Builds one part of one material and reads its sub-mesh back.
    SubMeshContents buildOnePart(const MeshBuilder::VertexList& vertices,
                                 const MeshBuilder::IndexList& indices)
    {
        builder.addGeometry(first, &vertices, &indices);
        builder.build();
        EXPECT_EQ(1u, builtMesh()->getNumSubMeshes());
        return readBack(*builtMesh()->getSubMesh(0));
    }

    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    const std::string meshName = "builderTestMesh";
    CountingLoader loader;
    // Members are initialized in declaration order, so meshName, group and loader are already set
    // when the builder is constructed.
    MeshBuilder builder{meshName, group, &loader};
    Ogre::Material* first = nullptr;
    Ogre::Material* second = nullptr;
};

// A unit square of four vertices with two triangles, and a separate triangle at y = 1 far from the
// square. The bounds test relies on these positions.
const MeshBuilder::VertexList square = vertexList(
    {{{0, 0, 0}, 0, 0}, {{1, 0, 0}, 1, 0}, {{1, 0, 1}, 1, 1}, {{0, 0, 1}, 0, 1}});
const MeshBuilder::IndexList squareIndices{0, 1, 2, 0, 2, 3};
const MeshBuilder::VertexList triangle = vertexList(
    {{{5, 1, 5}, 0, 0}, {{6, 1, 5}, 1, 0}, {{5, 1, 6}, 0, 1}});
const MeshBuilder::IndexList triangleIndices{0, 1, 2};
} // namespace

TEST_F(MeshBuilderTest, PartsOfOneMaterialShareOneSubMeshWithRaisedIndices)
{
    builder.addGeometry(first, &square, &squareIndices);
    builder.addGeometry(first, &triangle, &triangleIndices);
    builder.build();

    const Ogre::MeshPtr mesh = builtMesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->isLoaded());
    EXPECT_EQ(1, loader.loads);
    ASSERT_EQ(1u, mesh->getNumSubMeshes());
    const Ogre::SubMesh& subMesh = *mesh->getSubMesh(0);
    EXPECT_FALSE(subMesh.useSharedVertices);
    EXPECT_EQ(0u, subMesh.vertexData->vertexStart);
    EXPECT_EQ(7u, subMesh.vertexData->vertexCount);
    EXPECT_EQ(0u, subMesh.indexData->indexStart);

    const SubMeshContents contents = readBack(subMesh);
    EXPECT_EQ(Ogre::HardwareIndexBuffer::IT_16BIT, contents.indexType);
    // The triangle's indices are raised by 4, the square's vertex count, so 0, 1, 2 become 4, 5,
    // 6.
    EXPECT_EQ((std::vector<Ogre::uint32>{0, 1, 2, 0, 2, 3, 4, 5, 6}), contents.indices);
    EXPECT_EQ("test/First", contents.material);
    for (size_t i = 0; i < 7; ++i)
    {
        // The first eight floats of each built vertex must equal the input vertex unchanged.
        const float* given = i < 4 ? &square[8 * i] : &triangle[8 * (i - 4)];
        EXPECT_EQ(std::vector<float>(given, given + 8),
                  std::vector<float>(&contents.vertices[11 * i], &contents.vertices[11 * i + 8]))
            << "vertex " << i;
    }
}

TEST_F(MeshBuilderTest, VertexLayoutIsPositionNormalTextureTangent)
{
    builder.addGeometry(first, &triangle, &triangleIndices);
    builder.build();

    const Ogre::VertexDeclaration& declaration =
        *builtMesh()->getSubMesh(0)->vertexData->vertexDeclaration;
    // 44 bytes is 11 floats: position 12 bytes, normal 12, texture coordinates 8 and tangent 12.
    // That gives the offsets 0, 12, 24 and 32 below.
    EXPECT_EQ(44u, declaration.getVertexSize(0));
    const std::pair<Ogre::VertexElementSemantic, size_t> expected[] = {
        {Ogre::VES_POSITION, 0}, {Ogre::VES_NORMAL, 12},
        {Ogre::VES_TEXTURE_COORDINATES, 24}, {Ogre::VES_TANGENT, 32}};
    ASSERT_EQ(4u, declaration.getElementCount());
    for (unsigned short i = 0; i < 4; ++i)
    {
        const Ogre::VertexElement& element = *declaration.getElement(i);
        EXPECT_EQ(expected[i].first, element.getSemantic());
        EXPECT_EQ(expected[i].second, element.getOffset());
        EXPECT_EQ(0, element.getSource());
        EXPECT_EQ(0, element.getIndex());
    }
}

TEST_F(MeshBuilderTest, SubMeshesComeInTheOrderOfEachMaterialsFirstUse)
{
    // Both orders of the two materials, whatever their addresses.
    for (Ogre::Material* firstUsed : {first, second})
    {
        // Running both orders shows that sub-mesh order follows first use and not the order of the
        // material addresses.
        Ogre::Material* laterUsed = firstUsed == first ? second : first;
        SCOPED_TRACE(firstUsed->getName());
        MeshBuilder ordered(meshName, group, &loader);
        ordered.addGeometry(firstUsed, &triangle, &triangleIndices);
        ordered.addGeometry(laterUsed, &square, &squareIndices);
        ordered.addGeometry(firstUsed, &square, &squareIndices);
        ordered.build();

        const Ogre::MeshPtr mesh = builtMesh();
        ASSERT_EQ(2u, mesh->getNumSubMeshes());
        EXPECT_EQ(firstUsed->getName(), mesh->getSubMesh(0)->getMaterialName());
        EXPECT_EQ(7u, mesh->getSubMesh(0)->vertexData->vertexCount);
        // The square added later under firstUsed goes after the triangle's 3 vertices, so 0, 1, 2,
        // 0, 2, 3 become 3, 4, 5, 3, 5, 6.
        EXPECT_EQ((std::vector<Ogre::uint32>{0, 1, 2, 3, 4, 5, 3, 5, 6}),
                  readBack(*mesh->getSubMesh(0)).indices);
        EXPECT_EQ(laterUsed->getName(), mesh->getSubMesh(1)->getMaterialName());
        EXPECT_EQ(4u, mesh->getSubMesh(1)->vertexData->vertexCount);
        Ogre::MeshManager::getSingleton().remove(meshName, group);
    }
}

namespace
{
struct TangentCase
{
    const char* name;
    Vertex a, b, c;
    Ogre::Vector3 tangent;
};

std::vector<TangentCase> tangentCases()
{
    const Ogre::Real rootFive = std::sqrt(Ogre::Real(5));
    // In "u along x", u grows from a to b along +x and stays the same from a to c, so the tangent
    // is +x. "mirrored" swaps u and v, so u grows towards c and the tangent is -z. When u or v
    // does not vary across the triangle, the expected tangent is zero. When the texture deltas are
    // collinear, a unit tangent is still expected.
    return {
        {"u along x", {{0, 0, 0}, 0, 0}, {{2, 0, 0}, 1, 0}, {{0, 0, -3}, 0, 1}, {1, 0, 0}},
        {"mirrored", {{0, 0, 0}, 0, 0}, {{2, 0, 0}, 0, 1}, {{0, 0, -3}, 1, 0}, {0, 0, -1}},
        {"same coordinates: zero", {{0, 0, 0}, 3, 3}, {{2, 0, 0}, 3, 3}, {{0, 0, -3}, 3, 3},
         {0, 0, 0}},
        {"u changes, v does not: zero", {{0, 0, 0}, 0, 2}, {{2, 0, 0}, 1, 2}, {{0, 0, -3}, 2, 2}, {0, 0, 0}},
        {"collinear coordinates: r = 1", {{0, 0, 0}, 0, 0}, {{1, 0, 0}, 1, 1}, {{0, 0, 1}, 2, 2},
         {2 / rootFive, 0, -1 / rootFive}},
    };
}

void expectTangent(const Ogre::Vector3& expected, const Ogre::Vector3& tangent, size_t vertex)
{
    // The comparison allows 1e-6 per component, because tangents are computed in floats and one
    // case involves √5.
    EXPECT_NEAR(expected.x, tangent.x, 1e-6) << "vertex " << vertex;
    EXPECT_NEAR(expected.y, tangent.y, 1e-6) << "vertex " << vertex;
    EXPECT_NEAR(expected.z, tangent.z, 1e-6) << "vertex " << vertex;
}
} // namespace

TEST_F(MeshBuilderTest, TangentFollowsTheTextureUDirection)
{
    for (const TangentCase& c : tangentCases())
    {
        SCOPED_TRACE(c.name);
        MeshBuilder oneTriangle(meshName, group, &loader);
        const MeshBuilder::VertexList vertices = vertexList({c.a, c.b, c.c});
        oneTriangle.addGeometry(first, &vertices, &triangleIndices);
        oneTriangle.build();
        const SubMeshContents contents = readBack(*builtMesh()->getSubMesh(0));
        for (size_t i = 0; i < 3; ++i)
            expectTangent(c.tangent, contents.tangent(i), i);
        Ogre::MeshManager::getSingleton().remove(meshName, group);
    }
}

TEST_F(MeshBuilderTest, EachTriangleOfAPartGetsItsOwnTangent)
{
    // More triangles than the builder works on at once, each with a tangent
    // of its own, and one left over.
    const std::vector<TangentCase> cases = tangentCases();
    MeshBuilder::VertexList vertices;
    MeshBuilder::IndexList indices;
    for (const TangentCase& c : cases)
    {
        const MeshBuilder::VertexList corners = vertexList({c.a, c.b, c.c});
        // base is the number of vertices already added, found by dividing the floats so far by the
        // input stride. Each triangle's indices are offset by base so it uses its own three
        // corners.
        const auto base = Ogre::uint16(vertices.size() / MeshBuilder::FLOATS_PER_VERTEX);
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        indices.insert(indices.end(), {base, Ogre::uint16(base + 1), Ogre::uint16(base + 2)});
    }
    const SubMeshContents contents = buildOnePart(vertices, indices);
    for (size_t t = 0; t < cases.size(); ++t)
    {
        SCOPED_TRACE(cases[t].name);
        for (size_t i = 3 * t; i < 3 * t + 3; ++i)
            expectTangent(cases[t].tangent, contents.tangent(i), i);
    }
}

TEST_F(MeshBuilderTest, SharedVertexKeepsTheTangentOfItsLastTriangle)
{
    // Triangle 0 runs u along +x, triangle 1 along -x; vertices 0 and 2 are shared.
    const MeshBuilder::VertexList vertices = vertexList(
        {{{0, 0, 0}, 0, 0}, {{1, 0, 0}, 1, 0}, {{0, 0, 1}, 0, 1}, {{-1, 0, 0}, 1, 0}});
    const MeshBuilder::IndexList indices{0, 1, 2, 0, 2, 3};
    const SubMeshContents contents = buildOnePart(vertices, indices);

    // Vertex 1 belongs only to triangle 0, so it keeps +x. Vertices 0 and 2 also belong to
    // triangle 1, which is processed later and overwrites their tangent with -x.
    EXPECT_EQ(Ogre::Vector3(1, 0, 0), contents.tangent(1));
    for (size_t shared : {0, 2, 3})
        EXPECT_EQ(Ogre::Vector3(-1, 0, 0), contents.tangent(shared)) << "vertex " << shared;
}

TEST_F(MeshBuilderTest, BoundsHoldEveryPositionAndTheSphereHalfTheDiagonal)
{
    builder.addGeometry(second, &square, &squareIndices);
    builder.addGeometry(first, &triangle, &triangleIndices);
    builder.build();

    const Ogre::MeshPtr mesh = builtMesh();
    // The bounds cover both sub-meshes. The square spans (0,0,0) to (1,0,1) and the triangle
    // reaches (6,1,6). The sphere radius is half of |(6,1,6)| = √73, about 4.27, because the box
    // starts at the origin.
    EXPECT_EQ(Ogre::Vector3(0, 0, 0), mesh->getBounds().getMinimum());
    EXPECT_EQ(Ogre::Vector3(6, 1, 6), mesh->getBounds().getMaximum());
    EXPECT_FLOAT_EQ(Ogre::Vector3(6, 1, 6).length() / 2, mesh->getBoundingSphereRadius());
}

TEST_F(MeshBuilderTest, NothingToDrawGivesALoadedMeshWithoutSubMeshes)
{
    const MeshBuilder::VertexList noVertices;
    const MeshBuilder::IndexList noIndices;
    struct Case
    {
        const char* name;
        const MeshBuilder::VertexList* vertices; // null: no geometry added at all
        const MeshBuilder::IndexList* indices;
    };
    // None of these cases yields a triangle. Even vertices without indices give no sub-mesh.
    const Case cases[] = {
        {"no geometry", nullptr, nullptr},
        {"empty lists", &noVertices, &noIndices},
        {"vertices without triangles", &square, &noIndices},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshBuilder empty(meshName, group, &loader);
        if (c.vertices)
            empty.addGeometry(first, c.vertices, c.indices);
        empty.build();
        const Ogre::MeshPtr mesh = builtMesh();
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(mesh->isLoaded());
        EXPECT_EQ(0u, mesh->getNumSubMeshes());
        // With no sub-mesh, the bounding box stays null.
        EXPECT_TRUE(mesh->getBounds().isNull());
        Ogre::MeshManager::getSingleton().remove(meshName, group);
    }
}

TEST_F(MeshBuilderTest, SixteenBitIndicesUpToTheirLimitThenThirtyTwo)
{
    struct Case
    {
        size_t firstPart, secondPart;
        Ogre::HardwareIndexBuffer::IndexType type;
    };
    // 40000 + 25536 = 65536 vertices, so the highest index is 65535, which still fits 16 bits. One
    // vertex more needs 32-bit indices.
    const Case cases[] = {
        {40000, 25536, Ogre::HardwareIndexBuffer::IT_16BIT},
        {40000, 25537, Ogre::HardwareIndexBuffer::IT_32BIT},
        {40000, 30000, Ogre::HardwareIndexBuffer::IT_32BIT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.firstPart + c.secondPart);
        const MeshBuilder::VertexList firstVertices = lineOfVertices(c.firstPart, 0);
        const MeshBuilder::VertexList secondVertices = lineOfVertices(c.secondPart, 100000);
        const Ogre::uint16 lastOfFirst = Ogre::uint16(c.firstPart - 1);
        const Ogre::uint16 lastOfSecond = Ogre::uint16(c.secondPart - 1);
        const MeshBuilder::IndexList firstIndices{0, 1, lastOfFirst};
        // Each part uses its first, second and last vertex. The second part's indices are raised
        // by firstPart, so its last index reaches firstPart + secondPart − 1.
        const MeshBuilder::IndexList secondIndices{0, lastOfSecond, 1};

        MeshBuilder large(meshName, group, &loader);
        large.addGeometry(first, &firstVertices, &firstIndices);
        large.addGeometry(first, &secondVertices, &secondIndices);
        large.build();

        const SubMeshContents contents = readBack(*builtMesh()->getSubMesh(0));
        EXPECT_EQ(c.type, contents.indexType);
        const Ogre::uint32 base = Ogre::uint32(c.firstPart);
        EXPECT_EQ((std::vector<Ogre::uint32>{0, 1, lastOfFirst, base, base + lastOfSecond, base + 1}),
                  contents.indices);
        const size_t lastVertex = c.firstPart + c.secondPart - 1;
        // Compares the x of the last vertex, which shows the second part's vertices are placed
        // after all of the first part's.
        EXPECT_EQ(secondVertices[8 * lastOfSecond], contents.vertices[11 * lastVertex]);
        Ogre::MeshManager::getSingleton().remove(meshName, group);
    }
}

TEST_F(MeshBuilderTest, MissingMaterialIsLoggedAndTheGeometryKept)
{
    CriticalLines log;
    // A part with a null material logs "set material exception" once at critical level and still
    // gets its own sub-mesh. That sub-mesh comes first, because the null material was used first.
    builder.addGeometry(nullptr, &triangle, &triangleIndices);
    builder.addGeometry(first, &square, &squareIndices);
    builder.build();

    const Ogre::MeshPtr mesh = builtMesh();
    ASSERT_EQ(2u, mesh->getNumSubMeshes());
    EXPECT_EQ(3u, mesh->getSubMesh(0)->vertexData->vertexCount);
    EXPECT_EQ("test/First", mesh->getSubMesh(1)->getMaterialName());
    EXPECT_EQ(std::vector<std::string>{"set material exception"}, log.lines);
}

TEST_F(MeshBuilderTest, PartWithAnIndexBeyondItsVerticesIsLeftOut)
{
    // Index 3 is past the triangle's three vertices. The whole part is dropped: 4 + 3 = 7 vertices
    // remain, and the last part's indices are raised by 4 rather than 7.
    const MeshBuilder::IndexList reachesTooFar{0, 1, 3};
    builder.addGeometry(first, &square, &squareIndices);
    builder.addGeometry(first, &triangle, &reachesTooFar);
    builder.addGeometry(first, &triangle, &triangleIndices);
    builder.build();

    const SubMeshContents contents = readBack(*builtMesh()->getSubMesh(0));
    EXPECT_EQ(7u * 11, contents.vertices.size());
    EXPECT_EQ((std::vector<Ogre::uint32>{0, 1, 2, 0, 2, 3, 4, 5, 6}), contents.indices);
}
