#pragma once

#include <OgreVector.h>

#include <vector>

class WorkMeter;

// Inset of ground polygons (x, z): every edge moves parallel to itself by
// its distance, towards the inside of a counter-clockwise polygon (x to the
// right, z up) when the distance is positive.

/// Where the vertex cur ends when its two edges (prev-cur and cur-next) move
/// by d: the point on the bisector at distance |d| from both edge lines.
Ogre::Vector2 insetVertexTarget(const Ogre::Vector3& prev, const Ogre::Vector3& cur,
                                const Ogre::Vector3& next, const Ogre::Real& d);

/// Where the vertex cur ends when the edge prev-cur moves by dPrev and the
/// edge cur-next by dNext. When the edges are collinear and the distances
/// differ there is no such point; the target is then the one-distance
/// target for the mean of the two distances.
Ogre::Vector2 insetVertexTarget(const Ogre::Vector3& prev, const Ogre::Vector3& cur,
                                const Ogre::Vector3& next, const Ogre::Real& dPrev,
                                const Ogre::Real& dNext);

/// Insets the polygon by one distance. False, polygon unchanged, for fewer
/// than 3 points; otherwise the polygon is replaced by the inset and false
/// means the inset collapsed, or took more work than meter gave (not null,
/// SLAV::shrink); the polygon is then empty.
bool insetPolygon(Ogre::Real distance, std::vector<Ogre::Vector3>& polygon, WorkMeter* meter = nullptr);

/// Insets the polygon by one distance per edge (distances[k] for the edge
/// from point k to point k + 1). False, polygon unchanged, for fewer than 3
/// points or when the two lists differ in length; otherwise as above.
bool insetPolygon(const std::vector<Ogre::Real>& distances, std::vector<Ogre::Vector3>& polygon,
                  WorkMeter* meter = nullptr);
