// The geometries of exported meshes and the nodes that place them.

#include "document/ColladaDoc.h"

#include "ColladaTestSupport.h"
#include "support/LogCapture.h"

#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

#include <limits>
#include <set>

using namespace collada_test;
using testing::ElementsAre;

namespace
{
// Walks TinyXML's attribute list from FirstAttribute through Next, so the names come back in the
// order they were written; tests compare the whole list to check both the order and that no extra
// attribute was added.
std::vector<std::string> attributeNames(const TiXmlElement* element)
{
    std::vector<std::string> names;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        names.push_back(a->Name());
    return names;
}

// A set of the collected ids is smaller than the list whenever two elements share an id, so equal
// sizes mean every id is distinct.
void expectUniqueIds(const TiXmlDocument& xml)
{
    const std::vector<std::string> all = ids(xml.RootElement());
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
}

const TiXmlElement* rootOf(const ColladaDoc& doc)
{
    return doc.getDocument().RootElement();
}

/// Four corners of a unit square, with the layout's normals and texture coordinates.
std::vector<float> unitSquare(bool normals, bool texCoords)
{
    // Corners are (x, z) pairs on the ground plane y = 0. Each vertex is written as three position
    // floats, then three normal floats (always 0 1 0) if normals is set, then two texture floats
    // equal to the corner if texCoords is set. With both set the stride is 8; for example, corner
    // {1, 1} gives 1 0 1 0 1 0 1 1.
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<float> vertices;
    for (const auto& corner : corners)
    {
        vertices.insert(vertices.end(), {corner[0], 0, corner[1]});
        if (normals)
            vertices.insert(vertices.end(), {0, 1, 0});
        if (texCoords)
            vertices.insert(vertices.end(), {corner[0], corner[1]});
    }
    return vertices;
}

// Builds a sub-mesh that uses the full eight-float layout with normals and texture coordinates,
// and takes its indices from the caller.
RawSubMesh squareWith(std::vector<Ogre::uint32> indices)
{
    RawSubMesh raw;
    raw.vertices = unitSquare(true, true);
    raw.indices = std::move(indices);
    return raw;
}

using ColladaGeometryTest = ColladaTest;
} // namespace

