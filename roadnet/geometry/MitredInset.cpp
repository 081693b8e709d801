#include "roadnet/geometry/MitredInset.h"

#include "roadnet/geometry/NearestOnSegment.h"
#include "roadnet/geometry/SegmentCrossing.h"
#include "roadnet/geometry/SegmentPairs.h"
#include "roadnet/geometry/SoundInset.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

/// The clipping's integers: a tenth of a millimetre each.
constexpr double UNITS_PER_METRE = 1e4;
/// The largest box side the integers take (in units): the bands and
/// corners reach a few times the box's diagonal from its corner, far below
/// the largest integer the clipping works with (about 4.6e18).
constexpr double MAX_SIDE_UNITS = 1e15;
/// Below this |sin| of the turn between two edges, they count as parallel.
constexpr double PARALLEL_SINE = 1e-9;
/// The clipping leaves slivers where a band's edge runs along the ring's
/// within a unit or two, which can touch themselves once read back in
/// single precision: then the parts of the inset narrower than twice this
/// many units (a millimetre) are opened away.
constexpr double SLIVER_UNITS = 5;
/// The mitre limit of the opening: its corners stay as they were.
constexpr double OPENING_MITRE_LIMIT = 1000;

/// A ground point in double precision, counted from the corner of the
/// ring's box.
struct Point
{
    double x;
    double z;

    Point operator+(const Point& p) const { return {x + p.x, z + p.z}; }
    Point operator-(const Point& p) const { return {x - p.x, z - p.z}; }
    Point operator*(double s) const { return {x * s, z * s}; }
    double dot(const Point& p) const { return x * p.x + z * p.z; }
    double cross(const Point& p) const { return x * p.z - z * p.x; }
    double length() const { return std::hypot(x, z); }
    /// Turned a quarter to the left: towards the inside of a counter-
    /// clockwise ring from an edge running along this direction.
    Point left() const { return {-z, x}; }
};

/// A corner of the ring and the distance of the edge from it to the next.
struct Corner
{
    Point point;
    double distance;
};

/// The ring read for the clipping.
struct Ring
{
    std::vector<Corner> corners;
    double originX = 0;
    double originZ = 0;
    /// The diagonal of the ring's box.
    double diagonal = 0;
};

bool isFinite(const Ogre::Vector3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.z);
}

/// Reads the ring: false when it cannot be clipped (see mitredInset).
bool readRing(const std::vector<Ogre::Real>& distances, const std::vector<Ogre::Vector3>& points, Ring& ring)
{
    if (points.size() < 3 || distances.size() != points.size())
        return false;
    double low[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    double high[2] = {-low[0], -low[1]};
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (!isFinite(points[i]) || !std::isfinite(distances[i]) || distances[i] < 0)
            return false;
        low[0] = std::min(low[0], double(points[i].x));
        low[1] = std::min(low[1], double(points[i].z));
        high[0] = std::max(high[0], double(points[i].x));
        high[1] = std::max(high[1], double(points[i].z));
    }
    if (std::max(high[0] - low[0], high[1] - low[1]) * UNITS_PER_METRE > MAX_SIDE_UNITS)
        return false;
    ring.originX = low[0];
    ring.originZ = low[1];
    ring.diagonal = std::hypot(high[0] - low[0], high[1] - low[1]);
    // Every point of the ring lies within its diagonal of every edge: a
    // larger distance takes nothing more.
    ring.corners.clear();
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Point p{double(points[i].x) - ring.originX, double(points[i].z) - ring.originZ};
        const double distance = std::min(double(distances[i]), ring.diagonal);
        // A point equal to the one before: the edge from it is the one that goes on.
        if (!ring.corners.empty() && p.x == ring.corners.back().point.x && p.z == ring.corners.back().point.z)
            ring.corners.back().distance = distance;
        else
            ring.corners.push_back({p, distance});
    }
    while (ring.corners.size() > 1 && ring.corners.back().point.x == ring.corners.front().point.x
           && ring.corners.back().point.z == ring.corners.front().point.z)
        ring.corners.pop_back();
    return ring.corners.size() >= 3;
}

/// Rings of up to this many corners are measured across every edge for
/// leavesNothing; longer ones are clipped.
constexpr size_t NARROW_TEST_CORNERS = 16;
/// How much narrower than twice its least distance a ring must be for
/// leavesNothing, in metres: far above the rounding of the clipping.
constexpr double NARROW_MARGIN = 1e-2;

