/*
 * Tests the Building generator. Each test builds a building from a footprint, per-edge road flags,
 * CellGenParams and a CellRandom, then checks the results: vertex and index lists, the chosen
 * material, the footprint as rewritten in place, the failed and body-withheld flags, and the
 * global Building::buildCount. The fixture registers five wall materials in a headless engine,
 * scales the texture of the first and last, and then makes a MaterialSet. The build helper also
 * checks how many random draws each construction used, by comparing generator states. A
 * parameterised suite runs types 0, 1 and 2 over a table of degenerate polygons.
 */
#include "roadnet/cell/Building.h"

#include "roadnet/cell/CellRandom.h"
#include "roadnet/geometry/GridParity.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/SoundInset.h"
#include "roadnet/scene/MaterialSet.h"

#include "DegeneratePolygons.h"
#include "support/HeadlessEngine.h"

#include <OgreException.h>
#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Ogre::Real;
using Ogre::Vector3;

namespace
{
// SetUp creates these materials in this order, so walls[k] is the material the tests expect for
// row k. The tests reach the first, third and last entries by row.
const char* const wallNames[] = {"tz/Building1WRelief", "tz/Building2WRelief",
    "tz/Building3WRelief", "tz/Building4WRelief", "tz/Building5WNormalMap"};

/// One vertex of a building, read from its list.
struct BuiltVertex
{
    // The tuple is read from floats 0-2, 3-5 and then 6 and 7 of the vertex's record.
    Vector3 position;
    Vector3 normal;
    Real u, v;
};

// i counts vertices, not floats, so it is scaled by FLOATS_PER_VERTEX and must be below
// vertexCount(building).
BuiltVertex vertexAt(const Building& building, size_t i)
{
    // Taking the element's address lets the next line index the vertex's floats directly within
    // the list.
    const float* f = &building.getVertices()[i * MeshBuilder::FLOATS_PER_VERTEX];
    return {Vector3(f[0], f[1], f[2]), Vector3(f[3], f[4], f[5]), f[6], f[7]};
}

// Integer division, so a trailing partial record would not be counted as a vertex.
size_t vertexCount(const Building& building)
{
    return building.getVertices().size() / MeshBuilder::FLOATS_PER_VERTEX;
}

/// A generator that has made count draws from seed.
CellRandom drawn(int seed, int count)
{
    // Advancing a fresh generator count times gives the state that build() compares against. A
    // constructor that used a different number of draws leaves a different state.
    CellRandom random(seed);
    for (int i = 0; i < count; ++i)
        random.draw();
    return random;
}

/// The rectangle (x0, z0)-(x1, z1) at height y, counter-clockwise (x right, z up).
std::vector<Vector3> rectangle(Real x0, Real z0, Real x1, Real z1, Real y = 0)
{
    // With x0 < x1 and z0 < z1 the order runs (x0,z0), (x1,z0), (x1,z1), (x0,z1). Edge i runs from
    // point i to point i + 1, so road flag 0 marks the bottom edge. Reversing the list gives the
    // clockwise lots used below.
    return {Vector3(x0, y, z0), Vector3(x1, y, z0), Vector3(x1, y, z1), Vector3(x0, y, z1)};
}

CellGenParams paramsOfType(int type)
{
    // The Manhattan preset supplies every other parameter; only the building type is overridden
    // (0, 1 and 2 are the downtown, industrial and suburbia cases below).
    CellGenParams params = CellGenParams::preset(CellGenParams::MANHATTAN);
    params.type = type;
    return params;
}

/// The wall materials in the engine, the first with a relief texture scaled
/// (4, 3), the last with a normal map scaled (2, 0.5), and the material set
/// made of them.
class BuildingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The engine must exist before the MaterialManager calls below.
        HeadlessEngine::instance();
        for (const char* name : wallNames)
            walls.push_back(create(name));
        addDiffuseScale(walls.front(), 4, 3);
        addDiffuseScale(walls.back(), 2, 0.5f);
        // The set is made only after the wall materials exist; the tests then find them as its
        // wall rows, in wallNames order.
        set = std::make_unique<MaterialSet>();
    }

    void TearDown() override
    {
        // The set is dropped before the materials it was made from are removed.
        set.reset();
        // This removes every name recorded by create, including materials a test made mid-way, so
        // none leak into the next test.
        for (const std::string& name : created)
            Ogre::MaterialManager::getSingleton().remove(name, group);
    }

    Ogre::Material* create(const std::string& name)
    {
        // The name is recorded before creation, so TearDown removes it even if the test stops
        // early.
        created.push_back(name);
        return Ogre::MaterialManager::getSingleton().create(name, group).get();
    }

    static void addDiffuseScale(Ogre::Material* material, Real u, Real v)
    {
        // The unit goes on the first pass of the first technique, named DiffuseMap. The tests show
        // the scale as metres per repeat: (4, 3) puts 3 repeats along a 10 m wall and 3 up a 7 m
        // one.
        Ogre::TextureUnitState* unit = material->getTechniques().front()->getPasses().front()
                                           ->createTextureUnitState();
        unit->setName("DiffuseMap");
        unit->setTextureScale(u, v);
    }

    /// A building whose generator is checked to have made drawCount draws,
    /// on the ground given (none: not tested).
    std::unique_ptr<Building> build(std::vector<Vector3>& footprint, const std::vector<bool>& flags,
                                    const CellGenParams& params, int drawCount,
                                    const GridParity* ground = nullptr)
    {
        // The generator starts from params.seed, just like drawn(). The state check below
        // therefore holds whether the building succeeds, fails or withholds its body.
        CellRandom random(params.seed);
        // footprint is passed by reference because Building rewrites it: it can be inset, and it
        // is emptied on failure.
        auto building = std::make_unique<Building>(footprint, flags, params, random, nullptr, nullptr, ground);
        EXPECT_EQ(drawn(params.seed, drawCount).getState(), random.getState());
        return building;
    }

    // Every material and the test mesh use the engine's default resource group.
    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    std::vector<std::string> created;
    std::vector<Ogre::Material*> walls;
    std::unique_ptr<MaterialSet> set;
};
} // namespace

