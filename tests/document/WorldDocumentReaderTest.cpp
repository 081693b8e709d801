// Reading world documents: the round trip, the format's lenient reading, and
// the references a world cannot use, left out one by one.

#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"

#include "WorldRecordSamples.h"

#include <gtest/gtest.h>

using namespace document_test;

namespace
{
/// Reads text, which must be accepted.
WorldRecord read(const std::string& text, std::vector<std::string>* warnings = nullptr,
                 const RoadGenParams& road = roadDefaults(), const CellGenParams& cell = cellDefaults())
{
    WorldDocumentReader reader(road, cell);
    WorldRecord world;
    // A rejection fails the test with the reader's error, but the record is still returned so the
    // caller's checks report what was read.
    EXPECT_TRUE(reader.readText(text, "", world)) << reader.getError();
    // Warnings are copied out only when the caller passes somewhere to put them.
    if (warnings)
        *warnings = reader.getWarnings();
    return world;
}

std::string value(const std::string& name, const std::string& text)
{
    // Builds a self-closing element with a value attribute, the form the children of genparams
    // take; noValue builds the same element without the attribute.
    return "<" + name + " value=\"" + text + "\" />";
}

std::string noValue(const std::string& name)
{
    return "<" + name + " />";
}
} // namespace

TEST(WorldDocumentReaderTest, AWrittenWorldReadsBackTheSameAndWritesTheSameText)
{
    const WorldRecord world = gridWorld(3);
    const std::string text = worldDocumentText(world);
    std::vector<std::string> warnings;
    const WorldRecord back = read(text, &warnings);
    expectSameWorld(world, back);
    // warnings.front() is evaluated only when the expectation fails, which is exactly when
    // warnings holds at least one entry.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // Writing the world that was read must give the same text again, byte for byte.
    EXPECT_EQ(worldDocumentText(back), text);
}

TEST(WorldDocumentReaderTest, LabelsWithMarkupCharactersReadBackUnchanged)
{
    WorldRecord world = gridWorld(1);
    // Markup characters, an entity already spelled out, line breaks, a tab and escaped bytes must
    // all survive a write and a read unchanged.
    world.junctions[0].label = "<b> & \"quoted\" 'single' &#x41; &amp;";
    world.junctions[1].label = "two\nlines\tand a tab";
    world.junctions[2].label = "caf\xC3\xA9 \x7F";
    expectSameWorld(world, read(worldDocumentText(world)));
}

TEST(WorldDocumentReaderTest, NumbersAreReadAsTheirLeadingNumber)
{
    // x=" 12.5m" gives 12.5 from the number after the leading space, y="abc" has no leading number
    // and gives 0, and a node without a label gets an empty one.
    const WorldRecord world = read(documentWith(node("a", 0, 0) + "<node id=\"b\" x=\" 12.5m\" y=\"abc\" />"));
    ASSERT_EQ(world.junctions.size(), 2u);
    EXPECT_EQ(world.junctions[1].position, Ogre::Vector2(12.5f, 0.0f));
    EXPECT_EQ(world.junctions[1].label, "");
}