TEST_F(ColladaGeometryTest, ARoadMeshGivesOneGeometryWithItsSourcesTrianglesAndNode)
{
    ColladaDoc doc(inFolder("scene.dae"));
    // A ground square of size 8 scales both the positions and the texture coordinates to 0..8, as
    // the expected arrays below show.
    doc.addMesh(buildMesh("road3Mesh", {groundSquare("tz/Road", Ogre::Vector3::ZERO, 8)}));
    const TiXmlElement* root = rootOf(doc);

    const TiXmlElement* geometry = child(root, "library_geometries/geometry");
    // The geometry id is the mesh name followed by the sub-mesh index, and no name attribute is
    // written.
    EXPECT_EQ(attribute(geometry, "id"), "road3Mesh0");
    EXPECT_EQ(geometry->Attribute("name"), nullptr);
    const TiXmlElement* mesh = child(geometry, "mesh");
    EXPECT_THAT(childNames(mesh), ElementsAre("source", "source", "source", "vertices", "triangles"));

    struct Expected
    {
        const char* id;
        const char* values;
        const char* count;
        std::vector<std::string> params;
    };
    // Each count is the number of floats in the array: 4 vertices times the stride, so 4 × 3 = 12
    // for positions and normals, and 4 × 2 = 8 for texture coordinates.
    const Expected expected[] = {
        {"road3Mesh0Pos", "0 0 0 8 0 0 8 0 8 0 0 8 ", "12", {"X", "Y", "Z"}},
        {"road3Mesh0Norm", "0 1 0 0 1 0 0 1 0 0 1 0 ", "12", {"X", "Y", "Z"}},
        {"road3Mesh0Tex", "0 0 8 0 8 8 0 8 ", "8", {"S", "T"}},
    };
    const std::vector<const TiXmlElement*> sources = children(mesh, "source");
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(attribute(sources[i], "id"), expected[i].id);
        const TiXmlElement* array = child(sources[i], "float_array");
        EXPECT_EQ(attribute(array, "id"), std::string(expected[i].id) + "-array");
        EXPECT_EQ(attribute(array, "count"), expected[i].count);
        EXPECT_EQ(text(array), expected[i].values);
        const TiXmlElement* accessor = child(sources[i], "technique_common/accessor");
        // The exact attribute order is checked here, not only whether each attribute is present.
        EXPECT_THAT(attributeNames(accessor), ElementsAre("source", "count", "stride"));
        EXPECT_EQ(attribute(accessor, "source"), std::string("#") + expected[i].id + "-array");
        // The accessor count is the vertex count, 4 for every source, whatever the stride.
        EXPECT_EQ(attribute(accessor, "count"), "4");
        EXPECT_EQ(attribute(accessor, "stride"), std::to_string(expected[i].params.size()));
        std::vector<std::string> params;
        for (const TiXmlElement* param : children(accessor, "param"))
        {
            params.push_back(attribute(param, "name"));
            EXPECT_EQ(attribute(param, "type"), "float");
        }
        EXPECT_EQ(params, expected[i].params);
    }

    const TiXmlElement* vertices = child(mesh, "vertices");
    EXPECT_EQ(attribute(vertices, "id"), "road3Mesh0-vertices");
    EXPECT_EQ(attribute(child(vertices, "input"), "semantic"), "POSITION");
    EXPECT_EQ(attribute(child(vertices, "input"), "source"), "#road3Mesh0Pos");

    const TiXmlElement* triangles = child(mesh, "triangles");
    // The material id is the material name with '/' replaced by '_' and "-material" appended, so
    // tz/Road becomes tz_Road-material.
    EXPECT_THAT(attributeNames(triangles), ElementsAre("material", "count"));
    EXPECT_EQ(attribute(triangles, "material"), "tz_Road-material");
    EXPECT_EQ(attribute(triangles, "count"), "2");
    const std::vector<const TiXmlElement*> inputs = children(triangles, "input");
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_THAT(attributeNames(inputs[0]), ElementsAre("semantic", "source", "offset"));
    // Only the TEXCOORD input has a set attribute, and it comes before offset.
    EXPECT_THAT(attributeNames(inputs[2]), ElementsAre("semantic", "source", "set", "offset"));
    EXPECT_EQ(attribute(inputs[0], "source"), "#road3Mesh0-vertices");
    EXPECT_EQ(attribute(inputs[1], "semantic"), "NORMAL");
    EXPECT_EQ(attribute(inputs[1], "source"), "#road3Mesh0Norm");
    EXPECT_EQ(attribute(inputs[2], "semantic"), "TEXCOORD");
    EXPECT_EQ(attribute(inputs[2], "source"), "#road3Mesh0Tex");
    // Every input uses offset 0, so each corner in <p> is a single index shared by position,
    // normal and texture coordinate.
    for (const TiXmlElement* input : inputs)
        EXPECT_EQ(attribute(input, "offset"), "0");
    // Two triangles of three indices each, which matches the count of 2 above. Each value is
    // followed by a space.
    EXPECT_EQ(text(child(triangles, "p")), "0 2 1 0 3 2 ");

    const TiXmlElement* node = child(root, "library_visual_scenes/visual_scene/node");
    EXPECT_EQ(attribute(node, "id"), "road3Mesh0node");
    EXPECT_EQ(attribute(node, "type"), "NODE");
    // A mesh added without a scene node has no transform, so instance_geometry is the node's only
    // child.
    EXPECT_THAT(childNames(node), ElementsAre("instance_geometry"));
    EXPECT_EQ(attribute(child(node, "instance_geometry"), "url"), "#road3Mesh0");
}

TEST_F(ColladaGeometryTest, AJunctionMeshIsPlacedByItsSceneNodeAndHasNoTextureCoordinates)
{
    ColladaDoc doc(inFolder("scene.dae"));
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("node1");
    node->setPosition(5, 12, 7);
    // A 90° turn about Y. Below it must come out in axis-angle form, "0 1 0 90", with translate
    // written before rotate.
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    doc.addSceneNodeMesh(node, Ogre::MeshManager::getSingleton().load("node.mesh", "General"));
    const TiXmlElement* root = rootOf(doc);

    const TiXmlElement* placed = child(root, "library_visual_scenes/visual_scene/node");
    EXPECT_EQ(attribute(placed, "id"), "node1");
    EXPECT_THAT(childNames(placed), ElementsAre("translate", "rotate", "instance_geometry"));
    EXPECT_EQ(text(child(placed, "translate")), "5 12 7");
    EXPECT_EQ(text(child(placed, "rotate")), "0 1 0 90");
    // The geometry id comes from the mesh's resource name "node.mesh" plus sub-mesh index 0. That
    // mesh has no texture coordinates, so only two sources are written.
    EXPECT_EQ(attribute(child(placed, "instance_geometry"), "url"), "#node.mesh0");

    const TiXmlElement* mesh = child(root, "library_geometries/geometry/mesh");
    EXPECT_THAT(childNames(mesh), ElementsAre("source", "source", "vertices", "triangles"));
    std::vector<std::string> semantics;
    for (const TiXmlElement* input : children(child(mesh, "triangles"), "input"))
        semantics.push_back(attribute(input, "semantic"));
    EXPECT_THAT(semantics, ElementsAre("VERTEX", "NORMAL"));
    EXPECT_EQ(attribute(child(mesh, "triangles"), "material"), "tz_Default-material");
}

