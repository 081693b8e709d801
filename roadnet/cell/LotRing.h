#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

/// One outline of a block's lot subdivision: a ring of corners that remembers,
/// for every edge, whether it fronts a road, and that cuts itself along a
/// straight line. Ground positions are x and z; heights are carried along.
///
/// A ring made from points starts a family: the rings cut from it, and those
/// cut from them, are of the same family. The nodes of a family live in one
/// pool that the last ring of the family frees; a node belongs to one ring at
/// a time. Rings are made with new: a split deletes the ring it cuts.
class LotRing
{
public:
    struct Node
    {
        Node* next = nullptr;
        Node* prev = nullptr;
        Ogre::Vector3 point = Ogre::Vector3::ZERO;
        /// Scratch value of split: a crossing's position along the split line,
        /// then a mark of the pieces already collected.
        Ogre::Real d = 0;
        /// The edge from this node to the next lies along a road.
        bool roadFacing = false;
    };

    /// One node per point, in order, every edge's flag = roadFacing; a new
    /// family.
    LotRing(const std::vector<Ogre::Vector3>& points, bool roadFacing);
    /// A ring of family's family over nodeCount of its nodes, already linked,
    /// starting at first; they belong to this ring from now on.
    LotRing(const LotRing& family, Node* first, unsigned nodeCount);
    /// Frees the family's nodes when this is its last ring.
    ~LotRing();

    LotRing(const LotRing&) = delete;
    LotRing& operator=(const LotRing&) = delete;

    /// Drops every node; the ring is empty afterwards (head null, count 0).
    /// The nodes stay in the family's pool until its last ring goes.
    void clear();
    /// Gives the nodes up (they belong to other rings now); the ring is empty
    /// afterwards.
    void release();
    /// Links a new node at p after at, with at's roadFacing flag (the new node
    /// splits at's edge in two); count + 1. Returns the new node.
    Node* insertAfter(Node* at, const Ogre::Vector3& p);

    /// Moves the corners to new nodes of the family's pool that lie side by
    /// side in ring order from head: a ring cut from others has its nodes
    /// scattered through the pool, and walking it later reads memory all
    /// over. Points, flags and order stay; nodes taken from the ring before
    /// are no longer its own.
    void gather();

    /// Whether some edge fronts a road.
    bool hasRoadFacingEdge() const;
    /// The start node of the longest edge (ground length) whose flag equals
    /// flag, walking from head and keeping the first of equal edges; its
    /// squared ground length in lengthSquared. Null and 0 when no such edge is
    /// longer than 0 (an edge of a non-finite length never wins). Kept from
    /// call to call while the ring is unchanged; a piece of a split has it
    /// from the walk that collected it.
    Node* getLongestEdge(bool flag, Ogre::Real& lengthSquared) const;

    /// The pieces of the ring on either side of the line through a and b (the
    /// line's direction b - a on the ground; |b - a|^2 is taken in 3D).
    ///
    /// Above the line is its right-hand side walking from a to b, with x to
    /// the right and z up. A crossing is an edge whose ends lie on different
    /// sides of the line (a corner on the line counting as below) and that is not
    /// parallel to it. Where such an edge ends on the line, the corner there
    /// is the crossing, unless the corners on the line lie between two corners
    /// above it (the ring only touches the line there: no crossing). Otherwise
    /// a new node is placed where the edge crosses (its height interpolated),
    /// inheriting the edge's flag. The crossings, ordered by their position
    /// along the line (ties in the order found, edges walked from head), are
    /// joined in pairs, first with second and so on: each pair gets two new
    /// edges along the line, both fronting no road; every other edge keeps
    /// its flag.
    ///
    /// When the ring is cut, each piece is a new ring running the same way
    /// round, with a crossing as its head, listed in the order of the sorted
    /// crossings it starts from, and this ring is deleted. When the line misses or only touches the ring, or gives an odd
    /// number of crossings, or when a crossing's position is not a number (a
    /// non-finite ring or line), the result is this ring alone, its nodes and
    /// flags unchanged.
    std::vector<LotRing*> split(const Ogre::Vector3& a, const Ogre::Vector3& b);

    /// The order of the crossings of a split: a before b when a.d < b.d.
    static bool compareCrossing(const Node* a, const Node* b);

    Node* getHead() const { return head; }
    unsigned getCount() const { return count; }
    /// The corners from head along the ring.
    std::vector<Ogre::Vector3> getPoints() const;
    /// The same into points, in place of what it held.
    void getPoints(std::vector<Ogre::Vector3>& points) const;
    /// The edges' flags from head along the ring (flag i for the edge from
    /// corner i to corner i + 1).
    std::vector<bool> getRoadFacing() const;
    /// The same into flags, in place of what it held.
    void getRoadFacing(std::vector<bool>& flags) const;

private:
    class NodePool;

    /// A crossing found on the edge from node N to its next M.
    struct Crossing
    {
        /// The crossing node, or N when a new node is to be inserted after it.
        Node* node;
        /// A new node goes after N, at N + share (M - N).
        bool insert;
        Ogre::Real share;
        /// Position along the split line.
        Ogre::Real position;
    };

    /// The crossings of the line through a and b, in the order found.
    void findCrossings(const Ogre::Vector3& a, const Ogre::Vector3& b, std::vector<Crossing>& crossings) const;
    /// Sorts crossings by compareCrossing, equal ones staying in their order.
    static void sortCrossings(std::vector<Node*>& nodes);
    /// Inserts the new crossing nodes; nodes gets every crossing's node, in order.
    void placeCrossings(const std::vector<Crossing>& crossings, std::vector<Node*>& nodes);
    void bridge(Node* a, Node* b);
    std::vector<LotRing*> collectPieces(const std::vector<Node*>& crossings);

    /// The longest edge of one flag, once known.
    struct Longest
    {
        Node* node = nullptr;
        Ogre::Real lengthSquared = 0;
        bool known = false;
    };

    /// Takes a node's edge into the longest edges being found, walking from head.
    static void consider(Node* node, Longest (&longest)[2]);
    /// The ring changed: its longest edges are to be found again.
    void forgetLongest();

    std::shared_ptr<NodePool> pool;
    Node* head = nullptr;
    unsigned count = 0;
    /// By flag: [0] the edges along no road, [1] the road-facing ones.
    mutable Longest longest[2];
};
