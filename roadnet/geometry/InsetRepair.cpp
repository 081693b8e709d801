/*
 * Keeps a sound inset untouched, and otherwise swaps in the mitred inset, charging the work meter
 * first when one is given.
 */
#include "roadnet/geometry/InsetRepair.h"

#include "roadnet/geometry/MitredInset.h"
#include "roadnet/geometry/SoundInset.h"
#include "roadnet/geometry/WorkMeter.h"

#include <algorithm>

InsetRepair repairInset(const std::vector<Ogre::Real>& distances, const std::vector<Ogre::Vector3>& ring,
                        std::vector<Ogre::Vector3>& inset, WorkMeter* meter)
{
    if (std::any_of(distances.begin(), distances.end(), [](Ogre::Real d) { return d < 0; }))
        return INSET_KEPT;
    // An empty inset skips the soundness test and goes straight to replacement.
    if (!inset.empty() && isSoundInset(inset, ring))
        return INSET_KEPT;
    if (meter && !meter->take(ring.size()))
    {
        // Refused work must not leave the unsound inset in place.
        inset.clear();
        return INSET_EMPTY;
    }
    return mitredInset(distances, ring, inset) ? INSET_REPLACED : INSET_EMPTY;
}
