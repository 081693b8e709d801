// A small primary network placed through the 3D view of the real main window
// on the default terrain: the junctions and roads stand on the terrain and
// the rendered picture shows the road and junction surfaces.
#include "tests/windowed/MainWindowScene.h"
#include "world/WorldRoad.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

namespace
{
using Ogre::Real;
using Ogre::Vector2;

class PrimaryNetworkRenderTest : public MainWindowScene
{
protected:
    static unsigned redPixels(const Ogre::Image& image)
    {
        return countPixels(image, [](unsigned, unsigned, const Ogre::ColourValue& c) {
            return c.r > c.g + 0.15f && c.r > c.b + 0.15f;
        });
    }
};

TEST_F(PrimaryNetworkRenderTest, JunctionsAndRoadsOnTheDefaultTerrainAreDrawn)
{
    // A square round the camera's pivot at the terrain's centre, each corner
    // joined to a junction in the middle; seen through a narrow lens, with
    // the cells it encloses showing nothing.
    view().getCamera()->setFOVy(Ogre::Degree(15));
    view().setViewMode(ViewMode::Primary);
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
    view().setViewMode(ViewMode::All);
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
