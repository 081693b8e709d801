#pragma once

/// What the 3D view asks of the window that holds it: that window keeps the
/// document's modified flag and the property inspector. The main window is
/// the view's host; the view finds it as its parent window.
class ViewHost
{
public:
    /// The document has (or no longer has) unsaved changes.
    virtual void setModified(bool modified) = 0;
    /// The selection or the camera changed: show it in the inspector.
    virtual void refreshPropertyPage() = 0;

protected:
    ~ViewHost() = default;
};
