/*
 * Builds a closed pavement ring as mesh data from paired inner and outer outlines. makePavement
 * walks the edges in order, writing a kerb quad and a top quad for each straight into preallocated
 * vertex and index lists. It opens a new piece every PAVEMENT_EDGES_PER_PIECE edges so that
 * indices stay 16-bit. The texture coordinate u carries on across edges and alternates direction,
 * and kerbNormal supplies each kerb's lighting normal.
 */
#include "roadnet/cell/Pavement.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/scene/FlatVertex.h"

#include <OgreException.h>

#include <algorithm>
#include <cmath>
#include <iterator>

// 8191 edges of 8 vertices give 65,528 vertices, so the highest index is 65,527.
static_assert(8 * PAVEMENT_EDGES_PER_PIECE < 0xFFFF, "a pavement piece fits 16-bit indices");

namespace
{
/// Writes the two triangles of the quad whose four vertices start at base
/// and moves out past them.
void writeQuad(Ogre::uint16*& out, size_t base)
{
    const auto b = Ogre::uint16(base);
    const Ogre::uint16 quad[] = {b, Ogre::uint16(b + 1), Ogre::uint16(b + 2),
                                 Ogre::uint16(b + 2), Ogre::uint16(b + 1), Ogre::uint16(b + 3)};
    out = std::copy(std::begin(quad), std::end(quad), out);
}

/// Vertices and indices of one edge: a kerb quad and a top quad.
constexpr size_t verticesPerEdge = 8;
constexpr size_t indicesPerEdge = 12;
} // namespace

Ogre::Vector3 kerbNormal(const Ogre::Vector3& d)
{
    Ogre::Vector3 normal(0, d.z, -d.y);
    // Falls back when d runs along x: for d = (1, 0, 0) the first normal would be (0, 0, 0).
    if (normal.squaredLength() < Ogre::Real(1e-12))
        normal = Ogre::Vector3(-d.z, 0, d.x);
    return normalised(normal);
}

void makePavement(const std::vector<Ogre::Vector3>& inner, const std::vector<Ogre::Vector3>& outer,
                  Ogre::Real width, Ogre::Real height,
                  std::vector<MeshBuilder::VertexList>& vertexPieces,
                  std::vector<MeshBuilder::IndexList>& indexPieces)
{
    // Mismatched counts throw before anything is appended to the piece lists.
    if (inner.size() != outer.size())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "A pavement needs one outer point per inner point", "makePavement");

    const size_t m = inner.size();
    const Ogre::Vector3 drop(0, height, 0);
    Ogre::Real u = 0;
    bool backwards = false;
    // Each piece's lists are sized once and written in place.
    float* vertex = nullptr;
    Ogre::uint16* index = nullptr;
    size_t base = 0;
    for (size_t i = 0; i < m; ++i)
    {
        if (i % PAVEMENT_EDGES_PER_PIECE == 0)
        {
            // The last piece takes the remainder: 10,000 edges give pieces of 8191 and 1809 edges.
            const size_t edges = std::min(PAVEMENT_EDGES_PER_PIECE, m - i);
            vertexPieces.emplace_back(edges * verticesPerEdge * MeshBuilder::FLOATS_PER_VERTEX);
            indexPieces.emplace_back(edges * indicesPerEdge);
            vertex = vertexPieces.back().data();
            index = indexPieces.back().data();
            // Indices restart for each piece, counted from that piece's first vertex.
            base = 0;
        }
        // The last edge wraps back to point 0, closing the ring.
        const size_t j = (i + 1) % m;

        const Ogre::Vector3 dI = inner[i] - inner[j];
        const Ogre::Vector3 dO = outer[i] - outer[j];
        // How far the outer corner lies along the edge from the inner one.
        const Ogre::Vector2 e = normalised(toGround(inner[j]) - toGround(inner[i]));
        Ogre::Vector2 s = toGround(outer[i]) - toGround(inner[i]);
        const Ogre::Real offset = normalise(s) * std::fabs(e.dotProduct(s));

        Ogre::Real uIn, uIn2, uOut2;
        // Alternating direction makes u retrace along every other edge; the inner corners sit
        // offset from the outer u by the corner's shift along the edge.
        if (backwards)
        {
            uIn = u - offset;
            uIn2 = uIn - dI.length();
            uOut2 = u - dO.length();
        }
        else
        {
            uIn = u + offset;
            uIn2 = uIn + dI.length();
            uOut2 = u + dO.length();
        }

        const Ogre::Vector3 kerb = kerbNormal(dI);
        writeQuad(index, base);
        writeMeshVertex(vertex, outer[i], kerb, u, height);
        writeMeshVertex(vertex, outer[j], kerb, uOut2, height);
        writeMeshVertex(vertex, outer[i] - drop, kerb, u, 0);
        writeMeshVertex(vertex, outer[j] - drop, kerb, uOut2, 0);

        writeQuad(index, base + 4);
        writeMeshVertex(vertex, inner[i], Ogre::Vector3::UNIT_Y, uIn, 0);
        writeMeshVertex(vertex, inner[j], Ogre::Vector3::UNIT_Y, uIn2, 0);
        writeMeshVertex(vertex, outer[i], Ogre::Vector3::UNIT_Y, u, width);
        writeMeshVertex(vertex, outer[j], Ogre::Vector3::UNIT_Y, uOut2, width);
        base += verticesPerEdge;

        // The next edge starts at this edge's outer end, so u matches at the shared corner.
        u = uOut2;
        backwards = !backwards;
    }
}
