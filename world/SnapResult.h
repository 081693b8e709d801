#pragma once

/// Where a junction being placed, or a road being drawn, should end; the
/// editing tools read the numbers.
enum SnapResult
{
    /// Nowhere special: the position is free.
    SNAP_FREE = 0,
    /// On a plotted road, at the point given.
    SNAP_ROAD = 1,
    /// At a junction, whose position is given.
    SNAP_NODE = 2
};
