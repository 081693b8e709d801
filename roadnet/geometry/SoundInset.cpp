#include "roadnet/geometry/SoundInset.h"

#include "roadnet/geometry/CrossingBands.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/NearestOnSegment.h"
#include "roadnet/geometry/SegmentCrossing.h"
#include "roadnet/geometry/SegmentPairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
using Ogre::Vector2;
using Ogre::Vector3;

/// Groups of the pair searches: the outline tested, and the one it is tested against.
constexpr SegmentPairs::Group TESTED = SegmentPairs::FIRST;
constexpr SegmentPairs::Group AGAINST = SegmentPairs::SECOND;

/// Outlines up to this many corners are read edge by edge for the even-odd
/// test; longer ones through bands where more than FEW_BAND_READS corners
/// are read.
constexpr size_t FEW_CORNERS = 32;
constexpr size_t FEW_BAND_READS = 8;
/// Outlines of more than this many corners are searched for the edges of
/// another outline that come near them (searchedForCorners).
constexpr size_t SEARCHED_CORNERS = 8;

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
    if (straddles(abc, abd) && straddles(cda, cdb))
        return true;
    return (abc == 0 && withinBox(c, a, b)) || (abd == 0 && withinBox(d, a, b)) || (cda == 0 && withinBox(a, c, d))
        || (cdb == 0 && withinBox(b, c, d));
}