TEST_F(BuildingTest, DowntownExtrudesTheWholeLot)
{
    // Type 0 is downtown: the whole lot is extruded, and the footprint is left as given.
    CellGenParams params = paramsOfType(0);
    params.buildingHeight = 18;
    params.buildingDeviance = 0.6f;
    std::vector<Vector3> footprint = rectangle(0, 0, 10, 10, 5);
    const unsigned counted = Building::buildCount;
    const auto building = build(footprint, std::vector<bool>(4, true), params, 2);

    ASSERT_FALSE(building->isFailed());
    // Only a building that got a body raises the global count, by one.
    EXPECT_EQ(counted + 1, Building::buildCount);
    EXPECT_EQ(rectangle(0, 0, 10, 10, 5), footprint);
    // 4 roof vertices plus 4 per wall over 4 walls gives 20. The indices are 2 roof triangles plus
    // 2 per wall, 10 triangles, 30 indices.
    ASSERT_EQ(20u, vertexCount(*building));
    ASSERT_EQ(30u, building->getIndices().size());

    // The height from the first draw, the material row from the second.
    CellRandom random(params.seed);
    const Real u1 = random.draw();
    const Real u2 = random.draw();
    // With u1 in [0, 1), the height is 18 + u1 x 18 x 0.6, which lies in [18, 28.8).
    const Real height = params.buildingHeight + u1 * params.buildingHeight * params.buildingDeviance;
    EXPECT_GE(height, 18.0f);
    EXPECT_LT(height, 28.8f);
    // The second draw picks the row floor(5 u2) of the five wall materials.
    EXPECT_EQ(walls[size_t(std::floor(u2 * 5))], building->getMaterial());

    for (size_t i = 0; i < 4; ++i)
    {
        const BuiltVertex roof = vertexAt(*building, i);
        // Roof vertices 0-3 copy the footprint corners and sit at the footprint's height 5 plus
        // the drawn height.
        EXPECT_EQ(Vector3(footprint[i].x, 5 + height, footprint[i].z), roof.position);
        EXPECT_EQ(Vector3::UNIT_Y, roof.normal);
        EXPECT_EQ(0, roof.u);
        EXPECT_EQ(0, roof.v);
    }
    // The roof's triangles cover the footprint once, facing up.
    Real roofArea = 0;
    for (size_t t = 0; t < 2; ++t)
    {
        std::vector<Vector3> triangle;
        for (size_t k = 0; k < 3; ++k)
            triangle.push_back(footprint[building->getIndices()[3 * t + k]]);
        // Taken in index order, each roof triangle has negative polygonArea, so the negated sum of
        // both is the 10 x 10 lot, 100.
        roofArea -= polygonArea(triangle);
    }
    EXPECT_EQ(100, roofArea);
}

