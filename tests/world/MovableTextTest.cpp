/*
 * These tests build MovableText labels against a font whose glyph rectangles the test sets itself,
 * and check the geometry, colours, material and transform the labels produce. testFont registers
 * an image-type font once, through a manual loader that gives it a plain material, so no font file
 * is needed. The helpers reach a label's buffers through getRenderOperation: buffer 0 holds five
 * floats per vertex (position and texture coordinates), and buffer 1 holds four colour bytes per
 * vertex. The buffer returned by positionBuffer is compared before and after a change to tell
 * whether the positions were rebuilt.
 */
#include "world/MovableText.h"

#include "support/HeadlessEngine.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreFont.h>
#include <OgreFontManager.h>
#include <OgreHardwareBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Ogre::MovableText;

// The font every label uses unless a test asks testFont for another name.
const std::string fontName = "LabelTestFont";

/// Glyph rectangles of the test font: '1', '2', 'a' and 'b' have aspect ratio
/// 0.5, 'A' 0.75; every other byte has no glyph.
struct TestGlyph
{
    char byte;
    Ogre::Font::UVRect rect;
};
// With the texture aspect of 1.0 that testFont passes, a glyph's aspect is its width over its
// height in texture space. For '1' that is 0.25 / 0.5 = 0.5, and for 'A' it is 0.375 / 0.5 = 0.75.
const TestGlyph testGlyphs[] = {
    {'1', {0.0f, 0.0f, 0.25f, 0.5f}},
    {'2', {0.25f, 0.5f, 0.5f, 1.0f}},
    {'a', {0.5f, 0.0f, 0.75f, 0.5f}},
    {'b', {0.75f, 0.0f, 1.0f, 0.5f}},
    {'A', {0.0f, 0.5f, 0.375f, 1.0f}},
};

/// Loads a test font without an image: the font gets a plain material of its
/// own and keeps the glyphs the test gave it.
class TestFontLoader : public Ogre::ManualResourceLoader
{
public:
    // Runs when the manual font is loaded. It creates a material named "Fonts/" plus the font's
    // name in the font's own group and hands it to the font, so no texture image is involved.
    void loadResource(Ogre::Resource* resource) override
    {
        auto* font = static_cast<Ogre::Font*>(resource);
        font->_setMaterial(Ogre::MaterialManager::getSingleton().create("Fonts/" + font->getName(),
                                                                        font->getGroup()));
    }
};

/// A font whose glyphs the test defines, loaded by TestFontLoader.
Ogre::Font& testFont(const std::string& name = fontName)
{
    // A function-local static keeps the loader alive for as long as any font that points at it.
    static TestFontLoader loader;
    Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
    Ogre::FontPtr font = fonts.getByName(name);
    // Glyphs are set only when the font is first created, so later calls with the same name return
    // the existing font unchanged.
    if (!font) {
        font = fonts.create(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, true, &loader);
        // FT_IMAGE means nothing is rasterised, and each glyph's rectangle comes only from
        // testGlyphs.
        font->setType(Ogre::FT_IMAGE);
        for (const TestGlyph& glyph : testGlyphs)
            font->setGlyphTexCoords(Ogre::Font::CodePoint(glyph.byte), glyph.rect.left, glyph.rect.top,
                                    glyph.rect.right, glyph.rect.bottom, 1.0f);
    }
    return *font;
}

struct Vertex
{
    // The memcpy in vertices relies on this matching the layout of buffer 0: five packed floats,
    // 20 bytes per vertex.
    float x, y, z, u, v;
};

/// One glyph quad as written: its corners and texture rectangle.
struct Quad
{
    // y grows upwards, so top is the larger value; for example, the quad {-1, 23, 1, -47} has top
    // 1 and bottom -47.
    float left, right, top, bottom;
};

