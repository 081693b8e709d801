// The materials, effects and images written for the exported meshes.

#include "document/ColladaDoc.h"

#include "ColladaTestSupport.h"
#include "support/LogCapture.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gmock/gmock.h>

using namespace collada_test;
using testing::ElementsAre;

namespace
{
const TiXmlElement* rootOf(const ColladaDoc& doc)
{
    return doc.getDocument().RootElement();
}

// Looks up the effect by its id and returns its phong element, or a null result along the path
// when a step is missing.
const TiXmlElement* phongOf(const TiXmlElement* root, const std::string& effectId)
{
    return child(byId(root, effectId), "profile_COMMON/technique/phong");
}

/// The profile parameter of an effect whose sid is sid; null when none.
const TiXmlElement* newparam(const TiXmlElement* profile, const std::string& sid)
{
    // Returns the first newparam whose sid matches, searching only the direct children of the
    // profile.
    for (const TiXmlElement* param : children(profile, "newparam"))
        if (attribute(param, "sid") == sid)
            return param;
    return nullptr;
}

/// The image that the effect's diffuse texture draws, found as COLLADA
/// readers find it: the texture names a sampler2D parameter, whose source
/// names a surface parameter, which is initialised from the image; empty
/// when a link of that chain is missing.
std::string textureImage(const TiXmlElement* root, const std::string& effectId)
{
    const TiXmlElement* profile = child(byId(root, effectId), "profile_COMMON");
    // The diffuse texture's texture attribute gives the sampler's sid, which starts the chain.
    const std::string samplerSid = attribute(child(profile, "technique/phong/diffuse/texture"), "texture");
    const TiXmlElement* sampler = child(newparam(profile, samplerSid), "sampler2D");
    const TiXmlElement* surface = child(newparam(profile, text(child(sampler, "source"))), "surface");
    // Only a surface typed 2D counts. Any other type gives an empty result, as a missing link
    // does.
    return attribute(surface, "type") == "2D" ? text(child(surface, "init_from")) : "";
}

/// The MAYA repeat values of an effect's diffuse texture: "repeatU repeatV".
std::string repeats(const TiXmlElement* phong)
{
    // Takes the first technique under the texture's extra element. The media test checks
    // separately that this one has the MAYA profile.
    const TiXmlElement* maya = child(phong, "diffuse/texture/extra/technique");
    return text(child(maya, "repeatU")) + " " + text(child(maya, "repeatV"));
}

// One material script from the media. repeats is "U V" as read by repeats(). ambient and emission
// are the RGBA texts expected in the phong colours.
struct MediaMaterialCase
{
    const char* material;
    const char* image;   // empty: a colour diffuse
    const char* diffuse; // the image's texture file, or the diffuse colour
    const char* repeats;
    const char* ambient;
    const char* emission;
};

void PrintTo(const MediaMaterialCase& row, std::ostream* out)
{
    *out << row.material;
}

class ColladaMediaMaterialTest : public ColladaTest, public testing::WithParamInterface<MediaMaterialCase>
{
};
} // namespace

