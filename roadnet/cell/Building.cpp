#include "roadnet/cell/Building.h"

#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/geometry/GridParity.h"
#include "roadnet/geometry/Float4.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/geometry/PolygonInset.h"
#include "roadnet/geometry/SoundInset.h"
#include "roadnet/geometry/Triangulation.h"
#include "roadnet/scene/FlatVertex.h"
#include "roadnet/scene/GeometryArena.h"
#include "roadnet/scene/MaterialSet.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <xmmintrin.h>

unsigned Building::buildCount = 0;

namespace
{
/// Vertices of a building with n footprint points: n for the roof, four for
/// each of the n walls. All of them must be numbered by 16-bit indices.
constexpr size_t VERTICES_PER_POINT = 5;
constexpr size_t MAX_FOOTPRINT_POINTS =
    (size_t(std::numeric_limits<MeshBuilder::IndexList::value_type>::max()) + 1) / VERTICES_PER_POINT;

Ogre::Real lowestHeight(const std::vector<Ogre::Vector3>& footprint)
{
    Ogre::Real lowest = footprint.front().y;
    for (const Ogre::Vector3& p : footprint)
        lowest = std::min(lowest, p.y);
    return lowest;
}

/// Whether each of count values (a multiple of 4) is finite. A value less
/// itself is zero when it is finite and not a number otherwise; the lanes
/// that are not zero are gathered in four lanes at a time, without a branch
/// per value or a chain of additions.
bool allFinite(const float* values, size_t count)
{
    Mask4 notFinite = {0, 0, 0, 0};
    for (size_t i = 0; i < count; i += 4)
    {
        const Float4 lanes = load4(values + i);
        notFinite |= lanes - lanes != Float4{0, 0, 0, 0};
    }
    return _mm_movemask_ps(__m128(notFinite)) == 0;
}

/// The even-odd answers of rayCrossesEdge over the edges of the ring for
/// four ground points at once (x and z of each in its lane), each lane
/// true (all bits set) inside: every lane gets the operations, and so the
/// rounding, of the test of its point alone, without a branch per edge.
Mask4 rayParity4(const Float4& x, const Float4& z, const std::vector<Ogre::Vector3>& ring)
{
    Mask4 odd = {0, 0, 0, 0};
    for (size_t i = 0; i < ring.size(); ++i)
    {
        const Ogre::Vector3& a = ring[i];
        const Ogre::Vector3& b = ring[i + 1 == ring.size() ? 0 : i + 1];
        // Where the edge spans the point's height: it starts at or below it
        // and ends above it, or the other way round.
        const Mask4 spans = (z >= splat4(b.z)) != (z >= splat4(a.z));
        const Float4 crossing =
            splat4(b.x) + (splat4(a.x) - splat4(b.x)) * (z - splat4(b.z)) / (splat4(a.z) - splat4(b.z));
        odd ^= spans & (crossing > x);
    }
    return odd;
}

/// The first three lanes of lanes into corner.
void storeCorner(const Float4& lanes, Ogre::Vector3& corner)
{
    corner = Ogre::Vector3(lanes[0], lanes[1], lanes[2]);
}

/// Where the line through p with ground direction d crosses the edges of the
/// polygon: the positions along the line of the first two crossings in edge
/// order. False when it crosses fewer than two edges. Every edge is measured
/// and the crossings kept without a branch: which edges a line crosses
/// follows no pattern a processor could foresee.
bool firstTwoCrossings(const Ogre::Vector3& p, const Ogre::Vector3& d, const std::vector<Ogre::Vector3>& polygon,
                       Ogre::Real& first, Ogre::Real& second)
{
    // The third place takes the crossings after the second.
    Ogre::Real crossings[3] = {0, 0, 0};
    size_t found = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Ogre::Vector3& v = polygon[i];
        const Ogre::Vector3 e = polygon[i + 1 == polygon.size() ? 0 : i + 1] - v;
        const Ogre::Real det = d.x * e.z - d.z * e.x;
        // Not read when det is zero.
        const Ogre::Real s = (d.x * (p.z - v.z) - d.z * (p.x - v.x)) / det;
        const Ogre::Real t = (e.x * (p.z - v.z) - e.z * (p.x - v.x)) / det;
        const bool crosses = (det != 0) & (s >= 0) & (s <= 1) & !((t == 0) & (s == 0));
        crossings[std::min<size_t>(found, 2)] = t;
        found += crosses;
    }
    first = crossings[0];
    second = crossings[1];
    return found >= 2;
}
} // namespace

