#pragma once

#include <OgreVector.h>

#include <vector>

// The inset of a ground ring made by integer polygon clipping, where the
// shrinking vertex list cannot be trusted (SoundInset.h): the ring less the
// band along each edge, that edge swept inwards by its distance, and less
// the corner between two bands, up to where the two moved edges meet (a
// mitred corner). Where a ring turns straight back (the tip of a dead-end
// road walked around), the corner is squared off the distance beyond the
// tip. The result is simple, counter-clockwise and lies within the ring
// whatever the ring's shape and distances.
//
// The clipping works on integers of a tenth of a millimetre, counted from
// the corner of the ring's box, and the result is read back in single
// precision (where that touches itself, once its slivers under a millimetre
// wide are opened away): every corner lies within ON_EDGE of where the
// exact inset has it.

/// Mitres longer than this many times their corner's larger distance are
/// cut square at that length: corners sharper than about 11.5 degrees.
constexpr double MITRE_LIMIT = 10.0;

/// The ring inset by one distance per edge (distances[k] for the edge from
/// point k to point k + 1) with mitred corners, into inset (emptied first):
/// the largest piece when the inset falls apart. y of each corner is taken
/// from the nearest edge of the ring, interpolated along it. Points equal
/// to the one before them are passed over. A distance larger than the
/// ring's box counts as that large.
/// False, inset empty, when nothing is left (or, in single precision, what
/// is left is no simple ring), when the ring has fewer than
/// 3 points or does not run counter-clockwise (nothing of it lies to the
/// left of its edges), when the two lists differ in length, when a
/// distance is negative, or when a value is not finite or the ring's box
/// is too large for the integers (more than 10^8 km). A simple ring
/// narrower than twice its least distance (less a centimetre) is known to
/// leave nothing without being clipped.
bool mitredInset(const std::vector<Ogre::Real>& distances, const std::vector<Ogre::Vector3>& ring,
                 std::vector<Ogre::Vector3>& inset);
