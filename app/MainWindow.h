#pragma once

#include "world/EditMode.h"
#include "world/ViewHost.h"

#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/propgrid/manager.h>
#include <wx/toolbar.h>

#include <functional>
#include <string>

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
    /// Makes mode the edit mode: the view's, the tool bars and tool, and the
    /// inspector page.
    void setEditMode(EditMode mode);

    /// Sets up the 3D view; once the frame is shown.
    void initialiseView();
    /// Asks the 3D view to repaint.
    void refreshView();

    // Documents (MainWindowDocuments.cpp). Every box and file selector goes
    // through DocumentDialogs.h. A failure is shown in the "File error" box,
    // with the reason on a line of its own; a path the system's encoding
    // cannot write is such a failure.

    /// Stores the document path and shows it in the title: the file name,
    /// " - " and the application name; the application name alone for an
    /// empty path.
    void setDocumentPath(const wxString& path);
    const wxString& getDocumentPath() const { return documentPath; }
    bool getHasDocumentFile() const { return hasDocumentFile; }
    /// Opens the world document at path (nothing for an empty path); reports
    /// failures itself. A document that cannot be read leaves the current
    /// world, path, title and flags as they were; an exception while the new
    /// world is built leaves no document open.
    void openDocument(const wxString& path);
    /// Writes the world to path (forward slashes); on success the path is the
    /// document's and the world is not modified. A failure, or no document
    /// open, changes nothing and returns false.
    bool saveDocument(const wxString& path);
    /// Exports the scene as COLLADA to path, with its textures beside it;
    /// false after a failure, with no document open, or when path is the
    /// open document's own file (which is then left alone). The path, the
    /// title and the modified flag do not change.
    bool exportDocument(const wxString& path);
    /// Asks for a file (the selector asks before replacing one that exists)
    /// and saves to it; false when cancelled or failed.
    bool saveDocumentAs();
    /// Saves to the known file, or asks for one. True without writing when the
    /// world is not modified and has been opened or saved before.
    bool save();
    /// True when the current world may be discarded: not modified, or the
    /// user answers No (the world then counts as not modified) or Yes and the
    /// save succeeds. False on Cancel or a failed or cancelled save.
    bool querySaveChanges();

    // Commands. Save, Save As and Export do nothing while no document is
    // open; closing the window asks as New, Open and Close do, and Exit
    // closes the window the same way.
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileClose(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnFileExport(wxCommandEvent& event);
    void OnFileExit(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

private:
    /// Works on the narrow form of a path: true on success, else false with
    /// the reason set (or an exception).
    using FileOperation = std::function<bool(const std::string& narrowPath, std::string& error)>;

    /// Runs the operation on the narrow form of path; shows failureText and
    /// the reason in the "File error" box when the path cannot be converted,
    /// the operation fails or it throws.
    bool runFileOperation(const wxString& failureText, const wxString& path, const FileOperation& operation);
    void showFileError(const wxString& text);
    /// No document: empty path, mode tool bars disabled, no world, not modified.
    void closeWorld();

    wxToolBar* createToolBar();
    /// The inspector's pages, one per edit mode in mode order.
    void addPropertyPages();
    /// Every inspector page's labels' column as wide as its longest label
    /// needs; the values take the rest.
    void fitLabelColumns();
    /// The inspector's width, in pixels of its font: every page reads whole
    /// with the widest values it shows, also at the frame's first size.
    int inspectorWidth() const;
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
    EditMode editMode;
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
