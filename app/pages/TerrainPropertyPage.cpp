#include "app/pages/TerrainPropertyPage.h"

#include "app/pages/EditValues.h"
#include "app/pages/ValidationFailedBox.h"
#include "world/WorldFrame.h"
#include "world/properties/PropertyReal.h"
#include "world/properties/PropertyUInt.h"
#include "world/properties/PropertyUShort.h"
#include "world/properties/RangeMessage.h"
#include "world/properties/Validator.h"

#include <wx/propgrid/advprops.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{

/// Whether the whole text reads as a finite 32-bit real.
bool isFiniteReal(const std::string& text)
{
    // An overflow reads as infinite, an underflow as a tiny or zero real.
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

/// Whether the whole text is a whole number from 0 to max, read without narrowing.
bool isWholeNumberUpTo(const std::string& text, std::uint64_t max)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    return errno != ERANGE && value <= max;
}

/// Whether a number property can hold the text at all; other properties can.
bool readsAsNumber(const Property& property, const std::string& text, std::string& message)
{
    if (dynamic_cast<const PropertyReal*>(&property) && !isFiniteReal(text))
    {
        message = finiteNumberMessage();
        return false;
    }
    std::uint64_t max = 0;
    if (dynamic_cast<const PropertyUShort*>(&property))
        max = std::numeric_limits<std::uint16_t>::max();
    else if (dynamic_cast<const PropertyUInt*>(&property))
        max = std::numeric_limits<std::uint32_t>::max();
    if (max != 0 && !isWholeNumberUpTo(text, max))
    {
        message = rangeMessage(0, double(max));
        return false;
    }
    return true;
}

/// The property's value as text: the whole path of a file chosen in the
/// grid's file selector, which the grid shows by its name alone.
wxString valueText(const wxPGProperty& property)
{
    if (dynamic_cast<const wxFileProperty*>(&property))
        return property.GetValue().GetString();
    return property.GetValueAsString();
}

}

wxIMPLEMENT_DYNAMIC_CLASS(TerrainPropertyPage, PropertyPage);

wxBEGIN_EVENT_TABLE(TerrainPropertyPage, PropertyPage)
    EVT_PG_CHANGED(wxID_ANY, TerrainPropertyPage::OnPropertyGridChange)
wxEND_EVENT_TABLE()

TerrainPropertyPage::TerrainPropertyPage()
    : worldFrame(nullptr)
{
}

void TerrainPropertyPage::Init()
{
    if (!worldFrame)
        return;
    for (Property* property : worldFrame->getTerrain().getRoot().getProperties())
        appendProperty(property);
}

void TerrainPropertyPage::refreshValues()
{
    for (Property* property : worldFrame->getTerrain().getRoot().getProperties())
        updateProperty(property);
}

void TerrainPropertyPage::OnPropertyGridChange(wxPropertyGridEvent& event)
{
    const wxPGProperty* gridProperty = event.GetProperty();
    if (!gridProperty || !worldFrame)
        return;
    Property* property = nullptr;
    if (!worldFrame->getTerrain().getRoot().findPropertyRecursive(narrowText(gridProperty->GetName()), property))
        return;
    const std::string text = narrowText(valueText(*gridProperty));
    std::string message;
    if (!accepts(*property, text, message))
    {
        showValidationFailed(invalidValueMessage(wideText(property->getName()), message));
        updateProperty(property);
        return;
    }
    property->fromString(text);
    rebuildTerrain();
}

bool TerrainPropertyPage::accepts(Property& property, const std::string& text, std::string& message)
{
    if (!readsAsNumber(property, text, message))
        return false;
    if (property.validate(text))
        return true;
    message = property.getValidator()->getMessage();
    return false;
}

void TerrainPropertyPage::rebuildTerrain()
{
    // Without an open document there is no scene to build into: the next
    // document builds its terrain from the tree.
    if (!worldFrame->isDocumentOpen())
        return;
    worldFrame->updateTerrain();
    worldFrame->setModified(true);
}
