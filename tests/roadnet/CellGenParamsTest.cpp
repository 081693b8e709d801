/*
 * Checks the parameter record that drives cell generation: that each preset holds fixed field
 * values and a name and rejects indices past the last, that equality compares fields rather than
 * raw bytes, and that changing any single field makes two records unequal. It also checks that
 * canGenerate refuses out-of-range records while naming the offending field in its message, and
 * that it accepts records sitting at the limits. Tables of named changes drive parameterized
 * suites, and each change is applied to a copy of the Manhattan preset through manhattanWith.
 * PrintTo and the name functions make each case print and report under its own name.
 */
#include "roadnet/cell/CellGenParams.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <string>

namespace
{
// NaN and infinity are the non-finite values that the change tables below put into fields.
const Ogre::Real notANumber = std::numeric_limits<Ogre::Real>::quiet_NaN();
const Ogre::Real infinity = std::numeric_limits<Ogre::Real>::infinity();

/// One row of the preset table: a field's values in Manhattan, Industrial and Suburbia.
struct PresetRow
{
    const char* field;
    // Widens any field to double, so one table can hold unsigned, int, float and bool fields side
    // by side.
    std::function<double(const CellGenParams&)> read;
    // Indexed by preset number. The float literals carry an f suffix so that each table entry
    // equals the float field widened to double. Without the suffix, 0.02 as a double would differ
    // from 0.02f widened, and EXPECT_EQ would fail.
    double values[CellGenParams::PRESET_COUNT];
};

// Turns a pointer to a member into a reader. The double() conversion maps a bool to 0 or 1 and a
// float to the same value exactly.
template <typename T>
std::function<double(const CellGenParams&)> reader(T CellGenParams::*field)
{
    return [field](const CellGenParams& p) { return double(p.*field); };
}

/// A change of a record, named after what it does.
struct Change
{
    // Becomes the test case's name through caseName, so gtest requires it to be unique within its
    // suite and made only of letters, digits and underscores.
    std::string name;
    std::function<void(CellGenParams&)> apply;
};

// gtest calls this to print the parameter in failure output instead of dumping the lambda's bytes.
// It is found by argument-dependent lookup because it lives in the same namespace as Change.
void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

std::string caseName(const testing::TestParamInfo<Change>& info)
{
    return info.param.name;
}

/// Copies the fields one by one, leaving the padding of to as it was.
void copyFields(const CellGenParams& from, CellGenParams& to)
{
    // Each field is assigned on its own so that the padding bytes of to keep whatever the buffer
    // held. This list, the preset table and the change table each name every field, so a field
    // added to the record needs an entry in all three.
    to.type = from.type;
    to.seed = from.seed;
    to.segmentSize = from.segmentSize;
    to.segmentDeviance = from.segmentDeviance;
    to.degree = from.degree;
    to.degreeDeviance = from.degreeDeviance;
    to.aspect = from.aspect;
    to.snapSize = from.snapSize;
    to.buildingHeight = from.buildingHeight;
    to.buildingDeviance = from.buildingDeviance;
    to.roadWidth = from.roadWidth;
    to.roadLimit = from.roadLimit;
    to.connectivity = from.connectivity;
    to.pavementWidth = from.pavementWidth;
    to.pavementHeight = from.pavementHeight;
    to.lotWidth = from.lotWidth;
    to.lotDepth = from.lotDepth;
    to.lotDeviance = from.lotDeviance;
    to.debug = from.debug;
    to.mcbdebug = from.mcbdebug;
}

CellGenParams manhattanWith(const std::function<void(CellGenParams&)>& change)
{
    // Copied because preset returns a reference to one constant record, as
    // PresetsAreNamedAndBounded checks, and the change must not touch it.
    CellGenParams params = CellGenParams::preset(CellGenParams::MANHATTAN);
    change(params);
    return params;
}
} // namespace