/// The label's vertices, read back from its position buffer (the headless
/// engine keeps buffers in memory).
std::vector<Vertex> vertices(MovableText& label)
{
    Ogre::RenderOperation op;
    label.getRenderOperation(op);
    // A label with an empty caption has no vertex data, and this yields an empty list.
    if (!op.vertexData)
        return {};
    std::vector<Vertex> result(op.vertexData->vertexCount);
    // The lock is released when the guard goes out of scope, after the copy.
    Ogre::HardwareBufferLockGuard lock(op.vertexData->vertexBufferBinding->getBuffer(0),
                                       Ogre::HardwareBuffer::HBL_READ_ONLY);
    std::memcpy(result.data(), lock.pData, result.size() * sizeof(Vertex));
    return result;
}

/// The quads of six vertices each, checking that every quad has the shape of
/// two triangles in the order (left, top), (left, bottom), (right, top),
/// (right, top), (left, bottom), (right, bottom), with z = -1.
std::vector<Quad> quads(MovableText& label)
{
    const std::vector<Vertex> all = vertices(label);
    // A count that is not a multiple of six is reported, and the loop below reads only the
    // complete groups of six.
    EXPECT_EQ(all.size() % 6, 0u);
    std::vector<Quad> result;
    for (size_t i = 0; i + 6 <= all.size(); i += 6) {
        const Vertex* v = &all[i];
        // The left and top edges come from vertex 0, right from vertex 2 and bottom from vertex 1;
        // all six vertices are then checked against that shape.
        const Quad quad{v[0].x, v[2].x, v[0].y, v[1].y};
        const float xs[6] = {quad.left, quad.left, quad.right, quad.right, quad.left, quad.right};
        const float ys[6] = {quad.top, quad.bottom, quad.top, quad.top, quad.bottom, quad.bottom};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(v[k].x, xs[k]) << "vertex " << i + k;
            EXPECT_EQ(v[k].y, ys[k]) << "vertex " << i + k;
            EXPECT_EQ(v[k].z, -1.0f) << "vertex " << i + k;
        }
        result.push_back(quad);
    }
    return result;
}

Ogre::HardwareVertexBufferSharedPtr positionBuffer(MovableText& label)
{
    Ogre::RenderOperation op;
    label.getRenderOperation(op);
    // Tests compare this pointer across calls: the same buffer means the positions were not
    // rebuilt.
    return op.vertexData ? op.vertexData->vertexBufferBinding->getBuffer(0) : nullptr;
}

std::vector<Ogre::uint8> colourBytes(MovableText& label)
{
    Ogre::RenderOperation op;
    label.getRenderOperation(op);
    // Dereferences vertexData without a check, so it may only be called on a label that has
    // vertices. Each vertex has four colour bytes in buffer 1.
    std::vector<Ogre::uint8> bytes(op.vertexData->vertexCount * 4);
    Ogre::HardwareBufferLockGuard lock(op.vertexData->vertexBufferBinding->getBuffer(1),
                                       Ogre::HardwareBuffer::HBL_READ_ONLY);
    std::memcpy(bytes.data(), lock.pData, bytes.size());
    return bytes;
}

class MovableTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test makes sure the engine and the default test font exist before any label is
        // created.
        HeadlessEngine::instance();
        testFont();
    }

    std::unique_ptr<MovableText> makeLabel(const std::string& caption, float height = 24.0f)
    {
        // Every label is named "label", which is why the material test finds the label's material
        // as "labelMaterial" and sees a later label of that name replace it.
        return std::make_unique<MovableText>("label", caption, fontName, height, Ogre::ColourValue::White);
    }
};

struct LayoutCase
{
    const char* name;
    std::string caption;
    MovableText::HorizontalAlignment horizontal;
    MovableText::VerticalAlignment vertical;
    std::vector<Quad> expected;
};

