#pragma once

#include "roadnet/graph/RoadGraph.h"
#include "roadnet/graph/TerrainQuery.h"
#include "roadnet/scene/SpareMeshBuffers.h"
#include "world/EditMode.h"
#include "world/EditingHost.h"
#include "world/InputLog.h"
#include "world/NetworkEditor.h"
#include "world/Stopwatch.h"
#include "world/Terrain.h"
#include "world/ToolHost.h"

#include <Ogre.h>
#include <wx/control.h>
#include <wx/timer.h>

#include <vector>

class MaterialSet;
class NodeInterface;
class PrimaryRoadInterface;
struct CellGenParams;
class Tool;
class WorldCell;
class WorldNode;
class WorldRoad;
class ExportDoc;
typedef struct _GdkWindow GdkWindow;

/// The 3D view and the owner of the world: it hosts the engine's render
/// window inside its own native window, owns the terrain scene manager, the
/// camera on its node, the sun light, the viewport and the picking query, the
/// junctions, roads and cells, and the editing tools, and keeps the world
/// rendered through its update cycle. There is one instance, reached through
/// getSingleton.
///
/// While a document is open the view hands every mouse, wheel, key and focus
/// event to the current tool (WorldFrameInput.cpp); the tools pick, select and
/// edit through the ToolHost operations. An exception a tool lets out of an
/// event, an activation or a deactivation is caught and logged there, as the
/// toolkit's event loop would end the program on it.
class WorldFrame : public wxControl, public TerrainQuery, public ToolHost, public EditingHost
{
public:
    explicit WorldFrame(wxWindow* parent);
    /// Deactivates the current tool of an open document (without updating the
    /// view or telling the closing main window) and deletes the world, the
    /// engine objects and the tools.
    ~WorldFrame() override;

    /// The one 3D view; it must exist.
    static WorldFrame& getSingleton();
    /// The one 3D view, or null while there is none.
    static WorldFrame* getSingletonPtr() { return instance; }

    /// Engine set-up, once the frame is shown and this control has its size:
    /// render window, scene manager, camera, viewport, resources.
    void initialise();
    /// Takes the editing tools, owned from now on, by tool number (ToolNumber:
    /// 0 and 1 camera navigation, 2 to 4 node select, add and delete, 5 to 7
    /// road select, add and delete, 8 cell select); tools given before are
    /// deleted. Tool 0 becomes current. Only while no document is open: no
    /// tool is deactivated or activated here. Made by the application once
    /// the view is initialised, as the tools need its scene manager and
    /// graphs.
    void setTools(const std::vector<Tool*>& editingTools);
    const std::vector<Tool*>& getTools() const { return tools; }

    /// Closes the open document and starts a new one on a fresh terrain, with
    /// the current tool active.
    void newDocument();
    /// Closes the open document, if any (deactivating the current tool),
    /// empties the world and refreshes the inspector, which then shows no
    /// selected object.
    void closeDocument();
    /// Lights, colours, camera and picking query of a new scene. Raises an
    /// engine exception when the graphics lack what the terrain needs.
    void createScene();
    /// Deletes every cell, then every road, then every junction, clears the
    /// scene (the camera node and the sun go with it: their getters return
    /// null until the next createScene) and numbers the next objects from 0
    /// again.
    void destroyScene();

    // Editing (WorldFrameEditing.cpp): the operations of NetworkEditor on
    // the view's world, with the cells kept in step. Engine exceptions reach
    // the caller.

    WorldNode* createNode() override;
    WorldNode* createPreviewNode() override;
    WorldRoad* createRoad(WorldNode* src, WorldNode* dst) override;
    void deleteRoad(WorldRoad* road) override;
    void splitRoad(WorldNode* node, WorldRoad* road) override;
    void deleteNode(WorldNode* node) override;
    /// Moves the selected junction, if any, then refreshes the inspector. The
    /// move is refused, leaving the junction where it was, when one of its
    /// roads would cross another, or the junction would come within 10.0 of
    /// another junction or of a road not its own.
    void moveSelectedNode(const Ogre::Vector3& p) override;

    /// Builds what is stale, renders one frame and logs the statistics. Does
    /// nothing while the view is being destroyed.
    void update() override;

    bool getTerrainHeight(Ogre::Real x, Ogre::Real& y, Ogre::Real z) override;

    /// Marks the document modified (or not) in the main window.
    void setModified(bool modified) override;
    /// Refreshes the inspector page of the current edit mode.
    void refreshProperties();

    // Picking (WorldFramePicking.cpp): false, out unchanged, without a
    // document, at a viewport of no size, or when nothing is found.

    bool pickTerrain(const wxMouseEvent& event, Ogre::Vector3& out) override;
    bool pickNode(const wxMouseEvent& event, Ogre::Real maxDistanceSquared, WorldNode*& out) override;
    /// The listed road whose drawn centre line passes nearest to the ray under
    /// the mouse, within the road's width, and not behind the terrain.
    bool pickRoad(const wxMouseEvent& event, WorldRoad*& out) override;
    bool pickCell(const wxMouseEvent& event, WorldCell*& out) override;

