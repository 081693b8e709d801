// The main window's document commands: New, Open, Close, Save, Save As,
// Export and closing the window, with the question about unsaved changes.

#include "app/CommandNote.h"
#include "app/DocumentDialogs.h"
#include "app/MainWindow.h"
#include "app/NarrowPath.h"
#include "document/ColladaDoc.h"
#include "document/SameFile.h"
#include "document/WorldDocumentIO.h"
#include "world/WorldFrame.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <exception>

namespace
{
// The Open and Save As selectors share these filter pairs, a description and its pattern joined by
// '|' as wxFileDialog expects them.
wxString worldDocumentFilter()
{
    return _("Vellumar XML files (*.vrx)|*.vrx|GIF files (*.gif)|*.gif");
}

wxString exportFilter()
{
    return _("COLLADA files (*.dae)|*.dae");
}

/// A save selector asks before it names a file that exists.
const int saveFlags = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;

// saveDocument and exportDocument both show this as the first line of the error box.
wxString saveErrorText()
{
    return _("Sorry, could not save this file.");
}

/// The document name shown to the user: the file name without its folder.
wxString documentName(const wxString& path)
{
    return wxFileName(path).GetFullName();
}
}

// The title is built from the file name alone, so "C:/maps/town.vrx" gives "town.vrx - " followed
// by the application name.
void MainWindow::setDocumentPath(const wxString& path)
{
    documentPath = path;
    if (path.empty())
        SetTitle(wxTheApp->GetAppName());
    else
        SetTitle(documentName(path) + _(" - ") + wxTheApp->GetAppName());
}

void MainWindow::showFileError(const wxString& text)
{
    showDocumentMessage(text, _("File error"), wxOK | wxICON_EXCLAMATION, this);
}

