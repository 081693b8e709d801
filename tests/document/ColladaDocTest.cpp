// The COLLADA document: skeleton, paths, camera, light and the nodes that
// place them.

#include "document/ColladaDoc.h"

#include "ColladaTestSupport.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

#include <ctime>
#include <iomanip>
#include <regex>
#include <sstream>

using namespace collada_test;
using testing::ElementsAre;

namespace
{
/// The time written as "%Y-%m-%dT%H:%M:%SZ", read back as UTC.
std::time_t parseUtc(const std::string& text)
{
    // Zero-initialised so the fields get_time leaves unset stay zero; timegm reads the fields as
    // UTC, where mktime would apply the local zone.
    std::tm utc{};
    std::istringstream(text) >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%SZ");
    return timegm(&utc);
}

// Adds to the shared COLLADA fixture a camera and a light set up like the view's, and remembers
// the camera's node for addCamera.
class ColladaDocTest : public ColladaTest
{
protected:
    /// The view's camera on its node, as the 3D view sets them up.
    Ogre::Camera* addPlayerCamera(Ogre::Real farDistance)
    {
        // The values print back exactly: 45, 1.25 and 0.5 need no rounding, so the text checks can
        // compare strings.
        Ogre::Camera* camera = sceneManager->createCamera("PlayerCam");
        camera->setFOVy(Ogre::Degree(45));
        camera->setAspectRatio(1.25f);
        camera->setNearClipDistance(0.5f);
        camera->setFarClipDistance(farDistance);
        // The scene node carries the outer translate, 100 24 200; the camera's own position and
        // orientation end up in a second, inner node.
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("cameraNode");
        node->setPosition(100, 24, 200);
        node->attachObject(camera);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // Camera-local transform, set through the deprecated calls with the warning silenced; the
        // tests expect it back as 0 0 1000 and a 90 degree turn about Y.
        camera->setPosition(0, 0, 1000);
        camera->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
#pragma GCC diagnostic pop
        cameraNode = node;
        return camera;
    }

    // A spotlight, so that the point element written for it shows the light type is not carried
    // over.
    Ogre::Light* addSun()
    {
        Ogre::Light* light = sceneManager->createLight("SunLight");
        light->setType(Ogre::Light::LT_SPOTLIGHT);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // Set on the light itself, not on a node; the export reads it back as the light node's
        // translate.
        light->setPosition(0, 24000, 20000);
#pragma GCC diagnostic pop
        light->setDiffuseColour(Ogre::ColourValue(0.91f, 0.91f, 0.85f));
        return light;
    }

    Ogre::SceneNode* cameraNode = nullptr;
};
} // namespace

// Before anything is added, the document already has its declaration, the versioned root, all nine
// top-level children in fixed order, and the one visual scene that scene points to.
TEST_F(ColladaDocTest, BuildsTheSkeletonWithEveryLibraryInMemory)
{
    ColladaDoc doc(inFolder("scene.dae"));
    const TiXmlDocument& xml = doc.getDocument();
    const TiXmlDeclaration* declaration = xml.FirstChild()->ToDeclaration();
    ASSERT_NE(declaration, nullptr);
    EXPECT_STREQ(declaration->Version(), "1.0");
    EXPECT_STREQ(declaration->Encoding(), "utf-8");
    // An empty Standalone means the declaration carries no standalone attribute.
    EXPECT_STREQ(declaration->Standalone(), "");

    const TiXmlElement* root = xml.RootElement();
    EXPECT_EQ(root->ValueStr(), "COLLADA");
    EXPECT_EQ(attribute(root, "xmlns"), "http://www.collada.org/2005/11/COLLADASchema");
    EXPECT_EQ(attribute(root, "version"), "1.4.1");
    EXPECT_THAT(childNames(root),
                ElementsAre("asset", "library_cameras", "library_effects", "library_images", "library_lights",
                            "library_materials", "library_geometries", "library_visual_scenes", "scene"));
    const TiXmlElement* visualScene = child(root, "library_visual_scenes/visual_scene");
    EXPECT_EQ(attribute(visualScene, "id"), "Scene0");
    // The visual scene gets an id but no name attribute.
    EXPECT_EQ(visualScene->Attribute("name"), nullptr);
    EXPECT_EQ(attribute(child(root, "scene/instance_visual_scene"), "url"), "#Scene0");
}

