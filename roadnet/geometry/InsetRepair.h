#pragma once

#include <OgreVector.h>

#include <vector>

class WorkMeter;

/// What repairInset made of an inset.
enum InsetRepair
{
    /// The inset stays as it was: it is sound, or some edge moved outwards
    /// (a negative distance), which the soundness test does not judge.
    INSET_KEPT,
    /// The inset was not sound, or had failed, and the mitred inset took
    /// its place.
    INSET_REPLACED,
    /// The inset was not sound, or had failed, and nothing is left of the
    /// mitred inset either: the inset is empty.
    INSET_EMPTY
};

/// Keeps inset, the shrinking vertex list's inset of ring by distances
/// (distances[k] for the edge from point k to point k + 1; inset empty
/// where it failed), wherever it is sound (isSoundInset), so that every
/// sound inset stays as it is to the last bit; otherwise replaces it by
/// mitredInset of the ring. The replacement first takes one unit of meter
/// per point of the ring (when given): refused, the inset is emptied
/// (INSET_EMPTY).
InsetRepair repairInset(const std::vector<Ogre::Real>& distances, const std::vector<Ogre::Vector3>& ring,
                        std::vector<Ogre::Vector3>& inset, WorkMeter* meter = nullptr);
