#include "roadnet/geometry/InsideOut.h"

#include <cmath>

double outlineArea(const std::vector<Ogre::Vector3>& outline)
{
    if (outline.empty())
        return 0;
    const Ogre::Vector3& origin = outline.front();
    double twiceArea = 0;
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        const Ogre::Vector3& a = outline[i];
        const Ogre::Vector3& b = outline[i + 1 == outline.size() ? 0 : i + 1];
        twiceArea += (double(a.x) - origin.x) * (double(b.z) - origin.z)
            - (double(b.x) - origin.x) * (double(a.z) - origin.z);
    }
    return twiceArea / 2;
}

bool turnedInsideOut(const std::vector<Ogre::Vector3>& inset, double before, bool inwards)
{
    const double area = outlineArea(inset);
    if (area < 0)
        return true;
    // An inset by nothing gives the outline itself: its area, summed from
    // another first point, may differ in the last digits.
    const double rounding = 1e-9 * std::abs(before);
    return inwards && area > before + rounding;
}
