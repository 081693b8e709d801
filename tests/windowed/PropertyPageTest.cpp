/*
 * Exercises the inspector's view and terrain pages in the real main window. Choosing an edit mode
 * shows the page with the same index; the view page mirrors the camera and ignores typed values,
 * while the terrain page lists the terrain's property tree, stores accepted edits and rebuilds the
 * terrain from them. Refused terrain edits raise one message, keep the stored and shown value and
 * rebuild nothing. WorldFifo adds a named pipe to the world resources, and ToolkitErrors records
 * the toolkit's logged errors instead of showing them.
 */
#include "tests/windowed/InspectorTest.h"

#include "app/pages/ImageFileProperty.h"
#include "support/ImageFiles.h"
#include "support/ScratchFolder.h"
#include "world/properties/PropertyList.h"
#include "world/terrain/TerrainPage.h"
#include "world/terrain/TerrainSceneManager.h"

#include <OgreResourceGroupManager.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{

/// The view and terrain pages.
class PropertyPageTest : public InspectorTest
{
protected:
    // Searches the terrain's property tree recursively and throws on an unknown name, so a
    // misspelt name fails the test instead of dereferencing null.
    static Property& terrainProperty(const char* name)
    {
        Property* property = nullptr;
        if (!view().getTerrain().getRoot().findPropertyRecursive(name, property))
            throw std::logic_error(std::string("no terrain property ") + name);
        return *property;
    }

    static const TerrainPage* terrainPage()
    {
        // The reference dynamic_cast throws std::bad_cast for any other scene manager type; tests
        // compare the returned pointer to see whether the terrain page was rebuilt.
        return dynamic_cast<TerrainSceneManager&>(*view().getSceneManager()).getTerrainPage();
    }

    static float heightAt(float x, float z)
    {
        // The height starts as NaN and the call's result is ignored, so NaN comes back whenever no
        // height was written.
        float y = std::numeric_limits<float>::quiet_NaN();
        view().getTerrainHeight(x, y, z);
        return y;
    }
};

TEST_F(PropertyPageTest, InspectorShowsThePageOfTheEditMode)
{
    const char* labels[] = {"View Properties", "Node Properties", "Node Properties", "Road Properties",
        "Cell Properties"};
    ASSERT_EQ(inspector().GetPageCount(), 5u);
    // The modes are visited out of order so each command must really switch the page; command 215
    // plus a mode selects the page whose index equals that mode.
    for (int mode : {2, 4, 1, 3, 0})
    {
        command(215 + mode);
        EXPECT_EQ(inspector().GetSelectedPage(), mode);
        EXPECT_EQ(inspector().GetPageName(mode), labels[mode]);
    }
}

TEST_F(PropertyPageTest, ViewPageShowsTheCameraAndFollowsItsMoves)
{
    command(215);
    ASSERT_EQ(inspector().GetSelectedPage(), 0);
    wxPropertyGridPage& page = *inspector().GetPage(0);
    const auto expectCamera = [&page] {
        const Ogre::Vector3& target = view().getCameraNode()->getPosition();
        const Ogre::Vector3 direction = view().getCamera()->getDerivedDirection();
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("x")), target.x);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("y")), target.y);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("z")), target.z);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("x_dir")), direction.x);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("y_dir")), direction.y);
        EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("z_dir")), direction.z);
    };
    expectCamera();
    EXPECT_NEAR(page.GetPropertyValueAsDouble("zoom"), 1000.0, 1e-3);
    EXPECT_EQ(page.GetPropertyValueAsString("Camera Model"), "World");

    const Ogre::Vector3 before = view().getCameraNode()->getPosition();
    view().translateCameraNode(100.0f, -50.0f);
    ASSERT_NE(view().getCameraNode()->getPosition(), before) << "the move should land on the terrain";
    expectCamera();

    // Typed values change nothing and give way to the next move.
    edit("x", 5.0);
    EXPECT_NE(view().getCameraNode()->getPosition().x, 5.0f);
    view().translateCameraNode(-100.0f, 50.0f);
    expectCamera();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PropertyPageTest, ViewPageShowsTheCameraOfAnOpenedDocumentAtOnce)
{
    enterEditMode(EditMode::View);
    wxPropertyGridPage& page = *inspector().GetPage(static_cast<int>(EditMode::View));
    view().translateCameraNode(300.0f, -200.0f);
    const Ogre::Vector3 saved = view().getCameraNode()->getPosition();
    // The process id keeps the file name apart from other test runs; the file is removed as soon
    // as it has been opened again.
    const std::string path = (std::filesystem::temp_directory_path()
                              / ("vellumar-view-page-" + std::to_string(::getpid()) + ".vrx")).string();
    ASSERT_TRUE(window->saveDocument(path));
    command(wxID_NEW);
    // A new document resets the camera, so the page's x now differs and the later equality can
    // only come from opening the file.
    ASSERT_NE(float(page.GetPropertyValueAsDouble("x")), saved.x);

    window->openDocument(path);
    std::filesystem::remove(path);
    ASSERT_EQ(view().getCameraNode()->getPosition(), saved);
    EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("x")), saved.x);
    EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("z")), saved.z);
}

