#pragma once

#include <OgreMath.h>
#include <OgreVector.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

/// Seeded random simple polygons for the geometry tests: the same seed gives
/// the same polygons on every platform.
class RandomPolygons
{
public:
    explicit RandomPolygons(std::uint32_t seed) : engine(seed) {}

    /// A uniform real in [low, high).
    Ogre::Real uniform(Ogre::Real low, Ogre::Real high)
    {
        const Ogre::Real unit = Ogre::Real(engine() >> 8) / Ogre::Real(1u << 24);
        return low + (high - low) * unit;
    }

    /// A counter-clockwise (x right, z up) polygon of n points around
    /// centre, star-shaped from it: the points sit at increasing angles with
    /// radii between minRadius and maxRadius. Equal radii make it convex.
    std::vector<Ogre::Vector3> star(size_t n, const Ogre::Vector2& centre, Ogre::Real minRadius,
                                    Ogre::Real maxRadius)
    {
        std::vector<Ogre::Real> angles(n);
        for (size_t k = 0; k < n; ++k)
            angles[k] = (k + uniform(Ogre::Real(0.1), Ogre::Real(0.9))) * Ogre::Math::TWO_PI / n;
        std::vector<Ogre::Vector3> polygon;
        for (Ogre::Real angle : angles)
        {
            const Ogre::Real radius = uniform(minRadius, maxRadius);
            polygon.emplace_back(centre.x + radius * std::cos(angle), uniform(-1, 1),
                                 centre.y + radius * std::sin(angle));
        }
        return polygon;
    }

    /// n points anywhere in the square [0, size)^2: mostly self-intersecting.
    std::vector<Ogre::Vector3> cloud(size_t n, Ogre::Real size)
    {
        std::vector<Ogre::Vector3> points;
        for (size_t k = 0; k < n; ++k)
            points.emplace_back(uniform(0, size), 0, uniform(0, size));
        return points;
    }

private:
    std::mt19937 engine;
};
