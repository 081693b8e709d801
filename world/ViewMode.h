#pragma once

/// What the 3D view shows, as chosen on the view mode tool bar. The value is
/// the display mode every cell takes (WorldCell::setDisplayMode).
enum class ViewMode
{
    /// The primary junctions and roads only.
    Primary = 0,
    /// And the cells' roads.
    Roads = 1,
    /// And the cells' buildings.
    All = 2,
};

/// The display mode of a cell shown in mode.
inline int cellDisplayMode(ViewMode mode)
{
    return static_cast<int>(mode);
}
