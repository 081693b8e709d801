/*
 * An inspector page that edits a cell-generation record, either the selected cell's or the default
 * one. Init builds the properties and keeps each real-valued one paired with its member pointer in
 * reals, so that showing and reading loop over them. On each edit, shownRecord copies the current
 * record, readGrid overlays the grid and checks only the edited value, apply stores the result,
 * and refreshValues redraws the grid from the stored record. setWorldFrame must come first,
 * because every one of these steps dereferences worldFrame.
 */
#include "app/pages/CellPropertyPage.h"

#include "app/pages/EditValues.h"
#include "app/pages/ValidationFailedBox.h"
#include "app/pages/WholeNumberProperty.h"
#include "roadnet/cell/WorldCell.h"
#include "world/WorldFrame.h"
#include "world/properties/RangeMessage.h"

#include <wx/propgrid/advprops.h>

#include <limits>
#include <sstream>

namespace
{

// Value 0 is the placeholder; preset index i is shown with value i + 1, which OnPropertyGridChange
// subtracts again.
wxPGChoices presetChoices()
{
    wxPGChoices choices;
    choices.Add("Select Preset ...", 0);
    for (unsigned index = 0; index < CellGenParams::PRESET_COUNT; ++index)
        choices.Add(wideText(CellGenParams::presetName(index)), int(index + 1));
    return choices;
}

// The choice values are the record's own type constants, so the type passes between grid and
// record without mapping.
wxPGChoices buildingTypes()
{
    wxPGChoices choices;
    choices.Add("Downtown", CellGenParams::BUILDING_DOWNTOWN);
    choices.Add("Industrial", CellGenParams::BUILDING_INDUSTRIAL);
    choices.Add("Suburbia", CellGenParams::BUILDING_SUBURBIA);
    return choices;
}

/// A whole-number field of the record: its property and the values it takes.
struct WholeField
{
    const wxPGProperty* property;
    long long min;
    long long max;
};

/// The most roads a cell's growth may be limited to; 0 is no limit. Far more
/// than any cell grows.
const long long maxRoadLimit = 1000000;

/// What the user is asked for when a Real field lies outside its range.
std::string rangeReason(const CellGenParams::Range& range)
{
    // A closed range uses the shared rangeMessage. An open range, whose bounds are refused too,
    // gets stricter wording; with low 0 and high 1 it reads "greater than 0 and less than 1".
    if (!range.open)
        return rangeMessage(range.low, range.high);
    std::ostringstream text;
    text << "Please enter a value greater than " << range.low << " and less than " << range.high << "!";
    return text.str();
}

std::string shortSegmentReason()
{
    std::ostringstream text;
    text << "With this value road segments would be shorter than " << CellGenParams::MIN_LENGTH
         << " m: the shortest is Segment Size (m) x (1 - |Segment Deviance| / 2), times Aspect"
         << " when Degree is 4 and Aspect is below 1.";
    return text.str();
}

}

wxIMPLEMENT_DYNAMIC_CLASS(CellPropertyPage, wxPropertyGridPage);

wxBEGIN_EVENT_TABLE(CellPropertyPage, wxPropertyGridPage)
    EVT_PG_CHANGED(wxID_ANY, CellPropertyPage::OnPropertyGridChange)
wxEND_EVENT_TABLE()

CellPropertyPage::CellPropertyPage()
    : worldFrame(nullptr),
      loadPreset(nullptr),
      buildingHint(nullptr),
      seed(nullptr),
      degree(nullptr),
      roadLimit(nullptr),
      debugInfo(nullptr),
      mcbDebugInfo(nullptr)
{
}

void CellPropertyPage::Init()
{
    Append(new wxPropertyCategory("Presets"));
    wxPGChoices presets = presetChoices();
    loadPreset = Append(new wxEnumProperty("Load Preset", wxPG_LABEL, presets, 0));

    Append(new wxPropertyCategory("Road Parameters"));
    seed = Append(new WholeNumberProperty("Seed", 0));
    appendReal("Segment Size (m)", &CellGenParams::segmentSize);
    appendReal("Segment Deviance", &CellGenParams::segmentDeviance);
    degree = Append(new WholeNumberProperty("Degree", 0));
    appendReal("Degree Deviance", &CellGenParams::degreeDeviance);
    appendReal("Aspect", &CellGenParams::aspect);
    appendReal("Snap Size (m)", &CellGenParams::snapSize);
    appendReal("Road Width", &CellGenParams::roadWidth);
    appendReal("Connectivity", &CellGenParams::connectivity);
    roadLimit = Append(new WholeNumberProperty("Road Limit", 0));
    SetPropertyEditor(roadLimit, wxPGEditor_SpinCtrl);

    Append(new wxPropertyCategory("Block Parameters"));
    appendReal("Pavement width (m)", &CellGenParams::pavementWidth);
    appendReal("Pavement height (m)", &CellGenParams::pavementHeight);

    Append(new wxPropertyCategory("Lot Parameters"));
    appendReal("Lot width (m)", &CellGenParams::lotWidth);
    appendReal("Lot depth (m)", &CellGenParams::lotDepth);
    appendReal("Lot Deviance", &CellGenParams::lotDeviance);

    Append(new wxPropertyCategory("Building Parameters"));
    appendReal("Building Height (m)", &CellGenParams::buildingHeight);
    appendReal("Building Deviance", &CellGenParams::buildingDeviance);
    wxPGChoices types = buildingTypes();
    buildingHint = Append(new wxEnumProperty("Building Hint", wxPG_LABEL, types, 0));

    Append(new wxPropertyCategory("Display Options"));
    debugInfo = Append(new wxBoolProperty("View Debug Info", wxPG_LABEL, false));
    mcbDebugInfo = Append(new wxBoolProperty("MCB Debug Info", wxPG_LABEL, false));
}

