/*
 * Binds the road page's seven grid properties to a RoadGenParams record. refreshValues copies the
 * shown record into the grid. Each edit reads all seven values back through readGrid, which checks
 * them before writing any field. The record is the selected road's if one is selected and the
 * default otherwise, chosen again on every call through shownRecord. After a failed check the
 * stored record is unchanged, and refreshValues restores the grid from it, discarding the edit.
 */
#include "app/pages/RoadPropertyPage.h"

#include "app/pages/EditValues.h"
#include "app/pages/ValidationFailedBox.h"
#include "app/pages/WholeNumberProperty.h"
#include "world/RoadGenParams.h"
#include "world/WorldFrame.h"
#include "world/WorldRoad.h"
#include "world/properties/RangeMessage.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace
{

/// The sample sizes and road widths (centre line to edge) accepted, in
/// metres: beyond what any real road needs, short of what stalls the plot
/// (a road a kilometre wide covers the view, a sample size of 0 never
/// advances).
const std::pair<float, float> sampleSizes(1.0f, 1000.0f);
// Road width 0.5 is accepted and 0.49 is refused; 100 is accepted and 100.5 is refused.
const std::pair<float, float> roadWidths(0.5f, 100.0f);

// FromCDouble writes a '.' decimal point whatever the locale, so roadWidths gives "...a value
// between 0.5-100 is required."
wxString outOfBounds(const wxString& label, const std::pair<float, float>& bounds)
{
    const auto text = [](float bound) { return wxString::FromCDouble(bound); };
    return "Invalid '" + label + "' value entered, a value between " + text(bounds.first) + "-"
        + text(bounds.second) + " is required.";
}

// The choice value is stored directly as params.algorithm in readGrid, so the order of these
// entries sets the number each algorithm is stored as.
wxPGChoices algorithms()
{
    wxPGChoices choices;
    choices.Add("Even Elevation Diff.", 0);
    choices.Add("Minimum Elevation Diff.", 1);
    choices.Add("Minimum Elevation", 2);
    return choices;
}

}

wxIMPLEMENT_DYNAMIC_CLASS(RoadPropertyPage, wxPropertyGridPage);

wxBEGIN_EVENT_TABLE(RoadPropertyPage, wxPropertyGridPage)
    EVT_PG_CHANGED(wxID_ANY, RoadPropertyPage::OnPropertyGridChange)
wxEND_EVENT_TABLE()

RoadPropertyPage::RoadPropertyPage()
    : worldFrame(nullptr),
      algorithm(nullptr),
      sampleSize(nullptr),
      roadWidth(nullptr),
      sampleDeviance(nullptr),
      numOfSamples(nullptr),
      debug(nullptr),
      segmentDrawSize(nullptr)
{
}

void RoadPropertyPage::Init()
{
    Append(new wxPropertyCategory("Adaptive Road Parameters"));
    wxPGChoices choices = algorithms();
    algorithm = Append(new wxEnumProperty("Algorithm", wxPG_LABEL, choices, 0));
    sampleSize = Append(new wxFloatProperty("Sample Size (m)", wxPG_LABEL, 0.0));
    roadWidth = Append(new wxFloatProperty("Road Width (m)", wxPG_LABEL, 0.0));
    sampleDeviance = Append(new wxFloatProperty("Road Deviance Angle (degrees)", wxPG_LABEL, 0.0));
    numOfSamples = Append(new WholeNumberProperty("Number of Samples", 0));
    Append(new wxPropertyCategory("Display Options"));
    segmentDrawSize = Append(new wxFloatProperty("Segment Draw Size", wxPG_LABEL, 0.0));
    debug = Append(new wxBoolProperty("View Plot Debug Info", wxPG_LABEL, false));
}

// The selection is read on every call, so a change of selection between two calls switches the
// record shown.
RoadGenParams RoadPropertyPage::shownRecord() const
{
    const WorldRoad* road = worldFrame->getSelectedRoad();
    return road ? road->getGenParams() : WorldRoad::getDefaultGenParams();
}

