// The world document's text: declaration, element order, number forms, flags.

#include "document/DocumentNumbers.h"
#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"

#include "WorldRecordSamples.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace document_test;

namespace
{
/// A triangle of junctions bounding one cell, with a dead-end road into it.
WorldRecord triangleWorld()
{
    WorldRecord world;
    // A z of 0.0000004 is below what six decimals can show, so it is written as 0.000000.
    world.camera.position = Ogre::Vector3(0.0f, 24.0f, 0.0000004f);
    world.camera.orientation = Ogre::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    world.camera.nodePosition = Ogre::Vector3(12.0f, -3.25f, 100.5f);
    world.terrain = {{"Scale", {{"PageWorldX", "8000"}}}};
    // The third label holds a less-than sign, an ampersand and a double quote; the expected text
    // writes it inside single quotes with all three escaped.
    world.junctions = {{Ogre::Vector2(10.0f, 20.0f), "North"},
                       {Ogre::Vector2(110.0f, 20.0f), ""},
                       {Ogre::Vector2(10.0f, 120.0f), "a<b&c\"d"},
                       {Ogre::Vector2(30.0f, 40.0f), "end"}};
    RoadGenParams road;
    // The first three roads take the default parameters that roadParams spells out; the fourth
    // runs from junction 3 to junction 0 with a changed algorithm, sample count and debug flag.
    world.roads = {{0, 1, road}, {1, 2, road}, {2, 0, road}};
    road.algorithm = 2;
    road.numOfSamples = 9;
    road.debug = true;
    world.roads.push_back({3, 0, road});
    WorldRecord::Cell cell;
    // The cycle is the triangle's three junctions and the one filament is road 3; the parameters
    // are the MANHATTAN preset with seed and debug changed.
    cell.cycle = {0, 1, 2};
    cell.filaments = {3};
    cell.params = CellGenParams::preset(CellGenParams::MANHATTAN);
    cell.params.seed = 7;
    cell.params.debug = true;
    world.cells = {cell};
    return world;
}

// A default road's genparams as the expected document writes them: seven values in this order,
// with algorithm, numOfSamples and debug as integers.
const char* const roadParams = "            <genparams>\n"
                               "                <algorithm value=\"0\" />\n"
                               "                <sampleSize value=\"50.000000\" />\n"
                               "                <segmentDrawSize value=\"14.000000\" />\n"
                               "                <sampleDeviance value=\"25.000000\" />\n"
                               "                <roadWidth value=\"7.000000\" />\n"
                               "                <numOfSamples value=\"7\" />\n"
                               "                <debug value=\"0\" />\n"
                               "            </genparams>\n";
} // namespace

TEST(WorldDocumentWriterTest, WritesEveryPartInOrderWithItsNumberForms)
{
    // The expected text fixes the order camera, terrain, graph, cells; reals with six decimals; a
    // cell's debug flags as reals, unlike a road's; and seed, type and degree as integers.
    const std::string expected = std::string("<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                                             "<WorldDocument>\n"
                                             "    <camera id=\"edit_cam\">\n"
                                             "        <position x=\"0.000000\" y=\"24.000000\" z=\"0.000000\" />\n"
                                             "        <camOrientation w=\"1.000000\" x=\"0.000000\" y=\"0.000000\" z=\"0.000000\" />\n"
                                             "        <nodePosition x=\"12.000000\" y=\"-3.250000\" z=\"100.500000\" />\n"
                                             "    </camera>\n"
                                             "    <terrain>\n"
                                             "        <Scale>\n"
                                             "            <PageWorldX value=\"8000\" />\n"
                                             "        </Scale>\n"
                                             "    </terrain>\n"
                                             "    <graph id=\"roadgraph\" edgedefault=\"undirected\">\n"
                                             "        <node id=\"0\" x=\"10.000000\" y=\"20.000000\" label=\"North\" />\n"
                                             "        <node id=\"1\" x=\"110.000000\" y=\"20.000000\" label=\"\" />\n"
                                             "        <node id=\"2\" x=\"10.000000\" y=\"120.000000\" label='a&lt;b&amp;c&quot;d' />\n"
                                             "        <node id=\"3\" x=\"30.000000\" y=\"40.000000\" label=\"end\" />\n"
                                             "        <edge source=\"0\" target=\"1\">\n")
        + roadParams + "        </edge>\n        <edge source=\"1\" target=\"2\">\n" + roadParams
        + "        </edge>\n        <edge source=\"2\" target=\"0\">\n" + roadParams
        + "        </edge>\n"
          "        <edge source=\"3\" target=\"0\">\n"
          "            <genparams>\n"
          "                <algorithm value=\"2\" />\n"
          "                <sampleSize value=\"50.000000\" />\n"
          "                <segmentDrawSize value=\"14.000000\" />\n"
          "                <sampleDeviance value=\"25.000000\" />\n"
          "                <roadWidth value=\"7.000000\" />\n"
          "                <numOfSamples value=\"9\" />\n"
          "                <debug value=\"1\" />\n"
          "            </genparams>\n"
          "        </edge>\n"
          "    </graph>\n"
          "    <cells id=\"cellset0\">\n"
          "        <cell>\n"
          "            <cycle>\n"
          "                <node id=\"0\" />\n"
          "                <node id=\"1\" />\n"
          "                <node id=\"2\" />\n"
          "            </cycle>\n"
          "            <filaments>\n"
          "                <filament>\n"
          "                    <node id=\"3\" />\n"
          "                    <node id=\"0\" />\n"
          "                </filament>\n"
          "            </filaments>\n"
          "            <genparams>\n"
          "                <seed value=\"7\" />\n"
          "                <type value=\"0\" />\n"
          "                <segmentSize value=\"70.000000\" />\n"
          "                <segmentDeviance value=\"0.020000\" />\n"
          "                <degree value=\"4\" />\n"
          "                <degreeDeviance value=\"0.000000\" />\n"
          "                <aspect value=\"2.100000\" />\n"
          "                <snapSize value=\"30.000000\" />\n"
          "                <roadWidth value=\"4.600000\" />\n"
          "                <buildingHeight value=\"18.000000\" />\n"
          "                <buildingDeviance value=\"0.600000\" />\n"
          "                <connectivity value=\"1.000000\" />\n"
          "                <pavementWidth value=\"3.200000\" />\n"
          "                <pavementHeight value=\"0.280000\" />\n"
          "                <lotWidth value=\"10.500000\" />\n"
          "                <lotDepth value=\"18.000000\" />\n"
          "                <lotDeviance value=\"0.500000\" />\n"
          "                <debug value=\"1.000000\" />\n"
          "                <mcbdebug value=\"0.000000\" />\n"
          "            </genparams>\n"
          "        </cell>\n"
          "    </cells>\n"
          "</WorldDocument>\n";
    EXPECT_EQ(worldDocumentText(triangleWorld()), expected);
}

