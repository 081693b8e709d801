#pragma once

// The real main window with its 3D view set up on the engine with media, for
// tests of the view's input, picking and editing: one per test program (the
// view sets up its engine objects once per process), opened by a suite's
// SetUpTestSuite and closed by its TearDownTestSuite.

#include "app/MainWindow.h"
#include "world/WorldFrame.h"

#include "support/WindowedEngine.h"

#include <OgreCamera.h>
#include <OgreMeshManager.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <map>
#include <memory>
#include <string>

namespace viewtest
{
class ViewWindow
{
public:
    /// The window, shown with its view initialised; the view as wide as in
    /// a frame of 800 x 600 with an inspector of 260 pixels, as the pictures
    /// and picks of the tests expect.
    static MainWindow& open()
    {
        WindowedEngine::instanceWithMedia();
        static int argc = 1;
        static char name[] = "vellumar";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        EXPECT_TRUE(wxEntryStart(argc, argv));
        EXPECT_TRUE(wxTheApp->CallOnInit());
        window() = new MainWindow(nullptr);
        window()->SetSize(800 - 260 + inspectorWidth(), 600);
        window()->Show();
        settle();
        window()->initialiseView();
        return *window();
    }

    static void close()
    {
        delete window();
        window() = nullptr;
        wxEntryCleanup();
    }

    /// The width the main window gives its inspector.
    static int inspectorWidth()
    {
        const wxAuiPaneInfoArray& panes = wxAuiManager::GetManager(window())->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (panes.Item(i).caption == "Property Inspector")
                return panes.Item(i).best_size.x;
        return 260;
    }

    static MainWindow*& window()
    {
        static MainWindow* theWindow = nullptr;
        return theWindow;
    }

    static WorldFrame& view() { return WorldFrame::getSingleton(); }

    /// A menu or tool command of the main window.
    static void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        window()->ProcessWindowEvent(event);
    }

    /// A new document, without the question about unsaved changes.
    static void newDocument()
    {
        window()->setModified(false);
        command(wxID_NEW);
    }

    /// The meshes the world has built (those of the group "custom") that the
    /// engine lists now, by name, without holding them: one that has expired
    /// since is gone from the engine and from every entity.
    static std::map<std::string, std::weak_ptr<Ogre::Resource>> worldMeshes()
    {
        std::map<std::string, std::weak_ptr<Ogre::Resource>> meshes;
        auto listed = Ogre::MeshManager::getSingleton().getResourceIterator();
        while (listed.hasMoreElements())
        {
            const Ogre::ResourcePtr mesh = listed.getNext();
            if (mesh->getGroup() == "custom")
                meshes[mesh->getName()] = mesh;
        }
        return meshes;
    }

    /// Lets the toolkit handle what is pending (sizes, focus, paints).
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
        {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    }

    /// The pixel of the view at which the world point shows.
    static wxPoint pixelOf(const Ogre::Vector3& world)
    {
        const Ogre::Camera& camera = *view().getCamera();
        const Ogre::Vector3 screen = camera.getProjectionMatrix() * (camera.getViewMatrix() * world);
        const Ogre::Viewport& viewport = *view().getViewport();
        return wxPoint(int((screen.x + 1.0f) * 0.5f * float(viewport.getActualWidth()) + 0.5f),
                       int((1.0f - screen.y) * 0.5f * float(viewport.getActualHeight()) + 0.5f));
    }

    /// A mouse event of the view at the pixel.
    static wxMouseEvent mouseAt(const wxPoint& pixel, wxEventType type = wxEVT_MOTION)
    {
        wxMouseEvent event(type);
        event.m_x = pixel.x;
        event.m_y = pixel.y;
        event.SetEventObject(&view());
        event.SetId(view().GetId());
        return event;
    }

    /// Hands the event to the view as the toolkit would.
    static void send(wxEvent& event)
    {
        event.SetEventObject(&view());
        event.SetId(view().GetId());
        view().ProcessWindowEvent(event);
    }
};
} // namespace viewtest
