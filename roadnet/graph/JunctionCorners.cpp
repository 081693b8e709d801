/*
 * Computes, once per junction, the offsets from its centre at which each road's edges meet those
 * of its neighbours, and the triangle fan between the road ends. The constructor reads each
 * neighbour's vertex, edge, positions and road width into neighbours, then compute picks a rule by
 * the given degree. Dead ends take offsets from the single road's direction; three-way junctions
 * take three roads by two counter-clockwise steps and choose a branch with findBranch; everything
 * else walks round the junction with turnwalk::mostTurning. The walk reads through the Star
 * adapter, which serves positions and neighbours from the list read once, not from the graph.
 * cornersOf and appendFan add a position back to the offsets.
 */
#include "roadnet/graph/JunctionCorners.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadInterface.h"
#include "roadnet/graph/TurnWalk.h"
#include "roadnet/scene/FlatVertex.h"

#include <algorithm>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;
using Vertex = RoadGraph::Vertex;

// Dot product on the ground plane, height ignored.
Real groundDot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.z * b.z;
}

/// The fan's texture v at the junction: how far the middle of the two
/// corner offsets lies from it, in four road widths, at most 1.
Real centreTextureV(const Vector3& first, const Vector3& second, Real width)
{
    // The negated test also catches NaN and negative widths, so the division below only runs with
    // a positive width.
    if (!(width > 0))
        return 1;
    // Example: offsets (2,0,0) and (0,0,2) have middle (1,0,1) of length about 1.414; width 1
    // gives v = 0.25 * 1.414, about 0.35, and width 0.25 gives 1.414, capped at 1.
    return std::min(Real(0.25) * ((first + second) / 2).length() / width, Real(1));
}
}

bool JunctionCorners::findBranch(const Real (&widths)[3], const Vector3 (&directions)[3], int& branch)
{
    // The smallest ground dot marks the most nearly opposite pair. Example: directions (1,0,0),
    // (0,0,1), (-1,0,0) give D01 = 0, D02 = -1, D12 = 0; D02 <= D12 and D01 > D02, so branch is 1,
    // the road at right angles to the others.
    if (widths[0] == widths[1] && widths[1] == widths[2])
    {
        const Real d01 = groundDot(directions[0], directions[1]);
        const Real d02 = groundDot(directions[0], directions[2]);
        const Real d12 = groundDot(directions[1], directions[2]);
        if (d02 <= d12)
            branch = d01 <= d02 ? 2 : 1;
        else
            branch = d01 <= d12 ? 2 : 0;
        return true;
    }
    // Widths are compared exactly; the width that differs from an equal pair marks the branch.
    if (widths[0] == widths[1])
        branch = 2;
    else if (widths[0] == widths[2])
        branch = 1;
    else if (widths[1] == widths[2])
        branch = 0;
    else
        return false;
    return true;
}

/// The junction and its neighbours as the turn rules of TurnWalk.h read
/// them.
class JunctionCorners::Star
{
public:
    using Vertex = RoadGraph::Vertex;

    explicit Star(const JunctionCorners& junction) : junction(junction) {}

    static Vertex none() { return RoadGraph::null_vertex(); }
    Vector2 position(Vertex v) const
    {
        // The junction's own position comes from centreGround; any other vertex is looked up among
        // the neighbours as read.
        return v == junction.vertex ? junction.centreGround : junction.neighbourAt(v).ground;
    }
    /// Only the junction's own neighbours are ever asked for.
    template <class F>
    void forEachNeighbour(Vertex, F f) const
    {
        for (const Neighbour& neighbour : junction.neighbours)
            f(neighbour.vertex);
    }

private:
    const JunctionCorners& junction;
};

JunctionCorners::JunctionCorners(const RoadGraph& graph, Vertex vertex, const Vector3& centre,
                                 unsigned degree)
    : JunctionCorners(
          vertex, centre, graph[vertex]->getPosition2D(),
          [&](NeighbourList& list) {
              // This runs inside the delegated constructor before compute, so the list is full
              // before any rule reads it.
              list.reserve(degree);
              readNeighbours(graph, vertex, list);
          },
          degree)
{
}