TEST(WorldDocumentReaderTest, RoadParametersFollowTheirReadingRules)
{
    RoadGenParams defaults;
    defaults.roadWidth = 9.5f;
    defaults.debug = true;
    const std::string graph = node("a") + node("b", 10) + node("c", 0, 10) + node("d", 10, 10)
        + edge("a", "b", value("sampleDeviance", "abc") + noValue("numOfSamples") + value("algorithm", "2"))
        + edge("b", "c", value("numOfSamples", "65537") + value("debug", "2") + value("sampleSize", "12.5"))
        + edge("c", "d", value("debug", "1") + value("roadWidth", "x") + value("unknown", "5"))
        // The widest roads a document may hold, either way.
        + edge("a", "d", value("roadWidth", "1000000")) + edge("b", "d", value("roadWidth", "-1000000"));
    // The rules differ by parameter: "abc" for sampleDeviance gives 0, while "x" for roadWidth
    // keeps the default 9.5; numOfSamples with no value and with 65537 (65536 + 1) both give 1;
    // "1" sets debug and "2" clears it although the default is true; an unknown name is passed
    // over.
    const WorldRecord world = read(documentWith(graph), nullptr, defaults);
    ASSERT_EQ(world.roads.size(), 5u);
    EXPECT_EQ(world.roads[0].params.sampleDeviance, 0.0f);
    EXPECT_EQ(world.roads[0].params.numOfSamples, 1u);
    EXPECT_EQ(world.roads[0].params.algorithm, 2);
    EXPECT_EQ(world.roads[0].params.sampleSize, defaults.sampleSize);
    EXPECT_EQ(world.roads[0].params.roadWidth, 9.5f);
    EXPECT_EQ(world.roads[1].params.numOfSamples, 1u);
    EXPECT_FALSE(world.roads[1].params.debug);
    EXPECT_EQ(world.roads[1].params.sampleSize, 12.5f);
    EXPECT_TRUE(world.roads[2].params.debug);
    EXPECT_EQ(world.roads[2].params.roadWidth, 9.5f);
    EXPECT_EQ(world.roads[3].params.roadWidth, 1e6f);
    EXPECT_EQ(world.roads[4].params.roadWidth, -1e6f);
}