Building::Building(std::vector<Ogre::Vector3>& footprint, const std::vector<bool>& roadFacing,
                   const CellGenParams& params, CellRandom& random, GeometryArena* arena,
                   CellBudget* budget, const GridParity* ground)
    // An arena of its own takes each list as it is.
    : ownArena(arena ? nullptr : std::make_unique<GeometryArena>(0)), arena(arena ? arena : ownArena.get())
{
    if (roadFacing.size() != footprint.size())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "A building needs one road flag per footprint edge", "Building::Building");

    WorkMeter* insetMeter = budget ? &budget->insetMeter() : nullptr;
    WorkMeter* triangulationMeter = budget ? &budget->triangulationMeter() : nullptr;
    // The lot, kept from building to building.
    thread_local std::vector<Ogre::Vector3> lot;
    switch (params.type)
    {
    case CellGenParams::BUILDING_DOWNTOWN:
        if (outlineArea(footprint) < 0)
            withholdBody(params, random);
        else
            extrude(footprint, params, random, triangulationMeter);
        break;
    case CellGenParams::BUILDING_INDUSTRIAL:
        lot = footprint;
        insetReplaced =
            insetLot(lot, roadFacing, 0.1f * params.lotWidth, 0.075f * params.lotWidth, insetMeter, footprint)
            == INSET_REPLACED;
        if (insetReplaced && strays(footprint, lot))
            withholdBody(params, random);
        else
            extrude(footprint, params, random, triangulationMeter);
        break;
    case CellGenParams::BUILDING_SUBURBIA:
        lot = footprint;
        if (!houseBody(footprint, roadFacing, params))
            break;
        if (ground && leaves(footprint, lot, *ground))
            withholdBody(params, random);
        else
            extrude(footprint, params, random, triangulationMeter);
        break;
    default:
        break;
    }
    if (vertexFloats != 0)
        ++buildCount;
}

Building::~Building() = default;

Building::Building(Building&&) noexcept = default;

InsetRepair Building::insetFootprint(std::vector<Ogre::Vector3>& footprint,
                                     const std::vector<bool>& roadFacing, const Ogre::Real& roadInset,
                                     const Ogre::Real& otherInset, WorkMeter* meter)
{
    // Kept from building to building.
    thread_local std::vector<Ogre::Vector3> lot;
    lot = footprint;
    return insetLot(lot, roadFacing, roadInset, otherInset, meter, footprint);
}

InsetRepair Building::insetLot(const std::vector<Ogre::Vector3>& lot, const std::vector<bool>& roadFacing,
                               const Ogre::Real& roadInset, const Ogre::Real& otherInset, WorkMeter* meter,
                               std::vector<Ogre::Vector3>& footprint)
{
    // Kept from building to building.
    thread_local std::vector<Ogre::Real> distances;
    distances.resize(roadFacing.size());
    for (size_t i = 0; i < roadFacing.size(); ++i)
        distances[i] = roadFacing[i] ? roadInset : otherInset;
    footprint = lot;
    if (!insetPolygon(distances, footprint, meter))
        footprint.clear();
    return repairInset(distances, lot, footprint, meter);
}

bool Building::strays(const std::vector<Ogre::Vector3>& footprint, const std::vector<Ogre::Vector3>& lot)
{
    return !footprint.empty() && (outlineArea(footprint) < 0 || !cornersLieWithin(footprint, lot));
}

bool Building::leaves(const std::vector<Ogre::Vector3>& body, const std::vector<Ogre::Vector3>& lot,
                      const GridParity& ground)
{
    // A corner on its lot is on the block: only the others are looked up in
    // the block's long outline. The lot is read for four corners at once
    // (the last one again where fewer are left).
    for (size_t first = 0; first < body.size(); first += 4)
    {
        Float4 x;
        Float4 z;
        for (size_t lane = 0; lane < 4; ++lane)
        {
            const Ogre::Vector3& corner = body[std::min(first + lane, body.size() - 1)];
            x[lane] = corner.x;
            z[lane] = corner.z;
        }
        const Mask4 onLot = rayParity4(x, z, lot);
        for (size_t lane = 0; lane < 4 && first + lane < body.size(); ++lane)
            if (!onLot[lane] && !ground.contains(Ogre::Vector2(x[lane], z[lane])))
                return true;
    }
    return false;
}