TEST_F(MovableTextTest, GlyphQuadsFollowCaptionAndAlignment)
{
    // Character height 24: glyphs of aspect 0.5 are 24 wide and 48 high; the
    // space advances 2 x 0.75 ('A') x 24 = 36.
    const LayoutCase cases[] = {
        {"left below", "12", MovableText::Left, MovableText::Below, {{-1, 23, 1, -47}, {23, 47, 1, -47}}},
        {"centred: the line is 48 wide", "12", MovableText::Centre, MovableText::Below,
         {{-25, -1, 1, -47}, {-1, 23, 1, -47}}},
        {"above", "1", MovableText::Left, MovableText::Above, {{-1, 23, 25, -23}}},
        {"above, two lines", "1\n2", MovableText::Left, MovableText::Above, {{-1, 23, 73, 25}, {-1, 23, 25, -23}}},
        {"space", "a b", MovableText::Left, MovableText::Below, {{-1, 23, 1, -47}, {59, 83, 1, -47}}},
        {"line break", "1\n2", MovableText::Left, MovableText::Below, {{-1, 23, 1, -47}, {-1, 23, -47, -95}}},
        {"centred lines of their own widths", "a b\n1", MovableText::Centre, MovableText::Below,
         {{-43, -19, 1, -47}, {17, 41, 1, -47}, {-13, 11, -47, -95}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = makeLabel(c.caption);
        label->setTextAlignment(c.horizontal, c.vertical);
        const std::vector<Quad> got = quads(*label);
        ASSERT_EQ(got.size(), c.expected.size());
        // The extremes start at ±1e9 so the first quad sets them. z is fixed at -1, as in every
        // vertex.
        Ogre::Vector3 smallest(1e9f), largest(-1e9f);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].left, c.expected[i].left) << "quad " << i;
            EXPECT_EQ(got[i].right, c.expected[i].right) << "quad " << i;
            EXPECT_EQ(got[i].top, c.expected[i].top) << "quad " << i;
            EXPECT_EQ(got[i].bottom, c.expected[i].bottom) << "quad " << i;
            // The label's bounding box must be exactly the union of its quads, with left and
            // bottom as the minimum and right and top as the maximum.
            smallest.makeFloor({got[i].left, got[i].bottom, -1});
            largest.makeCeil({got[i].right, got[i].top, -1});
        }
        EXPECT_EQ(label->getBoundingBox().getMinimum(), smallest);
        EXPECT_EQ(label->getBoundingBox().getMaximum(), largest);
    }
}

TEST_F(MovableTextTest, CaptionTwelveHasTheExpectedVerticesBoxAndRadius)
{
    auto label = makeLabel("12");
    const std::vector<Vertex> got = vertices(*label);
    ASSERT_EQ(got.size(), 12u);
    // The glyph's texture rectangle: (left, top) at the quad's top left corner.
    const float expected[6][2] = {{0, 0}, {0, 0.5f}, {0.25f, 0}, {0.25f, 0}, {0, 0.5f}, {0.25f, 0.5f}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(got[k].u, expected[k][0]) << k;
        EXPECT_EQ(got[k].v, expected[k][1]) << k;
    }
    // Vertex 6 opens the '2' quad, and its (left, top) texture corner is (0.25, 0.5) from
    // testGlyphs.
    EXPECT_EQ(got[6].u, 0.25f);
    EXPECT_EQ(got[6].v, 0.5f);
    EXPECT_EQ(label->getBoundingBox().getMinimum(), Ogre::Vector3(-1, -47, -1));
    EXPECT_EQ(label->getBoundingBox().getMaximum(), Ogre::Vector3(47, 1, -1));
    // The farthest vertex is (47, -47, -1).
    EXPECT_FLOAT_EQ(label->getBoundingRadius(), std::sqrt(47.0f * 47.0f * 2 + 1));
    EXPECT_EQ(label->getName(), "label");
    EXPECT_EQ(label->getMovableType(), "MovableText");
    EXPECT_EQ(label->getCaption(), "12");
}

