/*
 * Defines the two dialog hooks, each starting as the toolkit-backed default below; document
 * commands call the hook, so replacing it changes what the user is asked without touching the
 * commands.
 */
#include "app/DocumentDialogs.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)>
    showDocumentMessage = showDocumentMessageBox;

std::function<wxString(const wxString& message, const wxString& wildcard, int flags)> selectDocumentFile =
    selectDocumentFileWithDialog;

int showDocumentMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return wxMessageBox(text, caption, style, parent);
}

wxString selectDocumentFileWithDialog(const wxString& message, const wxString& wildcard, int flags)
{
    return wxFileSelector(message, wxEmptyString, wxEmptyString, wxEmptyString, wildcard, flags, nullptr);
}
