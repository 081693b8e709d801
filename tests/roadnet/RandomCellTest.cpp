// Random cells, of the presets and of random records: every building stands
// inside its cell and its block, every block outline is sound, and every face
// and block with room for an inset gets one.
#include "BoundaryCell.h"
#include "BuildingPlacement.h"
#include "RandomPolygons.h"

#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/MitredInset.h"
#include "roadnet/geometry/SoundInset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// The sanitizers run the generation some ten times slower.
constexpr unsigned randomCells = 100;
#else
constexpr unsigned randomCells = 300;
#endif

/// Room inside a pavement of at least this many square metres makes a block.
/// Less may not: the inner outline's triangulation, in single precision
/// from the origin, cannot tell which way round a few square metres a few
/// kilometres out run, and fails the block.
constexpr double minimumRoom = 10;

/// A record the cell page accepts, every width at least 0: roads, pavements
/// and lots of every size the presets span and more.
CellGenParams randomRecord(RandomPolygons& random)
{
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.type = int(random.uniform(0, 3));
    params.seed = int(random.uniform(1, 1e9f));
    params.segmentSize = random.uniform(15, 90);
    params.segmentDeviance = random.uniform(0, 1);
    params.degree = unsigned(random.uniform(3, 9));
    params.degreeDeviance = random.uniform(0, 0.6f);
    params.aspect = random.uniform(0.6f, 2.4f);
    params.snapSize = random.uniform(2, 40);
    params.roadWidth = random.uniform(0, 9);
    params.connectivity = random.uniform(0, 1);
    params.pavementWidth = random.uniform(0, 5);
    params.lotWidth = random.uniform(3, 30);
    params.lotDepth = random.uniform(3, 40);
    params.lotDeviance = random.uniform(0, 1.5f);
    return params;
}

/// A star-shaped cell of 3 to 10 junctions, 60 to 260 m from its centre,
/// somewhere on the default terrain; even ones take a preset with a random
/// seed, odd ones a random record.
CellCase randomCell(RandomPolygons& random, unsigned index)
{
    CellCase c;
    c.name = "cell " + std::to_string(index);
    const size_t corners = 3 + size_t(random.uniform(0, 8));
    const Real radius = random.uniform(60, 260);
    const Vector2 centre(random.uniform(500, 7500), random.uniform(500, 7500));
    for (const Vector3& p : random.star(corners, centre, radius / 2, radius))
        c.boundary.emplace_back(p.x, p.z);
    for (unsigned i = 0; i < corners; ++i)
        if (random.uniform(0, 1) < 0.3f)
            c.reversed.push_back(i);
    c.roadWidth = random.uniform(2, 9);
    if (index % 2 == 0)
    {
        c.params = WorldCell::presetGenParams(index / 2 % CellGenParams::PRESET_COUNT);
        c.params.seed = int(random.uniform(1, 1e9f));
    }
    else
        c.params = randomRecord(random);
    return c;
}

/// Checks every face of the cell: a face without a block outline has no
/// room for one; an outline is sound; a block whose pavement leaves at least
/// minimumRoom inside it is made (not failed).
void checkFaces(const WorldCell& cell)
{
    const cellcheck::Faces faces = cellcheck::facesOf(cell);
    const CellGenParams& params = cell.getGenParams();
    std::vector<Vector3> ring;
    std::vector<Real> widths;
    std::vector<Vector3> room;
    for (size_t i = 0; i < faces.nodes.size(); ++i)
    {
        if (WorldCell::hasBackTrack(faces.nodes[i]))
            continue;
        WorldCell::faceOutline(faces.nodes[i], faces.roads[i], ring, widths);
        std::vector<Vector3> outline;
        const WorldCell::BlockOutline made = cell.computeBlockPolygon(faces.nodes[i], faces.roads[i], outline);
        if (made != WorldCell::OUTLINE_MADE && made != WorldCell::OUTLINE_REPLACED)
        {
            EXPECT_FALSE(mitredInset(widths, ring, room)) << "face " << i << " has room but no block outline";
            continue;
        }
        EXPECT_TRUE(isSoundInset(outline, ring)) << "face " << i;
        std::vector<Vector3> raised = outline;
        for (Vector3& p : raised)
            p.y += params.pavementHeight;
        if (!mitredInset(std::vector<Real>(raised.size(), params.pavementWidth), raised, room))
            continue;
        CellRandom random(params.seed);
        const WorldBlock block(outline, params, random, nullptr);
        EXPECT_FALSE(block.isFailed() && outlineArea(room) >= minimumRoom)
            << "face " << i << ": no block on " << outlineArea(room) << " m2 of room";
    }
}

class RandomCellTest : public BoundaryCellTest
{
};
} // namespace

TEST_F(RandomCellTest, EveryBuildingStaysInItsBlockAndEveryFaceWithRoomGetsOne)
{
    RandomPolygons random(30);
    for (unsigned i = 0; i < randomCells; ++i)
    {
        const CellCase c = randomCell(random, i);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.params.canGenerate());
        WorldCell& made = caseCell(c);
        made.generateRoads();
        made.generateBlocks();
        const cellcheck::Placement placement = cellcheck::placementOf(made);
        EXPECT_EQ(0u, placement.outsideCell);
        EXPECT_EQ(0u, placement.outsideBlock) << "the farthest " << placement.farthest << " m out";
        checkFaces(made);
        cells.clear();
    }
}
