#pragma once

#include "app/MainWindow.h"
#include "app/pages/ValidationFailedBox.h"
#include "world/WorldFrame.h"

#include "support/WindowedEngine.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <stdexcept>
#include <string>
#include <vector>

/// The real main window with its engine set up and a new document on the
/// default terrain, made once for each suite: the view sets up its engine
/// objects once per process. The inspector's "Validation Failed" box is
/// recorded in `boxes` instead of shown, and every test starts with the
/// modified flag clear.
class InspectorTest : public ::testing::Test
{
protected:
    /// The edit modes; the inspector shows the page of the same number.
    enum EditMode
    {
        VIEW_MODE = 0,
        TERRAIN_MODE = 1,
        NODE_MODE = 2,
        ROAD_MODE = 3,
        CELL_MODE = 4
    };

    static void SetUpTestSuite()
    {
        // The junctions' labels need the fonts of the media.
        WindowedEngine::instanceWithMedia();
        static int argc = 1;
        static char name[] = "vellumar";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        window = new MainWindow(nullptr);
        window->Show();
        window->initialiseView();
        command(wxID_NEW);
    }

    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
        wxEntryCleanup();
    }

    void SetUp() override
    {
        showValidationFailed = [this](const wxString& text) { boxes.push_back(text); };
        window->setModified(false);
    }

    void TearDown() override { showValidationFailed = showValidationFailedBox; }

    static void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        window->ProcessWindowEvent(event);
    }

    /// Switches the main window to the mode through its Edit Mode tool bar command.
    static void enterEditMode(EditMode mode) { command(215 + mode); }

    static wxPropertyGridManager& inspector()
    {
        const wxAuiPaneInfoArray& panes = wxAuiManager::GetManager(window)->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (auto* manager = dynamic_cast<wxPropertyGridManager*>(panes.Item(i).window))
                return *manager;
        throw std::logic_error("the main window has no property inspector");
    }

    /// The page of the current edit mode.
    static wxPropertyGridPage& shownPage() { return *inspector().GetPage(inspector().GetSelectedPage()); }

    /// Types a value into the shown page, as the grid does when the user ends an edit.
    static void edit(const char* name, const wxVariant& value)
    {
        ASSERT_TRUE(inspector().GetGrid()->ChangePropertyValue(name, value)) << name;
    }

    /// The names of the shown page's properties in page order, each category
    /// followed by "/".
    static std::vector<wxString> propertyNames()
    {
        std::vector<wxString> names;
        for (wxPropertyGridIterator it = shownPage().GetIterator(wxPG_ITERATE_NORMAL | wxPG_ITERATE_CATEGORIES);
             !it.AtEnd(); ++it)
            names.push_back((*it)->GetName() + ((*it)->IsCategory() ? "/" : ""));
        return names;
    }

    /// The boxes shown so far as narrow texts; forgets them.
    std::vector<std::string> takeBoxes()
    {
        std::vector<std::string> texts;
        for (const wxString& box : boxes)
            texts.emplace_back(box.utf8_str());
        boxes.clear();
        return texts;
    }

    static WorldFrame& view() { return WorldFrame::getSingleton(); }

    static inline MainWindow* window = nullptr;
    std::vector<wxString> boxes;
};