/// The ring's width across the edge from a to b: how far its corners
/// spread along that edge's normal.
double widthAcross(const Ring& ring, const Point& a, const Point& b)
{
    const Point edge = b - a;
    const double length = edge.length();
    double low = 0;
    double high = 0;
    for (const Corner& corner : ring.corners)
    {
        const double side = edge.cross(corner.point - a) / length;
        low = std::min(low, side);
        high = std::max(high, side);
    }
    return high - low;
}

/// Whether the ring, simple (points as given), is narrower than twice its
/// least distance across one of its edges: then nothing is left of it.
/// Every point inside a simple ring lies within half its width of its
/// outline, so within the least distance of it: in the band of the edge its
/// nearest point of the outline lies on or, where that point is a corner
/// (a reflex one), in that corner's mitre.
bool leavesNothing(const Ring& ring, const std::vector<Ogre::Vector3>& points)
{
    const size_t n = ring.corners.size();
    if (n > NARROW_TEST_CORNERS)
        return false;
    double least = std::numeric_limits<double>::infinity();
    for (const Corner& corner : ring.corners)
        least = std::min(least, corner.distance);
    const double narrow = 2 * least - NARROW_MARGIN;
    for (size_t i = 0; i < n; ++i)
    {
        const Point& a = ring.corners[i].point;
        const Point& b = ring.corners[i + 1 == n ? 0 : i + 1].point;
        if ((a.x != b.x || a.z != b.z) && widthAcross(ring, a, b) < narrow)
            return ringIsSimple(points);
    }
    return false;
}

IntPoint toUnits(const Point& p)
{
    return IntPoint(cInt(std::llround(p.x * UNITS_PER_METRE)), cInt(std::llround(p.z * UNITS_PER_METRE)));
}

/// The pieces to clip away from a ring, kept from ring to ring with their
/// storage: the first count of paths.
struct Clips
{
    Paths paths;
    size_t count = 0;

    /// The next piece, empty.
    Path& add()
    {
        if (count == paths.size())
            paths.emplace_back();
        Path& path = paths[count++];
        path.clear();
        return path;
    }
};

/// (b - a) x (c - a), exactly.
__int128 turn(const IntPoint& a, const IntPoint& b, const IntPoint& c)
{
    return __int128(b.X - a.X) * (c.Y - a.Y) - __int128(b.Y - a.Y) * (c.X - a.X);
}

/// Whether two edges of the closed path that are not neighbours cross.
bool crossesItself(const Path& path)
{
    const auto exactTurn = [](const IntPoint& a, const IntPoint& b, const IntPoint& c) { return turn(a, b, c); };
    const size_t n = path.size();
    for (size_t i = 0; i + 2 < n; ++i)
        for (size_t j = i + 2; j < n && (i != 0 || j + 1 != n); ++j)
            if (crossInside(path[i], path[i + 1], path[j], path[j + 1 == n ? 0 : j + 1], exactTurn))
                return true;
    return false;
}

/// Adds the piece to clip away, turned counter-clockwise; nothing when it
/// has no area.
void addPiece(std::initializer_list<Point> points, Clips& clips)
{
    Path& path = clips.add();
    for (const Point& p : points)
        path.push_back(toUnits(p));
    if (crossesItself(path))
    {
        // The corner between edges of very unequal distances can twist. The
        // clipping would count its twisted part against the band it lies on,
        // which would then take nothing there: its simple parts are clipped
        // away instead, each counter-clockwise.
        thread_local Paths parts;
        ClipperLib::SimplifyPolygon(path, parts, ClipperLib::pftNonZero);
        --clips.count;
        for (const Path& part : parts)
            if (ClipperLib::Area(part) > 0)
                clips.add() = part;
        return;
    }
    const double area = ClipperLib::Area(path);
    if (area == 0)
        --clips.count;
    else if (area < 0)
        ClipperLib::ReversePath(path);
}

/// The band along the edge from a to b: the edge swept inwards by a's distance.
void addBand(const Corner& a, const Corner& b, Clips& clips)
{
    const Point edge = b.point - a.point;
    const double length = edge.length();
    if (length == 0 || a.distance == 0)
        return;
    const Point inwards = edge.left() * (a.distance / length);
    addPiece({a.point, b.point, b.point + inwards, a.point + inwards}, clips);
}

