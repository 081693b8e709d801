#pragma once

#include "world/ViewHost.h"

#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/propgrid/manager.h>
#include <wx/toolbar.h>

class CellPropertyPage;
class LogFrame;
class NodePropertyPage;
class RoadPropertyPage;
class TerrainPropertyPage;
class ViewPropertyPage;
class WorldFrame;

/// The program's one top-level window: the 3D view in the centre, the
/// property inspector on the right, the log at the bottom and the tool bars
/// along the top. It keeps the edit mode and the document state.
class MainWindow : public wxFrame, public ViewHost
{
public:
    explicit MainWindow(wxWindow* parent);
    ~MainWindow() override;

    /// Stores the modified flag; the Save tool is enabled exactly while it is set.
    void setModified(bool modified) override;
    bool isModified() const { return modified; }
    /// Refreshes the inspector page of the current edit mode.
    void refreshPropertyPage() override;
    /// Applies the edit mode stored in editMode.
    void setEditMode();

    /// Sets up the 3D view; once the frame is shown.
    void initialiseView();
    /// Asks the 3D view to repaint.
    void refreshView();

    /// Stores the document path and shows it in the title.
    void setDocumentPath(const wxString& path);
    /// Opens the world document at path; reports failures itself.
    void openDocument(const wxString& path);
    /// Writes the world to path; true on success, else reports the failure.
    bool saveDocument(const wxString& path);
    /// Asks for a file and saves to it; false when cancelled or failed.
    bool saveDocumentAs();
    /// Saves to the known file, or asks for one.
    bool save();
    /// True when the current world may be discarded (asks when it is modified).
    bool querySaveChanges();

    void OnFileNew(wxCommandEvent& event);

private:
    wxToolBar* createToolBar();
    /// The inspector's pages, one per edit mode in mode order.
    void addPropertyPages();
    void addToolBarPane(wxToolBar* toolBar, const wxString& name, const wxString& caption, int row, int position);
    void createNodeEditToolBar();
    void createRoadEditToolBar();
    void destroyToolBar(wxToolBar*& toolBar);
    void enableModeToolBars(bool enable);

    void OnViewPrimary(wxCommandEvent& event);
    void OnViewRoads(wxCommandEvent& event);
    void OnViewAll(wxCommandEvent& event);
    void OnEditModeView(wxCommandEvent& event);
    void OnEditModeTerrain(wxCommandEvent& event);
    void OnEditModeNode(wxCommandEvent& event);
    void OnEditModeRoad(wxCommandEvent& event);
    void OnEditModeCell(wxCommandEvent& event);
    void OnToolSelectNode(wxCommandEvent& event);
    void OnToolAddNode(wxCommandEvent& event);
    void OnToolDeleteNode(wxCommandEvent& event);
    void OnToolSelectRoad(wxCommandEvent& event);
    void OnToolAddRoad(wxCommandEvent& event);
    void OnToolDeleteRoad(wxCommandEvent& event);

    wxAuiManager auiManager;
    WorldFrame* worldFrame;
    LogFrame* logFrame;
    int editMode;
    wxToolBar* fileToolBar;
    wxToolBar* viewModeToolBar;
    wxToolBar* editModeToolBar;
    wxToolBar* nodeEditToolBar;
    wxToolBar* roadEditToolBar;
    wxPropertyGridManager* propertyGridManager;
    ViewPropertyPage* viewPage;
    TerrainPropertyPage* terrainPage;
    NodePropertyPage* nodePage;
    RoadPropertyPage* roadPage;
    CellPropertyPage* cellPage;
    wxString documentPath;
    bool hasDocumentFile;
    bool modified;

    wxDECLARE_EVENT_TABLE();
};
