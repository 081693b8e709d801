#pragma once

#include "roadnet/cell/CellGenParams.h"
#include "roadnet/graph/CycleExtraction.h"
#include "roadnet/graph/RoadGraph.h"
#include "world/RoadGenParams.h"

#include <OgrePrerequisites.h>

#include <vector>

class EditingHost;
class PrimaryRoadInterface;
class RoadInterface;
class WorldCell;
class WorldNode;
class WorldRoad;

/// The editing operations on the primary road network, with the city cells
/// kept in step: a road that closes an area makes a cell, one that divides a
/// cell replaces it by two that inherit its parameters, deleting a road
/// shared by two cells merges them keeping the larger one's parameters, a
/// road inside a cell becomes one of its filaments (dead-end roads), and
/// splitting a road patches the boundaries of the cells around it. Nothing is
/// built here: new and changed objects are invalid until the next update.
///
/// The editor works on lists and graphs it does not own (the 3D view's, or a
/// test's); the lists own their objects, in creation order. Cells are matched
/// against the minimal cycles of the road graph (WorldCell::isSameCycle) and
/// always visited in the order of the cells list, so the same edits give the
/// same cells. Needs no display.
///
/// Whenever cells go, their filaments are handed on by the filament rule
/// (createRoad) to the first cell of the list that holds them, instead of
/// being dropped: a dead-end road that belongs to no cell would have
/// buildings grown over it.
///
/// Engine exceptions raised while objects are made or deleted are not
/// caught; they reach the caller.
class NetworkEditor
{
public:
    /// The world being edited. The lists own their objects.
    struct World
    {
        RoadGraph& plotGraph;
        RoadGraph& roadGraph;
        std::vector<WorldNode*>& nodes;
        std::vector<WorldRoad*>& roads;
        std::vector<WorldCell*>& cells;
    };

    /// Ground distance (a radius) within which a dissolved junction's new
    /// road may not end near a third junction; also the distance a moved
    /// junction keeps from the others.
    static constexpr Ogre::Real clearance = 10.0f;

    /// Neither the world nor the host is owned; both must outlive the editor.
    NetworkEditor(const World& world, EditingHost& host);

    /// A new junction, not yet placed (the caller positions it), appended to
    /// the junctions; then marks the document modified.
    WorldNode* createNode();
    /// A new preview junction (WorldNode::isPreview), appended like any
    /// other; the document stays as it was.
    WorldNode* createPreviewNode();
    /// Marks the document modified, then joins src and dst by a new road,
    /// appended to the roads, and brings the cells in step:
    /// - when the road graph has no more minimal cycles than there are
    ///   cells, the road becomes a filament of the first cell, in list order,
    ///   that holds it: the cell contains src's ground position and contains
    ///   dst's or has dst on its boundary, or it does not contain src's,
    ///   contains dst's and has src on its boundary; of no cell when none
    ///   does;
    /// - otherwise every cell takes away the first cycle it matches; one
    ///   cycle left makes a new cell (default parameters); two left replace
    ///   the last unmatched cell by two new cells with its parameters (two
    ///   new cells with the default parameters when every cell matched);
    ///   any other number changes no cell.
    /// Null, with nothing but the flag changed, when an end is null or a
    /// preview junction, the ends are the same junction, or they are joined
    /// already.
    WorldRoad* createRoad(WorldNode* src, WorldNode* dst);
    /// Marks the document modified, then deletes the road with the cells in
    /// step, by the cells that depend on it: none, the road goes; one, the
    /// cell goes when the road bounds it, else it loses the filament; two,
    /// both go and the first minimal cycle no remaining cell matches becomes
    /// one cell with the parameters of the one of larger area (the second's
    /// on equal areas). A road that more than two cells depend on stays, and
    /// stays highlighted or selected.
    void deleteRoad(WorldRoad* road);
    /// Marks the document modified, then replaces the road by a road from its
    /// source to node and one from node to its target, both with the road's
    /// parameters, appended in that order. Every cell that depended on the
    /// road takes node into its boundary between the road's ends (where they
    /// are neighbours in its cycle), is regenerated and keeps its parameters;
    /// a cell that held the road as a filament holds the two new roads.
    /// node stands on the road (the caller placed it). Throws
    /// Ogre::InvalidParametersException, with nothing changed but the flag,
    /// when node is null, a preview junction, an end of the road, or joined
    /// to an end already.
    void splitRoad(WorldNode* node, WorldRoad* road);
    /// Marks the document modified (unless node is a preview junction), then
    /// deletes the junction's roads, in the order of its road-graph
    /// adjacency, with the cells in step, and then the junction. A junction
    /// between exactly two roads is dissolved: its neighbours are joined by a
    /// new road with the parameters of the longer of the two (the second's on
    /// equal lengths), unless they were joined already or the new road would
    /// cross another or end within clearance of a third junction. When the
    /// junction bounded one cell alone and the new road closes the area
    /// again, the new cell takes that cell's parameters and the dead ends
    /// that lie in it. When a road of the junction stays (more than two cells
    /// depend on it), the junction stays too, with the roads left.
    void deleteNode(WorldNode* node);

private:
    /// What a cell that goes hands on to the cell that takes its area.
    struct Bequest
    {
        CellGenParams params;
        std::vector<RoadInterface*> filaments;
    };

    WorldNode* addNode(bool preview);
    WorldRoad* addRoad(WorldNode* src, WorldNode* dst);
    /// Takes the road out of the list and the host's highlight and
    /// selection, and deletes it.
    void eraseRoad(WorldRoad* road);
    /// A new cell bounded by cycle, appended to the cells.
    WorldCell* addCell(const NodeList& cycle);
    /// Takes the cell out of the list and the host's highlight and
    /// selection, and deletes it.
    void removeCell(WorldCell* cell);

    /// The cells that depend on the road (its dependants and theirs), in
    /// the order of the cells list.
    std::vector<WorldCell*> affectedCells(const WorldRoad* road) const;
    /// Takes out of cycles, for every cell in list order, the first cycle it
    /// matches; the last cell that matched none, or null.
    WorldCell* matchCells(NodeLists& cycles) const;
    /// Hands the road to the first cell that holds it by the filament rule,
    /// unless that cell has it already.
    void adoptFilament(RoadInterface* road);
    void adoptFilaments(const std::vector<RoadInterface*>& roads);

    /// The cycles left after an added road: one new cell, or two in place of
    /// the replaced cell (null when every cell matched).
    void makeCells(const NodeLists& cycles, WorldCell* replaced);
    /// The two cells depending on the road are merged as the road goes.
    void mergeCells(WorldRoad* road, WorldCell* first, WorldCell* second);
    /// The road between the ends of a dissolved junction, or null when none
    /// could stay.
    WorldRoad* joinEnds(WorldNode* e1, WorldNode* e2, const RoadGenParams& params);
    /// The cell the road alone closes, if any, takes the bequest.
    void closeAgain(WorldRoad* road, const Bequest& bequest);

    World world;
    EditingHost& host;
};
