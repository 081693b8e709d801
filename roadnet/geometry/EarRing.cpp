#include "roadnet/geometry/EarRing.h"

#include "roadnet/geometry/Float4.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <xmmintrin.h>

namespace
{
using Ogre::Real;
using Ogre::Vector3;

/// Rings of fewer corners are searched corner by corner.
const size_t minTreeCorners = 64;
/// Corners in one leaf of the tree.
const std::uint32_t leafCorners = 16;
/// Differences of coordinates up to this size, and their products, cannot
/// overflow in single precision.
const Real largestCoordinate = 1e18f;

bool isUsable(const Vector3& p)
{
    return std::fabs(p.x) <= largestCoordinate && std::fabs(p.z) <= largestCoordinate;
}
} // namespace

/// The triangle a, b, c of an ear test, its edges bc, ca and ab in three
/// lanes (the fourth holds a zero edge, on which every point lies).
struct EarRing::Triangle
{
    Triangle(const Vector3& a, const Vector3& b, const Vector3& c, size_t u, size_t v, size_t w)
        : fromX{b.x, c.x, a.x, 0}, fromZ{b.z, c.z, a.z, 0}, dx(Float4{c.x, a.x, b.x, 0} - fromX),
          dz(Float4{c.z, a.z, b.z, 0} - fromZ), leftmostX(dz >= 0), uppermostZ(dx >= 0), u(u), v(v), w(w)
    {
        turn = sides(Float4{c.x, c.x, c.x, c.x}, Float4{c.z, c.z, c.z, c.z})[2];
    }

    /// Twice the signed areas of the ground triangles edge start, edge end,
    /// (x, z) for each edge: positive when the point lies to the left of the
    /// edge (x to the right, z up).
    Float4 sides(Float4 x, Float4 z) const { return (z - fromZ) * dx - (x - fromX) * dz; }

    /// True when (x, z) lies inside the counter-clockwise triangle or on its border.
    bool holds(Real x, Real z) const { return allLeft(sides(Float4{x, x, x, x}, Float4{z, z, z, z})); }
    bool holds(const Vector3& p) const { return holds(p.x, p.z); }

    /// False when no point of the box can lie inside: for some edge even
    /// the box's corner furthest to its left (where its side value is
    /// largest) lies to its right.
    bool mayHold(Real minX, Real minZ, Real maxX, Real maxZ) const
    {
        const Float4 x = leftmostX ? Float4{minX, minX, minX, minX} : Float4{maxX, maxX, maxX, maxX};
        const Float4 z = uppermostZ ? Float4{maxZ, maxZ, maxZ, maxZ} : Float4{minZ, minZ, minZ, minZ};
        return allLeft(sides(x, z));
    }

    static bool allLeft(Float4 sides)
    {
        // The signs of the lanes' masks, one bit a lane.
        return (_mm_movemask_ps(__m128(sides >= 0)) & 7) == 7;
    }

    /// Finds reach from the box of the ring's corners (the tree's root).
    void findReach(const Node& root);

    Float4 fromX, fromZ, dx, dz;
    /// A box (least x, least z, greatest x, greatest z) outside which no
    /// corner of the ring passes holds(): every box without the triangle's
    /// reach holds none. Unbounded until found.
    double reach[4] = {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
    /// The edges whose corner furthest to the left of a box has the box's
    /// least x (else its greatest), and its greatest z (else its least).
    Mask4 leftmostX, uppermostZ;
    /// Twice the signed area of the triangle.
    Real turn;
    size_t u, v, w;
};

void EarRing::Triangle::findReach(const Node& root)
{
    // Computed in single precision, an edge's side value (z - fromZ) dx -
    // (x - fromX) dz differs from its exact value by at most about two
    // units of rounding of |z - fromZ| |dx| + |x - fromX| |dz| (the sign of
    // the last difference is exact). So a corner that passes holds() lies
    // in the triangle of the three edge lines each moved out by four units
    // of that bound over the ring's box, plus room for underflow; its
    // corners are found in double precision, where the edges' products are
    // exact, with a margin for the rest of the rounding.
    const double unit = std::numeric_limits<float>::epsilon() / 2;
    double a[3], b[3], k[3];
    for (int e = 0; e < 3; ++e)
    {
        const double mx = std::max(std::fabs(double(root.maxX) - fromX[e]), std::fabs(double(root.minX) - fromX[e]));
        const double mz = std::max(std::fabs(double(root.maxZ) - fromZ[e]), std::fabs(double(root.minZ) - fromZ[e]));
        const double slack = 4 * unit * (mz * std::fabs(dx[e]) + mx * std::fabs(dz[e])) * (1 + 1e-9) + 1e-37;
        // The line a x + b z = k with the side value -slack.
        a[e] = -double(dz[e]);
        b[e] = double(dx[e]);
        k[e] = double(dx[e]) * fromZ[e] - double(dz[e]) * fromX[e] - slack;
    }
    double corner[3][2];
    double largest = 0;
    for (int e = 0; e < 3; ++e)
    {
        const int f = (e + 1) % 3;
        // Lines meeting at an angle whose sine is under 1e-6 leave the reach unbounded.
        const double det = a[e] * b[f] - b[e] * a[f];
        if (!(det * det >= 1e-12 * (a[e] * a[e] + b[e] * b[e]) * (a[f] * a[f] + b[f] * b[f])) || !(det > 0))
            return;
        corner[e][0] = (k[e] * b[f] - b[e] * k[f]) / det;
        corner[e][1] = (a[e] * k[f] - k[e] * a[f]) / det;
        largest = std::max({largest, std::fabs(corner[e][0]), std::fabs(corner[e][1])});
    }
    const double margin = 1e-9 * largest + 1e-30;
    reach[0] = std::min({corner[0][0], corner[1][0], corner[2][0]}) - margin;
    reach[1] = std::min({corner[0][1], corner[1][1], corner[2][1]}) - margin;
    reach[2] = std::max({corner[0][0], corner[1][0], corner[2][0]}) + margin;
    reach[3] = std::max({corner[0][1], corner[1][1], corner[2][1]}) + margin;
}

void EarRing::assign(const std::vector<Vector3>& points, bool reversed)
{
    polygon = &points;
    count = points.size();
    work = count;
    corners.resize(count);
    tree.clear();
    entries.clear();
    entryOf.clear();
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k)
    {
        corners[k].index = std::uint32_t(reversed ? n - 1 - k : k);
        corners[k].prev = std::uint32_t(k == 0 ? n - 1 : k - 1);
        corners[k].next = std::uint32_t(k + 1 == n ? 0 : k + 1);
        corners[k].removed = false;
    }
    if (treeWorthwhile(points))
        buildTree(0);
}

