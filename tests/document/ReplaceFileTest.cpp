// Replacing a file whole or not at all.

#include "document/ReplaceFile.h"

#include "ColladaTestSupport.h"
#include "support/PermissionChecks.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <unistd.h>

using namespace collada_test;
namespace fs = std::filesystem;

namespace
{
class ReplaceFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vellumar-replace-" + std::to_string(::getpid()) + "-"
                                              + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "file.txt").string();
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    static void writeText(std::FILE* file) { std::fputs("new text", file); }

    fs::path folder;
    std::string path;
};
} // namespace

TEST_F(ReplaceFileTest, ReplacesTheFileWholeAndLeavesNothingBeside)
{
    writeFile(path, "old text that is longer than the new one");
    replaceFile(path, writeText);
    EXPECT_EQ(readFile(path), "new text");
    EXPECT_EQ(entries(folder), std::vector<std::string>{"file.txt"});
}

TEST_F(ReplaceFileTest, CreatesAFileThatDoesNotExistYet)
{
    replaceFile(path, writeText);
    EXPECT_EQ(readFile(path), "new text");
}

TEST_F(ReplaceFileTest, AWriterThatFailsLeavesTheOldFile)
{
    writeFile(path, "old text");
    EXPECT_THROW(replaceFile(path,
                             [](std::FILE* file) {
                                 std::fputs("half", file);
                                 throw std::runtime_error("disk on fire");
                             }),
                 std::runtime_error);
    EXPECT_EQ(readFile(path), "old text");
    EXPECT_EQ(entries(folder), std::vector<std::string>{"file.txt"});
}

TEST_F(ReplaceFileTest, AStreamLeftInErrorThrowsAndLeavesTheOldFile)
{
    writeFile(path, "old text");
    // Reading from the write-only stream puts it in error, as a full disk would.
    EXPECT_THROW(replaceFile(path,
                             [](std::FILE* file) {
                                 std::fputs("half", file);
                                 std::fgetc(file);
                             }),
                 Ogre::Exception);
    EXPECT_EQ(readFile(path), "old text");
    EXPECT_EQ(entries(folder), std::vector<std::string>{"file.txt"});
}

TEST_F(ReplaceFileTest, AMissingFolderOrAFolderInTheWayThrows)
{
    EXPECT_THROW(replaceFile((folder / "missing/file.txt").string(), writeText), Ogre::Exception);
    fs::create_directory(path);
    EXPECT_THROW(replaceFile(path, writeText), Ogre::Exception);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(entries(folder), std::vector<std::string>{"file.txt"});
}

TEST_F(ReplaceFileTest, AnUnwritableFolderThrowsAndLeavesTheOldFile)
{
    writeFile(path, "old text");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    PermissionChecks checked;
    ASSERT_FALSE(PermissionChecks::acceptsNewFiles(folder));
    EXPECT_THROW(replaceFile(path, writeText), Ogre::Exception);
    EXPECT_EQ(readFile(path), "old text");
}

TEST_F(ReplaceFileTest, ALinkIsFollowedToTheFileItLeadsToAndStays)
{
    fs::create_directory(folder / "real");
    writeFile(folder / "real/target.txt", "old text");
    // A relative link to a relative link, and a link whose file is not there yet.
    fs::create_symlink("real/target.txt", folder / "first.lnk");
    fs::create_symlink("first.lnk", path);
    fs::create_symlink(folder / "real/new.txt", folder / "dangling.lnk");

    replaceFile(path, writeText);
    replaceFile((folder / "dangling.lnk").string(), writeText);

    EXPECT_EQ(readFile(folder / "real/target.txt"), "new text");
    EXPECT_EQ(readFile(folder / "real/new.txt"), "new text");
    for (const char* link : {"file.txt", "first.lnk", "dangling.lnk"})
        EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
    EXPECT_EQ(entries(folder / "real"), (std::vector<std::string>{"new.txt", "target.txt"}));
}

TEST_F(ReplaceFileTest, ALoopOfLinksThrows)
{
    fs::create_symlink("other.txt", path);
    fs::create_symlink("file.txt", folder / "other.txt");
    EXPECT_THROW(replaceFile(path, writeText), Ogre::Exception);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"file.txt", "other.txt"}));
}

TEST_F(ReplaceFileTest, TheReplacedFileKeepsItsPermissions)
{
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read})
    {
        writeFile(path, "old text");
        fs::permissions(path, mode);
        replaceFile(path, writeText);
        EXPECT_EQ(fs::status(path).permissions(), mode);
        EXPECT_EQ(readFile(path), "new text");
    }
}
