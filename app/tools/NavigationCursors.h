#pragma once

#include <wx/cursor.h>

/// The cursors of camera navigation: the stock arrow for no navigation and
/// the program's "rotato", "translato" and "zoomo" for rotating,
/// translating and zooming, their hot spot at the top left corner. Copies
/// share the cursors. Default-constructed, all four are the null cursor,
/// which needs no display (for tests).
struct NavigationCursors
{
    wxCursor arrow;
    wxCursor rotate;
    wxCursor translate;
    wxCursor zoom;

    /// The program's cursors; needs the toolkit's display.
    static NavigationCursors fromResources();
};
