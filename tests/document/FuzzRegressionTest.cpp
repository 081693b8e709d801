// Inputs that once made the world document reader fail (the fuzz target's
// findings among them), each read again as an ordinary test: the reader must
// end, and a document it accepts must read back after writing.

#include "document/WorldDocumentReader.h"
#include "document/WorldDocumentWriter.h"

#include "ColladaTestSupport.h"
#include "WorldRecordSamples.h"
#include "support/KeptInputs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
const fs::path regressionFolder = fs::path(VELLUMAR_TEST_DATA_DIR) / "document-fuzz";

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

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegressionTest, testing::ValuesIn(keptInputs(regressionFolder)),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return keptInputTestName(info.param);
                         });
