#pragma once

#include <string>

/// The work one generation of one cell may do, whatever its record and its
/// size: the snap queries of its road growth, and the lots and buildings of
/// all its blocks together. The caps lie far above what a real city needs (a
/// Manhattan cell of 4 km side grows about 70,000 buildings from about
/// 200,000 snap queries), and bound the time and memory of a record whose
/// tiny lengths or many directions would otherwise fill a large cell for
/// minutes. When a cap stops the work it is logged once, with the cell's
/// name; everything made up to the cap is kept.
class CellBudget
{
public:
    static constexpr unsigned MAX_SNAP_QUERIES = 1000000;
    static constexpr unsigned MAX_LOTS = 400000;
    static constexpr unsigned MAX_BUILDINGS = 250000;

    /// A full budget for the cell of that name.
    explicit CellBudget(std::string cellName);

    /// Each takes one unit of its kind: true while the cap is not reached;
    /// false, logged the first time, once it is.
    bool takeSnapQuery() { return take(snapQueries); }
    bool takeBuilding() { return take(buildings); }
    /// Whether a lot is left (logged the first time none is); a lot is
    /// taken only once it is finished.
    bool hasLot() { return isLeft(lots); }
    void takeLot() { ++lots.used; }

private:
    struct Cap
    {
        const char* what;
        unsigned limit;
        unsigned used;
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
    Cap lots{"lots", MAX_LOTS, 0, false};
    Cap buildings{"buildings", MAX_BUILDINGS, 0, false};
};
