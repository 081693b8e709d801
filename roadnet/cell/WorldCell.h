#pragma once

#include "roadnet/cell/CellGenParams.h"
#include "roadnet/geometry/CrossingBands.h"
#include "roadnet/graph/CycleExtraction.h"
#include "roadnet/graph/RoadGraph.h"
#include "roadnet/scene/MeshBuffers.h"
#include "roadnet/scene/WorldObject.h"

#include <OgreResource.h>
#include <OgreVector.h>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CellBudget;
class CellRandom;
class ExportDoc;
class GeometryArena;
class MeshBuilder;
class NodeInterface;
class PrimaryRoadInterface;
class RoadInterface;
class SLAV;
class SimpleNode;
class SimpleRoad;
class WorkMeter;
class WorldBlock;

/// A city cell: the area enclosed by one minimal cycle of the primary road
/// network, filled with secondary roads, blocks, pavements, lots and
/// buildings grown from its own parameters and seed.
///
/// The cell knows its boundary junctions in walking order (primary
/// junctions: PrimaryNodeInterface), the primary road between each junction
/// and the next, and the dead-end primary roads (filaments) reaching into
/// it. It depends on each of those roads (it is among the road's dependants
/// whenever the road is a WorldObject, reached by a cross-cast from its
/// PrimaryRoadInterface), so invalidating a road invalidates the cell.
///
/// Ownership: the cell owns its own graph's SimpleNodes and SimpleRoads (the
/// graph's edges also carry installed primary roads, which it does not own),
/// its blocks and buildings builder (between block generation and the
/// buildings mesh), its debug drawing, its two entities and meshes
/// (N + "Roads" and N + "Buildings" in the resource group "custom") and its
/// scene node, a child of the root node of the scene installed in
/// SceneHost. It owns no primary junction or road.
///
/// Generation is deterministic: a cell regenerated from unchanged inputs
/// grows the same roads, lots and buildings. Every scan follows the graph's
/// list orders; every random draw comes from a CellRandom seeded with the
/// cell's seed, one for the roads and one for the blocks.
///
/// Headless: nothing here needs a display.
class WorldCell : public WorldObject, public Ogre::ManualResourceLoader
{
public:
    /// A growth queue entry: a node to grow from and the ground direction
    /// (unit x, z) its directions are turned from.
    using GrowthEntry = std::pair<NodeInterface*, Ogre::Vector2>;

    /// Growth never makes more roads than this in one run, whatever the
    /// record; reaching it is logged.
    static constexpr unsigned MAX_GROWN_ROADS = 100000;
    /// Height above the terrain surface at which the debug drawing of the
    /// inset steps is raised.
    static constexpr Ogre::Real insetDebugRaise = 0.1f;

    // Parameters, presets and names, for the whole process.

    /// The preset of that index ("Manhattan", "Industrial", "Suburbia").
    /// Throws Ogre::InvalidParametersException for an index above 2.
    static const CellGenParams& presetGenParams(unsigned index);
    /// The record every new cell copies; starts as a copy of "Manhattan".
    static CellGenParams getDefaultGenParams();
    /// Changes the default record; existing cells keep theirs.
    static void setDefaultGenParams(const CellGenParams& params);
    /// The next cell is named "cell0" again.
    static void resetNameCounter();

    /// A cell named "cell" followed by the running number, with a copy of
    /// the default record, an empty graph and no scene objects but its scene
    /// node, bounded by cycle (setCycle). The graphs are the world's plot
    /// graph and road graph: not owned, they must outlive the cell. Throws
    /// Ogre::InvalidStateException, with nothing made, when no scene is
    /// installed in SceneHost; throws as setCycle does.
    WorldCell(RoadGraph* plotGraph, RoadGraph* roadGraph, const std::vector<NodeInterface*>& cycle,
              int displayMode);
    /// Leaves its roads' dependants, deletes its network, blocks, builder and
    /// scene objects, and destroys its scene node.
    ~WorldCell() override;

    // Scene object.

    /// Rebuilds the scene objects from the current network: the roads mesh
    /// when displayMode >= 1, the debug drawing when genParams.debug is set,
    /// the buildings mesh when displayMode >= 2 (from the blocks of the last
    /// generateBlocks, which are deleted then).
    void build() override;
    /// Forgets the filed boundary (isInside), then clears the valid flag as
    /// every scene object does.
    void invalidate() override;
    /// Forwarded to every boundary road that is a scene object, in list order.
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    /// Manual meshes of the cell need no reloading.
    void loadResource(Ogre::Resource*) override {}

    // Parameters.

    CellGenParams getGenParams() const { return genParams; }
    /// Copies the record into the cell, then invalidates it.
    void setGenParams(const CellGenParams& params);

    // Boundary and filaments.