TEST_F(BuildingTest, WallsRunFromTheLowestCornerWithWholeTextureRepeats)
{
    // The first wall material repeats every 4 along and every 3 up.
    CellGenParams params = paramsOfType(0);
    // With deviance 0 the first draw does not change the height, which stays 7.
    params.seed = 1; // the second draw picks the first row
    params.buildingHeight = 7;
    params.buildingDeviance = 0;
    std::vector<Vector3> footprint = rectangle(0, 0, 10, 6);
    // The walls run from y 0, the lowest of the four corners, up to 7. Vertex height is therefore
    // not taken from each corner.
    footprint[2].y = 2; // a sloping lot: the walls start at its lowest corner
    const auto building = build(footprint, std::vector<bool>(4, true), params, 2);
    ASSERT_EQ(walls.front(), building->getMaterial());

    const Vector3 outward[] = {Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, 0, 1),
        Vector3(-1, 0, 0)};
    for (size_t wall = 0; wall < 4; ++wall)
    {
        SCOPED_TRACE(wall);
        const Vector3& p = footprint[wall];
        const Vector3& q = footprint[(wall + 1) % 4];
        // Whole repeats: a 10 m edge gives ceil(2.5) = 3 and a 6 m edge gives ceil(1.5) = 2.
        const Real along = std::ceil((q - p).length() / 4);
        // Wall w takes four vertices after the 4 roof vertices, starting at 4 + 4w.
        const size_t b = 4 + 4 * wall;
        const BuiltVertex corners[] = {vertexAt(*building, b), vertexAt(*building, b + 1),
            vertexAt(*building, b + 2), vertexAt(*building, b + 3)};
        EXPECT_EQ(Vector3(p.x, 0, p.z), corners[0].position);
        EXPECT_EQ(Vector3(q.x, 0, q.z), corners[1].position);
        EXPECT_EQ(Vector3(p.x, 7, p.z), corners[2].position);
        EXPECT_EQ(Vector3(q.x, 7, q.z), corners[3].position);
        // Vertex p carries u = along and q carries 0. The bottom carries v = ceil(7 / 3) = 3 and
        // the top carries 0.
        const Real uv[4][2] = {{along, 3}, {0, 3}, {along, 0}, {0, 0}};
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(outward[wall], corners[k].normal);
            EXPECT_EQ(uv[k][0], corners[k].u);
            EXPECT_EQ(uv[k][1], corners[k].v);
        }
        const ListView<Ogre::uint16> indices = building->getIndices();
        // Each wall's two triangles come after the roof's 6 indices, at 6 + 6w.
        const MeshBuilder::IndexList expected = {Ogre::uint16(b + 3), Ogre::uint16(b + 1),
            Ogre::uint16(b), Ogre::uint16(b), Ogre::uint16(b + 2), Ogre::uint16(b + 3)};
        EXPECT_EQ(expected, MeshBuilder::IndexList(indices.begin() + 6 + 6 * wall,
                                                   indices.begin() + 12 + 6 * wall));
    }
    // A wall 10 long repeats 3 times along; one 6 long twice.
    EXPECT_EQ(3, vertexAt(*building, 4).u);
    EXPECT_EQ(2, vertexAt(*building, 8).u);
}

