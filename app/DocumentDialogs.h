#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

/// How the main window's document commands ask and tell the user. By
/// default the toolkit's modal message box and file selector; a test puts
/// stand-ins of its own here to give the answers, and restores the defaults
/// afterwards. Never empty.

/// A message box: the text, the caption, the toolkit's button and icon style
/// (wxYES_NO | wxCANCEL | wxICON_QUESTION, wxOK | wxICON_EXCLAMATION) and the
/// parent window. Returns the button chosen: wxYES, wxNO, wxCANCEL or wxOK.
extern std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)>
    showDocumentMessage;

/// A file selector without parent, default folder, file name or extension:
/// the message, the wildcard filter and the toolkit's flags (wxFD_OPEN, or
/// wxFD_SAVE | wxFD_OVERWRITE_PROMPT to ask before replacing a file).
/// Returns the chosen path, empty when the user cancelled.
extern std::function<wxString(const wxString& message, const wxString& wildcard, int flags)> selectDocumentFile;

/// The default of showDocumentMessage: the toolkit's message box.
int showDocumentMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);

/// The default of selectDocumentFile: the toolkit's file selector.
wxString selectDocumentFileWithDialog(const wxString& message, const wxString& wildcard, int flags);
