// Building the world geometry of a 1025 x 1025 heightmap by tile size: the
// number of tiles, one scene object each, grows with the square of the page
// side over the tile side, and so does the time to build them.
#include "world/terrain/TerrainPage.h"
#include "world/terrain/TerrainSceneManager.h"

#include "support/HeadlessEngine.h"
#include "tests/world/TestImageFolder.h"

#include <OgreDataStream.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr unsigned side = 1025;

void publishHeightmap()
{
    static bool published = [] {
        HeadlessEngine::instance();
        static TestImageFolder images;
        images.writeGrey("build-bench.pgm", side, side,
                         [](unsigned x, unsigned y) { return Ogre::uchar((x * 7 + y * 3) & 0xFF); });
        images.publish();
        return true;
    }();
    (void)published;
}

void BuildPage(benchmark::State& state)
{
    publishHeightmap();
    TerrainSceneManager manager("TerrainBuildBench");
    const std::string text = "PageSource=Heightmap\nHeightmap.image=build-bench.pgm\nTileSize="
                             + std::to_string(state.range(0))
                             + "\nWorldTexture=\nDetailTexture=\nDetailTile=3\nPageWorldX=8000\nPageWorldZ=8000\n"
                               "MaxHeight=1200\nPageSize=1025\n";
    for (auto _ : state) {
        Ogre::DataStreamPtr stream(
            new Ogre::MemoryDataStream(const_cast<char*>(text.data()), text.size() + 1, false, true));
        manager.setWorldGeometry(stream, Ogre::BLANKSTRING);
    }
    state.counters["tiles"] = double(manager.getTerrainPage()->getTiles().size());
}
BENCHMARK(BuildPage)->Arg(129)->Arg(65)->Arg(33)->Arg(17)->Arg(9)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
