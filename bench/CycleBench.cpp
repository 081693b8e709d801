// Faces and minimal cycles of square-grid road networks, side by side with the
// Boost Graph Library's planar face traversal of the same network.
//
// The Boost side starts from an index graph of the network and builds its
// planar embedding from the geometry (each vertex's roads sorted by angle)
// before traversing; the "vsBoost" counter of the road network's own runs is
// their mean time over the Boost run's mean time on the same grid, and
// "vsBoostPerFace" the same per face found (the face extraction is asked for
// at most 10000 faces, well short of the largest grid's).

#include "roadnet/graph/CycleExtraction.h"
#include "tests/roadnet/TestNetwork.h"

#include <benchmark/benchmark.h>
#include <boost/graph/planar_face_traversal.hpp>

#include <chrono>
#include <cmath>
#include <map>

namespace
{
using Clock = std::chrono::steady_clock;

/// Grid sides giving about 1,000, 10,000 and 100,000 roads (2 n (n - 1)).
const int gridSides[] = {23, 71, 224};

void buildGrid(TestNetwork& n, int side)
{
    std::vector<RoadGraph::Vertex> at;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            at.push_back(n.node(static_cast<Ogre::Real>(x) * 10, static_cast<Ogre::Real>(z) * 10));
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
        {
            if (x + 1 < side)
                n.road(at[z * side + x], at[z * side + x + 1]);
            if (z + 1 < side)
                n.road(at[z * side + x], at[(z + 1) * side + x]);
        }
}

/// One grid per side, built once.
TestNetwork& grid(int side)
{
    static std::map<int, std::unique_ptr<TestNetwork>> grids;
    std::unique_ptr<TestNetwork>& network = grids[side];
    if (!network)
    {
        network = std::make_unique<TestNetwork>();
        buildGrid(*network, side);
    }
    return *network;
}

/// Mean seconds and faces of a Boost traversal, by grid side.
struct BoostRun
{
    double seconds;
    std::size_t faces;
};
std::map<int, BoostRun> boostRuns;

using IndexGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS,
    boost::property<boost::vertex_index_t, int>, boost::property<boost::edge_index_t, int>>;
using IndexEdge = boost::graph_traits<IndexGraph>::edge_descriptor;

struct IndexNetwork
{
    IndexGraph graph;
    std::vector<Ogre::Vector2> positions;
};

IndexNetwork indexNetwork(const RoadGraph& roads)
{
    IndexNetwork network;
    std::map<RoadGraph::Vertex, int> index;
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(roads)))
    {
        index.emplace(v, static_cast<int>(network.positions.size()));
        network.positions.push_back(roads[v]->getPosition2D());
    }
    network.graph = IndexGraph(network.positions.size());
    int edgeIndex = 0;
    for (const RoadGraph::Edge& e : boost::make_iterator_range(boost::edges(roads)))
        boost::add_edge(index.at(boost::source(e, roads)), index.at(boost::target(e, roads)), edgeIndex++,
            network.graph);
    return network;
}

struct FaceCollector : public boost::planar_face_traversal_visitor
{
    void begin_face() { faces.emplace_back(); }
    void next_vertex(std::size_t v) { faces.back().push_back(static_cast<int>(v)); }
    std::vector<std::vector<int>> faces;
};

std::size_t boostFaces(const IndexNetwork& network)
{
    const IndexGraph& g = network.graph;
    std::vector<std::vector<IndexEdge>> embedding(boost::num_vertices(g));
    for (std::size_t v = 0; v < embedding.size(); ++v)
    {
        std::vector<std::pair<float, IndexEdge>> around;
        for (const IndexEdge& e : boost::make_iterator_range(boost::out_edges(v, g)))
        {
            const Ogre::Vector2 d = network.positions[boost::target(e, g)] - network.positions[v];
            around.emplace_back(std::atan2(d.y, d.x), e);
        }
        std::sort(around.begin(), around.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : around)
            embedding[v].push_back(entry.second);
    }
    FaceCollector collector;
    boost::planar_face_traversal(g, embedding.data(), collector);
    return collector.faces.size();
}

void setRoads(benchmark::State& state, const RoadGraph& graph, std::size_t faces)
{
    state.counters["roads"] = static_cast<double>(boost::num_edges(graph));
    state.counters["faces"] = static_cast<double>(faces);
}

/// Runs body in the benchmark loop; returns the mean seconds per run.
template <typename Body>
double timed(benchmark::State& state, Body body)
{
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        body();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    return seconds / static_cast<double>(state.iterations());
}

void compareWithBoost(benchmark::State& state, int side, double seconds, std::size_t faces)
{
    const auto boost = boostRuns.find(side);
    if (boost == boostRuns.end() || faces == 0)
        return;
    state.counters["vsBoost"] = seconds / boost->second.seconds;
    state.counters["vsBoostPerFace"] = (seconds / static_cast<double>(faces))
        / (boost->second.seconds / static_cast<double>(boost->second.faces));
}

void BoostFaceTraversal(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const RoadGraph& roads = grid(side).graph;
    const IndexNetwork network = indexNetwork(roads);
    std::size_t faces = 0;
    const double seconds = timed(state, [&] { faces = boostFaces(network); });
    boostRuns[side] = {seconds, faces};
    setRoads(state, roads, faces);
}

void ExtractCycles(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const RoadGraph& roads = grid(side).graph;
    std::size_t faces = 0;
    const double seconds = timed(state, [&] {
        NodeLists cycles;
        extractCycles(roads, cycles, nullptr, 10000);
        faces = cycles.size();
        benchmark::DoNotOptimize(cycles.data());
    });
    setRoads(state, roads, faces);
    compareWithBoost(state, side, seconds, faces);
}

void ExtractPrimitives(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const RoadGraph& roads = grid(side).graph;
    std::size_t faces = 0;
    const double seconds = timed(state, [&] {
        NodeLists filaments, cycles;
        extractPrimitives(roads, filaments, cycles);
        faces = cycles.size();
        benchmark::DoNotOptimize(cycles.data());
    });
    setRoads(state, roads, faces);
    compareWithBoost(state, side, seconds, faces);
}

void gridSizes(benchmark::internal::Benchmark* b)
{
    for (int side : gridSides)
        b->Arg(side);
    b->Unit(benchmark::kMillisecond);
}
}

BENCHMARK(BoostFaceTraversal)->Apply(gridSizes);
BENCHMARK(ExtractCycles)->Apply(gridSizes);
BENCHMARK(ExtractPrimitives)->Apply(gridSizes);

BENCHMARK_MAIN();
