// World documents and COLLADA exports of the real 3D view: a city saved and
// opened again grows the same again; a document that fails its check keeps
// the world on screen; a failed save keeps the old file; a failed build
// leaves no half-built world; an export of a city of the three presets is a
// file real COLLADA readers take.

#include "tests/windowed/MainWindowScene.h"

#include "document/BuildWorld.h"
#include "document/ColladaDoc.h"
#include "document/ViewRecord.h"
#include "document/WorldDocumentIO.h"
#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldCell.h"
#include "world/WorldRoad.h"

#include "support/ScratchFolder.h"
#include "tests/document/ColladaTestSupport.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using collada_test::readFile;
using collada_test::writeFile;

namespace
{
/// What growing the cells of the view's world makes, counted over one update.
struct CityStatistics
{
    unsigned roads;
    unsigned buildings;
};

CityStatistics grow(WorldFrame& view)
{
    RoadGraph::addCount = 0;
    Building::buildCount = 0;
    view.update();
    return CityStatistics{RoadGraph::addCount, Building::buildCount};
}
} // namespace

class WorldDocumentViewTest : public MainWindowScene
{
protected:
    void SetUp() override
    {
        MainWindowScene::SetUp();
        path = (folder / "city.vrx").string();
    }

    /// Four cells on a 3 x 3 grid of junctions 120 apart around the middle of
    /// the terrain, taking the three presets in turn, one of them with a
    /// dead-end road reaching in from a corner; one junction has a label.
    static void makeCity()
    {
        const Ogre::Real cx = view().getTerrain().getPageWorldX() * 0.5f;
        const Ogre::Real cz = view().getTerrain().getPageWorldZ() * 0.5f;
        WorldNode* grid[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                grid[i][j] = junction(cx + 120.0f * Ogre::Real(i - 1), cz + 120.0f * Ogre::Real(j - 1));
        grid[1][1]->setLabel("Centre <&\"> square");
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
            {
                ASSERT_TRUE(view().createRoad(grid[i][j], grid[i][j + 1]));
                ASSERT_TRUE(view().createRoad(grid[j][i], grid[j + 1][i]));
            }
        ASSERT_TRUE(view().createRoad(grid[0][0], junction(cx - 60.0f, cz - 60.0f)));
        ASSERT_EQ(view().getCells().size(), 4u);
        for (std::size_t c = 0; c < view().getCells().size(); ++c)
        {
            CellGenParams params = WorldCell::presetGenParams(unsigned(c % 3));
            params.seed = int(c) + 7;
            view().getCells()[c]->setGenParams(params);
        }
    }

    /// A new document, without asking about the changes of the last one.
    static void startNew()
    {
        window->setModified(false);
        command(wxID_NEW);
    }

    const ScratchFolder scratch{"docview"};
    const fs::path folder = scratch.path();
    std::string path;
};

TEST_F(WorldDocumentViewTest, ASavedCityOpensAsTheSameWorldAndGrowsTheSameCity)
{
    makeCity();
    const CityStatistics before = grow(view());
    EXPECT_GT(before.buildings, 0u);
    std::string error;
    ASSERT_TRUE(saveWorldDocument(view(), path, error)) << error;
    const std::string saved = readFile(path);

    startNew();
    ASSERT_TRUE(openWorldDocument(view(), path, error)) << error;
    EXPECT_TRUE(view().isDocumentOpen());
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(view().getNodes().size(), 10u);
    EXPECT_EQ(view().getRoads().size(), 13u);
    ASSERT_EQ(view().getCells().size(), 4u);
    EXPECT_EQ(view().getCells()[0]->getFilaments().size() + view().getCells()[1]->getFilaments().size() +
                  view().getCells()[2]->getFilaments().size() + view().getCells()[3]->getFilaments().size(),
              1u);
    const CityStatistics after = grow(view());
    EXPECT_EQ(after.roads, before.roads);
    EXPECT_EQ(after.buildings, before.buildings);

    // Junctions, labels, roads, cells, parameters and camera all come back:
    // saved again, the document is the same, character for character.
    const std::string again = (folder / "again.vrx").string();
    ASSERT_TRUE(saveWorldDocument(view(), again, error)) << error;
    EXPECT_EQ(readFile(again), saved);
}

TEST_F(WorldDocumentViewTest, PreviewJunctionsAndTrialRoadsAreNeitherSavedNorExported)
{
    makeCity();
    view().update();
    std::string error;
    ASSERT_TRUE(saveWorldDocument(view(), path, error)) << error;
    const std::string plain = readFile(path);

    WorldNode* preview = view().createPreviewNode();
    ASSERT_TRUE(preview->setPosition2D(view().getNodes()[0]->getPosition2D() + Ogre::Vector2(30.0f, -50.0f)));
    WorldNode* end = junction(view().getNodes()[0]->getPosition2D().x - 50.0f,
                              view().getNodes()[0]->getPosition2D().y - 50.0f);
    // A trial road of the add-road tool: a road marked as a preview.
    WorldRoad* trial = view().createRoad(view().getNodes()[0], end);
    ASSERT_NE(trial, nullptr);
    trial->setPreview(true);
    end->setPreview(true);
    view().update();

    ASSERT_TRUE(saveWorldDocument(view(), path, error)) << error;
    EXPECT_EQ(readFile(path), plain);
    ColladaDoc withPreview((folder / "preview.dae").string());
    view().exportScene(&withPreview);
    const std::vector<std::string> ids = collada_test::ids(withPreview.getDocument().RootElement());
    for (const std::string& name : {preview->getName(), end->getName(), trial->getName()})
        for (const std::string& id : ids)
            EXPECT_NE(id.rfind(name + "Mesh", 0), 0u) << id;
    EXPECT_NE(std::find(ids.begin(), ids.end(), view().getNodes()[2]->getName() + "Mesh0"), ids.end());
}

TEST_F(WorldDocumentViewTest, ADocumentThatFailsItsCheckKeepsTheWorldOnScreen)
{
    makeCity();
    const std::vector<WorldNode*> nodes = view().getNodes();
    const std::string damaged[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\" standalone=\"yes\" ?>\n<Other />\n",
        "<?xml version=\"1.0\" standalone=\"yes\" ?>\n<WorldDocument>\n    <graph>\n        <node id=\"1\"",
        "<WorldDocument><graph><node id=\"1\" x=\"nan\" y=\"0\" label=\"\" /></graph></WorldDocument>",
    };
    for (const std::string& text : damaged)
    {
        SCOPED_TRACE(text);
        writeFile(path, text);
        std::string error;
        EXPECT_FALSE(openWorldDocument(view(), path, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(view().isDocumentOpen());
        EXPECT_EQ(view().getNodes(), nodes);
        EXPECT_EQ(view().getCells().size(), 4u);
    }
}

TEST_F(WorldDocumentViewTest, AFailedBuildLeavesNoDocumentAndANewOneStarts)
{
    makeCity();
    WorldRecord world = viewRecord(view(), path);
    // A road to a junction the record lacks: the reader never lets one
    // through, so it stands for anything that throws half-way.
    world.roads.push_back({0, world.junctions.size(), world.roads[0].params});
    EXPECT_THROW(buildWorld(view(), world, path), std::out_of_range);
    EXPECT_FALSE(view().isDocumentOpen());
    EXPECT_TRUE(view().getNodes().empty());
    EXPECT_TRUE(view().getRoads().empty());
    EXPECT_TRUE(view().getCells().empty());
    std::string error;
    EXPECT_FALSE(saveWorldDocument(view(), path, error));
    EXPECT_FALSE(error.empty());

    EXPECT_NO_THROW(startNew());
    EXPECT_TRUE(view().isDocumentOpen());
    EXPECT_NE(view().getCameraNode(), nullptr);
    view().update();
}

TEST_F(WorldDocumentViewTest, AFailedSaveKeepsTheOldFile)
{
    makeCity();
    writeFile(path, "the old world");
    // Writes beyond a few bytes fail, even for the superuser.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 64;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool saved = saveWorldDocument(view(), path, error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path), "the old world");
    EXPECT_EQ(collada_test::entries(folder), std::vector<std::string>{"city.vrx"});
}

TEST_F(WorldDocumentViewTest, WithoutADocumentNothingIsSavedOrExported)
{
    makeCity();
    writeFile(path, "the old world");
    view().closeDocument();
    std::string error;
    EXPECT_FALSE(saveWorldDocument(view(), path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path), "the old world");
    ColladaDoc doc((folder / "nothing.dae").string());
    view().exportScene(&doc);
    EXPECT_TRUE(collada_test::children(collada_test::child(doc.getDocument().RootElement(),
                                                           "library_visual_scenes/visual_scene"),
                                       "node")
                    .empty());
}

TEST_F(WorldDocumentViewTest, AnExportOfACityOfTheThreePresetsPassesTheChecker)
{
    makeCity();
    view().update();
    const std::string dae = (folder / "city.dae").string();
    ColladaDoc doc(dae);
    view().exportScene(&doc);
    ASSERT_TRUE(doc.save());
    EXPECT_TRUE(fs::is_directory(folder / "city_textures"));
    const collada_test::CheckResult check = collada_test::checkDae(dae);
    if (check.toolMissing)
        GTEST_SKIP() << "the COLLADA checker's packages are missing: " << check.output;
    EXPECT_TRUE(check.passed) << check.output;
}
