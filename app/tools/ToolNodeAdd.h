#pragma once

#include "app/tools/ToolEdit.h"
#include "world/SnapResult.h"

#include <OgrePrerequisites.h>

#include <memory>

class RoadGraph;
class WorldNode;
class WorldRoad;

/// Adds junctions, and roads to them, with a preview: a preview junction
/// (labelled "?") follows the terrain under the mouse and snaps onto a
/// junction or road within 50 units; while a junction is selected, a preview
/// road runs from it to the preview, and it is the preview road's plot that
/// snaps onto the first road it meets or the junction it ends near.
///
/// With nothing selected, a press drops a junction where the preview stands
/// (splitting the road it snapped onto) or, when the preview snapped onto a
/// junction, selects that one. With a junction selected, a press adds a road
/// from it to a new junction, a junction split into the road met, or the
/// junction snapped onto, and continues from there; a press on the selected
/// junction ends the chain, as does Escape. Shift turns snapping off, not
/// the test that refuses a road crossing another.
///
/// The preview junction and road are previews (see ToolHost::
/// createPreviewNode): never picked, snapped to or selected, never marking
/// the document modified. The preview junction exists while the tool is
/// active with a document open; the preview road while a junction is
/// selected and the mouse was last over the terrain.
class ToolNodeAdd : public ToolEdit
{
public:
    /// sceneManager, plotGraph, roadGraph: the view's, for the preview road;
    /// none is owned.
    ToolNodeAdd(ToolHost* view, const NavigationCursors& cursors, Ogre::SceneManager* sceneManager,
                RoadGraph* plotGraph, RoadGraph* roadGraph);
    /// Deletes a preview road left (deactivate leaves none).
    ~ToolNodeAdd() override;

    /// Makes the hidden preview junction; nothing when there is one.
    void activate() override;
    /// Removes the preview road, the selection and the preview junction,
    /// then updates the view; nothing when there is no preview junction.
    void deactivate() override;
    /// Escape ends the chain; other keys are ignored (no camera keys here).
    void OnChar(wxKeyEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    /// Raised engine and standard exceptions are logged, not passed on.
    void OnLeftPressed(wxMouseEvent& event) override;
    /// With Control held, also drops the preview road and the selection and
    /// hides the preview junction.
    bool yieldToView(const wxMouseEvent& event) override;

    WorldNode* getPreviewNode() const { return previewNode; }
    WorldRoad* getPreviewRoad() const { return previewRoad.get(); }
    SnapResult getSnapState() const { return snapState; }

private:
    /// Places the preview junction (and road) for the mouse, snapping it;
    /// false, with the preview hidden and no preview road, when no terrain
    /// lies under the mouse.
    bool updatePreview(const wxMouseEvent& event);
    /// The preview road from the selected junction, made when missing.
    void showPreviewRoad(WorldNode* selected);
    void snapPreview(const wxMouseEvent& event, WorldNode* selected);
    /// SNAP_NODE, with snappedNode and position set, when a junction stands
    /// exactly where the preview does; SNAP_FREE otherwise.
    SnapResult snapOntoJunctionUnderPreview(Ogre::Vector2& position);
    /// Builds the preview junction and road, and the selected junction they
    /// hang on, at once: the view's update never sees the preview road.
    void buildPreview();
    /// The press of the tool, outside its exception guard.
    void press(const wxMouseEvent& event);
    /// A road from the selected junction to where the preview aims; false
    /// when the view refuses it.
    bool addRoadFrom(WorldNode* selected);
    /// With nothing selected: a junction where the preview stands, or the
    /// selection of the junction the preview snapped onto.
    void dropNode();
    void showPreviewNode(bool shown);
    void deletePreviewRoad();

    Ogre::SceneManager* sceneManager;
    RoadGraph* plotGraph;
    RoadGraph* roadGraph;
    WorldNode* previewNode;
    std::unique_ptr<WorldRoad> previewRoad;
    SnapResult snapState;
    WorldRoad* snappedRoad;
    WorldNode* snappedNode;
};