TEST_P(ColladaMediaMaterialTest, WritesTheMaterialEffectAndImageOfTheScript)
{
    const MediaMaterialCase& row = GetParam();
    ColladaDoc doc(inFolder("scene.dae"));
    doc.addMesh(buildMesh("mesh", {groundSquare(row.material, Ogre::Vector3::ZERO, 4)}));
    const TiXmlElement* root = rootOf(doc);
    std::string name = row.material;
    // Turns the script name into the id base, so tz/Hilite/RedRoad becomes tz_Hilite_RedRoad.
    std::replace(name.begin(), name.end(), '/', '_');

    const TiXmlElement* material = child(root, "library_materials/material");
    EXPECT_EQ(attribute(material, "id"), name + "-material");
    EXPECT_EQ(attribute(material, "name"), name + "-material");
    EXPECT_EQ(attribute(child(material, "instance_effect"), "url"), "#" + name + "-effect");
    // The triangles refer to the material by the same id that library_materials gives it.
    EXPECT_EQ(attribute(child(root, "library_geometries/geometry/mesh/triangles"), "material"), name + "-material");

    const TiXmlElement* effect = child(root, "library_effects/effect");
    EXPECT_EQ(attribute(effect, "id"), name + "-effect");
    EXPECT_EQ(attribute(effect, "name"), name + "-effect");
    EXPECT_EQ(attribute(child(effect, "profile_COMMON/technique"), "sid"), "standard");
    const TiXmlElement* phong = phongOf(root, name + "-effect");
    // The exact order of the phong children is checked, not only whether each one is present.
    EXPECT_THAT(childNames(phong), ElementsAre("emission", "ambient", "diffuse", "specular", "shininess",
                                               "reflective", "reflectivity"));
    EXPECT_EQ(text(child(phong, "emission/color")), row.emission);
    EXPECT_EQ(text(child(phong, "ambient/color")), row.ambient);
    // Specular and reflective are always opaque black, and shininess and reflectivity are always
    // 0, whatever the script says.
    EXPECT_EQ(text(child(phong, "specular/color")), "0 0 0 1");
    EXPECT_EQ(text(child(phong, "shininess/float")), "0");
    EXPECT_EQ(text(child(phong, "reflective/color")), "0 0 0 1");
    EXPECT_EQ(text(child(phong, "reflectivity/float")), "0");

    const TiXmlElement* image = child(root, "library_images/image");
    // A row with an empty image expects a diffuse colour and no image element at all.
    if (std::string(row.image).empty())
    {
        EXPECT_EQ(text(child(phong, "diffuse/color")), row.diffuse);
        EXPECT_EQ(image, nullptr);
        return;
    }
    // The image id is the image name plus "-img", and the image name is written as its name
    // attribute.
    EXPECT_EQ(attribute(image, "id"), std::string(row.image) + "-img");
    EXPECT_EQ(attribute(image, "name"), row.image);
    // The image file is referenced by a relative path inside scene_textures.
    EXPECT_EQ(text(child(image, "init_from")), std::string("./scene_textures/") + row.diffuse);
    // Follows the texture, sampler and surface chain, so this checks that the effect's parameters
    // link up and not just that an image exists.
    EXPECT_EQ(textureImage(root, name + "-effect"), std::string(row.image) + "-img");
    // The two parameters of the chain come before the technique.
    EXPECT_THAT(childNames(child(effect, "profile_COMMON")), ElementsAre("newparam", "newparam", "technique"));
    const TiXmlElement* texture = child(phong, "diffuse/texture");
    EXPECT_EQ(attribute(texture, "texcoord"), "CHANNEL0");
    const TiXmlElement* maya = child(texture, "extra/technique");
    EXPECT_EQ(attribute(maya, "profile"), "MAYA");
    EXPECT_THAT(childNames(maya), ElementsAre("mirrorU", "mirrorV", "wrapU", "wrapV", "repeatU", "repeatV",
                                              "offsetU", "offsetV", "rotateUV"));
    // wrapU 1, mirrorU 0 and rotateUV 0, joined into one string so a single check covers all three
    // values.
    EXPECT_EQ(text(child(maya, "wrapU")) + text(child(maya, "mirrorU")) + text(child(maya, "rotateUV")), "100");
    EXPECT_EQ(repeats(phong), row.repeats);
    const std::vector<const TiXmlElement*> techniques = children(child(texture, "extra"), "technique");
    ASSERT_EQ(techniques.size(), 2u);
    // A second technique with the MAX3D profile follows the MAYA one, with an amount of 1.
    EXPECT_EQ(attribute(techniques[1], "profile"), "MAX3D");
    EXPECT_EQ(text(child(techniques[1], "amount")), "1");
}

