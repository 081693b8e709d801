#include "roadnet/cell/Pavement.h"

#include <OgreException.h>
#include <OgreMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Ogre::Real;
using Ogre::Vector3;

namespace
{
/// One vertex of a pavement piece.
struct PavementVertex
{
    Vector3 position;
    Vector3 normal;
    Real u, v;
};

PavementVertex vertexAt(const MeshBuilder::VertexList& piece, size_t i)
{
    const float* f = &piece[i * MeshBuilder::FLOATS_PER_VERTEX];
    return {Vector3(f[0], f[1], f[2]), Vector3(f[3], f[4], f[5]), f[6], f[7]};
}

size_t vertexCount(const MeshBuilder::VertexList& piece)
{
    return piece.size() / MeshBuilder::FLOATS_PER_VERTEX;
}

/// The square (x0, z0)-(x1, z1) at height y, counter-clockwise (x right, z up).
std::vector<Vector3> square(Real x0, Real x1, Real y)
{
    return {Vector3(x0, y, x0), Vector3(x1, y, x0), Vector3(x1, y, x1), Vector3(x0, y, x1)};
}

/// A regular polygon of n points and the given radius around the origin,
/// counter-clockwise.
std::vector<Vector3> circle(size_t n, Real radius, Real y)
{
    std::vector<Vector3> points;
    for (size_t k = 0; k < n; ++k)
    {
        const Real angle = Ogre::Math::TWO_PI * Real(k) / Real(n);
        points.emplace_back(radius * std::cos(angle), y, radius * std::sin(angle));
    }
    return points;
}

/// The upward component of the triangle's normal (b - a) x (c - a).
Real upward(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return (b - a).crossProduct(c - a).y;
}
} // namespace

TEST(Pavement, KerbNormalIsTheCrossWithXOrElseWithY)
{
    EXPECT_EQ(Vector3(0, 1, 0), kerbNormal(Vector3(0, 0, 5)));
    EXPECT_EQ(Vector3(0, -1, 0), kerbNormal(Vector3(3, 0, -7)));
    // Along x the first cross product vanishes: (-d.z, 0, d.x).
    EXPECT_EQ(Vector3(0, 0, -1), kerbNormal(Vector3(-8, 0, 0)));
    EXPECT_EQ(Vector3(0, 0, 1), kerbNormal(Vector3(8, 1e-7f, 0)));
    EXPECT_TRUE(kerbNormal(Vector3(0, 3, 4)).positionEquals(Vector3(0, 0.8f, -0.6f), 1e-6f));
    EXPECT_EQ(Vector3::ZERO, kerbNormal(Vector3::ZERO));
}

TEST(Pavement, SquareBlockGetsAKerbAndATopStripAlongEveryEdge)
{
    // A block outline of side 94 at height 5, raised by 0.28 and inset by 3.2.
    const std::vector<Vector3> outer = square(0, 94, 5.28f);
    const std::vector<Vector3> inner = square(3.2f, 90.8f, 5.28f);
    std::vector<MeshBuilder::VertexList> vertexPieces;
    std::vector<MeshBuilder::IndexList> indexPieces;
    makePavement(inner, outer, 3.2f, 0.28f, vertexPieces, indexPieces);
    ASSERT_EQ(1u, vertexPieces.size());
    ASSERT_EQ(1u, indexPieces.size());
    const MeshBuilder::VertexList& vertices = vertexPieces[0];
    const MeshBuilder::IndexList& indices = indexPieces[0];
    ASSERT_EQ(32u, vertexCount(vertices));
    ASSERT_EQ(48u, indices.size());

    // The texture runs forward along the first and third edges, back along
    // the others: 0 -> 94 -> 0 -> 94 -> 0.
    const Real uStart[] = {0, 94, 0, 94};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const size_t j = (i + 1) % 4;
        const size_t b = 8 * i;
        const Real uEnd = uStart[j];
        const Real sign = i % 2 == 0 ? 1.0f : -1.0f;
        const Vector3 kerb = kerbNormal(inner[i] - inner[j]);
        const PavementVertex quad[] = {vertexAt(vertices, b), vertexAt(vertices, b + 1),
            vertexAt(vertices, b + 2), vertexAt(vertices, b + 3), vertexAt(vertices, b + 4),
            vertexAt(vertices, b + 5), vertexAt(vertices, b + 6), vertexAt(vertices, b + 7)};

        // Kerb: from the outline's height 5 up to the pavement's top 5.28.
        EXPECT_EQ(outer[i], quad[0].position);
        EXPECT_EQ(outer[j], quad[1].position);
        EXPECT_FLOAT_EQ(5.0f, quad[2].position.y);
        EXPECT_FLOAT_EQ(5.0f, quad[3].position.y);
        EXPECT_EQ(outer[i].x, quad[2].position.x);
        EXPECT_EQ(outer[j].z, quad[3].position.z);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(kerb, quad[k].normal);
        EXPECT_EQ(uStart[i], quad[0].u);
        EXPECT_EQ(uEnd, quad[1].u);
        EXPECT_EQ(uStart[i], quad[2].u);
        EXPECT_EQ(uEnd, quad[3].u);
        EXPECT_FLOAT_EQ(0.28f, quad[0].v);
        EXPECT_FLOAT_EQ(0.28f, quad[1].v);
        EXPECT_EQ(0, quad[2].v);
        EXPECT_EQ(0, quad[3].v);

        // Top strip: 3.2 wide, its inner corners 3.2 along the edge from the
        // outer ones, textured 0 at the lots and 3.2 at the kerb.
        EXPECT_EQ(inner[i], quad[4].position);
        EXPECT_EQ(inner[j], quad[5].position);
        EXPECT_EQ(outer[i], quad[6].position);
        EXPECT_EQ(outer[j], quad[7].position);
        for (size_t k = 4; k < 8; ++k)
            EXPECT_EQ(Vector3::UNIT_Y, quad[k].normal);
        EXPECT_NEAR(uStart[i] + sign * 3.2f, quad[4].u, 1e-4f);
        EXPECT_NEAR(uEnd - sign * 3.2f, quad[5].u, 1e-4f);
        EXPECT_EQ(uStart[i], quad[6].u);
        EXPECT_EQ(uEnd, quad[7].u);
        EXPECT_EQ(0, quad[4].v);
        EXPECT_EQ(0, quad[5].v);
        EXPECT_FLOAT_EQ(3.2f, quad[6].v);
        EXPECT_FLOAT_EQ(3.2f, quad[7].v);

        const Ogre::uint16 expected[] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
        for (size_t k = 0; k < 12; ++k)
            EXPECT_EQ(b + expected[k], indices[12 * i + k]);
        // The top strip faces up.
        EXPECT_GT(upward(quad[4].position, quad[5].position, quad[6].position), 0);
        EXPECT_GT(upward(quad[6].position, quad[5].position, quad[7].position), 0);
    }
}

