/*
 * Turns a road's stored parameters and its junctions' ground distance into working values the plot
 * can finish with. Fields outside their ranges fall back to the RoadGenParams defaults or are
 * capped. Example: a groundDistance of 102400 with sampleSize 50 raises sampleSize to 100 (102400
 * / 1024) and gives advanceLimit 1024 + 64 = 1088.
 */
#include "world/PlotValues.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Rounds of advance allowed beyond distance / sampleSize: fans that turn
/// away from the other front bring the fronts closer by less than a step.
const unsigned spareAdvances = 64;

bool isPositive(float value)
{
    return std::isfinite(value) && value > 0;
}
}

PlotValues PlotValues::from(const RoadGenParams& params, Ogre::Real groundDistance)
{
    const RoadGenParams defaults;
    PlotValues values;
    // Raising sampleSize caps the rounds the distance needs at maxAdvances.
    values.algorithm = params.algorithm >= 0 && params.algorithm <= 2 ? params.algorithm : defaults.algorithm;

    values.sampleSize = isPositive(params.sampleSize) ? params.sampleSize : defaults.sampleSize;
    const bool finiteDistance = std::isfinite(groundDistance);
    if (finiteDistance)
        values.sampleSize = std::max(values.sampleSize, groundDistance / maxAdvances);

    values.sampleDeviance = std::isfinite(params.sampleDeviance)
                                ? std::min(params.sampleDeviance, maxDeviance)
                                : defaults.sampleDeviance;
    values.numOfSamples = std::min<unsigned>(params.numOfSamples, maxSamples);
    values.segmentDrawSize = isPositive(params.segmentDrawSize) ? params.segmentDrawSize : defaults.segmentDrawSize;
    // An infinite distance gives a limit of 0.
    values.advanceLimit =
        finiteDistance ? unsigned(std::ceil(groundDistance / values.sampleSize)) + spareAdvances : 0;
    return values;
}
