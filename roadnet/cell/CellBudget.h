#pragma once

#include "roadnet/geometry/WorkMeter.h"

#include <cstddef>
#include <string>

/// The work one generation of one cell may do, whatever its record and its
/// size: the snap queries of its road growth (their number, and what their
/// searches for nearby roads visit all together: RoadGraph::snapNewRoad);
/// the search for crossing roads that comes before its faces are walked
/// (what it visits); the insets of its faces, pavements and building
/// footprints and the triangulations of its blocks and roofs (SLAV::shrink
/// and the ear clipping each cost up to the square of a polygon's corners,
/// and a tree-like network leaves faces of tens of thousands); the rings its
/// lot subdivision takes up (their corners); and the lots and buildings of
/// all its blocks together (buildings counted as the building statistic
/// counts them: those with a body). Growth also stops at
/// WorldCell::MAX_GROWN_ROADS roads. The debug view's drawing has caps of its
/// own: the inset drawing, which draws every vertex of every step of those
/// insets, and the lot outlines the blocks record for it; its search for
/// faces takes a budget of its own.
///
/// Every preset grows on the largest cell the default terrain holds, a
/// square of 7,900 m side, far less than the caps, measured (flat and on the
/// relief alike, but for Suburbia's 184,340 buildings on the relief):
///
///   work                    Manhattan   Industrial     Suburbia          cap
///   snap queries               23,745      115,018      223,184    2,000,000
///   visited by them           586,183    4,718,758    8,107,007  200,000,000
///   visited by the search
///     for crossing roads      395,619    1,191,577      603,122  300,000,000
///   grown roads (at most)      12,037       36,853       24,798      100,000
///   inset steps                56,878      830,021      112,958  100,000,000
///   triangulation work      1,990,803    1,943,027    7,039,799  100,000,000
///   ring corners            2,945,357    1,482,637    6,213,805   16,000,000
///   lots                      274,409      142,181      406,971    1,000,000
///   buildings                 274,409      139,072      184,346      320,000
///   with debug:
///   visited by the search
///     for crossing roads      689,950    1,634,186      790,534  300,000,000
///   inset drawing vertices     26,493       77,988       56,479    2,000,000
///   lot outline corners     1,860,990      670,652    3,571,363    4,000,000
///
/// (Suburbia's cell is one block of 406,971 lots, most of them too small for
/// a house.) Narrower lots stay below the caps too: Manhattan with lots of
/// 9.5 m makes 307,643 buildings, Suburbia with lots of 5.5 m 521,658 lots.
///
/// The caps stand where a cell that reaches them reaches the bound the
/// budget keeps every cell within, about 10 s and 1 GB, measured in CellBench
/// with the costliest cells known to reach each:
///
/// - Memory: a cell of 100,000 tiny blocks (Cell/TinyBlocks) reaches the
///   grown roads, the ring corners and the buildings at once and peaks at
///   885 MB, 999 MB with debug: roads with their blocks take about 3.3 KB
///   each, buildings about 2 KB, lots without a house 0.14 KB. Suburbia with
///   lots of 2.9 m (Cell/SuburbiaLots2.9) reaches the lots at 829 MB, in
///   2.9 to 5.8 s.
/// - Time (at most, on a machine busy with other builds): a cell that
///   reaches one work cap takes up to 5 s, so that the records known to
///   reach several end within the bound (Cell/TinyBlocks reaches three in
///   4.4 to 7.8 s). 360 growth directions (Cell/Directions360) reach the
///   snap queries in 1.8 s. A cell of 1,998 km with the least lengths the
///   cell page accepts (Cell/HugeTinyRecord), each of whose queries weighs
///   the roads far around, reaches what the queries visit in 3.1 s, and its
///   debug drawing's search for crossing roads reaches that cap in 4.8 s all
///   told (at 300,000,000 visits its growth and search took 6.5 s, at
///   400,000,000 23 s: the roads each visit reads outgrow the caches). A
///   tree of 100,000 roads (Cell/TreeInsets) reaches the inset steps in
///   2.6 s, one of 87,000 (Cell/TreeTriangulation) the triangulation work in
///   3.5 s; a pavement a million metres wide inwards (Cell/NegativePavement)
///   the ring corners in 2.9 s.
///
/// When a cap stops the work it is logged once, with the cell's name and
/// what the stop leaves: the city made up to the cap is kept; a cap of the
/// debug drawing (or of its budget) cuts the drawing there and leaves the
/// city complete.
class CellBudget
{
public:
    static constexpr std::size_t MAX_SNAP_QUERIES = 2000000;
    static constexpr std::size_t MAX_SNAP_VISITS = 200000000;
    static constexpr std::size_t MAX_CROSSING_VISITS = 300000000;
    static constexpr std::size_t MAX_INSET_STEPS = 100000000;
    static constexpr std::size_t MAX_TRIANGULATION_WORK = 100000000;
    static constexpr std::size_t MAX_LOT_CORNERS = 16000000;
    static constexpr std::size_t MAX_LOTS = 1000000;
    static constexpr std::size_t MAX_BUILDINGS = 320000;
    /// The inset drawing of the debug view (WorldCell::drawInsetDebug) draws
    /// each vertex of a step 6 times: 2,000,000 of them take about 225 MB.
    static constexpr std::size_t MAX_INSET_DRAWING = 2000000;
    /// The lot outlines the blocks record for the debug view (every lot and
    /// every dropped piece), by their corners: records whose lots are tiny
    /// or thrown far out would record ten million and more. 4,000,000 take
    /// about 100 MB, recorded and drawn.
    static constexpr std::size_t MAX_LOT_OUTLINE_CORNERS = 4000000;