TEST_F(PropertyPageTest, ViewPageRefreshedWhileNoSceneExistsKeepsItsValues)
{
    enterEditMode(EditMode::View);
    wxPropertyGridPage& page = *inspector().GetPage(static_cast<int>(EditMode::View));
    const double x = page.GetPropertyValueAsDouble("x");
    // Closing refreshes the inspector after the scene, camera node included, is gone.
    view().closeDocument();
    EXPECT_EQ(view().getCameraNode(), nullptr);
    // The refresh finds no camera node and leaves the page's values as they were.
    window->refreshPropertyPage();
    EXPECT_EQ(page.GetPropertyValueAsDouble("x"), x);
    command(wxID_NEW);
    EXPECT_FLOAT_EQ(float(page.GetPropertyValueAsDouble("x")), view().getCameraNode()->getPosition().x);
}

TEST_F(PropertyPageTest, TerrainPageShowsTheTerrainTreeInItsOrder)
{
    command(216);
    ASSERT_EQ(inspector().GetSelectedPage(), 1);
    wxPropertyGridPage& page = *inspector().GetPage(1);
    std::vector<wxString> names;
    // Iterating with wxPG_ITERATE_ALL includes categories, marked here with a trailing slash to
    // tell them from properties.
    for (wxPropertyGridIterator it = page.GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        names.push_back((*it)->GetName() + ((*it)->IsCategory() ? "/" : ""));
    const std::vector<wxString> expected = {"Heightmap/", "Heightmap.image", "TileSize", "MaxPixelError",
        "Texture/", "WorldTexture", "DetailTexture", "DetailTile", "Scale/", "PageWorldX", "PageWorldZ",
        "MaxHeight", "Rendering/", "VertexProgramMorph", "LODMorphStart", "MaxMipMapLevel"};
    EXPECT_EQ(names, expected);
    for (const wxString& name : expected)
    {
        if (name.EndsWith("/"))
            continue;
        const Property& property = terrainProperty(name.utf8_str());
        // Each property shows the text of the terrain property of the same name; categories have
        // no terrain property and are skipped.
        EXPECT_EQ(page.GetPropertyValueAsString(name), property.toString()) << name;
    }

    // A refresh shows what changed in the tree meanwhile.
    Property& detailTile = terrainProperty("DetailTile");
    const std::string kept = detailTile.toString();
    detailTile.fromString("7");
    window->refreshPropertyPage();
    EXPECT_EQ(page.GetPropertyValueAsLong("DetailTile"), 7);
    // The old value is written back and shown again so the tree ends as it began.
    detailTile.fromString(kept);
    window->refreshPropertyPage();
}

TEST_F(PropertyPageTest, TerrainEditIsStoredRebuildsTheTerrainAndMarksTheDocumentModified)
{
    command(216);
    const std::string maxHeight = terrainProperty("MaxHeight").toString();
    const float height = heightAt(4000.0f, 4000.0f);
    ASSERT_GT(height, 1.0f);
    const TerrainPage* before = terrainPage();

    // Halving MaxHeight rebuilds the terrain page, giving a new pointer, and halves the height at
    // the centre within one part in ten thousand.
    edit("MaxHeight", Ogre::StringConverter::parseReal(maxHeight) / 2.0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(terrainPage(), before);
    EXPECT_NEAR(heightAt(4000.0f, 4000.0f), height / 2.0f, height * 1e-4f);
    EXPECT_TRUE(window->isModified());

    // The new tile size and an enumeration, written as their texts.
    edit("TileSize", 33L);
    EXPECT_EQ(terrainProperty("TileSize").toString(), "33");
    // Tiles of 33 vertices share their edges, so a 1025 side holds (1025 - 1) / (33 - 1) = 32
    // tiles, and 32 x 32 = 1024 in all.
    EXPECT_EQ(terrainPage()->getTiles().size(), 32u * 32u) << "1025 x 1025 in tiles of 33";
    edit("VertexProgramMorph", 0L);
    EXPECT_EQ(terrainProperty("VertexProgramMorph").toString(), "no");

    edit("MaxHeight", Ogre::StringConverter::parseReal(maxHeight));
    edit("TileSize", 65L);
    edit("VertexProgramMorph", 1L);
    EXPECT_NEAR(heightAt(4000.0f, 4000.0f), height, height * 1e-4f);
    EXPECT_TRUE(boxes.empty());
}

/// A FIFO among the world's resources: opening it for reading would block.
class WorldFifo
{
public:
    explicit WorldFifo(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / ("vellumar-pages-" + std::to_string(::getpid())))
    {
        // The FIFO is made with owner-only permissions in a folder named with the process id, and
        // the folder becomes a location of the world resource group so image names resolve to it.
        std::filesystem::create_directories(folder);
        ::mkfifo((folder / name).c_str(), 0600);
        resources().addResourceLocation(folder.string(), "FileSystem", resources().getWorldResourceGroupName());
    }

    ~WorldFifo()
    {
        // The resource location is removed before the folder is deleted; the error_code overload
        // keeps remove_all from throwing in the destructor.
        resources().removeResourceLocation(folder.string(), resources().getWorldResourceGroupName());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    static Ogre::ResourceGroupManager& resources() { return Ogre::ResourceGroupManager::getSingleton(); }

    std::filesystem::path folder;
};

TEST_F(PropertyPageTest, TerrainPageRefusesWhatItsValidatorsRefuseAndKeepsTheOldValue)
{
    const WorldFifo fifo("pipe.png");
    const std::string tileSizes = "Please enter a tile size of 17, 33, 65 or 129!";
    const std::string range = "Please enter a value between 0 and 65535!";
    const std::string finite = "Please enter a finite number!";
    const std::string extents = "Please enter a value between 1 and 1000000!";
    const std::string heights = "Please enter a value between 1 and 100000!";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each case is a refused value with the start of its message: 64 is in range but no allowed
    // tile size, 65553 is above 65535 so the range message is expected, 1e39 overflows a float,
    // and extents and heights are refused just outside 1 to 1000000 and 1 to 100000.
    const struct
    {
        const char* name;
        wxVariant value;
        std::string message; // the start of the validator's message
    } cases[] = {
        {"TileSize", 9L, tileSizes},
        {"TileSize", 3L, tileSizes},
        {"TileSize", 64L, tileSizes},
        {"TileSize", 257L, tileSizes},
        {"TileSize", 65553L, range},
        {"MaxPixelError", 99999999999L, range},
        {"MaxPixelError", -1L, range},
        {"MaxMipMapLevel", 65536L, range},
        {"PageWorldX", nan, finite},
        {"MaxHeight", infinity, finite},
        {"LODMorphStart", 1e39, finite},
        {"PageWorldX", 0.0, extents},
        {"PageWorldX", -8000.0, extents},
        {"PageWorldZ", 0.0, extents},
        {"PageWorldZ", 1e7, extents},
        {"MaxHeight", 0.0, heights},
        {"MaxHeight", -1200.0, heights},
        {"MaxHeight", 1e7, heights},
        {"Heightmap.image", wxString("missing.png"), "Could not load the image: 'missing.png'."},
        {"Heightmap.image", wxString("terrain_texture1.jpg"), "The heightmap image "},
        {"WorldTexture", wxString("terrain1.png"),
            "The texture image is an invalid size: 1025 x 1025. It should be 2^m, 2^n."},
        {"DetailTexture", wxString("pipe.png"), "Could not load the image: 'pipe.png'.\nIt is not a regular file."},
    };
    command(216);
    wxPropertyGridPage& page = *inspector().GetPage(1);
    const TerrainPage* terrain = terrainPage();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name + (": " + c.value.GetString()));
        const std::string stored = terrainProperty(c.name).toString();
        const wxString shown = page.GetPropertyValueAsString(c.name);
        // The messages are cleared per case, so each case is checked for exactly one message of
        // its own.
        boxes.clear();
        edit(c.name, c.value);
        EXPECT_EQ(boxes.size(), 1u);
        const std::string text(boxes.empty() ? "" : boxes.front().utf8_str());
        const std::string start = "Invalid value entered for property '" + std::string(c.name) + "'. " + c.message;
        // Only the start of each message is compared, since some messages go on with details.
        EXPECT_EQ(text.substr(0, start.size()), start);
        EXPECT_EQ(terrainProperty(c.name).toString(), stored);
        EXPECT_EQ(page.GetPropertyValueAsString(c.name), shown) << "the grid shows the kept value again";
    }
    // The same page pointer after every case shows that no refused edit rebuilt the terrain.
    EXPECT_EQ(terrainPage(), terrain) << "nothing was rebuilt";
    EXPECT_FALSE(window->isModified());
}

TEST_F(PropertyPageTest, TerrainScaleBoundsThemselvesBuildATerrainAndLaterEditsWork)
{
    command(216);
    // Both ends of each range are accepted: 1 and 1000000 for the extents, 1 and 100000 for the
    // height; the last three edits set 8000, 8000 and 1200.
    const struct
    {
        const char* name;
        double value;
    } bounds[] = {
        {"PageWorldX", 1.0}, {"PageWorldZ", 1e6}, {"MaxHeight", 1.0}, {"MaxHeight", 1e5},
        {"PageWorldX", 8000.0}, {"PageWorldZ", 8000.0}, {"MaxHeight", 1200.0},
    };
    for (const auto& bound : bounds)
    {
        SCOPED_TRACE(bound.name + (": " + std::to_string(bound.value)));
        edit(bound.name, bound.value);
        EXPECT_TRUE(boxes.empty());
        EXPECT_FLOAT_EQ(Ogre::StringConverter::parseReal(terrainProperty(bound.name).toString()), float(bound.value));
    }
    EXPECT_FALSE(std::isnan(heightAt(4000.0f, 4000.0f)));
}

TEST_F(PropertyPageTest, TerrainEditWithoutADocumentIsKeptForTheNextDocument)
{
    command(216);
    const std::string maxHeight = terrainProperty("MaxHeight").toString();
    const float height = heightAt(4000.0f, 4000.0f);
    view().closeDocument();

    // With no document open the edit is kept in the tree without marking anything modified; the
    // next new document builds its terrain with the doubled height.
    edit("MaxHeight", Ogre::StringConverter::parseReal(maxHeight) * 2.0);
    EXPECT_FALSE(window->isModified()) << "there is no document to save";
    command(wxID_NEW);
    EXPECT_NEAR(heightAt(4000.0f, 4000.0f), height * 2.0f, height * 1e-4f);

    edit("MaxHeight", Ogre::StringConverter::parseReal(maxHeight));
    EXPECT_NEAR(heightAt(4000.0f, 4000.0f), height, height * 1e-4f);
    EXPECT_TRUE(boxes.empty());
}

/// The toolkit's error messages, recorded instead of shown.
class ToolkitErrors : public wxLog
{
public:
    // SetActiveTarget returns the previous target, which the destructor puts back, so messages are
    // captured only while this object lives.
    ToolkitErrors() : previous(wxLog::SetActiveTarget(this)) {}
    ~ToolkitErrors() override { wxLog::SetActiveTarget(previous); }

    std::vector<wxString> errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        // wxLog levels count down in severity, so this keeps errors and fatal errors only.
        if (level <= wxLOG_Error)
            errors.push_back(text);
    }

private:
    wxLog* previous;
};

