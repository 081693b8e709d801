/*
 * Orders road growth seeds longest first, with not-a-number lengths last and ties broken by
 * boundary index.
 */
#include "roadnet/cell/RoadLengthGreater.h"

#include "roadnet/graph/PrimaryRoadInterface.h"

#include <cmath>

bool RoadLengthGreater::operator()(const BoundarySeed& a, const BoundarySeed& b) const
{
    const Ogre::Real lengthA = a.second->getPlottedLength();
    const Ogre::Real lengthB = b.second->getPlottedLength();
    const bool unknownA = std::isnan(lengthA);
    const bool unknownB = std::isnan(lengthB);
    // With exactly one length not a number, a goes first only when b's is the one.
    if (unknownA != unknownB)
        return unknownB;
    if (!unknownA && lengthA != lengthB)
        return lengthA > lengthB;
    return a.first < b.first;
}
