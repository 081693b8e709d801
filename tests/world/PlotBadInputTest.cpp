// Every value a document or the road page can hand the plotter: the plot
// ends with a finite length and at least one segment, the road builds into
// something the engine can bound, and the road keeps the record it was given.
#include "tests/world/WorldTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace worldtest;
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

// Both values are used as bad inputs in the table; nan also marks a point without terrain in
// islands, where getTerrainHeight turns it into a failed lookup.
const Real nan = std::numeric_limits<Real>::quiet_NaN();
const Real infinity = std::numeric_limits<Real>::infinity();

/// Where the junctions stand and what lies under them.
enum class Ground
{
    /// A gentle relief under both junctions, 2 km apart.
    Relief,
    /// The junctions stand beyond the edge of the terrain.
    OffTerrain,
    /// Terrain only within 20 of each junction: every fan finds nothing.
    Islands,
};

// One case of the table: name becomes the test name and the printed parameter, change edits a
// default RoadGenParams in place, and ground picks the terrain and where the junctions stand.
struct BadInput
{
    const char* name;
    std::function<void(RoadGenParams&)> change;
    Ground ground = Ground::Relief;
};

// Each entry is one instantiation of the test below, and an entry that names no ground runs on
// Relief. Each change touches at most one field, so a failure points at a single value.
const BadInput badInputs[] = {
    {"SampleSizeZero", [](RoadGenParams& p) { p.sampleSize = 0; }},
    {"SampleSizeNegative", [](RoadGenParams& p) { p.sampleSize = -50; }},
    {"SampleSizeTiny", [](RoadGenParams& p) { p.sampleSize = 1e-6f; }},
    {"SampleSizeNaN", [](RoadGenParams& p) { p.sampleSize = nan; }},
    {"SampleSizeInfinite", [](RoadGenParams& p) { p.sampleSize = infinity; }},
    {"SampleSizeLargest", [](RoadGenParams& p) { p.sampleSize = std::numeric_limits<Real>::max(); }},
    {"NoSamples", [](RoadGenParams& p) { p.numOfSamples = 0; }},
    {"MostSamples", [](RoadGenParams& p) { p.numOfSamples = 65535; }},
    {"DevianceZero", [](RoadGenParams& p) { p.sampleDeviance = 0; }},
    {"DevianceTiny", [](RoadGenParams& p) { p.sampleDeviance = 1e-30f; }},
    {"DevianceNaN", [](RoadGenParams& p) { p.sampleDeviance = nan; }},
    {"DevianceInfinite", [](RoadGenParams& p) { p.sampleDeviance = infinity; }},
    {"Deviance60", [](RoadGenParams& p) { p.sampleDeviance = 60; }},
    {"Deviance180", [](RoadGenParams& p) { p.sampleDeviance = 180; }},
    {"DevianceNegative", [](RoadGenParams& p) { p.sampleDeviance = -25; }},
    {"DrawSizeZero", [](RoadGenParams& p) { p.segmentDrawSize = 0; }},
    {"DrawSizeNegative", [](RoadGenParams& p) { p.segmentDrawSize = -14; }},
    {"DrawSizeTiny", [](RoadGenParams& p) { p.segmentDrawSize = 1e-6f; }},
    {"DrawSizeNaN", [](RoadGenParams& p) { p.segmentDrawSize = nan; }},
    {"WidthNaN", [](RoadGenParams& p) { p.roadWidth = nan; }},
    {"WidthInfinite", [](RoadGenParams& p) { p.roadWidth = -infinity; }},
    {"WidthZero", [](RoadGenParams& p) { p.roadWidth = 0; }},
    // The widest roads a document may hold.
    {"WidthWidest", [](RoadGenParams& p) { p.roadWidth = 1e6f; }},
    {"WidthWidestNegative", [](RoadGenParams& p) { p.roadWidth = -1e6f; }},
    {"UnknownAlgorithm", [](RoadGenParams& p) { p.algorithm = 7; }},
    {"NegativeAlgorithm", [](RoadGenParams& p) { p.algorithm = -1; }},
    {"DebugLines", [](RoadGenParams& p) { p.debug = true; }},
    {"JunctionsOffTerrain", [](RoadGenParams&) {}, Ground::OffTerrain},
    {"FanWithoutCandidate", [](RoadGenParams&) {}, Ground::Islands},
    {"FanWithoutCandidateOneSample", [](RoadGenParams& p) { p.numOfSamples = 1; }, Ground::Islands},
};

// Lets gtest print a case by its name, instead of the struct's bytes, when an expectation fails.
void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.name;
}

