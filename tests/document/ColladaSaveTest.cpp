// Saving an export: the file, the texture copies beside it, what a failed
// save leaves, and what COLLADA readers make of the file.

#include "document/ColladaDoc.h"

#include "ColladaTestSupport.h"
#include "support/LogCapture.h"
#include "support/PermissionChecks.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace collada_test;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace
{
// Source folder of the exported textures, relative to the working directory like the locations
// added in ColladaTest::SetUpTestSuite; tests compare each copy byte for byte with the file here.
const fs::path mediaTextures = "./Media/materials/textures";

/// Every file below folder whose name ends in ".tmp".
std::vector<std::string> leftovers(const fs::path& folder)
{
    // The walk is recursive, so a .tmp in the texture folder counts too; tests expect an empty
    // result after every save, whether it succeeded or failed.
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            found.push_back(entry.path().string());
    return found;
}

// A copy written to a new file and renamed over road.jpg would change its inode even with
// identical bytes, so comparing inodes tells a rewrite from no write; status starts zeroed, so a
// failed stat yields 0.
ino_t inodeOf(const fs::path& path)
{
    struct stat status{};
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

// Only a failing run that reports its own packages missing skips the test; any other non-zero exit
// fails it with the checker's full output attached.
void expectValidCollada(const std::string& path)
{
    const CheckResult check = checkDae(path);
    if (check.toolMissing)
        GTEST_SKIP() << "the COLLADA checker's packages are missing: " << check.output;
    EXPECT_TRUE(check.passed) << check.output;
}

class ColladaSaveTest : public ColladaTest
{
protected:
    /// A document of one road and one wall, exported to path.
    std::unique_ptr<ColladaDoc> roadAndWall(const std::string& path)
    {
        // Both materials draw textures, so saving this document copies road.jpg and facade1.jpg
        // into the texture folder, as the first test checks.
        auto doc = std::make_unique<ColladaDoc>(path);
        doc->addMesh(mesh("road1Mesh", "tz/Road"));
        doc->addMesh(mesh("cell1Buildings", "tz/Building1WRelief"));
        return doc;
    }

    // Reuses a mesh already registered under name, so calling roadAndWall twice in one test, as
    // SavingAgainReplacesTheFileAndEveryTextureCopy does, never builds a second mesh of the same
    // name; a new one is a 4-unit ground square at the origin.
    Ogre::MeshPtr mesh(const std::string& name, const std::string& material)
    {
        Ogre::MeshPtr existing = Ogre::MeshManager::getSingleton().getByName(name, "General");
        return existing ? existing : buildMesh(name, {groundSquare(material, Ogre::Vector3::ZERO, 4)});
    }
};
} // namespace

TEST_F(ColladaSaveTest, WritesTheFileAndCopiesItsTexturesIntoTheFolderBesideIt)
{
    // The MissingFolder failure case shows that save does not create a missing folder, so the
    // subfolder is made here first.
    fs::create_directory(folder / "out");
    // The space checks how the texture folder is named: "my city.dae" gets "my_city_textures"
    // beside it.
    const std::string path = inFolder("out/my city.dae");
    ASSERT_TRUE(roadAndWall(path)->save());

    EXPECT_THAT(entries(folder / "out"), ElementsAre("my city.dae", "my_city_textures"));
    EXPECT_THAT(entries(folder / "out/my_city_textures"), ElementsAre("facade1.jpg", "road.jpg"));
    for (const char* texture : {"facade1.jpg", "road.jpg"})
        EXPECT_EQ(readFile(folder / "out/my_city_textures" / texture), readFile(mediaTextures / texture))
            << texture;

    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(path));
    // The image id is the texture's file name with '.' turned to '_' plus "-img", and init_from
    // points at the copy relative to the document rather than at the media folder.
    EXPECT_EQ(text(child(byId(saved.RootElement(), "road_jpg-img"), "init_from")), "./my_city_textures/road.jpg");
    EXPECT_THAT(readFile(path), testing::StartsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<COLLADA "));
    expectValidCollada(path);
}

// Each line of materialImages is reader, material id and image path; the id is the material name
// with '/' turned to '_', and lines are sorted, so assimp's precede pycollada's.
TEST_F(ColladaSaveTest, OtherReadersFindTheImageOfEveryTexturedMaterial)
{
    const std::string path = inFolder("scene.dae");
    ASSERT_TRUE(roadAndWall(path)->save());
    const CheckResult check = checkDae(path);
    if (check.toolMissing)
        GTEST_SKIP() << "the COLLADA checker's packages are missing: " << check.output;
    EXPECT_TRUE(check.passed) << check.output;
    EXPECT_THAT(materialImages(path),
                ElementsAre("assimp tz_Building1WRelief-material ./scene_textures/facade1.jpg",
                            "assimp tz_Road-material ./scene_textures/road.jpg",
                            "pycollada tz_Building1WRelief-material ./scene_textures/facade1.jpg",
                            "pycollada tz_Road-material ./scene_textures/road.jpg"));
}

TEST_F(ColladaSaveTest, SavingAgainReplacesTheFileAndEveryTextureCopy)
{
    const std::string path = inFolder("scene.dae");
    ASSERT_TRUE(roadAndWall(path)->save());
    // Both the copy and the document are overwritten with other content, so the second save must
    // rewrite each rather than keep files that already exist.
    writeFile(folder / "scene_textures/road.jpg", "stale copy");
    writeFile(path, "stale document");

    ASSERT_TRUE(roadAndWall(path)->save());
    EXPECT_EQ(readFile(folder / "scene_textures/road.jpg"), readFile(mediaTextures / "road.jpg"));
    EXPECT_THAT(readFile(path), testing::HasSubstr("<COLLADA"));
    EXPECT_THAT(entries(folder), ElementsAre("scene.dae", "scene_textures"));
    EXPECT_THAT(leftovers(folder), testing::IsEmpty());
}

TEST_F(ColladaSaveTest, ATextureAlreadyInPlaceIsLeftAlone)
{
    // The texture folder is the media's own: every copy would be its own source.
    fs::create_directory_symlink(fs::absolute(mediaTextures), folder / "scene_textures");
    // Taken before the save: it must neither rewrite road.jpg onto itself nor leave any new file
    // in the media folder.
    const std::vector<std::string> before = entries(mediaTextures);
    const ino_t road = inodeOf(mediaTextures / "road.jpg");

    ASSERT_TRUE(roadAndWall(inFolder("scene.dae"))->save());
    EXPECT_EQ(inodeOf(mediaTextures / "road.jpg"), road);
    EXPECT_EQ(entries(mediaTextures), before);
}

namespace
{
/// What stands where a texture's copy goes before the export, and what the
/// export must leave of it.
struct StandingCase
{
    // Printed as the parameter by PrintTo and used as the test name's suffix by the name generator
    // of INSTANTIATE_TEST_SUITE_P.
    const char* name;
    /// Puts it in place of scene_textures/road.jpg beside the open document
    /// g.vrx in the test's folder.
    std::function<void(const fs::path& copy)> prepare;
};

void PrintTo(const StandingCase& row, std::ostream* out)
{
    *out << row.name;
}

class ColladaSaveStandingCopyTest : public ColladaSaveTest, public testing::WithParamInterface<StandingCase>
{
};
} // namespace

TEST_P(ColladaSaveStandingCopyTest, IsRemovedThenCopiedAndNothingElseChanges)
{
    // Two cases make the copy a link to g.vrx, so writing the texture through the link instead of
    // replacing it would change this text.
    const std::string document = "<WorldDocument>the open document</WorldDocument>";
    writeFile(folder / "g.vrx", document);
    fs::create_directory(folder / "scene_textures");
    const fs::path copy = folder / "scene_textures/road.jpg";
    {
        // The block ends PermissionChecks right after the save, so the reads that follow run
        // without it.
        PermissionChecks checked;
        GetParam().prepare(copy);
        ASSERT_TRUE(roadAndWall(inFolder("scene.dae"))->save());
    }
    EXPECT_EQ(readFile(folder / "g.vrx"), document);
    // symlink_status looks at the entry itself, so a link left in place fails here even when its
    // target is a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
    EXPECT_EQ(readFile(copy), readFile(mediaTextures / "road.jpg"));
    // Nothing may appear beside the document, such as gone.jpg created by writing through the
    // dangling link.
    EXPECT_THAT(entries(folder), ElementsAre("g.vrx", "scene.dae", "scene_textures"));
    EXPECT_THAT(leftovers(folder), testing::IsEmpty());
}

// ReadOnlyEarlierCopy can only be replaced by removing it, since its permissions forbid writing;
// HardLinkToTheOpenDocument shares g.vrx's inode, so writing into it in place would change the
// open document.
INSTANTIATE_TEST_SUITE_P(
    Standing, ColladaSaveStandingCopyTest,
    testing::Values(StandingCase{"LinkToTheOpenDocument",
                                 [](const fs::path& copy) { fs::create_symlink("../g.vrx", copy); }},
                    StandingCase{"DanglingLink",
                                 [](const fs::path& copy) { fs::create_symlink("../gone.jpg", copy); }},
                    StandingCase{"ReadOnlyEarlierCopy",
                                 [](const fs::path& copy) {
                                     writeFile(copy, "earlier copy");
                                     fs::permissions(copy, fs::perms::owner_read);
                                 }},
                    StandingCase{"HardLinkToTheOpenDocument",
                                 [](const fs::path& copy) { fs::create_hard_link(copy.parent_path().parent_path() / "g.vrx", copy); }}),
    [](const testing::TestParamInfo<StandingCase>& info) { return std::string(info.param.name); });

// A folder at a texture's path is kept: save reports false, logs the path with the reason, and no
// scene.dae is written.
TEST_F(ColladaSaveTest, AFolderWhereATextureGoesIsRefusedWithItsName)
{
    fs::create_directories(folder / "scene_textures/road.jpg");
    LogCapture log;
    EXPECT_FALSE(roadAndWall(inFolder("scene.dae"))->save());
    EXPECT_TRUE(log.contains("scene_textures/road.jpg: is a folder, so it is not replaced by the texture"));
    EXPECT_TRUE(fs::is_directory(folder / "scene_textures/road.jpg"));
    EXPECT_FALSE(fs::exists(folder / "scene.dae"));
}

namespace
{
struct FailureCase
{
    const char* name;
    // Document file name, relative to the test's folder.
    const char* file;
    /// Prepares the test's folder; false when the failure could not be made.
    std::function<bool(const fs::path&)> prepare;
    bool oldFile; // a previous file stands at the path
    // Material of the one exported mesh; only MissingTexture names one whose texture file does not
    // exist.
    const char* material = "tz/Road";
};

void PrintTo(const FailureCase& row, std::ostream* out)
{
    *out << row.name;
}

// Preparation for rows whose failure lies in the file name or the material alone.
bool nothing(const fs::path&)
{
    return true;
}

// Derives from ColladaTest, not ColladaSaveTest, since each row builds its own one-mesh document.
class ColladaSaveFailureTest : public ColladaTest, public testing::WithParamInterface<FailureCase>
{
};
} // namespace

TEST_P(ColladaSaveFailureTest, ReportsFalseAndKeepsThePreviousFile)
{
    const FailureCase& row = GetParam();
    // Made for every row, but only MissingTexture exports a mesh with this material; its one
    // texture unit names a file that does not exist.
    Ogre::TextureUnitState* unit =
        createMaterial("test/MissingTexture")->getTechniques().front()->createPass()->createTextureUnitState(
            "no-such-texture.png");
    unit->setName("DiffuseMap");
    const std::string path = inFolder(row.file);
    // Written before prepare, so ReadOnlyFile can take its write permission away.
    if (row.oldFile)
        writeFile(path, "previous document");
    // Root too meets the folder's permissions.
    PermissionChecks checked;
    // UnwritableFolder returns false when the folder still accepts new files after losing write
    // permission, and the row then stops here instead of testing nothing.
    ASSERT_TRUE(row.prepare(folder)) << "the failure could not be made";

    ColladaDoc doc(path);
    doc.addMesh(buildMesh("road1Mesh", {groundSquare(row.material, Ogre::Vector3::ZERO, 4)}));
    EXPECT_FALSE(doc.save());
    // Restores the write permission that UnwritableFolder took before the checks run.
    fs::permissions(folder, fs::perms::owner_all);
    if (row.oldFile)
    {
        EXPECT_EQ(readFile(path), "previous document");
    }
    EXPECT_THAT(leftovers(folder), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ColladaSaveFailureTest,
    testing::Values(
        FailureCase{"MissingTexture", "scene.dae", nothing, true, "test/MissingTexture"},
        FailureCase{"TextureFolderIsAFile", "scene.dae",
                    [](const fs::path& folder) {
                        writeFile(folder / "scene_textures", "a file");
                        return true;
                    },
                    true},
        FailureCase{"UnwritableFolder", "scene.dae",
                    [](const fs::path& folder) {
                        fs::create_directory(folder / "scene_textures");
                        // Read and execute only, so no new entry, the document included, can be
                        // created directly in folder.
                        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                        return !PermissionChecks::acceptsNewFiles(folder);
                    },
                    true},
        FailureCase{"PathIsAFolder", "scene.dae",
                    [](const fs::path& folder) {
                        // A folder stands where the document goes; oldFile is false, so only the
                        // result and the .tmp check apply.
                        fs::create_directory(folder / "scene.dae");
                        return true;
                    },
                    false},
        FailureCase{"MissingFolder", "missing/scene.dae", nothing, false},
        FailureCase{"ReadOnlyFile", "scene.dae",
                    [](const fs::path& folder) {
                        // The folder stays writable, yet save must fail and the previous file keep
                        // its text.
                        fs::permissions(folder / "scene.dae", fs::perms::owner_read);
                        return true;
                    },
                    true},
        FailureCase{"PathIsAFifo", "scene.dae",
                    [](const fs::path& folder) { return ::mkfifo((folder / "scene.dae").c_str(), 0666) == 0; },
                    false},
        FailureCase{"EmptyBaseName", ".dae", nothing, true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ColladaSaveTest, AWholeSceneIsReadByCommonColladaReaders)
{
    const std::string path = inFolder("city.dae");
    ColladaDoc doc(path);
    Ogre::Camera* camera = sceneManager->createCamera("PlayerCam");
    // In Ogre a far clip distance of 0 means an infinite far plane; the nan and inf searches below
    // check that it is not written as a non-finite number.
    camera->setFarClipDistance(0);
    Ogre::SceneNode* cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode("cameraNode");
    cameraNode->attachObject(camera);
    cameraNode->setOrientation(Ogre::Quaternion(0.631968f, -0.163438f, -0.733434f, -0.189679f));
    doc.addCamera(camera, cameraNode);
    Ogre::Light* sun = sceneManager->createLight("SunLight");
    sun->setDiffuseColour(Ogre::ColourValue(0.91f, 0.91f, 0.85f));
    doc.addLight(sun);

    // Two instances of node.mesh under their own nodes, at x = 100 and 200, both with y = 12 and z
    // = 50.
    for (int i = 1; i <= 2; ++i)
    {
        Ogre::SceneNode* junction = sceneManager->getRootSceneNode()->createChildSceneNode("node" + std::to_string(i));
        junction->setPosition(100.0f * i, 12, 50);
        doc.addSceneNodeMesh(junction, Ogre::MeshManager::getSingleton().load("node.mesh", "General"));
    }
    doc.addMesh(buildMesh("road1Mesh", {groundSquare("tz/Road", Ogre::Vector3(0, 1, 0), 8)}));
    doc.addMesh(buildMesh("road2Mesh", {groundSquare("tz/Hilite/RedRoad", Ogre::Vector3(8, 1, 0), 8)}));
    std::vector<Piece> buildings{groundSquare("tz/Paving", Ogre::Vector3(0, 0, 8), 8),
                                 groundSquare("tz/RoadJunction", Ogre::Vector3(8, 0, 8), 8)};
    // Each wall's x is 8 times the number of squares already in buildings, so after the two above
    // the walls sit at x = 16, 24, 32, 40 and 48, all at z = 16.
    for (const char* wall : {"tz/Building1WRelief", "tz/Building2WRelief", "tz/Building3WRelief",
                             "tz/Building4WRelief", "tz/Building5WNormalMap"})
        buildings.push_back(groundSquare(wall, Ogre::Vector3(float(buildings.size()) * 8, 0, 16), 8));
    doc.addMesh(buildMesh("cell1Buildings", buildings));
    doc.addMesh(buildMesh("3rdMesh", {groundSquare("tz/Road", Ogre::Vector3(0, 0, 32), 8)}));
    ASSERT_TRUE(doc.save());

    const std::string written = readFile(path);
    // The whole text is searched, so "nan" or "inf" anywhere, even inside a name, fails the test.
    EXPECT_EQ(written.find("nan"), std::string::npos);
    EXPECT_EQ(written.find("inf"), std::string::npos);
    // Eight distinct files; road.jpg, used by road1Mesh and 3rdMesh, appears once.
    EXPECT_THAT(entries(folder / "city_textures"),
                ElementsAre("facade1.jpg", "facade2.jpg", "facade3.jpg", "facade4.jpg", "facade5.jpg",
                            "junction.jpg", "paving.jpg", "road.jpg"));
    expectValidCollada(path);
}

namespace
{
/// Every instance_geometry below node, in document order.
void collectInstances(const TiXmlNode* node, std::vector<const TiXmlElement*>& found)
{
    // Recursion reaches instances in nested nodes at any depth; node itself is not examined.
    for (const TiXmlElement* element = node->FirstChildElement(); element; element = element->NextSiblingElement())
    {
        if (element->ValueStr() == "instance_geometry")
            found.push_back(element);
        collectInstances(element, found);
    }
}

/// The instance_material of instance whose symbol is symbol; null when none.
const TiXmlElement* bindingOf(const TiXmlElement* instance, const std::string& symbol)
{
    // children returns nothing for a null parent, so an instance without bind_material yields
    // null.
    for (const TiXmlElement* binding : children(child(instance, "bind_material/technique_common"), "instance_material"))
        if (attribute(binding, "symbol") == symbol)
            return binding;
    return nullptr;
}

/// Checks that every material symbol of the triangles of every instanced
/// geometry is bound to the written material of that id, with its texture
/// channel fed from the texture coordinates when its effect draws a texture;
/// returns the ids of the materials bound.
std::set<std::string> expectEverySymbolBound(const TiXmlElement* root)
{
    std::set<std::string> bound;
    std::vector<const TiXmlElement*> instances;
    collectInstances(child(root, "library_visual_scenes"), instances);
    for (const TiXmlElement* instance : instances)
    {
        const std::string url = attribute(instance, "url");
        SCOPED_TRACE(url);
        // The url's leading '#' is dropped to find the geometry; each triangles group of its mesh
        // names one material symbol.
        for (const TiXmlElement* triangles : children(child(byId(root, url.substr(1)), "mesh"), "triangles"))
        {
            const std::string symbol = attribute(triangles, "material");
            const TiXmlElement* binding = bindingOf(instance, symbol);
            const TiXmlElement* material = byId(child(root, "library_materials"), symbol);
            // A group with no symbol, or naming a material absent from library_materials, must
            // have no binding at all.
            if (symbol.empty() || !material)
            {
                EXPECT_EQ(binding, nullptr) << "a symbol bound to no written material: " << symbol;
                continue;
            }
            if (!binding)
            {
                ADD_FAILURE() << "the symbol " << symbol << " is not bound";
                continue;
            }
            EXPECT_EQ(attribute(binding, "target"), "#" + symbol);
            bound.insert(symbol);
            const std::string effect = attribute(child(material, "instance_effect"), "url").substr(1);
            // Only a texture in the common profile's phong diffuse counts; a material drawing a
            // colour there must have no bind_vertex_input.
            const TiXmlElement* texture = child(byId(root, effect), "profile_COMMON/technique/phong/diffuse/texture");
            const TiXmlElement* input = child(binding, "bind_vertex_input");
            if (!texture)
            {
                EXPECT_EQ(input, nullptr) << symbol;
                continue;
            }
            EXPECT_NE(input, nullptr) << symbol;
            // The texture's texcoord name must be the bound semantic, fed from TEXCOORD set 0, the
            // first texture coordinates.
            EXPECT_EQ(attribute(input, "semantic"), attribute(texture, "texcoord"));
            EXPECT_EQ(attribute(input, "input_semantic"), "TEXCOORD");
            EXPECT_EQ(attribute(input, "input_set"), "0");
        }
    }
    // A std::set, so ids come back sorted and without duplicates whatever order the instances had.
    return bound;
}
} // namespace

TEST_F(ColladaSaveTest, EveryInstanceBindsTheMaterialOfItsTrianglesAndReadersStillFindTheImages)
{
    // The mesh is built while test/Removed exists, then the material is removed from the engine,
    // so the export meets a submesh naming a material it can no longer find.
    createMaterial("test/Removed")->getTechniques().front()->createPass();
    Ogre::MeshPtr removed = buildMesh("road9Mesh", {groundSquare("test/Removed", Ogre::Vector3::ZERO, 4)});
    Ogre::MaterialManager::getSingleton().remove("test/Removed", "General");
    // Given no material name, so rawMesh sets none; its indices make one triangle.
    RawSubMesh plain;
    plain.vertices = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1};
    plain.indices = {0, 1, 2};

    const std::string path = inFolder("city.dae");
    ColladaDoc doc(path);
    Ogre::SceneNode* junction = sceneManager->getRootSceneNode()->createChildSceneNode("node1");
    doc.addSceneNodeMesh(junction, Ogre::MeshManager::getSingleton().load("node.mesh", "General"));
    doc.addMesh(buildMesh("road1Mesh", {groundSquare("tz/Road", Ogre::Vector3::ZERO, 8)}));
    doc.addMesh(buildMesh("road2Mesh", {groundSquare("tz/Road", Ogre::Vector3(8, 0, 0), 8)}));
    doc.addMesh(buildMesh("cell1Buildings", {groundSquare("tz/Building1WRelief", Ogre::Vector3(0, 0, 8), 8),
                                             groundSquare("tz/Paving", Ogre::Vector3(8, 0, 8), 8)}));
    doc.addMesh(removed);
    doc.addMesh(rawMesh("plainMesh", {plain}));

    // The junction's material draws a colour, the others a texture; the
    // material the engine no longer knows is not written, nor bound.
    EXPECT_THAT(expectEverySymbolBound(doc.getDocument().RootElement()),
                ElementsAre("tz_Building1WRelief-material", "tz_Default-material", "tz_Paving-material",
                            "tz_Road-material"));
    ASSERT_TRUE(doc.save());
    expectValidCollada(path);
    // tz_Default-material draws a colour, so it has no image line; only the three textured
    // materials appear.
    EXPECT_THAT(materialImages(path),
                ElementsAre("assimp tz_Building1WRelief-material ./city_textures/facade1.jpg",
                            "assimp tz_Paving-material ./city_textures/paving.jpg",
                            "assimp tz_Road-material ./city_textures/road.jpg",
                            "pycollada tz_Building1WRelief-material ./city_textures/facade1.jpg",
                            "pycollada tz_Paving-material ./city_textures/paving.jpg",
                            "pycollada tz_Road-material ./city_textures/road.jpg"));
}