TEST_F(ColladaGeometryTest, SeveralSubMeshesUnderOneSceneNodeGetNodesOfTheirOwn)
{
    ColladaDoc doc(inFolder("scene.dae"));
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("node2");
    // Two sub-meshes under one scene node. The first node takes the scene node's name and the
    // second gets a "-2" suffix, while the geometries are numbered 0 and 1.
    doc.addSceneNodeMesh(node, buildMesh("node2Mesh", {groundSquare("tz/Road", Ogre::Vector3::ZERO, 4),
                                                       groundSquare("tz/Paving", Ogre::Vector3(4, 0, 0), 4)}));
    const std::vector<const TiXmlElement*> nodes =
        children(child(rootOf(doc), "library_visual_scenes/visual_scene"), "node");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(attribute(nodes[0], "id"), "node2");
    EXPECT_EQ(attribute(nodes[1], "id"), "node2-2");
    EXPECT_EQ(attribute(child(nodes[0], "instance_geometry"), "url"), "#node2Mesh0");
    EXPECT_EQ(attribute(child(nodes[1], "instance_geometry"), "url"), "#node2Mesh1");
    expectUniqueIds(doc.getDocument());
}

TEST_F(ColladaGeometryTest, IdsThatWouldStartWithADigitOrRepeatAreMadeValidAndUnique)
{
    ColladaDoc doc(inFolder("scene.dae"));
    doc.addMesh(buildMesh("3dMesh", {groundSquare("tz/Road", Ogre::Vector3::ZERO, 4)}));
    // Sub-mesh 11 of "a" and sub-mesh 1 of "a1" both ask for "a11".
    doc.addMesh(rawMesh("a", std::vector<RawSubMesh>(12, squareWith({0, 1, 2}))));
    // The nodes come to 1 + 12 + 2 = 15. "a" claims a0 to a11 first. Sub-mesh 0 of "a1" also asks
    // for a10, which collides with "a" in the same way, although only the a11 collision is checked
    // below.
    doc.addMesh(rawMesh("a1", std::vector<RawSubMesh>(2, squareWith({0, 1, 2}))));
    const TiXmlElement* root = rootOf(doc);
    // An id that would start with a digit gets a leading underscore.
    EXPECT_EQ(attribute(child(root, "library_geometries/geometry"), "id"), "_3dMesh0");
    const std::vector<const TiXmlElement*> nodes = children(child(root, "library_visual_scenes/visual_scene"), "node");
    ASSERT_EQ(nodes.size(), 15u);
    EXPECT_EQ(attribute(nodes[0], "id"), "_3dMesh0node");
    EXPECT_EQ(attribute(child(nodes[0], "instance_geometry"), "url"), "#_3dMesh0");
    // Node 12 is sub-mesh 11 of "a". It claimed a11 first, so it keeps the plain id.
    EXPECT_EQ(attribute(child(nodes[12], "instance_geometry"), "url"), "#a11");
    // The later claimant of a11 gets the "-2" suffix. Its node id and the ids of its sources are
    // built from the suffixed id.
    EXPECT_EQ(attribute(nodes[14], "id"), "a11-2node");
    EXPECT_EQ(attribute(child(nodes[14], "instance_geometry"), "url"), "#a11-2");
    EXPECT_NE(byId(root, "a11-2Pos"), nullptr);
    expectUniqueIds(doc.getDocument());
}

TEST_F(ColladaGeometryTest, ASubMeshOnSharedVerticesIsLeftOutWithALogLine)
{
    ColladaDoc doc(inFolder("scene.dae"));
    RawSubMesh shared = squareWith({0, 1, 2});
    shared.shared = true;
    shared.material = "tz/Road";
    // The capture is created before addMesh so that it sees the line written while the mesh is
    // added.
    LogCapture log;
    doc.addMesh(rawMesh("sharedMesh", {shared}));
    EXPECT_EQ(log.count("down with shared vertices", Ogre::LML_NORMAL), 1);
    const TiXmlElement* root = rootOf(doc);
    // Because the only sub-mesh is dropped, no geometry or node is written. Its tz/Road material
    // is not written either, so materials only appear when a geometry uses them.
    EXPECT_EQ(child(root, "library_geometries/geometry"), nullptr);
    EXPECT_EQ(child(root, "library_visual_scenes/visual_scene/node"), nullptr);
    EXPECT_EQ(child(root, "library_materials/material"), nullptr);
}

