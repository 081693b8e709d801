#pragma once

#include "app/tools/ToolEdit.h"

#include <OgrePrerequisites.h>

class RoadGraph;
class WorldNode;

/// Draws roads from junction to junction: hovering highlights the junction
/// under the mouse (within about 2.65 units of the terrain point), a left
/// press selects the first junction, and each press on another junction adds
/// a road from the selected one to it, which then becomes the selected one,
/// so presses chain roads; a press on the selected junction ends the chain.
///
/// A road is tried first: a trial road to a trial junction on the target is
/// plotted and snapped, and a road whose plot would meet another road, or
/// end within 5.0 of a junction other than the target, is refused (only
/// logged). The trial objects are previews: they never mark the document
/// modified and are removed however the trial ends.
class ToolRoadAdd : public ToolEdit
{
public:
    /// sceneManager, plotGraph, roadGraph: the view's, for the trial road;
    /// none is owned.
    ToolRoadAdd(ToolHost* view, const NavigationCursors& cursors, Ogre::SceneManager* sceneManager,
                RoadGraph* plotGraph, RoadGraph* roadGraph);

    void OnMouseMove(wxMouseEvent& event) override;
    void OnLeftPressed(wxMouseEvent& event) override;

private:
    /// Whether a road from one junction to the other may be made.
    bool trialSucceeds(WorldNode* from, WorldNode* to);

    Ogre::SceneManager* sceneManager;
    RoadGraph* plotGraph;
    RoadGraph* roadGraph;
};