bool Building::houseBody(std::vector<Ogre::Vector3>& footprint, const std::vector<bool>& roadFacing,
                         const CellGenParams& params)
{
    const Ogre::Real m = params.lotDepth < params.lotWidth ? params.lotDepth : params.lotWidth;
    const Ogre::Real least = (1.0f - params.lotDeviance) * m;
    Ogre::Vector2 centroid;
    Ogre::Real area = 0;
    if (polygonCentroid(footprint, centroid, area) != CENTROID_OK || area < least * least * 0.5f)
        return false;

    const auto facing = std::find(roadFacing.begin(), roadFacing.end(), true);
    if (facing == roadFacing.end())
        return false;
    const size_t n = footprint.size();
    const size_t k = size_t(facing - roadFacing.begin());
    const Ogre::Vector3 d = normalised(footprint[k + 1 == n ? 0 : k + 1] - footprint[k]);

    const Ogre::Vector3 centre(centroid.x, footprint[0].y, centroid.y);
    Ogre::Real first = 0;
    Ogre::Real second = 0;
    if (!firstTwoCrossings(centre, d, footprint, first, second))
        return false;

    // The vector operations component by component, the three at once: the
    // vector operators' loops, left rolled here, passed every vector through
    // memory.
    const Ogre::Real length = 0.42f * std::fabs(first - second);
    const Ogre::Real depth = 0.16f * params.lotDepth;
    const Float4 along = Float4{d.x, d.y, d.z, 0} * Float4{length, length, length, length};
    const Float4 across = Float4{d.z, -d.y, -d.x, 0} * Float4{depth, depth, depth, depth};
    const Float4 side1 = Float4{centre.x, centre.y, centre.z, 0} + across;
    const Float4 side2 = Float4{centre.x, centre.y, centre.z, 0} - across;
    footprint.resize(4);
    storeCorner(side1 - along, footprint[0]);
    storeCorner(side1 + along, footprint[1]);
    storeCorner(side2 + along, footprint[2]);
    storeCorner(side2 - along, footprint[3]);
    return true;
}

void Building::extrude(std::vector<Ogre::Vector3>& footprint, const CellGenParams& params,
                       CellRandom& random, WorkMeter* triangulationMeter)
{
    fail();
    failed = false;

    Ogre::Real height = 0;
    const WallMaterial wall = drawHeightAndWall(params, random, height);
    material = wall.material;

    const bool usable = std::isfinite(height) && footprint.size() <= MAX_FOOTPRINT_POINTS;
    // The roof's triangles, kept from building to building.
    thread_local MeshBuilder::IndexList roof;
    roof.clear();
    if (!usable || !triangulatePolygon(footprint, roof, triangulationMeter))
    {
        fail();
        return;
    }
    const Ogre::Real base = lowestHeight(footprint);
    const Ogre::Real top = base + height;
    takeLists(footprint.size(), roof.size());
    writeWalls(footprint, base, top, height, wall, writeRoof(footprint, roof, top));
    // A point that is not finite, or a wall length that overflows.
    static_assert(MeshBuilder::FLOATS_PER_VERTEX % 4 == 0, "allFinite takes whole vertices");
    if (!allFinite(vertices, vertexFloats))
        fail();
}

Building::WallMaterial Building::drawHeightAndWall(const CellGenParams& params, CellRandom& random,
                                                  Ogre::Real& height)
{
    const Ogre::Real u1 = random.draw();
    height = params.buildingHeight + u1 * params.buildingHeight * params.buildingDeviance;

    const std::vector<WallMaterial>& table = wallMaterials();
    const Ogre::Real u2 = random.draw();
    if (table.empty())
        return WallMaterial{nullptr, 1.0f, 1.0f};
    // u2 can be 1.0: the row past the end is the last one.
    const size_t row = size_t(std::floor(u2 * Ogre::Real(table.size())));
    return table[std::min(row, table.size() - 1)];
}

