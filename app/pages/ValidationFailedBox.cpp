/*
 * Holds the replaceable reporter of refused edits, which starts as the modal message box.
 */
#include "app/pages/ValidationFailedBox.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

std::function<void(const wxString& text)> showValidationFailed = showValidationFailedBox;

void showValidationFailedBox(const wxString& text)
{
    wxMessageBox(text, _("Validation Failed"), wxOK | wxICON_EXCLAMATION);
}
