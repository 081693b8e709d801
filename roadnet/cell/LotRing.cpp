#include "roadnet/cell/LotRing.h"

#include <algorithm>
#include <cmath>

namespace
{
/// The ground vector (x, z) from p to q.
Ogre::Vector2 groundStep(const Ogre::Vector3& p, const Ogre::Vector3& q)
{
    return Ogre::Vector2(q.x - p.x, q.z - p.z);
}
/// Below this many crossings a cut sorts them by insertion.
const size_t fewCrossings = 32;
} // namespace

/// The nodes of one family of rings, made in blocks: nodes made one after
/// the other lie side by side, and none is freed before the pool.
class LotRing::NodePool
{
public:
    /// A new node with the default values.
    Node* make()
    {
        if (blocks.empty() || used == blockSize)
        {
            blocks.push_back(std::make_unique<Node[]>(blockSize));
            used = 0;
        }
        return &blocks.back()[used++];
    }

private:
    static constexpr size_t blockSize = 256;
    std::vector<std::unique_ptr<Node[]>> blocks;
    size_t used = 0;
};

LotRing::LotRing(const std::vector<Ogre::Vector3>& points, bool roadFacing)
    : pool(std::make_shared<NodePool>())
{
    for (const Ogre::Vector3& point : points)
    {
        Node* node = pool->make();
        node->point = point;
        node->roadFacing = roadFacing;
        if (head)
        {
            node->prev = head->prev;
            node->next = head;
            head->prev->next = node;
            head->prev = node;
        }
        else
        {
            node->prev = node->next = node;
            head = node;
        }
        ++count;
    }
}

LotRing::LotRing(const LotRing& family, Node* first, unsigned nodeCount)
    : pool(family.pool), head(first), count(nodeCount)
{
}

LotRing::~LotRing() = default;

void LotRing::clear()
{
    release();
}

void LotRing::release()
{
    head = nullptr;
    count = 0;
    forgetLongest();
}

void LotRing::forgetLongest()
{
    longest[0].known = false;
    longest[1].known = false;
}

void LotRing::consider(Node* node, Longest (&found)[2])
{
    Longest& entry = found[node->roadFacing ? 1 : 0];
    const Ogre::Real length2 = groundStep(node->point, node->next->point).squaredLength();
    if (length2 > entry.lengthSquared)
    {
        entry.node = node;
        entry.lengthSquared = length2;
    }
}

LotRing::Node* LotRing::insertAfter(Node* at, const Ogre::Vector3& p)
{
    Node* node = pool->make();
    node->point = p;
    node->roadFacing = at->roadFacing;
    node->prev = at;
    node->next = at->next;
    at->next->prev = node;
    at->next = node;
    ++count;
    forgetLongest();
    return node;
}

void LotRing::gather()
{
    Node* first = nullptr;
    Node* last = nullptr;
    const Node* node = head;
    for (unsigned i = 0; i < count; ++i, node = node->next)
    {
        Node* copy = pool->make();
        copy->point = node->point;
        copy->d = node->d;
        copy->roadFacing = node->roadFacing;
        copy->prev = last;
        if (last)
            last->next = copy;
        else
            first = copy;
        last = copy;
    }
    if (!first)
        return;
    last->next = first;
    first->prev = last;
    head = first;
    forgetLongest();
}

bool LotRing::hasRoadFacingEdge() const
{
    const Node* node = head;
    for (unsigned i = 0; i < count; ++i, node = node->next)
    {
        if (node->roadFacing)
            return true;
    }
    return false;
}

LotRing::Node* LotRing::getLongestEdge(bool flag, Ogre::Real& lengthSquared) const
{
    if (!longest[flag ? 1 : 0].known)
    {
        Longest found[2];
        Node* node = head;
        for (unsigned i = 0; i < count; ++i, node = node->next)
            consider(node, found);
        found[0].known = found[1].known = true;
        longest[0] = found[0];
        longest[1] = found[1];
    }
    lengthSquared = longest[flag ? 1 : 0].lengthSquared;
    return longest[flag ? 1 : 0].node;
}

bool LotRing::compareCrossing(const Node* a, const Node* b)
{
    return a->d < b->d;
}

void LotRing::sortCrossings(std::vector<Node*>& nodes)
{
    if (nodes.size() >= fewCrossings)
    {
        std::stable_sort(nodes.begin(), nodes.end(), compareCrossing);
        return;
    }
    // Most cuts meet two edges: an insertion sort, stable as well, spares
    // stable_sort its buffer.
    for (size_t i = 1; i < nodes.size(); ++i)
        for (size_t k = i; k > 0 && compareCrossing(nodes[k], nodes[k - 1]); --k)
            std::swap(nodes[k], nodes[k - 1]);
}

std::vector<Ogre::Vector3> LotRing::getPoints() const
{
    std::vector<Ogre::Vector3> points;
    getPoints(points);
    return points;
}

void LotRing::getPoints(std::vector<Ogre::Vector3>& points) const
{
    points.clear();
    points.reserve(count);
    const Node* node = head;
    for (unsigned i = 0; i < count; ++i, node = node->next)
        points.push_back(node->point);
}

std::vector<bool> LotRing::getRoadFacing() const
{
    std::vector<bool> flags;
    getRoadFacing(flags);
    return flags;
}

void LotRing::getRoadFacing(std::vector<bool>& flags) const
{
    flags.clear();
    flags.reserve(count);
    const Node* node = head;
    for (unsigned i = 0; i < count; ++i, node = node->next)
        flags.push_back(node->roadFacing);
}