// The grid's image-file property decodes its file for a thumbnail the moment
// a value is set, before the page checks it: a 16385 x 16385 image would take
// gigabytes, and this header without pixels the toolkit's own error box.
TEST_F(PropertyPageTest, AnImageTooLargeForAHeightmapIsRefusedFromItsHeaderBeforeAnyThumbnailIsDecoded)
{
    ToolkitErrors log;
    // The program's image handlers (a second registration is dropped).
    wxImage::AddHandler(new wxPNGHandler);
    const ScratchFolder scratch("thumbnails");
    const std::filesystem::path& folder = scratch.path();
    const std::string huge = (folder / "huge.png").string();
    // Only a PNG header is written, declaring 16385 x 16385 pixels with no pixel data.
    std::ofstream(huge, std::ios::binary) << image_files::pngHeader(16385, 16385);
    const std::string small = (folder / "small.png").string();
    ASSERT_TRUE(wxImage(17, 17).SaveFile(small, wxBITMAP_TYPE_PNG));

    // The small image yields a thumbnail while the huge one is refused from its header alone.
    EXPECT_TRUE(ImageFileProperty("image", small).hasThumbnail());
    EXPECT_FALSE(ImageFileProperty("image", huge).hasThumbnail());

    command(216);
    const std::string stored = terrainProperty("Heightmap.image").toString();
    edit("Heightmap.image", wxString(huge));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Find("is 16385 x 16385 pixels; the terrain takes heightmaps of at most 4097 x 4097 pixels."),
              wxNOT_FOUND)
        << boxes[0];
    EXPECT_EQ(terrainProperty("Heightmap.image").toString(), stored);
    // An empty toolkit log shows the huge file never reached the toolkit's decoder.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

// The thumbnail is decoded by the terrain's own decoders: a damaged image
// shows none, and the page refuses it with its reason.
TEST_F(PropertyPageTest, ADamagedImageShowsNoThumbnailAndIsRefusedWithItsReason)
{
    const std::string badImages = std::string(VELLUMAR_TEST_DATA_DIR) + "/bad-images/";
    // A damaged PNG, a damaged JPEG and a truncated HDR file each give no thumbnail.
    for (const char* image : {"png-damaged/hm.png", "jpeg-damaged/tex.jpg", "hdr-truncated/hdr_trunc.hdr"})
        EXPECT_FALSE(ImageFileProperty("image", wxString(badImages + image)).hasThumbnail()) << image;

    command(216);
    const std::string stored = terrainProperty("Heightmap.image").toString();
    edit("Heightmap.image", wxString(badImages + "png-damaged/hm.png"));
    ASSERT_EQ(boxes.size(), 1u);
    // The refusal message carries the PNG decoder's own reason.
    EXPECT_NE(boxes[0].Find("The PNG file is damaged: bad adaptive filter value."), wxNOT_FOUND) << boxes[0];
    EXPECT_EQ(terrainProperty("Heightmap.image").toString(), stored);
}

}