TEST(CellGenParams, PresetsHoldTheirValues)
{
    // Each row lists one field's value in presets 0, 1 and 2. The type row shows that the preset
    // index equals the type: Manhattan is 0 and Suburbia is 2.
    const PresetRow rows[] = {
        {"type", reader(&CellGenParams::type), {0, 1, 2}},
        {"seed", reader(&CellGenParams::seed), {1, 1, 1}},
        {"segmentSize", reader(&CellGenParams::segmentSize), {70.0f, 40.0f, 46.0f}},
        {"segmentDeviance", reader(&CellGenParams::segmentDeviance), {0.02f, 0.2f, 0.6f}},
        {"degree", reader(&CellGenParams::degree), {4, 4, 9}},
        {"degreeDeviance", reader(&CellGenParams::degreeDeviance), {0.0f, 0.05f, 0.6f}},
        {"aspect", reader(&CellGenParams::aspect), {2.1f, 1.2f, 1.0f}},
        {"snapSize", reader(&CellGenParams::snapSize), {30.0f, 35.0f, 40.0f}},
        {"buildingHeight", reader(&CellGenParams::buildingHeight), {18.0f, 6.0f, 4.0f}},
        {"buildingDeviance", reader(&CellGenParams::buildingDeviance), {0.6f, 0.3f, 0.1f}},
        {"roadWidth", reader(&CellGenParams::roadWidth), {4.6f, 3.5f, 3.0f}},
        {"roadLimit", reader(&CellGenParams::roadLimit), {0, 0, 0}},
        {"connectivity", reader(&CellGenParams::connectivity), {1.0f, 0.15f, 0.0f}},
        {"pavementWidth", reader(&CellGenParams::pavementWidth), {3.2f, 2.0f, 1.5f}},
        {"pavementHeight", reader(&CellGenParams::pavementHeight), {0.28f, 0.28f, 0.28f}},
        {"lotWidth", reader(&CellGenParams::lotWidth), {10.5f, 24.0f, 7.0f}},
        {"lotDepth", reader(&CellGenParams::lotDepth), {18.0f, 28.0f, 12.0f}},
        {"lotDeviance", reader(&CellGenParams::lotDeviance), {0.5f, 0.6f, 0.2f}},
        {"debug", reader(&CellGenParams::debug), {0, 0, 0}},
        {"mcbdebug", reader(&CellGenParams::mcbdebug), {0, 0, 0}},
    };
    // The preset name and the field name streamed after the check identify the failing cell of the
    // table, for example "Suburbia degree".
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
    {
        for (const PresetRow& row : rows)
            EXPECT_EQ(row.values[preset], row.read(CellGenParams::preset(preset)))
                << CellGenParams::presetName(preset) << " " << row.field;
    }
}

TEST(CellGenParams, PresetsAreNamedAndBounded)
{
    EXPECT_EQ("Manhattan", CellGenParams::presetName(CellGenParams::MANHATTAN));
    EXPECT_EQ("Industrial", CellGenParams::presetName(CellGenParams::INDUSTRIAL));
    EXPECT_EQ("Suburbia", CellGenParams::presetName(CellGenParams::SUBURBIA));
    // PRESET_COUNT is one past the last valid index, so it must throw rather than read past the
    // table.
    EXPECT_THROW(CellGenParams::preset(CellGenParams::PRESET_COUNT), Ogre::InvalidParametersException);
    EXPECT_THROW(CellGenParams::presetName(7), Ogre::InvalidParametersException);
    // Each call gives the one constant record.
    EXPECT_EQ(&CellGenParams::preset(1), &CellGenParams::preset(1));
}

TEST(CellGenParams, EqualityComparesFieldsNotPadding)
{
    // The buffers are aligned so that placement new can build a record inside them.
    alignas(CellGenParams) unsigned char zeros[sizeof(CellGenParams)];
    alignas(CellGenParams) unsigned char ones[sizeof(CellGenParams)];
    // The two buffers start with opposite bytes, so any padding left untouched by copyFields
    // differs between them.
    std::memset(zeros, 0x00, sizeof zeros);
    std::memset(ones, 0xff, sizeof ones);
    CellGenParams* a = new (zeros) CellGenParams;
    CellGenParams* b = new (ones) CellGenParams;
    copyFields(CellGenParams::preset(CellGenParams::SUBURBIA), *a);
    copyFields(CellGenParams::preset(CellGenParams::SUBURBIA), *b);
    // Both records hold the same 74 bytes of fields; the trailing padding
    // still holds what the buffers held before.
    ASSERT_NE(0, std::memcmp(zeros, ones, sizeof(CellGenParams)));
    // Holds only if operator== compares field by field. A memcmp-based equality would fail here,
    // because the assertion above shows that the bytes differ.
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a != *b);
}

