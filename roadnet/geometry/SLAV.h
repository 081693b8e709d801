#pragma once

#include "roadnet/memory/PooledObject.h"

#include <OgreVector.h>

#include <vector>

class WorkMeter;

/// The shrinking list of active vertices of a polygon inset: a circular
/// doubly linked ring of vertices, each moving on a straight path from its
/// position to its target. Shrinking advances all vertices to the first
/// place where a vertex's path meets its neighbour's, merges the two there
/// and goes on until every path runs its full length. The ring owns its
/// vertices.
class SLAV
{
public:
    /// Blocks are inset by the hundred thousand in a large cell: their
    /// vertices come from a pool.
    struct Vertex : PooledObject<Vertex>
    {
        /// Current position; the inset never changes y.
        Ogre::Vector3 position;
        /// Ground point (x, z) where the vertex ends when the inset is complete.
        Ogre::Vector2 target;
        /// Inset distance of the edge from this vertex to the next.
        Ogre::Real distance = 0;
        Vertex* prev = nullptr;
        Vertex* next = nullptr;
        /// This vertex's path can no longer meet its neighbour's.
        bool done = false;
    };

    /// An empty ring; vertices are added with append.
    SLAV() = default;
    /// The ring of the polygon inset by one distance.
    SLAV(Ogre::Real distance, const std::vector<Ogre::Vector3>& polygon);
    /// The ring of the polygon inset by one distance per edge
    /// (distances[k] for the edge from point k to point k + 1). Stays empty
    /// when the two lists differ in length.
    SLAV(const std::vector<Ogre::Real>& distances, const std::vector<Ogre::Vector3>& polygon);
    virtual ~SLAV();

    SLAV(const SLAV&) = delete;
    SLAV& operator=(const SLAV&) = delete;

    /// Links the vertex in at the end of the ring (before head) and takes
    /// ownership of it; the first vertex becomes head.
    void append(Vertex* vertex);
    /// Unlinks and deletes the vertex; head moves on when it was head.
    void remove(Vertex* vertex);

    /// Where a vertex's path first meets the line of its next vertex's path.
    struct Collision
    {
        /// The vertex whose path meets first; null when none meets before
        /// the end of the paths.
        Vertex* vertex = nullptr;
        /// Share of the paths run when they meet (below 1 when vertex is set).
        Ogre::Real share = 1;
        /// Ground point (x, z) of the meeting.
        Ogre::Vector2 point = Ogre::Vector2::ZERO;
    };

    /// Runs the inset and appends the final points (target x, position y,
    /// target z) from head along the ring to out (out is not emptied).
    /// False when the ring has or collapses to fewer than 3 vertices, or
    /// when a final point is not finite; nothing is appended then.
    /// Each round (a scan for the next collision, then its collapse) steps
    /// every vertex of the ring: with a meter, the round takes that many
    /// units of it first, and the shrink fails (false, nothing appended) as
    /// soon as the meter refuses. A ring of n vertices whose every vertex
    /// collides takes about n^2 / 2 of them.
    bool shrink(std::vector<Ogre::Vector3>& out, WorkMeter* meter = nullptr);

    /// One step of the shrink: scans the vertices that are not done from
    /// head along the ring for the first collision (the first of equal
    /// shares wins); a vertex whose path can no longer meet its neighbour's
    /// is marked done on the way.
    Collision findCollision();
    /// The other step of the shrink: removes the colliding vertex; unless
    /// fewer than 3 vertices are left (false), moves every vertex the share
    /// of the way to its target and sets the vertex after the removed one
    /// at the meeting point with a new target, it and its previous vertex
    /// not done. False as well for a collision without a vertex.
    bool collapse(const Collision& collision);

    Vertex* getHead() const { return head; }
    unsigned getCount() const { return count; }

private:
    /// Appends a new vertex at point heading for target.
    void appendPoint(const Ogre::Vector3& point, const Ogre::Vector2& target, Ogre::Real distance);
    /// Appends the final points; false (nothing appended) when one is not finite.
    bool emit(std::vector<Ogre::Vector3>& out) const;

    Vertex* head = nullptr;
    unsigned count = 0;
};
