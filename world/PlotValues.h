#pragma once

#include "world/RoadGenParams.h"

#include <OgrePrerequisites.h>

/// The values one plot of a road works with: the road's parameters brought
/// into ranges with which the plot always ends, in a bounded number of steps,
/// with finite results. Values inside the ranges pass unchanged; the road's
/// own record is never changed.
///
/// | value | taken as it is | otherwise |
/// |---|---|---|
/// | algorithm | 0, 1 or 2 | 0 |
/// | sampleSize | finite and > 0 | 50 (the default); then raised to distance / maxAdvances |
/// | sampleDeviance | finite and <= maxDeviance | not finite: 25 (the default); above: maxDeviance |
/// | numOfSamples | <= maxSamples | maxSamples |
/// | segmentDrawSize | finite and > 0 | 14 (the default) |
///
/// A negative deviance is kept: its fans hold no sample, so the fronts do
/// not advance and the road is joined straight.
struct PlotValues
{
    /// Most advance steps per front over the junctions' ground distance.
    static constexpr Ogre::Real maxAdvances = 1024.0f;
    /// Steepest fan half-angle, degrees: below 60 every step brings the
    /// fronts closer.
    static constexpr Ogre::Real maxDeviance = 59.0f;
    /// Most samples per fan.
    static constexpr unsigned maxSamples = 128;
    /// Most spline steps when points are placed along the plot.
    static constexpr Ogre::Real maxSplineSteps = 8192.0f;

    /// The working values for params and a plot between junctions
    /// groundDistance apart (finite, not negative).
    static PlotValues from(const RoadGenParams& params, Ogre::Real groundDistance);

    int algorithm;
    Ogre::Real sampleSize;
    Ogre::Real sampleDeviance;
    unsigned numOfSamples;
    Ogre::Real segmentDrawSize;
    /// Most advance rounds (one step of each front) of this plot.
    unsigned advanceLimit;
};
