#pragma once

#include <wx/propgrid/manager.h>

struct RoadGenParams;
class WorldFrame;

/// The inspector page of road edit mode: the generation parameters of the
/// selected primary road or, while no road is selected, the default record
/// every new road copies.
class RoadPropertyPage : public wxPropertyGridPage
{
public:
    RoadPropertyPage();

    /// The view whose selected road the page edits; not owned. Set it before
    /// the page is added to the grid manager.
    void setWorldFrame(WorldFrame* frame) { worldFrame = frame; }

    /// Category "Adaptive Road Parameters" with "Algorithm", "Sample Size
    /// (m)", "Road Width (m)", "Road Deviance Angle (degrees)" and "Number
    /// of Samples"; category "Display Options" with "Segment Draw Size" and
    /// "View Plot Debug Info". Every value starts at 0 or false.
    void Init() override;
    /// Shows the selected road's record, or the default record.
    void refreshValues();

    /// An edit of any value: the record shown (the selected road's or the
    /// default) takes all seven values of the grid, checked in this order;
    /// the first check that fails is reported in the "Validation Failed" box
    /// (showValidationFailed) and nothing is stored:
    /// 1. the deviance angle lies in [0, 44] (NaN fails);
    /// 2. the number of samples is at least 1,
    /// 3. and at most 65535, the largest the record holds (checked before it
    ///    is narrowed, so 65536 is refused rather than stored as 0);
    /// 4. the segment draw size is above 0.5,
    /// 5. and a finite 32-bit real;
    /// 6. the sample size lies in [1, 1000] metres (NaN fails);
    /// 7. the road width lies in [0.5, 100] metres (NaN fails).
    /// A checked record goes to the selected road, which replots and marks
    /// the document modified, or becomes the default record (existing roads
    /// keep theirs), and the view is repainted. The page then shows the
    /// record again.
    virtual void OnPropertyGridChange(wxPropertyGridEvent& event);

private:
    /// The selected road's record, or the default record.
    RoadGenParams shownRecord() const;
    /// Reads the grid into params; the text of the first failed check, or an
    /// empty text with params filled.
    wxString readGrid(RoadGenParams& params) const;

    WorldFrame* worldFrame;
    wxPGProperty* algorithm;
    wxPGProperty* sampleSize;
    wxPGProperty* roadWidth;
    wxPGProperty* sampleDeviance;
    wxPGProperty* numOfSamples;
    wxPGProperty* debug;
    wxPGProperty* segmentDrawSize;

    wxDECLARE_DYNAMIC_CLASS(RoadPropertyPage);
    wxDECLARE_EVENT_TABLE();
};
