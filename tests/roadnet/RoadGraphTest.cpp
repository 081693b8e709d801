#include "tests/roadnet/TestNetwork.h"
#include <gtest/gtest.h>
TEST(RoadGraph, Compiles) { TestNetwork n; n.road(n.node(0,0), n.node(1,0)); }