// Construction is bracketed by two clock readings, so the created stamp must fall between them
// whatever the machine's time zone.
TEST_F(ColladaDocTest, AssetNamesTheProgramTheUtcTimeAndTheUpAxis)
{
    const std::time_t before = std::time(nullptr);
    ColladaDoc doc(inFolder("scene.dae"));
    const std::time_t after = std::time(nullptr);
    const TiXmlElement* asset = child(doc.getDocument().RootElement(), "asset");
    EXPECT_THAT(childNames(asset), ElementsAre("contributor", "created", "modified", "up_axis"));
    const TiXmlElement* contributor = child(asset, "contributor");
    EXPECT_THAT(childNames(contributor), ElementsAre("author", "authoring_tool", "comments"));
    // All three contributor lines name the same program; the author line also names the exporter.
    for (const TiXmlElement* line : {child(contributor, "author"), child(contributor, "authoring_tool"),
                                     child(contributor, "comments")})
        EXPECT_THAT(text(line), testing::HasSubstr("Vellumar"));
    EXPECT_THAT(text(child(contributor, "author")), testing::HasSubstr("Collada exporter"));

    const std::string created = text(child(asset, "created"));
    // A new document's modified stamp equals its created stamp.
    EXPECT_EQ(text(child(asset, "modified")), created);
    // Second precision with a literal Z, the exact form parseUtc reads.
    EXPECT_TRUE(std::regex_match(created, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << created;
    EXPECT_GE(parseUtc(created), before);
    EXPECT_LE(parseUtc(created), after);
    EXPECT_EQ(text(child(asset, "up_axis")), "Y_UP");
}

// One row of the path table: the document path, the base name and directory it must split into,
// and the URI the road texture's image gets.
struct PathCase
{
    const char* name;
    const char* path;
    const char* baseName;
    const char* directory;
    const char* imageUri; // of the road texture
};

// Lets gtest print a failing row by its path instead of as raw bytes.
void PrintTo(const PathCase& row, std::ostream* out)
{
    *out << row.path;
}

class ColladaPathTest : public ColladaTest, public testing::WithParamInterface<PathCase>
{
};

// Adding one mesh with the tz/Road material creates an image element, whose init_from shows the
// texture folder derived from the base name.
TEST_P(ColladaPathTest, SplitsThePathAndNamesTheTextureFolder)
{
    const PathCase& row = GetParam();
    SCOPED_TRACE(row.path);
    ColladaDoc doc(row.path);
    EXPECT_EQ(doc.getBaseName(), row.baseName);
    EXPECT_EQ(doc.getDirectory(), row.directory);
    doc.addMesh(buildMesh("road1Mesh", {groundSquare("tz/Road", Ogre::Vector3::ZERO, 8)}));
    EXPECT_EQ(text(child(doc.getDocument().RootElement(), "library_images/image/init_from")), row.imageUri);
}

// The rows trace the rule: the base name ends at the last dot after the last slash (x.y.dae gives
// x.y, a.b/scene stays scene), spaces become underscores only in the folder name, # and % are
// percent-escaped in the URI, and out/.dae gives an empty base name and _textures; the closing
// lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Paths, ColladaPathTest,
    testing::Values(
        PathCase{"SpacesBecomeUnderscores", "out/my city.dae", "my city", "out/", "./my_city_textures/road.jpg"},
        PathCase{"NoFolderNoExtension", "scene", "scene", "", "./scene_textures/road.jpg"},
        PathCase{"DotInTheFolder", "a.b/scene", "scene", "a.b/", "./scene_textures/road.jpg"},
        PathCase{"LastDotEndsTheBaseName", "/tmp/x.y.dae", "x.y", "/tmp/", "./x.y_textures/road.jpg"},
        PathCase{"UriCharactersEscaped", "out/a#b%c.dae", "a#b%c", "out/", "./a%23b%25c_textures/road.jpg"},
        PathCase{"EmptyBaseName", "out/.dae", "", "out/", "./_textures/road.jpg"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// The camera is written once in library_cameras and placed by two nested nodes: the scene node's
// transform outside, the camera's own inside.
TEST_F(ColladaDocTest, WritesTheCameraAndItsTwoNodes)
{
    ColladaDoc doc(inFolder("scene.dae"));
    Ogre::Camera* camera = addPlayerCamera(5000);
    doc.addCamera(camera, cameraNode);
    const TiXmlElement* root = doc.getDocument().RootElement();

    const TiXmlElement* element = child(root, "library_cameras/camera");
    EXPECT_EQ(attribute(element, "id"), "PlayerCam-obj");
    EXPECT_EQ(attribute(element, "name"), "PlayerCam");
    const TiXmlElement* perspective = child(element, "optics/technique_common/perspective");
    // The perspective values come straight from the camera: the 45 of setFOVy, the 1.25 aspect,
    // the 0.5 near and the 5000 far distance.
    EXPECT_THAT(childNames(perspective), ElementsAre("yfov", "aspect_ratio", "znear", "zfar"));
    EXPECT_EQ(text(child(perspective, "yfov")), "45");
    EXPECT_EQ(text(child(perspective, "aspect_ratio")), "1.25");
    EXPECT_EQ(text(child(perspective, "znear")), "0.5");
    EXPECT_EQ(text(child(perspective, "zfar")), "5000");

    const TiXmlElement* node = child(root, "library_visual_scenes/visual_scene/node");
    EXPECT_EQ(attribute(node, "id"), "cameraNode");
    EXPECT_EQ(attribute(node, "type"), "NODE");
    EXPECT_EQ(node->Attribute("name"), nullptr);
    // The scene node keeps its engine name as its id and gets no name attribute.
    EXPECT_THAT(childNames(node), ElementsAre("translate", "rotate", "node"));
    EXPECT_EQ(text(child(node, "translate")), "100 24 200");
    // An identity orientation is written as axis 1 0 0 with angle 0.
    EXPECT_EQ(text(child(node, "rotate")), "1 0 0 0");
    const TiXmlElement* inner = child(node, "node");
    // The inner node is named after the camera, not after the scene node.
    EXPECT_EQ(attribute(inner, "id"), "PlayerCamNode2");
    EXPECT_THAT(childNames(inner), ElementsAre("translate", "rotate", "instance_camera"));
    EXPECT_EQ(text(child(inner, "translate")), "0 0 1000");
    // The 90 degree turn about Y becomes axis 0 1 0 and angle 90.
    EXPECT_EQ(text(child(inner, "rotate")), "0 1 0 90");
    EXPECT_EQ(attribute(child(inner, "instance_camera"), "url"), "#PlayerCam-obj");
}

// A far distance of 0 gives the engine camera an infinite far plane; the document writes 10000 in
// its place.
TEST_F(ColladaDocTest, AnInfiniteFarDistanceIsWrittenAsTenThousand)
{
    ColladaDoc doc(inFolder("scene.dae"));
    Ogre::Camera* camera = addPlayerCamera(0);
    doc.addCamera(camera, cameraNode);
    EXPECT_EQ(text(child(doc.getDocument().RootElement(),
                         "library_cameras/camera/optics/technique_common/perspective/zfar")),
              "10000");
}

// The spotlight is written as a point light with only its diffuse colour, and its position moves
// to a node of its own.
TEST_F(ColladaDocTest, WritesEveryLightAsAPointLightOfItsDiffuseColour)
{
    ColladaDoc doc(inFolder("scene.dae"));
    doc.addLight(addSun());
    const TiXmlElement* root = doc.getDocument().RootElement();
    const TiXmlElement* light = child(root, "library_lights/light");
    EXPECT_EQ(attribute(light, "id"), "SunLight-obj");
    EXPECT_EQ(attribute(light, "name"), "SunLight");
    EXPECT_EQ(text(child(light, "technique_common/point/color")), "0.91 0.91 0.85");

    const TiXmlElement* node = child(root, "library_visual_scenes/visual_scene/node");
    // The light's node id adds -node to the light's -obj id.
    EXPECT_EQ(attribute(node, "id"), "SunLight-obj-node");
    EXPECT_THAT(childNames(node), ElementsAre("translate", "rotate", "instance_light"));
    EXPECT_EQ(text(child(node, "translate")), "0 24000 20000");
    EXPECT_EQ(text(child(node, "rotate")), "1 0 0 0");
    EXPECT_EQ(attribute(child(node, "instance_light"), "url"), "#SunLight-obj");
}

// Saves and reloads the file, so the checks see what save writes rather than the tree in memory.
TEST_F(ColladaDocTest, AWorldWithoutObjectsGivesTheCameraTheLightAndTheirNodesOnly)
{
    const std::string path = inFolder("empty world.dae");
    ColladaDoc doc(path);
    Ogre::Camera* camera = addPlayerCamera(0);
    doc.addCamera(camera, cameraNode);
    doc.addLight(addSun());
    ASSERT_TRUE(doc.save());

    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(path));
    const TiXmlElement* root = saved.RootElement();
    // COLLADA allows no empty library: the four unused ones are left out.
    EXPECT_THAT(childNames(root),
                ElementsAre("asset", "library_cameras", "library_lights", "library_visual_scenes", "scene"));
    // ids lists the ids in document order: the visual scene, the camera's two nodes, then the
    // light's node.
    EXPECT_THAT(ids(child(root, "library_visual_scenes")),
                ElementsAre("Scene0", "cameraNode", "PlayerCamNode2", "SunLight-obj-node"));
    // Save creates the texture folder even with no texture to copy, turning the space of the file
    // name into an underscore.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "empty_world_textures"));

    // The external checker runs only when installed; without it the test is skipped instead of
    // failed.
    const CheckResult check = checkDae(path);
    if (check.toolMissing)
        GTEST_SKIP() << "the COLLADA checker's packages are missing: " << check.output;
    EXPECT_TRUE(check.passed) << check.output;
}

// With nothing added, save keeps only asset: every library and the scene element are dropped.
TEST_F(ColladaDocTest, ADocumentWithoutNodesLeavesOutTheSceneToo)
{
    const std::string path = inFolder("nothing.dae");
    ColladaDoc doc(path);
    ASSERT_TRUE(doc.save());
    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(path));
    EXPECT_THAT(childNames(saved.RootElement()), ElementsAre("asset"));
}

TEST_F(ColladaDocTest, IdsStayUniqueAndValidWhateverTheEngineNames)
{
    ColladaDoc doc(inFolder("scene.dae"));
    // Engine names that start with a digit, hold a space, and, for the node, equal the camera's id
    // once -obj is added.
    Ogre::Camera* camera = sceneManager->createCamera("2nd cam");
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("2nd cam-obj");
    node->attachObject(camera);
    doc.addCamera(camera, node);
    const std::vector<std::string> written = ids(doc.getDocument().RootElement());
    // Here each id gains a leading underscore and its space becomes an underscore; the node would
    // then clash with the camera's id, so it takes -2.
    EXPECT_THAT(written, ElementsAre("_2nd_cam-obj", "Scene0", "_2nd_cam-obj-2", "_2nd_camNode2"));
    // The camera instance still points at the camera's own id, not at the renamed node.
    EXPECT_EQ(attribute(child(doc.getDocument().RootElement(),
                              "library_visual_scenes/visual_scene/node/node/instance_camera"),
                        "url"),
              "#_2nd_cam-obj");
}
