// Where grown roads end, on networks grown the way a city cell grows them.
//
// GrowCell/<side> grows a grid-like secondary network inside a square of
// primary roads of that side in metres (segments of about 50 m, snap radius
// 10 m), one snapNewRoad query per segment tried, splitting crossed roads:
// with nearby roads found through the graph's grid, the time should grow
// about as the number of roads (the area), not as its square.
//
// NearbyRoads/Grid/<side> and NearbyRoads/Scan/<side> then ask the grown
// network of each side for the roads near 1,000 segments, through the grid
// (collectNearby) and by testing every road (scanNearby); "perQueryUs" is
// the mean time of one query in microseconds.

#include "tests/roadnet/TestNetwork.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <map>
#include <random>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;
using Vertex = RoadGraph::Vertex;
using Edge = RoadGraph::Edge;

const Real segmentLength = 50;
const Real snapRadius = 10;
const Real boundarySegment = 25;

/// A square of primary road segments with a secondary network grown inside.
class GrownCell
{
public:
    explicit GrownCell(Real side) : side(side) {}

    void grow()
    {
        boundary();
        const Vertex seed = n.node(side / 2, side / 2);
        queue.emplace_back(seed, Vector2(1, 0));
        while (!queue.empty())
        {
            const auto [node, direction] = queue.front();
            queue.pop_front();
            for (int j = 0; j < 4; ++j)
                growSegment(node, direction, j);
        }
    }

    std::size_t roads() const { return boost::num_edges(n.graph); }

    TestNetwork n;

private:
    void boundary()
    {
        const int perSide = int(side / boundarySegment);
        std::vector<Vertex> ring;
        const Vector2 corners[] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < perSide; ++i)
            {
                const Vector2 p = corners[c] + (corners[(c + 1) % 4] - corners[c]) * (Real(i) / Real(perSide));
                ring.push_back(n.node(p.x, p.y));
            }
        for (std::size_t i = 0; i < ring.size(); ++i)
            n.primaryRoad(ring[i], ring[(i + 1) % ring.size()]);
    }

    bool inside(const Vector2& p) const { return p.x > 0 && p.y > 0 && p.x < side && p.y < side; }

    void growSegment(Vertex from, const Vector2& direction, int j)
    {
        const Real angle = Ogre::Math::HALF_PI * Real(j) + jitter(random);
        const Vector2 turned(direction.x * std::cos(angle) - direction.y * std::sin(angle),
            direction.x * std::sin(angle) + direction.y * std::cos(angle));
        const Real length = segmentLength * (0.75f + 0.5f * unit(random)) * (j % 2 == 1 ? 1.5f : 1.0f);
        const Vector2 target = n.graph[from]->getPosition2D() + length * turned;
        if (!inside(target))
            return;
        Vector3 point;
        Vertex node = RoadGraph::null_vertex();
        Edge crossed;
        switch (RoadGraph::snapNewRoad(n.graph, from, target, snapRadius, point, node, crossed))
        {
        case 0:
        {
            const Vertex grown = n.node(target.x, target.y);
            n.road(from, grown);
            queue.emplace_back(grown, direction);
            break;
        }
        case 1:
            split(from, crossed, point);
            break;
        case 2:
            if (node != from && !RoadGraph::hasRoad(n.graph, from, node))
                n.road(from, node);
            break;
        }
    }

    /// A road from `from` to a new node that is then placed on the crossed
    /// road, which it splits.
    void split(Vertex from, const Edge& crossed, const Vector3& point)
    {
        const Vertex s = boost::source(crossed, n.graph), t = boost::target(crossed, n.graph);
        const Vertex x = n.node(0, 0);
        n.road(from, x);
        n.graph[x]->setPosition3D(point.x, point.y, point.z);
        const bool primary = dynamic_cast<PrimaryRoadInterface*>(n.graph[crossed]) != nullptr;
        RoadGraph::removeRoad(n.graph, s, t);
        if (primary)
        {
            n.primaryRoad(s, x);
            n.primaryRoad(x, t);
        }
        else
        {
            n.road(s, x);
            n.road(x, t);
        }
    }

    Real side;
    std::deque<std::pair<Vertex, Vector2>> queue;
    std::mt19937 random{17};
    std::uniform_real_distribution<Real> unit{0, 1};
    std::uniform_real_distribution<Real> jitter{-0.05f, 0.05f};
};

