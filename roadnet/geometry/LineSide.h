#pragma once

#include <OgrePrerequisites.h>

#include <cmath>
#include <limits>

/// The side of a line a point lies on, as the sign of cross / lengthSquared
/// (cross: the cross product of the line's direction and the point's offset
/// from the line; lengthSquared: the direction's squared length), without
/// the division wherever it cannot change what the sign tests see.
///
/// side(cross) is cross itself, or cross / lengthSquared when that quotient
/// might not share cross's sign: > 0, == 0 and neither (negative or not a
/// number) hold for both alike, for every cross and lengthSquared. The
/// quotient of a finite lengthSquared > 0 loses cross's sign only when it
/// falls to zero below the smallest float: for lengthSquared < 2 never (a
/// cross of at least the smallest float divided by less than 2 stays above
/// half of it), and for lengthSquared >= 2 only when |cross| is at most
/// lengthSquared 2^-150, well below the limit lengthSquared 2^-100 (exact
/// there). A lengthSquared of 0, infinite or not a number always divides.
class LineSide
{
public:
    explicit LineSide(Ogre::Real lengthSquared)
        : lengthSquared(lengthSquared),
          limit(lengthSquared > 0 && lengthSquared < std::numeric_limits<Ogre::Real>::infinity()
                    ? lengthSquared * 0x1p-100f
                    : std::numeric_limits<Ogre::Real>::infinity())
    {
    }

    Ogre::Real side(Ogre::Real cross) const
    {
        return std::fabs(cross) > limit ? cross : cross / lengthSquared;
    }

private:
    Ogre::Real lengthSquared;
    /// Crosses larger in size keep their sign through the division.
    Ogre::Real limit;
};
