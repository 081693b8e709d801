// Terrain values read from a document, brought within what the terrain page
// accepts or refused with the page's own sentence.

#include "document/AcceptedTerrainValues.h"
#include "world/Terrain.h"

#include <gtest/gtest.h>

namespace
{
// One row: a single property in one group with its text value, and either the value kept after
// acceptance or the exact refusal sentence.
struct TerrainValueCase
{
    const char* name;
    const char* group;
    const char* property;
    const char* value;
    const char* accepted; // what the world opens with; null when the document is refused
    const char* error;    // the refusal, when there is one
};

// Lets gtest name a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const TerrainValueCase& row, std::ostream* out)
{
    *out << row.name;
}

class AcceptedTerrainValuesTest : public testing::TestWithParam<TerrainValueCase>
{
};
} // namespace

TEST_P(AcceptedTerrainValuesTest, TakesRefusesOrBringsWithinBounds)
{
    const TerrainValueCase& row = GetParam();
    Terrain terrain;
    // One group holding one property; acceptTerrainValues may rewrite that value in place, which
    // is why the check reads groups.front().values.front() afterwards.
    std::vector<WorldRecord::TerrainGroup> groups{{row.group, {{row.property, row.value}}}};
    std::vector<std::string> warnings;
    std::string error;
    // On refusal it returns false and fills error; the warnings are collected but not checked
    // here.
    const bool accepted = acceptTerrainValues(terrain, groups, warnings, error);
    if (row.accepted)
    {
        // Streams error into the failure message, so a refused row shows its reason.
        EXPECT_TRUE(accepted) << error;
        EXPECT_EQ(groups.front().values.front().value, row.accepted);
    }
    else
    {
        EXPECT_FALSE(accepted);
        // The whole sentence must match, not just its start.
        EXPECT_EQ(error, row.error);
    }
}

// TileSize 2 becomes 17, and -2 for LODMorphStart is kept as it is; 1e300 is refused with the same
// sentence as nan and -inf because it does not fit in 32 bits; the lambda names each case by its
// row.
INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedTerrainValuesTest,
    testing::Values(
        TerrainValueCase{"MorphStart", "Rendering", "LODMorphStart", "0.5", "0.5", ""},
        TerrainValueCase{"NegativeMorphStart", "Rendering", "LODMorphStart", "-2", "-2", ""},
        TerrainValueCase{"MorphStartNaN", "Rendering", "LODMorphStart", "nan", nullptr,
                         "The terrain value LODMorphStart ('nan') is refused: Please enter a finite number!"},
        TerrainValueCase{"MorphStartBeyond32Bits", "Rendering", "LODMorphStart", "1e300", nullptr,
                         "The terrain value LODMorphStart ('1e300') is refused: Please enter a finite number!"},
        TerrainValueCase{"MorphStartInfinite", "Rendering", "LODMorphStart", "-inf", nullptr,
                         "The terrain value LODMorphStart ('-inf') is refused: Please enter a finite number!"},
        TerrainValueCase{"ExtentNaN", "Scale", "PageWorldX", "nan", nullptr,
                         "The terrain value PageWorldX ('nan') is refused: Please enter a value between 1 and "
                         "1000000!"},
        TerrainValueCase{"TileSizeToTheNearest", "Heightmap", "TileSize", "2", "17", ""}),
    [](const testing::TestParamInfo<TerrainValueCase>& info) { return std::string(info.param.name); });