    /// The work of each cap as its log line names it: "Cell <name>: work
    /// budget reached at <limit> <work>; " followed by what that leaves:
    /// CITY_KEPT, or DRAWING_CUT for the debug drawing's caps and for every
    /// cap of a budget that serves the debug drawing.
    static constexpr const char* SNAP_QUERIES = "snap queries of its growth";
    static constexpr const char* SNAP_VISITS = "roads and grid cells visited by the snap queries of its growth";
    static constexpr const char* CROSSING_VISITS = "roads and grid cells visited by its search for crossing roads";
    static constexpr const char* INSET_STEPS = "vertex steps of its insets";
    static constexpr const char* TRIANGULATION_WORK = "corners and boxes weighed by its triangulations";
    static constexpr const char* LOT_CORNERS = "corners of the rings taken up by its lot subdivision";
    static constexpr const char* LOTS = "lots";
    static constexpr const char* BUILDINGS = "buildings";
    static constexpr const char* INSET_DRAWING = "vertices of the steps of its inset drawing";
    static constexpr const char* LOT_OUTLINES = "corners of the lot outlines recorded for its debug drawing";
    static constexpr const char* CITY_KEPT = "the city made up to it is kept.";
    static constexpr const char* DRAWING_CUT = "the debug drawing is cut there, the city is complete.";

    /// What the budget's work makes.
    enum class Serves
    {
        /// The city: its roads, blocks, lots and buildings (and the lot
        /// outlines the blocks record for the debug drawing).
        CITY,
        /// The debug drawing alone.
        DEBUG_DRAWING
    };

    /// A full budget for the cell of that name.
    explicit CellBudget(std::string cellName, Serves serves = Serves::CITY);

    CellBudget(const CellBudget&) = delete;
    CellBudget& operator=(const CellBudget&) = delete;

