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
