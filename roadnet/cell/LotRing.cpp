#include "roadnet/cell/LotRing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
/// The squared ground length of the edge from p to q.
Ogre::Real groundLengthSquared(const Ogre::Vector3& p, const Ogre::Vector3& q)
{
    return Ogre::Vector2(q.x - p.x, q.z - p.z).squaredLength();
}
/// Below this many crossings a cut sorts them by insertion.
const size_t fewCrossings = 32;
} // namespace

/// A crossing found on the edge from corner `edge` to the next.
struct LotRing::Crossing
{
    unsigned edge;
    /// The crossing corner: of the ring while the crossings are found (unused
    /// when a new corner is to be inserted), then of the cut ring.
    unsigned corner;
    /// A new corner goes after the edge's start, at start + share (end - start).
    bool insert;
    Ogre::Real share;
    /// Position along the split line.
    Ogre::Real position;
    /// The corner of the cut ring it is joined with.
    unsigned partner;
    /// Its piece is written.
    bool collected;
};

LotRing::LotRing(const std::vector<Ogre::Vector3>& points, bool roadFacing)
{
    assign(points, roadFacing);
}

LotRing::LotRing(const std::vector<Ogre::Vector3>& points, const std::vector<bool>& flags)
{
    nodes.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        nodes[i] = {points[i], i < flags.size() && flags[i]};
    findLongest();
}

void LotRing::assign(const std::vector<Ogre::Vector3>& points, bool roadFacing)
{
    nodes.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        nodes[i] = {points[i], roadFacing};
    findLongest();
}

void swap(LotRing& a, LotRing& b) noexcept
{
    a.nodes.swap(b.nodes);
    std::swap(a.longest, b.longest);
}

void LotRing::findLongest()
{
    Longest found[2];
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i)
    {
        Longest& entry = found[nodes[i].roadFacing ? 1 : 0];
        const size_t next = i + 1 < count ? i + 1 : 0;
        const Ogre::Real length2 = groundLengthSquared(nodes[i].point, nodes[next].point);
        if (length2 > entry.lengthSquared)
        {
            entry.node = unsigned(i);
            entry.lengthSquared = length2;
        }
    }
    longest[0] = found[0];
    longest[1] = found[1];
}

void LotRing::release(unsigned keep)
{
    if (nodes.capacity() > keep)
        std::vector<Node>().swap(nodes);
    else
        nodes.clear();
    longest[0] = longest[1] = Longest();
}

bool LotRing::hasRoadFacingEdge() const
{
    return std::any_of(nodes.begin(), nodes.end(), [](const Node& node) { return node.roadFacing; });
}

unsigned LotRing::getLongestEdge(bool flag, Ogre::Real& lengthSquared) const
{
    lengthSquared = longest[flag ? 1 : 0].lengthSquared;
    return longest[flag ? 1 : 0].node;
}

std::vector<Ogre::Vector3> LotRing::getPoints() const
{
    std::vector<Ogre::Vector3> points;
    getPoints(points);
    return points;
}

void LotRing::getPoints(std::vector<Ogre::Vector3>& points) const
{
    points.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        points[i] = nodes[i].point;
}

std::vector<bool> LotRing::getRoadFacing() const
{
    std::vector<bool> flags;
    getRoadFacing(flags);
    return flags;
}

void LotRing::getRoadFacing(std::vector<bool>& flags) const
{
    flags.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        flags[i] = nodes[i].roadFacing;
}

unsigned LotRing::split(const Ogre::Vector3& a, const Ogre::Vector3& b,
                        std::vector<LotRing>& pieces) const
{
    // Kept from cut to cut: a block makes thousands of them.
    thread_local std::vector<Crossing> crossings;
    thread_local std::vector<Node> cut;
    if (!findCrossings(a, b, crossings))
        return 0;
    placeCrossings(crossings, cut);
    return collectPieces(cut, crossings, pieces);
}

bool LotRing::findCrossings(const Ogre::Vector3& a, const Ogre::Vector3& b,
                            std::vector<Crossing>& crossings) const
{
    const Ogre::Vector3 line = b - a;
    const Ogre::Real lengthSquared = line.squaredLength();
    const unsigned count = getCount();

    thread_local std::vector<Ogre::Real> side;
    side.resize(count);
    for (unsigned i = 0; i < count; ++i)
        side[i] = ((nodes[i].point.x - a.x) * line.z - (nodes[i].point.z - a.z) * line.x) /
                  lengthSquared;

    // The side of the first corner off the line met from corner i walking by
    // step (1 forward, count - 1 backward); 0 when every corner is on it.
    auto sideBeyondLine = [&](unsigned i, unsigned step) {
        for (unsigned k = 0; k < count && side[i] == 0; ++k)
            i = (i + step) % count;
        return side[i];
    };

    crossings.clear();
    for (unsigned i = 0; i < count; ++i)
    {
        // The edge from corner i to corner j is crossed when its ends lie on
        // different sides (a corner on the line counting with the side below)
        // and it is not parallel to the line.
        const unsigned j = i + 1 < count ? i + 1 : 0;
        if ((side[i] > 0) == (side[j] > 0))
            continue;
        const Ogre::Vector3& from = nodes[i].point;
        const Ogre::Vector2 e(nodes[j].point.x - from.x, nodes[j].point.z - from.z);
        const Ogre::Real det = line.x * e.y - line.z * e.x;
        if (det == 0)
            continue;
        const Ogre::Real position = (e.x * (a.z - from.z) - e.y * (a.x - from.x)) / det;
        // Corners on the line between two corners above it only touch it: no
        // crossing. Otherwise the corner on the line next to the corner above
        // is the crossing.
        if (side[j] == 0)
        {
            if (!(sideBeyondLine(j, 1) > 0))
                crossings.push_back({i, j, false, 0, position, 0, false});
        }
        else if (side[i] == 0)
        {
            if (!(sideBeyondLine(i, count - 1) > 0))
                crossings.push_back({i, i, false, 0, position, 0, false});
        }
        else
        {
            const Ogre::Real share = (line.x * (a.z - from.z) - line.z * (a.x - from.x)) / det;
            crossings.push_back({i, 0, true, share, position, 0, false});
        }
    }
    // A position that is not a number cannot be ordered along the line.
    const bool unordered = std::any_of(crossings.begin(), crossings.end(),
                                       [](const Crossing& c) { return std::isnan(c.position); });
    return !crossings.empty() && crossings.size() % 2 == 0 && !unordered;
}