TEST(WorldDocumentReaderTest, CellParametersFollowTheirReadingRules)
{
    CellGenParams defaults = cellDefaults();
    defaults.roadLimit = 77;
    const std::string cells = cell({"a", "b", "c"}, {}, value("debug", "2") + value("mcbdebug", "1.000000")
                                                            + value("lotWidth", "abc") + value("degree", "3.9")
                                                            + value("seed", "-12") + value("roadLimit", "5"))
        + "<cell><cycle><node id=\"a\" /><node id=\"c\" /><node id=\"b\" /><node id=\"b\" /></cycle></cell>";
    std::vector<std::string> warnings;
    // Only the first cell is kept: the second repeats junction b, is left out, and gives the one
    // warning counted below. In the first, debug "2" and mcbdebug "1.000000" both set their flags,
    // "abc" keeps the default lotWidth, "3.9" gives degree 3, the seed keeps its sign, and
    // roadLimit stays the caller's 77 whatever the document says.
    const WorldRecord world = read(documentWith(triangleGraph(), cells), &warnings, roadDefaults(), defaults);
    ASSERT_EQ(world.cells.size(), 1u);
    const CellGenParams& params = world.cells[0].params;
    EXPECT_TRUE(params.debug);
    EXPECT_TRUE(params.mcbdebug);
    EXPECT_EQ(params.lotWidth, defaults.lotWidth);
    EXPECT_EQ(params.degree, 3u);
    EXPECT_EQ(params.seed, -12);
    EXPECT_EQ(params.roadLimit, 77u);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(WorldDocumentReaderTest, TheFormatsLenientReadingIsKept)
{
    // A comment first hides the graph's list; "cells" inside the graph ends it;
    // a comment before the first node of a cycle is passed over.
    EXPECT_TRUE(read(documentWith("<!-- first -->" + triangleGraph())).junctions.empty());
    const WorldRecord ended = read(documentWith(node("a") + "<cells />" + node("b")));
    EXPECT_EQ(ended.junctions.size(), 1u);
    const std::string commented = "<cell><cycle><!-- c --><node id=\"a\" /><node id=\"b\" /><node id=\"c\" /></cycle></cell>";
    EXPECT_EQ(read(documentWith(triangleGraph(), commented)).cells.size(), 1u);

    // A camera with another id is not read; parts the document lacks stay open.
    const WorldRecord other = read("<WorldDocument><camera id=\"x\"><position x=\"5\" /></camera></WorldDocument>");
    EXPECT_FALSE(other.camera.position);
    EXPECT_FALSE(other.camera.orientation);
    EXPECT_TRUE(other.terrain.empty());
    EXPECT_TRUE(other.junctions.empty());
}

TEST(WorldDocumentReaderTest, TheCameraOrientationIsBroughtToUnitLength)
{
    const auto orientation = [](const std::string& attributes) {
        // The optional orientation is dereferenced, so every document given here must yield an
        // orientation, even one with no attributes.
        return *read("<WorldDocument><camera id=\"edit_cam\"><camOrientation " + attributes
                     + " /></camera></WorldDocument>")
                    .camera.orientation;
    };
    // An all-zero quaternion and one with no attributes both read as the identity, and (0, 0, 3,
    // 4) is divided by its length 5 to give (0, 0, 0.6, 0.8).
    EXPECT_EQ(orientation("w=\"0\" x=\"0\" y=\"0\" z=\"0\""), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(orientation(""), Ogre::Quaternion::IDENTITY);
    EXPECT_TRUE(orientation("w=\"0\" x=\"0\" y=\"3\" z=\"4\"")
                    .equals(Ogre::Quaternion(0.0f, 0.0f, 0.6f, 0.8f), Ogre::Radian(1e-6f)));
    // Squaring 3e38 overflows a float, so this passes only if the length is found without that
    // overflow; the result must have w and x equal, each near 0.7071.
    const Ogre::Quaternion huge = orientation("w=\"3e38\" x=\"3e38\" y=\"0\" z=\"0\"");
    EXPECT_NEAR(huge.Norm(), 1.0f, 1e-6f);
    EXPECT_NEAR(huge.w, huge.x, 1e-6f);
}

TEST(WorldDocumentReaderTest, ATerrainValueBesideTheDocumentIsKeptAsWritten)
{
    // A value beside the document is kept as written and not made into a whole path; TileSize has
    // no value attribute and is dropped, and a comment before a group's first value leaves that
    // group empty.
    const WorldRecord world = read(
        "<WorldDocument><terrain><Heightmap><Heightmap.image value=\"./maps/h.png\" /><TileSize /></Heightmap>"
        "<Texture><!-- hides the group --><WorldTexture value=\"w.jpg\" /></Texture></terrain></WorldDocument>");
    ASSERT_EQ(world.terrain.size(), 2u);
    ASSERT_EQ(world.terrain[0].values.size(), 1u);
    EXPECT_EQ(world.terrain[0].values[0].value, "./maps/h.png");
    EXPECT_TRUE(world.terrain[1].values.empty());
}

TEST(WorldDocumentReaderTest, CellsWhoseParametersCannotBeGeneratedKeepThem)
{
    std::vector<std::string> warnings;
    // A snapSize of 0 stays in the cell's parameters, and the one warning must say the cell cannot
    // be generated and name snapSize.
    const WorldRecord world =
        read(documentWith(triangleGraph(), cell({"a", "b", "c"}, {}, value("snapSize", "0"))), &warnings);
    ASSERT_EQ(world.cells.size(), 1u);
    EXPECT_EQ(world.cells[0].params.snapSize, 0.0f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be generated"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("snapSize"), std::string::npos) << warnings[0];
}

namespace
{
/// A document whose graph or cells hold something the world cannot use.
struct LeftOut
{
    const char* name;
    std::string graph;
    std::string cells;
    // Sizes the read world must keep for its junctions, roads and cells.
    std::size_t junctionCount, roadCount, cellCount;
    /// Filaments of the first cell.
    std::size_t filamentCount;
    // Text that the first warning must contain.
    const char* warning;
};

// Lets googletest print a case by its name instead of its bytes when a test fails.
void PrintTo(const LeftOut& leftOut, std::ostream* out)
{
    *out << leftOut.name;
}

class LeftOutTest : public testing::TestWithParam<LeftOut>
{
};

// Junctions a, b and c joined in a triangle, and d joined to a: four junctions and four roads.
const std::string triangle = triangleGraph();

std::vector<LeftOut> leftOutCases()
{
    // A junction that repeats an id is still kept, so that case keeps three junctions; a road
    // naming an unknown or empty id is dropped; SameCellTwice shows that a cycle starting
    // elsewhere and running the other way counts as the same cell; each filament case keeps only
    // the filaments over a road that is not on the boundary and not named before.
    return {
        {"SecondJunctionWithAnId", node("a") + node("a", 5) + node("b", 9) + edge("a", "b"), "", 3, 1, 0, 0,
         "id 'a' of an earlier junction"},
        {"RoadToAnUnknownJunction", node("a") + edge("a", "x") + edge("", "a"), "", 1, 0, 0, 0,
         "no junction carries"},
        {"RoadFromAJunctionToItself", node("a") + edge("a", "a"), "", 1, 0, 0, 0, "to itself"},
        {"RoadListedTwice", node("a") + node("b", 1) + edge("a", "b") + edge("b", "a"), "", 2, 1, 0, 0,
         "another road joins already"},
        {"CycleOfTwo", triangle, cell({"a", "b"}), 4, 4, 0, 0, "fewer than three"},
        {"CycleWithAnUnknownJunction", triangle, cell({"a", "b", "x"}), 4, 4, 0, 0, "no junction carries"},
        {"CycleWithARepeatedJunction", triangle, cell({"a", "b", "c", "b"}), 4, 4, 0, 0, "junction twice"},
        {"CycleThroughUnjoinedJunctions", triangle, cell({"a", "b", "d"}), 4, 4, 0, 0, "no road joins"},
        {"SameCellTwice", triangle, cell({"a", "b", "c"}) + cell({"b", "a", "c"}), 4, 4, 1, 0,
         "cycle of an earlier cell"},
        {"FilamentThatIsABoundaryRoad", triangle, cell({"a", "b", "c"}, {{"c", "a"}, {"a", "d"}}), 4, 4, 1, 1,
         "boundary road"},
        {"FilamentTwice", triangle, cell({"a", "b", "c"}, {{"a", "d"}, {"d", "a"}}), 4, 4, 1, 1,
         "filament of its cell again"},
        {"FilamentOverNoRoad", triangle, cell({"a", "b", "c"}, {{"b", "d"}, {"a", "x"}, {"", ""}}), 4, 4, 1, 0,
         "no road joins"},
    };
}
} // namespace

TEST_P(LeftOutTest, TheRestOfTheWorldIsReadAndTheUserIsTold)
{
    const LeftOut& c = GetParam();
    std::vector<std::string> warnings;
    const WorldRecord world = read(documentWith(c.graph, c.cells), &warnings);
    EXPECT_EQ(world.junctions.size(), c.junctionCount);
    EXPECT_EQ(world.roads.size(), c.roadCount);
    ASSERT_EQ(world.cells.size(), c.cellCount);
    // A case that keeps no cell has no cells[0] to check filaments on.
    if (!world.cells.empty())
    {
        EXPECT_EQ(world.cells[0].filaments.size(), c.filamentCount);
    }
    // Only the first warning is matched, so in each case the named problem must be the first one
    // reported.
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
}

// Each case's name becomes part of its test's name, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, LeftOutTest, testing::ValuesIn(leftOutCases()),
                         [](const testing::TestParamInfo<LeftOut>& info) { return std::string(info.param.name); });

TEST(WorldDocumentReaderTest, ReferencesGoToTheFirstJunctionOfAnId)
{
    // Junctions are a at index 0, a at index 1 and b at index 2, so the road from b to a must run
    // from 2 to 0, the first a.
    const WorldRecord world = read(documentWith(node("a", 1) + node("a", 2) + node("b", 3) + edge("b", "a")));
    ASSERT_EQ(world.roads.size(), 1u);
    EXPECT_EQ(world.roads[0].source, 2u);
    EXPECT_EQ(world.roads[0].target, 0u);
}

TEST(WorldDocumentReaderTest, IdsAreComparedAsText)
{
    // "12" and "012" are different ids, so the road between them is not a road from a junction to
    // itself and is kept.
    const WorldRecord world = read(documentWith(node("12") + node("012", 5) + edge("12", "012")));
    EXPECT_EQ(world.roads.size(), 1u);
}

TEST(WorldDocumentReaderTest, FilamentsMayNameTheirRoadInEitherDirection)
{
    // The filament names d before a and still resolves to road 3, the road from a to d in
    // triangleGraph.
    const WorldRecord world = read(documentWith(triangle, cell({"a", "b", "c"}, {{"d", "a"}})));
    ASSERT_EQ(world.cells.size(), 1u);
    EXPECT_EQ(world.cells[0].filaments, std::vector<std::size_t>{3});
    // Written back with the road's source first.
    EXPECT_NE(worldDocumentText(world).find("<filament>\n                    <node id=\"0\" />\n"
                                            "                    <node id=\"3\" />"),
              std::string::npos);
}