void Building::withholdBody(const CellGenParams& params, CellRandom& random)
{
    Ogre::Real height = 0;
    drawHeightAndWall(params, random, height);
    bodyWithheld = true;
}

void Building::addToMesh(MeshBuilder& builder) const
{
    builder.addGeometry(material, getVertices(), getIndices());
}

const std::vector<Building::WallMaterial>& Building::wallMaterials()
{
    static std::vector<WallMaterial> table;
    static bool made = false;
    static const MaterialSet* madeFrom = nullptr;
    static MaterialSet::MaterialList madeOf;

    static const MaterialSet::MaterialList none;
    const MaterialSet* set = MaterialSet::getSingletonPtr();
    const MaterialSet::MaterialList* walls = set ? &set->getWalls() : &none;
    if (made && set == madeFrom && *walls == madeOf)
        return table;

    table.clear();
    for (const Ogre::Material* wall : *walls)
    {
        WallMaterial row{wall, 1.0f, 1.0f};
        MaterialSet::getTextureScale(wall, row.uScale, row.vScale);
        table.push_back(row);
    }
    if (table.empty())
        Ogre::LogManager::getSingleton().logMessage(
            "Building: no wall materials, buildings are made without a material");
    made = true;
    madeFrom = set;
    madeOf = *walls;
    return table;
}

void Building::takeLists(size_t points, size_t roofIndices)
{
    vertexFloats = VERTICES_PER_POINT * points * MeshBuilder::FLOATS_PER_VERTEX;
    vertices = arena->takeVertices(vertexFloats);
    // The roof's triangles, then two per wall.
    indexCount = roofIndices + 6 * points;
    indices = arena->takeIndices(indexCount);
}

float* Building::writeRoof(const std::vector<Ogre::Vector3>& footprint, const MeshBuilder::IndexList& triangles,
                           Ogre::Real top)
{
    std::copy(triangles.begin(), triangles.end(), indices);
    float* out = vertices;
    for (const Ogre::Vector3& p : footprint)
        writeMeshVertex(out, Ogre::Vector3(p.x, top, p.z), Ogre::Vector3::UNIT_Y, 0, 0);
    return out;
}

void Building::writeWalls(const std::vector<Ogre::Vector3>& footprint, Ogre::Real base, Ogre::Real top,
                          Ogre::Real height, const WallMaterial& wall, float* out)
{
    const Ogre::Real up = std::ceil(height / wall.vScale);
    const size_t n = footprint.size();
    Ogre::uint16* indexOut = indices + (indexCount - 6 * n);
    for (size_t i = 0; i < n; ++i)
    {
        const Ogre::Vector3& p = footprint[i];
        const Ogre::Vector3& q = footprint[i + 1 == n ? 0 : i + 1];
        const Ogre::uint16 b = Ogre::uint16(n + 4 * i);
        const Ogre::Vector3 edge = q - p;
        const Ogre::Real length = edge.length();
        const Ogre::Real along = std::ceil(length / wall.uScale);
        // The edge turned a quarter on the ground: of the edge's length, to
        // the last bit, when the edge is level (the same squares summed).
        Ogre::Vector3 normal(q.z - p.z, 0, p.x - q.x);
        divideByLength(normal, edge.y == 0 ? length : normal.length());
        writeMeshVertex(out, Ogre::Vector3(p.x, base, p.z), normal, along, up);
        writeMeshVertex(out, Ogre::Vector3(q.x, base, q.z), normal, 0, up);
        writeMeshVertex(out, Ogre::Vector3(p.x, top, p.z), normal, along, 0);
        writeMeshVertex(out, Ogre::Vector3(q.x, top, q.z), normal, 0, 0);
        // Stored one by one: read back from a list of them, the indices
        // waited for the stores that made the list.
        indexOut[0] = Ogre::uint16(b + 3);
        indexOut[1] = Ogre::uint16(b + 1);
        indexOut[2] = b;
        indexOut[3] = b;
        indexOut[4] = Ogre::uint16(b + 2);
        indexOut[5] = Ogre::uint16(b + 3);
        indexOut += 6;
    }
}

void Building::fail()
{
    vertices = nullptr;
    vertexFloats = 0;
    indices = nullptr;
    indexCount = 0;
    failed = true;
}
