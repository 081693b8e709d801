#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <vector>

class WorkMeter;

// Ear-clipping triangulation of ground polygons (x, z) and the removal of
// loops from self-intersecting ones.

/// Triangulates the polygon by ear clipping and appends three indices per
/// triangle (into the polygon) to indices; whatever the polygon's own
/// orientation, the triangles run clockwise with x to the right and z up,
/// so that they face up (+y). False when the polygon has fewer than 3 points, more points than
/// the index type can number, or no ear is left to clip; the indices
/// appended before a failure stay in the list.
/// With a meter, every corner tested for an ear takes one unit of it (a
/// batch at a time); the clipping fails as well when the meter has none
/// left at its start or refuses a batch.
bool triangulatePolygon(const std::vector<Ogre::Vector3>& polygon, std::vector<int>& indices,
                        WorkMeter* meter = nullptr);
bool triangulatePolygon(const std::vector<Ogre::Vector3>& polygon, std::vector<Ogre::uint16>& indices,
                        WorkMeter* meter = nullptr);
/// The same triangles by the general path, whatever the polygon's size:
/// triangulatePolygon clips a polygon of a few points (most roofs) in a
/// ring on the stack, with the same tests in the same order.
bool triangulateByEarRing(const std::vector<Ogre::Vector3>& polygon, std::vector<int>& indices);

/// Cuts the loops formed where an edge crosses the edge lag edges further
/// on: each crossing replaces the points between the two edges by the
/// crossing point (its height interpolated along the first edge). Does
/// nothing on fewer than 3 points or when lag is n - 2 or more.
void removePolygonLoops(std::vector<Ogre::Vector3>& polygon, unsigned lag);

/// Cuts loops with growing lag (1 up to maxLag, limited to n - 3) until the
/// polygon triangulates. True when a triangulation succeeded; the polygon
/// keeps the loops cut so far either way. The triangulations take their
/// work from meter, when given.
bool repairPolygon(std::vector<Ogre::Vector3>& polygon, unsigned maxLag, WorkMeter* meter = nullptr);
