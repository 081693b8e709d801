#pragma once

#include <string>

/// The program's compiled-in pictures: tool-bar bitmaps (24 x 24), the
/// navigation cursors (32 x 32, hot spot at the top-left corner) and the
/// application icon (32 x 32), each as resources/<name>.xpm declaring
/// `static const char* <name>_xpm[]`.
namespace XpmIcons
{
void writeAll(const std::string& folder);
}