// The highlighted road reuses road.jpg and the road's repeats, but has its own ambient and
// emission. The last row has no texture, so its diffuse value is a colour.
INSTANTIATE_TEST_SUITE_P(
    Media, ColladaMediaMaterialTest,
    testing::Values(
        MediaMaterialCase{"tz/Road", "road_jpg", "road.jpg", "0.125 1", "1 1 1 1", "0 0 0 1"},
        MediaMaterialCase{"tz/Paving", "paving_jpg", "paving.jpg", "0.5 0.5", "1 1 1 1", "0 0 0 1"},
        MediaMaterialCase{"tz/RoadJunction", "junction_jpg", "junction.jpg", "1 1", "1 1 1 1", "0 0 0 1"},
        MediaMaterialCase{"tz/Hilite/RedRoad", "road_jpg", "road.jpg", "0.125 1", "1 0.35 0.3 1",
                          "0.35 0.122 0.105 1"},
        // Relief and normal mapped walls count their repeats in their coordinates.
        MediaMaterialCase{"tz/Building1WRelief", "facade1_jpg", "facade1.jpg", "1 1", "0.8 0.8 0.8 1", "0 0 0 1"},
        MediaMaterialCase{"tz/Building5WNormalMap", "facade5_jpg", "facade5.jpg", "1 1", "0.8 0.8 0.8 1",
                          "0 0 0 1"},
        MediaMaterialCase{"tz/Default", "", "0.25 0.5 0.85 1", "", "0.25 0.5 0.85 1", "0.075 0.15 0.255 1"}),
    [](const testing::TestParamInfo<MediaMaterialCase>& info) {
        // Skipping three characters drops the "tz/" prefix, and the remaining '/' are removed
        // because gtest names may not contain them, so tz/Hilite/RedRoad becomes HiliteRedRoad.
        std::string name = info.param.material + 3;
        name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
        return name;
    });

using ColladaMaterialTest = ColladaTest;

TEST_F(ColladaMaterialTest, EveryMaterialAndTextureIsWrittenOnce)
{
    ColladaDoc doc(inFolder("scene.dae"));
    doc.addMesh(buildMesh("road1Mesh", {groundSquare("tz/Road", Ogre::Vector3::ZERO, 4)}));
    // A second mesh with the same material must not add a second material.
    doc.addMesh(buildMesh("road2Mesh", {groundSquare("tz/Road", Ogre::Vector3(4, 0, 0), 4)}));
    // A selected road: its highlight shares the road's texture.
    doc.addMesh(buildMesh("road3Mesh", {groundSquare("tz/Hilite/RedRoad", Ogre::Vector3(8, 0, 0), 4)}));
    RawSubMesh road;
    // Three vertices of eight floats each, in position, normal, texture order.
    road.vertices = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1};
    road.indices = {0, 1, 2};
    road.material = "tz/Road";
    // Two sub-meshes of one mesh with the same material. Together with the three single-square
    // meshes this makes five geometries.
    doc.addMesh(rawMesh("twoRoadParts", {road, road}));

    const TiXmlElement* root = rootOf(doc);
    EXPECT_EQ(children(child(root, "library_geometries"), "geometry").size(), 5u);
    // Materials and effects appear once each, in the order of first use.
    EXPECT_THAT(ids(child(root, "library_materials")), ElementsAre("tz_Road-material", "tz_Hilite_RedRoad-material"));
    EXPECT_THAT(ids(child(root, "library_effects")), ElementsAre("tz_Road-effect", "tz_Hilite_RedRoad-effect"));
    // The highlight shares the road's texture, so only one image is written, and the highlight's
    // effect links to it.
    EXPECT_THAT(ids(child(root, "library_images")), ElementsAre("road_jpg-img"));
    EXPECT_EQ(textureImage(root, "tz_Hilite_RedRoad-effect"), "road_jpg-img");
}