TEST_F(BuildingTest, MaterialWithoutTextureScaleRepeatsEveryMetre)
{
    CellGenParams params = paramsOfType(0);
    params.seed = 2000000002; // its second draw picks the third row
    params.buildingHeight = 7;
    params.buildingDeviance = 0;
    // This checks the seed's row choice first, so a change in the generator shows up here rather
    // than as a wrong material.
    CellRandom random(params.seed);
    random.draw();
    ASSERT_EQ(2, int(std::floor(random.draw() * 5)));

    std::vector<Vector3> footprint = rectangle(0, 0, 10, 10);
    const auto building = build(footprint, std::vector<bool>(4, true), params, 2);
    EXPECT_EQ(walls[2], building->getMaterial());
    // walls[2] has no texture scale, so the wall repeats once per metre: 10 along and 7 up.
    EXPECT_EQ(10, vertexAt(*building, 4).u);
    EXPECT_EQ(7, vertexAt(*building, 4).v);
}

TEST_F(BuildingTest, SeedZeroTakesTheLastMaterialRow)
{
    CellGenParams params = paramsOfType(0);
    params.seed = 0; // every draw is 1.0
    params.buildingHeight = 10;
    params.buildingDeviance = 0.5f;
    std::vector<Vector3> footprint = rectangle(0, 0, 10, 10);
    const auto building = build(footprint, std::vector<bool>(4, true), params, 2);

    ASSERT_FALSE(building->isFailed());
    EXPECT_EQ(walls.back(), building->getMaterial());
    // A draw of 1.0 gives the roof height 10 + 1 x 10 x 0.5 = 15.
    EXPECT_EQ(15, vertexAt(*building, 0).position.y);
    // The normal map repeats every 2 along and every 0.5 up.
    EXPECT_EQ(5, vertexAt(*building, 4).u);
    // The normal map's (2, 0.5): 10 / 2 = 5 along and 15 / 0.5 = 30 up.
    EXPECT_EQ(30, vertexAt(*building, 4).v);
}

TEST_F(BuildingTest, MaterialTableFollowsTheMaterialSet)
{
    CellGenParams params = paramsOfType(0);
    params.seed = 0;
    std::vector<Vector3> footprint = rectangle(0, 0, 10, 10);
    EXPECT_EQ(walls.back(), build(footprint, std::vector<bool>(4, true), params, 2)->getMaterial());

    // Another wall material becomes the last row.
    Ogre::Material* extra = create("tz/BuildingExtra");
    // Added after the five walls, the extra material takes the last row, which seed 0 picks.
    set->addMaterial("wall", "tz/BuildingExtra");
    EXPECT_EQ(extra, build(footprint, std::vector<bool>(4, true), params, 2)->getMaterial());

    // Without a material set the building has no material and unscaled walls.
    set.reset();
    params.buildingHeight = 7;
    params.buildingDeviance = 0;
    const auto bare = build(footprint, std::vector<bool>(4, true), params, 2);
    ASSERT_FALSE(bare->isFailed());
    // Without a set no row exists, yet the building is still built, with per-metre repeats of 10
    // and 7.
    EXPECT_EQ(nullptr, bare->getMaterial());
    EXPECT_EQ(10, vertexAt(*bare, 4).u);
    EXPECT_EQ(7, vertexAt(*bare, 4).v);

    // A fresh set lists only the five walls again, and seed 1 picks its first row.
    set = std::make_unique<MaterialSet>();
    params.seed = 1;
    EXPECT_EQ(walls.front(), build(footprint, std::vector<bool>(4, true), params, 2)->getMaterial());
}

