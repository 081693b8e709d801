// Height queries and picking rays on a 1025 x 1025 hilly terrain, through the
// terrain scene manager's ray queries as the 3D view uses them and through
// the height grid directly.
#include "world/terrain/HeightGrid.h"
#include "world/terrain/TerrainSceneManager.h"

#include "support/HeadlessEngine.h"
#include "tests/world/TestImageFolder.h"

#include <OgreDataStream.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The heightmap's pixels per side, also written as PageSize in the terrain settings below.
constexpr unsigned side = 1025;
constexpr Ogre::Real pageWorld = 8000;

// u and v run from 0 to 1 across the map, and the three waves add at most 0.25 + 0.15 + 0.1 around
// 0.5, so h stays near [0, 1]. At x = y = 0, h = 0.5 + 0 + 0 + 0.1 = 0.6, which gives 153.
Ogre::uchar hills(unsigned x, unsigned y)
{
    const double u = x / double(side - 1);
    const double v = y / double(side - 1);
    const double h = 0.5 + 0.25 * std::sin(6.1 * u) * std::cos(4.3 * v) + 0.15 * std::sin(23.0 * u + 3 * v)
                     + 0.1 * std::cos(31.0 * v - 7 * u);
    return Ogre::uchar(std::clamp(h, 0.0, 1.0) * 255);
}

/// The scene with the default terrain over the hilly map, built once.
TerrainSceneManager& scene()
{
    // The lambda runs only on the first call, so the image is written and the terrain is built
    // once for all benchmarks. The image folder is static so that it outlives the lambda.
    static TerrainSceneManager* built = [] {
        HeadlessEngine::instance();
        static TestImageFolder images;
        images.writeGrey("bench-hills.pgm", side, side, hills);
        images.publish();
        auto* manager = new TerrainSceneManager("TerrainBench");
        // PageWorldX/Z match pageWorld and PageSize matches side, so ground points drawn over
        // 0..pageWorld cover the whole page.
        std::string text = "PageSource=Heightmap\nHeightmap.image=bench-hills.pgm\nTileSize=65\nMaxPixelError=3\n"
                           "WorldTexture=\nDetailTexture=\nDetailTile=3\nPageWorldX=8000\nPageWorldZ=8000\n"
                           "MaxHeight=1200\nVertexProgramMorph=yes\nLODMorphStart=0.2\nMaxMipMapLevel=5\n"
                           "PageSize=1025\n";
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(text.data(), text.size() + 1, false, true));
        manager->setWorldGeometry(stream, Ogre::BLANKSTRING);
        return manager;
    }();
    return *built;
}

// The grid benchmarks read the scene's own height grid, so they measure the same heights that the
// ray queries hit.
const HeightGrid& grid()
{
    return *scene().getHeightGrid();
}

double uniform(std::mt19937& random, double low, double high)
{
    // Dividing by max() rather than max() + 1 makes both ends reachable: a draw of max() gives
    // exactly high.
    return low + (high - low) * double(random()) / double(std::mt19937::max());
}

/// Ground points spread over the page.
std::vector<Ogre::Vector2> groundPoints()
{
    // Fixed seeds (11 here, 13 for the rays) make every run query the same points.
    std::mt19937 random(11);
    std::vector<Ogre::Vector2> points(4096);
    for (Ogre::Vector2& p : points)
        p = Ogre::Vector2(Ogre::Real(uniform(random, 0, pageWorld)), Ogre::Real(uniform(random, 0, pageWorld)));
    return points;
}

/// Picking rays from a camera 24 to 400 above the ground, looking 10 to 60
/// degrees down in any direction.
std::vector<Ogre::Ray> pickingRays()
{
    std::mt19937 random(13);
    std::vector<Ogre::Ray> rays(4096);
    for (Ogre::Ray& ray : rays) {
        const Ogre::Real x = Ogre::Real(uniform(random, 0, pageWorld));
        const Ogre::Real z = Ogre::Real(uniform(random, 0, pageWorld));
        Ogre::Real ground = 0;
        grid().getHeight(x, z, ground);
        // With the pitch measured below the horizontal, the direction has unit length, because
        // cos²pitch·(cos²yaw + sin²yaw) + sin²pitch = 1. A pitch of 30° gives a y of -0.5.
        const double yaw = uniform(random, 0, 2 * M_PI);
        const double pitch = uniform(random, 10, 60) * M_PI / 180;
        const Ogre::Vector3 origin(x, ground + Ogre::Real(uniform(random, 24, 400)), z);
        const Ogre::Vector3 direction(Ogre::Real(std::cos(pitch) * std::cos(yaw)), Ogre::Real(-std::sin(pitch)),
                                      Ogre::Real(std::cos(pitch) * std::sin(yaw)));
        ray = Ogre::Ray(origin, direction);
    }
    return rays;
}

