#include "world/WorldFrame.h"

#include "roadnet/scene/CustomGroup.h"
#include "world/DisplayText.h"
#include "world/SoftwareRenderer.h"
#include "world/TerrainHeight.h"
#include "world/Tool.h"
#include "world/ViewHost.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"
#include "world/terrain/TerrainSceneManager.h"
#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldCell.h"
#include "roadnet/scene/MaterialSet.h"
#include "roadnet/scene/SceneHost.h"
#include "roadnet/geometry/Normalise.h"

#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreOverlaySystem.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRoot.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <csignal>

WorldFrame* WorldFrame::instance = nullptr;

namespace
{
const int timerId = wxWindow::NewControlId();

const Ogre::ColourValue emptyBackground(0.5f, 0.5f, 0.5f, 1.0f);
const Ogre::ColourValue skyBackground(0.76f, 0.86f, 0.93f, 1.0f);

/// The X window of a realised widget, as the engine wants it: decimal text.
Ogre::String nativeWindowHandle(wxWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    if (!gdkWindow)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "The 3D view has no native window yet",
                    "WorldFrame::initialise");
    return Ogre::StringConverter::toString(static_cast<unsigned long>(GDK_WINDOW_XID(gdkWindow)));
}

/// Repaints the view whose render window, a native window of the engine's
/// own, was uncovered: the toolkit never hears of it.
GdkFilterReturn repaintOnExposure(GdkXEvent* nativeEvent, GdkEvent*, gpointer view)
{
    const XEvent* event = static_cast<const XEvent*>(nativeEvent);
    if (event->type == Expose && event->xexpose.count == 0)
        static_cast<WorldFrame*>(view)->Refresh(false);
    return GDK_FILTER_CONTINUE;
}

/// Builds every object of the list whose valid flag is clear, then sets it.
template <typename Object>
void buildStale(const std::vector<Object*>& objects)
{
    for (Object* object : objects)
    {
        if (object->isValid())
            continue;
        object->build();
        object->setValid(true);
    }
}

/// Runs the generation step on every cell whose valid flag is clear, leaving
/// the flag alone; true when there was such a cell.
bool generateStale(const std::vector<WorldCell*>& cells, void (WorldCell::*step)())
{
    bool generated = false;
    for (WorldCell* cell : cells)
    {
        if (cell->isValid())
            continue;
        (cell->*step)();
        generated = true;
    }
    return generated;
}

void logMessage(const Ogre::String& message)
{
    Ogre::LogManager::getSingleton().logMessage(message, Ogre::LML_NORMAL);
}
}

wxIMPLEMENT_CLASS(WorldFrame, wxControl);

// Double clicks come as events of their own: they are presses like any other.
wxBEGIN_EVENT_TABLE(WorldFrame, wxControl)
    EVT_CHAR(WorldFrame::OnChar)
    EVT_ERASE_BACKGROUND(WorldFrame::OnEraseBackground)
    EVT_KILL_FOCUS(WorldFrame::OnKillFocus)
    EVT_SET_FOCUS(WorldFrame::OnSetFocus)
    EVT_MOTION(WorldFrame::OnMotion)
    EVT_LEFT_DOWN(WorldFrame::OnLeftDown)
    EVT_LEFT_DCLICK(WorldFrame::OnLeftDown)
    EVT_LEFT_UP(WorldFrame::OnLeftUp)
    EVT_MIDDLE_DOWN(WorldFrame::OnMiddleDown)
    EVT_MIDDLE_DCLICK(WorldFrame::OnMiddleDown)
    EVT_MIDDLE_UP(WorldFrame::OnMiddleUp)
    EVT_RIGHT_DOWN(WorldFrame::OnRightDown)
    EVT_RIGHT_DCLICK(WorldFrame::OnRightDown)
    EVT_RIGHT_UP(WorldFrame::OnRightUp)
    EVT_MOUSEWHEEL(WorldFrame::OnMouseWheel)
    EVT_PAINT(WorldFrame::OnPaint)
    EVT_SIZE(WorldFrame::OnSize)
    EVT_TIMER(timerId, WorldFrame::OnTimer)
    EVT_IDLE(WorldFrame::OnIdle)