    /// Empties the network, leaves the old boundary roads and takes cycle as
    /// the new boundary: the road of the road graph between every junction
    /// and the next (the last back to the first) is appended to the boundary
    /// roads, and the cell registers with it as it is appended. Invalidates.
    ///
    /// A cycle the cell cannot bound is refused and logged, leaving the cell
    /// with no cycle and no boundary: fewer than three junctions, a repeated
    /// or null junction, or a node that is not a PrimaryNodeInterface.
    /// Throws Ogre::ItemIdentityException ("Edge not found") when two
    /// consecutive junctions are not joined, leaving the new cycle stored
    /// and the boundary roads found before the missing one.
    void setCycle(const std::vector<NodeInterface*>& newCycle);
    const std::vector<NodeInterface*>& getCycle() const { return cycle; }
    /// boundaryRoads[i] joins cycle[i] and cycle[(i + 1) mod n].
    const std::vector<RoadInterface*>& getBoundaryRoads() const { return boundaryRoads; }
    const std::vector<RoadInterface*>& getFilaments() const { return filaments; }
    bool isBoundaryNode(NodeInterface* node) const;
    /// The same junctions in the same cyclic order, in either direction and
    /// from any start.
    bool isSameCycle(const std::vector<NodeInterface*>& other) const;
    /// Even-odd test of the ground point against the boundary roads' plots;
    /// filaments take no part. From the boundary's edges filed by the last
    /// generateRoads while the cell stays valid, otherwise from the roads.
    bool isInside(const Ogre::Vector2& p) const;
    /// Ground positions of the cycle's junctions, in order.
    std::vector<Ogre::Vector2> getPolygon() const;
    /// Signed area of getPolygon: positive when the cycle runs
    /// counter-clockwise with x to the right and z up.
    Ogre::Real getArea() const;
    /// Appends road to the filaments (no duplicate check), registers with
    /// it, invalidates.
    void addFilament(PrimaryRoadInterface* road);
    /// Erases the first filament entry of road, keeping the others' order,
    /// empties the network (which may hold the road installed, so the road
    /// may be deleted next) and leaves the road's dependants unless the cell
    /// still holds it in either list. Invalidates, whether road was a
    /// filament or not.
    void removeFilament(PrimaryRoadInterface* road);
    /// Empties the filaments, leaving each road's dependants unless it is
    /// still a boundary road. Invalidates.
    void clearFilaments();
    /// Empties the boundary roads, leaving each road's dependants unless it
    /// is still a filament. Invalidates. The cycle stays.
    void clearBoundary();
    /// Leaves every road, empties the network and destroys the scene objects;
    /// the cycle and the parameters stay.
    void reset();

    // The cell's own graph.

    /// A new node of the cell's graph at the ground point, placed 12.0 above
    /// the terrain (at height 0 where no terrain lies below).
    SimpleNode* createNode(const Ogre::Vector2& p);
    /// A new node of the cell's graph exactly at the world point.
    SimpleNode* createNode(const Ogre::Vector3& p);
    /// A secondary road between two nodes of the cell's graph, of the cell's
    /// road width. Null when they are already joined (the attempt still
    /// counts in RoadGraph::addCount).
    SimpleRoad* createRoad(NodeInterface* a, NodeInterface* b);
    /// Takes the road's edge out of the graph (telling its end nodes) and
    /// deletes the road.
    void removeRoad(RoadInterface* road);
    /// Deletes every SimpleRoad and node of the graph and empties it; leaves
    /// the boundary and filaments alone.
    void clearRoadNetwork();

    // Secondary road growth (WorldCellGrowth.cpp).

    /// Grows the secondary network from seeds on the longest boundary roads,
    /// breadth-first, drawing from random. Ends under any record: a record
    /// that CellGenParams::canGenerate refuses grows nothing (logged), no
    /// run grows more than MAX_GROWN_ROADS roads (logged), and growth stops
    /// when the cell's CellBudget of snap queries is spent (logged).
    void growRoads(CellRandom& random);
    /// Grows one segment from `from` towards target: the new node when the
    /// segment ended in free space inside the cell, else null (a target
    /// that is not finite grows nothing). roadCount counts the roads grown;
    /// what its snap query visited is added to budget.
    SimpleNode* growSegment(CellRandom& random, NodeInterface* from, const Ogre::Vector2& target,
                            unsigned& roadCount, CellBudget& budget);

    // Generation steps (WorldCellSteps.cpp).

