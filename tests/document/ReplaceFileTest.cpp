// Replacing a file whole or not at all.

#include "document/ReplaceFile.h"

#include "ColladaTestSupport.h"
#include "support/PermissionChecks.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace collada_test;
namespace fs = std::filesystem;

namespace
{
// Each test gets a fresh folder in the temporary directory, named by process id and test name, so
// parallel runs and separate tests never share one.
class ReplaceFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vellumar-replace-" + std::to_string(::getpid()) + "-"
                                              + testing::UnitTest::GetInstance()->current_test_info()->name());
        // This clears whatever an earlier run with the same process id and test name left behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "file.txt").string();
    }

    void TearDown() override
    {
        std::error_code ignored;
        // Some tests take write permission off the folder. It is given back first, or remove_all
        // could not delete the entries inside it.
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    // The common writer. Its text is shorter than the old text, so a leftover tail of the old file
    // would show in the comparison.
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
    // Only file.txt remains, so nothing written beside it during the replacement is left over.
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
    // First the folder does not exist. Then a directory stands where the file would go, and it
    // must survive untouched.
    EXPECT_THROW(replaceFile((folder / "missing/file.txt").string(), writeText), Ogre::Exception);
    fs::create_directory(path);
    EXPECT_THROW(replaceFile(path, writeText), Ogre::Exception);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(entries(folder), std::vector<std::string>{"file.txt"});
}

TEST_F(ReplaceFileTest, AnUnwritableFolderThrowsAndLeavesTheOldFile)
{
    writeFile(path, "old text");
    // The owner may list and enter the folder but not create entries in it, so nothing new can be
    // made beside the file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    PermissionChecks checked;
    // PermissionChecks makes permissions bind even under root. The assert confirms the folder
    // really refuses new files before the test relies on it.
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
    // An absolute link to a file that does not exist yet.
    fs::create_symlink(folder / "real/new.txt", folder / "dangling.lnk");

    replaceFile(path, writeText);
    replaceFile((folder / "dangling.lnk").string(), writeText);

    EXPECT_EQ(readFile(folder / "real/target.txt"), "new text");
    EXPECT_EQ(readFile(folder / "real/new.txt"), "new text");
    // Writes land at the link targets, each link is still a link, and real holds only the two
    // target files.
    for (const char* link : {"file.txt", "first.lnk", "dangling.lnk"})
        EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
    EXPECT_EQ(entries(folder / "real"), (std::vector<std::string>{"new.txt", "target.txt"}));
}

TEST_F(ReplaceFileTest, ALoopOfLinksThrows)
{
    // The two links point at each other, so following them never reaches a file. Both must still
    // be there afterwards.
    fs::create_symlink("other.txt", path);
    fs::create_symlink("file.txt", folder / "other.txt");
    EXPECT_THROW(replaceFile(path, writeText), Ogre::Exception);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"file.txt", "other.txt"}));
}