/// The corner at cur between the bands of the edges prev-cur and cur-next,
/// out to where the two moved edges meet, cut square at reach when they
/// meet further out. Where the ring turns straight back, the square end of
/// the two bands one distance beyond cur; where it goes straight on, none.
void addCorner(const Corner& prev, const Corner& cur, const Corner& next, double reach, Clips& clips)
{
    const double d1 = prev.distance;
    const double d2 = cur.distance;
    if (d1 == 0 && d2 == 0)
        return;
    const Point a = (cur.point - prev.point) * (1 / (cur.point - prev.point).length());
    const Point b = (next.point - cur.point) * (1 / (next.point - cur.point).length());
    const Point v = cur.point;
    const Point a1 = v + a.left() * d1;
    const Point a2 = v + b.left() * d2;
    const double sine = a.cross(b);
    if (std::fabs(sine) <= PARALLEL_SINE)
    {
        if (a.dot(b) > 0)
            return;
        const Point beyond = a * std::max(d1, d2);
        addPiece({a1, a1 + beyond, a2 + beyond, a2}, clips);
        return;
    }
    // Where the moved edges meet: n1 . m = d1 and n2 . m = d2.
    const Point n1 = a.left();
    const Point n2 = b.left();
    const Point m{(d1 * n2.z - d2 * n1.z) / sine, (n1.x * d2 - n2.x * d1) / sine};
    const double length = m.length();
    const Point meet = v + m;
    if (length <= reach)
    {
        addPiece({v, a1, meet, a2}, clips);
        return;
    }
    // Cut square where the mitre reaches reach along its own direction.
    const Point along = m * (1 / length);
    const auto cut = [&](const Point& start) {
        const double t = (reach - along.dot(start - v)) / along.dot(meet - start);
        return start + (meet - start) * std::min(1.0, std::max(0.0, t));
    };
    addPiece({v, a1, cut(a1), cut(a2), a2}, clips);
}

/// How far the corner at cur may reach: MITRE_LIMIT times its larger
/// distance, and no further than twice the ring's diagonal (beyond it a
/// corner takes nothing of the ring).
double cornerReach(const Corner& prev, const Corner& cur, double diagonal)
{
    const double larger = std::max(prev.distance, cur.distance);
    return std::max(larger, std::min(MITRE_LIMIT * larger, 2 * diagonal));
}

/// The ring less its bands and corners: the pieces left, into pieces.
void clipRing(const Ring& ring, double& reach, Paths& pieces)
{
    // Kept from ring to ring, with their storage.
    thread_local Path subject;
    thread_local Clips clips;
    thread_local ClipperLib::Clipper clipper;
    subject.clear();
    clips.count = 0;
    const size_t n = ring.corners.size();
    reach = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const Corner& prev = ring.corners[(i + n - 1) % n];
        const Corner& cur = ring.corners[i];
        const Corner& next = ring.corners[(i + 1) % n];
        subject.push_back(toUnits(cur.point));
        addBand(cur, next, clips);
        const double cornerLimit = cornerReach(prev, cur, ring.diagonal);
        addCorner(prev, cur, next, cornerLimit, clips);
        reach = std::max(reach, cornerLimit);
    }
    clipper.Clear();
    clipper.StrictlySimple(true);
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    for (size_t k = 0; k < clips.count; ++k)
        clipper.AddPath(clips.paths[k], ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctDifference, pieces, ClipperLib::pftPositive, ClipperLib::pftNonZero);
    // What the clipping took away beside an edge can come back as a hole
    // that shares that edge with its piece: joined once more, the hole
    // takes its part away.
    if (std::any_of(pieces.begin(), pieces.end(), [](const Path& piece) { return ClipperLib::Area(piece) < 0; }))
    {
        clipper.Clear();
        clipper.AddPaths(pieces, ClipperLib::ptSubject, true);
        clipper.Execute(ClipperLib::ctUnion, pieces, ClipperLib::pftPositive, ClipperLib::pftPositive);
    }
}

/// The piece of largest area (the first of equal ones); null when none
/// has any (holes run clockwise and count as none).
const Path* largestPiece(const Paths& pieces)
{
    const Path* largest = nullptr;
    double largestArea = 0;
    for (const Path& piece : pieces)
    {
        const double area = ClipperLib::Area(piece);
        if (area > largestArea)
        {
            largest = &piece;
            largestArea = area;
        }
    }
    return largest;
}

