// The view's texture filtering follows the renderer: Mesa's software
// rasterizers filter trilinearly without anisotropy (their anisotropic filter
// can take minutes for one frame), hardware anisotropically.
#include "ViewWindow.h"

#include "world/SoftwareRenderer.h"

#include <OgreMaterialManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRoot.h>

using viewtest::ViewWindow;

namespace
{
class TextureFilteringTest : public ::testing::Test
{
protected:
    // The view window is opened once for the whole suite and shared by its tests.
    static void SetUpTestSuite() { ViewWindow::open(); }
    static void TearDownTestSuite() { ViewWindow::close(); }
};
} // namespace

TEST_F(TextureFilteringTest, TheRenderersKindSetsTheDefaultFiltering)
{
    const std::string device =
        Ogre::Root::getSingleton().getRenderSystem()->getCapabilities()->getDeviceName();
    // The expected filtering comes from isSoftwareRenderer applied to the device name, and the
    // name is printed with any failure.
    const bool software = isSoftwareRenderer(device);
    EXPECT_EQ(ViewWindow::view().usesSoftwareFiltering(), software) << device;

    const Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const Ogre::FilterOptions minFilter = materials.getDefaultTextureFiltering(Ogre::FT_MIN);
    const Ogre::FilterOptions mipFilter = materials.getDefaultTextureFiltering(Ogre::FT_MIP);
    // For software, the min and mip filters are both linear and anisotropy is 1. For hardware,
    // only the min filter and an anisotropy of 4 are checked; the mip filter is left free.
    if (software)
    {
        EXPECT_EQ(minFilter, Ogre::FO_LINEAR);
        EXPECT_EQ(mipFilter, Ogre::FO_LINEAR);
        EXPECT_EQ(materials.getDefaultAnisotropy(), 1u);
    }
    else
    {
        EXPECT_EQ(minFilter, Ogre::FO_ANISOTROPIC);
        EXPECT_EQ(materials.getDefaultAnisotropy(), 4u);
    }
}
