#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <vector>

/// One outline of a block's lot subdivision: a ring of corners that remembers,
/// for every edge, whether it fronts a road, and that cuts itself along a
/// straight line. Ground positions are x and z; heights are carried along.
///
/// The corners lie side by side in ring order from the head (corner 0), so
/// that a cut reads and writes memory in sequence. A ring is a value: copies
/// and swaps carry its corners, and a ring assigned anew keeps the storage it
/// had, which the lot subdivision relies on to reuse its rings from block to
/// block.
class LotRing
{
public:
    /// A corner; Node() is all zero, as a ring's storage is made cheaply.
    struct Node
    {
        Ogre::Vector3 point;
        /// The edge from this corner to the next lies along a road.
        bool roadFacing;
    };

    /// getLongestEdge's answer when no edge qualifies.
    static constexpr unsigned NO_EDGE = ~0u;

    /// Takes the pieces of a split as they are written, one by one.
    class PieceSink
    {
    public:
        /// Room for the next piece's size corners (size >= 2), written from
        /// its head along the ring before endPiece.
        virtual Node* startPiece(unsigned size) = 0;
        /// The piece started last is written; frontsRoad: some edge of it
        /// fronts a road.
        virtual void endPiece(bool frontsRoad) = 0;

    protected:
        ~PieceSink() = default;
    };

    LotRing() = default;
    /// One corner per point, in order, every edge's flag = roadFacing.
    LotRing(const std::vector<Ogre::Vector3>& points, bool roadFacing);
    /// One corner per point, in order, edge i's flag = flags[i] (false past
    /// the end of flags).
    LotRing(const std::vector<Ogre::Vector3>& points, const std::vector<bool>& flags);

    /// Replaces the corners by points, every edge's flag = roadFacing.
    void assign(const std::vector<Ogre::Vector3>& points, bool roadFacing);
    /// Replaces the corners by cornerCount corners in a row (not the ring's
    /// own), flags and all.
    void assign(const Node* corners, unsigned cornerCount);

    /// Empties the ring; its storage stays when it holds at most keep corners
    /// and is freed otherwise.
    void release(unsigned keep);

    /// Whether some edge fronts a road.
    bool hasRoadFacingEdge() const { return roadFacingEdge; }
    /// The start corner of the longest edge (ground length) whose flag equals
    /// flag, walking from the head and keeping the first of equal edges; its
    /// squared ground length in lengthSquared. NO_EDGE and 0 when no such edge
    /// is longer than 0 (an edge of a non-finite length never wins). Found
    /// once per ring: a piece of a split has it from the pass that wrote it.
    unsigned getLongestEdge(bool flag, Ogre::Real& lengthSquared) const
    {
        lengthSquared = longest[flag ? 1 : 0].lengthSquared;
        return longest[flag ? 1 : 0].node;
    }

    /// The pieces of the ring on either side of the line through a and b (the
    /// line's direction b - a on the ground; |b - a|^2 is taken in 3D).
    ///
    /// Above the line is its right-hand side walking from a to b, with x to
    /// the right and z up. A crossing is an edge whose ends lie on different
    /// sides of the line (a corner on the line counting as below) and that is
    /// not parallel to it. Where such an edge ends on the line, the corner
    /// there is the crossing, unless the corners on the line lie between two
    /// corners above it (the ring only touches the line there: no crossing).
    /// Otherwise a new corner is placed where the edge crosses (its height
    /// interpolated), inheriting the edge's flag. The crossings, ordered by
    /// their position along the line (ties in the order found, edges walked
    /// from the head), are joined in pairs, first with second and so on: each
    /// pair gets two new edges along the line, both fronting no road; every
    /// other edge keeps its flag.
    ///
    /// Each piece runs the same way round as the ring, with a crossing as its
    /// head; the pieces are listed in the order of the sorted crossings they
    /// start from. They are written into pieces[0], pieces[1], ... (pieces
    /// grows when it holds too few rings; the rings past the last piece are
    /// left as they were, so that their storage serves later cuts) and their
    /// number is returned. 0 when the line misses or only touches the ring,
    /// gives an odd number of crossings, or when a crossing's position is not
    /// a number (a non-finite ring or line): pieces is then untouched. The
    /// ring itself is never changed.
    unsigned split(const Ogre::Vector3& a, const Ogre::Vector3& b,
                   std::vector<LotRing>& pieces) const;
    /// The same pieces, in the same order, handed to pieces as they are
    /// written; none when the split returns 0.
    unsigned split(const Ogre::Vector3& a, const Ogre::Vector3& b, PieceSink& pieces) const;

    /// The corners from the head along the ring; getCount() of them.
    const Node* getNodes() const { return nodes.data(); }
    unsigned getCount() const { return count; }
    /// The corners from the head along the ring.
    std::vector<Ogre::Vector3> getPoints() const;
    /// The edges' flags from the head along the ring (flag i for the edge
    /// from corner i to corner i + 1).
    std::vector<bool> getRoadFacing() const;
    /// The points and the flags of cornerCount corners in a row, into points
    /// and flags in place of what they held.
    static void getPoints(const Node* corners, unsigned cornerCount,
                          std::vector<Ogre::Vector3>& points);
    static void getRoadFacing(const Node* corners, unsigned cornerCount, std::vector<bool>& flags);

    friend void swap(LotRing& a, LotRing& b) noexcept;

private:
    /// A crossing of a split.
    struct Crossing;
    /// The sink of split's pieces into a list of rings.
    class PieceRings;

    /// The longest edge of one flag.
    struct Longest
    {
        unsigned node = NO_EDGE;
        Ogre::Real lengthSquared = 0;
    };

    /// The crossings of the line through a and b, in the order found; false
    /// when they cannot cut the ring.
    bool findCrossings(const Ogre::Vector3& a, const Ogre::Vector3& b,
                       std::vector<Crossing>& crossings) const;
    /// Sorts crossings along the line, equal ones staying in their order.
    static void sortCrossings(std::vector<Crossing>& crossings);
    /// Sorts crossings along the line and joins them in pairs; sets each
    /// one's partner and the next one along the ring.
    static void linkCrossings(std::vector<Crossing>& crossings);
    /// Writes the loops of the ring bridged at the linked crossings into
    /// pieces; returns their number.
    unsigned collectPieces(std::vector<Crossing>& crossings, PieceSink& pieces) const;
    /// Writes the ring's corners from corner from up to corner to (not
    /// included, past the last to the head) at out; returns the end of what
    /// it wrote, and in frontsRoad whether one of them fronts a road.
    Node* copyRun(unsigned from, unsigned to, Node* out, bool& frontsRoad) const;
    /// Room for corners corners from the head, the ring's count set to it; the
    /// corners hold what the storage held.
    Node* makeCorners(unsigned corners);
    /// Finds both longest edges and whether some edge fronts a road.
    void findLongest();
    /// The same for the ring's corners as they lie at corners.
    void findLongest(const Node* corners);
    /// longest becomes the edge from node when lengthSquared is greater.
    static void keepLonger(Longest& longest, Ogre::Real lengthSquared, unsigned node);

    /// The corners are the first count nodes; the storage past them is kept
    /// for the ring's next contents.
    std::vector<Node> nodes;
    unsigned count = 0;
    /// By flag: [0] the edges along no road, [1] the road-facing ones.
    Longest longest[2];
    bool roadFacingEdge = false;
};
