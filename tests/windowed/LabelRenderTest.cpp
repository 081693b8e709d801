/*
 * Renders one MovableText label with the shared windowed engine and judges it only by the pixel
 * colours counted in each read-back frame: white at first, red after setColour, and neither once
 * hidden. The scene manager, camera and label are made inside the test and taken down at its end
 * in reverse order.
 */
#include "world/MovableText.h"

#include "support/WindowedEngine.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace
{

struct PixelCounts
{
    unsigned white = 0;
    unsigned red = 0;
    unsigned blueish = 0;
};

// The three counts overlap: a white pixel also counts as blueish, so a blueish count of zero rules
// out white as well.
PixelCounts countPixels(const Ogre::Image& picture)
{
    PixelCounts counts;
    for (unsigned y = 0; y < picture.getHeight(); ++y)
        for (unsigned x = 0; x < picture.getWidth(); ++x) {
            const Ogre::ColourValue c = picture.getColourAt(x, y, 0);
            counts.white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
            counts.red += c.r > 0.5f && c.g < 0.2f && c.b < 0.2f;
            counts.blueish += c.b > 0.2f;
        }
    return counts;
}

/// A label with the program's font, drawn by the OpenGL render system in
/// front of the camera over a black background, in its colour.
TEST(LabelRenderTest, LabelIsDrawnInItsColourWithTheProgramsFont)
{
    WindowedEngine& engine = WindowedEngine::instanceWithMedia();
    Ogre::SceneManager* scene = engine.root().createSceneManager();
    Ogre::Camera* camera = scene->createCamera("LabelCamera");
    camera->setNearClipDistance(1);
    // Ogre cameras look down negative Z by default, so a camera at z = 100 faces the label at the
    // origin.
    Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 100));
    cameraNode->attachObject(camera);

    auto* label = OGRE_NEW Ogre::MovableText("Label88", "88", "DejaVuSans", 1.0f, Ogre::ColourValue::White);
    label->setCharacterHeight(24);
    label->setTextAlignment(Ogre::MovableText::Centre, Ogre::MovableText::Above);
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(label);

    const PixelCounts white = countPixels(engine.renderFrame(*camera, Ogre::ColourValue::Black));
    EXPECT_GT(white.white, 50u) << "the glyphs should show in white";
    EXPECT_EQ(white.red, 0u);

    label->setColour(Ogre::ColourValue::Red);
    const PixelCounts red = countPixels(engine.renderFrame(*camera, Ogre::ColourValue::Black));
    EXPECT_GT(red.red, 50u) << "the glyphs should show in red";
    EXPECT_EQ(red.white, 0u);
    EXPECT_EQ(red.blueish, 0u) << "red must not come out as blue";

    // Hidden, the label leaves the picture black.
    label->setVisible(false);
    const PixelCounts hidden = countPixels(engine.renderFrame(*camera, Ogre::ColourValue::Black));
    EXPECT_EQ(hidden.red + hidden.white, 0u);

    // The label is detached before it is deleted, so the node never holds a deleted object; the
    // scene manager goes last.
    node->detachObject(label);
    OGRE_DELETE label;
    engine.root().destroySceneManager(scene);
}

} // namespace
