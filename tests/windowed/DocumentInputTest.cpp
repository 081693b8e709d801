// World documents from elsewhere opened in the real 3D view: an image named
// beside the document, terrain values the terrain page refuses, labels XML
// cannot hold as they are, and heightmaps too large for the terrain.

#include "tests/windowed/MainWindowScene.h"

#include "document/WorldDocumentIO.h"
#include "world/Terrain.h"
#include "world/properties/PropertyList.h"

#include "support/ImageFiles.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "tests/document/ColladaTestSupport.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using collada_test::readFile;
using collada_test::writeFile;

namespace
{
const fs::path documents = fs::path(VELLUMAR_TEST_DATA_DIR) / "documents";

std::string terrainValue(const std::string& name)
{
    Property* property = nullptr;
    EXPECT_TRUE(viewtest::ViewWindow::view().getTerrain().getRoot().findPropertyRecursive(name, property)) << name;
    return property ? property->toString() : "";
}

/// The terrain's heights at points spread over the default page.
std::vector<Ogre::Real> terrainHeights()
{
    std::vector<Ogre::Real> heights;
    for (Ogre::Real x = 500; x < 8000; x += 1500)
        for (Ogre::Real z = 500; z < 8000; z += 1500)
        {
            Ogre::Real height = -1;
            EXPECT_TRUE(viewtest::ViewWindow::view().getTerrainHeight(x, height, z)) << x << ", " << z;
            heights.push_back(height);
        }
    return heights;
}

std::vector<std::string> labels()
{
    std::vector<std::string> found;
    for (const WorldNode* node : viewtest::ViewWindow::view().getNodes())
        found.push_back(node->getLabel());
    return found;
}

/// Whether xmllint takes the file as well-formed XML.
bool wellFormed(const fs::path& path)
{
    const std::string command = "xmllint --noout '" + path.string() + "' 2>&1";
    return std::system(command.c_str()) == 0;
}
} // namespace

class DocumentInputTest : public MainWindowScene
{
protected:
    void SetUp() override
    {
        MainWindowScene::SetUp();
        showTerrainError = [this](const std::string& text, const wxString&) { terrainErrors.push_back(text); };
    }

    void TearDown() override
    {
        showTerrainError = showTerrainErrorBox;
        restoreTerrainDefaults();
    }

    /// Documents keep their terrain values in the view for later documents:
    /// the next test starts from the defaults again.
    static void restoreTerrainDefaults()
    {
        Terrain defaults;
        for (const Property* group : defaults.getRoot().getProperties())
            for (const Property* member : static_cast<const PropertyList*>(group)->getProperties())
            {
                Property* property = nullptr;
                if (view().getTerrain().getRoot().findPropertyRecursive(member->getName(), property))
                    property->fromString(member->toString());
            }
    }

    /// Opens the document at path, which must open.
    void open(const fs::path& path)
    {
        std::string error;
        ASSERT_TRUE(openWorldDocument(view(), path.string(), error)) << error;
    }

    /// A new document, without asking about the changes of the last one.
    static void startNew()
    {
        window->setModified(false);
        command(wxID_NEW);
    }

    void save(const fs::path& path)
    {
        std::string error;
        ASSERT_TRUE(saveWorldDocument(view(), path.string(), error)) << error;
    }

    const ScratchFolder scratch{"docinput"};
    const fs::path folder = scratch.path();
    std::vector<std::string> terrainErrors;
};

TEST_F(DocumentInputTest, ADocumentSavedInAnotherFolderNamesItsImageByItsWholePathAndReadsBackTheSameTerrain)
{
    fs::create_directories(folder / "first");
    fs::copy(documents / "beside", folder / "first");
    fs::create_directories(folder / "elsewhere");
    // Opened by a path relative to the working folder, as the command line may give it.
    open(fs::relative(folder / "first/world.vrx"));
    EXPECT_THAT(terrainErrors, testing::IsEmpty());
    const std::string image = (folder / "first/hm.png").string();
    EXPECT_EQ(terrainValue("Heightmap.image"), image) << "the terrain holds the image by its whole path";
    const std::vector<Ogre::Real> heights = terrainHeights();
    ASSERT_EQ(view().getNodes().size(), 4u);

    // Beside itself the document names the image as it did; elsewhere by
    // that whole path, and nothing but the document is written there.
    save(folder / "first/again.vrx");
    EXPECT_THAT(readFile(folder / "first/again.vrx"), testing::HasSubstr("<Heightmap.image value=\"./hm.png\" />"));
    save(fs::relative(folder / "elsewhere/world.vrx"));
    EXPECT_THAT(readFile(folder / "elsewhere/world.vrx"),
                testing::HasSubstr("<Heightmap.image value=\"" + image + "\" />"));
    EXPECT_EQ(collada_test::entries(folder / "elsewhere"), std::vector<std::string>{"world.vrx"});

    // The next document starts from the default terrain: only the saved one
    // can bring that image back.
    restoreTerrainDefaults();
    startNew();
    open(folder / "elsewhere/world.vrx");
    EXPECT_THAT(terrainErrors, testing::IsEmpty());
    EXPECT_EQ(terrainValue("Heightmap.image"), image);
    EXPECT_EQ(terrainHeights(), heights) << "the same terrain";
    EXPECT_EQ(view().getNodes().size(), 4u);
}

