/*
 * Builds the main frame under one AUI manager: menus, the File, View Mode and Edit Mode tool bars,
 * the 3D view in the centre, the property inspector at the right and the log pane below. The event
 * table sends a menu item and a tool of the same id to one handler; each handler notes itself
 * through CommandNote and forwards to the WorldFrame, choosing a view mode or a tool, or switching
 * the edit mode. setEditMode is the hub: it re-docks the fixed bars, swaps in the mode's own tool
 * bar, sets the mode's first tool and shows the inspector page whose index is the mode.
 */
#include "app/MainWindow.h"

#include "app/CommandNote.h"
#include "app/LogFrame.h"
#include "app/pages/CellPropertyPage.h"
#include "app/pages/NodePropertyPage.h"
#include "app/pages/RoadPropertyPage.h"
#include "app/pages/TerrainPropertyPage.h"
#include "app/pages/ViewPropertyPage.h"
#include "app/tools/EditingTools.h"
#include "world/Tool.h"
#include "world/WorldFrame.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "addedge.xpm"
#include "addnode.xpm"
#include "all.xpm"
#include "cell.xpm"
#include "deledge.xpm"
#include "delnode.xpm"
#include "edge.xpm"
#include "graph.xpm"
#include "help.xpm"
#include "newdoc.xpm"
#include "node.xpm"
#include "open.xpm"
#include "roads.xpm"
#include "save.xpm"
#include "selnode.xpm"
#include "terr.xpm"
#include "vellumar.xpm"
#include "view.xpm"

namespace
{
// Ids of the frame's own commands; a menu item and a tool given the same id reach the same handler
// through the event table.
enum CommandId
{
    ID_EDIT_MODE_VIEW = 215,
    ID_EDIT_MODE_TERRAIN = 216,
    ID_EDIT_MODE_NODE = 217,
    ID_EDIT_MODE_ROAD = 218,
    ID_EDIT_MODE_CELL = 219,
    ID_TOOL_SELECT_NODE = 220,
    ID_TOOL_ADD_NODE = 221,
    ID_TOOL_DELETE_NODE = 222,
    ID_TOOL_SELECT_ROAD = 223,
    ID_TOOL_ADD_ROAD = 224,
    ID_TOOL_DELETE_ROAD = 225,
    ID_VIEW_PRIMARY = 228,
    ID_VIEW_ROADS = 229,
    ID_VIEW_ALL = 230,
    ID_FILE_EXPORT = 232,
};

/// Selecting a cell in the Tool menu shares its id with the View Roads tool.
const int ID_TOOL_SELECT_CELL = ID_VIEW_ROADS;

/// Rows of the top dock. With text labels the five tool bars do not fit in
/// one row of the frame's 1024 pixels, and GTK hides the tools of a bar that
/// does not fit behind an arrow: the File and View Mode bars, and at its
/// right end the bar of the current edit mode's tools, take the top row, the
/// Edit Mode bar the row below.
const int topRow = 0;
const int editModeRow = 1;

// Match predicate for gtk_accel_group_find: true for the closure passed as its data, which stops
// the search there.
gboolean isClosure(GtkAccelKey*, GClosure* closure, gpointer wanted)
{
    return closure == wanted;
}

/// Appends an item of a standard id without a shortcut: GTK gives such an
/// item the stock shortcut of its id (Control+N for New) when its label names
/// none, so the item's accelerators are removed again. Removed from the item
/// itself, not only from the frame's accelerator group, so that the item's
/// label shows no shortcut text either (GTK writes "-/-" for an accelerator
/// that has lost its key).
void appendWithoutShortcut(wxMenu* menu, int id, const wxString& label)
{
    GtkWidget* item = menu->Append(id, label)->GetMenuItem();
    // The list is new and owned here, freed after the loop; the closures in it are not.
    GList* closures = gtk_widget_list_accel_closures(item);
    for (GList* entry = closures; entry; entry = entry->next)
    {
        GClosure* closure = static_cast<GClosure*>(entry->data);
        // A closure in no accelerator group gives null and is skipped.
        GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure);
        if (GtkAccelKey* key = group ? gtk_accel_group_find(group, isClosure, closure) : nullptr)
            gtk_widget_remove_accelerator(item, group, key->accel_key, key->accel_mods);
    }
    g_list_free(closures);
}