namespace
{
// One row of the parameterised sub-mesh test. written says whether a geometry and a node are
// expected. positions and indices are the expected array texts, each value followed by one space.
// normals and texCoords name the inputs expected after VERTEX; their defaults let rows that keep
// the full layout leave them out.
struct SubMeshCase
{
    const char* name;
    RawSubMesh subMesh;
    bool written;
    const char* positions;
    const char* indices;
    bool normals = true;
    bool texCoords = true;
};

// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const SubMeshCase& row, std::ostream* out)
{
    *out << row.name;
}

// Same data as the sixteen-bit row but with wide indices, so the index width must not change the
// written text.
SubMeshCase wide()
{
    SubMeshCase row{"ThirtyTwoBitIndices", squareWith({0, 1, 2, 0, 2, 3}), true, "0 0 0 1 0 0 1 0 1 0 0 1 ",
                    "0 1 2 0 2 3 "};
    row.subMesh.wideIndices = true;
    return row;
}

// Only indices 3 to 8 are read. The 9s outside that range would point past the four vertices, so
// reading them would break the expected output.
SubMeshCase indexRange()
{
    SubMeshCase row{"OnlyTheIndexRange", squareWith({9, 9, 9, 0, 1, 2, 0, 2, 3, 9}), true,
                    "0 0 0 1 0 0 1 0 1 0 0 1 ", "0 1 2 0 2 3 "};
    row.subMesh.indexStart = 3;
    row.subMesh.indexCount = 6;
    return row;
}

// The count asks for 9 indices but the buffer holds 4. Only the whole triangle 0 1 2 is written,
// and the trailing 0 is dropped because it is a partial triangle.
SubMeshCase rangeBeyondTheBuffer()
{
    SubMeshCase row{"RangeBeyondTheBuffer", squareWith({0, 1, 2, 0}), true, "0 0 0 1 0 0 1 0 1 0 0 1 ", "0 1 2 "};
    row.subMesh.indexCount = 9;
    return row;
}

// Starting at vertex 1 leaves three vertices, (1,0,0), (1,0,1) and (0,0,1), and indices 0 1 2
// count from that start.
SubMeshCase vertexStart()
{
    SubMeshCase row{"FromTheFirstVertex", squareWith({0, 1, 2}), true, "1 0 0 1 0 1 0 0 1 ", "0 1 2 "};
    row.subMesh.vertexStart = 1;
    return row;
}

SubMeshCase withoutNormals()
{
    // The positional false after the indices text sets the expected normals flag, and the vertex
    // data is then rebuilt with a stride of 5 to match.
    SubMeshCase row{"WithoutNormals", squareWith({0, 1, 2}), true, "0 0 0 1 0 0 1 0 1 0 0 1 ", "0 1 2 ", false};
    row.subMesh.vertices = unitSquare(false, true);
    row.subMesh.normals = false;
    return row;
}

SubMeshCase withoutTexCoords()
{
    SubMeshCase row{"WithoutTextureCoordinates", squareWith({0, 1, 2}), true, "0 0 0 1 0 0 1 0 1 0 0 1 ",
                    "0 1 2 ", true, false};
    // The vertex data is rebuilt with a stride of 6: a position and a normal, with no texture
    // coordinates.
    row.subMesh.vertices = unitSquare(true, false);
    row.subMesh.texCoords = false;
    return row;
}

SubMeshCase strip()
{
    SubMeshCase row{"NotATriangleList", squareWith({0, 1, 2, 3}), false, "", ""};
    // A triangle strip is not a triangle list, so nothing is written for it.
    row.subMesh.operation = Ogre::RenderOperation::OT_TRIANGLE_STRIP;
    return row;
}

SubMeshCase notFinite()
{
    // With a stride of 8, float 0 is vertex 0's x, and floats 8 and 10 are vertex 1's x and z. All
    // three are written as 0, so vertex 1 comes out as 0 0 0.
    SubMeshCase row{"NotFiniteValuesAsZero", squareWith({0, 1, 2}), true, "0 0 0 0 0 0 1 0 1 0 0 1 ", "0 1 2 "};
    row.subMesh.vertices[0] = std::numeric_limits<float>::quiet_NaN();
    row.subMesh.vertices[8] = std::numeric_limits<float>::infinity();
    row.subMesh.vertices[10] = -std::numeric_limits<float>::infinity();
    return row;
}

class ColladaSubMeshTest : public ColladaTest, public testing::WithParamInterface<SubMeshCase>
{
};
} // namespace

