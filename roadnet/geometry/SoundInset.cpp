#include "roadnet/geometry/SoundInset.h"

#include "roadnet/geometry/CrossingBands.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/NearestOnSegment.h"
#include "roadnet/geometry/SegmentSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
using Ogre::Vector2;
using Ogre::Vector3;

/// Groups of the sweeps: the outline tested, and the one it is tested against.
constexpr SegmentSweep::Group TESTED = SegmentSweep::FIRST;
constexpr SegmentSweep::Group AGAINST = SegmentSweep::SECOND;

/// Outlines up to this many corners are read edge by edge for the even-odd
/// test; longer ones through bands.
constexpr size_t FEW_CORNERS = 32;

/// (a - o) x (b - o) in double precision: exact for the differences and
/// products of single-precision coordinates of like size.
double turn(const Vector2& o, const Vector2& a, const Vector2& b)
{
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

/// Whether p, known to lie on the line through a and b, lies on the segment.
bool withinBox(const Vector2& p, const Vector2& a, const Vector2& b)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
        && p.y <= std::max(a.y, b.y);
}

/// Whether the closed segments a-b and c-d have a point in common.
bool segmentsMeet(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d)
{
    const double abc = turn(a, b, c);
    const double abd = turn(a, b, d);
    const double cda = turn(c, d, a);
    const double cdb = turn(c, d, b);
    if (((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0)))
        return true;
    return (abc == 0 && withinBox(c, a, b)) || (abd == 0 && withinBox(d, a, b)) || (cda == 0 && withinBox(a, c, d))
        || (cdb == 0 && withinBox(b, c, d));
}

/// Whether the segments a-b and c-d cross at a point inside both.
bool segmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d)
{
    const double abc = turn(a, b, c);
    const double abd = turn(a, b, d);
    const double cda = turn(c, d, a);
    const double cdb = turn(c, d, b);
    return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}

/// The ground points of the ring; false when one is not finite.
bool groundRing(const std::vector<Vector3>& ring, std::vector<Vector2>& ground)
{
    ground.clear();
    for (const Vector3& p : ring)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.z))
            return false;
        ground.push_back(toGround(p));
    }
    return true;
}

/// Adds the ring's edges to the sweep under group, edge i from point i.
void addEdges(SegmentSweep& sweep, const std::vector<Vector2>& ring, SegmentSweep::Group group)
{
    for (size_t i = 0; i < ring.size(); ++i)
        sweep.add(ring[i], ring[i + 1 == ring.size() ? 0 : i + 1], std::uint32_t(i), group);
}

/// Whether two edges i < j of a ring of n edges share a corner.
bool neighbours(std::uint32_t i, std::uint32_t j, size_t n)
{
    return j == i + 1 || (i == 0 && j + 1 == n);
}

/// Whether the ring turns straight back at the corner the edges i and j
/// share (j the edge after i).
bool turnsBack(const std::vector<Vector2>& ring, std::uint32_t i, std::uint32_t j)
{
    const size_t n = ring.size();
    const Vector2& a = ring[i];
    const Vector2& b = ring[j];
    const Vector2& c = ring[j + 1 == n ? 0 : j + 1];
    const double along = (double(b.x) - a.x) * (double(c.x) - b.x) + (double(b.y) - a.y) * (double(c.y) - b.y);
    return turn(a, b, c) == 0 && along < 0;
}

/// Whether every corner of inner lies inside outer or on its edge.
bool cornersWithin(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer)
{
    // Kept from test to test, with their storage.
    thread_local CrossingBands bands;
    thread_local std::vector<std::uint32_t> outside;
    thread_local std::vector<bool> onEdge;
    thread_local SegmentSweep sweep;
    const bool banded = outer.size() > FEW_CORNERS;
    if (banded)
    {
        bands.clear();
        for (size_t i = 0; i < outer.size(); ++i)
            bands.addEdge(outer[i], outer[i + 1 == outer.size() ? 0 : i + 1]);
        bands.file();
    }
    outside.clear();
    for (size_t k = 0; k < inner.size(); ++k)
    {
        bool inside = false;
        if (banded)
            inside = bands.parity(inner[k]);
        else
            for (size_t i = 0; i < outer.size(); ++i)
                inside ^= rayCrossesEdge(inner[k], outer[i], outer[i + 1 == outer.size() ? 0 : i + 1]);
        if (!inside)
            outside.push_back(std::uint32_t(k));
    }
    if (outside.empty())
        return true;

    // The corners outside, each a point grown by ON_EDGE, swept against the
    // edges of outer for one they lie on.
    sweep.clear();
    addEdges(sweep, outer, AGAINST);
    for (std::uint32_t k = 0; k < outside.size(); ++k)
        sweep.add(inner[outside[k]], inner[outside[k]], k, TESTED, Ogre::Real(ON_EDGE));
    onEdge.assign(outside.size(), false);
    sweep.findPair(SegmentSweep::ACROSS_GROUPS, [&](const SegmentSweep::Segment& s, const SegmentSweep::Segment& t) {
        const SegmentSweep::Segment& corner = s.group == TESTED ? s : t;
        const SegmentSweep::Segment& edge = s.group == TESTED ? t : s;
        if (nearestOnSegment(corner.a, edge.a, edge.b).distance <= ON_EDGE)
            onEdge[corner.index] = true;
        return false;
    });
    return std::find(onEdge.begin(), onEdge.end(), false) == onEdge.end();
}

