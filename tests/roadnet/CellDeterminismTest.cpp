// The same cells generated in two processes, whose heaps are laid out
// differently, give the same nodes, roads, lots and buildings bit for bit.
//
// CellDump.WritesTheCity generates the cells and writes everything they made,
// and the meshes built from it, to the file named by VELLUMAR_CELL_DUMP (it is
// skipped without it); the determinism test runs this test program twice for
// it and compares the two files.
#include "CellFixture.h"
#include "CellOutput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

using Ogre::Real;
using Ogre::Vector2;

namespace
{
const char* const dumpVariable = "VELLUMAR_CELL_DUMP";
const char* const noiseVariable = "VELLUMAR_HEAP_NOISE";

/// Allocations that stay, of sizes that vary with the seed, so that what the
/// cells allocate later lands elsewhere.
std::vector<std::unique_ptr<char[]>> heapNoise(unsigned seed)
{
    std::vector<std::unique_ptr<char[]>> kept;
    std::srand(seed);
    for (unsigned i = 0; i < seed; ++i)
    {
        auto block = std::make_unique<char[]>(size_t(16 + std::rand() % 512));
        if (std::rand() % 2)
            kept.push_back(std::move(block));
    }
    return kept;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string thisProgram()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

/// The cells on hills, with plotted boundary roads and a filament.
class CellDump : public CellTest
{
protected:
    cellnet::HeightTerrain hills{[](Real x, Real z) { return 40 * std::sin(x / 170) * std::cos(z / 230) + 60; }};
};
} // namespace

TEST_F(CellDump, WritesTheCity)
{
    const char* path = std::getenv(dumpVariable);
    if (!path)
        GTEST_SKIP() << "run by the determinism test";
    const char* noise = std::getenv(noiseVariable);
    const auto kept = heapNoise(noise ? unsigned(std::atoi(noise)) : 0);

    std::ofstream file(path, std::ios::binary);
    cellnet::CellOutput dump(file);
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
    {
        const Vector2 origin(100 + 700 * Real(preset), 100);
        cellnet::StubJunction& a = net.junction(origin.x, origin.y);
        cellnet::StubJunction& b = net.junction(origin.x + 600, origin.y + 20);
        cellnet::StubJunction& c = net.junction(origin.x + 550, origin.y + 500);
        cellnet::StubJunction& d = net.junction(origin.x - 30, origin.y + 450);
        net.road(a, b, {origin + Vector2(200, -15), origin + Vector2(400, 10)});
        net.road(b, c, {origin + Vector2(620, 250)});
        net.road(c, d);
        net.road(d, a, {origin + Vector2(-10, 200)});
        cellnet::StubRoad& filament = net.road(c, net.junction(origin.x + 300, origin.y + 300));

        CellGenParams params = WorldCell::presetGenParams(preset);
        params.debug = true;
        WorldCell& made = cell({&a, &b, &c, &d}, params);
        made.addFilament(&filament);
        made.updateRoads();
        made.updateBlocks();
        dump.writeGraph(made.getGraph());
        dump.writeBlocks(made.getBlocks());
        made.build();
        dump.writeMesh(made.getRoadsEntity());
        dump.writeMesh(made.getBuildingsEntity());
    }
    EXPECT_TRUE(file.good());
}

TEST(CellDeterminism, TwoProcessesGrowTheSameCityBitForBit)
{
    const std::string program = thisProgram();
    ASSERT_FALSE(program.empty());
    const std::string base = testing::TempDir() + "cell-dump-" + std::to_string(getpid());
    std::string dumps[2];
    const char* noises[2] = {"0", "3001"};
    for (int run = 0; run < 2; ++run)
    {
        const std::string path = base + "-" + std::to_string(run);
        const std::string command = std::string(dumpVariable) + "='" + path + "' " + noiseVariable + "=" +
                                    noises[run] + " '" + program +
                                    "' --gtest_filter=CellDump.WritesTheCity > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(command.c_str())) << command;
        dumps[run] = readFile(path);
        std::remove(path.c_str());
    }
    EXPECT_GT(dumps[0].size(), 100000u);
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the dumps differ";
}