TEST_F(MovableTextTest, BytesWithoutGlyphTakeRoomAndNeverThrow)
{
    // '~' is not in the font; bytes from 128 on never are (here an UTF-8 e-acute).
    auto label = makeLabel("~\xC3\xA9" "1");
    std::vector<Quad> got;
    ASSERT_NO_THROW(got = quads(*label));
    // One quad for '~', one for each of the two bytes and one for '1'. '~' spans -1 to 47, the
    // bytes span 47 to 95 and 95 to 143, and '1' starts at 143.
    ASSERT_EQ(got.size(), 4u);
    // Aspect ratio 1: 48 wide each.
    EXPECT_EQ(got[0].right, 47);
    EXPECT_EQ(got[2].right, 143);
    EXPECT_EQ(got[3].left, 143);
    const std::vector<Vertex> all = vertices(*label);
    // The first 18 vertices belong to the three quads without glyphs, and each of them has texture
    // coordinates (0, 0).
    for (int k = 0; k < 18; ++k) {
        EXPECT_EQ(all[k].u, 0.0f);
        EXPECT_EQ(all[k].v, 0.0f);
    }
    // The new caption mixes high bytes, a line break and a control byte; none of them may throw.
    label->setCaption("\xFF\x80\n\x7F");
    EXPECT_NO_THROW(quads(*label));
}

TEST_F(MovableTextTest, SpaceWidthIsDerivedOnceFromTheFirstBuild)
{
    // The space width is fixed at the first build, which happens here at character height 1.0.
    auto label = makeLabel("a b", 1.0f);
    label->setCharacterHeight(24);
    const std::vector<Quad> got = quads(*label);
    ASSERT_EQ(got.size(), 2u);
    // 2 x 0.75 x 1.0, not 2 x 0.75 x 24.
    EXPECT_EQ(got[1].left, got[0].right + 1.5f);

    label->setSpaceWidth(10);
    // The explicit width replaces the derived one: the first quad ends at 23, and 23 + 10 = 33.
    EXPECT_EQ(quads(*label)[1].left, 33);
}

