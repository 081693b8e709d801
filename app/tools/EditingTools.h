#pragma once

#include <vector>

class Tool;
class WorldFrame;

/// The nine editing tools of the view, by tool number (ToolNumber), each a
/// new object for the view to own: camera navigation twice, then the node
/// tools select, add and delete, the road tools select, add and delete, and
/// cell selection. The view must be initialised (the add tools keep its
/// scene manager and graphs); needs the toolkit's display (the cursors).
std::vector<Tool*> createEditingTools(WorldFrame& view);