TEST_F(BuildingTest, IndustrialPullsTheLotBackFromItsEdges)
{
    CellGenParams params = paramsOfType(1);
    params.lotWidth = 24;
    std::vector<Vector3> footprint = rectangle(0, 0, 40, 30);
    // The flags mark only edge 0, the bottom edge (0,0)-(40,0), as fronting a road.
    const auto building = build(footprint, {true, false, false, false}, params, 2);

    ASSERT_FALSE(building->isFailed());
    // 2.4 from the road along the bottom edge, 1.8 from the other three.
    const std::vector<Vector3> expected = rectangle(1.8f, 2.4f, 38.2f, 28.2f);
    ASSERT_EQ(4u, footprint.size());
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(expected[i].x, footprint[i].x, 1e-4f) << i;
        EXPECT_NEAR(expected[i].z, footprint[i].z, 1e-4f) << i;
        // The roof vertices are built from the rewritten footprint, not the lot passed in.
        EXPECT_EQ(footprint[i].x, vertexAt(*building, i).position.x);
    }
}

TEST_F(BuildingTest, IndustrialLotTooSmallForTheInsetFails)
{
    CellGenParams params = paramsOfType(1);
    params.lotWidth = 24; // pulls every edge in by 1.8 or more
    // Opposite insets of at least 1.8 each add to 3.6 or more, more than the 3 m width, so nothing
    // is left.
    std::vector<Vector3> footprint = rectangle(0, 0, 3, 3);
    const unsigned counted = Building::buildCount;
    const auto building = build(footprint, std::vector<bool>(4, true), params, 2);
    EXPECT_TRUE(building->isFailed());
    // A failed building empties the caller's footprint and both lists. It still uses its two draws
    // and does not count as built.
    EXPECT_TRUE(footprint.empty());
    EXPECT_TRUE(building->getVertices().empty());
    EXPECT_TRUE(building->getIndices().empty());
    EXPECT_EQ(counted, Building::buildCount);
}

TEST_F(BuildingTest, IndustrialInsetThatStraysIsReplacedBySoundOne)
{
    // A lot of a preset city whose inset by the shrinking vertex list
    // reached 6 m out of it, and one whose arms, 3.1 and 3.5 wide, are
    // narrower than the two insets together: nothing is left of it, and
    // the building fails as on any lot too small.
    const std::vector<Vector3> lot = {Vector3(1659.93481f, 0, 1617.73962f), Vector3(1657.40271f, 0, 1594.19763f),
        Vector3(1661.05066f, 0, 1593.8053f), Vector3(1661.22253f, 0, 1600.89392f),
        Vector3(1671.93652f, 0, 1600.63403f), Vector3(1673.88708f, 0, 1616.23901f)};
    const std::vector<bool> flags = {false, false, true, true, false, false};
    const std::vector<Vector3> narrow = {Vector3(0, 0, 0), Vector3(20, 0, 0), Vector3(20, 0, 3.1f),
        Vector3(3.5f, 0, 3.1f), Vector3(3.5f, 0, 20), Vector3(0, 0, 20)};
    CellGenParams params = paramsOfType(1);
    params.lotWidth = 24;

    std::vector<Vector3> footprint = lot;
    const auto building = build(footprint, flags, params, 2);
    // For this lot the first inset was not sound, so the building used a replacement and still
    // kept its body.
    ASSERT_FALSE(building->isFailed());
    EXPECT_TRUE(building->hasReplacedInset());
    EXPECT_FALSE(building->isBodyWithheld());
    EXPECT_TRUE(isSoundInset(footprint, lot));
    // The replacement footprint is extruded like any other, giving 5 vertices per point.
    EXPECT_EQ(5 * footprint.size(), vertexCount(*building));

    footprint = narrow;
    // The flags mark the first and last edges of the L shape as road fronts.
    const auto none = build(footprint, {true, false, false, false, false, true}, params, 2);
    EXPECT_TRUE(none->isFailed());
    EXPECT_TRUE(footprint.empty());
}