class CellGenParamsFieldChange : public testing::TestWithParam<Change>
{
};

// Both operators are checked, so != is tested in its own right rather than assumed to be the
// negation of ==.
TEST_P(CellGenParamsFieldChange, MakesRecordsUnequal)
{
    const CellGenParams original = CellGenParams::preset(CellGenParams::MANHATTAN);
    const CellGenParams changed = manhattanWith(GetParam().apply);
    EXPECT_FALSE(original == changed);
    EXPECT_TRUE(original != changed);
}

// Each case changes exactly one field of Manhattan to a value it does not hold. For example, type
// becomes 2 where Manhattan has 0, seed becomes 2 where it has 1, and debug becomes true where it
// is false. The NaN case puts a non-finite value into lotDepth.
INSTANTIATE_TEST_SUITE_P(
    EveryField, CellGenParamsFieldChange,
    testing::Values(Change{"type", [](CellGenParams& p) { p.type = 2; }},
                    Change{"seed", [](CellGenParams& p) { p.seed = 2; }},
                    Change{"segmentSize", [](CellGenParams& p) { p.segmentSize += 1; }},
                    Change{"segmentDeviance", [](CellGenParams& p) { p.segmentDeviance += 1; }},
                    Change{"degree", [](CellGenParams& p) { p.degree += 1; }},
                    Change{"degreeDeviance", [](CellGenParams& p) { p.degreeDeviance += 1; }},
                    Change{"aspect", [](CellGenParams& p) { p.aspect += 1; }},
                    Change{"snapSize", [](CellGenParams& p) { p.snapSize += 1; }},
                    Change{"buildingHeight", [](CellGenParams& p) { p.buildingHeight += 1; }},
                    Change{"buildingDeviance", [](CellGenParams& p) { p.buildingDeviance += 1; }},
                    Change{"roadWidth", [](CellGenParams& p) { p.roadWidth += 1; }},
                    Change{"roadLimit", [](CellGenParams& p) { p.roadLimit += 1; }},
                    Change{"connectivity", [](CellGenParams& p) { p.connectivity += 1; }},
                    Change{"pavementWidth", [](CellGenParams& p) { p.pavementWidth += 1; }},
                    Change{"pavementHeight", [](CellGenParams& p) { p.pavementHeight += 1; }},
                    Change{"lotWidth", [](CellGenParams& p) { p.lotWidth += 1; }},
                    Change{"lotDepth", [](CellGenParams& p) { p.lotDepth += 1; }},
                    Change{"lotDeviance", [](CellGenParams& p) { p.lotDeviance += 1; }},
                    Change{"debug", [](CellGenParams& p) { p.debug = true; }},
                    Change{"mcbdebug", [](CellGenParams& p) { p.mcbdebug = true; }},
                    Change{"NaN", [](CellGenParams& p) { p.lotDepth = notANumber; }}),
    caseName);

TEST(CellGenParams, PresetsCanBeGenerated)
{
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
    {
        // Pre-filled so the test can see that a successful canGenerate leaves the problem text
        // alone.
        std::string problem = "untouched";
        EXPECT_TRUE(CellGenParams::preset(preset).canGenerate(&problem));
        EXPECT_EQ("untouched", problem);
    }
}

/// A record that cannot be generated, and the field its problem names.
struct AbsurdRecord
{
    std::string name;
    std::function<void(CellGenParams&)> apply;
    // A substring that the problem message must contain, for example "snapSize" for every snap
    // case.
    std::string field;
};

void PrintTo(const AbsurdRecord& record, std::ostream* out)
{
    *out << record.name;
}

std::string absurdName(const testing::TestParamInfo<AbsurdRecord>& info)
{
    return info.param.name;
}

