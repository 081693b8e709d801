// A small primary network placed through the 3D view of the real main window
// on the default terrain: the junctions and roads stand on the terrain and
// the rendered picture shows the road and junction surfaces.
#include "app/MainWindow.h"
#include "world/WorldFrame.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include "support/WindowedEngine.h"

#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cmath>
#include <functional>

namespace
{
using Ogre::Real;
using Ogre::Vector2;

/// The real main window with its engine set up and a new document on the
/// default terrain, made once for the suite: the view sets up its engine
/// objects once per process.
class PrimaryNetworkRenderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The labels' font needs the overlay system of the engine with media.
        WindowedEngine::instanceWithMedia();
        static int argc = 1;
        static char name[] = "vellumar";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        window = new MainWindow(nullptr);
        window->SetSize(800, 600);
        window->Show();
        window->initialiseView();
    }

    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
        wxEntryCleanup();
    }

    /// A new document: the scene of the last one is gone.
    void SetUp() override
    {
        window->setModified(false);
        command(wxID_NEW);
    }

    static void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        window->ProcessWindowEvent(event);
    }

    static WorldFrame& view() { return WorldFrame::getSingleton(); }

    /// A junction placed on the terrain at (x, z).
    static WorldNode* junction(Real x, Real z)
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

    /// Pixels of which some channel differs by more than a tenth.
    static unsigned changedPixels(const Ogre::Image& a, const Ogre::Image& b)
    {
        return countPixels(a, [&b](unsigned x, unsigned y, const Ogre::ColourValue& c) {
            const Ogre::ColourValue d = b.getColourAt(x, y, 0);
            return std::abs(c.r - d.r) > 0.1f || std::abs(c.g - d.g) > 0.1f || std::abs(c.b - d.b) > 0.1f;
        });
    }

    static unsigned redPixels(const Ogre::Image& image)
    {
        return countPixels(image, [](unsigned, unsigned, const Ogre::ColourValue& c) {
            return c.r > c.g + 0.15f && c.r > c.b + 0.15f;
        });
    }

    static unsigned countPixels(const Ogre::Image& image,
                                const std::function<bool(unsigned, unsigned, const Ogre::ColourValue&)>& counts)
    {
        unsigned n = 0;
        for (unsigned y = 0; y < image.getHeight(); ++y)
            for (unsigned x = 0; x < image.getWidth(); ++x)
                n += counts(x, y, image.getColourAt(x, y, 0));
        return n;
    }

    static MainWindow* window;
};

MainWindow* PrimaryNetworkRenderTest::window = nullptr;

TEST_F(PrimaryNetworkRenderTest, JunctionsAndRoadsOnTheDefaultTerrainAreDrawn)
{
    // A square round the camera's pivot at the terrain's centre, each corner
    // joined to a junction in the middle; seen through a narrow lens.
    view().getCamera()->setFOVy(Ogre::Degree(15));
    const Ogre::Image empty = picture();
    WorldNode* centre = junction(4000, 4000);
    std::vector<WorldNode*> corners;
    for (const Vector2& p : {Vector2(3820, 3820), Vector2(4180, 3820), Vector2(4180, 4180), Vector2(3820, 4180)})
        corners.push_back(junction(p.x, p.y));
    std::vector<WorldRoad*> roads;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        roads.push_back(view().createRoad(corners[i], corners[(i + 1) % corners.size()]));
        roads.push_back(view().createRoad(centre, corners[i]));
    }
    for (WorldRoad* road : roads)
        ASSERT_NE(road, nullptr);
    EXPECT_TRUE(window->isModified());
    const Ogre::Image drawn = picture();

    for (WorldNode* node : view().getNodes())
    {
        EXPECT_TRUE(node->isValid());
        Real ground = 0;
        ASSERT_TRUE(view().getTerrainHeight(node->getPosition3D().x, ground, node->getPosition3D().z));
        EXPECT_NEAR(node->getPosition3D().y, ground + 12.0f, 1e-3f);
    }
    for (WorldRoad* road : view().getRoads())
    {
        EXPECT_TRUE(road->isValid());
        EXPECT_GE(road->getSegments().size(), 1u);
    }
    ASSERT_NE(centre->getJunctionEntity(), nullptr);
    const unsigned all = drawn.getWidth() * drawn.getHeight();
    EXPECT_GT(changedPixels(empty, drawn), all / 100) << "the network should show";

    // Each kind of surface on its own: hiding it changes the picture.
    for (WorldRoad* road : roads)
        road->getSceneNode()->setVisible(false);
    const Ogre::Image withoutRoads = picture();
    EXPECT_GT(changedPixels(drawn, withoutRoads), all / 200) << "the road surfaces should show";
    centre->getJunctionEntity()->setVisible(false);
    EXPECT_GT(changedPixels(withoutRoads, picture()), all / 2000) << "the junction surface should show";
    centre->getJunctionEntity()->setVisible(true);
    for (WorldRoad* road : roads)
        road->getSceneNode()->setVisible(true);

    // A selected road turns red.
    const unsigned redBefore = redPixels(picture());
    for (WorldRoad* road : roads)
        road->setSelected(true);
    EXPECT_GT(redPixels(picture()), redBefore + all / 50);
    view().getCamera()->setFOVy(Ogre::Degree(45));
}

TEST_F(PrimaryNetworkRenderTest, RoadsAreRefusedWithoutTwoDifferentUnjoinedJunctions)
{
    WorldNode* a = junction(3900, 3900);
    WorldNode* b = junction(4100, 3900);
    ASSERT_NE(view().createRoad(a, b), nullptr);
    EXPECT_EQ(view().createRoad(b, a), nullptr);
    EXPECT_EQ(view().createRoad(a, a), nullptr);
    EXPECT_EQ(view().createRoad(a, nullptr), nullptr);
    EXPECT_EQ(view().getRoads().size(), 1u);
}

TEST_F(PrimaryNetworkRenderTest, ANewDocumentEmptiesTheWorldAndNumbersFromZero)
{
    WorldNode* a = junction(3900, 3900);
    WorldNode* b = junction(4100, 3900);
    view().createRoad(a, b);
    picture();
    window->setModified(false);
    command(wxID_NEW);
    EXPECT_TRUE(view().getNodes().empty());
    EXPECT_TRUE(view().getRoads().empty());
    EXPECT_EQ(boost::num_vertices(view().getPlotGraph()), 0u);
    EXPECT_EQ(boost::num_vertices(view().getRoadGraph()), 0u);
    WorldNode* first = junction(3900, 3900);
    EXPECT_EQ(first->getName(), "node0");
    EXPECT_EQ(view().createRoad(first, junction(4000, 3900))->getName(), "road0");
    EXPECT_NO_THROW(picture());
}
}
