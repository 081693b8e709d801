#include "roadnet/geometry/LineSide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Ogre::Real;

namespace
{
/// What a side's sign tests see: above (> 0), on (== 0) or below.
int signClass(Real side)
{
    return side > 0 ? 1 : side == 0 ? 0 : -1;
}
} // namespace

TEST(LineSide, SignsAreThoseOfTheQuotientForEveryCrossAndLength)
{
    // Crosses and squared lengths at and around the limits of the floats:
    // the quotients that fall to zero, the smallest crosses kept, and
    // divisions by zero, infinity and not a number.
    using limits = std::numeric_limits<Real>;
    const Real tiny = limits::denorm_min();
    const std::vector<Real> values = {0, tiny, 2 * tiny, 3 * tiny, limits::min() / 4,
        limits::min(), 1e-30f, 1e-20f, 0.25f, 1, std::nextafter(2.0f, 0.0f), 2, 3, 1e10f,
        0x1p100f, 0x1p125f, 1e30f, limits::max(), limits::infinity(), limits::quiet_NaN()};
    for (Real lengthSquared : values)
    {
        const LineSide line(lengthSquared);
        for (Real magnitude : values)
        {
            for (Real cross : {magnitude, -magnitude})
            {
                EXPECT_EQ(signClass(cross / lengthSquared), signClass(line.side(cross)))
                    << cross << " / " << lengthSquared;
            }
        }
        // The largest crosses a length divides to zero, and just above.
        if (lengthSquared >= 2 && std::isfinite(lengthSquared))
        {
            const Real lost = lengthSquared * 0x1p-100f * 0x1p-50f;
            for (Real cross : {lost, std::nextafter(lost, limits::infinity()), 2 * lost})
                EXPECT_EQ(signClass(cross / lengthSquared), signClass(line.side(cross)))
                    << cross << " / " << lengthSquared;
        }
    }
}