TEST_F(DocumentInputTest, AnImageThatLinksToAnotherFileIsNeverCopiedWhereTheDocumentIsSaved)
{
    fs::create_directories(folder / "first");
    fs::copy_file(documents / "beside/world.vrx", folder / "first/world.vrx");
    fs::create_symlink("/etc/passwd", folder / "first/hm.png");
    fs::create_directories(folder / "elsewhere");
    open(folder / "first/world.vrx");
    EXPECT_EQ(terrainErrors.size(), 1u) << "the terrain refuses what is no image";

    save(folder / "elsewhere/world.vrx");
    EXPECT_EQ(collada_test::entries(folder / "elsewhere"), std::vector<std::string>{"world.vrx"});
    EXPECT_THAT(readFile(folder / "elsewhere/world.vrx"),
                testing::HasSubstr("<Heightmap.image value=\"" + (folder / "first/hm.png").string() + "\" />"));
}

TEST_F(DocumentInputTest, ATerrainValueThePageRefusesOpensAtTheNearestAcceptedValueWithAWarning)
{
    LogCapture log;
    open(documents / "tile-size-2.vrx");
    EXPECT_EQ(terrainValue("TileSize"), "17");
    EXPECT_TRUE(log.contains("The terrain value TileSize 2 is one the terrain page refuses")) << "warned";
    EXPECT_TRUE(log.contains("the world opens with 17 instead.")) << "warned";
    EXPECT_THAT(terrainErrors, testing::IsEmpty());
}

namespace
{
struct LabelCase
{
    const char* name;
    const char* document;
    std::vector<std::string> labels;
    std::vector<std::string> warnings; // logged while the document opens
};

void PrintTo(const LabelCase& row, std::ostream* out)
{
    *out << row.document;
}

class DocumentLabelTest : public DocumentInputTest, public testing::WithParamInterface<LabelCase>
{
};
} // namespace

TEST_P(DocumentLabelTest, WhatIsSavedIsWellFormedXmlAndReadsBackTheSameLabels)
{
    const LabelCase& row = GetParam();
    LogCapture log;
    open(documents / row.document);
    EXPECT_EQ(labels(), row.labels);
    for (const std::string& warning : row.warnings)
        EXPECT_TRUE(log.contains(warning)) << warning;

    save(folder / "saved.vrx");
    EXPECT_TRUE(wellFormed(folder / "saved.vrx")) << readFile(folder / "saved.vrx");
    startNew();
    open(folder / "saved.vrx");
    EXPECT_EQ(labels(), row.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentLabelTest,
    testing::Values(
        LabelCase{"OddLabels", "odd-labels.vrx",
                  {"a\xEF\xBF\xBD" "b", "x\ty", "p\xEF\xBF\xBDq", "caf\xC3\xA9 \xE2\x82\xAC"},
                  {"Line 31 of the document: the character reference &#xD800; names no character XML 1.0 can hold",
                   "Line 33 of the document: the character reference &#1; names no character XML 1.0 can hold"}},
        LabelCase{"Latin1Label", "latin1-label.vrx",
                  {"caf\xC3\xA9 A <x> \xC3\xA9", "\xEF\xBF\xBD \xEF\xBF\xBD tab\t"},
                  {"Line 31 of the document: the byte E9 is not UTF-8; it reads as the Latin-1 character U+00E9",
                   "Line 32 of the document: the character reference &#1; names no character XML 1.0 can hold"}}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentInputTest, ALabelADocumentCannotHoldIsSavedChangedAndTheLogSaysSo)
{
    junction(1000, 1000)->setLabel(std::string("bell\x07 and caf\xE9"));
    LogCapture log;
    save(folder / "saved.vrx");
    EXPECT_TRUE(wellFormed(folder / "saved.vrx")) << readFile(folder / "saved.vrx");
    EXPECT_TRUE(log.contains("it is saved as 'bell\xEF\xBF\xBD and caf\xC3\xA9'.")) << "the change is logged";
    startNew();
    open(folder / "saved.vrx");
    EXPECT_EQ(labels(), std::vector<std::string>{"bell\xEF\xBF\xBD and caf\xC3\xA9"});
}

TEST_F(DocumentInputTest, AHeightmapTooLargeIsRefusedWithASentenceBeforeItIsDecoded)
{
    // A header that says 16385 x 16385 and no pixels: decoding would fail
    // with another message; the size is refused first.
    writeFile(folder / "huge.png", image_files::pngHeader(16385, 16385));
    std::string document = readFile(documents / "beside/world.vrx");
    document.replace(document.find("./hm.png"), 8, "./huge.png");
    writeFile(folder / "world.vrx", document);

    open(folder / "world.vrx");
    ASSERT_EQ(terrainErrors.size(), 1u);
    EXPECT_THAT(terrainErrors[0], testing::HasSubstr("is 16385 x 16385 pixels; the terrain takes heightmaps of at "
                                                     "most 4097 x 4097 pixels."));
}
