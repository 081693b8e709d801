#pragma once

#include "app/tools/ToolEdit.h"

#include <wx/gdicmn.h>

/// Selects junctions and drags them over the terrain: hovering highlights
/// the junction within 50 units of the terrain point under the mouse, a left
/// press selects it (or clears the selection), and moving on with the button
/// held moves the selected junction to the terrain under the mouse, as long
/// as that drag began with a press on the junction without Control; so does
/// the release that ends the drag. The drag begins once the mouse has gone
/// beyond the toolkit's drag threshold from the press: a click, press and
/// release with at most a tremble between them, only selects.
class ToolNodeSelect : public ToolEdit
{
public:
    using ToolEdit::ToolEdit;

    void OnMouseMove(wxMouseEvent& event) override;
    void OnLeftPressed(wxMouseEvent& event) override;
    /// Ends a drag at the release's position (unless Control is held), then
    /// navigates. The release of a click moves nothing.
    void OnLeftReleased(wxMouseEvent& event) override;
    /// With Control held, also ends a drag and clears the junction highlight.
    bool yieldToView(const wxMouseEvent& event) override;

    /// A drag that moves the selected junction goes on.
    bool isDragging() const { return dragging; }

private:
    /// Moves the selected junction to the terrain under the mouse while a
    /// drag goes on, unless it is there already (a move replots its roads).
    void dragTo(const wxMouseEvent& event);
    /// The release ends a drag, not a click: the drag has begun, or the
    /// release lies beyond the threshold.
    bool endsDrag(const wxMouseEvent& release) const;
    /// The mouse lies beyond the toolkit's drag threshold from the press.
    bool beyondThreshold(const wxMouseEvent& event) const;

    bool dragging = false;
    /// A move with the button held has gone beyond the threshold since the
    /// press: from then on every move drags.
    bool dragBegun = false;
    wxPoint pressPosition;
};
