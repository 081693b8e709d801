#include "roadnet/cell/LotRing.h"

#include "roadnet/geometry/LineSide.h"
#include "roadnet/geometry/PointAlong.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
/// The squared ground length of the edge from p to q. Written out: the
/// engine's vector operations are loops over the components, which the
/// cuts' tight loops feel; the operations and their order are the same.
Ogre::Real groundLengthSquared(const Ogre::Vector3& p, const Ogre::Vector3& q)
{
    const Ogre::Real dx = q.x - p.x;
    const Ogre::Real dz = q.z - p.z;
    return dx * dx + dz * dz;
}
/// Corners a ring's storage holds at least.
const unsigned smallRing = 16;
/// Below this many crossings a cut sorts them by insertion.
const size_t fewCrossings = 32;
} // namespace

/// A crossing of a split.
struct LotRing::Crossing
{
    /// Made in place, field by field: a whole crossing built aside and
    /// copied would be read back before its fields are stored.
    Crossing(const Node& node, unsigned place, unsigned upTo, unsigned after, Ogre::Real position)
        : node(node), place(place), upTo(upTo), after(after), position(position)
    {
    }

    /// The corner as the pieces take it: a corner of the ring, or a new one
    /// on the crossed edge.
    Node node;
    /// Its place along the ring: 2k at corner k, 2i + 1 on edge i.
    unsigned place;
    /// The ring's corners strictly between it and the crossing before it
    /// along the ring end before upTo; those after it start at after.
    unsigned upTo;
    unsigned after;
    /// Position along the split line.
    Ogre::Real position;
    /// The crossing it is joined with, and the next one along the ring
    /// (indices into the crossings).
    unsigned partner = 0;
    unsigned nextAlong = 0;
    /// Its piece is written.
    bool collected = false;
};

LotRing::LotRing(const std::vector<Ogre::Vector3>& points, bool roadFacing)
{
    assign(points, roadFacing);
}

