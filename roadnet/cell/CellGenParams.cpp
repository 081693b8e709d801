/*
 * Holds the three preset records and the checks behind canGenerate. firstProblem runs the checks
 * in a fixed order and returns the sentence of the first that fails, or an empty text; canGenerate
 * turns that into its result and optional message. The minimumLengths table feeds both
 * firstProblem and range, so a field listed there gets the same lower bound in each. preset and
 * presetName index parallel arrays, and checkPresetIndex guards both.
 */
#include "roadnet/cell/CellGenParams.h"

#include <OgreException.h>

#include <cmath>
#include <cstddef>
#include <sstream>

// Eighteen 4-byte fields fill bytes 0 to 71, which puts debug at 72 and mcbdebug at 73. The assert
// breaks if a field before them is added, removed or resized.
static_assert(offsetof(CellGenParams, mcbdebug) == 73, "the record's 74 bytes of fields, in order");

namespace
{
// Constant-initialised, so a process-wide record may be copied from them
// during static initialisation.
const CellGenParams presets[CellGenParams::PRESET_COUNT] = {
    // type, seed,
    // segmentSize, segmentDeviance, degree, degreeDeviance, aspect, snapSize,
    // buildingHeight, buildingDeviance, roadWidth, roadLimit, connectivity,
    // pavementWidth, pavementHeight, lotWidth, lotDepth, lotDeviance, debug, mcbdebug
    {CellGenParams::BUILDING_DOWNTOWN, 1,
     70.0f, 0.02f, 4, 0.0f, 2.1f, 30.0f,
     18.0f, 0.6f, 4.6f, 0, 1.0f,
     3.2f, 0.28f, 10.5f, 18.0f, 0.5f, false, false},
    {CellGenParams::BUILDING_INDUSTRIAL, 1,
     40.0f, 0.2f, 4, 0.05f, 1.2f, 35.0f,
     6.0f, 0.3f, 3.5f, 0, 0.15f,
     2.0f, 0.28f, 24.0f, 28.0f, 0.6f, false, false},
    {CellGenParams::BUILDING_SUBURBIA, 1,
     46.0f, 0.6f, 9, 0.6f, 1.0f, 40.0f,
     4.0f, 0.1f, 3.0f, 0, 0.0f,
     1.5f, 0.28f, 7.0f, 12.0f, 0.2f, false, false},
};

void checkPresetIndex(unsigned index)
{
    // The valid indices are 0, 1 and 2; PRESET_COUNT itself is rejected.
    if (index >= CellGenParams::PRESET_COUNT)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "No cell preset " + std::to_string(index), "CellGenParams::preset");
}

// Pairs a field's document name with a pointer to that field, so one loop can read any Real field
// and name it in a message.
struct RealField
{
    const char* name;
    Ogre::Real CellGenParams::*field;
};

// Lists every Real field of the record. Their order decides which field is named when several
// break the bound.
const RealField realFields[] = {
    {"segmentSize", &CellGenParams::segmentSize},
    {"segmentDeviance", &CellGenParams::segmentDeviance},
    {"degreeDeviance", &CellGenParams::degreeDeviance},
    {"aspect", &CellGenParams::aspect},
    {"snapSize", &CellGenParams::snapSize},
    {"buildingHeight", &CellGenParams::buildingHeight},
    {"buildingDeviance", &CellGenParams::buildingDeviance},
    {"roadWidth", &CellGenParams::roadWidth},
    {"connectivity", &CellGenParams::connectivity},
    {"pavementWidth", &CellGenParams::pavementWidth},
    {"pavementHeight", &CellGenParams::pavementHeight},
    {"lotWidth", &CellGenParams::lotWidth},
    {"lotDepth", &CellGenParams::lotDepth},
    {"lotDeviance", &CellGenParams::lotDeviance},
};

/// The lengths that may not be tiny.
const RealField minimumLengths[] = {
    {"snapSize", &CellGenParams::snapSize},
    {"lotWidth", &CellGenParams::lotWidth},
    {"lotDepth", &CellGenParams::lotDepth},
};

