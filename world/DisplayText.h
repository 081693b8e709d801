#pragma once

#include <wx/string.h>

#include <string>

/// A narrow text of the engine or the model (UTF-8) as a window shows it.
/// Text that is not well-formed UTF-8, such as a description quoting the
/// bytes of a damaged file, is shown with each byte outside a well-formed
/// sequence as its octal escape (\377) and each backslash doubled, so that
/// it is never shown as nothing.
wxString displayText(const std::string& text);
