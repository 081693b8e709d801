/*
 * Builds the sample worlds, default parameters and document fragments that the reader, writer and
 * file tests share, and compares two world records field by field. gridWorld lays out a square
 * grid of junctions joined by roads with varied parameters, one cell per grid square, and a
 * dead-end road kept as the first cell's filament. documentWith wraps text from node, edge, cell
 * and triangleGraph in a whole document with a fixed camera and empty terrain, so a test writes
 * only the graph and cells it needs. expectSameWorld compares everything a document stores and
 * stops at the first list whose size differs.
 */
#include "WorldRecordSamples.h"

#include <gtest/gtest.h>

namespace document_test
{
namespace
{
void expectSameRoadParams(const RoadGenParams& a, const RoadGenParams& b)
{
    // Seven road parameters are compared one by one, so a failure names the one that differs.
    EXPECT_EQ(a.algorithm, b.algorithm);
    EXPECT_EQ(a.sampleSize, b.sampleSize);
    EXPECT_EQ(a.sampleDeviance, b.sampleDeviance);
    EXPECT_EQ(a.roadWidth, b.roadWidth);
    EXPECT_EQ(a.numOfSamples, b.numOfSamples);
    EXPECT_EQ(a.debug, b.debug);
    EXPECT_EQ(a.segmentDrawSize, b.segmentDrawSize);
}

std::vector<WorldRecord::TerrainGroup> defaultTerrain()
{
    // Four terrain groups of three values each, all held as text.
    return {{"Heightmap", {{"Heightmap.image", "terrain1.png"}, {"TileSize", "65"}, {"MaxPixelError", "3"}}},
            {"Texture",
             {{"WorldTexture", "terrain_texture1.jpg"}, {"DetailTexture", "terrain_detail.jpg"}, {"DetailTile", "3"}}},
            {"Scale", {{"PageWorldX", "8000"}, {"PageWorldZ", "8000"}, {"MaxHeight", "1200"}}},
            {"Rendering", {{"VertexProgramMorph", "yes"}, {"LODMorphStart", "0.2"}, {"MaxMipMapLevel", "5"}}}};
}
} // namespace

RoadGenParams roadDefaults()
{
    return RoadGenParams();
}

CellGenParams cellDefaults()
{
    // The MANHATTAN preset serves as the cell defaults for every reader in these tests.
    return CellGenParams::preset(CellGenParams::MANHATTAN);
}

WorldRecord gridWorld(unsigned n)
{
    WorldRecord world;
    world.camera.position = Ogre::Vector3(0.5f, 24.0f, -2.25f);
    world.camera.orientation = Ogre::Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
    world.camera.nodePosition = Ogre::Vector3(4000.0f, 1036.0f, 4000.0f);
    world.terrain = defaultTerrain();
    // A grid of n squares a side has n + 1 junctions a side, spaced 100 apart from (3000, 3000)
    // and labelled J plus their index in row order.
    const unsigned side = n + 1;
    for (unsigned row = 0; row < side; ++row)
        for (unsigned column = 0; column < side; ++column)
            world.junctions.push_back({Ogre::Vector2(3000.0f + 100.0f * float(column), 3000.0f + 100.0f * float(row)),
                                       "J" + std::to_string(row * side + column)});
    // Turns a row and column into a junction index, row * side + column; for side 3, row 1 and
    // column 2 give 5.
    const auto at = [side](unsigned row, unsigned column) { return std::size_t(row * side + column); };
    RoadGenParams road = roadDefaults();
    for (unsigned row = 0; row < side; ++row)
        for (unsigned column = 0; column < side; ++column)
        {
            // Each junction gets a road to the right and one downward where those exist, 2 * n *
            // (n + 1) roads in all, 12 for n = 2; algorithm, sample count and width vary with row
            // and column.
            road.algorithm = int((row + column) % 3);
            road.numOfSamples = Ogre::uint16(5 + column);
            road.roadWidth = 6.5f + float(row);
            if (column + 1 < side)
                world.roads.push_back({at(row, column), at(row, column + 1), road});
            if (row + 1 < side)
                world.roads.push_back({at(row, column), at(row + 1, column), road});
        }
    // The dead-end junction comes last and joins junction 0 with the parameters left from the
    // final loop turn plus debug; for n = 2 that turn is row 2, column 2, giving algorithm 1, 7
    // samples and width 8.5.
    world.junctions.push_back({Ogre::Vector2(3050.0f, 3050.0f), "dead end"});
    road.debug = true;
    world.roads.push_back({at(0, 0), world.junctions.size() - 1, road});
    // Finds the road joining two junctions in either direction; when none does, it records a
    // failure and returns 0 so the caller can go on.
    const auto roadBetween = [&world](std::size_t a, std::size_t b) {
        for (std::size_t i = 0; i < world.roads.size(); ++i)
            if ((world.roads[i].source == a && world.roads[i].target == b)
                || (world.roads[i].source == b && world.roads[i].target == a))
                return i;
        ADD_FAILURE() << "no road between " << a << " and " << b;
        return std::size_t(0);
    };
    for (unsigned row = 0; row < n; ++row)
        for (unsigned column = 0; column < n; ++column)
        {
            WorldRecord::Cell cell;
            // Each cycle goes round its square's four corners in order; preset indices repeat
            // every PRESET_COUNT cells and seeds start at 1.
            cell.cycle = {at(row, column), at(row, column + 1), at(row + 1, column + 1), at(row + 1, column)};
            cell.params = CellGenParams::preset(unsigned(world.cells.size()) % CellGenParams::PRESET_COUNT);
            cell.params.seed = int(world.cells.size()) + 1;
            world.cells.push_back(cell);
        }
    // gridWorld(0) has one grid junction and no cells, so the filament is added only when a cell
    // exists.
    if (!world.cells.empty())
    {
        world.cells[0].filaments.push_back(roadBetween(at(0, 0), world.junctions.size() - 1));
        world.cells[0].params.debug = true;
    }
    return world;
}

void expectSameWorld(const WorldRecord& a, const WorldRecord& b)
{
    EXPECT_EQ(a.camera.position, b.camera.position);
    EXPECT_EQ(a.camera.orientation, b.camera.orientation);
    EXPECT_EQ(a.camera.nodePosition, b.camera.nodePosition);
    // Size checks are ASSERTs, so a mismatch ends the comparison before an index can run past the
    // shorter list.
    ASSERT_EQ(a.terrain.size(), b.terrain.size());
    for (std::size_t g = 0; g < a.terrain.size(); ++g)
    {
        EXPECT_EQ(a.terrain[g].name, b.terrain[g].name);
        ASSERT_EQ(a.terrain[g].values.size(), b.terrain[g].values.size());
        for (std::size_t v = 0; v < a.terrain[g].values.size(); ++v)
        {
            EXPECT_EQ(a.terrain[g].values[v].name, b.terrain[g].values[v].name);
            EXPECT_EQ(a.terrain[g].values[v].value, b.terrain[g].values[v].value);
        }
    }
    ASSERT_EQ(a.junctions.size(), b.junctions.size());
    for (std::size_t i = 0; i < a.junctions.size(); ++i)
    {
        EXPECT_EQ(a.junctions[i].position, b.junctions[i].position) << "junction " << i;
        EXPECT_EQ(a.junctions[i].label, b.junctions[i].label) << "junction " << i;
    }
    ASSERT_EQ(a.roads.size(), b.roads.size());
    for (std::size_t i = 0; i < a.roads.size(); ++i)
    {
        EXPECT_EQ(a.roads[i].source, b.roads[i].source) << "road " << i;
        EXPECT_EQ(a.roads[i].target, b.roads[i].target) << "road " << i;
        expectSameRoadParams(a.roads[i].params, b.roads[i].params);
    }
    ASSERT_EQ(a.cells.size(), b.cells.size());
    for (std::size_t i = 0; i < a.cells.size(); ++i)
    {
        EXPECT_EQ(a.cells[i].cycle, b.cells[i].cycle) << "cell " << i;
        EXPECT_EQ(a.cells[i].filaments, b.cells[i].filaments) << "cell " << i;
        EXPECT_EQ(a.cells[i].params, b.cells[i].params) << "cell " << i;
        EXPECT_EQ(a.cells[i].params.roadLimit, b.cells[i].params.roadLimit) << "cell " << i;
    }
}

std::string documentWith(const std::string& graph, const std::string& cells)
{
    // The fixed camera and empty terrain let a test supply only the graph and cells text; both are
    // placed as given, with no escaping.
    return "<?xml version=\"1.0\" standalone=\"yes\" ?>\n<WorldDocument>\n"
           "<camera id=\"edit_cam\"><position x=\"1\" y=\"2\" z=\"3\" /></camera>\n<terrain />\n"
           "<graph id=\"roadgraph\" edgedefault=\"undirected\">"
        + graph + "</graph>\n<cells id=\"cellset0\">" + cells + "</cells>\n</WorldDocument>\n";
}

std::string node(const std::string& id, double x, double y, const std::string& label)
{
    // std::to_string writes a double with six decimals, the same form the writer uses for reals.
    return "<node id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" label=\"" + label
        + "\" />\n";
}

std::string edge(const std::string& source, const std::string& target, const std::string& genparams)
{
    return "<edge source=\"" + source + "\" target=\"" + target + "\"><genparams>" + genparams
        + "</genparams></edge>\n";
}

std::string cell(const std::vector<std::string>& cycle, const std::vector<std::pair<std::string, std::string>>& filaments,
                 const std::string& genparams)
{
    // A filaments element is written even when there are none, and each filament is the pair of
    // junction ids at the ends of its road.
    std::string text = "<cell><cycle>";
    for (const std::string& id : cycle)
        text += "<node id=\"" + id + "\" />";
    text += "</cycle><filaments>";
    for (const auto& filament : filaments)
        text += "<filament><node id=\"" + filament.first + "\" /><node id=\"" + filament.second + "\" /></filament>";
    return text + "</filaments><genparams>" + genparams + "</genparams></cell>\n";
}

std::string triangleGraph()
{
    // The roads are a-b, b-c, c-a and a-d at indices 0 to 3; d at (20, 20) lies inside the
    // triangle, so road 3 can be a filament of the cell a, b, c.
    return node("a", 0, 0) + node("b", 100, 0) + node("c", 0, 100) + node("d", 20, 20) + edge("a", "b")
        + edge("b", "c") + edge("c", "a") + edge("a", "d");
}
} // namespace document_test
