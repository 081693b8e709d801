#pragma once

#include <OgreVector.h>

/// Divides v by length, v's own length worked out by the caller, unless that
/// length is not above 1e-8, in which case v is left unchanged: the step
/// normalise takes once it has the length.
template <int dims>
inline __attribute__((always_inline)) void divideByLength(Ogre::Vector<dims, Ogre::Real>& v, Ogre::Real length)
{
    if (length > Ogre::Real(1e-8))
        v /= length;
}

/// Normalises v in place by dividing it by its length, unless that length
/// is not above 1e-8, in which case v is left unchanged. Returns the length
/// it had. This is the one rule every part of the road network uses.
template <int dims>
inline __attribute__((always_inline)) Ogre::Real normalise(Ogre::Vector<dims, Ogre::Real>& v)
{
    const Ogre::Real length = v.length();
    divideByLength(v, length);
    return length;
}

/// A normalised copy of v (v itself when its length is not above 1e-8).
template <int dims>
inline __attribute__((always_inline)) Ogre::Vector<dims, Ogre::Real> normalised(Ogre::Vector<dims, Ogre::Real> v)
{
    normalise(v);
    return v;
}
