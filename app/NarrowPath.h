#pragma once

#include <wx/string.h>

#include <string>

/// The path as the 3D view and the document layer take it: converted to the
/// current multibyte encoding, every backslash replaced by a forward slash.
/// False, narrow unchanged, when the path has a character that encoding
/// cannot write (the conversion would give an empty name).
bool narrowPath(const wxString& path, std::string& narrow);