/// The ground rings of the tests, kept from test to test with their storage.
std::vector<Vector2>& testedRing()
{
    thread_local std::vector<Vector2> ring;
    return ring;
}

std::vector<Vector2>& againstRing()
{
    thread_local std::vector<Vector2> ring;
    return ring;
}

bool isSimple(const std::vector<Vector2>& ring)
{
    if (ring.size() < 3)
        return false;
    for (size_t i = 0; i < ring.size(); ++i)
        if (ring[i] == ring[i + 1 == ring.size() ? 0 : i + 1])
            return false;
    thread_local SegmentSweep sweep;
    sweep.clear();
    addEdges(sweep, ring, TESTED);
    const size_t n = ring.size();
    return !sweep.findPair(SegmentSweep::ALL_PAIRS, [&](const SegmentSweep::Segment& s, const SegmentSweep::Segment& t) {
        const std::uint32_t i = std::min(s.index, t.index);
        const std::uint32_t j = std::max(s.index, t.index);
        if (neighbours(i, j, n))
            return j == i + 1 ? turnsBack(ring, i, j) : turnsBack(ring, j, i);
        return segmentsMeet(s.a, s.b, t.a, t.b);
    });
}

/// Whether an end of one segment lies within ON_EDGE of the other: where
/// they cross, neither reaches beyond the other by more than that.
bool nearlyTouch(const SegmentSweep::Segment& s, const SegmentSweep::Segment& t)
{
    return nearestOnSegment(s.a, t.a, t.b).distance <= ON_EDGE || nearestOnSegment(s.b, t.a, t.b).distance <= ON_EDGE
        || nearestOnSegment(t.a, s.a, s.b).distance <= ON_EDGE || nearestOnSegment(t.b, s.a, s.b).distance <= ON_EDGE;
}

bool liesWithin(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer)
{
    if (!cornersWithin(inner, outer))
        return false;
    thread_local SegmentSweep sweep;
    sweep.clear();
    addEdges(sweep, inner, TESTED);
    addEdges(sweep, outer, AGAINST);
    return !sweep.findPair(SegmentSweep::ACROSS_GROUPS, [](const SegmentSweep::Segment& s, const SegmentSweep::Segment& t) {
        return segmentsCross(s.a, s.b, t.a, t.b) && !nearlyTouch(s, t);
    });
}
} // namespace

bool ringIsSimple(const std::vector<Vector3>& ring)
{
    return groundRing(ring, testedRing()) && isSimple(testedRing());
}

bool cornersLieWithin(const std::vector<Vector3>& inner, const std::vector<Vector3>& outer)
{
    return groundRing(inner, testedRing()) && groundRing(outer, againstRing())
        && cornersWithin(testedRing(), againstRing());
}

bool ringLiesWithin(const std::vector<Vector3>& inner, const std::vector<Vector3>& outer)
{
    return groundRing(inner, testedRing()) && groundRing(outer, againstRing())
        && liesWithin(testedRing(), againstRing());
}

bool isSoundInset(const std::vector<Vector3>& inset, const std::vector<Vector3>& ring)
{
    const double area = outlineArea(inset);
    const double before = outlineArea(ring);
    // An inset by nothing gives the ring itself: its area, summed from
    // another first point, may differ in the last digits.
    if (!(area > 0 && area <= before + 1e-9 * std::abs(before)))
        return false;
    return groundRing(inset, testedRing()) && groundRing(ring, againstRing()) && isSimple(testedRing())
        && liesWithin(testedRing(), againstRing());
}
