// World documents as files: saved whole or not at all, read only from
// regular files, with images beside them checked before use.

#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"

#include "ColladaTestSupport.h"
#include "WorldRecordSamples.h"
#include "support/PermissionChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace document_test;
namespace fs = std::filesystem;

namespace
{
class WorldDocumentFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test's name, so each test and each
        // concurrent run gets its own folder; anything an earlier run left there is removed before
        // the folder is made again.
        folder = fs::temp_directory_path()
            / ("vellumar-document-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "world.vrx").string();
    }

    void TearDown() override
    {
        std::error_code ignored;
        // Owner permissions are restored first because one test takes write access from the
        // folder, and without it remove_all could not delete the entries inside; the error_code
        // overloads keep teardown from throwing.
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    /// Reads the file at file, which must be refused; the error sentence.
    static std::string refusal(const std::string& file)
    {
        // EXPECT_FALSE is used because an ASSERT cannot return from a function that returns a
        // value; the error sentence is still returned when the read wrongly succeeds.
        WorldDocumentReader reader(roadDefaults(), cellDefaults());
        WorldRecord world;
        EXPECT_FALSE(reader.readFile(file, world)) << file;
        return reader.getError();
    }

    /// Reads a document that names the image value in its terrain.
    bool readsImage(const std::string& value, std::string& error) const
    {
        // The document is written at path inside folder, so a value starting with "./" names a
        // file beside it; the result says whether the reader accepted the document, and error
        // holds the reader's sentence either way.
        collada_test::writeFile(path, "<WorldDocument><terrain><Texture><WorldTexture value=\"" + value
                                          + "\" /></Texture></terrain></WorldDocument>");
        WorldDocumentReader reader(roadDefaults(), cellDefaults());
        WorldRecord world;
        const bool read = reader.readFile(path, world);
        error = reader.getError();
        return read;
    }

    fs::path folder;
    std::string path;
};
} // namespace

TEST_F(WorldDocumentFileTest, ASavedWorldReadsBackFromItsFile)
{
    const WorldRecord world = gridWorld(2);
    std::string message;
    // The save must leave the file holding exactly the writer's text, and the folder listing must
    // show no other entry beside it.
    ASSERT_TRUE(saveWorldDocument(path, world, message)) << message;
    EXPECT_EQ(collada_test::readFile(path), worldDocumentText(world));
    EXPECT_EQ(collada_test::entries(folder), std::vector<std::string>{"world.vrx"});

    WorldDocumentReader reader(roadDefaults(), cellDefaults());
    WorldRecord back;
    ASSERT_TRUE(reader.readFile(path, back)) << reader.getError();
    expectSameWorld(world, back);
}