wxEND_EVENT_TABLE()

// The view wants every key, arrows and page keys included, which GTK would
// otherwise keep for moving the focus between controls.
WorldFrame::WorldFrame(wxWindow* parent)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS,
                wxDefaultValidator, "control"),
      cells2Stopwatch("Cells 2"),
      timer(this, timerId),
      camera(nullptr),
      sunLight(nullptr),
      renderWindow(nullptr),
      sceneManager(nullptr),
      viewport(nullptr),
      cameraNode(nullptr),
      documentOpen(false),
      rayQuery(nullptr),
      viewMode(ViewMode::Primary),
      editMode(EditMode::View),
      currentTool(0),
      materialSet(nullptr),
      highlightedNode(nullptr),
      highlightedRoad(nullptr),
      highlightedCell(nullptr),
      selectedNode(nullptr),
      selectedRoad(nullptr),
      selectedCell(nullptr),
      editor(NetworkEditor::World{plotGraph, roadGraph, nodes, roads, cells}, *this),
      reportingUpdateError(false),
      beingDestroyed(false),
      renderWindowEvents(nullptr),
      repaintPending(false)
{
    OgreAssert(!instance, "There is one 3D view");
    instance = this;
    TerrainQuery::install(this);
    if (inputLog.isEnabled())
    {
        Bind(wxEVT_ENTER_WINDOW, &WorldFrame::logCrossing, this);
        Bind(wxEVT_LEAVE_WINDOW, &WorldFrame::logCrossing, this);
        if (wxTheApp)
            wxTheApp->SetSignalHandler(SIGUSR1, &WorldFrame::logIdleRequest);
    }
}

WorldFrame& WorldFrame::getSingleton()
{
    OgreAssert(instance, "The 3D view does not exist");
    return *instance;
}

WorldFrame::~WorldFrame()
{
    beingDestroyed = true;
    if (documentOpen)
    {
        switchCurrentTool(false);
        destroyScene();
    }
    destroyViewport();
    destroyCamera();
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (SceneHost::get() == sceneManager)
        SceneHost::install(nullptr);
    spareMeshBuffers.clear();
    if (SpareMeshBuffers::installed() == &spareMeshBuffers)
        SpareMeshBuffers::install(nullptr);
    if (sceneManager)
        root->destroySceneManager(sceneManager);
    sceneManager = nullptr;
    if (renderWindowEvents)
    {
        gdk_window_remove_filter(renderWindowEvents, repaintOnExposure, this);
        g_object_unref(renderWindowEvents);
    }
    if (renderWindow)
    {
        root->detachRenderTarget(renderWindow);
        delete renderWindow;
        renderWindow = nullptr;
    }
    deleteTools();
    if (TerrainQuery::get() == this)
        TerrainQuery::install(nullptr);
    instance = nullptr;
}

void WorldFrame::setTools(const std::vector<Tool*>& editingTools)
{
    deleteTools();
    tools = editingTools;
    currentTool = 0;
}

void WorldFrame::deleteTools()
{
    for (Tool* tool : tools)
        delete tool;
    tools.clear();
}

void WorldFrame::initialise()
{
    Ogre::Root& root = Ogre::Root::getSingleton();
    Ogre::NameValuePairList parameters;
    parameters["parentWindowHandle"] = nativeWindowHandle(this);
    const wxSize size = GetSize();
    renderWindow = root.createRenderWindow("OgreRenderWindow", size.GetWidth(), size.GetHeight(), false, &parameters);
    renderWindow->setActive(true);
    watchExposures();

    sceneManager = root.createSceneManager("TerrainSceneManager", Ogre::BLANKSTRING);
    // The cells put their scene objects into the view's scene.
    SceneHost::install(sceneManager);
    SpareMeshBuffers::install(&spareMeshBuffers);
    // Labels draw their fonts through the overlay system.
    if (Ogre::OverlaySystem* overlaySystem = Ogre::OverlaySystem::getSingletonPtr())
        sceneManager->addRenderQueueListener(overlaySystem);
    createCamera();
    createViewport();

    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    setTextureFiltering();
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    if (!resources.resourceGroupExists(customGroup))
        resources.createResourceGroup(customGroup);
    resources.initialiseAllResourceGroups();

    materialSet = new MaterialSet();
    documentOpen = false;
    viewMode = ViewMode::All;
    editMode = EditMode::View;
    currentTool = 0;
}

