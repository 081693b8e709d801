#pragma once

#include "roadnet/cell/CellGenParams.h"

#include <wx/propgrid/manager.h>

#include <utility>
#include <vector>

class WorldFrame;

/// The inspector page of cell edit mode: the generation parameters of the
/// selected cell or, while no cell is selected, the default record every new
/// cell copies; with the three presets.
class CellPropertyPage : public wxPropertyGridPage
{
public:
    CellPropertyPage();

    /// The view whose selected cell the page edits; not owned. Set it before
    /// the page is added to the grid manager.
    void setWorldFrame(WorldFrame* frame) { worldFrame = frame; }

    /// Categories "Presets" ("Load Preset": "Select Preset ..." and the
    /// presets' names), "Road Parameters", "Block Parameters", "Lot
    /// Parameters", "Building Parameters" and "Display Options" with one
    /// property per field of the record; "Road Limit" is edited with a spin
    /// control (the grid's additional editors must be registered). Every
    /// value starts at 0 or false.
    void Init() override;
    /// Shows the selected cell's record, or the default record, with "Load
    /// Preset" back at "Select Preset ...".
    void refreshValues();

    /// An edit on the page, applied to the record shown:
    /// - "Load Preset": a preset replaces the whole record, seed and building
    ///   type included; "Select Preset ..." keeps it.
    /// - A seed edited to 0 is refused: the grid shows the record again.
    /// - Any other edit: the record takes every value of the grid. The edited
    ///   value alone is checked, against the range of its field (a whole
    ///   number that fits the field; "Degree" up to CellGenParams::MAX_DEGREE,
    ///   "Road Limit" up to a million; a Real within CellGenParams::range);
    ///   it may not make the shortest road segment shorter than
    ///   CellGenParams::MIN_LENGTH unless the record did so already. A
    ///   refused value is reported in the "Validation Failed" box
    ///   (showValidationFailed) naming its property, and nothing is stored.
    ///   Other values of a stored record that canGenerate refuses are kept,
    ///   so that they can be repaired one at a time.
    /// The record then goes to the selected cell, which is rebuilt at the
    /// next update (the document is marked modified when the record
    /// changed), and the view is repainted; or it becomes the default record
    /// (existing cells keep theirs). The page shows the record again.
    virtual void OnPropertyGridChange(wxPropertyGridEvent& event);

private:
    using RealField = std::pair<wxPGProperty*, Ogre::Real CellGenParams::*>;

    /// Appends a floating-point property for a real field of the record.
    void appendReal(const char* label, Ogre::Real CellGenParams::*field);
    /// The selected cell's record, or the default record.
    CellGenParams shownRecord() const;
    /// Reads the grid into params; the text of the refusal of the edited
    /// property, or an empty text with params filled.
    wxString readGrid(CellGenParams& params, const wxPGProperty* edited) const;
    /// Stores params in the selected cell or as the default record.
    void apply(const CellGenParams& params);

    WorldFrame* worldFrame;
    wxPGProperty* loadPreset;
    wxPGProperty* buildingHint;
    wxPGProperty* seed;
    wxPGProperty* degree;
    wxPGProperty* roadLimit;
    wxPGProperty* debugInfo;
    wxPGProperty* mcbDebugInfo;
    /// The floating-point properties with their fields, in page order.
    std::vector<RealField> reals;

    wxDECLARE_DYNAMIC_CLASS(CellPropertyPage);
    wxDECLARE_EVENT_TABLE();
};