// Stock items go through appendWithoutShortcut; Export has no stock id and so no stock shortcut,
// and Exit keeps the Alt-X its label names.
wxMenu* createFileMenu()
{
    wxMenu* menu = new wxMenu;
    appendWithoutShortcut(menu, wxID_NEW, _("&New..."));
    appendWithoutShortcut(menu, wxID_OPEN, _("&Open..."));
    appendWithoutShortcut(menu, wxID_CLOSE, _("&Close"));
    menu->AppendSeparator();
    menu->Append(ID_FILE_EXPORT, _("&Export..."), _("Export the scene as a COLLADA file."));
    menu->AppendSeparator();
    appendWithoutShortcut(menu, wxID_SAVE, _("&Save"));
    appendWithoutShortcut(menu, wxID_SAVEAS, _("Save &As..."));
    menu->AppendSeparator();
    menu->Append(wxID_EXIT, _("E&xit:\tAlt-X"), _("Exit this program."));
    return menu;
}

// These ids are the node and road tool bars' too, so menu item and tool run the same handler.
wxMenu* createToolMenu()
{
    wxMenu* menu = new wxMenu;
    menu->Append(ID_TOOL_SELECT_NODE, _("Select Node"), _("Select a node from the graph"));
    menu->Append(ID_TOOL_ADD_NODE, _("Add Node"), _("Add a node to the graph"));
    menu->Append(ID_TOOL_DELETE_NODE, _("Delete Node"), _("Delete a node from the graph"));
    menu->AppendSeparator();
    menu->Append(ID_TOOL_SELECT_ROAD, _("Select Road"), _("Select an road from the graph"));
    menu->Append(ID_TOOL_ADD_ROAD, _("Add Road"), _("Add an road to the graph"));
    menu->Append(ID_TOOL_DELETE_ROAD, _("Delete Road"), _("Delete an road from the graph"));
    menu->AppendSeparator();
    menu->Append(ID_TOOL_SELECT_CELL, _("Select Cell"), _("Select a cell from the graph"));
    return menu;
}

wxMenu* createHelpMenu()
{
    wxMenu* menu = new wxMenu;
    menu->Append(wxID_HELP, _("&About...\tF1"), _("About this program."));
    return menu;
}

// No disabled bitmap, long help or client data; the bitmap is made from the included XPM data.
void addTool(wxToolBar* toolBar, int id, const wxString& label, const char* const* bitmap, wxItemKind kind,
             const wxString& shortHelp)
{
    toolBar->AddTool(id, label, wxBitmap(bitmap), wxNullBitmap, kind, shortHelp, wxEmptyString, nullptr);
}
}

wxBEGIN_EVENT_TABLE(MainWindow, wxFrame)
    EVT_MENU(wxID_NEW, MainWindow::OnFileNew)
    EVT_MENU(wxID_OPEN, MainWindow::OnFileOpen)
    EVT_MENU(wxID_CLOSE, MainWindow::OnFileClose)
    EVT_MENU(wxID_SAVE, MainWindow::OnFileSave)
    EVT_MENU(wxID_SAVEAS, MainWindow::OnFileSaveAs)
    EVT_MENU(ID_FILE_EXPORT, MainWindow::OnFileExport)
    EVT_MENU(wxID_EXIT, MainWindow::OnFileExit)
    EVT_CLOSE(MainWindow::OnCloseWindow)
    EVT_MENU(ID_VIEW_PRIMARY, MainWindow::OnViewPrimary)
    EVT_MENU(ID_VIEW_ROADS, MainWindow::OnViewRoads)
    EVT_MENU(ID_VIEW_ALL, MainWindow::OnViewAll)
    EVT_MENU(ID_EDIT_MODE_VIEW, MainWindow::OnEditModeView)
    EVT_MENU(ID_EDIT_MODE_TERRAIN, MainWindow::OnEditModeTerrain)
    EVT_MENU(ID_EDIT_MODE_NODE, MainWindow::OnEditModeNode)
    EVT_MENU(ID_EDIT_MODE_ROAD, MainWindow::OnEditModeRoad)
    EVT_MENU(ID_EDIT_MODE_CELL, MainWindow::OnEditModeCell)
    EVT_MENU(ID_TOOL_SELECT_NODE, MainWindow::OnToolSelectNode)
    EVT_MENU(ID_TOOL_ADD_NODE, MainWindow::OnToolAddNode)
    EVT_MENU(ID_TOOL_DELETE_NODE, MainWindow::OnToolDeleteNode)
    EVT_MENU(ID_TOOL_SELECT_ROAD, MainWindow::OnToolSelectRoad)
    EVT_MENU(ID_TOOL_ADD_ROAD, MainWindow::OnToolAddRoad)
    EVT_MENU(ID_TOOL_DELETE_ROAD, MainWindow::OnToolDeleteRoad)