    /// Takes one snap query: true while neither the queries nor what they
    /// visited reach their cap; false, logged the first time, once one does.
    bool takeSnapQuery() { return take(snapQueries) && isLeft(snapVisits); }
    /// Counts what a snap query visited (RoadGraph::snapNewRoad).
    void addSnapVisits(std::size_t visited) { snapVisits.used += visited; }
    /// The meter of the search for crossing roads that comes before the
    /// faces of the cell's network are walked (extractCycles): it refuses,
    /// logged the first time, once the roads and cells visited reach their
    /// cap.
    WorkMeter& crossingMeter() { return crossings; }
    /// The meter of the insets of the cell's faces, pavements and building
    /// footprints (SLAV::shrink, one unit per vertex and round): it refuses,
    /// logged the first time, once the steps taken reach their cap.
    WorkMeter& insetMeter() { return insets; }
    /// The same for the triangulations of the blocks' inner outlines (with
    /// their repair) and of the roofs (EarRing::getWork: the corners each
    /// is made of, its ear tests and the corners and boxes they look at).
    WorkMeter& triangulationMeter() { return triangulations; }
    /// The same for the steps of the debug view's inset drawing (one unit
    /// per vertex of a step drawn).
    WorkMeter& insetDrawingMeter() { return insetDrawing; }
    /// Takes one lot outline of that many corners for the debug drawing:
    /// true while the corners taken so far leave room; false, logged the
    /// first time, once they do not.
    bool takeLotOutline(std::size_t corners) { return take(lotOutlineCorners, corners); }
    /// Takes one ring of that many corners for the lot subdivision, which
    /// weighs every ring it takes and cuts it or keeps it as a lot: true
    /// while the corners taken so far leave room; false, logged the first
    /// time, once they do not.
    bool takeLotRing(std::size_t corners) { return take(lotCorners, corners); }
    /// Whether a lot is left (logged the first time none is); a lot is
    /// taken only once it is finished.
    bool hasLot() { return isLeft(lots); }
    void takeLot() { ++lots.used; }
    /// The same for buildings: a building is taken once its body is made,
    /// as the building statistic counts them (a lot without a body holds
    /// no geometry).
    bool hasBuilding() { return isLeft(buildings); }
    void takeBuilding() { ++buildings.used; }

private:
    struct Cap
    {
        const char* what;
        std::size_t limit;
        /// The cap bounds the debug drawing only.
        bool drawingOnly;
        std::size_t used;
        bool logged;
    };

    bool isLeft(Cap& cap)
    {
        if (cap.used < cap.limit)
            return true;
        if (!cap.logged)
            logReached(cap);
        cap.logged = true;
        return false;
    }
    /// Takes amount of the cap's work while some is left.
    bool take(Cap& cap, std::size_t amount = 1)
    {
        if (!isLeft(cap))
            return false;
        cap.used += amount;
        return true;
    }
    void logReached(const Cap& cap) const;

    /// A cap's work handed out as a meter.
    class CapMeter final : public WorkMeter
    {
    public:
        CapMeter(CellBudget& budget, Cap& cap) : budget(budget), cap(cap) {}
        bool take(std::size_t amount) override { return budget.take(cap, amount); }

    private:
        CellBudget& budget;
        Cap& cap;
    };

    std::string cellName;

    Serves serves;
    Cap snapQueries{SNAP_QUERIES, MAX_SNAP_QUERIES, false, 0, false};
    Cap snapVisits{SNAP_VISITS, MAX_SNAP_VISITS, false, 0, false};
    Cap crossingVisits{CROSSING_VISITS, MAX_CROSSING_VISITS, false, 0, false};
    Cap insetSteps{INSET_STEPS, MAX_INSET_STEPS, false, 0, false};
    Cap triangulationWork{TRIANGULATION_WORK, MAX_TRIANGULATION_WORK, false, 0, false};
    Cap lotCorners{LOT_CORNERS, MAX_LOT_CORNERS, false, 0, false};
    Cap lots{LOTS, MAX_LOTS, false, 0, false};
    Cap buildings{BUILDINGS, MAX_BUILDINGS, false, 0, false};
    Cap insetDrawingSteps{INSET_DRAWING, MAX_INSET_DRAWING, true, 0, false};
    Cap lotOutlineCorners{LOT_OUTLINES, MAX_LOT_OUTLINE_CORNERS, true, 0, false};
    CapMeter crossings{*this, crossingVisits};
    CapMeter insets{*this, insetSteps};
    CapMeter triangulations{*this, triangulationWork};
    CapMeter insetDrawing{*this, insetDrawingSteps};
};
