#pragma once

#include <wx/propgrid/manager.h>

class WorldFrame;

/// The inspector page of node edit mode: the selected junction's label and
/// position, written back when the user edits them.
class NodePropertyPage : public wxPropertyGridPage
{
public:
    /// The view is not owned and must outlive the page.
    explicit NodePropertyPage(WorldFrame* worldFrame);

    /// Category "Main" with "Label" (grid name "Name"), "Selected" and
    /// "Node Colour" (shown, never read); category "Position" with "x (m)",
    /// "y (m)" and "z (m)"; the empty category "Extra".
    void Init() override;
    /// Shows the selected junction's label and position; an empty label and
    /// the origin while no junction is selected.
    void refreshValues();

    /// An edit of the label or the position of the selected junction; other
    /// edits, and any edit while no junction is selected, change nothing.
    /// - "x (m)" or "z (m)": the junction moves to the typed ground point
    ///   through the view's checked move (moveSelectedNode), taking its
    ///   height from the terrain. A move the view refuses (a road of the
    ///   junction would cross another, it would come too close to another
    ///   junction or road, no terrain lies there) leaves it where it was. A
    ///   coordinate that is not finite as a 32-bit real is refused in the
    ///   "Validation Failed" box (showValidationFailed).
    /// - "y (m)": the height always comes from the terrain: nothing moves.
    /// - "Label": the junction takes the text (UTF-8); characters without a
    ///   glyph in the label's font draw nothing.
    /// A junction that moved or took a new label marks the document
    /// modified. The page then shows the junction's values again and the
    /// view is repainted.
    void OnPropertyGridChange(wxPropertyGridEvent& event);

private:
    /// Moves the selected junction to the ground point the grid shows.
    /// Whether it moved.
    bool moveToGridPosition();
    /// Gives the selected junction the grid's label. Whether it changed.
    bool takeGridLabel();

    WorldFrame* worldFrame;
    wxPGProperty* label;
    wxPGProperty* x;
    wxPGProperty* y;
    wxPGProperty* z;

    wxDECLARE_CLASS(NodePropertyPage);
    wxDECLARE_EVENT_TABLE();
};
