#pragma once

#include <OgrePlatform.h>

/// How a primary road is plotted over the terrain and drawn: a plain record
/// copied by value. Documents store it as it is; the plot brings values it
/// cannot work with into range where it uses them (PlotValues), leaving the
/// record untouched.
struct RoadGenParams
{
    /// Sample selector: 0 even elevation difference, 1 minimum elevation
    /// difference, 2 minimum elevation.
    Ogre::int32 algorithm = 0;
    /// Ground length of one plotting advance, metres.
    float sampleSize = 50.0f;
    /// Half-angle of the fan of samples ahead of a front, degrees.
    float sampleDeviance = 25.0f;
    /// Distance from the centre line to each edge of the surface, metres.
    float roadWidth = 7.0f;
    /// Samples per fan.
    Ogre::uint16 numOfSamples = 7;
    /// Draw the plotting fans and the surface outline as debug lines.
    bool debug = false;
    /// Spacing of the points placed along the plotted spline, metres.
    float segmentDrawSize = 14.0f;
};

static_assert(sizeof(RoadGenParams) == 24, "the road record is 24 bytes");
