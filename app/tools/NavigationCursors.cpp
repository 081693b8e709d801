/*
 * Makes the navigation cursors from the stock arrow and the program's XPM images.
 */
#include "app/tools/NavigationCursors.h"

#include <wx/image.h>

#include "rotato.xpm"
#include "translato.xpm"
#include "zoomo.xpm"

namespace
{
wxCursor cursorFrom(const char* const* xpm)
{
    wxImage image(xpm);
    // The hot spot options must be on the image before the cursor is made from it.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    return wxCursor(image);
}
}

NavigationCursors NavigationCursors::fromResources()
{
    NavigationCursors cursors;
    cursors.arrow = wxCursor(wxCURSOR_ARROW);
    cursors.rotate = cursorFrom(rotato_xpm);
    cursors.translate = cursorFrom(translato_xpm);
    cursors.zoom = cursorFrom(zoomo_xpm);
    return cursors;
}
