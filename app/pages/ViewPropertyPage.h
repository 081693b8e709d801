#pragma once

#include <wx/propgrid/manager.h>

class WorldFrame;

/// The inspector page of view mode: it shows where the camera is. Values
/// typed here change nothing and are overwritten by the next refresh.
class ViewPropertyPage : public wxPropertyGridPage
{
public:
    /// The view is not owned and must outlive the page.
    explicit ViewPropertyPage(WorldFrame* worldFrame);

    /// "Camera Model", then the categories "Camera Target" (x, y, z),
    /// "Camera Direction" (x_dir, y_dir, z_dir), "Zoom Distance" (zoom) and
    /// "Advanced" ("My Cursor"), all starting at 0 (the cursor at the arrow).
    void Init() override;
    /// Shows the camera node's position, the camera's world direction and
    /// its distance from the node along the node's z axis. Nothing changes
    /// while the view has no camera or camera node.
    void refreshValues();

private:
    WorldFrame* worldFrame;
    wxPGProperty* cameraModel;
    wxPGProperty* x;
    wxPGProperty* y;
    wxPGProperty* z;
    wxPGProperty* zoom;
    wxPGProperty* xDir;
    wxPGProperty* yDir;
    wxPGProperty* zDir;
};
