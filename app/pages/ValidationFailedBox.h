#pragma once

#include <wx/string.h>

#include <functional>

/// How the inspector pages show the "Validation Failed" box for a refused
/// edit: by default a message box with that caption, an OK button, the
/// exclamation icon and no parent window. The box is modal; a test puts an
/// observer of its own here and restores the default afterwards. Never empty.
extern std::function<void(const wxString& text)> showValidationFailed;

/// The default of showValidationFailed: the modal box itself.
void showValidationFailedBox(const wxString& text);