wxEND_EVENT_TABLE()

MainWindow::MainWindow(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, _("vellumar"), wxDefaultPosition, wxSize(1024, 768), wxDEFAULT_FRAME_STYLE,
              "frame"),
      auiManager(nullptr, wxAUI_MGR_DEFAULT),
      worldFrame(nullptr),
      logFrame(nullptr),
      editMode(EditMode::View),
      fileToolBar(nullptr),
      viewModeToolBar(nullptr),
      editModeToolBar(nullptr),
      nodeEditToolBar(nullptr),
      roadEditToolBar(nullptr),
      propertyGridManager(nullptr),
      viewPage(nullptr),
      terrainPage(nullptr),
      nodePage(nullptr),
      roadPage(nullptr),
      cellPage(nullptr),
      hasDocumentFile(false),
      modified(false)
{
    // The manager is built without a window, so it is attached here, before any pane is added.
    auiManager.SetManagedWindow(this);
    // The inspector may take up to half the frame's width (a third by default).
    auiManager.SetDockSizeConstraint(0.5, 1.0 / 3.0);

    // The View and Template menus are empty.
    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(createFileMenu(), _("&File"));
    menuBar->Append(new wxMenu, _("&View"));
    menuBar->Append(new wxMenu, _("&Template"));
    menuBar->Append(createToolMenu(), _("&Tool"));
    menuBar->Append(createHelpMenu(), _("&Help"));
    SetMenuBar(menuBar);

    fileToolBar = createToolBar();
    addTool(fileToolBar, wxID_NEW, _("New"), newdoc_xpm, wxITEM_NORMAL, _("New file"));
    addTool(fileToolBar, wxID_OPEN, _("Open"), open_xpm, wxITEM_NORMAL, _("Open file"));
    // Save is a check tool that setModified enables only while the document has changes.
    addTool(fileToolBar, wxID_SAVE, _("Save"), save_xpm, wxITEM_CHECK, _("Save file"));
    fileToolBar->AddSeparator();
    addTool(fileToolBar, wxID_HELP, _("Help"), help_xpm, wxITEM_CHECK, _("Help button"));
    // Realize lays out the added tools; each bar is realised before it is handed to the manager.
    fileToolBar->Realize();
    addToolBarPane(fileToolBar, _("FileTb"), _("File ToolBar"), topRow, 0);

    viewModeToolBar = createToolBar();
    addTool(viewModeToolBar, ID_VIEW_ALL, _("View All"), all_xpm, wxITEM_RADIO, _("View buildings and all roads"));
    addTool(viewModeToolBar, ID_VIEW_ROADS, _("View Roads"), roads_xpm, wxITEM_RADIO, _("View all roads"));
    addTool(viewModeToolBar, ID_VIEW_PRIMARY, _("View Primary"), graph_xpm, wxITEM_RADIO,
            _("View primary roads only"));
    viewModeToolBar->Realize();
    // Both mode bars start disabled; enableModeToolBars turns them on or off together.
    viewModeToolBar->Enable(false);
    addToolBarPane(viewModeToolBar, _("ViewTb"), _("View Mode ToolBar"), topRow, 1);

    editModeToolBar = createToolBar();
    addTool(editModeToolBar, ID_EDIT_MODE_VIEW, _("View"), view_xpm, wxITEM_RADIO, _("Select view edit mode"));
    addTool(editModeToolBar, ID_EDIT_MODE_TERRAIN, _("Terrain"), terr_xpm, wxITEM_RADIO,
            _("Select terrain edit mode"));
    addTool(editModeToolBar, ID_EDIT_MODE_NODE, _("Node Edit"), node_xpm, wxITEM_RADIO, _("Select node edit mode"));
    addTool(editModeToolBar, ID_EDIT_MODE_ROAD, _("Road Edit"), edge_xpm, wxITEM_RADIO, _("Select road edit mode"));
    addTool(editModeToolBar, ID_EDIT_MODE_CELL, _("Cell Edit"), cell_xpm, wxITEM_RADIO, _("Select cell edit mode"));
    editModeToolBar->Realize();
    editModeToolBar->Enable(false);
    addToolBarPane(editModeToolBar, _("ToolsetModeTb"), _("Edit Mode ToolBar"), editModeRow, 1);

    // Made before the property pages, which all take this view.
    worldFrame = new WorldFrame(this);
    auiManager.AddPane(worldFrame, wxAuiPaneInfo().CenterPane().Caption(_("Ogre Pane")));

    propertyGridManager = new wxPropertyGridManager(this, wxID_ANY, wxDefaultPosition, wxSize(260, 200), 0);
    // Registers the checkbox editor that the bool attribute set in addPropertyPages relies on.
    wxPropertyGrid::RegisterAdditionalEditors();
    addPropertyPages();
    // inspectorWidth reads the grid's character width, so the grid must exist first.
    auiManager.AddPane(propertyGridManager,
                       wxAuiPaneInfo().Right().Caption("Property Inspector").BestSize(inspectorWidth(), 200));

    // Its constructor subscribes to the engine's default log, so the engine's log manager must
    // already exist.
    logFrame = new LogFrame(this, wxSize(1000, 100));
    auiManager.AddPane(logFrame, wxAuiPaneInfo().Bottom().Caption(_("Log")));

    auiManager.Update();
    // Once the inspector has its width.
    fitLabelColumns();
    SetIcon(wxIcon(vellumar_xpm));
    // Disables the Save tool at start; fileToolBar must exist by now.
    setModified(false);
}