void JunctionCorners::readNeighbours(const RoadGraph& graph, Vertex vertex, NeighbourList& list)
{
    // Each neighbour and road read once: the rules ask for them again and
    // again, and in a large network they lie out of the cache.
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::out_edges(vertex, graph)))
    {
        const NodeInterface* node = graph[boost::target(edge, graph)];
        const RoadInterface* road = graph[edge];
        // An edge without a road object gets width 0, which centreTextureV turns into texture v of
        // 1.
        list.push_back({boost::target(edge, graph), edge, node->getPosition2D(), node->getPosition3D(),
                        road != nullptr ? road->getWidth() : Real(0)});
    }
}

void JunctionCorners::compute(unsigned degree)
{
    arms.reserve(degree);
    switch (degree)
    {
    // The rule stays NO_ROADS and no arms are made.
    case 0:
        return;
    case 1:
        rule = Rule::DEAD_END;
        computeDeadEndCorners();
        return;
    case 3:
        rule = Rule::THREE_WAY;
        // A failed three-way attempt returns before pushing any arm, so the walk below starts with
        // no arms and rule is reset to WALK.
        if (computeThreeWayCorners())
            return;
        [[fallthrough]];
    // Degree 2 and degrees above 3 walk too, at most degree steps.
    default:
        rule = Rule::WALK;
        computeWalkCorners(degree);
    }
}

std::pair<Vector3, Vector3> JunctionCorners::cornersOf(const Arm& arm) const
{
    return {centre + arm.first, centre + arm.second};
}

void JunctionCorners::appendFan(const Vector3& origin, MeshBuilder::VertexList& vertices,
                                MeshBuilder::IndexList& indices) const
{
    if (rule != Rule::WALK)
        return;
    // Three vertices of FLOATS_PER_VERTEX floats and three indices per arm.
    vertices.reserve(vertices.size() + 3 * MeshBuilder::FLOATS_PER_VERTEX * arms.size());
    indices.reserve(indices.size() + 3 * arms.size());
    for (const Arm& arm : arms)
    {
        // Indices count whole vertices, so base is the number of vertices already in the list.
        const auto base = static_cast<Ogre::uint16>(vertices.size() / MeshBuilder::FLOATS_PER_VERTEX);
        appendFlatVertex(vertices, origin + arm.first, 1, 0);
        appendFlatVertex(vertices, origin + arm.second, 0, 0);
        appendFlatVertex(vertices, origin, 0.5f, centreTextureV(arm.first, arm.second, arm.width));
        indices.insert(indices.end(), {base, Ogre::uint16(base + 1), Ogre::uint16(base + 2)});
    }
}

const JunctionCorners::Neighbour& JunctionCorners::neighbourAt(Vertex v) const
{
    // v must be one of the neighbours read; the first entry with that vertex is returned.
    return *std::find_if(neighbours.begin(), neighbours.end(),
                         [v](const Neighbour& neighbour) { return neighbour.vertex == v; });
}

bool JunctionCorners::counterClockwiseMost(Vertex prev, Vertex& out) const
{
    // Steps from prev round the junction through Star, so the turn rules see only the positions
    // read at construction.
    return turnwalk::mostTurning(Star(*this), prev, vertex, turnwalk::Turn::CounterClockwise, out);
}

JunctionCorners::Arm JunctionCorners::armTo(Vertex neighbour, Vector3& direction) const
{
    const Neighbour& there = neighbourAt(neighbour);
    // The direction runs from centre, not centreGround, with its height dropped.
    direction = Vector3(there.position.x - centre.x, 0, there.position.z - centre.z);
    // The corners are left zero for the rule to fill in.
    return {there.edge, there.width, Vector3::ZERO, Vector3::ZERO};
}