TEST_F(ColladaMaterialTest, TakesTheDiffuseMapOfTheLastPassThatHasOneWithThatPassColours)
{
    // The engine's material and its first technique; the passes are added below in order.
    Ogre::MaterialPtr material = createMaterial("test/SecondPass");
    Ogre::Technique* technique = material->getTechniques().front();
    Ogre::Pass* first = technique->createPass();
    first->setAmbient(0.1f, 0.2f, 0.3f);
    first->createTextureUnitState("paving.jpg")->setName("DiffuseMap");
    Ogre::Pass* second = technique->createPass();
    second->setAmbient(0.4f, 0.5f, 0.6f);
    second->setDiffuse(0.7f, 0.8f, 0.9f, 1.0f);
    Ogre::TextureUnitState* unit = second->createTextureUnitState("road.jpg");
    unit->setName("DiffuseMap");
    // A scale of 0.25 × 0.5 must come out as repeats of 4 and 2, the reciprocals.
    unit->setTextureScale(0.25f, 0.5f);
    // A later pass without a diffuse map leaves the search going on.
    technique->createPass()->setAmbient(1, 0, 0);

    ColladaDoc doc(inFolder("scene.dae"));
    doc.addMesh(buildMesh("mesh", {groundSquare("test/SecondPass", Ogre::Vector3::ZERO, 4)}));
    const TiXmlElement* phong = phongOf(rootOf(doc), "test_SecondPass-effect");
    // Ambient comes from the second pass, the one whose diffuse map is taken. It is not taken from
    // the first pass or from the later red one.
    EXPECT_EQ(text(child(phong, "ambient/color")), "0.4 0.5 0.6 1");
    EXPECT_EQ(textureImage(rootOf(doc), "test_SecondPass-effect"), "road_jpg-img");
    EXPECT_EQ(repeats(phong), "4 2");
}

namespace
{
// One texture unit set-up. uScale and vScale are passed to setTextureScale. image is the expected
// image id, or empty when a diffuse colour is expected. initFrom is the expected file reference,
// or that colour. repeats is "U V".
struct TextureUnitCase
{
    const char* name;
    const char* material;
    const char* unitName;
    const char* texture;
    Ogre::Real uScale, vScale;
    const char* image;    // the image id, or empty for a colour diffuse
    const char* initFrom; // the image's file, or the diffuse colour
    const char* repeats;
};

void PrintTo(const TextureUnitCase& row, std::ostream* out)
{
    *out << row.name;
}

class ColladaTextureUnitTest : public ColladaTest, public testing::WithParamInterface<TextureUnitCase>
{
};
} // namespace

TEST_P(ColladaTextureUnitTest, ReadsTheDiffuseMapUnit)
{
    const TextureUnitCase& row = GetParam();
    Ogre::Pass* pass = createMaterial(row.material)->getTechniques().front()->createPass();
    // This diffuse colour is the one written as "0.5 0.25 1 1" when no image is taken.
    pass->setDiffuse(0.5f, 0.25f, 1.0f, 1.0f);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState(row.texture);
    unit->setName(row.unitName);
    unit->setTextureScale(row.uScale, row.vScale);

    ColladaDoc doc(inFolder("scene.dae"));
    LogCapture log;
    doc.addMesh(buildMesh("mesh", {groundSquare(row.material, Ogre::Vector3::ZERO, 4)}));
    const TiXmlElement* root = rootOf(doc);
    const TiXmlElement* phong = child(root, "library_effects/effect/profile_COMMON/technique/phong");
    const TiXmlElement* image = child(root, "library_images/image");
    // An empty image means the unit was not taken, so only the colour and the absence of an image
    // are checked.
    if (std::string(row.image).empty())
    {
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(text(child(phong, "diffuse/color")), row.initFrom);
        return;
    }
    EXPECT_EQ(attribute(image, "id"), row.image);
    EXPECT_EQ(text(child(image, "init_from")), std::string("./scene_textures/") + row.initFrom);
    // The effect id is read back from the document, so the check does not depend on how the
    // material name is turned into an id.
    EXPECT_EQ(textureImage(root, attribute(child(root, "library_effects/effect"), "id")), row.image);
    EXPECT_EQ(repeats(phong), row.repeats);
}