LotRing::LotRing(const std::vector<Ogre::Vector3>& points, const std::vector<bool>& flags)
{
    Node* corners = makeCorners(unsigned(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        corners[i] = {points[i], i < flags.size() && flags[i]};
    findLongest();
}

void LotRing::assign(const Node* corners, unsigned cornerCount)
{
    std::copy(corners, corners + cornerCount, makeCorners(cornerCount));
    // Measured on the source: the copy may not be stored yet.
    findLongest(corners);
}

void LotRing::assign(const std::vector<Ogre::Vector3>& points, bool roadFacing)
{
    Node* corners = makeCorners(unsigned(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        corners[i] = {points[i], roadFacing};
    findLongest();
}

void swap(LotRing& a, LotRing& b) noexcept
{
    a.nodes.swap(b.nodes);
    std::swap(a.count, b.count);
    std::swap(a.longest, b.longest);
    std::swap(a.roadFacingEdge, b.roadFacingEdge);
}

void LotRing::findLongest()
{
    findLongest(nodes.data());
}

void LotRing::findLongest(const Node* corners)
{
    // The two flags' longest edges in registers, each kept or replaced
    // without a branch: which one an edge wins follows the ring's shape, which
    // a branch cannot predict. An edge of the other flag bids -1, which loses
    // as every length does that is not greater than the longest so far.
    Longest found[2];
    bool anyRoadFacing = false;
    auto visit = [&](unsigned i, unsigned next) {
        const bool roadFacing = corners[i].roadFacing;
        anyRoadFacing |= roadFacing;
        Ogre::Real bids[2] = {-1.0f, -1.0f};
        bids[roadFacing ? 1 : 0] = groundLengthSquared(corners[i].point, corners[next].point);
        keepLonger(found[0], bids[0], i);
        keepLonger(found[1], bids[1], i);
    };
    for (unsigned i = 0; i + 1 < count; ++i)
        visit(i, i + 1);
    if (count > 0)
        visit(count - 1, 0);
    longest[0] = found[0];
    longest[1] = found[1];
    roadFacingEdge = anyRoadFacing;
}

void LotRing::keepLonger(Longest& longest, Ogre::Real lengthSquared, unsigned node)
{
    const bool longer = lengthSquared > longest.lengthSquared;
    longest.node = longer ? node : longest.node;
    longest.lengthSquared = longer ? lengthSquared : longest.lengthSquared;
}

LotRing::Node* LotRing::makeCorners(unsigned corners)
{
    // The storage only grows: the corners past count are not the ring's.
    // Most rings have a handful of corners: storage for a few more at once
    // spares the first generation its growth step by step.
    if (nodes.size() < corners)
        nodes.resize(std::max(corners, smallRing));
    count = corners;
    return nodes.data();
}

void LotRing::release(unsigned keep)
{
    if (nodes.capacity() > keep)
        std::vector<Node>().swap(nodes);
    count = 0;
    longest[0] = longest[1] = Longest();
    roadFacingEdge = false;
}

std::vector<Ogre::Vector3> LotRing::getPoints() const
{
    std::vector<Ogre::Vector3> points;
    getPoints(nodes.data(), count, points);
    return points;
}

void LotRing::getPoints(const Node* corners, unsigned cornerCount, std::vector<Ogre::Vector3>& points)
{
    points.resize(cornerCount);
    for (size_t i = 0; i < cornerCount; ++i)
        points[i] = corners[i].point;
}

std::vector<bool> LotRing::getRoadFacing() const
{
    std::vector<bool> flags;
    getRoadFacing(nodes.data(), count, flags);
    return flags;
}

void LotRing::getRoadFacing(const Node* corners, unsigned cornerCount, std::vector<bool>& flags)
{
    flags.resize(cornerCount);
    for (size_t i = 0; i < cornerCount; ++i)
        flags[i] = corners[i].roadFacing;
}

/// Pieces written into rings of a list from its start, each ring's longest
/// edges found once it is written.
class LotRing::PieceRings final : public LotRing::PieceSink
{
public:
    explicit PieceRings(std::vector<LotRing>& rings) : rings(rings) {}

    Node* startPiece(unsigned size) override
    {
        if (made == rings.size())
            rings.emplace_back();
        return rings[made].makeCorners(size);
    }
    void endPiece(bool) override { rings[made++].findLongest(); }

private:
    std::vector<LotRing>& rings;
    unsigned made = 0;
};

unsigned LotRing::split(const Ogre::Vector3& a, const Ogre::Vector3& b,
                        std::vector<LotRing>& pieces) const
{
    PieceRings rings(pieces);
    return split(a, b, rings);
}

unsigned LotRing::split(const Ogre::Vector3& a, const Ogre::Vector3& b, PieceSink& pieces) const
{
    // Kept from cut to cut: a block makes thousands of them.
    thread_local std::vector<Crossing> crossings;
    if (!findCrossings(a, b, crossings))
        return 0;
    linkCrossings(crossings);
    return collectPieces(crossings, pieces);
}

bool LotRing::findCrossings(const Ogre::Vector3& a, const Ogre::Vector3& b,
                            std::vector<Crossing>& crossings) const
{
    const Ogre::Vector3 line(b.x - a.x, b.y - a.y, b.z - a.z);
    const Ogre::Real lengthSquared = line.x * line.x + line.y * line.y + line.z * line.z;

    // Only the sides' signs count: most corners are spared the division.
    const LineSide lineSide(lengthSquared);
    auto sideOf = [&](unsigned k) {
        return lineSide.side((nodes[k].point.x - a.x) * line.z - (nodes[k].point.z - a.z) * line.x);
    };
    // The side of the first corner off the line met from corner i walking by
    // step (1 forward, count - 1 backward); 0 when every corner is on it.
    auto sideBeyondLine = [&](unsigned i, unsigned step) {
        Ogre::Real side = sideOf(i);
        for (unsigned k = 0; k < count && side == 0; ++k)
        {
            i = (i + step) % count;
            side = sideOf(i);
        }
        return side;
    };
    auto atCorner = [&](unsigned k, Ogre::Real position) {
        crossings.emplace_back(nodes[k], 2 * k, k, k + 1 < count ? k + 1 : 0, position);
    };
    // The crossing, if any, of the edge from corner i to corner j, whose ends
    // lie on different sides (a corner on the line counting with the side
    // below): none when the edge is parallel to the line.
    auto crossEdge = [&](unsigned i, unsigned j, Ogre::Real sideI, Ogre::Real sideJ) {
        const Ogre::Vector3& from = nodes[i].point;
        const Ogre::Vector3& to = nodes[j].point;
        const Ogre::Vector2 e(to.x - from.x, to.z - from.z);
        const Ogre::Real det = line.x * e.y - line.z * e.x;
        if (det == 0)
            return;
        const Ogre::Real position = (e.x * (a.z - from.z) - e.y * (a.x - from.x)) / det;
        // Corners on the line between two corners above it only touch it: no
        // crossing. Otherwise the corner on the line next to the corner above
        // is the crossing; a new corner inherits the edge's flag.
        if (sideJ == 0)
        {
            if (!(sideBeyondLine(j, 1) > 0))
                atCorner(j, position);
        }
        else if (sideI == 0)
        {
            if (!(sideBeyondLine(i, count - 1) > 0))
                atCorner(i, position);
        }
        else
        {
            const Ogre::Real share = (line.x * (a.z - from.z) - line.z * (a.x - from.x)) / det;
            crossings.emplace_back(Node{pointAlong(from, to, share), nodes[i].roadFacing}, 2 * i + 1,
                                   j, j, position);
        }
    };

    crossings.clear();
    // Each corner's side is worked out once, as the end of one edge and
    // carried to the start of the next.
    const Ogre::Real headSide = count > 0 ? sideOf(0) : 0;
    Ogre::Real sideFrom = headSide;
    for (unsigned i = 0; i < count; ++i)
    {
        const unsigned j = i + 1 < count ? i + 1 : 0;
        const Ogre::Real sideTo = j == 0 ? headSide : sideOf(j);
        if ((sideFrom > 0) != (sideTo > 0))
            crossEdge(i, j, sideFrom, sideTo);
        sideFrom = sideTo;
    }
    // A position that is not a number cannot be ordered along the line.
    const bool unordered = std::any_of(crossings.begin(), crossings.end(),
                                       [](const Crossing& c) { return std::isnan(c.position); });
    return !crossings.empty() && crossings.size() % 2 == 0 && !unordered;
}

void LotRing::sortCrossings(std::vector<Crossing>& crossings)
{
    auto alongLine = [](const Crossing& a, const Crossing& b) { return a.position < b.position; };
    if (crossings.size() >= fewCrossings)
    {
        std::stable_sort(crossings.begin(), crossings.end(), alongLine);
        return;
    }
    // Most cuts meet two edges: an insertion sort, stable as well, spares
    // stable_sort its buffer.
    for (size_t i = 1; i < crossings.size(); ++i)
        for (size_t k = i; k > 0 && alongLine(crossings[k], crossings[k - 1]); --k)
            std::swap(crossings[k], crossings[k - 1]);
}

void LotRing::linkCrossings(std::vector<Crossing>& crossings)
{
    sortCrossings(crossings);
    const unsigned crossingCount = unsigned(crossings.size());
    for (unsigned i = 0; i + 1 < crossingCount; i += 2)
    {
        crossings[i].partner = i + 1;
        crossings[i + 1].partner = i;
    }
    // Two crossings follow each other along the ring whatever their places.
    if (crossingCount == 2)
    {
        crossings[0].nextAlong = 1;
        crossings[1].nextAlong = 0;
        return;
    }
    // Their order along the ring, by place (no two share one).
    thread_local std::vector<unsigned> byPlace;
    byPlace.resize(crossingCount);
    for (unsigned i = 0; i < crossingCount; ++i)
        byPlace[i] = i;
    auto before = [&](unsigned x, unsigned y) { return crossings[x].place < crossings[y].place; };
    if (crossingCount >= fewCrossings)
        std::sort(byPlace.begin(), byPlace.end(), before);
    else
    {
        for (size_t i = 1; i < crossingCount; ++i)
            for (size_t k = i; k > 0 && before(byPlace[k], byPlace[k - 1]); --k)
                std::swap(byPlace[k], byPlace[k - 1]);
    }
    for (unsigned i = 0; i < crossingCount; ++i)
        crossings[byPlace[i]].nextAlong = byPlace[i + 1 < crossingCount ? i + 1 : 0];
}

unsigned LotRing::collectPieces(std::vector<Crossing>& crossings, PieceSink& pieces) const
{
    // Each crossing C leads along the line to a copy of its partner P, and
    // from there along the ring after P to the next crossing: every corner
    // lies on one loop, each loop has a crossing.
    // The ring's corners from P up to the crossing after it.
    auto run = [&](const Crossing& p) {
        const unsigned from = p.after;
        const unsigned to = crossings[p.nextAlong].upTo;
        return to >= from ? to - from : count - from + to;
    };
    unsigned made = 0;
    for (Crossing& start : crossings)
    {
        if (start.collected)
            continue;
        // The piece's size first: its storage is taken once, to fit.
        unsigned size = 0;
        const Crossing* crossing = &start;
        do
        {
            const Crossing& partner = crossings[crossing->partner];
            size += 2 + run(partner);
            crossing = &crossings[partner.nextAlong];
        } while (crossing != &start);

        Node* out = pieces.startPiece(size);
        bool frontsRoad = false;
        Crossing* at = &start;
        do
        {
            at->collected = true;
            const Crossing& partner = crossings[at->partner];
            // Field by field: a corner built aside would be read back
            // before its fields are stored.
            out->point = at->node.point;
            out->roadFacing = false;
            *++out = partner.node;
            ++out;
            frontsRoad |= partner.node.roadFacing;
            out = copyRun(partner.after, crossings[partner.nextAlong].upTo, out, frontsRoad);
            at = &crossings[partner.nextAlong];
        } while (at != &start);
        pieces.endPiece(frontsRoad);
        ++made;
    }
    return made;
}

LotRing::Node* LotRing::copyRun(unsigned from, unsigned to, Node* out, bool& frontsRoad) const
{
    // Runs are mostly a corner or two: copied one by one, without a call.
    const unsigned end = to >= from ? to : count;
    for (unsigned i = from; i < end; ++i)
    {
        *out++ = nodes[i];
        frontsRoad |= nodes[i].roadFacing;
    }
    if (to >= from)
        return out;
    return copyRun(0, to, out, frontsRoad);
}