/// One grown cell per side, grown once.
GrownCell& grownCell(int side)
{
    static std::map<int, std::unique_ptr<GrownCell>> cells;
    std::unique_ptr<GrownCell>& cell = cells[side];
    if (!cell)
    {
        cell = std::make_unique<GrownCell>(Real(side));
        cell->grow();
    }
    return *cell;
}

void GrowCell(benchmark::State& state)
{
    std::size_t roads = 0;
    for (auto _ : state)
    {
        GrownCell cell{Real(state.range(0))};
        cell.grow();
        roads = cell.roads();
    }
    state.counters["roads"] = double(roads);
}

/// 1,000 segments of growth length from random vertices of the cell.
std::vector<std::pair<Vertex, Vector2>> queries(const GrownCell& cell)
{
    const RoadGraph& graph = cell.n.graph;
    std::vector<Vertex> vertices(boost::vertices(graph).first, boost::vertices(graph).second);
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> pick(0, vertices.size() - 1);
    std::uniform_real_distribution<Real> angle(0, Ogre::Math::TWO_PI);
    std::vector<std::pair<Vertex, Vector2>> segments;
    for (int i = 0; i < 1000; ++i)
    {
        const Vertex v = vertices[pick(random)];
        const Real a = angle(random);
        segments.emplace_back(v, graph[v]->getPosition2D() + segmentLength * Vector2(std::cos(a), std::sin(a)));
    }
    return segments;
}

/// RoadGraph::collectNearby, which the grid answers, as scanNearby is called.
void collectNearbyOnGrid(const RoadGraph& graph, const Vector2& a, const Vector2& b, Real radius,
    std::vector<NearbyRoad>& secondary, std::vector<NearbyRoad>& primary, std::vector<NearbyVertex>& secondaryVertices,
    std::vector<NearbyVertex>& primaryVertices)
{
    RoadGraph::collectNearby(graph, a, b, radius, secondary, primary, secondaryVertices, primaryVertices);
}

template <void (*Collect)(const RoadGraph&, const Vector2&, const Vector2&, Real, std::vector<NearbyRoad>&,
    std::vector<NearbyRoad>&, std::vector<NearbyVertex>&, std::vector<NearbyVertex>&)>
void NearbyRoads(benchmark::State& state)
{
    const GrownCell& cell = grownCell(int(state.range(0)));
    const RoadGraph& graph = cell.n.graph;
    const auto segments = queries(cell);
    std::size_t found = 0;
    for (auto _ : state)
        for (const auto& [from, target] : segments)
        {
            std::vector<NearbyRoad> secondary, primary;
            std::vector<NearbyVertex> secondaryVertices, primaryVertices;
            Collect(graph, graph[from]->getPosition2D(), target, snapRadius, secondary, primary,
                secondaryVertices, primaryVertices);
            found += secondary.size() + primary.size();
            benchmark::DoNotOptimize(found);
        }
    state.counters["roads"] = double(cell.roads());
    state.counters["perQueryUs"] = benchmark::Counter(double(segments.size()) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void sides(benchmark::internal::Benchmark* b)
{
    for (int side : {1000, 4000, 8000})
        b->Arg(side);
    b->Unit(benchmark::kMillisecond);
}
}

BENCHMARK(GrowCell)->Apply(sides);
BENCHMARK_TEMPLATE(NearbyRoads, collectNearbyOnGrid)->Name("NearbyRoads/Grid")->Apply(sides);
BENCHMARK_TEMPLATE(NearbyRoads, RoadGraph::scanNearby)->Name("NearbyRoads/Scan")->Apply(sides);

BENCHMARK_MAIN();