void LotRing::placeCrossings(std::vector<Crossing>& crossings, std::vector<Node>& cut) const
{
    // The crossings come edge by edge from the head: the corners before each
    // new one are copied as they stand.
    const unsigned count = getCount();
    cut.clear();
    unsigned copied = 0;
    unsigned inserted = 0;
    for (Crossing& crossing : crossings)
    {
        if (!crossing.insert)
        {
            // Past the inserts on the edges before it (the head stays first).
            if (crossing.corner != 0)
                crossing.corner += inserted;
            continue;
        }
        cut.insert(cut.end(), nodes.begin() + copied, nodes.begin() + crossing.edge + 1);
        copied = crossing.edge + 1;
        const Node& from = nodes[crossing.edge];
        const Node& to = nodes[copied < count ? copied : 0];
        cut.push_back({from.point + crossing.share * (to.point - from.point), from.roadFacing});
        crossing.corner = unsigned(cut.size() - 1);
        ++inserted;
    }
    cut.insert(cut.end(), nodes.begin() + copied, nodes.end());
}

unsigned LotRing::collectPieces(const std::vector<Node>& cut, std::vector<Crossing>& crossings,
                                std::vector<LotRing>& pieces)
{
    auto alongLine = [](const Crossing& a, const Crossing& b) { return a.position < b.position; };
    if (crossings.size() >= fewCrossings)
        std::stable_sort(crossings.begin(), crossings.end(), alongLine);
    else
    {
        // Most cuts meet two edges: an insertion sort, stable as well, spares
        // stable_sort its buffer.
        for (size_t i = 1; i < crossings.size(); ++i)
            for (size_t k = i; k > 0 && alongLine(crossings[k], crossings[k - 1]); --k)
                std::swap(crossings[k], crossings[k - 1]);
    }
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
    {
        crossings[i].partner = crossings[i + 1].corner;
        crossings[i + 1].partner = crossings[i].corner;
    }

    // The crossings by their corner, to find the next one along the cut ring.
    thread_local std::vector<unsigned> byCorner;
    byCorner.resize(crossings.size());
    for (unsigned i = 0; i < byCorner.size(); ++i)
        byCorner[i] = i;
    std::sort(byCorner.begin(), byCorner.end(),
              [&](unsigned x, unsigned y) { return crossings[x].corner < crossings[y].corner; });
    // The first crossing at corner x or after it along the ring.
    auto nextCrossing = [&](unsigned x) {
        const auto found = std::lower_bound(byCorner.begin(), byCorner.end(), x,
            [&](unsigned c, unsigned corner) { return crossings[c].corner < corner; });
        return found == byCorner.end() ? byCorner.front() : *found;
    };

    // Each crossing C leads along the line to a copy of its partner P, and
    // from there along the ring after P to the next crossing: every corner
    // lies on one loop, each loop has a crossing.
    const unsigned count = unsigned(cut.size());
    auto after = [count](unsigned corner) { return corner + 1 < count ? corner + 1 : 0; };
    // The corners from corner from up to the next crossing, that one left out.
    auto run = [&](unsigned from, unsigned to) { return to >= from ? to - from : count - from + to; };
    unsigned made = 0;
    for (Crossing& start : crossings)
    {
        if (start.collected)
            continue;
        // The piece's size first: its storage is taken once, to fit.
        size_t size = 0;
        const Crossing* crossing = &start;
        do
        {
            const unsigned from = after(crossing->partner);
            crossing = &crossings[nextCrossing(from)];
            size += 2 + run(from, crossing->corner);
        } while (crossing != &start);

        if (made == pieces.size())
            pieces.emplace_back();
        std::vector<Node>& piece = pieces[made++].nodes;
        piece.clear();
        piece.reserve(size);
        crossing = &start;
        do
        {
            crossings[size_t(crossing - crossings.data())].collected = true;
            piece.push_back({cut[crossing->corner].point, false});
            piece.push_back(cut[crossing->partner]);
            const unsigned from = after(crossing->partner);
            crossing = &crossings[nextCrossing(from)];
            const unsigned to = crossing->corner;
            if (to >= from)
                piece.insert(piece.end(), cut.begin() + from, cut.begin() + to);
            else
            {
                piece.insert(piece.end(), cut.begin() + from, cut.end());
                piece.insert(piece.end(), cut.begin(), cut.begin() + to);
            }
        } while (crossing != &start);
        pieces[made - 1].findLongest();
    }
    return made;
}
