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

void WorldFrame::setEditMode(EditMode mode)
{
    setHighlightedNode(nullptr);
    showSelected(selectedNode, false);
    setHighlightedRoad(nullptr);
    showSelected(selectedRoad, false);
    setHighlightedCell(nullptr);
    showSelected(selectedCell, false);
    switch (mode)
    {
    case EditMode::Node:
        showSelected(selectedNode, true);
        break;
    case EditMode::Road:
        showSelected(selectedRoad, true);
        break;
    case EditMode::Cell:
        showSelected(selectedCell, true);
        break;
    case EditMode::View:
    case EditMode::Terrain:
        break;
    }
    editMode = mode;
    Refresh(true);
}

void WorldFrame::setViewMode(ViewMode mode)
{
    viewMode = mode;
    for (WorldCell* cell : cells)
        cell->setDisplayMode(cellDisplayMode(mode));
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