/// Both values the same, or both not a number.
bool same(Real a, Real b)
{
    // NaN never equals itself, so without the isnan branch the NaN cases would report a kept
    // record as changed.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Compares the seven fields the table changes, using same for the Real ones so that a NaN handed
// in and kept counts as unchanged.
bool sameRecord(const RoadGenParams& a, const RoadGenParams& b)
{
    return a.algorithm == b.algorithm && same(a.sampleSize, b.sampleSize)
           && same(a.sampleDeviance, b.sampleDeviance) && same(a.roadWidth, b.roadWidth)
           && a.numOfSamples == b.numOfSamples && a.debug == b.debug && same(a.segmentDrawSize, b.segmentDrawSize);
}

// Source and target differ by 1400 on each axis, so the junctions lie sqrt(1400² + 1400²) ≈ 1980
// apart.
const Vector2 source(3000, 3000);
const Vector2 target(4400, 4400);

Real relief(Real x, Real z)
{
    return 300.0f + 40.0f * std::sin(x / 170.0f) * std::cos(z / 230.0f);
}

Real islands(Real x, Real z)
{
    const Vector2 p(x, z);
    // Within 20 of either junction the height is the relief one. Everywhere else it is NaN, which
    // getTerrainHeight reports as no terrain.
    return p.distance(source) <= 20.0f || p.distance(target) <= 20.0f ? relief(x, z) : nan;
}

/// The relief terrain, or with Islands only the two islands around the
/// junctions (a point elsewhere has no terrain).
class BadInputTerrain : public TerrainQuery
{
public:
    explicit BadInputTerrain(Ground ground) : ground(ground) {}

    // Fails, leaving y untouched, when the height is NaN or the point lies outside the square from
    // 0 to 8000 on x and z. OffTerrain still uses the relief heights, so only this square makes
    // its junctions miss.
    bool getTerrainHeight(Real x, Real& y, Real z) override
    {
        const Real h = ground == Ground::Islands ? islands(x, z) : relief(x, z);
        if (std::isnan(h) || x < 0 || z < 0 || x > 8000 || z > 8000)
            return false;
        y = h;
        return true;
    }

private:
    Ground ground;
};

class PlotBadInputTest : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(PlotBadInputTest, PlotEndsFiniteAndTheRoadBuildsWithItsRecordKept)
{
    BadInputTerrain terrain(GetParam().ground);
    Network net(terrain);
    WorldNode* a;
    WorldNode* b;
    // OffTerrain junctions sit at negative coordinates, outside the terrain square, so they are
    // made from full 3D positions with nodeAt; the others get only x and z.
    if (GetParam().ground == Ground::OffTerrain)
    {
        a = net.nodeAt(Vector3(-3000, 50, -3000));
        b = net.nodeAt(Vector3(-1000, 80, -1500));
    }
    else
    {
        a = net.node(source.x, source.y);
        b = net.node(target.x, target.y);
    }
    RoadGenParams params;
    GetParam().change(params);
    WorldRoad* road = net.road(a, b, params);
    net.update();
    // As the first frame does: the engine bounds every object built.
    net.scene->getRootSceneNode()->_update(true, false);

    EXPECT_TRUE(std::isfinite(road->getPlottedLength()));
    EXPECT_GE(road->getSegments().size(), 1u);
    // getGenParams must return the values exactly as handed in, NaN and out-of-range ones
    // included, so any bounding has to leave the stored record alone, as PlotValues::from in the
    // last test does.
    EXPECT_TRUE(sameRecord(road->getGenParams(), params));
    // Every plot point must be finite in all three coordinates; << p prints the failing one.
    for (const Vector3& p : road->getPlotPoints())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p;
    road->createGeometry();
    // ASSERT ends the test at the first non-finite float instead of reporting every one of the
    // vertex floats.
    for (const float f : road->getSurfaceVertices())
        ASSERT_TRUE(std::isfinite(f));
    // The plot starts and ends exactly on the junction positions, compared with ==, so not even a
    // NaN sample size may shift the end points.
    EXPECT_EQ(road->getPlotPoints().front(), a->getPosition3D());
    EXPECT_EQ(road->getPlotPoints().back(), b->getPosition3D());

    // Moving a junction replots with the same values.
    a->setPosition(a->getPosition3D() + Vector3(10, 0, 0));
    // The replot after the move must stay finite as well; only length and segment count are
    // checked this time.
    net.update();
    EXPECT_TRUE(std::isfinite(road->getPlottedLength()));
    EXPECT_GE(road->getSegments().size(), 1u);
}

// The last argument names each instantiation after its case, so SampleSizeZero appears as the test
// name's suffix; gtest accepts these names because they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Values, PlotBadInputTest, ::testing::ValuesIn(badInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

// With 5000 as the second argument and sampleSize 20, advanceLimit is 5000 / 20 = 250 plus 64. A
// sampleSize of 1e-3 would need five million advances, so it is raised to 5000 / maxAdvances.
// Algorithm 3 falls back to 0, deviance 75 and 65535 samples drop to their maxima, and the draw
// size of -1 becomes 14.
TEST(PlotValuesTest, ValuesInRangePassUnchangedOthersAreBounded)
{
    RoadGenParams params;
    params.algorithm = 2;
    params.sampleSize = 20;
    params.sampleDeviance = 44;
    params.numOfSamples = 9;
    params.segmentDrawSize = 0.6f;
    const PlotValues kept = PlotValues::from(params, 5000);
    EXPECT_EQ(kept.algorithm, 2);
    EXPECT_EQ(kept.sampleSize, 20.0f);
    EXPECT_EQ(kept.sampleDeviance, 44.0f);
    EXPECT_EQ(kept.numOfSamples, 9u);
    EXPECT_EQ(kept.segmentDrawSize, 0.6f);
    EXPECT_EQ(kept.advanceLimit, 250u + 64u);

    params.algorithm = 3;
    params.sampleSize = 1e-3f;
    params.sampleDeviance = 75;
    params.numOfSamples = 65535;
    params.segmentDrawSize = -1;
    const PlotValues bounded = PlotValues::from(params, 5000);
    EXPECT_EQ(bounded.algorithm, 0);
    EXPECT_FLOAT_EQ(bounded.sampleSize, 5000 / PlotValues::maxAdvances);
    EXPECT_EQ(bounded.sampleDeviance, PlotValues::maxDeviance);
    EXPECT_EQ(bounded.numOfSamples, PlotValues::maxSamples);
    EXPECT_EQ(bounded.segmentDrawSize, 14.0f);
    EXPECT_LE(bounded.advanceLimit, unsigned(PlotValues::maxAdvances) + 64u);
}
}
