// Hover highlight, selection, edit and view modes and the current tool of
// the 3D view.
#include "world/WorldFrame.h"

#include "roadnet/cell/WorldCell.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

namespace
{
/// Moves the highlight (or selection) of one kind from the object held to
/// object, telling both; null ends it.
template <typename Object>
void moveMark(Object*& held, Object* object, void (WorldObject::*show)(bool))
{
    if (held)
        (held->*show)(false);
    if (object)
        (object->*show)(true);
    held = object;
}

/// Shows or hides the selection of object, if there is one.
void showSelected(WorldObject* object, bool selected)
{
    if (object)
        object->setSelected(selected);
}
}

void WorldFrame::setHighlightedNode(WorldNode* node)
{
    moveMark(highlightedNode, node, &WorldObject::setHighlighted);
}

void WorldFrame::setHighlightedRoad(WorldRoad* road)
{
    moveMark(highlightedRoad, road, &WorldObject::setHighlighted);
}

void WorldFrame::setHighlightedCell(WorldCell* cell)
{
    moveMark(highlightedCell, cell, &WorldObject::setHighlighted);
}

// A preview junction is never selected: the next road would start at it.
void WorldFrame::selectNode(WorldNode* node)
{
    moveMark(selectedNode, node && node->isPreview() ? nullptr : node, &WorldObject::setSelected);
    refreshProperties();
}

void WorldFrame::selectRoad(WorldRoad* road)
{
    moveMark(selectedRoad, road, &WorldObject::setSelected);
    refreshProperties();
}

void WorldFrame::selectCell(WorldCell* cell)
{
    moveMark(selectedCell, cell, &WorldObject::setSelected);
    refreshProperties();
}

void WorldFrame::setEditMode(int mode)
{
    setHighlightedNode(nullptr);
    showSelected(selectedNode, false);
    setHighlightedRoad(nullptr);
    showSelected(selectedRoad, false);
    setHighlightedCell(nullptr);
    showSelected(selectedCell, false);
    switch (mode)
    {
    case 2:
        showSelected(selectedNode, true);
        break;
    case 3:
        showSelected(selectedRoad, true);
        break;
    case 4:
        showSelected(selectedCell, true);
        break;
    default:
        break;
    }
    editMode = mode;
    Refresh(true);
}

void WorldFrame::setViewMode(int mode)
{
    viewMode = mode;
    for (WorldCell* cell : cells)
        cell->setDisplayMode(mode);
    Refresh(true);
}

void WorldFrame::setTool(int index)
{
    if (!documentOpen)
    {
        currentTool = index;
        return;
    }
    switchCurrentTool(false);
    currentTool = index;
    switchCurrentTool(true);
}
