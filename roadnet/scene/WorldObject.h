#pragma once

#include "roadnet/scene/InsertionOrderedSet.h"

#include <OgrePrerequisites.h>

/// The base of every scene object of the world (junctions, primary roads,
/// city cells). Edits never rebuild an object at once: they clear its valid
/// flag, and the view's update rebuilds every object whose flag is clear and
/// then sets it again. An object also knows the objects that depend on it
/// (a road's cells), which are invalidated along with it.
class WorldObject
{
public:
    /// A set of objects in the order in which they were added; the objects
    /// are not owned.
    typedef InsertionOrderedSet<WorldObject*> ObjectSet;

    WorldObject() = default;
    WorldObject(const WorldObject&) = delete;
    WorldObject& operator=(const WorldObject&) = delete;
    /// Forgets the dependants; does not delete them.
    virtual ~WorldObject() = default;

    /// Clears the valid flag, then invalidates every dependant in the order
    /// in which they were added, so a chain of dependants is cleared all the
    /// way down.
    virtual void invalidate();
    /// Recreates the object's meshes from its current inputs.
    virtual void build() = 0;
    /// Shows or ends the hover highlight.
    virtual void setHighlighted(bool highlighted) = 0;
    /// Shows or ends the selection.
    virtual void setSelected(bool selected) = 0;

    /// The dependants and, recursively, their dependants, united: first the
    /// dependants in the order in which they were added, then what each of
    /// them adds in turn, each object once.
    ObjectSet collectDependants() const;

    bool isValid() const { return valid; }
    void setValid(bool isValid) { valid = isValid; }

    const ObjectSet& getDependants() const { return dependants; }
    /// Makes object depend on this one, after those that already do (nothing
    /// happens if it already does).
    void addDependant(WorldObject* object) { dependants.insert(object); }
    /// Ends object's dependence on this one, keeping the order of the others
    /// (nothing happens if there was none).
    void removeDependant(WorldObject* object) { dependants.erase(object); }

    /// The object's scene node, or null before the subclass creates it.
    Ogre::SceneNode* getSceneNode() const { return sceneNode; }

    /// Whether the object's scene node is meant to be shown. Only the flag:
    /// whoever shows or hides the node sets it alongside.
    bool isVisible() const { return visible; }
    void setVisible(bool isVisible) { visible = isVisible; }

protected:
    bool valid = false;
    ObjectSet dependants;
    Ogre::SceneNode* sceneNode = nullptr;
    bool visible = true;
};