void WorldFrame::setTextureFiltering()
{
    const std::string device = Ogre::Root::getSingleton().getRenderSystem()->getCapabilities()->getDeviceName();
    softwareFiltering = isSoftwareRenderer(device);
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (!softwareFiltering)
    {
        materials.setDefaultTextureFiltering(Ogre::TFO_ANISOTROPIC);
        materials.setDefaultAnisotropy(4);
        return;
    }
    // Anisotropic filtering in software can take minutes for one frame.
    materials.setDefaultTextureFiltering(Ogre::TFO_TRILINEAR);
    materials.setDefaultAnisotropy(1);
    Ogre::LogManager::getSingleton().logMessage("Software renderer " + device
                                                + ": textures are filtered trilinearly, without anisotropy.");
}

void WorldFrame::watchExposures()
{
    Window window = 0;
    renderWindow->getCustomAttribute("WINDOW", &window);
    renderWindowEvents = gdk_x11_window_foreign_new_for_display(gdk_display_get_default(), window);
    gdk_window_set_events(renderWindowEvents, GDK_EXPOSURE_MASK);
    gdk_window_add_filter(renderWindowEvents, repaintOnExposure, this);
}

void WorldFrame::createCamera()
{
    camera = sceneManager->createCamera("PlayerCam");
    camera->setNearClipDistance(3.0f);
    camera->setFarClipDistance(1000.0f);
}

void WorldFrame::destroyCamera()
{
    if (!camera)
        return;
    sceneManager->destroyCamera(camera);
    camera = nullptr;
}

void WorldFrame::createViewport()
{
    if (viewport)
        destroyViewport();
    viewport = renderWindow->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    viewport->setBackgroundColour(emptyBackground);
    camera->setAspectRatio(float(viewport->getActualWidth()) / float(viewport->getActualHeight()));
}

void WorldFrame::destroyViewport()
{
    if (!viewport)
        return;
    renderWindow->removeViewport(viewport->getZOrder());
    viewport = nullptr;
}

// The sun and the camera keep a position and direction of their own (the
// camera's relative to its node), which the engine marks as its old interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void WorldFrame::createScene()
{
    const Ogre::RenderSystemCapabilities* capabilities =
        Ogre::Root::getSingleton().getRenderSystem()->getCapabilities();
    if (!capabilities->hasCapability(Ogre::RSC_VERTEX_PROGRAM))
        OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED,
                    "Your card does not support vertex programs, so cannot run this application. Sorry!",
                    "WorldFrame::createScene");
    if (!capabilities->hasCapability(Ogre::RSC_FRAGMENT_PROGRAM) && !capabilities->hasCapability(Ogre::RSC_DOT3))
        OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED,
                    "Your card does not support dot3 blending or fragment programs, so cannot run this application. Sorry!",
                    "WorldFrame::createScene");

    sunLight = sceneManager->createLight("SunLight");
    sunLight->setType(Ogre::Light::LT_SPOTLIGHT);
    const Ogre::Vector3 sunPosition(0.0f, 24000.0f, 20000.0f);
    sunLight->setPosition(sunPosition);
    sunLight->setSpotlightRange(Ogre::Degree(50.0f), Ogre::Degree(50.0f), 1.0f);
    sunLight->setDirection(-normalised(sunPosition));

    sceneManager->setAmbientLight(Ogre::ColourValue(0.34f, 0.34f, 0.38f, 1.0f));
    sunLight->setDiffuseColour(Ogre::ColourValue(0.91f, 0.91f, 0.85f));
    sunLight->setSpecularColour(Ogre::ColourValue(0.5f, 0.5f, 0.5f));
    viewport->setBackgroundColour(skyBackground);

    if (capabilities->hasCapability(Ogre::RSC_INFINITE_FAR_PLANE))
        camera->setFarClipDistance(0.0f);
    camera->setNearClipDistance(0.1f);

    rayQuery = sceneManager->createRayQuery(Ogre::Ray(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z), 0xFFFFFFFF);
    cameraNode = sceneManager->createSceneNode("cameraNode");
    translateCameraNode(terrain.getPageWorldX() * 0.5f, terrain.getPageWorldZ() * 0.5f);
    cameraNode->attachObject(camera);
    camera->setPosition(Ogre::Vector3(0.0f, 0.0f, 1000.0f));
    camera->lookAt(cameraNode->getPosition());
    cameraNode->setOrientation(Ogre::Quaternion(0.631968f, -0.163438f, -0.733434f, -0.189679f));
}
#pragma GCC diagnostic pop

