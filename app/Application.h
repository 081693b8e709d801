#pragma once

#include <OgrePrerequisites.h>
#include <string>
#include <wx/app.h>
#include <wx/cmdline.h>

namespace Ogre
{
class OverlaySystem;
}
class MainWindow;
class TerrainSceneManagerFactory;

/// The application object: reads the command line, starts the engine, opens
/// the main window with a document and shuts the engine down at the end.
class Application : public wxApp
{
public:
    Application();

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    /// Engine set-up (reported as "OgreView::Init()"): root, log file, plugins,
    /// render system. False after an engine exception, which it reports.
    bool ogreViewInit();
    /// Adds every location of "./Media/resources.cfg" to its resource group.
    /// Throws the engine's file-not-found exception when that is no readable
    /// file (a folder or a pipe as well), before any location is added.
    void addResourceLocations();
    /// Initialises the resource groups not initialised yet.
    void initialiseResourceGroups();

private:
    /// Moves to the folder beside the executable when the working directory
    /// holds no media but that folder does.
    void findMedia();
    void loadPlugins();
    /// Shows the window, sets up the view and opens the start-up documents.
    void openMainWindow();
    /// openMainWindow; false after an engine exception, which it reports. The
    /// exception is gone when it returns, so the engine may then shut down.
    bool reportedOpenMainWindow();
    /// Deletes the engine objects, the root last but one: closes the log file.
    void shutDownEngine();

    Ogre::Root* root;
    MainWindow* mainWindow;
    std::string inputFile;
    std::string outputFile;
    Ogre::OverlaySystem* overlaySystem;
    TerrainSceneManagerFactory* terrainSceneManagerFactory;
};

wxDECLARE_APP(Application);
