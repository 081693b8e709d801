#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstdint>
#include <vector>

/// The corners of a polygon that ear clipping has not cut off yet: a ring
/// that loses one corner per clipped ear, and answers whether a corner is an
/// ear. Ground positions are x and z.
///
/// A corner is named by its place in the order the ring was made with (0 to
/// n - 1); the ring keeps that cyclic order as corners leave it.
///
/// isEar gives exactly the result of testing every other corner of the ring
/// against the triangle in single precision. A large ring of finite points
/// keeps its corners in a tree of boxes as well, and skips every box in
/// which no point can pass the three edge tests: each test, computed in
/// single precision, grows and shrinks steadily with x and with z (rounding
/// keeps the order of values), so its largest value over a box is its value
/// at one of the box's corners, and a box whose corner fails a test holds no
/// point that passes it. It skips as well every box that misses the
/// triangle's reach: the triangle of its edge lines, each moved out by the
/// largest rounding error its test can make over the ring's box, which
/// holds every corner that passes all three tests (no reach is used for a
/// triangle with an angle whose sine is under 1e-6). The tree is made again
/// round the corners left whenever half of its corners have left (and
/// dropped below 64 corners). The answer is the same; only the work differs.
class EarRing
{
public:
    /// An empty ring.
    EarRing() = default;
    /// The ring of the polygon's points in their order (corner k is point k),
    /// or in reverse order (corner k is point n - 1 - k), in place of what the
    /// ring held (its lists are kept for reuse). The polygon must stay alive
    /// and unchanged while the ring is used.
    void assign(const std::vector<Ogre::Vector3>& polygon, bool reversed);

    /// Number of corners left.
    size_t size() const { return count; }
    /// The corner after corner in the ring.
    size_t next(size_t corner) const { return corners[corner].next; }
    /// The polygon index of corner.
    size_t pointIndex(size_t corner) const { return corners[corner].index; }
    /// Takes corner out of the ring.
    void remove(size_t corner);

    /// Whether the corner (u, v, w), three corners in a row, can be clipped:
    /// it turns left (twice its area at least 1e-10) and no other corner of
    /// the ring lies inside its triangle or on its border.
    bool isEar(size_t u, size_t v, size_t w) const;

    /// The work done since the ring was assigned: one unit for each corner
    /// the ring was made of and each corner its tree was made of (again
    /// whenever the tree is made again), for each ear test, and for each
    /// corner or box an ear test looked at.
    size_t getWork() const { return work; }

    /// The same test for corners kept elsewhere: whether the corner (a, b, c)
    /// turns left (twice its area at least 1e-10) with none of the count
    /// points at others inside its triangle or on its border.
    static bool isEar(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c,
                      const Ogre::Vector3* const* others, size_t count);

private:
    struct Corner
    {
        std::uint32_t index;
        std::uint32_t prev;
        std::uint32_t next;
        bool removed;
    };
    /// A corner as a tree leaf holds it: its ground position, and whether
    /// it has left the ring, at hand for the leaf's scan.
    struct Entry
    {
        float x, z;
        std::uint32_t corner;
        bool removed;
    };
    /// A node of the tree: the box of its entries and how many of them are
    /// still in the ring. A leaf has no children (left == 0).
    struct Node
    {
        float minX, minZ, maxX, maxZ;
        std::uint32_t begin, end;
        std::uint32_t left, right;
        std::uint32_t alive;
    };
    /// The triangle of an ear test and the corners it leaves out.
    struct Triangle;

    static bool treeWorthwhile(const std::vector<Ogre::Vector3>& polygon);
    /// Makes the tree of the corners in the ring, listed from start round
    /// the ring; no tree when fewer than 64 corners are left.
    void buildTree(size_t start);
    std::uint32_t build(std::uint32_t begin, std::uint32_t end);
    const Ogre::Vector3& point(size_t corner) const { return (*polygon)[corners[corner].index]; }
    bool anyInsideRing(const Triangle& t) const;
    bool anyInsideTree(std::uint32_t node, const Triangle& t) const;

    const std::vector<Ogre::Vector3>* polygon = nullptr;
    std::vector<Corner> corners;
    size_t count = 0;
    /// Empty when the ring is small, or holds a point that is not finite or
    /// so large that the tests could overflow.
    std::vector<Node> tree;
    /// The corners in the ring when the tree was made.
    size_t treeCorners = 0;
    std::vector<Entry> entries;
    /// Where each corner is among entries.
    std::vector<std::uint32_t> entryOf;
    /// getWork(): counted by the tests as well, which change nothing else.
    mutable size_t work = 0;
};
