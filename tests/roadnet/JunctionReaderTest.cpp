// Corners of every junction read at once match those read junction by
// junction from the graph.
#include "SecondaryNetwork.h"

#include "roadnet/graph/JunctionCorners.h"
#include "roadnet/graph/JunctionReader.h"

#include <gtest/gtest.h>

namespace
{
/// Junctions of every rule, their neighbours added out of the order of
/// their directions, a primary road at one walk junction, and a node with
/// no road.
void buildJunctions(SecondaryNetwork& net)
{
    // The walk junction has four roads of widths 4, 5, 4 and 8. They are added in the order north,
    // east, west, south rather than by angle, and the east road names the junction as its second
    // node.
    SimpleNode& walk = net.node(0, 0, 1);
    SimpleNode& east = net.node(20, 1);
    SimpleNode& south = net.node(-1, -20);
    SimpleNode& north = net.node(2, 20, 3);
    SimpleNode& west = net.node(-20, 0);
    net.road(walk, north, 4);
    net.road(east, walk, 5);
    net.road(walk, west, 4);
    net.primaryRoad(south, walk, 8);

    // Five roads of width 3, each naming the junction as its second node, with ends listed out of
    // angular order.
    SimpleNode& fan = net.node(100, 0);
    for (const auto& [x, z] : {std::pair{110, 3}, {90, 1}, {101, 12}, {98, -9}, {108, -7}})
        net.road(net.node(Ogre::Real(x), Ogre::Real(z)), fan, 3);

    // The three widths are equal, so the branch is chosen by the most opposite pair: east and the
    // nearly opposite west end.
    SimpleNode& three = net.node(0, 100);
    net.road(three, net.node(10, 100), 3);
    net.road(net.node(-10, 101), three, 3);
    net.road(three, net.node(0, 110), 3);

    // Widths 2, 3 and 4 all differ, which the three-way rule does not accept.
    SimpleNode& uneven = net.node(100, 100);
    net.road(uneven, net.node(110, 100), 2);
    net.road(uneven, net.node(90, 100), 3);
    net.road(net.node(100, 90), uneven, 4);

    // A node with no road, which gives the no-roads rule and no arms.
    net.node(200, 200);
}
}

TEST(JunctionReaderTest, GivesEveryJunctionTheCornersTheGraphGives)
{
    SecondaryNetwork net;
    buildJunctions(net);
    const JunctionReader reader(net.graph);
    ASSERT_EQ(net.nodes.size(), reader.size());
    // Reader index j follows the order of boost::vertices, and each index must carry the same node
    // pointer.
    std::size_t j = 0;
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(net.graph)))
    {
        SCOPED_TRACE(j);
        ASSERT_EQ(net.graph[v], reader.node(j));
        const auto degree = unsigned(boost::out_degree(v, net.graph));
        // Built from the graph alone, with the vertex's full out-degree as the step count.
        const JunctionCorners expected(net.graph, v, net.graph[v]->getPosition3D(), degree);
        const JunctionCorners read = reader.corners(j);
        EXPECT_EQ(expected.getRule(), read.getRule());
        ASSERT_EQ(expected.getArms().size(), read.getArms().size());
        for (std::size_t k = 0; k < read.getArms().size(); ++k)
        {
            const JunctionCorners::Arm& e = expected.getArms()[k];
            const JunctionCorners::Arm& a = read.getArms()[k];
            EXPECT_EQ(e.edge.get_property(), a.edge.get_property());
            EXPECT_EQ(boost::source(e.edge, net.graph), boost::source(a.edge, net.graph));
            EXPECT_EQ(boost::target(e.edge, net.graph), boost::target(a.edge, net.graph));
            EXPECT_EQ(e.width, a.width);
            EXPECT_EQ(e.first, a.first);
            EXPECT_EQ(e.second, a.second);
        }
        ++j;
    }
}

TEST(JunctionReaderTest, FindsTheJunctionsWithAPrimaryRoad)
{
    SecondaryNetwork net;
    buildJunctions(net);
    // Indices follow creation order: walk is 0, east 1 and south 2, so only 0 and 2 touch the
    // primary road.
    const JunctionReader reader(net.graph);
    // The walk junction and its southern neighbour share the primary road.
    for (std::size_t j = 0; j < reader.size(); ++j)
        EXPECT_EQ(j == 0 || j == 2, reader.hasPrimaryRoad(j)) << j;
}