TEST_F(MovableTextTest, OnlyChangedValuesRebuild)
{
    auto label = makeLabel("12");
    label->setAdditionalHeight(16);
    // Taken after the height change, so only the calls below are measured.
    Ogre::HardwareVertexBufferSharedPtr built = positionBuffer(*label);
    // Each setter is given the value the label already has.
    label->setCaption("12");
    label->setCharacterHeight(24);
    label->setTextAlignment(MovableText::Left, MovableText::Below);
    label->setAdditionalHeight(16);
    label->setColour(Ogre::ColourValue::White);
    EXPECT_EQ(positionBuffer(*label), built) << "the same values must not rebuild";

    // A new colour rewrites the colour buffer only.
    label->setColour(Ogre::ColourValue::Red);
    EXPECT_EQ(positionBuffer(*label), built);
    const std::vector<Ogre::uint8> bytes = colourBytes(*label);
    // Twelve vertices for "12", times four bytes each, gives 48 bytes.
    ASSERT_EQ(bytes.size(), 48u);
    for (size_t i = 0; i < bytes.size(); i += 4)
        EXPECT_EQ(std::vector<Ogre::uint8>(bytes.begin() + i, bytes.begin() + i + 4),
                  (std::vector<Ogre::uint8>{255, 0, 0, 255})) << "R, G, B, A in memory order";

    label->setTextAlignment(MovableText::Left, MovableText::Above);
    // An alignment change moves every vertex, so the position buffer is replaced.
    EXPECT_NE(positionBuffer(*label), built);
    EXPECT_EQ(colourBytes(*label)[0], 255) << "a rebuild rewrites the colours";

    // NaN differs from everything, itself included.
    label->setCharacterHeight(std::numeric_limits<float>::quiet_NaN());
    // Taken after the first NaN, so only the second assignment of NaN is measured.
    built = positionBuffer(*label);
    label->setCharacterHeight(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NE(positionBuffer(*label), built);
}

TEST_F(MovableTextTest, HiddenLabelLeavesTheOperationAndDoesNotRebuild)
{
    auto label = makeLabel("12");
    Ogre::HardwareVertexBufferSharedPtr built = positionBuffer(*label);
    label->setVisible(false);
    label->setCaption("1");
    Ogre::RenderOperation op;
    // Sentinel values: getRenderOperation on a hidden label must leave both of them as they were.
    op.vertexData = nullptr;
    op.operationType = Ogre::RenderOperation::OT_POINT_LIST;
    label->getRenderOperation(op);
    EXPECT_EQ(op.vertexData, nullptr);
    EXPECT_EQ(op.operationType, Ogre::RenderOperation::OT_POINT_LIST);
    label->setVisible(true);
    // The caption set while hidden takes effect once the label is shown again: a new buffer
    // holding one quad for "1".
    EXPECT_NE(positionBuffer(*label), built);
    EXPECT_EQ(quads(*label).size(), 1u);
}

TEST_F(MovableTextTest, EmptyCaptionDrawsAndAllocatesNothing)
{
    for (const std::string& empty : {std::string(""), std::string(" \n ")}) {
        SCOPED_TRACE("'" + empty + "'");
        auto label = makeLabel("12");
        label->setCaption(empty);
        Ogre::RenderOperation op;
        label->getRenderOperation(op);
        EXPECT_EQ(op.operationType, Ogre::RenderOperation::OT_TRIANGLE_LIST);
        EXPECT_FALSE(op.useIndexes);
        // An empty string leaves the label without vertex data, while spaces and a line break
        // leave vertex data with zero vertices, since they produce no quads.
        if (empty.empty())
            EXPECT_EQ(op.vertexData, nullptr);
        else
            EXPECT_EQ(op.vertexData->vertexCount, 0u);
        EXPECT_EQ(label->getBoundingBox().getMinimum(), Ogre::Vector3::ZERO);
        EXPECT_EQ(label->getBoundingBox().getMaximum(), Ogre::Vector3::ZERO);
        EXPECT_EQ(label->getBoundingRadius(), 0.0f);
        // A colour change on a label with nothing drawn must not throw when no colour bytes exist
        // to write.
        label->setColour(Ogre::ColourValue::Blue);
        EXPECT_NO_THROW(label->getRenderOperation(op));
    }
}

struct ConstructionError
{
    const char* name;
    const char* caption;
    const char* font;
    const char* description;
    const char* source;
};

TEST_F(MovableTextTest, ConstructionErrorsNameTheirCause)
{
    // With both name and caption empty, the name error is reported, so the name is checked first.
    const ConstructionError cases[] = {
        {"", "", fontName.c_str(), "Trying to create MovableText without name", "MovableText::MovableText"},
        {"", "1", fontName.c_str(), "Trying to create MovableText without name", "MovableText::MovableText"},
        {"x", "", fontName.c_str(), "Trying to create MovableText without caption", "MovableText::MovableText"},
    };
    for (const ConstructionError& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "', caption '" + c.caption + "'");
        try {
            MovableText label(c.name, c.caption, c.font, 24, Ogre::ColourValue::White);
            ADD_FAILURE() << "no exception";
        } catch (const Ogre::InvalidParametersException& error) {
            EXPECT_EQ(error.getDescription(), c.description);
            EXPECT_EQ(error.getSource(), c.source);
        }
    }
    try {
        // An unknown font surfaces from setFontName, which the constructor reaches only after a
        // valid name and caption.
        MovableText label("x", "1", "NoSuchFont", 24, Ogre::ColourValue::White);
        ADD_FAILURE() << "no exception";
    } catch (const Ogre::ItemIdentityException& error) {
        EXPECT_EQ(error.getDescription(), "Could not find font NoSuchFont");
        EXPECT_EQ(error.getSource(), "MovableText::setFontName");
    }
}

Ogre::Pass& firstPass(const Ogre::MaterialPtr& material)
{
    // Assumes the material has technique 0 with pass 0.
    return *material->getTechnique(0)->getPass(0);
}