void WorldFrame::newDocument()
{
    closeDocument();
    createScene();
    terrain.create(sceneManager);
    translateCameraNode(terrain.getPageWorldX() * 0.5f, terrain.getPageWorldZ() * 0.5f);
    switchCurrentTool(true);
    documentOpen = true;
    setModified(false);
    Refresh(true);
}

void WorldFrame::closeDocument()
{
    if (!documentOpen)
        return;
    documentOpen = false;
    clearHighlightAndSelection();
    switchCurrentTool(false);
    destroyScene();
    roadGraph.clear();
    plotGraph.clear();
    // The inspector shows the defaults again, not the values of deleted objects.
    refreshProperties();
    Refresh(true);
}

void WorldFrame::clearHighlightAndSelection()
{
    highlightedNode = nullptr;
    highlightedRoad = nullptr;
    highlightedCell = nullptr;
    selectedNode = nullptr;
    selectedRoad = nullptr;
    selectedCell = nullptr;
}

void WorldFrame::destroyScene()
{
    viewport->setBackgroundColour(emptyBackground);
    // The world's meshes leave the engine in one pass, and the objects then
    // find theirs gone: removed one by one, each mesh cost a scan of the
    // group's list of every mesh, and a world of ten thousand cells took a
    // minute and more to close.
    Ogre::ResourceGroupManager::getSingleton().clearResourceGroup(customGroup);
    // For the same reason the objects' scene nodes leave the root node all at
    // once: one by one, each was searched for among the root's children.
    sceneManager->getRootSceneNode()->removeAllChildren();
    // Cells first, as they leave their roads' dependants; then roads, as a
    // road takes its edges out of the junctions' vertices. All go before the
    // scene is cleared, which would destroy their engine objects under them.
    for (WorldCell* cell : cells)
        delete cell;
    cells.clear();
    for (WorldRoad* road : roads)
        delete road;
    roads.clear();
    for (WorldNode* node : nodes)
        delete node;
    nodes.clear();
    // The terrain is set aside: the next document most often has the same
    // one, which then need not be built again.
    if (auto* terrainScene = dynamic_cast<TerrainSceneManager*>(sceneManager))
        terrainScene->clearSceneKeepingTerrain();
    else
        sceneManager->clearScene();
    // Cleared with the scene: the next scene makes its own.
    cameraNode = nullptr;
    sunLight = nullptr;
    sceneManager->destroyQuery(rayQuery);
    rayQuery = nullptr;
    WorldNode::resetNameCounter();
    WorldRoad::resetNameCounter();
    WorldCell::resetNameCounter();
}

void WorldFrame::update()
{
    if (reportingUpdateError || beingDestroyed)
        return;
    wxString text;
    try
    {
        runUpdate();
        return;
    }
    catch (const Ogre::Exception& e)
    {
        text = "Ogre::Exception: " + displayText(e.getFullDescription());
    }
    catch (const std::exception& e)
    {
        text = "std::exception: " + displayText(e.what());
    }
    catch (...)
    {
        text = "Undescribed";
    }
    reportingUpdateError = true;
    wxMessageBox(text, _("Update Exception"), wxOK | wxICON_EXCLAMATION);
    reportingUpdateError = false;
}

