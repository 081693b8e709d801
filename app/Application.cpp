/*
 * Drives start-up and shut-down around the toolkit's event loop. The base OnInit parses the
 * command line into inputFile and outputFile. OnInit then may change folder, builds the engine
 * root with its plugins and render system, and opens the main window, which adds the resource
 * locations and opens or makes the start-up document and may save it. An engine exception in
 * either step is logged and shown, and OnInit then deletes the window and the engine and returns
 * false. shutDownEngine nulls each pointer, so a second call deletes nothing.
 */
#include "app/Application.h"

#include "app/MainWindow.h"
#include "world/DisplayText.h"
#include "world/terrain/TerrainSceneManagerFactory.h"

#include <Ogre.h>
#include <OgreOverlaySystem.h>
#include <algorithm>
#include <iostream>
#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

namespace
{
const char* const resourceConfiguration = "./Media/resources.cfg";
/// The engine log's file, in the working folder.
const char* const logFileName = "vellumar.log";

/// The log file name the engine may open: nothing of that name yet, or a
/// regular file. The engine's log follows a symbolic link and waits on a FIFO
/// for ever, so anything else is left as it is and the log goes to no file
/// (an empty name), which the error stream says.
std::string usableLogFile(const char* fileName)
{
    struct stat status;
    // lstat, not stat, so that a symbolic link is judged as itself; a failed lstat, as for a name
    // that does not exist yet, leaves the engine to make the file.
    if (::lstat(fileName, &status) != 0 || S_ISREG(status.st_mode))
        return fileName;
    std::cerr << "The engine log " << fileName
              << " cannot be written (it is not a regular file, so it is left as it is); the log goes to no file."
              << std::endl;
    return "";
}

/// Logs an engine exception at critical level with its context and shows it.
void reportEngineException(const std::string& context, const Ogre::Exception& e)
{
    // The singleton pointer may be null, so the message box is shown even when there is no log to
    // write to.
    Ogre::LogManager* logManager = Ogre::LogManager::getSingletonPtr();
    if (logManager)
        logManager->logMessage(context + " - Exception:\n" + e.getFullDescription() + "\n", Ogre::LML_CRITICAL);
    wxMessageBox(displayText(e.getFullDescription()), _("Exception!"), wxOK | wxICON_EXCLAMATION);
}

std::string withForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

/// A file name of zero or one character counts as absent.
bool isGiven(const std::string& fileName)
{
    return fileName.size() > 1;
}

std::string absolutePath(const std::string& fileName)
{
    // Resolved against the current working directory and converted with the current locale's
    // converter, so it must run before findMedia changes folder.
    wxFileName name(wxString(fileName.c_str(), *wxConvCurrent));
    name.MakeAbsolute();
    return std::string(name.GetFullPath().mb_str(*wxConvCurrent));
}
}

Application::Application()
    : root(nullptr), mainWindow(nullptr), overlaySystem(nullptr), terrainSceneManagerFactory(nullptr)
{
}

bool Application::OnInit()
{
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    // The base OnInit runs OnInitCmdLine and OnCmdLineParsed; it returns false for bad parameters
    // or -h, before any engine object exists, so nothing needs deleting.
    if (!wxApp::OnInit())
        return false;
    // After parsing, so the given file names are made absolute before any change of folder, and
    // before the engine starts, so its log file and resource configuration are found in the chosen
    // folder.
    findMedia();
    if (ogreViewInit() && reportedOpenMainWindow())
        return true;
    // Shut down only here, outside every handler: the exception may come from
    // a plugin that the shut-down unloads, so it must be gone first.
    delete mainWindow;
    // The window goes before the engine: its log pane unsubscribes from the engine's log manager
    // when it is destroyed.
    mainWindow = nullptr;
    shutDownEngine();
    return false;
}

bool Application::reportedOpenMainWindow()
{
    try
    {
        openMainWindow();
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        reportEngineException("Application::OnInit()", e);
        return false;
    }
}

// Locations are added before the window exists, so a missing configuration throws with nothing to
// undo; the resource groups are initialised only after the view has been shown and initialised.
void Application::openMainWindow()
{
    addResourceLocations();
    mainWindow = new MainWindow(nullptr);
    SetTopWindow(mainWindow);
    mainWindow->Show();
    mainWindow->initialiseView();
    mainWindow->refreshView();
    initialiseResourceGroups();

    if (isGiven(inputFile))
    {
        inputFile = withForwardSlashes(inputFile);
        mainWindow->openDocument(wxString(inputFile.c_str(), *wxConvCurrent));
    }
    else
    {
        wxCommandEvent newCommand(wxEVT_NULL, 0);
        mainWindow->OnFileNew(newCommand);
    }
    // The output is saved right after the document is opened or made, so e.g. parameters a.xml and
    // b.xml open a.xml and save it as b.xml; the program then keeps running.
    if (isGiven(outputFile))
    {
        outputFile = withForwardSlashes(outputFile);
        mainWindow->saveDocument(wxString(outputFile.c_str(), *wxConvCurrent));
    }
}

