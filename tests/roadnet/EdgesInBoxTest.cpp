/*
 * Tests that edgesInBox copies, into a new graph and in the source's edge order, the edges that
 * have a point in a box, recording each original vertex's copy. It also tests that
 * GroundBox::around spans both ends of every given edge and that meets counts boxes sharing only a
 * corner.
 */
#include "roadnet/graph/EdgesInBox.h"

#include "tests/roadnet/TestNetwork.h"

#include <gtest/gtest.h>

namespace
{
using Ogre::Vector2;

TEST(EdgesInBoxTest, TakesTheEdgesWithAPointInTheBoxInGraphOrder)
{
    TestNetwork n;
    // The expected names assume nodes are named by creation order, a as "0" through e as "4".
    const auto a = n.node(0, 0), b = n.node(10, 0), c = n.node(10, 10), d = n.node(30, 30), e = n.node(30, 0);
    n.road(a, b);
    n.road(d, e);
    n.road(c, d);
    n.road(b, e);
    // The box [5, 10] x [-5, 10]: a-b lies partly inside, c-d touches its
    // corner, b-e starts on its border, d-e lies away.
    const GroundBox box{Vector2(5, -5), Vector2(10, 10)};
    std::unordered_map<RoadGraph::Vertex, RoadGraph::Vertex> copies;
    const RoadGraph nearby = edgesInBox(n.graph, box, copies);

    std::vector<std::pair<std::string, std::string>> edges;
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(nearby)))
        edges.emplace_back(static_cast<TestNode*>(nearby[boost::source(edge, nearby)])->name,
                           static_cast<TestNode*>(nearby[boost::target(edge, nearby)])->name);
    // d-e, named "3"-"4", is left out; the rest keep the order of the n.road calls.
    EXPECT_EQ(edges, (std::vector<std::pair<std::string, std::string>>{{"0", "1"}, {"2", "3"}, {"1", "4"}}));
    // All five vertices are copied: d comes in through c-d and e through b-e.
    EXPECT_EQ(copies.size(), 5u);
    for (const auto& [original, copy] : copies)
        EXPECT_EQ(nearby[copy], n.graph[original]);
    // The copy carries the same roads and sends no notice.
    EXPECT_EQ(nearby[*boost::edges(nearby).first], n.graph[*boost::edges(n.graph).first]);
    // Two log entries per road added in the test network; edgesInBox adds none.
    EXPECT_EQ(n.log.size(), 4u * 2);
}

TEST(EdgesInBoxTest, TheBoxAroundEdgesHoldsBothEndsOfEach)
{
    TestNetwork n;
    const auto a = n.node(3, -2), b = n.node(-1, 7), c = n.node(5, 1);
    const std::vector<RoadGraph::Edge> edges{n.road(a, b), n.road(b, c)};
    const GroundBox box = GroundBox::around(n.graph, edges);
    EXPECT_EQ(box.low, Vector2(-1, -2));
    EXPECT_EQ(box.high, Vector2(5, 7));
    // Sharing only the corner (5, 7) counts as meeting.
    EXPECT_TRUE(box.meets(GroundBox{Vector2(5, 7), Vector2(6, 8)}));
    // The other box starts at x = 5.5, past the high x of 5.
    EXPECT_FALSE(box.meets(GroundBox{Vector2(5.5f, 0), Vector2(6, 8)}));
}
}