TEST(WorldDocumentWriterTest, AnEmptyWorldWritesEmptyGraphAndCells)
{
    // With no terrain groups, junctions, roads or cells, each of the three lists is written as one
    // self-closing element.
    const std::string text = worldDocumentText(WorldRecord());
    EXPECT_NE(text.find("    <terrain />\n"
                        "    <graph id=\"roadgraph\" edgedefault=\"undirected\" />\n"
                        "    <cells id=\"cellset0\" />\n"),
              std::string::npos)
        << text;
    // A camera the record leaves open is written as a fresh one.
    EXPECT_NE(text.find("<camOrientation w=\"1.000000\" x=\"0.000000\" y=\"0.000000\" z=\"0.000000\" />"),
              std::string::npos);
}

TEST(WorldDocumentWriterTest, RealsAreWrittenAsPrintfWritesThemInTheCLocale)
{
    // The values include one that rounds away at six decimals, negative zero, a tiny one and the
    // largest floats; -FLT_MAX as %f needs 47 characters, well inside the 400-byte buffer.
    // snprintf follows the program's current locale, which is the C locale unless something
    // changes it.
    for (double value : {12.0, -3.25, 0.0000004, 0.0000005, -0.0, 2.1, 1e-7, 123456.789, 1e30,
                         double(FLT_MAX), -double(FLT_MAX)})
    {
        char expected[400];
        std::snprintf(expected, sizeof(expected), "%f", value);
        EXPECT_EQ(documentRealText(value), expected) << value;
    }
    EXPECT_EQ(documentRealText(12.0), "12.000000");
    // 0.0000004 rounds to zero at six decimals, which is how the camera's z in triangleWorld is
    // written.
    EXPECT_EQ(documentRealText(0.0000004), "0.000000");
}

TEST(WorldDocumentWriterTest, NonFiniteRealsAreWrittenAsZero)
{
    WorldRecord world = triangleWorld();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and infinity in the orientation, a junction position, a road parameter and a cell
    // parameter must each come out as 0.000000, so none of the spellings printf uses for them may
    // appear.
    world.camera.orientation = Ogre::Quaternion(nan, nan, nan, nan);
    world.junctions[1].position = Ogre::Vector2(inf, -inf);
    world.roads[0].params.sampleSize = nan;
    world.cells[0].params.lotWidth = inf;
    const std::string text = worldDocumentText(world);
    for (const char* word : {"nan", "inf", "NAN", "INF"})
        EXPECT_EQ(text.find(word), std::string::npos) << word;
    EXPECT_NE(text.find("<node id=\"1\" x=\"0.000000\" y=\"0.000000\""), std::string::npos);

    // What is written reads back: the orientation of zeros becomes the identity.
    WorldDocumentReader reader(roadDefaults(), cellDefaults());
    WorldRecord read;
    ASSERT_TRUE(reader.readText(text, "", read)) << reader.getError();
    EXPECT_EQ(read.camera.orientation, Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(read.roads[0].params.sampleSize, 0.0f);
}

TEST(WorldDocumentWriterTest, ADegreeBeyondIntIsWrittenAsItsIntAndReadsBack)
{
    WorldRecord world = triangleWorld();
    // 4294967295 is 2^32 - 1, whose bits as a 32-bit int are -1; the document holds -1, and
    // reading it gives back 4294967295.
    world.cells[0].params.degree = 4294967295u;
    const std::string text = worldDocumentText(world);
    EXPECT_NE(text.find("<degree value=\"-1\" />"), std::string::npos);
    WorldDocumentReader reader(roadDefaults(), cellDefaults());
    WorldRecord read;
    ASSERT_TRUE(reader.readText(text, "", read)) << reader.getError();
    EXPECT_EQ(read.cells[0].params.degree, 4294967295u);
}
