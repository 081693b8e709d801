// Inputs that once made the world document reader fail (the fuzz target's
// findings among them), each read again as an ordinary test: the reader must
// end, and a document it accepts must read back after writing.

#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"

#include "ColladaTestSupport.h"
#include "WorldRecordSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
const fs::path regressionFolder = fs::path(VELLUMAR_TEST_DATA_DIR) / "document-fuzz";

std::vector<std::string> regressionInputs()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(regressionFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FuzzRegressionTest : public testing::TestWithParam<std::string>
{
};
} // namespace

TEST_P(FuzzRegressionTest, TheReaderEndsAndWhatItAcceptsReadsBack)
{
    WorldDocumentReader reader(document_test::roadDefaults(), document_test::cellDefaults());
    WorldRecord world;
    if (!reader.readText(collada_test::readFile(regressionFolder / GetParam()), "", world))
    {
        EXPECT_FALSE(reader.getError().empty());
        return;
    }
    WorldRecord again;
    ASSERT_TRUE(reader.readText(worldDocumentText(world), "", again)) << reader.getError();
    EXPECT_EQ(again.junctions.size(), world.junctions.size());
    EXPECT_EQ(again.roads.size(), world.roads.size());
    EXPECT_EQ(again.cells.size(), world.cells.size());
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegressionTest, testing::ValuesIn(regressionInputs()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });
