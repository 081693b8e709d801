// Hand-built worlds that once grew broken cities or grew without end, loaded
// from their documents over the default terrain without the 3D view: every
// cell keeps its buildings inside its boundary, no face is lost or walked
// inside out, and a huge cell of a tiny record stops at its work budget.
#include "tests/world/EditedWorld.h"

#include "document/WorldDocumentReader.h"
#include "roadnet/cell/Building.h"
#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/RoadCrossings.h"
#include "support/LogCapture.h"
#include "tests/roadnet/BuildingPlacement.h"

#include <gtest/gtest.h>

namespace
{
using namespace worldtest;
using Ogre::Vector2;

const std::string casesFolder = std::string(VELLUMAR_TEST_DATA_DIR) + "/cases/";

/// A document's world built as the document commands build it (junctions,
/// off the terrain at the height 0, roads with their records, cells with
/// their cycles, filaments and records, no cycle search), over the relief
/// terrain of the default document.
class CaseWorld
{
public:
    explicit CaseWorld(const std::string& document)
    {
        WorldDocumentReader reader(WorldRoad::getDefaultGenParams(), WorldCell::getDefaultGenParams());
        if (!reader.readFile(casesFolder + document, record))
            ADD_FAILURE() << reader.getError();
        std::vector<WorldNode*> junctions;
        for (const WorldRecord::Junction& junction : record.junctions)
        {
            junctions.push_back(world.editor.createNode());
            if (!junctions.back()->setPosition2D(junction.position))
                junctions.back()->setPosition3D(junction.position.x, 0.0f, junction.position.y);
        }
        std::vector<WorldRoad*> roads;
        for (const WorldRecord::Road& road : record.roads)
        {
            roads.push_back(new WorldRoad(junctions.at(road.source), junctions.at(road.target), &world.plotGraph,
                                          &world.roadGraph, world.scene, road.params));
            world.roads.push_back(roads.back());
        }
        for (const WorldRecord::Cell& cell : record.cells)
        {
            std::vector<NodeInterface*> cycle;
            for (std::size_t junction : cell.cycle)
                cycle.push_back(junctions.at(junction));
            world.cells.push_back(new WorldCell(&world.plotGraph, &world.roadGraph, cycle, 2));
            for (std::size_t filament : cell.filaments)
                world.cells.back()->addFilament(roads.at(filament));
            world.cells.back()->setGenParams(cell.params);
        }
        buildStale(world.nodes);
        buildStale(world.roads);
    }

    /// Generates the cell's roads and blocks (kept until the next call).
    WorldCell& generate(std::size_t index)
    {
        WorldCell& cell = *world.cells.at(index);
        cell.generateRoads();
        cell.generateBlocks();
        return cell;
    }

    WorldRecord record;
    SceneTerrain terrain{reliefScene()};
    EditedWorld world{terrain, &reliefScene()};
};

/// The buildings of the cell's blocks, and how many have a corner outside
/// its boundary.
struct BuildingCount
{
    explicit BuildingCount(const WorldCell& cell)
    {
        for (const WorldBlock* block : cell.getBlocks())
            for (const Building* building : block->getBuildings())
            {
                ++total;
                const ListView<float> vertices = building->getVertices();
                for (std::size_t v = 0; v + 2 < vertices.size(); v += 8)
                    if (!cell.isInside(Vector2(vertices[v], vertices[v + 2])))
                    {
                        ++outside;
                        break;
                    }
            }
    }

    unsigned total = 0;
    unsigned outside = 0;
};
} // namespace

TEST(CaseDocuments, TwoCellsSharingARoadKeepEveryBuildingInsideTheirBoundaries)
{
    CaseWorld two("two-cells.vrx");
    ASSERT_EQ(two.world.cells.size(), 2u);
    // The second cell crossed its own boundary with every seed from 1 to 11.
    for (int seed = 1; seed <= 11; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CellGenParams params = two.world.cells[1]->getGenParams();
        params.seed = seed;
        two.world.cells[1]->setGenParams(params);
        for (std::size_t index = 0; index < 2; ++index)
        {
            LogCapture log;
            const WorldCell& cell = two.generate(index);
            EXPECT_TRUE(crossingRoads(cell.getGraph()).empty()) << cell.getName();
            const BuildingCount buildings(cell);
            EXPECT_GT(buildings.total, 100u) << cell.getName();
            EXPECT_EQ(buildings.outside, 0u) << cell.getName();
            EXPECT_FALSE(log.contains("Primitive Infinitum"));
            EXPECT_FALSE(log.contains("Cycle extraction"));
        }
    }
}


TEST(CaseDocuments, ADeadEndRoadInATriangleLosesNoBlockToABrokenFace)
{
    // The dead end's plot crosses the plot of a boundary road near their
    // junction; growth crossed nothing. Once three faces walked through
    // crossings were refused as back-tracks ("Road Error").
    CaseWorld document("edge-on-wall.vrx");
    LogCapture log;
    const WorldCell& cell = document.generate(0);
    const RoadGraph& graph = cell.getGraph();
    const std::unordered_set<RoadSlot> crossing = crossingRoads(graph);
    EXPECT_EQ(crossing.size(), 2u);
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
    {
        if (crossing.count(&graph[edge]) != 0)
        {
            EXPECT_NE(dynamic_cast<PrimaryRoadInterface*>(graph[edge]), nullptr);
        }
    }
    const BuildingCount buildings(cell);
    EXPECT_GT(buildings.total, 2700u);
    EXPECT_EQ(buildings.outside, 0u);
    EXPECT_FALSE(log.contains("Road Error"));
    EXPECT_FALSE(log.contains("Primitive Infinitum"));
}

TEST(CaseDocuments, AnIndustrialWorldOnTheHillsKeepsEveryBuildingInItsBlockAndCell)
{
    // The first world a new user built by hand: one building wall of an
    // Industrial cell ran 714 m out into open ground.
    CaseWorld hills("hills-industrial.vrx");
    ASSERT_FALSE(hills.world.cells.empty());
    for (std::size_t index = 0; index < hills.world.cells.size(); ++index)
    {
        const WorldCell& cell = hills.generate(index);
        const cellcheck::Placement placement = cellcheck::placementOf(cell);
        EXPECT_GT(placement.buildings, 0u) << cell.getName();
        EXPECT_EQ(placement.outsideCell, 0u) << cell.getName();
        EXPECT_EQ(placement.outsideBlock, 0u) << cell.getName() << ": the farthest " << placement.farthest << " m out";
    }
}

TEST(CaseDocuments, DeletingAJunctionBetweenTwoBoundaryRoadsKeepsTheCellsRecordAndItsDeadEnd)
{
    // The cell's junction "5" lies between two of its roads; the road that
    // joins its neighbours closes the area again.
    CaseWorld document("delete-junction-keeps-cell.vrx");
    const auto labelled = [&document](const std::string& label) {
        for (std::size_t i = 0; i < document.record.junctions.size(); ++i)
            if (document.record.junctions[i].label == label)
                return document.world.nodes.at(i);
        ADD_FAILURE() << "no junction " << label;
        return static_cast<WorldNode*>(nullptr);
    };
    WorldNode* tip = labelled("tip");
    WorldRoad* deadEnd = document.world.roads.at(document.record.cells.at(0).filaments.at(0));
    ASSERT_TRUE(deadEnd->getSrcNode() == tip || deadEnd->getDstNode() == tip);

    document.world.editor.deleteNode(labelled("5"));
    ASSERT_EQ(document.world.cells.size(), 1u);
    const WorldCell& cell = *document.world.cells.front();
    EXPECT_TRUE(cell.isSameCycle({labelled("a"), labelled("b"), labelled("c")}));
    EXPECT_EQ(cell.getGenParams(), document.record.cells[0].params);
    EXPECT_EQ(cell.getGenParams().type, CellGenParams::BUILDING_SUBURBIA);
    EXPECT_EQ(cell.getFilaments(), std::vector<RoadInterface*>{deadEnd});

    // The city the cell grows holds the dead end and crosses it nowhere;
    // only the primary plots meet near the junction they share.
    const WorldCell& grown = document.generate(0);
    const RoadGraph& graph = grown.getGraph();
    const auto edges = boost::make_iterator_range(boost::edges(graph));
    EXPECT_TRUE(std::any_of(edges.begin(), edges.end(),
                            [&](const RoadGraph::Edge& edge) { return graph[edge] == deadEnd; }));
    const std::unordered_set<RoadSlot> crossing = crossingRoads(graph);
    for (const RoadGraph::Edge& edge : edges)
    {
        if (crossing.count(&graph[edge]) != 0)
        {
            EXPECT_NE(dynamic_cast<PrimaryRoadInterface*>(graph[edge]), nullptr);
        }
    }
}

TEST(CaseDocuments, AHugeCellOfATinyRecordStopsAtWhatItsSnapQueriesVisitAndKeepsItsRoads)
{
    // A cell of 2,000 km off the terrain with segments, snap radius and lots
    // of half a metre: far from the origin each snap query weighed the roads
    // around it at a cost the number of queries did not show, and the first
    // update never ended. Growth now stops at what the queries visited,
    // logged once with the cell's name; the roads grown are kept.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "two hundred million visits take minutes under the sanitizers; the budget's own tests run "
                    "there";
#endif
    CaseWorld huge("huge-cell-tiny-record.vrx");
    ASSERT_EQ(huge.world.cells.size(), 1u);
    LogCapture log;
    const WorldCell& cell = huge.generate(0);
    EXPECT_EQ(log.count("Cell " + cell.getName() + ": work budget reached at "
                            + std::to_string(CellBudget::MAX_SNAP_VISITS) + " " + CellBudget::SNAP_VISITS + "; "
                            + CellBudget::CITY_KEPT,
                        Ogre::LML_NORMAL),
              1);
    std::size_t secondary = 0;
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(cell.getGraph())))
        secondary += cell.getGraph()[edge]->asPrimary() == nullptr;
    EXPECT_GT(secondary, 1000u);
}