bool EarRing::treeWorthwhile(const std::vector<Vector3>& polygon)
{
    return polygon.size() >= minTreeCorners && std::all_of(polygon.begin(), polygon.end(), isUsable);
}

void EarRing::buildTree(size_t start)
{
    tree.clear();
    entries.clear();
    treeCorners = count;
    if (count < minTreeCorners)
        return;
    work += count;
    size_t k = start;
    do
    {
        entries.push_back(Entry{point(k).x, point(k).z, std::uint32_t(k), false});
        k = next(k);
    } while (k != start);
    tree.reserve(2 * (count / leafCorners + 1));
    build(0, std::uint32_t(count));
    entryOf.resize(corners.size());
    for (size_t i = 0; i < count; ++i)
        entryOf[entries[i].corner] = std::uint32_t(i);
}

std::uint32_t EarRing::build(std::uint32_t begin, std::uint32_t end)
{
    Node node{entries[begin].x, entries[begin].z, entries[begin].x, entries[begin].z, begin, end, 0, 0, end - begin};
    for (std::uint32_t i = begin; i < end; ++i)
    {
        const Entry& p = entries[i];
        node.minX = std::min(node.minX, p.x);
        node.minZ = std::min(node.minZ, p.z);
        node.maxX = std::max(node.maxX, p.x);
        node.maxZ = std::max(node.maxZ, p.z);
    }
    const std::uint32_t index = std::uint32_t(tree.size());
    tree.push_back(node);
    if (end - begin <= leafCorners)
        return index;

    // Halves at the median of the box's longer side.
    const bool alongX = node.maxX - node.minX >= node.maxZ - node.minZ;
    const std::uint32_t middle = begin + (end - begin) / 2;
    const auto first = entries.begin() + begin;
    if (alongX)
        std::nth_element(first, entries.begin() + middle, entries.begin() + end,
                         [](const Entry& p, const Entry& q) { return p.x < q.x; });
    else
        std::nth_element(first, entries.begin() + middle, entries.begin() + end,
                         [](const Entry& p, const Entry& q) { return p.z < q.z; });
    const std::uint32_t left = build(begin, middle);
    const std::uint32_t right = build(middle, end);
    tree[index].left = left;
    tree[index].right = right;
    return index;
}

void EarRing::remove(size_t corner)
{
    Corner& gone = corners[corner];
    corners[gone.prev].next = gone.next;
    corners[gone.next].prev = gone.prev;
    gone.removed = true;
    --count;
    if (tree.empty())
        return;
    // Boxes drawn round the corners left prune more than boxes round all
    // those there were.
    if (count < treeCorners / 2)
    {
        buildTree(gone.next);
        return;
    }
    const std::uint32_t entry = entryOf[corner];
    entries[entry].removed = true;
    for (std::uint32_t node = 0;;)
    {
        --tree[node].alive;
        if (tree[node].left == 0)
            return;
        node = entry < tree[tree[node].left].end ? tree[node].left : tree[node].right;
    }
}

bool EarRing::isEar(size_t u, size_t v, size_t w) const
{
    ++work;
    Triangle t(point(u), point(v), point(w), u, v, w);
    if (!(t.turn >= Real(1e-10)))
        return false;
    if (tree.empty())
        return !anyInsideRing(t);
    t.findReach(tree[0]);
    return !anyInsideTree(0, t);
}

bool EarRing::isEar(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3* const* others,
                    size_t count)
{
    const Triangle t(a, b, c, 0, 0, 0);
    if (!(t.turn >= Real(1e-10)))
        return false;
    return std::none_of(others, others + count, [&t](const Vector3* p) { return t.holds(*p); });
}

bool EarRing::anyInsideRing(const Triangle& t) const
{
    // The corners other than u, v and w: from the one after w round to u.
    for (size_t k = next(t.w); k != t.u; k = next(k))
    {
        ++work;
        if (t.holds(point(k)))
            return true;
    }
    return false;
}

bool EarRing::anyInsideTree(std::uint32_t index, const Triangle& t) const
{
    const Node& node = tree[index];
    ++work;
    if (node.alive == 0)
        return false;
    if (node.maxX < t.reach[0] || node.maxZ < t.reach[1] || node.minX > t.reach[2] || node.minZ > t.reach[3] ||
        !t.mayHold(node.minX, node.minZ, node.maxX, node.maxZ))
        return false;
    if (node.left != 0)
        return anyInsideTree(node.left, t) || anyInsideTree(node.right, t);
    work += node.end - node.begin;
    for (std::uint32_t i = node.begin; i < node.end; ++i)
    {
        const Entry& entry = entries[i];
        const size_t k = entry.corner;
        if (!entry.removed && t.holds(entry.x, entry.z) && k != t.u && k != t.v && k != t.w)
            return true;
    }
    return false;
}