void RoadPropertyPage::refreshValues()
{
    const RoadGenParams params = shownRecord();
    SetPropertyValue(algorithm, long(params.algorithm));
    SetPropertyValue(sampleSize, double(params.sampleSize));
    SetPropertyValue(roadWidth, double(params.roadWidth));
    SetPropertyValue(sampleDeviance, double(params.sampleDeviance));
    SetPropertyValue(numOfSamples, long(params.numOfSamples));
    SetPropertyValue(debug, params.debug);
    SetPropertyValue(segmentDrawSize, double(params.segmentDrawSize));
    for (wxPGProperty* property :
         {algorithm, sampleSize, roadWidth, sampleDeviance, numOfSamples, debug, segmentDrawSize})
        RefreshProperty(property);
}

void RoadPropertyPage::OnPropertyGridChange(wxPropertyGridEvent&)
{
    // params starts as a copy of the shown record, so readGrid only has to overwrite the seven
    // fields the grid holds.
    RoadGenParams params = shownRecord();
    const wxString problem = readGrid(params);
    if (!problem.empty())
    {
        showValidationFailed(problem);
        // Nothing was stored, so this puts the stored values back over the refused edit.
        refreshValues();
        return;
    }
    if (WorldRoad* road = worldFrame->getSelectedRoad())
        road->setGenParams(params);
    else
        WorldRoad::setDefaultGenParams(params);
    worldFrame->Refresh();
    refreshValues();
}

wxString RoadPropertyPage::readGrid(RoadGenParams& params) const
{
    const float deviance = toReal32(GetPropertyValueAsDouble(sampleDeviance));
    const long long samples = GetPropertyValueAsLongLong(numOfSamples);
    const float drawSize = toReal32(GetPropertyValueAsDouble(segmentDrawSize));
    // Written as a negated test so that NaN, whose comparisons are all false, fails too; 44 passes
    // and 44.5 fails.
    if (!(deviance >= 0.0f && deviance <= 44.0f))
        return "Invalid 'sample deviance' value entered, a value between 0-44 is required.";
    if (samples < 1)
        return "Invalid 'Number of Samples' value entered, a greater than 0 is required.";
    // The bound comes from the field's own type, and samples is still a long long here, so it
    // cannot wrap before the test.
    if (samples > std::numeric_limits<decltype(params.numOfSamples)>::max())
        return "Invalid 'Number of Samples' value entered, a value up to 65535 is required.";
    // NaN fails this test, but +infinity passes it and is caught by the next test.
    if (!(drawSize > 0.5f))
        return "Invalid 'Segment Draw Size' value entered, a greater than 0.5 is required.";
    if (!std::isfinite(drawSize))
        return invalidValueMessage(segmentDrawSize->GetLabel(), finiteNumberMessage());
    const float size = toReal32(GetPropertyValueAsDouble(sampleSize));
    const float width = toReal32(GetPropertyValueAsDouble(roadWidth));
    // Sample size is checked before road width, so a sample size of 0 is reported as needing a
    // value between 1-1000 even when the width is also wrong.
    for (const auto& [property, value, bounds] : {std::make_tuple(sampleSize, size, sampleSizes),
                                                  std::make_tuple(roadWidth, width, roadWidths)})
        if (!(bounds.first <= value && value <= bounds.second))
            return outOfBounds(property->GetLabel(), bounds);

    // Fields are written only after every check has passed, so a failure leaves params exactly as
    // copied.
    params.algorithm = Ogre::int32(GetPropertyValueAsLong(algorithm));
    params.sampleSize = size;
    params.roadWidth = width;
    params.sampleDeviance = deviance;
    // samples lies in [1, 65535] here, so the cast keeps its value.
    params.numOfSamples = Ogre::uint16(samples);
    params.debug = GetPropertyValueAsBool(debug);
    params.segmentDrawSize = drawSize;
    // An empty text tells OnPropertyGridChange that params is filled and may be stored.
    return wxString();
}
