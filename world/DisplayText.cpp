/*
 * Tries a strict UTF-8 decode first and escapes bytes only when that decode fails.
 */
#include "world/DisplayText.h"

#include <wx/strconv.h>

wxString displayText(const std::string& text)
{
    const wxString wellFormed = wxString::FromUTF8(text.data(), text.size());
    // An empty result from nonempty input means the strict decode failed.
    if (!wellFormed.empty() || text.empty())
        return wellFormed;
    const wxMBConvUTF8 escaping(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL);
    return wxString(text.data(), escaping, text.size());
}
