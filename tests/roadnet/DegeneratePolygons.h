#pragma once

#include <OgreVector.h>

#include <limits>
#include <string>
#include <vector>

/// A polygon no geometry function may crash, hang or read out of range on.
struct DegeneratePolygon
{
    std::string name;
    std::vector<Ogre::Vector3> points;
    /// Its ground outline (x, z) has no sound triangulation or inset.
    bool hopeless;
    /// Some height is not finite: the ground outline may be sound, but no
    /// point may carry the height into a result.
    bool badHeight = false;
};

inline std::vector<DegeneratePolygon> degeneratePolygons()
{
    const Ogre::Real nan = std::numeric_limits<Ogre::Real>::quiet_NaN();
    const Ogre::Real inf = std::numeric_limits<Ogre::Real>::infinity();
    const Ogre::Real huge = Ogre::Real(1e30);
    using V = Ogre::Vector3;
    return {
        {"empty", {}, true},
        {"one point", {V(1, 0, 1)}, true},
        {"two points", {V(0, 0, 0), V(5, 0, 5)}, true},
        {"one point three times", {V(2, 0, 3), V(2, 0, 3), V(2, 0, 3)}, true},
        {"one point six times", std::vector<V>(6, V(2, 0, 3)), true},
        {"three collinear points", {V(0, 0, 0), V(1, 0, 1), V(2, 0, 2)}, true},
        {"collinear there and back", {V(0, 0, 0), V(4, 0, 0), V(8, 0, 0), V(4, 0, 0)}, true},
        {"square with a repeated point", {V(0, 0, 0), V(10, 0, 0), V(10, 0, 0), V(10, 0, 10), V(0, 0, 10)}, false},
        {"square with a spike", {V(0, 0, 0), V(10, 0, 0), V(20, 0, 5), V(10, 0, 5), V(10, 0, 10), V(0, 0, 10)}, false},
        {"bow tie", {V(0, 0, 0), V(10, 0, 10), V(10, 0, 0), V(0, 0, 10)}, false},
        {"tiny square", {V(0, 0, 0), V(1e-6f, 0, 0), V(1e-6f, 0, 1e-6f), V(0, 0, 1e-6f)}, false},
        {"NaN x", {V(0, 0, 0), V(nan, 0, 0), V(10, 0, 10), V(0, 0, 10)}, true},
        {"NaN height", {V(0, 0, 0), V(10, nan, 0), V(10, 0, 10), V(0, 0, 10)}, false, true},
        {"all NaN", std::vector<V>(4, V(nan, nan, nan)), true},
        {"infinite z", {V(0, 0, 0), V(10, 0, 0), V(10, 0, inf), V(0, 0, 10)}, true},
        {"infinite corners", {V(-inf, 0, -inf), V(inf, 0, -inf), V(inf, 0, inf), V(-inf, 0, inf)}, true},
        {"huge square", {V(-huge, 0, -huge), V(huge, 0, -huge), V(huge, 0, huge), V(-huge, 0, huge)}, false},
        {"largest floats", {V(0, 0, 0), V(std::numeric_limits<float>::max(), 0, 0),
                            V(0, 0, std::numeric_limits<float>::max())}, false},
    };
}
