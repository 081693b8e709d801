#pragma once

#include <cstddef>
#include <string>

/// The work one generation of one cell may do, whatever its record and its
/// size: the snap queries of its road growth (their number, and the roads
/// they weigh all together), and the lots and buildings of all its blocks
/// together. The caps lie well above what a real city needs (a Suburbia cell
/// of 6 km side makes about 130,000 snap queries weighing 700,000 roads, a
/// Manhattan cell of 4 km side about 70,000 buildings) and bound the time and
/// memory of records whose tiny lengths or many directions would otherwise
/// fill a large cell for minutes. When a cap stops the work it is logged
/// once, with the cell's name; everything made up to the cap is kept.
class CellBudget
{
public:
    static constexpr std::size_t MAX_SNAP_QUERIES = 300000;
    static constexpr std::size_t MAX_SNAP_ROADS = 20000000;
    static constexpr std::size_t MAX_LOTS = 200000;
    static constexpr std::size_t MAX_BUILDINGS = 150000;

    /// A full budget for the cell of that name.
    explicit CellBudget(std::string cellName);

    /// Each takes one unit of its kind: true while the cap is not reached;
    /// false, logged the first time, once it is.
    bool takeSnapQuery() { return take(snapQueries) && isLeft(snapRoads); }
    /// Counts the roads a snap query weighed.
    void addSnapRoads(std::size_t examined) { snapRoads.used += examined; }
    bool takeBuilding() { return take(buildings); }
    /// Whether a lot is left (logged the first time none is); a lot is
    /// taken only once it is finished.
    bool hasLot() { return isLeft(lots); }
    void takeLot() { ++lots.used; }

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
    bool take(Cap& cap)
    {
        if (!isLeft(cap))
            return false;
        ++cap.used;
        return true;
    }
    void logReached(const Cap& cap) const;

    std::string cellName;
    Cap snapQueries{"snap queries of its growth", MAX_SNAP_QUERIES, 0, false};
    Cap snapRoads{"roads weighed by the snap queries of its growth", MAX_SNAP_ROADS, 0, false};
    Cap lots{"lots", MAX_LOTS, 0, false};
    Cap buildings{"buildings", MAX_BUILDINGS, 0, false};
};
