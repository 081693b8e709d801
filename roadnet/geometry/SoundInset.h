#pragma once

#include <OgreVector.h>

#include <vector>

// Whether an inset can be trusted. The inset of the shrinking vertex list
// follows each corner along its own path and merges only neighbours that
// meet: where a path runs past an edge it was not meant to reach, the
// outline crosses itself, turns over or throws a spike far out. Such an
// outline is told from a sound one on the ground (x, z of each point), in
// double precision, with the edges filed in a grid so that outlines of
// thousands of corners stay cheap.

/// How far outside an outline, in metres, a corner may lie and still count
/// as on its edge: rounding in single precision at a few kilometres from
/// the origin moves a corner by a few tenths of a millimetre.
constexpr double ON_EDGE = 1e-3;

/// Whether the ring is simple: at least 3 corners, none equal to the one
/// before it (the last to the first too), no two edges meet but neighbours
/// at their shared corner, and no corner turns straight back along the
/// edge it came by. False when a point is not finite.
bool ringIsSimple(const std::vector<Ogre::Vector3>& ring);

/// Whether every corner of inner lies inside outer (even-odd) or at most
/// ON_EDGE from one of its edges. False when a point is not finite.
bool cornersLieWithin(const std::vector<Ogre::Vector3>& inner, const std::vector<Ogre::Vector3>& outer);

/// Whether inner lies within outer: every corner of inner inside outer
/// (even-odd) or at most ON_EDGE from one of its edges, and no edge of
/// inner crossing an edge of outer (touching is allowed, and so is a
/// crossing where an end of one edge lies at most ON_EDGE from the other). Both rings are
/// closed (the last point joins the first); false when a point is not
/// finite.
bool ringLiesWithin(const std::vector<Ogre::Vector3>& inner, const std::vector<Ogre::Vector3>& outer);

/// Whether inset, made from ring by moving its edges inwards, is sound: a
/// simple ring, counter-clockwise (x to the right, z up), no larger than
/// ring (outlineArea, up to rounding) and lying within it.
bool isSoundInset(const std::vector<Ogre::Vector3>& inset, const std::vector<Ogre::Vector3>& ring);