    // Highlight, selection and modes (WorldFrameSelection.cpp).

    void setHighlightedNode(WorldNode* node) override;
    void setHighlightedRoad(WorldRoad* road) override;
    void setHighlightedCell(WorldCell* cell) override;
    void selectNode(WorldNode* node) override;
    void selectRoad(WorldRoad* road) override;
    void selectCell(WorldCell* cell) override;
    WorldNode* getHighlightedNode() const override { return highlightedNode; }
    WorldRoad* getHighlightedRoad() const override { return highlightedRoad; }
    WorldCell* getHighlightedCell() const override { return highlightedCell; }
    WorldNode* getSelectedNode() const override { return selectedNode; }
    WorldRoad* getSelectedRoad() const override { return selectedRoad; }
    WorldCell* getSelectedCell() const override { return selectedCell; }

    /// Clears the highlights, shows only the new mode's selection (the
    /// selections themselves stay) and repaints.
    void setEditMode(EditMode mode);
    /// Every cell takes the mode as its display mode; repaints.
    void setViewMode(ViewMode mode);
    /// Makes the tool of that number current: with a document open the old
    /// tool is deactivated and the new one activated; without one only the
    /// number is kept.
    void setTool(int index);

    // Camera (WorldFrameCamera.cpp): every move ends in cameraMoved.

    void translateCameraNode(Ogre::Real dx, Ogre::Real dz) override;
    void translateCameraNodeRelative(Ogre::Real x, Ogre::Real y, Ogre::Real z) override;
    void rotateCameraNode(Ogre::Real yawDegrees, Ogre::Real pitchDegrees) override;
    void zoomCamera(Ogre::Real d) override;
    void moveCameraRelative(Ogre::Real x, Ogre::Real y, Ogre::Real z) override;
    /// Turns the camera itself by a mouse movement of (dx, dy) pixels.
    void rotateCamera(Ogre::Real dx, Ogre::Real dy);
    Ogre::Vector3 getCameraOffset() const override;
    Ogre::Quaternion getCameraNodeOrientation() const override;
    /// The common tail of every camera move.
    void cameraMoved();

    void requestRepaint() override;
    /// Also notes the repaint asked for: the input log's idle line waits
    /// until it is done.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    wxSize getViewSize() const override;
    wxSize getDragThreshold() const override;
    void setViewCursor(const wxCursor& cursor) override;

    /// After a change of the terrain parameters: the terrain is made again,
    /// every junction set again on it (replotting its roads), every road and
    /// cell invalidated; repaints.
    void updateTerrain();
    /// Without a document open, nothing. Otherwise hands the camera, the sun,
    /// then every junction, road and cell to the exporter, passing over the
    /// preview junctions and the preview and trial roads of the editing
    /// tools.
    void exportScene(ExportDoc* doc);

    // Building a world from stored values (WorldFrameDocument.cpp), in this
    // order: beginDocument, the junctions (createNode), restoreRoad and
    // restoreCell, then finishDocument; abandonDocument when a step throws.

    /// Closes the open document and creates a fresh scene; the document is
    /// not open yet. Throws as createScene does.
    void beginDocument();
    /// A road from src to dst with params, appended to the roads and plotted;
    /// no cell is made or changed. The ends differ and are not joined yet.
    WorldRoad* restoreRoad(WorldNode* src, WorldNode* dst, const RoadGenParams& params);
    /// A cell bounded by cycle (each junction joined by a road to the next,
    /// the last to the first), appended to the cells, with the filaments in
    /// order and params; no cycle of the road graph is looked at. Throws as
    /// the cell's constructor does.
    WorldCell* restoreCell(const std::vector<NodeInterface*>& cycle,
                           const std::vector<PrimaryRoadInterface*>& filaments, const CellGenParams& params);
    /// Activates the current tool and opens the document, not modified.
    void finishDocument();
    /// Deletes whatever a failed build left and leaves no document open: the
    /// next newDocument starts from a clean scene.
    void abandonDocument();

    /// Notes in the input log that the main window's command, named after its
    /// handler, has run.
    void logCommand(const std::string& handler);

