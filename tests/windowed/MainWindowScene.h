#pragma once

// A new document on the default terrain in the real main window
// (viewtest::ViewWindow) for every test, with what tests of the rendered
// world ask of it: junctions placed through the view, pictures read back
// from the render window, and pixel counts.

#include "tests/windowed/ViewWindow.h"
#include "world/WorldNode.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>

#include <cmath>
#include <functional>

/// The main window is opened once for the suite (the view sets up its engine
/// objects once per process); every test starts on a new document.
class MainWindowScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { window = &viewtest::ViewWindow::open(); }

    static void TearDownTestSuite()
    {
        viewtest::ViewWindow::close();
        window = nullptr;
    }

    /// A new document: the scene of the last one is gone.
    void SetUp() override
    {
        window->setModified(false);
        command(wxID_NEW);
    }

    static void command(int id) { viewtest::ViewWindow::command(id); }

    static WorldFrame& view() { return viewtest::ViewWindow::view(); }

    /// A junction placed on the terrain at (x, z).
    static WorldNode* junction(Ogre::Real x, Ogre::Real z)
    {
        WorldNode* node = view().createNode();
        EXPECT_TRUE(node->setPosition2D(x, z));
        return node;
    }

    /// The picture after an update of the view.
    static Ogre::Image picture()
    {
        view().update();
        Ogre::RenderWindow* target = view().getRenderWindow();
        Ogre::Image pixels(Ogre::PF_BYTE_RGBA, target->getWidth(), target->getHeight());
        target->copyContentsToMemory(Ogre::Box(0, 0, target->getWidth(), target->getHeight()),
                                     pixels.getPixelBox());
        return pixels;
    }

    using PixelTest = std::function<bool(unsigned, unsigned, const Ogre::ColourValue&)>;

    /// Pixels of which some channel differs by more than a tenth.
    static unsigned changedPixels(const Ogre::Image& a, const Ogre::Image& b)
    {
        return countPixels(a, [&b](unsigned x, unsigned y, const Ogre::ColourValue& c) {
            const Ogre::ColourValue d = b.getColourAt(x, y, 0);
            return std::abs(c.r - d.r) > 0.1f || std::abs(c.g - d.g) > 0.1f || std::abs(c.b - d.b) > 0.1f;
        });
    }

    static unsigned countPixels(const Ogre::Image& image, const PixelTest& counts)
    {
        unsigned n = 0;
        for (unsigned y = 0; y < image.getHeight(); ++y)
            for (unsigned x = 0; x < image.getWidth(); ++x)
                n += counts(x, y, image.getColourAt(x, y, 0));
        return n;
    }

    static MainWindow* window;
};

inline MainWindow* MainWindowScene::window = nullptr;
