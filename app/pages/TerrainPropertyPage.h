#pragma once

#include "app/pages/PropertyPage.h"

#include <string>

class Property;
class WorldFrame;

/// The inspector page of terrain mode: it shows the terrain's parameter tree
/// and writes checked edits back, rebuilding the terrain.
class TerrainPropertyPage : public PropertyPage
{
public:
    TerrainPropertyPage();

    /// The view whose terrain the page shows; not owned. Set it before the
    /// page is added to the grid manager.
    void setWorldFrame(WorldFrame* frame) { worldFrame = frame; }

    /// One grid property per property of the terrain tree, in tree order;
    /// nothing without a view.
    void Init() override;
    /// Shows the tree's current values; needs the view.
    void refreshValues();

    /// An edit of a terrain property. A value the property accepts is stored;
    /// while a document is open the terrain is then built again and the
    /// document marked modified. A refused value is reported in the
    /// "Validation Failed" box (showValidationFailed), the tree keeps its
    /// value and the grid shows it again. A number must read as a finite
    /// 32-bit real, or as a whole number that fits the property, before the
    /// property's own validator sees it. Edits of names the tree does not
    /// hold are ignored.
    virtual void OnPropertyGridChange(wxPropertyGridEvent& event);

private:
    /// Whether `property` takes `text`; when not, `message` says why.
    static bool accepts(Property& property, const std::string& text, std::string& message);
    void rebuildTerrain();

    WorldFrame* worldFrame;

    wxDECLARE_DYNAMIC_CLASS(TerrainPropertyPage);
    wxDECLARE_EVENT_TABLE();
};