MainWindow::~MainWindow()
{
    // Detaches the manager from the frame before the frame's windows are destroyed.
    auiManager.UnInit();
    delete worldFrame;
}

// A fresh control id each time; wxTB_TEXT shows labels under the icons, which makes the bars too
// wide for one row.
wxToolBar* MainWindow::createToolBar()
{
    return new wxToolBar(this, wxWindow::NewControlId(), wxDefaultPosition, wxDefaultSize,
                         wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NODIVIDER | wxTB_NO_TOOLTIPS | wxNO_BORDER,
                         "toolbar");
}

// Docks at the top in the given row and position; the user may move it to the bottom or float it,
// but never to a side.
void MainWindow::addToolBarPane(wxToolBar* toolBar, const wxString& name, const wxString& caption, int row,
                                int position)
{
    auiManager.AddPane(toolBar, wxAuiPaneInfo()
                                    .ToolbarPane()
                                    .Name(name)
                                    .Caption(caption)
                                    .Top()
                                    .Row(row)
                                    .Position(position)
                                    .TopDockable(true)
                                    .BottomDockable(true)
                                    .LeftDockable(false)
                                    .RightDockable(false)
                                    .Floatable(true)
                                    .Movable(true));
}

// Built anew each time Node mode is set and destroyed whenever any mode is set, so at most one
// mode bar exists and it sits at the right end of the top row (position 3, the road bar 4).
void MainWindow::createNodeEditToolBar()
{
    nodeEditToolBar = createToolBar();
    addTool(nodeEditToolBar, ID_TOOL_SELECT_NODE, _("Select Node"), selnode_xpm, wxITEM_RADIO, _("Select node"));
    addTool(nodeEditToolBar, ID_TOOL_ADD_NODE, _("Add Node"), addnode_xpm, wxITEM_RADIO, _("Add node"));
    addTool(nodeEditToolBar, ID_TOOL_DELETE_NODE, _("Delete Node"), delnode_xpm, wxITEM_RADIO, _("Delete node"));
    nodeEditToolBar->Realize();
    addToolBarPane(nodeEditToolBar, _("NodeEditTb"), _("Node Edit ToolBar"), topRow, 3);
}

