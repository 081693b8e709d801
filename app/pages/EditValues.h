#pragma once

#include <wx/string.h>

#include <string>

// Conversions and refusal texts shared by the inspector pages when they write
// an edit back into the world.

/// The grid's text as the model keeps it: UTF-8.
std::string narrowText(const wxString& text);
/// A model text (UTF-8) for the grid; empty when it is not valid UTF-8.
wxString wideText(const std::string& text);

/// A grid value as a 32-bit real: rounded to the nearest, plus or minus
/// infinity beyond the largest 32-bit real (where a plain conversion is
/// undefined), NaN for NaN.
float toReal32(double value);

/// The text of the "Validation Failed" box for a refused edit:
/// "Invalid value entered for property '<name>'. <reason>".
wxString invalidValueMessage(const wxString& name, const std::string& reason);