// Three failures end in one report: the path cannot be narrowed, the operation returns false, or
// it throws a std::exception. Any other exception passes on to the caller.
bool MainWindow::runFileOperation(const wxString& failureText, const wxString& path,
                                  const FileOperation& operation)
{
    std::string narrow;
    std::string error;
    bool done = false;
    if (!narrowPath(path, narrow))
        error = _("The file name cannot be written in the system's character encoding.").ToStdString();
    else
    {
        try
        {
            done = operation(narrow, error);
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
    }
    // The reason goes on a line below failureText, converted back from the current encoding. For
    // example, with reason "disk full" the box reads "Sorry, could not save this file." and then
    // "disk full"; an empty reason shows failureText alone.
    if (!done)
        showFileError(error.empty() ? failureText : failureText + "\n" + wxString(error.c_str(), *wxConvCurrent));
    return done;
}

// Clearing the path first puts the bare application name in the title. The modified flag is
// cleared last, after the view has dropped its document.
void MainWindow::closeWorld()
{
    setDocumentPath(wxEmptyString);
    enableModeToolBars(false);
    worldFrame->closeDocument();
    // Ending the current tool may touch the world: nothing of it is left to save.
    setModified(false);
}

// The path, title, flags and tool bars change only after the operation succeeds. An empty path,
// such as a cancelled selector gives OnFileOpen, does nothing.
void MainWindow::openDocument(const wxString& path)
{
    if (path.empty())
        return;
    const wxString openError = _("Sorry, could not open the file:\"") + path + _("\".");
    // Any exception is rethrown after the cleanup. runFileOperation then reports it if it derives
    // from std::exception.
    const bool opened = runFileOperation(openError, path, [this](const std::string& narrow, std::string& error) {
        bool done = false;
        try
        {
            done = openWorldDocument(*worldFrame, narrow, error);
        }
        catch (...)
        {
            // Part of the new world may stand: leave none.
            closeWorld();
            throw;
        }
        // A new world that failed to build leaves no document: the window
        // must say so too.
        if (!done && !worldFrame->isDocumentOpen())
            closeWorld();
        return done;
    });
    if (!opened)
        return;
    setDocumentPath(path);
    hasDocumentFile = true;
    setModified(false);
    enableModeToolBars(true);
    // The document's camera and selection are new to the inspector.
    refreshPropertyPage();
}

// The open-document check sits inside the operation so that its reason reaches the error box. On
// success hasDocumentFile is set, which lets save() skip writing later while the world is
// unmodified.
bool MainWindow::saveDocument(const wxString& path)
{
    const bool saved = runFileOperation(saveErrorText(), path, [this](const std::string& narrow, std::string& error) {
        if (!worldFrame->isDocumentOpen())
        {
            error = _("No document is open.").ToStdString();
            return false;
        }
        return saveWorldDocument(*worldFrame, narrow, error);
    });
    if (!saved)
        return false;
    setDocumentPath(path);
    setModified(false);
    hasDocumentFile = true;
    return true;
}

bool MainWindow::exportDocument(const wxString& path)
{
    return runFileOperation(saveErrorText(), path, [this](const std::string& narrow, std::string& error) {
        if (!worldFrame->isDocumentOpen())
        {
            error = _("No document is open.").ToStdString();
            return false;
        }
        std::string document;
        // The open document's path is narrowed again to be compared. If that conversion fails or
        // gives an empty name, no comparison is made and the export goes ahead.
        if (hasDocumentFile && narrowPath(documentPath, document) && !document.empty()
            && isSameFile(narrow, document))
        {
            error = _("The export would replace the open document itself; please choose another file for it.")
                        .ToStdString();
            return false;
        }
        ColladaDoc doc(narrow);
        worldFrame->exportScene(&doc);
        if (doc.save())
            return true;
        // ColladaDoc::save reports only success, so the box points to the log for the cause.
        error = _("The COLLADA document could not be written; the log tells why.").ToStdString();
        return false;
    });
}

bool MainWindow::saveDocumentAs()
{
    const wxString path = selectDocumentFile(_("Choose a file to save"), worldDocumentFilter(), saveFlags);
    if (path.empty())
        return false;
    return saveDocument(path);
}

// With no path known, save() falls through to Save As. An unmodified world that has a file returns
// true before the path is even looked at.
bool MainWindow::save()
{
    if (!modified && hasDocumentFile)
        return true;
    if (!documentPath.empty() && hasDocumentFile)
        return saveDocument(documentPath);
    return saveDocumentAs();
}

bool MainWindow::querySaveChanges()
{
    if (!modified)
        return true;
    const wxString question =
        wxString::Format(_("Do you want to save changes to document %s?"), documentName(documentPath));
    wxString caption = wxTheApp->GetAppName();
    // With no application name, the caption falls back to "Warning".
    if (caption.empty())
        caption = _("Warning");
    switch (showDocumentMessage(question, caption, wxYES_NO | wxCANCEL | wxICON_QUESTION, this))
    {
    // Answering No clears the flag, so a later question, such as the one when the window closes,
    // is not asked again for the same changes.
    case wxNO:
        setModified(false);
        return true;
    case wxYES:
        return save();
    // Cancel, or closing the box, keeps the world and stops the command that asked.
    default:
        return false;
    }
}

void MainWindow::OnFileNew(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    if (!querySaveChanges())
        return;
    // The question comes before anything changes. The flag is cleared after newDocument so that
    // the new world starts unmodified.
    setDocumentPath(wxEmptyString);
    worldFrame->newDocument();
    enableModeToolBars(true);
    setModified(false);
}

void MainWindow::OnFileOpen(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    if (!querySaveChanges())
        return;
    openDocument(selectDocumentFile(_("Choose a file to open"), worldDocumentFilter(), wxFD_OPEN));
}

void MainWindow::OnFileClose(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    if (!querySaveChanges())
        return;
    closeWorld();
}

void MainWindow::OnFileSave(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    if (worldFrame->isDocumentOpen())
        save();
    // The Save tool's toggled state is cleared whether or not anything was written.
    fileToolBar->ToggleTool(wxID_SAVE, false);
}

void MainWindow::OnFileSaveAs(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    if (worldFrame->isDocumentOpen())
        saveDocumentAs();
    fileToolBar->ToggleTool(wxID_SAVE, false);
}

void MainWindow::OnFileExport(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    if (!worldFrame->isDocumentOpen())
        return;
    const wxString path = selectDocumentFile(_("Choose a file to export"), exportFilter(), saveFlags);
    if (!path.empty())
        exportDocument(path);
}

void MainWindow::OnFileExit(wxCommandEvent&)
{
    const CommandNote note(*worldFrame, __func__);
    Close();
}

void MainWindow::OnCloseWindow(wxCloseEvent& event)
{
    // A close event that cannot be vetoed skips the question and destroys the window even with
    // unsaved changes. Exit uses Close(), which can be vetoed.
    if (event.CanVeto() && !querySaveChanges())
    {
        event.Veto();
        return;
    }
    Destroy();
}
