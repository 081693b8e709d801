#pragma once

#include "roadnet/graph/RoadGraph.h"
#include "roadnet/graph/TerrainQuery.h"
#include "world/Stopwatch.h"
#include "world/Terrain.h"

#include <Ogre.h>
#include <wx/control.h>
#include <wx/timer.h>

#include <vector>

class MaterialSet;
class WorldNode;
class WorldRoad;
typedef struct _GdkWindow GdkWindow;

/// The 3D view and the owner of the world: it hosts the engine's render
/// window inside its own native window, owns the terrain scene manager, the
/// camera on its node, the sun light, the viewport and the picking query, and
/// keeps the world rendered through its update cycle. There is one instance,
/// reached through getSingleton.
class WorldFrame : public wxControl, public TerrainQuery
{
public:
    explicit WorldFrame(wxWindow* parent);
    ~WorldFrame() override;

    /// The one 3D view; it must exist.
    static WorldFrame& getSingleton();
    /// The one 3D view, or null while there is none.
    static WorldFrame* getSingletonPtr() { return instance; }

    /// Engine set-up, once the frame is shown and this control has its size:
    /// render window, scene manager, camera, viewport, resources.
    void initialise();

    /// Closes the open document and starts a new one on a fresh terrain.
    void newDocument();
    /// Closes the open document, if any, and empties the world.
    void closeDocument();
    /// Lights, colours, camera and picking query of a new scene. Raises an
    /// engine exception when the graphics lack what the terrain needs.
    void createScene();
    /// Deletes every road, then every junction, clears the scene and
    /// numbers the next objects from 0 again.
    void destroyScene();

    /// A new junction, not yet placed (its caller positions it), appended to
    /// the junctions; marks the document modified.
    WorldNode* createNode();
    /// A new road from src to dst, plotted and appended to the roads; marks
    /// the document modified. Null, with nothing else changed, when an end is
    /// null, the ends are the same junction or they are joined already.
    WorldRoad* createRoad(WorldNode* src, WorldNode* dst);

    /// Builds what is stale, renders one frame and logs the statistics.
    void update();

    bool getTerrainHeight(Ogre::Real x, Ogre::Real& y, Ogre::Real z) override;

    /// Marks the document modified (or not) in the main window.
    void setModified(bool modified);
    /// Refreshes the inspector page of the current edit mode.
    void refreshProperties();

    /// Moves the camera node over the terrain by (dx, dz), 24 above it; no move
    /// when no terrain lies below the target.
    void translateCameraNode(Ogre::Real dx, Ogre::Real dz);
    /// The common tail of every camera move.
    void cameraMoved();

    void setEditMode(int mode);
    void setViewMode(int mode);
    void setTool(int index);

    bool isDocumentOpen() const { return documentOpen; }
    int getEditMode() const { return editMode; }
    int getViewMode() const { return viewMode; }
    int getCurrentTool() const { return currentTool; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    Ogre::Camera* getCamera() const { return camera; }
    Ogre::SceneNode* getCameraNode() const { return cameraNode; }
    Ogre::RenderWindow* getRenderWindow() const { return renderWindow; }
    Terrain& getTerrain() { return terrain; }
    RoadGraph& getRoadGraph() { return roadGraph; }
    RoadGraph& getPlotGraph() { return plotGraph; }
    /// Every junction and every road, owned by the view, in creation order.
    const std::vector<WorldNode*>& getNodes() const { return nodes; }
    const std::vector<WorldRoad*>& getRoads() const { return roads; }
    WorldNode* getHighlightedNode() const { return highlightedNode; }
    WorldRoad* getHighlightedRoad() const { return highlightedRoad; }
    WorldNode* getSelectedNode() const { return selectedNode; }
    WorldRoad* getSelectedRoad() const { return selectedRoad; }

private:
    void createCamera();
    void destroyCamera();
    void createViewport();
    void destroyViewport();
    /// Brings the render window and the camera to this control's size.
    void resizeRenderWindow();
    /// Repaints this control whenever part of the render window is uncovered.
    void watchExposures();
    /// The update steps; raises what a failing step raises.
    void runUpdate();
    /// Forgets the highlighted and selected objects without telling them.
    void clearHighlightAndSelection();

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);

    Stopwatch cells2Stopwatch;
    wxTimer timer;
    Ogre::Camera* camera;
    Ogre::Light* sunLight;
    Ogre::RenderWindow* renderWindow;
    Ogre::SceneManager* sceneManager;
    Ogre::Viewport* viewport;
    Ogre::SceneNode* cameraNode;
    bool documentOpen;
    Ogre::RaySceneQuery* rayQuery;
    int viewMode;
    int editMode;
    int currentTool;
    RoadGraph plotGraph;
    RoadGraph roadGraph;
    Terrain terrain;
    std::vector<WorldNode*> nodes;
    std::vector<WorldRoad*> roads;
    MaterialSet* materialSet;
    WorldNode* highlightedNode;
    WorldRoad* highlightedRoad;
    WorldNode* selectedNode;
    WorldRoad* selectedRoad;
    /// An update's error box is open: paint events arriving meanwhile do not
    /// start another update (which would meet the same failure again).
    bool reportingUpdateError;
    /// The render window as the toolkit sees it, to hear of its exposures.
    GdkWindow* renderWindowEvents;

    static WorldFrame* instance;

    wxDECLARE_CLASS(WorldFrame);
    wxDECLARE_EVENT_TABLE();
};