/// The pieces less their slivers: moved in by SLIVER_UNITS and out again.
Paths opened(const Paths& pieces)
{
    ClipperLib::ClipperOffset offset(OPENING_MITRE_LIMIT);
    offset.AddPaths(pieces, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths inwards;
    offset.Execute(inwards, -SLIVER_UNITS);
    offset.Clear();
    offset.AddPaths(inwards, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths result;
    offset.Execute(result, SLIVER_UNITS);
    return result;
}

/// The piece's corners in single precision, a corner equal to the one
/// before it left out; y is set later.
void readPiece(const Path& piece, const Ring& ring, std::vector<Ogre::Vector3>& inset)
{
    for (const IntPoint& p : piece)
    {
        const Ogre::Vector3 corner(Ogre::Real(ring.originX + double(p.X) / UNITS_PER_METRE), 0,
                                   Ogre::Real(ring.originZ + double(p.Y) / UNITS_PER_METRE));
        if (inset.empty() || corner.x != inset.back().x || corner.z != inset.back().z)
            inset.push_back(corner);
    }
    while (inset.size() > 1 && inset.back().x == inset.front().x && inset.back().z == inset.front().z)
        inset.pop_back();
}

/// The largest of the pieces read back into inset (emptied first); whether
/// it is a simple ring there.
bool readLargest(const Paths& pieces, const Ring& read, std::vector<Ogre::Vector3>& inset)
{
    inset.clear();
    const Path* largest = largestPiece(pieces);
    if (!largest)
        return false;
    Path piece = *largest;
    ClipperLib::CleanPolygon(piece);
    readPiece(piece, read, inset);
    return ringIsSimple(inset);
}

/// Sets y of every corner of inset from the nearest edge of ring (the first
/// of equally near ones), interpolated along it; every corner lies within
/// reach of some edge.
void takeHeights(const std::vector<Ogre::Vector3>& ring, double reach, std::vector<Ogre::Vector3>& inset)
{
    constexpr SegmentPairs::Group CORNER = SegmentPairs::FIRST;
    constexpr SegmentPairs::Group EDGE = SegmentPairs::SECOND;
    thread_local SegmentPairs pairs;
    thread_local std::vector<double> nearest;
    thread_local std::vector<std::uint32_t> edgeOf;
    pairs.clear();
    for (size_t i = 0; i < ring.size(); ++i)
    {
        const Ogre::Vector3& a = ring[i];
        const Ogre::Vector3& b = ring[(i + 1) % ring.size()];
        pairs.add(Ogre::Vector2(a.x, a.z), Ogre::Vector2(b.x, b.z), std::uint32_t(i), EDGE, Ogre::Real(reach));
    }
    for (size_t k = 0; k < inset.size(); ++k)
        pairs.add(Ogre::Vector2(inset[k].x, inset[k].z), Ogre::Vector2(inset[k].x, inset[k].z), std::uint32_t(k),
                  CORNER);
    nearest.assign(inset.size(), std::numeric_limits<double>::infinity());
    edgeOf.assign(inset.size(), 0);
    for (Ogre::Vector3& corner : inset)
        corner.y = ring.front().y;
    pairs.findPair(SegmentPairs::ACROSS_GROUPS, [&](const SegmentPairs::Segment& s, const SegmentPairs::Segment& t) {
        const SegmentPairs::Segment& corner = s.group == CORNER ? s : t;
        const SegmentPairs::Segment& edge = s.group == CORNER ? t : s;
        const NearestOnSegment nearestPoint = nearestOnSegment(corner.a, edge.a, edge.b);
        double& best = nearest[corner.index];
        if (nearestPoint.distance < best || (nearestPoint.distance == best && edge.index < edgeOf[corner.index]))
        {
            best = nearestPoint.distance;
            edgeOf[corner.index] = edge.index;
            const Ogre::Vector3& a = ring[edge.index];
            const Ogre::Vector3& b = ring[(edge.index + 1) % ring.size()];
            inset[corner.index].y = Ogre::Real(double(a.y) + nearestPoint.along * (double(b.y) - a.y));
        }
        return false;
    });
}
} // namespace

bool mitredInset(const std::vector<Ogre::Real>& distances, const std::vector<Ogre::Vector3>& ring,
                 std::vector<Ogre::Vector3>& inset)
{
    inset.clear();
    thread_local Ring read;
    if (!readRing(distances, ring, read) || leavesNothing(read, ring))
        return false;
    thread_local Paths pieces;
    double reach = 0;
    clipRing(read, reach, pieces);
    // Read back as it is where that gives a simple ring, with its slivers
    // opened away otherwise.
    if (!readLargest(pieces, read, inset) && !readLargest(opened(pieces), read, inset))
    {
        inset.clear();
        return false;
    }
    takeHeights(ring, reach, inset);
    return true;
}
