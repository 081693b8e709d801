#pragma once

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

class WorldCell;
class WorldNode;
class WorldRoad;
class wxCursor;
class wxMouseEvent;
class wxSize;

/// What the editing tools ask of the 3D view that holds them: picking,
/// highlight and selection, the editing operations, the camera and the
/// window. Tools change the world only through these (besides the preview
/// and trial roads they construct and delete themselves). The 3D view is the
/// host; tests stand in a host of their own.
///
/// Picking needs an open document. Positions of mouse events are pixels of
/// the view's window.
class ToolHost
{
public:
    // Picking: false, with out left unchanged, when nothing is found.

    /// The terrain point under the mouse.
    virtual bool pickTerrain(const wxMouseEvent& event, Ogre::Vector3& out) = 0;
    /// The junction nearest to the terrain point under the mouse whose
    /// squared ground distance is strictly below maxDistanceSquared (50 units
    /// is 2500); never a preview junction.
    virtual bool pickNode(const wxMouseEvent& event, Ogre::Real maxDistanceSquared, WorldNode*& out) = 0;
    /// The primary road under the mouse; never a preview or trial road.
    virtual bool pickRoad(const wxMouseEvent& event, WorldRoad*& out) = 0;
    /// The first cell that holds the terrain point under the mouse.
    virtual bool pickCell(const wxMouseEvent& event, WorldCell*& out) = 0;

    // Hover highlight and selection, one of each kind at a time; null clears.
    // Selecting refreshes the inspector.

    virtual void setHighlightedNode(WorldNode* node) = 0;
    virtual void setHighlightedRoad(WorldRoad* road) = 0;
    virtual void setHighlightedCell(WorldCell* cell) = 0;
    virtual WorldNode* getHighlightedNode() const = 0;
    virtual WorldRoad* getHighlightedRoad() const = 0;
    virtual WorldCell* getHighlightedCell() const = 0;
    virtual void selectNode(WorldNode* node) = 0;
    virtual void selectRoad(WorldRoad* road) = 0;
    virtual void selectCell(WorldCell* cell) = 0;
    virtual WorldNode* getSelectedNode() const = 0;
    virtual WorldRoad* getSelectedRoad() const = 0;
    virtual WorldCell* getSelectedCell() const = 0;

    // Editing.

    /// Moves the selected junction, if any, to the ground point (p.x, p.z);
    /// a move its roads or its surroundings do not allow is refused, leaving
    /// the junction where it was.
    virtual void moveSelectedNode(const Ogre::Vector3& p) = 0;
    /// A new junction of the network, not placed yet; marks the document
    /// modified.
    virtual WorldNode* createNode() = 0;
    /// A new preview junction, not placed yet: a tool's stand-in for where
    /// the user aims. It lives in the view's junctions and graphs like any
    /// junction but is never picked, snapped to or selected, and neither it
    /// nor its preview roads mark the document modified. Removed with
    /// deleteNode once its preview roads are gone.
    virtual WorldNode* createPreviewNode() = 0;
    /// A new road between two junctions; null when they are joined already.
    /// Marks the document modified.
    virtual WorldRoad* createRoad(WorldNode* src, WorldNode* dst) = 0;
    /// Replaces the road by two roads meeting at node, which the caller has
    /// placed on it.
    virtual void splitRoad(WorldNode* node, WorldRoad* road) = 0;
    virtual void deleteNode(WorldNode* node) = 0;
    virtual void deleteRoad(WorldRoad* road) = 0;

    // View.

    /// Builds what is stale and renders a frame at once.
    virtual void update() = 0;
    /// Asks for a repaint, which updates later.
    virtual void requestRepaint() = 0;
    /// Size of the view's window in pixels.
    virtual wxSize getViewSize() const = 0;
    /// How far, in pixels along x and along y, the mouse may go from a press
    /// with the button held before the toolkit takes it for a drag.
    virtual wxSize getDragThreshold() const = 0;
    virtual void setViewCursor(const wxCursor& cursor) = 0;

    // Camera: every move marks the document modified and updates the view.

    /// Pitches the camera node about its own x axis, then yaws it about the
    /// world's y axis; degrees.
    virtual void rotateCameraNode(Ogre::Real yawDegrees, Ogre::Real pitchDegrees) = 0;
    /// Moves the camera node over the terrain by (dx, dz), keeping its height
    /// above the surface; no move where no terrain lies below.
    virtual void translateCameraNode(Ogre::Real dx, Ogre::Real dz) = 0;
    /// Moves the camera node by (x, y, z) in world space.
    virtual void translateCameraNodeRelative(Ogre::Real x, Ogre::Real y, Ogre::Real z) = 0;
    /// Moves the camera along its viewing axis; positive d moves it back.
    virtual void zoomCamera(Ogre::Real d) = 0;
    /// Moves the camera by (x, y, z) along its own axes.
    virtual void moveCameraRelative(Ogre::Real x, Ogre::Real y, Ogre::Real z) = 0;
    /// The camera's position relative to its node: z is its distance behind
    /// the node along the node's axis.
    virtual Ogre::Vector3 getCameraOffset() const = 0;
    virtual Ogre::Quaternion getCameraNodeOrientation() const = 0;

protected:
    ~ToolHost() = default;
};