// A scale of 0.25 × 4 gives repeats of 4 and 0.25. The WallRelief material keeps 1 1 at the same
// scale, and a zero scale gives 1 1. In the image id, dots, spaces and '#' become '_', while the
// file reference escapes a space as %20 and '#' as %23. Units not named DiffuseMap are ignored, as
// are texture names with a folder part, either parent or sub. Those cases fall back to the pass's
// diffuse colour.
INSTANTIATE_TEST_SUITE_P(
    Units, ColladaTextureUnitTest,
    testing::Values(
        TextureUnitCase{"ScaleGivesTheRepeat", "test/Plain", "DiffuseMap", "road.jpg", 0.25f, 4, "road_jpg-img",
                        "road.jpg", "4 0.25"},
        TextureUnitCase{"ReliefKeepsOneRepeat", "test/WallRelief", "DiffuseMap", "road.jpg", 0.25f, 4,
                        "road_jpg-img", "road.jpg", "1 1"},
        TextureUnitCase{"ZeroScaleRepeatsOnce", "test/Plain", "DiffuseMap", "road.jpg", 0, 0, "road_jpg-img",
                        "road.jpg", "1 1"},
        TextureUnitCase{"DotsInTheFileName", "test/Plain", "DiffuseMap", "brick.wall.png", 1, 1,
                        "brick_wall_png-img", "brick.wall.png", "1 1"},
        TextureUnitCase{"FileNameEscapedInTheUri", "test/Plain", "DiffuseMap", "old brick#1.png", 1, 1,
                        "old_brick_1_png-img", "old%20brick%231.png", "1 1"},
        TextureUnitCase{"OtherUnitNamesAreNoDiffuseMap", "test/Plain", "NormalMap", "road.jpg", 1, 1, "",
                        "0.5 0.25 1 1", ""},
        TextureUnitCase{"ParentFolderRefused", "test/Plain", "DiffuseMap", "../secret.png", 1, 1, "",
                        "0.5 0.25 1 1", ""},
        TextureUnitCase{"SubFolderRefused", "test/Plain", "DiffuseMap", "sub/road.jpg", 1, 1, "",
                        "0.5 0.25 1 1", ""}),
    [](const testing::TestParamInfo<TextureUnitCase>& info) { return std::string(info.param.name); });

TEST_F(ColladaMaterialTest, AMaterialWithoutPassesOnlyNamesTheTriangles)
{
    // A material with no pass gives the triangles its id but writes no material or effect element.
    createMaterial("test/NoPass");
    ColladaDoc doc(inFolder("scene.dae"));
    doc.addMesh(buildMesh("mesh", {groundSquare("test/NoPass", Ogre::Vector3::ZERO, 4)}));
    const TiXmlElement* root = rootOf(doc);
    EXPECT_EQ(attribute(child(root, "library_geometries/geometry/mesh/triangles"), "material"),
              "test_NoPass-material");
    EXPECT_EQ(child(root, "library_materials/material"), nullptr);
    EXPECT_EQ(child(root, "library_effects/effect"), nullptr);
}

TEST_F(ColladaMaterialTest, AMaterialTheEngineNoLongerKnowsIsLoggedAndNotWritten)
{
    createMaterial("test/Removed")->getTechniques().front()->createPass();
    Ogre::MeshPtr mesh = buildMesh("mesh", {groundSquare("test/Removed", Ogre::Vector3::ZERO, 4)});
    // Removed after the mesh is built, so the sub-mesh still names a material that the manager no
    // longer has.
    Ogre::MaterialManager::getSingleton().remove("test/Removed", "General");

    ColladaDoc doc(inFolder("scene.dae"));
    LogCapture log;
    doc.addMesh(mesh);
    const TiXmlElement* root = rootOf(doc);
    EXPECT_EQ(attribute(child(root, "library_geometries/geometry/mesh/triangles"), "material"),
              "test_Removed-material");
    EXPECT_EQ(child(root, "library_materials/material"), nullptr);
    // The log line names the missing material by its engine name, with the '/' kept.
    EXPECT_TRUE(log.contains("test/Removed"));
}