TEST_F(BuildingTest, FootprintsOutOfPlaceGetNoBodyButMakeItsDraws)
{
    // The buildings after one without a body stay as they are: it still
    // makes its two draws.
    CellGenParams downtown = paramsOfType(0);
    CellGenParams suburbia = paramsOfType(2);
    suburbia.lotWidth = 7;
    suburbia.lotDepth = 12;
    suburbia.lotDeviance = 0.2f;
    // Reversed corners make a clockwise lot, and downtown withholds its body for it.
    std::vector<Vector3> clockwise = rectangle(0, 0, 10, 12);
    std::reverse(clockwise.begin(), clockwise.end());
    // A triangular lot fronting the road along its bottom edge: its house
    // body, 5.6 long and 3.84 deep around the centroid (3.33, 4), reaches
    // past the slope at (6.13, 5.92). The block, as bands: the lot itself,
    // or a square around it.
    const std::vector<Vector3> triangle = {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 0, 12)};
    const std::vector<Vector3> square = rectangle(-5, -5, 20, 20);
    GridParity tight;
    GridParity wide;
    // GridParity is assigned a polygon and passed as the ground. On tight the house body reaches
    // past the triangle's slope; on wide it stays inside.
    tight.assign(triangle);
    wide.assign(square);
    struct Lot
    {
        const char* name;
        CellGenParams params;
        std::vector<Vector3> footprint;
        const GridParity* ground;
        bool body;
    };
    const Lot lots[] = {
        {"downtown", downtown, rectangle(0, 0, 10, 12), nullptr, true},
        {"downtown clockwise", downtown, clockwise, nullptr, false},
        {"house on its block", suburbia, triangle, &wide, true},
        {"house out of its block", suburbia, triangle, &tight, false},
    };
    for (const Lot& lot : lots)
    {
        SCOPED_TRACE(lot.name);
        std::vector<Vector3> footprint = lot.footprint;
        std::vector<bool> flags(footprint.size(), false);
        flags[0] = true;
        const unsigned counted = Building::buildCount;
        // Every lot is checked for two draws, including those whose body is withheld.
        const auto building = build(footprint, flags, lot.params, 2, lot.ground);
        EXPECT_FALSE(building->isFailed());
        EXPECT_EQ(!lot.body, building->isBodyWithheld());
        EXPECT_EQ(lot.body, !building->getVertices().empty());
        EXPECT_EQ(lot.body, !building->getIndices().empty());
        // A withheld body leaves the count unchanged; it is not a failure.
        EXPECT_EQ(counted + (lot.body ? 1 : 0), Building::buildCount);
    }
}

TEST_F(BuildingTest, SuburbiaCentresAHouseBodyOnTheLot)
{
    CellGenParams params = paramsOfType(2);
    params.lotWidth = 7;
    params.lotDepth = 12;
    params.lotDeviance = 0.2f;
    // The road runs along the lot's top edge, from right to left: the body's
    // long sides run along x, 0.84 of the 10 across the lot, 0.32 x 12 deep.
    std::vector<Vector3> footprint = rectangle(0, 0, 10, 12, 3);
    // Edge 2 runs from (10, 12) to (0, 12), so the road is along the top.
    const auto building = build(footprint, {false, false, true, false}, params, 2);

    ASSERT_FALSE(building->isFailed());
    // Across the lot: 0.8 to 9.2 is 8.4, 0.84 of 10. In depth: 4.08 to 7.92 is 3.84, 0.32 x 12,
    // centred on z = 6. The footprint's height 3 is kept.
    const std::vector<Vector3> expected = {Vector3(9.2f, 3, 7.92f), Vector3(0.8f, 3, 7.92f),
        Vector3(0.8f, 3, 4.08f), Vector3(9.2f, 3, 4.08f)};
    ASSERT_EQ(4u, footprint.size());
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(expected[i].x, footprint[i].x, 1e-5f) << i;
        EXPECT_EQ(3, footprint[i].y) << i;
        EXPECT_NEAR(expected[i].z, footprint[i].z, 1e-5f) << i;
    }
    EXPECT_EQ(20u, vertexCount(*building));
}