    /// generateRoads when displayMode > 0.
    void updateRoads();
    /// generateBlocks when displayMode > 1.
    void updateBlocks();
    /// Empties the network, files the boundary roads' edges for isInside,
    /// installs the plotted boundary and filament roads, grows the secondary roads from the cell's seed, then computes
    /// the junction corners and surfaces and the road surfaces.
    void generateRoads();
    /// Copies every plotted segment of the boundary roads, then of the
    /// filaments, into the cell's graph; shared ends become one node. Throws
    /// Ogre::ItemIdentityException ("Road not Installed") when a road is
    /// installed twice, keeping what was installed so far; throws
    /// Ogre::InvalidParametersException for a road that is not primary.
    void installRoads();
    /// Builds the roads mesh N + "Roads" and its entity N + "RoadsEnt" from
    /// the current network, replacing any of the same names.
    void buildRoadMesh();
    /// Destroys the debug drawing, both entities and, whenever they exist,
    /// both meshes.
    void destroySceneObjects();
    /// Hands the buffers of both meshes' last builds to the installed spare
    /// buffer store (freed without one): called once the meshes are gone.
    void releaseMeshBuffers();
    /// Shows what mode asks for (0 nothing, 1 roads, 2 and 3 roads and
    /// buildings), hiding the rest and generating and building only what is
    /// missing; other modes change nothing but the stored mode. The valid
    /// flag is left alone.
    void setDisplayMode(int mode);
    int getDisplayMode() const { return displayMode; }
    /// Hands the buildings mesh, then the roads mesh, to doc; a mesh without
    /// entity is skipped.
    void exportMesh(ExportDoc* doc);

    // Blocks (WorldCellBlocks.cpp).

    /// Deletes the blocks and builder of an earlier call, then makes a block
    /// for every face of the cell's graph, drawing from a generator seeded
    /// with the cell's seed, into a new builder of the mesh N + "Buildings".
    /// The faces' insets and the blocks share one CellBudget: once a kind of
    /// its work is spent (logged once) the blocks after it get no more of it.
    /// A record that CellGenParams::canGenerate refuses makes no blocks and
    /// no builder (logged). Faces whose block outline, or whose block's
    /// inner pavement outline, turned inside out make no blocks; how many is
    /// logged once at the end. So is, in one line, how many insets of its
    /// faces, pavements and footprints were not sound and were replaced by
    /// a sound offset, and how many footprints got no body (WorldBlock).
    void generateBlocks();
    /// What computeBlockPolygon made of a face.
    enum BlockOutline
    {
        /// The polygon holds the block outline.
        OUTLINE_MADE,
        /// No block: the inset collapsed and nothing is left of the mitred
        /// inset either (nothing logged), or the face turns back at a node
        /// that is no dead end or runs clockwise (logged).
        OUTLINE_REFUSED,
        /// No block: the inset was not sound (with an edge moved outwards:
        /// it turned inside out, turnedInsideOut) and nothing is left of the
        /// mitred inset; not logged here, the cell counts them.
        OUTLINE_INSIDE_OUT,
        /// The polygon holds the block outline: the inset was not sound, or
        /// collapsed, and the mitred inset of the face took its place.
        OUTLINE_REPLACED
    };
    /// The block outline of a face: every face edge moved inwards by its
    /// road's width, roads[k] being the road from face[k] to the next node
    /// (CycleExtraction's RoadList of the face), by the shrinking vertex
    /// list (initBlockSlav) where its outline is sound, and otherwise by
    /// mitredInset of the face, the largest piece of it (repairInset; the
    /// tips of dead ends squared off at their road's width as the list goes
    /// round them). A broken or clockwise face (faceOrientation) is refused
    /// before any road is read; so is, with nothing logged, a face whose
    /// inset takes more work than meter gives (not null, SLAV::shrink and
    /// the mitred inset alike). polygon, empty on entry, holds the outline
    /// only for OUTLINE_MADE and OUTLINE_REPLACED.
    BlockOutline computeBlockPolygon(const NodeList& face, const RoadList& roads,
                                     std::vector<Ogre::Vector3>& polygon, WorkMeter* meter = nullptr) const;
    /// The ring computeBlockPolygon insets: the face's nodes' positions, into
    /// ring, and the width of the road from each to the next, into widths
    /// (both emptied first).
    static void faceOutline(const NodeList& face, const RoadList& roads, std::vector<Ogre::Vector3>& ring,
                            std::vector<Ogre::Real>& widths);
    /// Whether the walk turns back (a, b, a) at a node b whose degree is not
    /// 1. False for an empty face.
    static bool hasBackTrack(const NodeList& face);
    /// Appends the inset vertices of the face, with its roads as for
    /// computeBlockPolygon, to slav: one per node, two around the tip of a
    /// dead end.
    static void initBlockSlav(const NodeList& face, const RoadList& roads, SLAV& slav);
    /// Draws how the inset of every face (faces, with the roads along each)
    /// proceeds into the debug object (nothing without one). Each step draws
    /// every vertex of its ring: the steps drawn take their vertices from the
    /// budget's inset drawing, and once it is spent (logged once) the drawing
    /// ends there.
    void drawInsetDebug(const NodeLists& faces, const std::vector<RoadList>& faceRoads, CellBudget& budget);
    /// Builds the buildings mesh and its entity N + "BuildsEnt" from the
    /// builder, replacing any of the same names, then deletes the builder and
    /// the blocks. Nothing without a builder.
    void buildBuildingsMesh();