void GridHeight(benchmark::State& state)
{
    const std::vector<Ogre::Vector2> points = groundPoints();
    const HeightGrid& terrain = grid();
    size_t i = 0;
    for (auto _ : state) {
        // 4096 is a power of two, so masking with 4095 cycles through the points like a modulo.
        const Ogre::Vector2& p = points[i++ & 4095];
        Ogre::Real y = 0;
        benchmark::DoNotOptimize(terrain.getHeight(p.x, p.y, y));
        benchmark::DoNotOptimize(y);
    }
    // The item count makes the report a rate of queries per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GridHeight);

void GridVerticalRay(benchmark::State& state)
{
    const std::vector<Ogre::Vector2> points = groundPoints();
    const HeightGrid& terrain = grid();
    size_t i = 0;
    for (auto _ : state) {
        const Ogre::Vector2& p = points[i++ & 4095];
        Ogre::Real distance = 0;
        Ogre::Vector3 point;
        // The ray starts at 5000, above MaxHeight 1200, so it begins above any ground and points
        // straight down.
        benchmark::DoNotOptimize(terrain.intersect(Ogre::Ray({p.x, 5000, p.y}, Ogre::Vector3::NEGATIVE_UNIT_Y),
                                                  distance, point));
        benchmark::DoNotOptimize(point);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GridVerticalRay);

void GridPickingRay(benchmark::State& state)
{
    const std::vector<Ogre::Ray> rays = pickingRays();
    const HeightGrid& terrain = grid();
    size_t i = 0;
    size_t hits = 0;
    for (auto _ : state) {
        Ogre::Real distance = 0;
        Ogre::Vector3 point;
        // intersect's bool result is added as 0 or 1, so hit share is the fraction of rays that
        // met the terrain.
        hits += terrain.intersect(rays[i++ & 4095], distance, point);
        benchmark::DoNotOptimize(point);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(GridPickingRay);

/// The first world fragment's point of the query's results, as the 3D view reads it.
bool readFragment(Ogre::RaySceneQuery& query, Ogre::Vector3& point)
{
    // Entries without a world fragment are skipped. The first entry that carries one supplies the
    // point.
    for (const Ogre::RaySceneQueryResultEntry& entry : query.execute()) {
        if (entry.worldFragment != nullptr) {
            point = entry.worldFragment->singleIntersection;
            return true;
        }
    }
    return false;
}

void QueryTerrainHeight(benchmark::State& state)
{
    const std::vector<Ogre::Vector2> points = groundPoints();
    TerrainSceneManager& manager = scene();
    size_t i = 0;
    for (auto _ : state) {
        const Ogre::Vector2& p = points[i++ & 4095];
        // A query is created and destroyed on every iteration, so their cost is timed along with
        // the ray test. The mask 0xFFFFFFFF sets every query flag.
        Ogre::RaySceneQuery* query =
            manager.createRayQuery(Ogre::Ray({p.x, 5000, p.y}, Ogre::Vector3::NEGATIVE_UNIT_Y), 0xFFFFFFFF);
        Ogre::Vector3 point;
        benchmark::DoNotOptimize(readFragment(*query, point));
        benchmark::DoNotOptimize(point);
        manager.destroyQuery(query);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(QueryTerrainHeight);

void QueryPickingRay(benchmark::State& state)
{
    const std::vector<Ogre::Ray> rays = pickingRays();
    TerrainSceneManager& manager = scene();
    // Unlike QueryTerrainHeight, one query is reused and only its ray changes. Sorting by distance
    // orders the results before readFragment takes the first fragment.
    Ogre::RaySceneQuery* query = manager.createRayQuery(Ogre::Ray());
    query->setSortByDistance(true);
    size_t i = 0;
    for (auto _ : state) {
        query->setRay(rays[i++ & 4095]);
        Ogre::Vector3 point;
        benchmark::DoNotOptimize(readFragment(*query, point));
        benchmark::DoNotOptimize(point);
    }
    manager.destroyQuery(query);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(QueryPickingRay);

} // namespace

BENCHMARK_MAIN();