void JunctionCorners::computeDeadEndCorners()
{
    if (neighbours.empty())
        return;
    const Vertex neighbour = neighbours.front().vertex;
    Vector3 direction;
    Arm arm = armTo(neighbour, direction);
    // u points along the road and n to its left. Example: a road along +x of width 2 gives u =
    // (1,0), n = (0,1), first = (-2,0,2), second = (-2,0,-2): the pair spans two widths, one width
    // behind the junction.
    const Vector2 u = normalised(Vector2(direction.x, direction.z));
    const Vector2 n(-u.y, u.x);
    const Real w = arm.width;
    arm.first = Vector3(w * n.x - w * u.x, 0, w * n.y - w * u.y);
    arm.second = Vector3(-w * n.x - w * u.x, 0, -w * n.y - w * u.y);
    arms.push_back(arm);
}

bool JunctionCorners::computeThreeWayCorners()
{
    if (neighbours.empty())
        return false;
    Vertex neighbour[3];
    // Two counter-clockwise steps from the first neighbour give the three roads in the order
    // findBranch expects.
    neighbour[0] = neighbours.front().vertex;
    if (!counterClockwiseMost(neighbour[0], neighbour[1]) || !counterClockwiseMost(neighbour[1], neighbour[2]))
        return false;

    Arm road[3];
    Vector3 d[3];
    Real w[3];
    for (int k = 0; k < 3; ++k)
    {
        Vector3 ground;
        road[k] = armTo(neighbour[k], ground);
        // The branch test and the offsets take the direction in three
        // dimensions; the offsets only use its ground part.
        d[k] = normalised(neighbourAt(neighbour[k]).position - centre);
        w[k] = road[k].width;
    }
    int branch;
    if (!findBranch(w, d, branch))
        return false;

    // Arms go in the order 1, 2, 0, so the first neighbour's road comes last, as in the walk rule.
    for (const int r : {1, 2, 0})
    {
        Arm& arm = road[r];
        if (r == branch)
        {
            // before and after are the roads on either side of the branch in counter-clockwise
            // order; branch 0 gives before 2 and after 1.
            const int before = (r + 2) % 3;
            const int after = (r + 1) % 3;
            arm.first = junctionCornerOffset(d[before], d[r], w[before], w[r]);
            arm.second = junctionCornerOffset(d[r], d[after], w[r], w[after]);
        }
        else
        {
            // The two through roads share their corners, in opposite order.
            const int other = 3 - r - branch;
            arm.first = -junctionCornerOffset(d[r], d[other], w[r], w[other]);
            arm.second = -junctionCornerOffset(d[other], d[r], w[other], w[r]);
        }
        arms.push_back(arm);
    }
    return true;
}

void JunctionCorners::computeWalkCorners(unsigned steps)
{
    if (neighbours.empty())
        return;
    // The walk starts from the first neighbour; when it closes, that neighbour's own road is found
    // last.
    Vertex previous = neighbours.front().vertex;
    Vector3 previousDirection;
    Real previousWidth = armTo(previous, previousDirection).width;
    // between[i] lies between the road before arms[i] and arms[i].
    boost::container::small_vector<Vector3, FEW_ROADS> between;
    between.reserve(steps);
    arms.reserve(steps);
    // steps bounds the walk, so a closed walk is not taken round twice.
    for (unsigned i = 0; i < steps; ++i)
    {
        Vertex next;
        // Stopping early leaves fewer arms; between keeps the same length as arms.
        if (!counterClockwiseMost(previous, next))
            break;
        Vector3 direction;
        arms.push_back(armTo(next, direction));
        between.push_back(junctionCornerOffset(previousDirection, direction, previousWidth, arms.back().width));
        previous = next;
        previousDirection = direction;
        previousWidth = arms.back().width;
    }
    // Example: roads A (first), B and C counter-clockwise give arms B, C, A and between AB, BC,
    // CA, so B takes (AB, BC), C (BC, CA) and A wraps to (CA, AB). With no arms this loop does not
    // run, so the modulo never divides by zero.
    for (std::size_t i = 0; i < arms.size(); ++i)
    {
        arms[i].first = between[i];
        arms[i].second = between[(i + 1) % between.size()];
    }
}
