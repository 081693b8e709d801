#pragma once

#include "roadnet/geometry/WorkMeter.h"

#include <cstddef>
#include <string>

/// The work one generation of one cell may do, whatever its record and its
/// size: the snap queries of its road growth (their number, and the roads
/// they weigh all together); the insets of its faces, pavements and building
/// footprints and the triangulations of its blocks and roofs (SLAV::shrink
/// and the ear clipping each cost up to the square of a polygon's corners,
/// and a tree-like network leaves faces of tens of thousands); the rings its
/// lot subdivision takes up (their corners); and the lots and buildings of
/// all its blocks together (buildings counted as the building statistic
/// counts them: those with a body). The debug view's inset drawing, which
/// draws every vertex of every step of those insets, has a cap of its own.
///
/// The caps lie above what every preset grows on the largest cell the default
/// terrain holds, a square of 7,900 m side, measured (flat and on the relief
/// alike, but for Suburbia's 184,340 buildings on the relief):
///
///   work                    Manhattan   Industrial     Suburbia          cap
///   snap queries               23,745      115,018      223,184      300,000
///   roads weighed             113,349      621,805    1,159,717   20,000,000
///   inset steps                56,878      830,021      112,958  100,000,000
///   triangulation work      1,990,803    1,943,027    7,039,799  100,000,000
///   ring corners            2,945,357    1,482,637    6,213,805   16,000,000
///   lots                      274,409      142,181      406,971      500,000
///   buildings                 274,409      139,072      184,346      300,000
///
/// (Suburbia's cell is one block of 406,971 lots, most of them too small for
/// a house.) So they cut no city a preset grows; a square of the whole
/// terrain would hold 2.6% more. They bound the records whose tiny lengths,
/// many directions, or widths that throw outlines far out would otherwise
/// fill a cell for minutes or cut rings without end: the work caps bound
/// their time (each about a second or two here), the lots and buildings
/// their memory (300,000 buildings on a cell of 100,000 tiny blocks peak at
/// about 850 MB). When a cap stops the work it is logged once, with the
/// cell's name; everything made up to the cap is kept.
class CellBudget
{
public:
    static constexpr std::size_t MAX_SNAP_QUERIES = 300000;
    static constexpr std::size_t MAX_SNAP_ROADS = 20000000;
    static constexpr std::size_t MAX_INSET_STEPS = 100000000;
    static constexpr std::size_t MAX_TRIANGULATION_WORK = 100000000;
    static constexpr std::size_t MAX_LOT_CORNERS = 16000000;
    static constexpr std::size_t MAX_LOTS = 500000;
    static constexpr std::size_t MAX_BUILDINGS = 300000;
    /// The inset drawing of the debug view (WorldCell::drawInsetDebug) draws
    /// each vertex of a step 6 times: 2,000,000 of them take about 150 MB.
    static constexpr std::size_t MAX_INSET_DRAWING = 2000000;

    /// The work of each cap as its log line names it: "Cell <name>: work
    /// budget reached at <limit> <work>; the city made up to it is kept."
    static constexpr const char* SNAP_QUERIES = "snap queries of its growth";
    static constexpr const char* SNAP_ROADS = "roads weighed by the snap queries of its growth";
    static constexpr const char* INSET_STEPS = "vertex steps of its insets";
    static constexpr const char* TRIANGULATION_WORK = "corners and boxes weighed by its triangulations";
    static constexpr const char* LOT_CORNERS = "corners of the rings taken up by its lot subdivision";
    static constexpr const char* LOTS = "lots";
    static constexpr const char* BUILDINGS = "buildings";
    static constexpr const char* INSET_DRAWING = "vertices of the steps of its inset drawing";

    /// A full budget for the cell of that name.
    explicit CellBudget(std::string cellName);

    CellBudget(const CellBudget&) = delete;
    CellBudget& operator=(const CellBudget&) = delete;

    /// Takes one snap query: true while neither the queries nor the roads
    /// weighed reach their cap; false, logged the first time, once one does.
    bool takeSnapQuery() { return take(snapQueries) && isLeft(snapRoads); }
    /// Counts the roads a snap query weighed.
    void addSnapRoads(std::size_t examined) { snapRoads.used += examined; }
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
    Cap snapQueries{SNAP_QUERIES, MAX_SNAP_QUERIES, 0, false};
    Cap snapRoads{SNAP_ROADS, MAX_SNAP_ROADS, 0, false};
    Cap insetSteps{INSET_STEPS, MAX_INSET_STEPS, 0, false};
    Cap triangulationWork{TRIANGULATION_WORK, MAX_TRIANGULATION_WORK, 0, false};
    Cap lotCorners{LOT_CORNERS, MAX_LOT_CORNERS, 0, false};
    Cap lots{LOTS, MAX_LOTS, 0, false};
    Cap buildings{BUILDINGS, MAX_BUILDINGS, 0, false};
    Cap insetDrawingSteps{INSET_DRAWING, MAX_INSET_DRAWING, 0, false};
    CapMeter insets{*this, insetSteps};
    CapMeter triangulations{*this, triangulationWork};
    CapMeter insetDrawing{*this, insetDrawingSteps};
};