TEST_F(BuildingTest, SuburbiaLotTooSmallGetsNoBodyAndNoDraws)
{
    CellGenParams params = paramsOfType(2);
    params.lotWidth = 7;
    params.lotDepth = 12;
    params.lotDeviance = 0.2f;
    // At least (0.8 x 7)^2 / 2 = 15.68 of counter-clockwise area.
    struct Lot
    {
        const char* name;
        std::vector<Vector3> footprint;
        bool body;
    };
    std::vector<Vector3> clockwise = rectangle(0, 0, 10, 12);
    std::reverse(clockwise.begin(), clockwise.end());
    const Lot lots[] = {
        {"15.6", rectangle(0, 0, 3.9f, 4), false},
        {"16", rectangle(0, 0, 4, 4), true},
        {"clockwise", clockwise, false},
        {"two points", {Vector3(0, 0, 0), Vector3(10, 0, 0)}, false},
        {"collinear", {Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3(10, 0, 0)}, false},
    };
    for (const Lot& lot : lots)
    {
        SCOPED_TRACE(lot.name);
        std::vector<Vector3> footprint = lot.footprint;
        const unsigned counted = Building::buildCount;
        const auto building =
            build(footprint, std::vector<bool>(footprint.size(), true), params, lot.body ? 2 : 0);
        EXPECT_FALSE(building->isFailed());
        EXPECT_EQ(lot.body, !building->getVertices().empty());
        EXPECT_EQ(counted + (lot.body ? 1 : 0), Building::buildCount);
        if (!lot.body)
        {
            // A refused suburbia lot leaves the footprint unchanged; it is not emptied as on
            // failure.
            EXPECT_EQ(lot.footprint, footprint);
        }
    }
}

TEST_F(BuildingTest, SuburbiaWithoutRoadFrontageGetsNoBody)
{
    std::vector<Vector3> footprint = rectangle(0, 0, 10, 12);
    // With no edge fronting a road, nothing is drawn and the building does not fail.
    const auto building = build(footprint, std::vector<bool>(4, false), paramsOfType(2), 0);
    EXPECT_FALSE(building->isFailed());
    EXPECT_TRUE(building->getVertices().empty());
}

TEST_F(BuildingTest, OtherTypesGetNoBodyAndNoDraws)
{
    // Types other than 0, 1 and 2 get nothing: no draws, no body and no material.
    for (int type : {3, 5, -1})
    {
        std::vector<Vector3> footprint = rectangle(0, 0, 10, 10);
        const unsigned counted = Building::buildCount;
        const auto building = build(footprint, std::vector<bool>(4, true), paramsOfType(type), 0);
        EXPECT_FALSE(building->isFailed()) << type;
        EXPECT_TRUE(building->getVertices().empty()) << type;
        EXPECT_EQ(nullptr, building->getMaterial()) << type;
        EXPECT_EQ(counted, Building::buildCount) << type;
    }
}

TEST_F(BuildingTest, NonFiniteHeightFailsAfterBothDraws)
{
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Real inf = std::numeric_limits<Real>::infinity();
    // NaN or infinite heights, an infinite deviance, and 1e30 x 1e30, which overflows float to
    // infinity: each goes through both draws and then fails.
    const std::pair<Real, Real> heights[] = {{nan, 0.5f}, {inf, 0.5f}, {18, inf}, {1e30f, 1e30f}};
    for (const auto& height : heights)
    {
        CellGenParams params = paramsOfType(0);
        params.buildingHeight = height.first;
        params.buildingDeviance = height.second;
        std::vector<Vector3> footprint = rectangle(0, 0, 10, 10);
        const unsigned counted = Building::buildCount;
        const auto building = build(footprint, std::vector<bool>(4, true), params, 2);
        EXPECT_TRUE(building->isFailed()) << height.first << " " << height.second;
        EXPECT_TRUE(building->getVertices().empty());
        EXPECT_TRUE(building->getIndices().empty());
        EXPECT_EQ(counted, Building::buildCount);
    }
}