void MainWindow::createRoadEditToolBar()
{
    roadEditToolBar = createToolBar();
    addTool(roadEditToolBar, ID_TOOL_SELECT_ROAD, _("Select Road"), selnode_xpm, wxITEM_RADIO, _("Select road"));
    addTool(roadEditToolBar, ID_TOOL_ADD_ROAD, _("Add Road"), addedge_xpm, wxITEM_RADIO, _("Add road"));
    addTool(roadEditToolBar, ID_TOOL_DELETE_ROAD, _("Delete Road"), deledge_xpm, wxITEM_RADIO, _("Delete road"));
    roadEditToolBar->Realize();
    addToolBarPane(roadEditToolBar, _("RoadEditTb"), _("Road Edit ToolBar"), topRow, 4);
}

// A null bar is left alone, so setEditMode may call this for both mode bars whichever exists. The
// pane is detached before the window is destroyed, so the manager holds no pane for a dead window,
// and the reference is nulled for the next call.
void MainWindow::destroyToolBar(wxToolBar*& toolBar)
{
    if (!toolBar)
        return;
    auiManager.DetachPane(toolBar);
    toolBar->Destroy();
    toolBar = nullptr;
}

void MainWindow::enableModeToolBars(bool enable)
{
    viewModeToolBar->Enable(enable);
    editModeToolBar->Enable(enable);
}

// Keeps the Save tool enabled exactly when the flag is set.
void MainWindow::setModified(bool isModified)
{
    modified = isModified;
    fileToolBar->EnableTool(wxID_SAVE, modified);
}

// Pages are added in EditMode's order because setEditMode selects a page by the mode's value; a
// new page or mode must keep the two in step.
void MainWindow::addPropertyPages()
{
    viewPage = new ViewPropertyPage(worldFrame);
    terrainPage = new TerrainPropertyPage;
    terrainPage->setWorldFrame(worldFrame);
    nodePage = new NodePropertyPage(worldFrame);
    roadPage = new RoadPropertyPage;
    roadPage->setWorldFrame(worldFrame);
    cellPage = new CellPropertyPage;
    cellPage->setWorldFrame(worldFrame);
    // The page index is the edit mode.
    propertyGridManager->AddPage(_("View Properties"), wxNullBitmap, viewPage);
    propertyGridManager->AddPage(_("Node Properties"), wxNullBitmap, terrainPage);
    propertyGridManager->AddPage(_("Node Properties"), wxNullBitmap, nodePage);
    propertyGridManager->AddPage(_("Road Properties"), wxNullBitmap, roadPage);
    propertyGridManager->AddPage(_("Cell Properties"), wxNullBitmap, cellPage);
    // Applies to the properties already on the pages, so it follows them.
    propertyGridManager->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
}

void MainWindow::fitLabelColumns()
{
    // The grid's own fit leaves the longest label flush with the values.
    propertyGridManager->SetSplitterLeft(true, true);
    // Then two average characters more on each page: with 8-pixel characters every splitter moves
    // 16 pixels right.
    for (size_t index = 0; index < propertyGridManager->GetPageCount(); ++index)
    {
        wxPropertyGridPage* page = propertyGridManager->GetPage(index);
        page->SetSplitterPosition(page->GetSplitterPosition() + 2 * propertyGridManager->GetCharWidth());
    }
}

