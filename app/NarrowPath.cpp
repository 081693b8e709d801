#include "app/NarrowPath.h"

#include <wx/strconv.h>

#include <algorithm>

bool narrowPath(const wxString& path, std::string& narrow)
{
    std::string converted;
    if (!path.empty())
    {
        // A character the encoding cannot write fails the whole conversion,
        // which then gives an empty buffer.
        const wxScopedCharBuffer buffer = path.mb_str(*wxConvCurrent);
        if (buffer.length() == 0)
            return false;
        converted.assign(buffer.data(), buffer.length());
    }
    std::replace(converted.begin(), converted.end(), '\\', '/');
    narrow = converted;
    return true;
}
