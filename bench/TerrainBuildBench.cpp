// Building the world geometry of a 1025 x 1025 heightmap by tile size: the
// number of tiles, one scene object each, grows with the square of the page
// side over the tile side, and so does the time to build them. And building
// it, in tiles of 65, from heightmaps up to the largest the terrain takes.
#include "world/terrain/TerrainPage.h"
#include "world/terrain/TerrainSceneManager.h"

#include "support/HeadlessEngine.h"
#include "tests/world/TestImageFolder.h"

#include <OgreDataStream.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// Sides of the heightmaps measured: the default and up to the largest the
/// terrain takes.
constexpr unsigned sides[] = {1025, 2049, 4097};

std::string heightmapName(unsigned side)
{
    return "build-bench-" + std::to_string(side) + ".pgm";
}

/// The name of a grey heightmap side x side; every one is written the first
/// time.
std::string publishHeightmap(unsigned side)
{
    static bool published = [] {
        HeadlessEngine::instance();
        static TestImageFolder images;
        for (unsigned written : sides)
            images.writeGrey(heightmapName(written), written, written,
                             [](unsigned x, unsigned y) { return Ogre::uchar((x * 7 + y * 3) & 0xFF); });
        images.publish();
        return true;
    }();
    (void)published;
    return heightmapName(side);
}

void buildPages(benchmark::State& state, unsigned side, unsigned tileSize)
{
    const std::string image = publishHeightmap(side);
    TerrainSceneManager manager("TerrainBuildBench");
    const std::string text = "PageSource=Heightmap\nHeightmap.image=" + image + "\nTileSize="
                             + std::to_string(tileSize)
                             + "\nWorldTexture=\nDetailTexture=\nDetailTile=3\nPageWorldX=8000\nPageWorldZ=8000\n"
                               "MaxHeight=1200\nPageSize=" + std::to_string(side) + "\n";
    for (auto _ : state) {
        Ogre::DataStreamPtr stream(
            new Ogre::MemoryDataStream(const_cast<char*>(text.data()), text.size() + 1, false, true));
        manager.setWorldGeometry(stream, Ogre::BLANKSTRING);
    }
    state.counters["tiles"] = double(manager.getTerrainPage()->getTiles().size());
}

void BuildPage(benchmark::State& state)
{
    buildPages(state, 1025, unsigned(state.range(0)));
}
BENCHMARK(BuildPage)->Arg(129)->Arg(65)->Arg(33)->Arg(17)->Arg(9)->Unit(benchmark::kMillisecond);

void BuildPageOfSide(benchmark::State& state)
{
    buildPages(state, unsigned(state.range(0)), 65);
}
BENCHMARK(BuildPageOfSide)->Arg(1025)->Arg(2049)->Arg(4097)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
