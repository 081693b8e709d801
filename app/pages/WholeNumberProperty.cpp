/*
 * Checks typed text itself before the grid's integer property parses it. Accepted text goes on to
 * wxIntProperty; refused text raises the validation box, and the editor is reset to the property's
 * current value.
 */
#include "app/pages/WholeNumberProperty.h"

#include "app/pages/EditValues.h"
#include "app/pages/ValidationFailedBox.h"

#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <cstdlib>

namespace
{
/// An optional sign and digits that a 64-bit integer holds; blanks around them are ignored.
bool isWholeNumber(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    // Only spaces are trimmed: for " -12 " first is 1 and the last non-space is 3, which leaves
    // "-12".
    const std::string number = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const size_t digits = number.front() == '-' || number.front() == '+' ? 1 : 0;
    if (digits == number.size() || number.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    // strtoll sets errno only on failure, so it is cleared first; digits beyond the 64-bit range,
    // such as twenty nines, pass the digit check but are refused here.
    errno = 0;
    std::strtoll(number.c_str(), nullptr, 10);
    return errno != ERANGE;
}
}

WholeNumberProperty::WholeNumberProperty(const wxString& label, long value)
    : wxIntProperty(label, wxPG_LABEL, value)
{
}

bool WholeNumberProperty::StringToValue(wxVariant& variant, const wxString& text, int argFlags) const
{
    if (isWholeNumber(narrowText(text)))
        return wxIntProperty::StringToValue(variant, text, argFlags);
    // Only what the user typed is reported.
    if (!(argFlags & wxPG_EDITABLE_VALUE))
        return false;
    showValidationFailed(invalidValueMessage(GetLabel(), "Please enter a whole number!"));
    wxPropertyGrid* grid = GetGrid();
    // ChangeValue puts the current value back without raising a text event.
    if (auto* editor = grid ? dynamic_cast<wxTextCtrl*>(grid->GetEditorControl()) : nullptr)
        editor->ChangeValue(GetValueAsString());
    return false;
}