TEST(Pavement, LongOutlineIsCutIntoPiecesThatSixteenBitIndicesNumber)
{
    // The outline of a whole 4 km tree-grown cell: 12,680 points.
    const size_t n = 12680;
    const std::vector<Vector3> outer = circle(n, 2000, 1);
    const std::vector<Vector3> inner = circle(n, 1997, 1);
    std::vector<MeshBuilder::VertexList> vertexPieces;
    std::vector<MeshBuilder::IndexList> indexPieces;
    makePavement(inner, outer, 3, 0.25f, vertexPieces, indexPieces);
    ASSERT_EQ(2u, vertexPieces.size());
    ASSERT_EQ(2u, indexPieces.size());

    size_t edges = 0;
    for (size_t p = 0; p < 2; ++p)
    {
        SCOPED_TRACE(p);
        const size_t count = vertexCount(vertexPieces[p]);
        EXPECT_LT(count, 65536u);
        EXPECT_EQ(0u, count % 8);
        EXPECT_EQ(count / 8 * 12, indexPieces[p].size());
        for (Ogre::uint16 index : indexPieces[p])
            ASSERT_LT(index, count);
        edges += count / 8;
    }
    EXPECT_EQ(PAVEMENT_EDGES_PER_PIECE, vertexCount(vertexPieces[0]) / 8);
    EXPECT_EQ(n, edges);

    // The second piece starts where the first left off: its first kerb vertex
    // is the outer corner the first piece's last edge ends at, with its u.
    const PavementVertex last = vertexAt(vertexPieces[0], vertexCount(vertexPieces[0]) - 1);
    const PavementVertex first = vertexAt(vertexPieces[1], 0);
    EXPECT_EQ(last.position, first.position);
    EXPECT_EQ(last.u, first.u);
    EXPECT_EQ(outer[PAVEMENT_EDGES_PER_PIECE], first.position);
}

TEST(Pavement, NothingForAnEmptyOutlineAndRefusedForOutlinesThatDoNotMatch)
{
    std::vector<MeshBuilder::VertexList> vertexPieces;
    std::vector<MeshBuilder::IndexList> indexPieces;
    makePavement({}, {}, 3, 0.25f, vertexPieces, indexPieces);
    EXPECT_TRUE(vertexPieces.empty());
    EXPECT_TRUE(indexPieces.empty());
    const std::vector<Vector3> triangle = {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 0, 10)};
    EXPECT_THROW(makePavement(square(1, 9, 0), triangle, 1, 0.25f, vertexPieces, indexPieces),
                 Ogre::InvalidParametersException);
    EXPECT_TRUE(vertexPieces.empty());
}