std::vector<LotRing*> LotRing::split(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    // Kept from cut to cut: a block makes thousands of them.
    thread_local std::vector<Crossing> crossings;
    thread_local std::vector<Node*> nodes;
    findCrossings(a, b, crossings);
    const bool unordered = std::any_of(crossings.begin(), crossings.end(),
                                       [](const Crossing& c) { return std::isnan(c.position); });
    if (crossings.empty() || crossings.size() % 2 != 0 || unordered)
        return {this};

    placeCrossings(crossings, nodes);
    sortCrossings(nodes);
    Node* node = head;
    for (unsigned i = 0; i < count; ++i, node = node->next)
        node->d = 0;
    for (size_t i = 0; i + 1 < nodes.size(); i += 2)
        bridge(nodes[i], nodes[i + 1]);

    std::vector<LotRing*> pieces = collectPieces(nodes);
    release();
    delete this;
    return pieces;
}

void LotRing::findCrossings(const Ogre::Vector3& a, const Ogre::Vector3& b,
                            std::vector<Crossing>& crossings) const
{
    const Ogre::Vector3 line = b - a;
    const Ogre::Real lengthSquared = line.squaredLength();

    // The signed distances stay in a list of their own: the nodes' scratch
    // values are overwritten by the crossings' positions as they are found.
    thread_local std::vector<Ogre::Real> side;
    side.clear();
    const Node* node = head;
    for (unsigned i = 0; i < count; ++i, node = node->next)
        side.push_back(((node->point.x - a.x) * line.z - (node->point.z - a.z) * line.x) /
                       lengthSquared);

    // The side of the first corner off the line met from corner i walking by
    // step (1 forward, count - 1 backward); 0 when every corner is on it.
    auto sideBeyondLine = [&](unsigned i, unsigned step) {
        for (unsigned k = 0; k < count && side[i] == 0; ++k)
            i = (i + step) % count;
        return side[i];
    };

    crossings.clear();
    Node* from = head;
    for (unsigned i = 0; i < count; ++i, from = from->next)
    {
        // The edge from node i to node j is crossed when its ends lie on
        // different sides (a corner on the line counting with the side below)
        // and it is not parallel to the line.
        const unsigned j = (i + 1) % count;
        if ((side[i] > 0) == (side[j] > 0))
            continue;
        Node* to = from->next;
        const Ogre::Vector2 e = groundStep(from->point, to->point);
        const Ogre::Real det = line.x * e.y - line.z * e.x;
        if (det == 0)
            continue;
        const Ogre::Real position = (e.x * (a.z - from->point.z) - e.y * (a.x - from->point.x)) / det;
        // Corners on the line between two corners above it only touch it: no
        // crossing. Otherwise the corner on the line next to the corner above
        // is the crossing.
        if (side[j] == 0)
        {
            if (!(sideBeyondLine(j, 1) > 0))
                crossings.push_back({to, false, 0, position});
        }
        else if (side[i] == 0)
        {
            if (!(sideBeyondLine(i, count - 1) > 0))
                crossings.push_back({from, false, 0, position});
        }
        else
        {
            const Ogre::Real share =
                (line.x * (a.z - from->point.z) - line.z * (a.x - from->point.x)) / det;
            crossings.push_back({from, true, share, position});
        }
    }
}

void LotRing::placeCrossings(const std::vector<Crossing>& crossings, std::vector<Node*>& nodes)
{
    nodes.clear();
    for (const Crossing& crossing : crossings)
    {
        Node* node = crossing.node;
        if (crossing.insert)
            node = insertAfter(node, node->point + crossing.share * (node->next->point - node->point));
        node->d = crossing.position;
        nodes.push_back(node);
    }
}

void LotRing::bridge(Node* a, Node* b)
{
    Node* aNext = a->next;
    Node* bNext = b->next;

    Node* a2 = pool->make();
    a2->point = b->point;
    a2->roadFacing = b->roadFacing;
    a2->d = b->d;
    Node* b2 = pool->make();
    b2->point = a->point;
    b2->roadFacing = a->roadFacing;
    b2->d = a->d;

    a->next = a2;
    a2->prev = a;
    a2->next = bNext;
    bNext->prev = a2;
    b->next = b2;
    b2->prev = b;
    b2->next = aNext;
    aNext->prev = b2;

    a->roadFacing = false;
    b->roadFacing = false;
    count += 2;
    forgetLongest();
}

std::vector<LotRing*> LotRing::collectPieces(const std::vector<Node*>& crossings)
{
    std::vector<LotRing*> pieces;
    // Bridging k pairs of crossings makes k + 1 loops.
    pieces.reserve(crossings.size() / 2 + 1);
    for (Node* start : crossings)
    {
        if (start->d > 0)
            continue; // its piece was collected from an earlier crossing
        unsigned length = 0;
        Node* node = start;
        bool complete = false;
        // The piece's longest edges, found on the way round.
        Longest found[2];
        // Every node lies on exactly one loop, so the walk comes back to its
        // start within count steps; the bound only keeps a broken ring finite.
        while (length < count)
        {
            node->d = 1;
            ++length;
            consider(node, found);
            node = node->next;
            if (node == start)
            {
                complete = true;
                break;
            }
            if (node->d > 0)
                break;
        }
        if (complete)
        {
            LotRing* piece = new LotRing(*this, start, length);
            found[0].known = found[1].known = true;
            piece->longest[0] = found[0];
            piece->longest[1] = found[1];
            pieces.push_back(piece);
        }
    }
    return pieces;
}