TEST_F(BuildingTest, FootprintMustFitSixteenBitIndices)
{
    // n footprint points make 5 n vertices: 13,107 points fit, 13,108 do not.
    auto circle = [](size_t n) {
        std::vector<Vector3> points;
        for (size_t i = 0; i < n; ++i)
        {
            const double angle = Ogre::Math::TWO_PI * double(i) / double(n);
            points.emplace_back(Real(1000 * std::cos(angle)), 0, Real(1000 * std::sin(angle)));
        }
        return points;
    };
    std::vector<Vector3> tooMany = circle(13108);
    const auto failed = build(tooMany, std::vector<bool>(tooMany.size(), true), paramsOfType(0), 2);
    EXPECT_TRUE(failed->isFailed());
    EXPECT_TRUE(failed->getVertices().empty());

    std::vector<Vector3> most = circle(13107);
    const auto fits = build(most, std::vector<bool>(most.size(), true), paramsOfType(0), 2);
    ASSERT_FALSE(fits->isFailed());
    // 13,107 x 5 = 65,535 vertices fit, and the last index, 65,534, still fits in 16 bits. 13,108
    // points would make 65,540.
    EXPECT_EQ(65535u, vertexCount(*fits));
    EXPECT_EQ(65534u, fits->getIndices().back());
}

TEST_F(BuildingTest, RoadFlagsMustMatchTheFootprint)
{
    std::vector<Vector3> footprint = rectangle(0, 0, 10, 10);
    CellRandom random(1);
    // Two flags for a four-point footprint throw before any building exists.
    EXPECT_THROW(Building(footprint, {true, true}, paramsOfType(0), random),
                 Ogre::InvalidParametersException);
}

TEST_F(BuildingTest, AddsItsListsToTheMeshBuilder)
{
    std::vector<Vector3> footprint = rectangle(0, 0, 10, 10);
    const auto building = build(footprint, std::vector<bool>(4, true), paramsOfType(0), 2);
    // The builder takes the building's lists; build() registers the mesh under the given name in
    // the group.
    MeshBuilder builder("BuildingTestMesh", group, nullptr);
    building->addToMesh(builder);
    builder.build();
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("BuildingTestMesh", group);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(1u, mesh->getNumSubMeshes());
    // The building's 20 vertices fill the single submesh, which carries its material.
    EXPECT_EQ(20u, mesh->getSubMesh(0)->vertexData->vertexCount);
    EXPECT_EQ(building->getMaterial()->getName(), mesh->getSubMesh(0)->getMaterialName());
    // The mesh is removed so that the fixed name is free for the next run.
    Ogre::MeshManager::getSingleton().remove(mesh);
}

// googletest prints each parameter by its name instead of its bytes.
static void PrintTo(const DegeneratePolygon& polygon, std::ostream* out)
{
    *out << polygon.name;
}

class BuildingOnDegenerateLot : public testing::TestWithParam<DegeneratePolygon>
{
};

// For each of the three types, the checks are that every vertex float is finite, every index
// points at an existing vertex, and a failed building has no indices.
TEST_P(BuildingOnDegenerateLot, FailsOrIsFinite)
{
    HeadlessEngine::instance();
    for (int type : {0, 1, 2})
    {
        std::vector<Vector3> footprint = GetParam().points;
        // A fresh generator with the same seed for each type, so the types do not share draws.
        CellRandom random(7);
        const Building building(footprint, std::vector<bool>(footprint.size(), true),
                                paramsOfType(type), random);
        for (float value : building.getVertices())
            ASSERT_TRUE(std::isfinite(value)) << "type " << type;
        const size_t vertices = building.getVertices().size() / MeshBuilder::FLOATS_PER_VERTEX;
        for (Ogre::uint16 index : building.getIndices())
            ASSERT_LT(index, vertices) << "type " << type;
        if (building.isFailed())
        {
            EXPECT_TRUE(building.getIndices().empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BuildingOnDegenerateLot, testing::ValuesIn(degeneratePolygons()),
                         [](const testing::TestParamInfo<DegeneratePolygon>& info) {
                             // googletest accepts only alphanumeric characters and underscores in
                             // parameter names, so every other character of the polygon's name is
                             // dropped.
                             std::string name;
                             for (char c : info.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });
