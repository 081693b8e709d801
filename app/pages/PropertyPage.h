#pragma once

#include <wx/propgrid/manager.h>

class Property;

/// An inspector page that shows a tree of typed properties: each property
/// becomes a grid property whose label and name are the property's name.
/// Concrete pages build their grid properties in Init, which the grid manager
/// calls when the page is added.
class PropertyPage : public wxPropertyGridPage
{
public:
    void Init() override = 0;

protected:
    /// Appends a grid property for `property` and, for a list, a category
    /// followed by its children in list order; the grid puts every property
    /// that is not a category under the category appended last. A property
    /// of a type the grid does not show appends nothing.
    void appendProperty(Property* property);
    /// Shows the current value of `property`, and for a list those of all
    /// its descendants, in the grid properties of the same names; a name the
    /// page does not hold is passed over.
    void updateProperty(Property* property);
};
