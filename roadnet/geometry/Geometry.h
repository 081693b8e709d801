#pragma once

#include <OgreVector.h>

#include <vector>

// Plane geometry on the ground. A ground point is an Ogre::Vector2 holding
// (world x, world z), or an Ogre::Vector3 of which only x and z are read.
// Everything is computed in single precision.

/// The ground point (x, z) of a world point.
inline Ogre::Vector2 toGround(const Ogre::Vector3& p)
{
    return Ogre::Vector2(p.x, p.z);
}

/// The 2D cross product a.x b.y - a.y b.x.
Ogre::Real perpDot(const Ogre::Vector2& a, const Ogre::Vector2& b);

/// One even-odd step of the ray from p towards +x against the edge a-b:
/// true when the edge spans p.y (lower end included, upper end excluded) and
/// meets that height strictly to the right of p. Inline: point-in-area tests
/// make it for every point of long outlines.
inline bool rayCrossesEdge(const Ogre::Vector2& p, const Ogre::Vector2& a, const Ogre::Vector2& b)
{
    const bool spans = (p.y >= b.y && p.y < a.y) || (p.y >= a.y && p.y < b.y);
    if (!spans)
        return false;
    return b.x + (a.x - b.x) * (p.y - b.y) / (a.y - b.y) > p.x;
}

/// Even-odd test of p against the closed polygon.
bool pointInPolygon(const Ogre::Vector2& p, const std::vector<Ogre::Vector2>& polygon);

/// Signed area; positive when the points run counter-clockwise with x to
/// the right and the second coordinate up. 0 for an empty list.
Ogre::Real polygonArea(const std::vector<Ogre::Vector2>& polygon);
/// Signed area of the ground points (x, z) of the polygon.
Ogre::Real polygonArea(const std::vector<Ogre::Vector3>& polygon);

/// Results of polygonCentroid.
enum CentroidStatus
{
    CENTROID_OK = 0,
    CENTROID_TOO_FEW_POINTS = 1,
    CENTROID_NO_AREA = 2
};

/// Centroid and signed area of the ground polygon (x, z). Returns
/// CENTROID_TOO_FEW_POINTS (nothing written) for fewer than 3 points;
/// otherwise area is written and CENTROID_NO_AREA is returned when the area
/// is zero or the centroid is not a finite point, CENTROID_OK with the
/// centroid written otherwise.
int polygonCentroid(const std::vector<Ogre::Vector3>& polygon, Ogre::Vector2& centroid, Ogre::Real& area);

/// Offset from a junction to the corner between two roads leaving it along
/// dirA and dirB (x and z read) with half widths widthA and widthB. The
/// corner lies widthA from road A's centre line and widthB from road B's;
/// at sharp angles it is kept within widthA/0.3 + widthB/0.3, and for
/// nearly opposite roads it is the point between their edges. y is 0.
Ogre::Vector3 junctionCornerOffset(const Ogre::Vector3& dirA, const Ogre::Vector3& dirB,
                                   const Ogre::Real& widthA, const Ogre::Real& widthB);