void WorldFrame::runUpdate()
{
    // Stale junctions, roads and cells are rebuilt in these steps, in this
    // order; a cell generated here sets cellWork.
    bool cellWork = false;
    Stopwatch nodesStopwatch("Nodes");
    buildStale(nodes);
    nodesStopwatch.stop();
    Stopwatch roadsStopwatch("Roads");
    buildStale(roads);
    roadsStopwatch.stop();
    Stopwatch cells1Stopwatch("Cells 1");
    cellWork |= generateStale(cells, &WorldCell::updateRoads);
    cells1Stopwatch.stop();
    cells2Stopwatch.start();
    cellWork |= generateStale(cells, &WorldCell::updateBlocks);
    cells2Stopwatch.stop();
    Stopwatch buildMeshStopwatch("Cell BuildMesh");
    buildStale(cells);
    buildMeshStopwatch.stop();
    // The cells have taken the spare buffers they could use; the rest would
    // only hold memory.
    if (cellWork)
        spareMeshBuffers.clear();

    Stopwatch renderStopwatch("Render");
    if (camera)
        Ogre::Root::getSingleton().renderOneFrame();
    renderStopwatch.stop();

    if (cellWork)
        logMessage(nodesStopwatch.toString() + " - " + roadsStopwatch.toString() + " - " +
                   cells1Stopwatch.toString() + " - " + cells2Stopwatch.toString() + " - " +
                   buildMeshStopwatch.toString() + " - " + renderStopwatch.toString());
    logMessage("Roads: " + Ogre::StringConverter::toString(RoadGraph::addCount) +
               " - Buildings: " + Ogre::StringConverter::toString(Building::buildCount));
}

bool WorldFrame::getTerrainHeight(Ogre::Real x, Ogre::Real& y, Ogre::Real z)
{
    return sceneManager && queryTerrainHeight(*sceneManager, x, y, z);
}

// The main window is being destroyed along with the view: it hears of
// nothing more.
void WorldFrame::setModified(bool modified)
{
    ViewHost* host = dynamic_cast<ViewHost*>(GetParent());
    if (host && !beingDestroyed)
        host->setModified(modified);
}

void WorldFrame::refreshProperties()
{
    ViewHost* host = dynamic_cast<ViewHost*>(GetParent());
    if (host && !beingDestroyed)
        host->refreshPropertyPage();
}

void WorldFrame::requestRepaint()
{
    Refresh(true);
}

void WorldFrame::Refresh(bool eraseBackground, const wxRect* rect)
{
    repaintPending = true;
    wxControl::Refresh(eraseBackground, rect);
}

wxSize WorldFrame::getViewSize() const
{
    return GetSize();
}

wxSize WorldFrame::getDragThreshold() const
{
    return wxSize(wxSystemSettings::GetMetric(wxSYS_DRAG_X, this), wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this));
}

void WorldFrame::setViewCursor(const wxCursor& cursor)
{
    SetCursor(cursor);
}

void WorldFrame::resizeRenderWindow()
{
    if (!renderWindow)
        return;
    const wxSize size = GetSize();
    renderWindow->resize(size.GetWidth(), size.GetHeight());
    renderWindow->windowMovedOrResized();
    // A control squeezed to no height keeps the last aspect ratio.
    if (camera && size.GetHeight() > 0)
        camera->setAspectRatio(float(size.GetWidth()) / float(size.GetHeight()));
    update();
}

void WorldFrame::OnPaint(wxPaintEvent&)
{
    repaintPending = false;
    wxPaintDC dc(this);
    update();
}

void WorldFrame::OnEraseBackground(wxEraseEvent&)
{
    update();
}

void WorldFrame::OnSize(wxSizeEvent&)
{
    if (!renderWindow)
        return;
    // The native window takes its new size after this event; the render
    // window follows once it has.
    CallAfter(&WorldFrame::resizeRenderWindow);
}

void WorldFrame::OnTimer(wxTimerEvent&)
{
    update();
}