    // Read access.

    const std::string& getName() const { return name; }
    const RoadGraph& getGraph() const { return graph; }
    const std::vector<WorldBlock*>& getBlocks() const { return blocks; }
    Ogre::Entity* getRoadsEntity() const { return roadsEntity; }
    Ogre::Entity* getBuildingsEntity() const { return buildingsEntity; }
    Ogre::ManualObject* getDebugObject() const { return debugObject; }

private:
    using InstallMap = std::unordered_map<const NodeInterface*, SimpleNode*>;

    /// Why a cycle cannot bound a cell, or an empty text.
    static std::string cycleProblem(const std::vector<NodeInterface*>& candidate);
    void registerWith(RoadInterface* road);
    /// Leaves road's dependants unless a list still holds it.
    void unregisterFrom(RoadInterface* road);
    bool holds(const RoadInterface* road) const;
    /// A node of the cell's graph: every one is the cell's own.
    static SimpleNode* ownNode(NodeInterface* node);
    /// A road of the cell's graph when it is the cell's own (a grown road),
    /// null for an installed primary road. Told apart without a
    /// dynamic_cast: the walk over a large cell's roads paid for the casts.
    static SimpleRoad* ownRoad(RoadInterface* road);
    /// The nodes of the cell's graph in vertex order, the roads in edge
    /// order (installed ones included): lists to walk with
    /// forEachReadAhead.
    std::vector<NodeInterface*> graphNodes() const;
    std::vector<RoadInterface*> graphRoads() const;
    void log(const std::string& message) const;

    // Growth.
    void seedGrowth(std::deque<GrowthEntry>& queue, CellBudget& budget);
    void seedFrom(unsigned index, PrimaryRoadInterface* road, std::deque<GrowthEntry>& queue,
                  CellBudget& budget);
    void growFrom(CellRandom& random, const GrowthEntry& entry, std::deque<GrowthEntry>& queue,
                  unsigned& roadCount, CellBudget& budget);
    /// snapNewRoad from `from` towards target with the cell's snap radius;
    /// what it visited is added to budget.
    int snapGrowth(NodeInterface* from, const Ogre::Vector2& target, CellBudget& budget, Ogre::Vector3& point,
                   RoadGraph::Vertex& vertex, RoadGraph::Edge& edge) const;
    SimpleNode* splitNode(const RoadGraph::Edge& crossed, const Ogre::Vector3& point);
    void splitEdge(const RoadGraph::Edge& crossed, SimpleNode* node);

    // Steps.
    /// Files every edge of the boundary roads' ground lines for isInside.
    void fileBoundary();
    /// The corners and surface of every junction of the network, all read
    /// at once.
    void computeCorners();
    void installRoad(PrimaryRoadInterface* road, InstallMap& map);
    SimpleNode* installedNode(const NodeInterface* node, InstallMap& map);
    void buildDebugObject();
    /// Destroys entity (if any) and the mesh of that name (if it exists).
    void destroyMesh(Ogre::Entity*& entity, const std::string& meshName);
    Ogre::Entity* attachMesh(const std::string& entityName, const std::string& meshName);
    void showRoads();
    void showBuildings();

    // Blocks.
    void drawBlocksDebug();
    /// Deletes the buildings builder and the blocks.
    void deleteBlocks();

    static CellGenParams defaultGenParams;
    static int nameCounter;

    int displayMode;
    std::string name;
    Ogre::ManualObject* debugObject = nullptr;
    Ogre::Entity* buildingsEntity = nullptr;
    Ogre::Entity* roadsEntity = nullptr;
    RoadGraph graph;
    RoadGraph* plotGraph;
    RoadGraph* roadGraph;
    CellGenParams genParams;
    std::vector<RoadInterface*> boundaryRoads;
    /// The boundary roads' edges as the last generateRoads found them.
    CrossingBands boundaryBands;
    std::vector<NodeInterface*> cycle;
    std::vector<RoadInterface*> filaments;
    std::vector<WorldBlock*> blocks;
    MeshBuilder* buildingsBuilder = nullptr;
    /// The arena the cells share, held for the buildings' lists from
    /// generateBlocks until the buildings mesh is built.
    std::shared_ptr<GeometryArena> buildingsArena;
    /// The buffers of the last roads and buildings meshes, for the next.
    MeshBuffers roadsBuffers;
    MeshBuffers buildingsBuffers;
};
