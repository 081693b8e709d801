#pragma once

#include "world/ViewMode.h"

#include <OgrePrerequisites.h>

class WorldCell;
class WorldNode;
class WorldRoad;

/// What the editing operations (NetworkEditor) ask of the owner of the world
/// they edit: where new objects go, the display mode of new cells, the
/// document's modified flag, and the highlight and selection that must not
/// outlive a deleted object. The 3D view is the host; tests and benchmarks
/// stand in hosts of their own.
class EditingHost
{
public:
    /// The scene that new junctions and roads go into.
    virtual Ogre::SceneManager* getSceneManager() const = 0;
    /// The display mode every new cell takes.
    virtual ViewMode getViewMode() const = 0;
    /// The document has (or no longer has) unsaved changes.
    virtual void setModified(bool modified) = 0;

    // The object is about to be deleted: the host forgets it as its
    // highlighted or selected object (it need not tell the object), and
    // refreshes the inspector when the selection went.

    virtual void forgetNode(WorldNode* node) = 0;
    virtual void forgetRoad(WorldRoad* road) = 0;
    virtual void forgetCell(WorldCell* cell) = 0;

protected:
    ~EditingHost() = default;
};