TEST_F(MovableTextTest, MaterialIsTheLabelsOwnCloneOfTheFontMaterial)
{
    // Creates a second font in advance so the label can switch between two existing fonts.
    testFont("LabelTestFontTwo");
    auto label = makeLabel("12");
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    EXPECT_EQ(materials.getByName("labelMaterial"), label->getMaterial());
    // The label uses a material of its own, registered under the label's name plus "Material",
    // rather than the font's material.
    EXPECT_NE(label->getMaterial(), testFont().getMaterial());
    const Ogre::Pass& pass = firstPass(label->getMaterial());
    EXPECT_FALSE(pass.getLightingEnabled());
    EXPECT_TRUE(pass.getDepthCheckEnabled());
    EXPECT_FALSE(pass.getDepthWriteEnabled());
    EXPECT_EQ(pass.getDepthBiasConstant(), 1.0f);
    EXPECT_EQ(pass.getDepthBiasSlopeScale(), 1.0f);

    // Asking twice for a font, and then for another one, never removes a material twice.
    EXPECT_NO_THROW(label->setFontName(fontName));
    EXPECT_NO_THROW(label->setFontName("LabelTestFontTwo"));
    EXPECT_NO_THROW(label->setFontName(fontName));
    EXPECT_EQ(materials.getByName("labelMaterial"), label->getMaterial());
    EXPECT_EQ(quads(*label).size(), 2u);

    label->showOnTop(true);
    EXPECT_FALSE(firstPass(label->getMaterial()).getDepthCheckEnabled());
    // showOnTop turns depth checking off and depth writing on in the label's own material only.
    EXPECT_TRUE(firstPass(label->getMaterial()).getDepthWriteEnabled());

    // A later label of the same name replaces the registered material.
    label.reset();
    // Destroying the label leaves its material registered.
    ASSERT_TRUE(materials.getByName("labelMaterial"));
    auto successor = makeLabel("1");
    EXPECT_EQ(materials.getByName("labelMaterial"), successor->getMaterial());
    // The successor's fresh material has depth checking on again, so the earlier showOnTop does
    // not carry over.
    EXPECT_TRUE(firstPass(successor->getMaterial()).getDepthCheckEnabled());
}

TEST_F(MovableTextTest, WorldTransformFacesTheCameraAboveTheNode)
{
    // A scene manager of its own for this test, destroyed at the end after the label is detached.
    Ogre::SceneManager* scene = HeadlessEngine::instance().root().createSceneManager();
    Ogre::Camera* camera = scene->createCamera("LabelCamera");
    Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject(camera);
    // The camera is turned 30 degrees about the vertical axis; the label must take this
    // orientation.
    const Ogre::Quaternion facing(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
    cameraNode->setOrientation(facing);

    auto label = makeLabel("12");
    label->setAdditionalHeight(16);
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(10, 20, 30));
    node->setScale(2, 4, 6);
    node->attachObject(label.get());

    Ogre::Matrix4 transform(Ogre::Matrix4::ZERO);
    label->getWorldTransforms(&transform);
    // Before any camera is notified, getWorldTransforms leaves the matrix as it was and the
    // orientation stays identity.
    EXPECT_EQ(transform, Ogre::Matrix4::ZERO) << "no camera notified yet";
    EXPECT_EQ(label->getWorldOrientation(), Ogre::Quaternion::IDENTITY);

    label->_notifyCurrentCamera(camera);
    label->getWorldTransforms(&transform);
    Ogre::Matrix3 rotation;
    facing.ToRotationMatrix(rotation);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(transform[row][column], rotation[row][column] * (column + 1), 1e-6) << row << column;
    // The node's position (10, 20, 30) raised by the additional height of 16 gives y = 20 + 16 =
    // 36.
    EXPECT_EQ(transform.getTrans(), Ogre::Vector3(10, 36, 30));
    EXPECT_EQ(transform[3][0], 0);
    EXPECT_EQ(transform[3][1], 0);
    EXPECT_EQ(transform[3][2], 0);
    EXPECT_EQ(transform[3][3], 1);
    // The world position is the node's, without the additional height.
    EXPECT_EQ(label->getWorldPosition(), Ogre::Vector3(10, 20, 30));
    EXPECT_TRUE(label->getWorldOrientation().equals(facing, Ogre::Radian(1e-6f)));
    // The depth is reported as 0 even though the camera at the origin is away from the node.
    EXPECT_EQ(label->getSquaredViewDepth(camera), 0);
    EXPECT_TRUE(label->getLights().empty());

    // The label is owned by the unique_ptr, not the scene, so it is detached before its node is
    // destroyed with the scene manager.
    node->detachObject(label.get());
    HeadlessEngine::instance().root().destroySceneManager(scene);
}

} // namespace
