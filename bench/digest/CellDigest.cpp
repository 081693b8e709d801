// Prints, for each case of the cell benchmark, hashes of everything its cell
// generated: the grown graph, the lots, pavements and buildings' lists (as
// the determinism test writes them, lots recorded), and the two built meshes.
// Each cell is generated twice, as the benchmark does; the second run must
// give the same hashes (exit status 1 otherwise).
//
//   cell-digest [side ...]      sides in metres, by default 1000 and 4000
//
// Run it from the build folder (it reads the default heightmap from Media/).
#include "bench/SquareCell.h"

#include "tests/roadnet/CellOutput.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace
{
struct Digest
{
    std::uint64_t generated;
    std::uint64_t meshes;
    size_t vertices;
    size_t edges;
    size_t buildings;

    bool operator==(const Digest& other) const
    {
        return generated == other.generated && meshes == other.meshes && vertices == other.vertices &&
               edges == other.edges && buildings == other.buildings;
    }
};

Digest generate(WorldCell& cell)
{
    Digest digest{};
    cell.updateRoads();
    cell.updateBlocks();
    cellnet::HashBuffer generated;
    std::ostream generatedStream(&generated);
    cellnet::CellOutput generatedOutput(generatedStream);
    generatedOutput.writeGraph(cell.getGraph());
    generatedOutput.writeBlocks(cell.getBlocks());
    for (const WorldBlock* block : cell.getBlocks())
        digest.buildings += block->getBuildings().size();
    digest.vertices = boost::num_vertices(cell.getGraph());
    digest.edges = boost::num_edges(cell.getGraph());

    cell.build();
    cellnet::HashBuffer meshes;
    std::ostream meshStream(&meshes);
    cellnet::CellOutput meshOutput(meshStream);
    meshOutput.writeMesh(cell.getRoadsEntity());
    meshOutput.writeMesh(cell.getBuildingsEntity());
    digest.generated = generated.hash();
    digest.meshes = meshes.hash();
    return digest;
}
} // namespace

int main(int argc, char** argv)
{
    HeadlessEngine::instance();
    std::vector<int> sides;
    for (int i = 1; i < argc; ++i)
        sides.push_back(std::atoi(argv[i]));
    if (sides.empty())
        sides = {1000, 4000};

    int status = 0;
    for (const bool relief : {false, true})
        for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
            for (const int side : sides)
            {
                cellbench::SquareCell square(preset, Ogre::Real(side), relief);
                CellGenParams params = square.cell.getGenParams();
                params.debug = true;
                square.cell.setGenParams(params);
                const Digest first = generate(square.cell);
                const Digest second = generate(square.cell);
                std::printf("%-28s vertices %7zu edges %7zu buildings %6zu generated %016" PRIx64
                            " meshes %016" PRIx64 "%s\n",
                            cellbench::caseName(preset, side, relief).c_str(), first.vertices, first.edges,
                            first.buildings, first.generated, first.meshes,
                            first == second ? "" : "  SECOND RUN DIFFERS");
                std::fflush(stdout);
                if (!(first == second))
                    status = 1;
            }
    return status;
}
