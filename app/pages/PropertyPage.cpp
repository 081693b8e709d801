/*
 * Maps the world's typed property tree onto grid properties. gridPropertyFor picks a grid class by
 * trying each concrete property type in turn. appendProperty walks lists depth first to append
 * them, and updateProperty walks the same tree to copy current values into grid properties found
 * by name. Names are the only link between the tree and the grid.
 */
#include "app/pages/PropertyPage.h"

#include "app/pages/EditValues.h"
#include "app/pages/ImageFileProperty.h"
#include "app/pages/WholeNumberProperty.h"

#include "world/properties/PropertyBool.h"
#include "world/properties/PropertyEnum.h"
#include "world/properties/PropertyImage.h"
#include "world/properties/PropertyList.h"
#include "world/properties/PropertyReal.h"
#include "world/properties/PropertyString.h"
#include "world/properties/PropertyUInt.h"
#include "world/properties/PropertyUShort.h"

#include <wx/propgrid/advprops.h>

namespace
{

// Choice values are the option indices in order, so options {"a", "b", "c"} get values 0, 1 and 2.
wxPGChoices choicesOf(const PropertyEnum& property)
{
    wxPGChoices choices;
    int value = 0;
    for (const std::string& option : property.getOptions())
        choices.Add(wideText(option), value++);
    return choices;
}

/// The grid property that shows `property`; null for a type the grid does not show.
wxPGProperty* gridPropertyFor(Property* property)
{
    const wxString name = wideText(property->getName());
    // The casts are tried in this order, and the first type that matches decides the grid class.
    if (auto* flag = dynamic_cast<PropertyBool*>(property))
        return new wxBoolProperty(name, name, flag->getValue());
    if (auto* options = dynamic_cast<PropertyEnum*>(property))
    {
        wxPGChoices choices = choicesOf(*options);
        return new wxEnumProperty(name, name, choices, options->getValue());
    }
    if (auto* image = dynamic_cast<PropertyImage*>(property))
        return new ImageFileProperty(name, wideText(image->toString()));
    // A list has no value of its own and shows only as a heading; appendProperty appends its
    // children after it.
    if (dynamic_cast<PropertyList*>(property))
        return new wxPropertyCategory(name, name);
    if (auto* real = dynamic_cast<PropertyReal*>(property))
        return new wxFloatProperty(name, name, double(real->getValue()));
    if (auto* text = dynamic_cast<PropertyString*>(property))
        return new wxStringProperty(name, name, wideText(text->getValue()));
    // Both unsigned widths share one grid class that holds its value as a long.
    if (auto* number = dynamic_cast<PropertyUInt*>(property))
        return new WholeNumberProperty(name, long(number->getValue()));
    if (auto* number = dynamic_cast<PropertyUShort*>(property))
        return new WholeNumberProperty(name, long(number->getValue()));
    return nullptr;
}

}

void PropertyPage::appendProperty(Property* property)
{
    wxPGProperty* gridProperty = gridPropertyFor(property);
    if (!gridProperty)
        return;
    Append(gridProperty);
    // Children follow their list's category depth first. For list A [b, list C [d], e], b falls
    // under A, while d and e fall under C, because C is the category appended last.
    if (auto* list = dynamic_cast<PropertyList*>(property))
        for (Property* child : list->getProperties())
            appendProperty(child);
}

void PropertyPage::updateProperty(Property* property)
{
    // A list's category has no value to set; only its descendants are updated.
    if (auto* list = dynamic_cast<PropertyList*>(property))
    {
        for (Property* child : list->getProperties())
            updateProperty(child);
        return;
    }
    wxPGProperty* gridProperty = GetPropertyByName(wideText(property->getName()));
    if (!gridProperty)
        return;
    // Bool, real and both whole-number types get typed values; every other type, such as an enum,
    // string or image, is set through its text form.
    if (auto* flag = dynamic_cast<PropertyBool*>(property))
        SetPropertyValue(gridProperty, flag->getValue());
    else if (auto* real = dynamic_cast<PropertyReal*>(property))
        SetPropertyValue(gridProperty, double(real->getValue()));
    else if (auto* number = dynamic_cast<PropertyUInt*>(property))
        SetPropertyValue(gridProperty, long(number->getValue()));
    else if (auto* number = dynamic_cast<PropertyUShort*>(property))
        SetPropertyValue(gridProperty, long(number->getValue()));
    else
        SetPropertyValueString(gridProperty, wideText(property->toString()));
    RefreshProperty(gridProperty);
}