/// The first problem of the record, or an empty text.
std::string firstProblem(const CellGenParams& params)
{
    std::ostringstream problem;
    for (const RealField& real : realFields)
    {
        const Ogre::Real value = params.*real.field;
        // isfinite rejects NaN and infinities before the magnitude test; 2e6 fails, -1e6 passes.
        if (!std::isfinite(value) || std::fabs(value) > CellGenParams::MAX_MAGNITUDE)
        {
            // Printed as a long so the message reads 1000000 rather than the stream's default
            // 1e+06.
            const long bound = long(CellGenParams::MAX_MAGNITUDE);
            problem << real.name << " must be a number between -" << bound << " and " << bound
                    << ".";
            return problem.str();
        }
    }
    for (const RealField& length : minimumLengths)
    {
        // NaN was rejected above, so this plain comparison sees only finite values.
        if (params.*length.field < CellGenParams::MIN_LENGTH)
        {
            problem << length.name << " must be at least " << CellGenParams::MIN_LENGTH << ".";
            return problem.str();
        }
    }
    // Manhattan gives 70 × (1 - 0.02 / 2) = 69.3. Its aspect of 2.1 is not below 1, so no factor
    // applies.
    if (!(params.shortestSegment() >= CellGenParams::MIN_LENGTH))
    {
        problem << "segmentSize, segmentDeviance and aspect give segments shorter than "
                << CellGenParams::MIN_LENGTH << ".";
        return problem.str();
    }
    // degree is unsigned and has no lower bound, so 0 passes.
    if (params.degree > CellGenParams::MAX_DEGREE)
    {
        problem << "degree must be at most " << CellGenParams::MAX_DEGREE << ".";
        return problem.str();
    }
    // The range is open, so 2.0 and -2.0 fail while 1.99 passes.
    if (!CellGenParams::range(&CellGenParams::lotDeviance).contains(params.lotDeviance))
    {
        problem << "lotDeviance must lie between -" << CellGenParams::MAX_LOT_DEVIANCE << " and "
                << CellGenParams::MAX_LOT_DEVIANCE << ".";
        return problem.str();
    }
    return std::string();
}
} // namespace

const CellGenParams& CellGenParams::preset(unsigned index)
{
    checkPresetIndex(index);
    return presets[index];
}

bool CellGenParams::Range::contains(Ogre::Real value) const
{
    // Every comparison with NaN is false, so NaN falls outside in both branches.
    return open ? low < value && value < high : low <= value && value <= high;
}

CellGenParams::Range CellGenParams::range(Ogre::Real CellGenParams::*field)
{
    // The bounds mirror firstProblem field by field: the open (-2, 2) for lotDeviance, [0.5, 1e6]
    // for the minimum lengths, and ±1e6 for every other field.
    if (field == &CellGenParams::lotDeviance)
        return {-MAX_LOT_DEVIANCE, MAX_LOT_DEVIANCE, true};
    for (const RealField& length : minimumLengths)
        if (field == length.field)
            return {MIN_LENGTH, MAX_MAGNITUDE, false};
    return {-MAX_MAGNITUDE, MAX_MAGNITUDE, false};
}

Ogre::Real CellGenParams::shortestSegment() const
{
    // fabs makes a negative deviance shorten a segment as much as a positive one: segmentSize 40
    // with deviance -0.2 gives 36.
    const Ogre::Real shortest = segmentSize * (1.0f - std::fabs(segmentDeviance) / 2.0f);
    // Industrial, with segmentSize 40, deviance 0.2 and aspect 1.2, stays at 36; an aspect of 0.5
    // would halve that to 18.
    if (degree == 4 && aspect < 1.0f)
        return shortest * aspect;
    return shortest;
}

const std::string& CellGenParams::presetName(unsigned index)
{
    // Parallel to the presets array, in the order of the Preset values.
    static const std::string names[PRESET_COUNT] = {"Manhattan", "Industrial", "Suburbia"};
    checkPresetIndex(index);
    return names[index];
}

bool CellGenParams::canGenerate(std::string* problem) const
{
    const std::string found = firstProblem(*this);
    if (found.empty())
        return true;
    if (problem)
        *problem = found;
    return false;
}

bool operator==(const CellGenParams& a, const CellGenParams& b)
{
    // A field added to the record must be listed here too, or records that differ only in that
    // field compare equal.
    return a.type == b.type && a.seed == b.seed && a.segmentSize == b.segmentSize &&
           a.segmentDeviance == b.segmentDeviance && a.degree == b.degree &&
           a.degreeDeviance == b.degreeDeviance && a.aspect == b.aspect &&
           a.snapSize == b.snapSize && a.buildingHeight == b.buildingHeight &&
           a.buildingDeviance == b.buildingDeviance && a.roadWidth == b.roadWidth &&
           a.roadLimit == b.roadLimit && a.connectivity == b.connectivity &&
           a.pavementWidth == b.pavementWidth && a.pavementHeight == b.pavementHeight &&
           a.lotWidth == b.lotWidth && a.lotDepth == b.lotDepth &&
           a.lotDeviance == b.lotDeviance && a.debug == b.debug && a.mcbdebug == b.mcbdebug;
}

bool operator!=(const CellGenParams& a, const CellGenParams& b)
{
    return !(a == b);
}
