/*
 * Runs a polygon inset as a ring of moving vertices: the constructors give each corner a straight
 * path to its inset target, and shrink alternates findCollision and collapse until no path meets
 * its neighbour's. Each collapse advances every vertex by the same share, merges a colliding pair
 * at their meeting point and recomputes that vertex's target from the distances left, so each
 * round removes one vertex. The done flags carry over between rounds and are cleared only around a
 * merge.
 */
#include "roadnet/geometry/SLAV.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/PolygonInset.h"
#include "roadnet/geometry/WorkMeter.h"

#include <cmath>

SLAV::SLAV(Ogre::Real distance, const std::vector<Ogre::Vector3>& polygon)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Ogre::Vector3& prev = polygon[(i + n - 1) % n];
        const Ogre::Vector3& next = polygon[(i + 1) % n];
        appendPoint(polygon[i], insetVertexTarget(prev, polygon[i], next, distance), distance);
    }
}

SLAV::SLAV(const std::vector<Ogre::Real>& distances, const std::vector<Ogre::Vector3>& polygon)
{
    const size_t n = polygon.size();
    if (distances.size() != n)
        return;
    for (size_t i = 0; i < n; ++i)
    {
        // distances[before] is the edge into corner i and distances[i] is the edge out of it, the
        // one the vertex keeps.
        const size_t before = (i + n - 1) % n;
        const Ogre::Vector2 target = insetVertexTarget(polygon[before], polygon[i], polygon[(i + 1) % n],
                                                       distances[before], distances[i]);
        appendPoint(polygon[i], target, distances[i]);
    }
}

SLAV::~SLAV()
{
    // remove moves head on, so this empties the ring.
    while (head)
        remove(head);
}

void SLAV::append(Vertex* vertex)
{
    if (!head)
    {
        vertex->prev = vertex->next = vertex;
        head = vertex;
    }
    else
    {
        Vertex* last = head->prev;
        vertex->prev = last;
        vertex->next = head;
        last->next = vertex;
        head->prev = vertex;
    }
    ++count;
}

void SLAV::remove(Vertex* vertex)
{
    if (vertex->next == vertex)
    {
        head = nullptr;
    }
    else
    {
        vertex->prev->next = vertex->next;
        vertex->next->prev = vertex->prev;
        if (head == vertex)
            head = vertex->next;
    }
    delete vertex;
    --count;
}

bool SLAV::shrink(std::vector<Ogre::Vector3>& out, WorkMeter* meter)
{
    if (count < 3)
        return false;
    // Each successful collapse removes a vertex and collapse fails once fewer than 3 remain, so
    // the loop ends within count − 2 rounds.
    for (;;)
    {
        if (meter && !meter->take(count))
            return false;
        const Collision collision = findCollision();
        if (!collision.vertex)
            return emit(out);
        if (!collapse(collision))
            return false;
    }
}

SLAV::Collision SLAV::findCollision()
{
    Collision first;
    Vertex* v = head;
    for (unsigned k = 0; k < count; ++k, v = v->next)
    {
        if (v->done)
            continue;
        const Vertex* n = v->next;
        const Ogre::Vector2 p = toGround(v->position);
        const Ogre::Vector2 q = toGround(n->position);
        const Ogre::Vector2 d = v->target - p;
        const Ogre::Vector2 e = n->target - q;
        const Ogre::Real denominator = perpDot(d, e);
        if (denominator == 0)
        {
            v->done = true;
            continue;
        }
        // t is the share of v's path, from where both vertices stand now, at which it crosses the
        // line of n's path; outside [0, 1] the crossing lies behind or beyond the path.
        const Ogre::Real t = perpDot(q - p, e) / denominator;
        if (t < 0 || t > 1)
            v->done = true;
        else if (t < first.share)
            first = Collision{v, t, p + t * d};
    }
    return first;
}

bool SLAV::collapse(const Collision& collision)
{
    if (!collision.vertex)
        return false;
    // Taken before remove, which deletes the colliding vertex.
    Vertex* merged = collision.vertex->next;
    remove(collision.vertex);
    if (count < 3)
        return false;

    const Ogre::Real share = collision.share;
    Vertex* v = head;
    for (unsigned k = 0; k < count; ++k, v = v->next)
    {
        v->position.x += share * (v->target.x - v->position.x);
        v->position.z += share * (v->target.y - v->position.z);
        v->distance *= 1 - share;
    }

    // The meeting point was computed before the advance, on the removed vertex's path; merged
    // keeps its own y.
    merged->position.x = collision.point.x;
    merged->position.z = collision.point.y;
    // merged->prev is now the removed vertex's former neighbour, and its distance stands for the
    // edge that now runs into merged.
    merged->target = insetVertexTarget(merged->prev->position, merged->position, merged->next->position,
                                       merged->prev->distance, merged->distance);
    // Both paths have a new neighbour, so meetings ruled out before may now happen.
    merged->done = false;
    merged->prev->done = false;
    return true;
}

void SLAV::appendPoint(const Ogre::Vector3& point, const Ogre::Vector2& target, Ogre::Real distance)
{
    Vertex* vertex = new Vertex;
    vertex->position = point;
    vertex->target = target;
    vertex->distance = distance;
    append(vertex);
}

bool SLAV::emit(std::vector<Ogre::Vector3>& out) const
{
    // Written straight into out, and taken back again at a point that is
    // not finite.
    const std::size_t held = out.size();
    out.reserve(held + count);
    const Vertex* v = head;
    for (unsigned k = 0; k < count; ++k, v = v->next)
    {
        const Ogre::Vector3 point(v->target.x, v->position.y, v->target.y);
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        {
            out.resize(held);
            return false;
        }
        out.push_back(point);
    }
    return true;
}
