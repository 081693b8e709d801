#pragma once

#include <OgreVector.h>

/// Normalises v in place by dividing it by its length, unless that length
/// is not above 1e-8, in which case v is left unchanged. Returns the length
/// it had. This is the one rule every part of the road network uses.
template <int dims>
Ogre::Real normalise(Ogre::Vector<dims, Ogre::Real>& v)
{
    const Ogre::Real length = v.length();
    if (length > Ogre::Real(1e-8))
        v /= length;
    return length;
}

/// A normalised copy of v (v itself when its length is not above 1e-8).
template <int dims>
Ogre::Vector<dims, Ogre::Real> normalised(Ogre::Vector<dims, Ogre::Real> v)
{
    normalise(v);
    return v;
}