// e.g. 7-pixel characters and a 15-pixel scroll bar give 435 pixels.
int MainWindow::inspectorWidth() const
{
    // The longest label with the widest value ("Road Deviance Angle
    // (degrees)", "Minimum Elevation Diff.") take about 52 average
    // characters, with the grid's margins and a scroll bar about 60.
    return 60 * propertyGridManager->GetCharWidth() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

// Only the page of the current mode is refreshed; the others are refreshed when setEditMode sets
// their mode.
void MainWindow::refreshPropertyPage()
{
    switch (editMode)
    {
    case EditMode::View:
        viewPage->refreshValues();
        break;
    case EditMode::Terrain:
        terrainPage->refreshValues();
        break;
    case EditMode::Node:
        nodePage->refreshValues();
        break;
    case EditMode::Road:
        roadPage->refreshValues();
        break;
    case EditMode::Cell:
        cellPage->refreshValues();
        break;
    }
}

// Also runs for the mode already set, rebuilding its bar and going back to its first tool.
void MainWindow::setEditMode(EditMode mode)
{
    editMode = mode;
    worldFrame->setEditMode(editMode);

    // Detaching and re-adding the fixed bars puts them back in their rows and positions, undoing
    // any move by the user.
    auiManager.DetachPane(fileToolBar);
    auiManager.DetachPane(viewModeToolBar);
    auiManager.DetachPane(editModeToolBar);
    addToolBarPane(fileToolBar, _("FileToolBar"), _("File ToolBar"), topRow, 0);
    addToolBarPane(viewModeToolBar, _("ViewModeTb"), _("View Mode ToolBar"), topRow, 1);
    addToolBarPane(editModeToolBar, _("ToolsetModeTb"), _("Edit Mode ToolBar"), editModeRow, 2);

    // The previous mode's bar is destroyed before the new one is made, e.g. Node to Road removes
    // the node bar and adds the road bar at position 4 of the top row.
    destroyToolBar(nodeEditToolBar);
    destroyToolBar(roadEditToolBar);

    // View, Terrain and Cell have no tool bar of their own, only a first tool.
    switch (editMode)
    {
    case EditMode::View:
        worldFrame->setTool(TOOL_VIEW);
        break;
    case EditMode::Terrain:
        worldFrame->setTool(TOOL_TERRAIN_VIEW);
        break;
    case EditMode::Node:
        createNodeEditToolBar();
        worldFrame->setTool(TOOL_SELECT_NODE);
        break;
    case EditMode::Road:
        createRoadEditToolBar();
        worldFrame->setTool(TOOL_SELECT_ROAD);
        break;
    case EditMode::Cell:
        worldFrame->setTool(TOOL_SELECT_CELL);
        break;
    }

    const int page = static_cast<int>(editMode);
    // A mode beyond the added pages leaves the selected page as it was.
    if (size_t(page) < propertyGridManager->GetPageCount())
        propertyGridManager->SelectPage(page);
    refreshPropertyPage();
    // One Update shows all the pane changes above together.
    auiManager.Update();
}

// Run by the application after the frame is shown; the view is initialised before its editing
// tools are made and handed to it.
void MainWindow::initialiseView()
{
    worldFrame->initialise();
    worldFrame->setTools(createEditingTools(*worldFrame));
}

void MainWindow::refreshView()
{
    // true erases the background before the repaint.
    worldFrame->Refresh(true);
}

void MainWindow::OnViewPrimary(wxCommandEvent&)
{
    // The note is written when it leaves scope, after the mode has changed or even if setViewMode
    // throws; __func__ gives the bare name, e.g. OnViewPrimary.
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setViewMode(ViewMode::Primary);
}

void MainWindow::OnViewRoads(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setViewMode(ViewMode::Roads);
}

void MainWindow::OnViewAll(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setViewMode(ViewMode::All);
}

void MainWindow::OnEditModeView(wxCommandEvent&)
{
    // Every edit-mode handler goes through setEditMode, so bar, first tool and inspector page
    // change with the mode.
    const CommandNote note(*worldFrame, __func__);
    setEditMode(EditMode::View);
}

void MainWindow::OnEditModeTerrain(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    setEditMode(EditMode::Terrain);
}

void MainWindow::OnEditModeNode(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    setEditMode(EditMode::Node);
}

void MainWindow::OnEditModeRoad(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    setEditMode(EditMode::Road);
}

void MainWindow::OnEditModeCell(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    setEditMode(EditMode::Cell);
}

void MainWindow::OnToolSelectNode(wxCommandEvent&)
{
    // Tool handlers change only the view's tool, not the mode or its bar, e.g. Add Road from the
    // Tool menu in Node mode keeps the node bar.
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setTool(TOOL_SELECT_NODE);
}

void MainWindow::OnToolAddNode(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setTool(TOOL_ADD_NODE);
}

void MainWindow::OnToolDeleteNode(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setTool(TOOL_DELETE_NODE);
}

void MainWindow::OnToolSelectRoad(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setTool(TOOL_SELECT_ROAD);
}

void MainWindow::OnToolAddRoad(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setTool(TOOL_ADD_ROAD);
}

void MainWindow::OnToolDeleteRoad(wxCommandEvent&)
{
    // As in each handler here, the command is noted under the handler's own name, here
    // OnToolDeleteRoad.
    const CommandNote note(*worldFrame, __func__);
    worldFrame->setTool(TOOL_DELETE_ROAD);
}