void CellPropertyPage::appendReal(const char* label, Ogre::Real CellGenParams::*field)
{
    // The order of the calls in Init sets both the page order and the order of reals.
    reals.emplace_back(Append(new wxFloatProperty(label, wxPG_LABEL, 0.0)), field);
}

CellGenParams CellPropertyPage::shownRecord() const
{
    const WorldCell* cell = worldFrame->getSelectedCell();
    // With no cell selected, the page shows and edits the default record.
    return cell ? cell->getGenParams() : WorldCell::getDefaultGenParams();
}

void CellPropertyPage::refreshValues()
{
    const CellGenParams params = shownRecord();
    // Between edits, Load Preset always holds the placeholder, so picking a preset changes the
    // value every time, even the same preset as before.
    SetPropertyValue(loadPreset, 0L);
    SetPropertyValue(buildingHint, long(params.type));
    SetPropertyValue(seed, long(params.seed));
    SetPropertyValue(degree, long(params.degree));
    SetPropertyValue(roadLimit, long(params.roadLimit));
    SetPropertyValue(debugInfo, params.debug);
    SetPropertyValue(mcbDebugInfo, params.mcbdebug);
    for (const auto& [property, field] : reals)
        SetPropertyValue(property, double(params.*field));
    RefreshGrid();
}

void CellPropertyPage::OnPropertyGridChange(wxPropertyGridEvent& event)
{
    const wxPGProperty* changed = event.GetProperty();
    if (!changed)
        return;
    CellGenParams params = shownRecord();
    if (changed == loadPreset)
    {
        const long choice = GetPropertyValueAsLong(loadPreset);
        // The placeholder, or any value out of range, keeps the shown record; it is still applied
        // and redrawn.
        if (choice >= 1 && choice <= long(CellGenParams::PRESET_COUNT))
            params = CellGenParams::preset(unsigned(choice - 1));
    }
    else
    {
        // A seed of 0 is refused; the record's own seed stays, even when it is 0.
        if (changed == seed && GetPropertyValueAsLongLong(seed) == 0)
            refreshValues();
        const wxString problem = readGrid(params, changed);
        if (!problem.empty())
        {
            showValidationFailed(problem);
            refreshValues();
            return;
        }
    }
    apply(params);
    refreshValues();
}

wxString CellPropertyPage::readGrid(CellGenParams& params, const wxPGProperty* edited) const
{
    const WholeField wholeFields[] = {
        {seed, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
        {degree, 0, CellGenParams::MAX_DEGREE},
        {roadLimit, 0, maxRoadLimit},
    };
    // Only the edited value is checked: a record stored with other values
    // out of bounds (a document may hold them) can be repaired one value at
    // a time. Checked as read, before narrowing: 2^32 must not become 0.
    for (const WholeField& whole : wholeFields)
    {
        // Values are read wide, as long long, so that a huge entry can still be compared. For
        // example, Degree edited to -1 is refused with the range 0 to MAX_DEGREE.
        const long long value = GetPropertyValueAsLongLong(whole.property);
        if (whole.property == edited && (value < whole.min || value > whole.max))
            return invalidValueMessage(edited->GetLabel(), rangeMessage(double(whole.min), double(whole.max)));
    }
    // The copy leaves params untouched whenever a check refuses the edit.
    CellGenParams read = params;
    read.type = int(GetPropertyValueAsLong(buildingHint));
    read.seed = int(GetPropertyValueAsLongLong(seed));
    read.degree = unsigned(GetPropertyValueAsLongLong(degree));
    read.roadLimit = unsigned(GetPropertyValueAsLongLong(roadLimit));
    read.debug = GetPropertyValueAsBool(debugInfo);
    read.mcbdebug = GetPropertyValueAsBool(mcbDebugInfo);
    for (const auto& [property, field] : reals)
    {
        // Values beyond the float range arrive as plus or minus infinity, not an undefined
        // conversion, before the range check.
        read.*field = toReal32(GetPropertyValueAsDouble(property));
        if (property == edited && !CellGenParams::range(field).contains(read.*field))
            return invalidValueMessage(edited->GetLabel(), rangeReason(CellGenParams::range(field)));
    }
    // The bound the four growth values share: an edit may not break it, and
    // while a stored record breaks it already each of them can be edited.
    const bool shortestWasLongEnough = params.shortestSegment() >= CellGenParams::MIN_LENGTH;
    // The negated comparison also treats a NaN shortest segment as too short.
    if (shortestWasLongEnough && !(read.shortestSegment() >= CellGenParams::MIN_LENGTH))
        return invalidValueMessage(edited->GetLabel(), shortSegmentReason());
    params = read;
    return wxString();
}

void CellPropertyPage::apply(const CellGenParams& params)
{
    WorldCell* cell = worldFrame->getSelectedCell();
    if (!cell)
    {
        // Setting the default record affects only cells made afterwards. It neither marks the
        // document nor repaints.
        WorldCell::setDefaultGenParams(params);
        return;
    }
    // The document is marked modified only when the record really differs. A refused seed or the
    // placeholder preset leaves it clean, but the view is repainted either way.
    const bool changed = cell->getGenParams() != params;
    cell->setGenParams(params);
    if (changed)
        worldFrame->setModified(true);
    worldFrame->Refresh();
}