class AbsurdCellGenParams : public testing::TestWithParam<AbsurdRecord>
{
};

TEST_P(AbsurdCellGenParams, AreRefusedWithTheirField)
{
    const CellGenParams params = manhattanWith(GetParam().apply);
    std::string problem;
    EXPECT_FALSE(params.canGenerate(&problem));
    // Streaming problem prints the actual message when the field name is missing from it.
    EXPECT_NE(std::string::npos, problem.find(GetParam().field)) << problem;
    // The call without an argument must give the same verdict, so passing the out-parameter is
    // optional.
    EXPECT_FALSE(params.canGenerate());
}

// Each case breaks one Manhattan field. A tiny length such as a 0.49 snap or a 0.1 segment is
// refused just like zero, a negative or a non-finite value. A zero aspect is refused here because
// Manhattan's degree is 4, while the sound table accepts the same aspect with degree 6. A degree
// of 361 is refused, whereas MAX_DEGREE itself is accepted below.
INSTANTIATE_TEST_SUITE_P(
    Table, AbsurdCellGenParams,
    testing::Values(
        AbsurdRecord{"SnapZero", [](CellGenParams& p) { p.snapSize = 0; }, "snapSize"},
        AbsurdRecord{"SnapNegative", [](CellGenParams& p) { p.snapSize = -30; }, "snapSize"},
        AbsurdRecord{"SnapTiny", [](CellGenParams& p) { p.snapSize = 0.49f; }, "snapSize"},
        AbsurdRecord{"SnapNaN", [](CellGenParams& p) { p.snapSize = notANumber; }, "snapSize"},
        AbsurdRecord{"SnapInfinite", [](CellGenParams& p) { p.snapSize = infinity; }, "snapSize"},
        AbsurdRecord{"SegmentZero", [](CellGenParams& p) { p.segmentSize = 0; }, "segmentSize"},
        AbsurdRecord{"SegmentNegative", [](CellGenParams& p) { p.segmentSize = -70; }, "segmentSize"},
        AbsurdRecord{"SegmentTiny", [](CellGenParams& p) { p.segmentSize = 0.1f; }, "segmentSize"},
        AbsurdRecord{"SegmentNaN", [](CellGenParams& p) { p.segmentSize = notANumber; }, "segmentSize"},
        AbsurdRecord{"SegmentHuge", [](CellGenParams& p) { p.segmentSize = 1e30f; }, "segmentSize"},
        AbsurdRecord{"SegmentDevianceTwo", [](CellGenParams& p) { p.segmentDeviance = 2; },
                     "segmentDeviance"},
        AbsurdRecord{"SegmentDevianceMinusTwo", [](CellGenParams& p) { p.segmentDeviance = -2; },
                     "segmentDeviance"},
        AbsurdRecord{"AspectZeroOnFourDirections", [](CellGenParams& p) { p.aspect = 0; }, "aspect"},
        AbsurdRecord{"AspectNegativeOnFourDirections", [](CellGenParams& p) { p.aspect = -2.1f; },
                     "aspect"},
        AbsurdRecord{"AspectNaN", [](CellGenParams& p) { p.aspect = notANumber; }, "aspect"},
        AbsurdRecord{"DegreeHuge", [](CellGenParams& p) { p.degree = 4000000000u; }, "degree"},
        AbsurdRecord{"DegreeJustTooMany", [](CellGenParams& p) { p.degree = 361; }, "degree"},
        AbsurdRecord{"DegreeDevianceInfinite", [](CellGenParams& p) { p.degreeDeviance = -infinity; },
                     "degreeDeviance"},
        AbsurdRecord{"BuildingHeightNaN", [](CellGenParams& p) { p.buildingHeight = notANumber; },
                     "buildingHeight"},
        AbsurdRecord{"BuildingDevianceHuge", [](CellGenParams& p) { p.buildingDeviance = 1e20f; },
                     "buildingDeviance"},
        AbsurdRecord{"RoadWidthInfinite", [](CellGenParams& p) { p.roadWidth = infinity; }, "roadWidth"},
        AbsurdRecord{"ConnectivityNaN", [](CellGenParams& p) { p.connectivity = notANumber; },
                     "connectivity"},
        AbsurdRecord{"PavementWidthNaN", [](CellGenParams& p) { p.pavementWidth = notANumber; },
                     "pavementWidth"},
        AbsurdRecord{"PavementHeightInfinite", [](CellGenParams& p) { p.pavementHeight = infinity; },
                     "pavementHeight"},
        AbsurdRecord{"LotWidthZero", [](CellGenParams& p) { p.lotWidth = 0; }, "lotWidth"},
        AbsurdRecord{"LotWidthTiny", [](CellGenParams& p) { p.lotWidth = 1e-3f; }, "lotWidth"},
        AbsurdRecord{"LotWidthNegative", [](CellGenParams& p) { p.lotWidth = -10; }, "lotWidth"},
        AbsurdRecord{"LotWidthNaN", [](CellGenParams& p) { p.lotWidth = notANumber; }, "lotWidth"},
        AbsurdRecord{"LotDepthZero", [](CellGenParams& p) { p.lotDepth = 0; }, "lotDepth"},
        AbsurdRecord{"LotDepthInfinite", [](CellGenParams& p) { p.lotDepth = infinity; }, "lotDepth"},
        AbsurdRecord{"LotDevianceTwo", [](CellGenParams& p) { p.lotDeviance = 2; }, "lotDeviance"},
        AbsurdRecord{"LotDevianceNaN", [](CellGenParams& p) { p.lotDeviance = notANumber; },
                     "lotDeviance"}),
    absurdName);

