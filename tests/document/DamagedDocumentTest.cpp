// Damaged and hostile world documents: each is refused with a sentence that
// says why, and the world being read into is left as it was.

#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"

#include "WorldRecordSamples.h"

#include <gtest/gtest.h>

using namespace document_test;

namespace
{
// Each damaged document has a name for its generated test, the text to read, and a fragment that
// must appear in the reader's error.
struct Damaged
{
    const char* name;
    std::string text;
    /// A part of the error sentence.
    const char* error;
};

// Joins times copies of piece. The reserve sizes the buffer once, which matters for the deepest
// nesting below: 100000 "<a>" plus 100000 "</a>" come to 700000 bytes.
std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Opens depth elements named a inside the root and closes them again. The text stays well formed,
// so depth is its only fault.
std::string nested(std::size_t depth)
{
    return "<WorldDocument>" + repeated("<a>", depth) + repeated("</a>", depth) + "</WorldDocument>";
}

// Builds count empty attributes named a0, a1 and so on, each with a leading space, ready to sit
// inside a start tag. Their names all differ, so the duplicate-attribute check cannot be what
// refuses them.
std::string manyAttributes(std::size_t count)
{
    std::string attributes;
    for (std::size_t i = 0; i < count; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    return attributes;
}

// Builds count junction elements with ids 0 to count-1. The ids all differ, so their number is the
// only fault.
std::string manyJunctions(std::size_t count)
{
    std::string graph;
    for (std::size_t i = 0; i < count; ++i)
        graph += "<node id=\"" + std::to_string(i) + "\" />";
    return documentWith(graph);
}

// The document holds nothing but a heightmap image value, so each case tests only how the reader
// handles that value.
std::string terrainValue(const std::string& value)
{
    return "<WorldDocument><terrain><Heightmap><Heightmap.image value=\"" + value
        + "\" /></Heightmap></terrain></WorldDocument>";
}

// The parameter element goes into a cell listing a, b and c, inside a valid triangle graph, so
// only the parameter can be at fault.
std::string cellParam(const std::string& name, const std::string& value)
{
    return documentWith(triangleGraph(), cell({"a", "b", "c"}, {}, "<" + name + " value=\"" + value + "\" />"));
}

// Two junctions a and b, joined by one road that carries the parameter element.
std::string roadParam(const std::string& name, const std::string& value)
{
    return documentWith(node("a") + node("b", 1) + edge("a", "b", "<" + name + " value=\"" + value + "\" />"));
}

// Wraps one child element in a camera with id edit_cam, for the camera position and orientation
// cases.
std::string camera(const std::string& child)
{
    return "<WorldDocument><camera id=\"edit_cam\">" + child + "</camera></WorldDocument>";
}

std::vector<Damaged> damagedDocuments()
{
    // A valid document written from gridWorld(2). The truncation case keeps its first half, so the
    // text ends inside an element rather than at its end.
    const std::string whole = worldDocumentText(gridWorld(2));
    // The Binary case passes its length, 16, explicitly so the zero bytes stay in the string. The
    // count limits are crossed by one for roads (30001) and cells (20001), and doubled for
    // junctions. 1e39 is read as a double but is past float's reach, 1e999 is past a double's, and
    // 1.7e38 is a finite float yet outside the metre range.
    return {
        {"Empty", "", "empty"},
        {"OnlyWhiteSpace", " \n\t\r\n", "empty"},
        {"ByteOrderMarkAlone", "\xEF\xBB\xBF", "empty"},
        {"PlainText", "a city of roads", "text outside any element"},
        {"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "zero byte"},
        {"TruncatedInAnElement", whole.substr(0, whole.size() / 2), "ends inside"},
        {"TruncatedInATag", "<WorldDocument><graph id=\"road", "ends inside"},
        {"TruncatedInAComment", "<WorldDocument><!-- no end", "ends inside a comment"},
        {"WrongRoot", "<?xml version=\"1.0\" ?><COLLADA version=\"1.4.1\" />", "root element is 'COLLADA'"},
        {"TwoRoots", "<WorldDocument /><WorldDocument />", "more after its root element"},
        {"TextAfterTheRoot", "<WorldDocument /> trailing", "more after its root element"},
        {"MismatchedEndTag", "<WorldDocument><graph></cells></WorldDocument>", "does not close"},
        {"UnquotedAttribute", "<WorldDocument><graph id=roadgraph /></WorldDocument>", "not in quotes"},
        {"AttributeWithoutValue", "<WorldDocument><graph id /></WorldDocument>", "has no value"},
        {"DuplicateAttribute", "<WorldDocument><graph id=\"a\" id=\"b\" /></WorldDocument>", "attribute 'id' twice"},
        {"LessThanInAValue", "<WorldDocument><node label=\"a<b\" /></WorldDocument>", "holds a '<'"},
        {"DocumentType", "<!DOCTYPE WorldDocument [<!ENTITY a \"aaaa\">]><WorldDocument>&a;</WorldDocument>",
         "markup other than"},
        {"CData", "<WorldDocument><![CDATA[<graph>]]></WorldDocument>", "markup other than"},
        {"ProcessingInstruction", "<WorldDocument><?php x ?></WorldDocument>", "markup other than"},
        {"UnusualDeclaration", "<?xml version=\"1.0?> <a>\" ?><WorldDocument />", "declaration"},
        {"UnknownEntity", "<WorldDocument><node label=\"&nbsp;\" /></WorldDocument>", "known reference"},
        {"ReferenceToZero", "<WorldDocument><node label=\"&#x0;\" /></WorldDocument>", "character reference"},
        {"UnterminatedReference", "<WorldDocument><node label=\"&#x41\" /></WorldDocument>", "character reference"},
        {"NestedTooDeep", nested(40), "nest more than 32 deep"},
        {"NestedAHundredThousandDeep", nested(100000), "nest more than 32 deep"},
        {"TooManyAttributes", "<WorldDocument" + manyAttributes(20) + " />",
         "more than 16 attributes"},
        {"TensOfThousandsOfJunctions", manyJunctions(20000), "more than 10000 junctions"},
        {"TooManyRoads", documentWith(repeated(edge("a", "b"), 30001)), "more than 30000 roads"},
        {"TooManyCells", documentWith("", repeated("<cell />", 20001)), "more than 20000 cells"},
        {"NanPosition", documentWith(node("a") + "<node id=\"b\" x=\"nan\" y=\"0\" />"), "not a finite number"},
        {"InfinitePosition", documentWith("<node id=\"b\" x=\"0\" y=\"-inf\" />"), "not a finite number"},
        {"PositionBeyondFloat", documentWith("<node id=\"b\" x=\"1e39\" y=\"0\" />"), "not a finite number"},
        {"PositionBeyondDouble", documentWith("<node id=\"b\" x=\"1e999\" y=\"0\" />"), "not a finite number"},
        {"HugePosition", documentWith("<node id=\"b\" x=\"2e6\" y=\"0\" />"), "further than 1000000"},
        {"NanCameraPosition", camera("<position x=\"nan\" />"), "not a finite number"},
        {"HugeCameraNodePosition", camera("<nodePosition z=\"-1e7\" />"), "further than 1000000"},
        {"NanCameraOrientation", camera("<camOrientation w=\"nan\" />"), "not a finite number"},
        {"NanRoadParameter", roadParam("sampleSize", "NaN"), "not a finite number"},
        {"InfiniteRoadParameter", roadParam("roadWidth", "infinity"), "not a finite number"},
        {"HugeRoadInteger", roadParam("numOfSamples", "99999999999"), "not an integer"},
        {"RoadWiderThanFloatsReach", roadParam("roadWidth", "1.7e38"), "outside -1000000 to 1000000 metres"},
        {"RoadWiderThanFloatsReachNegative", roadParam("roadWidth", "-3e38"), "outside -1000000 to 1000000 metres"},
        {"RoadWiderThanTheWorld", roadParam("roadWidth", "1000000.5"), "road width"},
        {"InfiniteCellParameter", cellParam("lotWidth", "inf"), "not a finite number"},
        {"HugeCellSeed", cellParam("seed", "-2147483649"), "not an integer"},
        {"TerrainValueWithANewLine", terrainValue("a.png&#x0A;PageSize=9"), "control character"},
        {"TerrainValueWithATab", terrainValue("a\t.png"), "control character"},
        {"TerrainImageThatIsADevice", terrainValue("/dev/zero"), "not a regular file"},
        {"TerrainImageUpFromItsWholePath", terrainValue("/tmp/../dev/zero"), "\"..\""},
        {"TerrainImageUpTheTree", terrainValue("../../secret.png"), "\"..\""},
        {"TerrainImageUpFromBesideTheDocument", terrainValue("./maps/../../x.png"), "\"..\""},
        {"TerrainImageUpWithBackslashes", terrainValue("maps\\..\\..\\x.png"), "\"..\""},
    };
}

// Googletest finds this PrintTo by argument lookup. Printing only the name keeps failure messages
// short, since the large cases run to hundreds of kilobytes.
void PrintTo(const Damaged& damaged, std::ostream* out)
{
    *out << damaged.name;
}

class DamagedDocumentTest : public testing::TestWithParam<Damaged>
{
};
} // namespace

TEST_P(DamagedDocumentTest, IsRefusedWithASentenceAndTheWorldIsLeftAsItWas)
{
    const Damaged& damaged = GetParam();
    WorldDocumentReader reader(roadDefaults(), cellDefaults());
    const WorldRecord before = gridWorld(1);
    // The world starts as a copy of a valid one-grid world. A reader that changed it before
    // refusing would then show up in expectSameWorld.
    WorldRecord world = before;
    EXPECT_FALSE(reader.readText(damaged.text, "/tmp/world.vrx", world));
    EXPECT_NE(reader.getError().find(damaged.error), std::string::npos) << reader.getError();
    // Every error must be a sentence ending with a full stop.
    EXPECT_EQ(reader.getError().back(), '.') << reader.getError();
    // A refusal carries no warnings alongside its error.
    EXPECT_TRUE(reader.getWarnings().empty());
    expectSameWorld(before, world);
}

// Test names come from Damaged::name, so each name must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, DamagedDocumentTest, testing::ValuesIn(damagedDocuments()),
                         [](const testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

TEST(DamagedDocumentSizeTest, AFileFarLargerThanAnyWorldIsRefusedBeforeItIsParsed)
{
    WorldDocumentReader reader(roadDefaults(), cellDefaults());
    WorldRecord world;
    // The text is MAX_FILE_SIZE spaces plus 31 bytes of tags, so it is just over the limit. The
    // error is expected to give that limit as 64 MB.
    const std::string text = "<WorldDocument>" + std::string(WorldDocumentReader::MAX_FILE_SIZE, ' ') + "</WorldDocument>";
    EXPECT_FALSE(reader.readText(text, "", world));
    EXPECT_NE(reader.getError().find("larger than 64 MB"), std::string::npos) << reader.getError();
}