/// Whether the segments a-b and c-d cross at a point inside both.
bool segmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d)
{
    return crossInside(a, b, c, d, [](const Vector2& o, const Vector2& p, const Vector2& q) { return turn(o, p, q); });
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

/// Adds the ring's edges to the pairs under group, edge i from point i.
void addEdges(SegmentPairs& pairs, const std::vector<Vector2>& ring, SegmentPairs::Group group)
{
    for (size_t i = 0; i < ring.size(); ++i)
        pairs.add(ring[i], ring[i + 1 == ring.size() ? 0 : i + 1], std::uint32_t(i), group);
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
    thread_local SegmentPairs pairs;
    pairs.clear();
    addEdges(pairs, ring, TESTED);
    const size_t n = ring.size();
    return !pairs.findPair(SegmentPairs::ALL_PAIRS, [&](const SegmentPairs::Segment& s, const SegmentPairs::Segment& t) {
        const std::uint32_t i = std::min(s.index, t.index);
        const std::uint32_t j = std::max(s.index, t.index);
        if (neighbours(i, j, n))
            return j == i + 1 ? turnsBack(ring, i, j) : turnsBack(ring, j, i);
        return segmentsMeet(s.a, s.b, t.a, t.b);
    });
}

/// Whether the ring is long enough for its edges to be searched for the
/// corners of another ring that come near them (searchEdges), so that
/// the even-odd answer is read once for a run of corners far from them
/// (cornersOutside); a shorter ring is read edge by edge for every corner.
bool searchedForCorners(const std::vector<Vector2>& ring)
{
    return ring.size() > SEARCHED_CORNERS;
}

/// How close to an edge of outer a point may lie and still be misjudged by
/// rayCrossesEdge, which finds where the edge crosses the point's height in
/// single precision: a few units in the last place of the largest
/// coordinate and of the edges' width; far more is allowed. A point
/// farther than this from every edge gets the even-odd answer of the
/// exact geometry.
Ogre::Real parityMargin(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer)
{
    Ogre::Real largest = 0;
    Ogre::Real left = outer.empty() ? 0 : outer.front().x;
    Ogre::Real right = left;
    for (const Vector2& p : inner)
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    for (const Vector2& p : outer)
    {
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    return Ogre::Real(1e-6 * (5.0 * (double(right) - left) + largest) + 1e-30);
}

/// Whether both ends of s lie farther than distance from the line through
/// t, on one side of it.
bool beyondLine(const SegmentPairs::Segment& s, const SegmentPairs::Segment& t, double distance)
{
    const double dx = double(t.b.x) - t.a.x;
    const double dz = double(t.b.y) - t.a.y;
    const double reach = distance * std::sqrt(dx * dx + dz * dz);
    const double a = turn(t.a, t.b, s.a);
    const double b = turn(t.a, t.b, s.b);
    return (a > reach && b > reach) || (a < -reach && b < -reach);
}

/// Whether the segments s and t come within distance of each other.
bool within(const SegmentPairs::Segment& s, const SegmentPairs::Segment& t, double distance)
{
    // Most pairs of a long ring and its inset run side by side, apart.
    if (beyondLine(s, t, distance) || beyondLine(t, s, distance))
        return false;
    return segmentsMeet(s.a, s.b, t.a, t.b) || nearestOnSegment(s.a, t.a, t.b).distance <= distance
        || nearestOnSegment(s.b, t.a, t.b).distance <= distance || nearestOnSegment(t.a, s.a, s.b).distance <= distance
        || nearestOnSegment(t.b, s.a, s.b).distance <= distance;
}

/// Whether an end of one segment lies within ON_EDGE of the other: where
/// they cross, neither reaches beyond the other by more than that.
bool nearlyTouch(const SegmentPairs::Segment& s, const SegmentPairs::Segment& t)
{
    return nearestOnSegment(s.a, t.a, t.b).distance <= ON_EDGE || nearestOnSegment(s.b, t.a, t.b).distance <= ON_EDGE
        || nearestOnSegment(t.a, s.a, s.b).distance <= ON_EDGE || nearestOnSegment(t.b, s.a, s.b).distance <= ON_EDGE;
}

/// One search of inner's edges against outer's. With near (for an outer
/// ring searchedForCorners), marks in it the edges of inner (edge k from
/// corner k) that come within parityMargin of an edge of outer. With
/// crossings set, stops at an edge of inner crossing one of outer
/// (segmentsCross) where neither nearly touches the other, and returns
/// whether it did.
bool searchEdges(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, bool crossings,
                 std::vector<char>* near)
{
    // Kept from test to test, with its storage.
    thread_local SegmentPairs pairs;
    const Ogre::Real margin = near ? parityMargin(inner, outer) : 0;
    if (near)
        near->assign(inner.size(), false);
    pairs.clear();
    for (size_t i = 0; i < inner.size(); ++i)
        pairs.add(inner[i], inner[i + 1 == inner.size() ? 0 : i + 1], std::uint32_t(i), TESTED, margin);
    addEdges(pairs, outer, AGAINST);
    return pairs.findPair(SegmentPairs::ACROSS_GROUPS, [&](const SegmentPairs::Segment& s, const SegmentPairs::Segment& t) {
        const SegmentPairs::Segment& edge = s.group == TESTED ? s : t;
        const SegmentPairs::Segment& other = s.group == TESTED ? t : s;
        if (near && !(*near)[edge.index])
            (*near)[edge.index] = within(edge, other, margin);
        return crossings && segmentsCross(edge.a, edge.b, other.a, other.b) && !nearlyTouch(edge, other);
    });
}

/// The corners of inner outside outer by the even-odd rule (rayCrossesEdge
/// over every edge of outer), into outside. Without near every corner is
/// read against every edge. With near (searchEdges) only the first corner
/// of each run of edges that stay away from outer's is read, and every
/// corner on no such edge: along such an edge the exact answer stays the
/// same, and is the one rayCrossesEdge gives at both ends.
void cornersOutside(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer,
                    const std::vector<char>* near, std::vector<std::uint32_t>& outside)
{
    // Kept from test to test, with its storage.
    thread_local CrossingBands bands;
    const size_t n = inner.size();
    // Read from a corner after an edge that comes near, so that no run is
    // cut in two; every corner when every edge does.
    size_t start = 0;
    size_t reads = n;
    if (near)
    {
        reads = 0;
        for (size_t k = n; k-- > 0;)
            if ((*near)[k == 0 ? n - 1 : k - 1])
            {
                start = k;
                ++reads;
            }
    }
    const bool banded = searchedForCorners(outer) && reads > FEW_BAND_READS;
    if (banded)
    {
        bands.clear();
        for (size_t i = 0; i < outer.size(); ++i)
            bands.addEdge(outer[i], outer[i + 1 == outer.size() ? 0 : i + 1]);
        bands.file();
    }
    outside.clear();
    bool inside = false;
    for (size_t step = 0, k = start; step < n; ++step, k = k + 1 == n ? 0 : k + 1)
    {
        if (step == 0 || !near || (*near)[k == 0 ? n - 1 : k - 1])
        {
            if (banded)
                inside = bands.parity(inner[k]);
            else
            {
                inside = false;
                for (size_t i = 0; i < outer.size(); ++i)
                    inside ^= rayCrossesEdge(inner[k], outer[i], outer[i + 1 == outer.size() ? 0 : i + 1]);
            }
        }
        if (!inside)
            outside.push_back(std::uint32_t(k));
    }
}

/// Whether every corner of inner lies inside outer or on its edge, near
/// as for cornersOutside.
bool cornersWithin(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer,
                   const std::vector<char>* near)
{
    // Kept from test to test, with their storage.
    thread_local std::vector<std::uint32_t> outside;
    thread_local std::vector<bool> onEdge;
    thread_local SegmentPairs pairs;
    cornersOutside(inner, outer, near, outside);
    if (outside.empty())
        return true;

    // The corners outside, each a point grown by ON_EDGE, swept against the
    // edges of outer for one they lie on.
    pairs.clear();
    addEdges(pairs, outer, AGAINST);
    for (std::uint32_t k = 0; k < outside.size(); ++k)
        pairs.add(inner[outside[k]], inner[outside[k]], k, TESTED, Ogre::Real(ON_EDGE));
    onEdge.assign(outside.size(), false);
    pairs.findPair(SegmentPairs::ACROSS_GROUPS, [&](const SegmentPairs::Segment& s, const SegmentPairs::Segment& t) {
        const SegmentPairs::Segment& corner = s.group == TESTED ? s : t;
        const SegmentPairs::Segment& edge = s.group == TESTED ? t : s;
        if (nearestOnSegment(corner.a, edge.a, edge.b).distance <= ON_EDGE)
            onEdge[corner.index] = true;
        return false;
    });
    return std::find(onEdge.begin(), onEdge.end(), false) == onEdge.end();
}

/// The edges of inner near outer's, as searchEdges marks them, or null
/// where outer is read edge by edge for every corner.
std::vector<char>* nearEdges(const std::vector<Vector2>& outer)
{
    // Kept from test to test, with its storage.
    thread_local std::vector<char> near;
    return searchedForCorners(outer) ? &near : nullptr;
}

bool cornersWithin(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer)
{
    std::vector<char>* near = nearEdges(outer);
    if (near)
        searchEdges(inner, outer, false, near);
    return cornersWithin(inner, outer, near);
}

bool liesWithin(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer)
{
    std::vector<char>* near = nearEdges(outer);
    // The corners are read first where that needs no search.
    if (!near)
        return cornersWithin(inner, outer, nullptr) && !searchEdges(inner, outer, true, nullptr);
    return !searchEdges(inner, outer, true, near) && cornersWithin(inner, outer, near);
}

/// A right turn of at most this sine still counts as straight where a ring
/// is taken as convex: plotted roads put corners on straight lines, a
/// rounding to either side.
constexpr double STRAIGHT_SINE = 1e-5;
/// Rings are taken as convex up to this many corners: all their turns
/// right by STRAIGHT_SINE at most still come to far less than half a turn.
constexpr size_t MAX_CONVEX_CORNERS = 10000;
/// The quick test of a convex inset against its ring weighs every corner
/// against every edge: up to this many pairs.
constexpr size_t MAX_KERNEL_PAIRS = 4096;

/// Whether the ring is convex: no edge of no length, no turn to the right
/// (but by STRAIGHT_SINE), no turn straight back, and once round only (each
/// coordinate of the edges' directions changes its sign at most twice). A
/// convex ring is simple.
bool isConvex(const std::vector<Vector2>& ring)
{
    const double slack = STRAIGHT_SINE;
    const size_t n = ring.size();
    if (n < 3)
        return false;
    unsigned xTurns = 0;
    unsigned zTurns = 0;
    double lastX = 0;
    double lastZ = 0;
    // Corner by corner, the first again at the end: the edge to it (d), the
    // edge from it (e).
    double dx = double(ring[0].x) - ring[n - 1].x;
    double dz = double(ring[0].y) - ring[n - 1].y;
    for (size_t i = 0; i <= n; ++i)
    {
        const Vector2& b = ring[i == n ? 0 : i];
        const Vector2& c = ring[i + 1 >= n ? i + 1 - n : i + 1];
        const double ex = double(c.x) - b.x;
        const double ez = double(c.y) - b.y;
        const double cross = dx * ez - dz * ex;
        // The squared lengths' product, so that cross^2 / lengths is the
        // squared sine of the turn.
        const double lengths = (dx * dx + dz * dz) * (ex * ex + ez * ez);
        const bool straight = cross * cross <= slack * slack * lengths;
        if (lengths == 0 || (cross < 0 && !straight) || (straight && dx * ex + dz * ez < 0))
            return false;
        xTurns += (ex > 0 && lastX < 0) || (ex < 0 && lastX > 0);
        zTurns += (ez > 0 && lastZ < 0) || (ez < 0 && lastZ > 0);
        lastX = ex != 0 ? ex : lastX;
        lastZ = ez != 0 ? ez : lastZ;
        dx = ex;
        dz = ez;
    }
    return xTurns <= 2 && zTurns <= 2;
}

/// Whether every corner of inner lies on the inner side of every edge line
/// of outer, or at most ON_EDGE beyond it: in outer's kernel, the part of
/// it that sees all of it. A convex ring of such corners lies within outer.
bool inKernel(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer)
{
    for (size_t i = 0; i < outer.size(); ++i)
    {
        const Vector2& a = outer[i];
        const Vector2& b = outer[i + 1 == outer.size() ? 0 : i + 1];
        // Beyond the edge's line by more than ON_EDGE: a turn below
        // -ON_EDGE times the edge's length.
        const double ex = double(b.x) - a.x;
        const double ez = double(b.y) - a.y;
        const double slack2 = ON_EDGE * ON_EDGE * (ex * ex + ez * ez);
        for (const Vector2& p : inner)
        {
            const double side = turn(a, b, p);
            if (side < 0 && side * side > slack2)
                return false;
        }
    }
    return true;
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
    if (!groundRing(inset, testedRing()) || !groundRing(ring, againstRing()))
        return false;
    // Most insets are convex and lie in their ring's kernel: that is quick
    // to see.
    if (inset.size() <= MAX_CONVEX_CORNERS && inset.size() * ring.size() <= MAX_KERNEL_PAIRS
        && isConvex(testedRing()) && inKernel(testedRing(), againstRing()))
        return true;
    return isSimple(testedRing()) && liesWithin(testedRing(), againstRing());
}