// Records at or just inside the limits, which canGenerate must accept.
class SoundCellGenParams : public testing::TestWithParam<Change>
{
};

TEST_P(SoundCellGenParams, CanBeGenerated)
{
    std::string problem;
    // The refusal reason is printed if a sound record is rejected.
    EXPECT_TRUE(manhattanWith(GetParam().apply).canGenerate(&problem)) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SoundCellGenParams,
    testing::Values(
        Change{"SeedZero", [](CellGenParams& p) { p.seed = 0; }},
        Change{"UnknownType", [](CellGenParams& p) { p.type = -3; }},
        Change{"NoDirections", [](CellGenParams& p) { p.degree = 0; }},
        Change{"MostDirections", [](CellGenParams& p) { p.degree = CellGenParams::MAX_DEGREE; }},
        Change{"SmallestSnap", [](CellGenParams& p) { p.snapSize = CellGenParams::MIN_LENGTH; }},
        Change{"SmallestLots",
               [](CellGenParams& p) { p.lotWidth = p.lotDepth = CellGenParams::MIN_LENGTH; }},
        Change{"ShortestSegments",
               [](CellGenParams& p) {
                   // A segment of 1 with a deviance of 1 is accepted, although a deviance of 2 and
                   // a segment of 0.1 are refused in the table above.
                   p.segmentSize = 1;
                   p.segmentDeviance = 1;
               }},
        Change{"AspectUnusedBesideFourDirections",
               [](CellGenParams& p) {
                   // With 6 directions the aspect is not checked, so 0 passes here while it fails
                   // at degree 4.
                   p.degree = 6;
                   p.aspect = 0;
               }},
        Change{"NegativeWidths",
               [](CellGenParams& p) {
                   // Negative widths and heights pass, while an infinite road width or pavement
                   // height is refused, so these fields are checked only for being finite.
                   p.roadWidth = -1;
                   p.pavementWidth = -1;
                   p.pavementHeight = -1;
               }},
        Change{"AnyConnectivity", [](CellGenParams& p) { p.connectivity = -5; }},
        Change{"LotDevianceBelowTwo", [](CellGenParams& p) { p.lotDeviance = -1.99f; }},
        Change{"LargestMagnitude",
               [](CellGenParams& p) { p.buildingHeight = CellGenParams::MAX_MAGNITUDE; }},
        Change{"RoadLimitAndDebug",
               [](CellGenParams& p) {
                   // Neither the road limit nor the debug flags are checked, even at an unsigned
                   // value as large as 4000000000.
                   p.roadLimit = 4000000000u;
                   p.debug = p.mcbdebug = true;
               }}),
    caseName);