TEST_F(WorldDocumentFileTest, ASaveIntoAFolderThatRefusesWritingLeavesTheOldFile)
{
    collada_test::writeFile(path, "the old world");
    // With only read and execute left on the folder, no new entry can be made in it, so the save
    // must fail and the existing file must keep its old text.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    PermissionChecks checked;
    // The assertion confirms the folder really refuses new files, so the failed save below is
    // caused by that refusal.
    ASSERT_FALSE(PermissionChecks::acceptsNewFiles(folder));

    std::string message;
    EXPECT_FALSE(saveWorldDocument(path, gridWorld(1), message));
    EXPECT_NE(message.find("could not be saved"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(collada_test::readFile(path), "the old world");
    EXPECT_EQ(collada_test::entries(folder), std::vector<std::string>{"world.vrx"});
}

TEST_F(WorldDocumentFileTest, ASaveWhereAFileStandsForTheFolderFails)
{
    collada_test::writeFile(folder / "plain", "not a folder");
    std::string message;
    // Saving under a regular file used as if it were a folder must fail and leave that file's text
    // as it was.
    EXPECT_FALSE(saveWorldDocument((folder / "plain" / "world.vrx").string(), gridWorld(1), message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(collada_test::readFile(folder / "plain"), "not a folder");
}

TEST_F(WorldDocumentFileTest, ASaveOverAReadOnlyFileOrAFifoIsRefusedWithItsReason)
{
    collada_test::writeFile(path, "the old world");
    fs::permissions(path, fs::perms::owner_read);
    const std::string fifo = (folder / "fifo.vrx").string();
    // A read-only target and a FIFO are each refused with their own reason; afterwards the FIFO
    // must still be a FIFO and the folder must hold only the two entries made here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);

    std::string message;
    EXPECT_FALSE(saveWorldDocument(path, gridWorld(1), message));
    EXPECT_NE(message.find("read-only"), std::string::npos) << message;
    EXPECT_EQ(collada_test::readFile(path), "the old world");
    EXPECT_FALSE(saveWorldDocument(fifo, gridWorld(1), message));
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(collada_test::entries(folder), (std::vector<std::string>{"fifo.vrx", "world.vrx"}));
}

TEST_F(WorldDocumentFileTest, OnlyRegularFilesAreReadAndNothingWaits)
{
    // A FIFO with no writer, /dev/zero, which never ends, and a folder are all refused as not
    // regular files, so the kind of file must be checked before anything is read; a missing file
    // and an empty one each get their own sentence.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_NE(refusal((folder / "fifo").string()).find("not a regular file"), std::string::npos);
    EXPECT_NE(refusal("/dev/zero").find("not a regular file"), std::string::npos);
    EXPECT_NE(refusal(folder.string()).find("not a regular file"), std::string::npos);
    EXPECT_NE(refusal((folder / "missing.vrx").string()).find("cannot be opened"), std::string::npos);
    collada_test::writeFile(path, "");
    EXPECT_NE(refusal(path).find("empty"), std::string::npos);
}

TEST_F(WorldDocumentFileTest, ImagesBesideTheDocumentOrNamedByTheirWholePathMustBeRegularFilesOfASaneSize)
{
    fs::create_directory(folder / "maps");
    collada_test::writeFile(folder / "maps" / "texture.jpg", "jpeg");
    ASSERT_EQ(::mkfifo((folder / "fifo.jpg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.jpg");
    // Both links lead to files that are not regular, so what is checked must be the file a link
    // leads to and not the link itself.
    fs::create_symlink(folder / "fifo.jpg", folder / "link-to-fifo.jpg");
    // A sparse file: large without taking the space.
    collada_test::writeFile(folder / "huge.jpg", "");
    // (128 << 20) + 1 is 134217729 bytes, one byte past 128 MiB, and an image of that size must be
    // refused as larger than allowed.
    fs::resize_file(folder / "huge.jpg", (std::uintmax_t(128) << 20) + 1);

    struct Case
    {
        const char* file; // in the document's folder
        const char* refusal; // empty when the document is read
    };
    // An empty refusal marks an image the document may name; find of an empty string returns 0, so
    // the second check below passes for those cases.
    const Case cases[] = {
        {"maps/texture.jpg", ""},
        {"maps/missing.jpg", ""}, // the terrain says itself that it is missing
        {"fifo.jpg", "not a regular file"},
        {"zero.jpg", "not a regular file"},
        {"link-to-fifo.jpg", "not a regular file"},
        {"maps", "not a regular file"},
        {"huge.jpg", "larger than"},
    };
    // A document saved in another folder names the images of its terrain by
    // their whole paths: they get the same checks.
    for (const Case& c : cases)
        for (const std::string& value : {"./" + std::string(c.file), (folder / c.file).string()})
        {
            std::string error;
            // Each case is read twice, once relative to the document's folder and once by its
            // whole path, and the document must be accepted exactly when no refusal is expected.
            EXPECT_EQ(readsImage(value, error), *c.refusal == '\0') << value << ": " << error;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << value << ": " << error;
        }
    std::string error;
    // A bare name with neither "./" nor a whole path is accepted even though no file of that name
    // exists in the folder.
    EXPECT_TRUE(readsImage("texture_in_the_media.jpg", error)) << error;
}
