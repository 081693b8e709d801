#pragma once

#include <wx/propgrid/props.h>

/// The grid property of the inspector's whole numbers. Every character can
/// be typed into its editor (the grid's own integer property drops those a
/// number cannot hold, so "1e39" became 139). A typed text that is not a
/// whole number the grid can hold (an optional sign and up to 19 digits) is
/// refused in the "Validation Failed" box (showValidationFailed) naming the
/// property, and the editor shows the property's value again. Ranges are the
/// page's to check.
class WholeNumberProperty : public wxIntProperty
{
public:
    WholeNumberProperty(const wxString& label, long value);

    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;

protected:
    /// None: nothing typed is dropped.
    wxValidator* DoGetValidator() const override { return nullptr; }
};
