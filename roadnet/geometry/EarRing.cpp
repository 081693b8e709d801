#include "roadnet/geometry/EarRing.h"

#include <algorithm>
#include <cmath>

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

/// One edge of a triangle, from `from` to `to`, and which side of it a
/// ground point lies on.
class TriangleEdge
{
public:
    TriangleEdge(const Vector3& from, const Vector3& to)
        : fromX(from.x), fromZ(from.z), dx(to.x - from.x), dz(to.z - from.z)
    {
    }

    /// Twice the signed area of the ground triangle from, to, (x, z):
    /// positive when the point lies to the left of the edge (x to the right,
    /// z up).
    Real side(Real x, Real z) const { return (z - fromZ) * dx - (x - fromX) * dz; }
    Real side(const Vector3& p) const { return side(p.x, p.z); }

    /// The largest side value of a point of the box: its value at the box's
    /// corner furthest to the left of the edge.
    Real largestSide(Real minX, Real minZ, Real maxX, Real maxZ) const
    {
        return side(dz >= 0 ? minX : maxX, dx >= 0 ? maxZ : minZ);
    }

private:
    Real fromX, fromZ, dx, dz;
};

bool isUsable(const Vector3& p)
{
    return std::fabs(p.x) <= largestCoordinate && std::fabs(p.z) <= largestCoordinate;
}
} // namespace

struct EarRing::Triangle
{
    Triangle(const Vector3& a, const Vector3& b, const Vector3& c, size_t u, size_t v, size_t w)
        : turn(TriangleEdge(a, b).side(c)), bc(b, c), ca(c, a), ab(a, b), u(u), v(v), w(w)
    {
    }

    /// True when p lies inside the counter-clockwise triangle or on its border.
    bool holds(Real x, Real z) const { return bc.side(x, z) >= 0 && ca.side(x, z) >= 0 && ab.side(x, z) >= 0; }
    bool holds(const Vector3& p) const { return holds(p.x, p.z); }

    /// Twice the signed area of the triangle.
    Real turn;
    TriangleEdge bc, ca, ab;
    size_t u, v, w;
};

void EarRing::assign(const std::vector<Vector3>& points, bool reversed)
{
    polygon = &points;
    count = points.size();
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
    std::nth_element(entries.begin() + begin, entries.begin() + middle, entries.begin() + end,
                     [alongX](const Entry& p, const Entry& q) {
                         return alongX ? p.x < q.x : p.z < q.z;
                     });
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
    const Triangle t(point(u), point(v), point(w), u, v, w);
    if (!(t.turn >= Real(1e-10)))
        return false;
    return tree.empty() ? !anyInsideRing(t) : !anyInsideTree(0, t);
}

bool EarRing::anyInsideRing(const Triangle& t) const
{
    // The corners other than u, v and w: from the one after w round to u.
    for (size_t k = next(t.w); k != t.u; k = next(k))
    {
        if (t.holds(point(k)))
            return true;
    }
    return false;
}

bool EarRing::anyInsideTree(std::uint32_t index, const Triangle& t) const
{
    const Node& node = tree[index];
    if (node.alive == 0)
        return false;
    const bool mayHold = t.bc.largestSide(node.minX, node.minZ, node.maxX, node.maxZ) >= 0 &&
                         t.ca.largestSide(node.minX, node.minZ, node.maxX, node.maxZ) >= 0 &&
                         t.ab.largestSide(node.minX, node.minZ, node.maxX, node.maxZ) >= 0;
    if (!mayHold)
        return false;
    if (node.left != 0)
        return anyInsideTree(node.left, t) || anyInsideTree(node.right, t);
    for (std::uint32_t i = node.begin; i < node.end; ++i)
    {
        const Entry& entry = entries[i];
        const size_t k = entry.corner;
        if (!entry.removed && t.holds(entry.x, entry.z) && k != t.u && k != t.v && k != t.w)
            return true;
    }
    return false;
}