int Application::OnRun()
{
    return wxApp::OnRun();
}

int Application::OnExit()
{
    shutDownEngine();
    return 0;
}

void Application::OnInitCmdLine(wxCmdLineParser& parser)
{
    static const wxCmdLineEntryDesc description[] = {
        {wxCMD_LINE_SWITCH, "h", "help", "Displays help on the command line parameters", wxCMD_LINE_VAL_NONE,
         wxCMD_LINE_OPTION_HELP},
        {wxCMD_LINE_PARAM, nullptr, nullptr, "input file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
        {wxCMD_LINE_PARAM, nullptr, nullptr, "output file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
        wxCMD_LINE_DESC_END};
    parser.SetDesc(description);
    parser.SetSwitchChars("-");
}

bool Application::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (parser.GetParamCount() >= 1)
        inputFile = std::string(parser.GetParam(0).mb_str(*wxConvCurrent));
    if (parser.GetParamCount() >= 2)
        outputFile = std::string(parser.GetParam(1).mb_str(*wxConvCurrent));
    return true;
}

// Nothing changes when ./Media/resources.cfg is in the working directory, or is missing beside the
// executable too; otherwise the given names are made absolute first, so a relative a.xml still
// names the file in the starting folder.
void Application::findMedia()
{
    if (wxFileName::FileExists(resourceConfiguration))
        return;
    const wxString programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    if (!wxFileName::FileExists(programFolder + "/" + resourceConfiguration))
        return;
    if (isGiven(inputFile))
        inputFile = absolutePath(inputFile);
    if (isGiven(outputFile))
        outputFile = absolutePath(outputFile);
    wxSetWorkingDirectory(programFolder);
}

bool Application::ogreViewInit()
{
    try
    {
        // Empty plugin and configuration file names: no plugin list or saved settings are read,
        // and the plugins are loaded by hand.
        root = new Ogre::Root("", "", usableLogFile(logFileName));
        loadPlugins();
        const Ogre::RenderSystemList& renderSystems = root->getAvailableRenderers();
        if (renderSystems.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR, "No render system is available",
                        "Application::ogreViewInit");
        root->setRenderSystem(renderSystems.front());
        root->initialise(false, "OGRE Render Window");
        terrainSceneManagerFactory = new TerrainSceneManagerFactory;
        root->addSceneManagerFactory(terrainSceneManagerFactory);
        overlaySystem = new Ogre::OverlaySystem;
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        reportEngineException("OgreView::Init()", e);
        return false;
    }
}

void Application::loadPlugins()
{
    // The folder macro is joined by string-literal concatenation, so it must be a string literal;
    // each loadPlugin throws when its library cannot be loaded.
    const Ogre::String folder = VELLUMAR_OGRE_PLUGIN_DIR "/";
    root->loadPlugin(folder + "RenderSystem_GL");
    Ogre::LogManager::getSingleton().logMessage(
        "Plugin_CgProgramManager is not available in this engine version; going on without it.");
    root->loadPlugin(folder + "Plugin_OctreeSceneManager");
    root->loadPlugin(folder + "Codec_STBI");
}

void Application::addResourceLocations()
{
    // The engine's reader spins on a folder and waits on a pipe for ever: any
    // other thing than a readable file counts as missing.
    if (!wxFileName::FileExists(resourceConfiguration) || !wxFileName::IsFileReadable(resourceConfiguration))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, std::string("Cannot open file: ") + resourceConfiguration,
                    "Application::addResourceLocations");
    Ogre::ConfigFile configuration;
    // Tab, colon and equals separate a name from its value, with whitespace trimmed; the name is
    // the location type and the value the location, added non-recursively to the section's group,
    // e.g. FileSystem=./Media/models under [General] adds that folder to General.
    configuration.load(resourceConfiguration, "\t:=", true);
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : configuration.getSettingsBySection())
        for (const auto& setting : section.second)
            resources.addResourceLocation(setting.second, setting.first, section.first, false);
}

void Application::initialiseResourceGroups()
{
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

void Application::shutDownEngine()
{
    // The factory outlives the root, which keeps it among its scene manager factories until it is
    // deleted.
    delete overlaySystem;
    overlaySystem = nullptr;
    delete root;
    root = nullptr;
    delete terrainSceneManagerFactory;
    terrainSceneManagerFactory = nullptr;
}