    bool isDocumentOpen() const { return documentOpen; }
    /// Whether the render system is a software rasterizer (isSoftwareRenderer
    /// of its device name), for which initialise set trilinear texture
    /// filtering without anisotropy instead of anisotropic filtering of 4.
    bool usesSoftwareFiltering() const { return softwareFiltering; }
    EditMode getEditMode() const { return editMode; }
    ViewMode getViewMode() const override { return viewMode; }
    int getCurrentTool() const { return currentTool; }
    Ogre::SceneManager* getSceneManager() const override { return sceneManager; }
    Ogre::Camera* getCamera() const { return camera; }
    Ogre::SceneNode* getCameraNode() const { return cameraNode; }
    Ogre::Viewport* getViewport() const { return viewport; }
    Ogre::RenderWindow* getRenderWindow() const { return renderWindow; }
    Terrain& getTerrain() { return terrain; }
    RoadGraph& getRoadGraph() { return roadGraph; }
    RoadGraph& getPlotGraph() { return plotGraph; }
    /// Every junction (preview junctions included), road and cell, owned by
    /// the view, in creation order.
    const std::vector<WorldNode*>& getNodes() const { return nodes; }
    const std::vector<WorldRoad*>& getRoads() const { return roads; }
    const std::vector<WorldCell*>& getCells() const { return cells; }

private:
    void createCamera();
    void destroyCamera();
    void createViewport();
    void destroyViewport();
    /// Brings the render window and the camera to this control's size.
    void resizeRenderWindow();
    /// Repaints this control whenever part of the render window is uncovered.
    void watchExposures();
    /// The default texture filtering for the render system's device (see
    /// usesSoftwareFiltering); a software rasterizer is logged.
    void setTextureFiltering();
    /// The update steps; raises what a failing step raises.
    void runUpdate();
    /// Forgets the highlighted and selected objects without telling them.
    void clearHighlightAndSelection();
    void deleteTools();

    // Editing (WorldFrameEditing.cpp).
    void forgetNode(WorldNode* node) override;
    void forgetRoad(WorldRoad* road) override;
    void forgetCell(WorldCell* cell) override;
    /// Whether nothing but the junction's own roads and itself lies within
    /// the clearance of the ground point.
    bool isClearFor(const WorldNode* node, const Ogre::Vector2& target) const;

    // Picking (WorldFramePicking.cpp).
    /// The camera's ray through the mouse position; false at a viewport of no
    /// size or without a document.
    bool mouseRay(const wxMouseEvent& event, Ogre::Ray& ray) const;

    // Input (WorldFrameInput.cpp).
    /// Hands the event to the current tool while a document is open; logs
    /// what the tool lets out, naming the handler.
    template <typename Event>
    void forwardToTool(const char* handler, void (Tool::*operation)(Event&), Event& event);
    /// Activates or deactivates the current tool, logging what it lets out.
    void switchCurrentTool(bool active);
    /// "," copies the selected road's or cell's parameters to the defaults,
    /// "." applies the defaults to it, marking the document modified and
    /// refreshing the inspector (which would otherwise write the old values
    /// back with the next edit).
    void copyOrPasteParameters(int key);
    /// The focus requests that come before a press reaches the tool.
    void takeFocus();

    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnMiddleUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    /// Notes the pointer entering or leaving the view in the input log; bound
    /// only while the log is on.
    void logCrossing(wxMouseEvent& event);
    /// While the log is on, SIGUSR1 asks for the idle line: a test learns so
    /// that the program has nothing left to do, whatever is open (a menu, a
    /// list, a dialog). Run by the toolkit's event loop, not in the signal.
    static void logIdleRequest(int signal);

    Stopwatch cells2Stopwatch;
    wxTimer timer;
    Ogre::Camera* camera;
    Ogre::Light* sunLight;
    Ogre::RenderWindow* renderWindow;
    Ogre::SceneManager* sceneManager;
    /// Buffers of the cells' meshes that are gone, for the next world's:
    /// freed before the render window (and its GL context) goes.
    SpareMeshBuffers spareMeshBuffers;
    Ogre::Viewport* viewport;
    Ogre::SceneNode* cameraNode;
    bool documentOpen;
    Ogre::RaySceneQuery* rayQuery;
    ViewMode viewMode;
    EditMode editMode;
    int currentTool;
    RoadGraph plotGraph;
    RoadGraph roadGraph;
    Terrain terrain;
    std::vector<WorldNode*> nodes;
    std::vector<WorldRoad*> roads;
    std::vector<WorldCell*> cells;
    MaterialSet* materialSet;
    bool softwareFiltering = false;
    WorldNode* highlightedNode;
    WorldRoad* highlightedRoad;
    WorldCell* highlightedCell;
    WorldNode* selectedNode;
    WorldRoad* selectedRoad;
    WorldCell* selectedCell;
    std::vector<Tool*> tools;
    /// The editing operations on the graphs and lists above.
    NetworkEditor editor;
    /// An update's error box is open: paint events arriving meanwhile do not
    /// start another update (which would meet the same failure again).
    bool reportingUpdateError;
    /// The destructor runs: the main window is going, and with it everything
    /// an update or a notice of the view would reach.
    bool beingDestroyed;
    /// The render window as the toolkit sees it, to hear of its exposures.
    GdkWindow* renderWindowEvents;
    InputLog inputLog;
    bool repaintPending;

    static WorldFrame* instance;

    wxDECLARE_CLASS(WorldFrame);
    wxDECLARE_EVENT_TABLE();
};