TEST_F(ReplaceFileTest, TheReplacedFileKeepsItsPermissions)
{
    // Two modes: owner read-write only, and everything for the owner with read for group and
    // others. The replaced file must keep each one.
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

namespace
{
struct ReadOnlyCase
{
    const char* name;
    fs::perms mode;
    /// File permissions bind root too (PermissionChecks).
    bool checked;
    /// Whether root, when permissions do not bind it, replaces the file.
    bool replacedByRoot;
};
} // namespace

TEST_F(ReplaceFileTest, AReadOnlyFileIsRefusedAndKept)
{
    using fs::perms;
    const ReadOnlyCase cases[] = {
        {"NoWriteBit", perms::owner_read | perms::group_read | perms::others_read, false, false},
        {"NoWriteBitWithPermissionChecks", perms::owner_read | perms::group_read, true, false},
        // Root may write it: it has a write bit, though not the owner's.
        {"OnlyTheGroupMayWrite", perms::owner_read | perms::group_read | perms::group_write, false, true},
        {"OnlyTheGroupMayWriteWithPermissionChecks", perms::owner_read | perms::group_write, true, false},
    };
    const bool root = ::geteuid() == 0;
    for (const ReadOnlyCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // A row can leave the file without owner write permission, so it is removed rather than
        // overwritten.
        fs::remove(path);
        writeFile(path, "old text");
        fs::permissions(path, row.mode);
        // The optional turns the checks on only for the rows that ask for them, and reset ends
        // them before the file is read back.
        std::optional<PermissionChecks> checked;
        if (row.checked)
            checked.emplace();
        // Only root, and only without PermissionChecks, replaces the file, and only in rows that
        // have some write bit. For example, OnlyTheGroupMayWrite run as root is replaced; for any
        // other user every row is refused.
        const bool replaced = root && !row.checked && row.replacedByRoot;
        if (replaced)
            EXPECT_NO_THROW(replaceFile(path, writeText));
        else
            EXPECT_THROW(replaceFile(path, writeText), Ogre::Exception);
        checked.reset();
        EXPECT_EQ(readFile(path), replaced ? "new text" : "old text");
        EXPECT_EQ(fs::status(path).permissions(), row.mode);
        EXPECT_EQ(entries(folder), std::vector<std::string>{"file.txt"});
    }
}

TEST_F(ReplaceFileTest, TheRefusalOfAReadOnlyFileSaysSo)
{
    writeFile(folder / "target.txt", "old text");
    // The file has no write bit at all, so the refusal holds even for root.
    fs::permissions(folder / "target.txt", fs::perms::owner_read);
    fs::create_symlink("target.txt", path);
    try
    {
        replaceFile(path, writeText);
        ADD_FAILURE() << "a read-only file behind a link was replaced";
    }
    catch (const Ogre::Exception& e)
    {
        EXPECT_NE(e.getDescription().find("read-only"), std::string::npos) << e.getDescription();
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(readFile(folder / "target.txt"), "old text");
}

TEST_F(ReplaceFileTest, OnlyARegularFileIsReplaced)
{
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0666), 0);
    // A named pipe and a link to it must both be refused, so what a link leads to is checked, not
    // only the link.
    fs::create_symlink("fifo", folder / "fifo.lnk");
    std::vector<std::string> others{"fifo", "fifo.lnk"};
    // Only root may make a device node: the null device's numbers.
    if (::mknod((folder / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        others.push_back("device");
    for (const std::string& other : others)
    {
        SCOPED_TRACE(other);
        try
        {
            replaceFile((folder / other).string(), writeText);
            ADD_FAILURE() << "replaced";
        }
        catch (const Ogre::Exception& e)
        {
            EXPECT_NE(e.getDescription().find("not a regular file"), std::string::npos) << e.getDescription();
        }
    }
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    EXPECT_TRUE(fs::is_symlink(folder / "fifo.lnk"));
    // Three entries mean mknod succeeded and the device node exists.
    if (others.size() == 3)
    {
        EXPECT_TRUE(fs::is_character_file(folder / "device"));
    }
    // entries returns sorted names, so others is sorted for the comparison.
    std::sort(others.begin(), others.end());
    EXPECT_EQ(entries(folder), others);
}

TEST_F(ReplaceFileTest, AFileOfTheLongestNameIsWrittenAndReplaced)
{
    // 251 characters plus ".vrx" make 255 bytes, the usual longest file name. The file beside it
    // must not need a longer name than that.
    const std::string longest = (folder / (std::string(251, 'w') + ".vrx")).string();
    replaceFile(longest, writeText);
    EXPECT_EQ(readFile(longest), "new text");
    writeFile(longest, "old text");
    replaceFile(longest, writeText);
    EXPECT_EQ(readFile(longest), "new text");
    EXPECT_EQ(entries(folder).size(), 1u);
}

TEST_F(ReplaceFileTest, TheNewFileBesideTellsWhatItIs)
{
    writeFile(path, "old text");
    std::vector<std::string> during;
    // The folder is listed from inside the writer, while the unfinished file exists beside the old
    // one.
    replaceFile(path, [&](std::FILE* file) {
        during = entries(folder);
        writeText(file);
    });
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0], "file.txt");
    // rfind at position 0 tests for a prefix. file.txt sorts before the name starting "vellumar",
    // so the new file is the second entry.
    EXPECT_EQ(during[1].rfind("vellumar-unfinished-save-", 0), 0u) << during[1];
    EXPECT_EQ(fs::path(during[1]).extension(), ".tmp") << during[1];
    EXPECT_EQ(entries(folder), std::vector<std::string>{"file.txt"});
}
