#pragma once

#include <OgreVector.h>

#include <vector>

// Whether an inset came out the right way round. The inset follows each
// vertex along its own path and merges only neighbours that meet; when a path
// runs past an edge it was not meant to reach, the outline turns over and can
// reach far beyond the outline it came from.

/// Signed area of the ground outline (x, z of each point), positive when it
/// runs counter-clockwise with x to the right and z up; in double precision,
/// from the first point, so that small outlines far from the origin keep
/// their sign.
double outlineArea(const std::vector<Ogre::Vector3>& outline);

/// Whether inset, made from a counter-clockwise outline of area before,
/// turned inside out: it runs clockwise or, when every edge moved inwards,
/// it is larger than the outline it came from.
bool turnedInsideOut(const std::vector<Ogre::Vector3>& inset, double before, bool inwards);