TEST_P(ColladaSubMeshTest, WritesTheWholeTrianglesOfTheIndexRangeAndWhatTheVerticesHold)
{
    const SubMeshCase& row = GetParam();
    ColladaDoc doc(inFolder("scene.dae"));
    doc.addMesh(rawMesh("rawMesh", {row.subMesh}));
    const TiXmlElement* root = rootOf(doc);
    const TiXmlElement* geometry = child(root, "library_geometries/geometry");
    const TiXmlElement* node = child(root, "library_visual_scenes/visual_scene/node");
    // The geometry and its node must be present or absent together, as the row says. The checks
    // after this need both of them.
    ASSERT_EQ(geometry != nullptr, row.written);
    ASSERT_EQ(node != nullptr, row.written);
    if (!row.written)
        return;

    const std::string positions = row.positions;
    // Each value is followed by one space and a vertex has three values. The offset row's 9 spaces
    // give 3 vertices, so the expected float count is 9.
    const size_t vertexCount = std::count(positions.begin(), positions.end(), ' ') / 3;
    const TiXmlElement* positionArray = child(geometry, "mesh/source/float_array");
    EXPECT_EQ(text(positionArray), row.positions);
    EXPECT_EQ(attribute(positionArray, "count"), std::to_string(3 * vertexCount));
    const std::string indices = row.indices;
    const TiXmlElement* triangles = child(geometry, "mesh/triangles");
    EXPECT_EQ(text(child(triangles, "p")), row.indices);
    // The triangle count is the number of index values divided by 3, so "0 1 2 0 2 3 " gives 2.
    EXPECT_EQ(attribute(triangles, "count"),
              std::to_string(std::count(indices.begin(), indices.end(), ' ') / 3));
    // These rows set no material, and the triangles then have no material attribute.
    EXPECT_EQ(triangles->Attribute("material"), nullptr);

    std::vector<std::string> semantics;
    for (const TiXmlElement* input : children(triangles, "input"))
        semantics.push_back(attribute(input, "semantic"));
    std::vector<std::string> expected{"VERTEX"};
    if (row.normals)
        expected.push_back("NORMAL");
    if (row.texCoords)
        expected.push_back("TEXCOORD");
    EXPECT_EQ(semantics, expected);
    // Each input has its own source: the positions behind VERTEX, plus one source each for normals
    // and texture coordinates when present.
    EXPECT_EQ(children(child(geometry, "mesh"), "source").size(), expected.size());
}

// In the rows written inline, trailing indices that do not make a whole triangle are dropped. A
// triangle with any corner past the four vertices is dropped on its own, so 0 1 7 goes and 0 2 3
// stays, while all four positions are still written. A sub-mesh left with no whole triangle in
// range gets no geometry and no node. Each test is named by its row's name.
INSTANTIATE_TEST_SUITE_P(
    SubMeshes, ColladaSubMeshTest,
    testing::Values(
        SubMeshCase{"SixteenBitIndices", squareWith({0, 1, 2, 0, 2, 3}), true, "0 0 0 1 0 0 1 0 1 0 0 1 ",
                    "0 1 2 0 2 3 "},
        wide(), indexRange(), rangeBeyondTheBuffer(), vertexStart(), withoutNormals(), withoutTexCoords(),
        SubMeshCase{"PartTriangleLeftOut", squareWith({0, 1, 2, 0, 2}), true, "0 0 0 1 0 0 1 0 1 0 0 1 ",
                    "0 1 2 "},
        SubMeshCase{"CornerBeyondTheVertices", squareWith({0, 1, 7, 0, 2, 3}), true,
                    "0 0 0 1 0 0 1 0 1 0 0 1 ", "0 2 3 "},
        SubMeshCase{"NoWholeTriangle", squareWith({0, 1}), false, "", ""},
        SubMeshCase{"EveryTriangleBeyond", squareWith({4, 5, 6}), false, "", ""}, strip(), notFinite()),
    [](const testing::TestParamInfo<SubMeshCase>& info) { return std::string(info.param.name); });
