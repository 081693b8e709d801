/*
 * Tests a MainWindow built on a toolkit started by hand, without the engine set-up the view needs
 * for rendering. The toolkit starts once per suite and ends after it, while each test gets its own
 * window, deleted at its end. Commands reach the window as menu events, and the results are read
 * from the AUI manager's panes, the WorldFrame singleton, the property grid pages and the GTK
 * accelerator groups of the frame.
 */
#include "app/MainWindow.h"
#include "world/WorldFrame.h"

#include "support/WindowedEngine.h"

#include <gtest/gtest.h>
#include <wx/propgrid/manager.h>
#include <gtk/gtk.h>
#include <set>
#include <string>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace
{
/// A main window without its engine set-up: the commands that switch modes,
/// tools and tool bars need only the toolkit and the engine's log.
class MainWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The engine instance is made before any window, so that its log is there for the
        // commands.
        WindowedEngine::instance();
        // Static, so argc and argv stay valid for the whole suite after wxEntryStart has taken
        // them.
        static int argc = 1;
        static char name[] = "vellumar";
        static char* argv[] = {name, nullptr};
        // Set before wxEntryStart, so that start-up uses this plain wxApp; CallOnInit then runs
        // its OnInit.
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }

    // Ends what wxEntryStart began, after the last test's window has been deleted.
    static void TearDownTestSuite() { wxEntryCleanup(); }

    void SetUp() override { window = new MainWindow(nullptr); }
    void TearDown() override { delete window; }

    // The event is handled at once, as when the menu item is chosen, so its effects can be checked
    // on the next line.
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        window->ProcessWindowEvent(event);
    }

    // GetPane gives a pane info that is not OK when no pane has that name.
    bool hasPane(const char* name) { return wxAuiManager::GetManager(window)->GetPane(name).IsOk(); }

    /// Where the pane sits along the given row of the top dock; -1 when it
    /// is missing or elsewhere.
    int position(const char* name, int row = 0)
    {
        const wxAuiPaneInfo& pane = wxAuiManager::GetManager(window)->GetPane(name);
        // dock_pos counts only within one dock and row, so a pane anywhere else gives -1. This
        // keeps a missing pane from comparing as a real position.
        return pane.IsOk() && pane.dock_direction == wxAUI_DOCK_TOP && pane.dock_row == row ? pane.dock_pos : -1;
    }

    wxToolBar* toolBarOfPane(const char* name)
    {
        // Null both when the pane is missing and when its window is no tool bar.
        return dynamic_cast<wxToolBar*>(wxAuiManager::GetManager(window)->GetPane(name).window);
    }

    WorldFrame& view() { return WorldFrame::getSingleton(); }

    wxPropertyGridManager* propertyInspector()
    {
        // The first pane whose window is a property grid manager; null when there is none.
        const wxAuiPaneInfoArray& panes = wxAuiManager::GetManager(window)->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (auto* manager = dynamic_cast<wxPropertyGridManager*>(panes.Item(i).window))
                return manager;
        return nullptr;
    }

    /// Lets the toolkit lay the shown window out.
    static void settle()
    {
        // Ten rounds of yielding with a 10 ms pause, about 100 ms, give the toolkit time to size
        // and place the shown window before sizes are read.
        for (int i = 0; i < 10; ++i)
        {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }

    /// Every keyboard shortcut the frame answers, as GTK names them ("<Alt>x").
    std::set<std::string> shortcuts()
    {
        std::set<std::string> names;
        // Every accelerator group attached to the frame's GTK widget is searched, so shortcuts of
        // any group are collected.
        for (GSList* group = gtk_accel_groups_from_object(G_OBJECT(window->GetHandle())); group; group = group->next)
            gtk_accel_group_find(GTK_ACCEL_GROUP(group->data), collectShortcut, &names);
        return names;
    }

    // gtk_accel_group_find stops at the first entry for which the callback returns TRUE; returning
    // FALSE visits every entry. The name is copied into the set and its buffer freed, and the set
    // drops a shortcut that shows up twice.
    static gboolean collectShortcut(GtkAccelKey* key, GClosure*, gpointer names)
    {
        gchar* name = gtk_accelerator_name(key->accel_key, key->accel_mods);
        static_cast<std::set<std::string>*>(names)->insert(name);
        g_free(name);
        return FALSE;
    }

    MainWindow* window = nullptr;
};

TEST_F(MainWindowTest, StartsInViewModeWithModeToolBarsDisabledAndNothingToSave)
{
    EXPECT_EQ(window->GetTitle(), "vellumar");
    ASSERT_NE(toolBarOfPane("ViewTb"), nullptr);
    ASSERT_NE(toolBarOfPane("ToolsetModeTb"), nullptr);
    EXPECT_FALSE(toolBarOfPane("ViewTb")->IsEnabled());
    EXPECT_FALSE(toolBarOfPane("ToolsetModeTb")->IsEnabled());
    EXPECT_FALSE(toolBarOfPane("FileTb")->GetToolEnabled(wxID_SAVE));
    EXPECT_FALSE(hasPane("NodeEditTb"));
    EXPECT_FALSE(hasPane("RoadEditTb"));
}

TEST_F(MainWindowTest, EditModeCommandsSetModeAndToolAndKeepOnlyTheirOwnToolBar)
{
    // One step of the sequence: the command sent, the mode and tool it must leave, and which edit
    // tool bars must then be present.
    struct Case
    {
        int command;
        EditMode mode;
        int tool;
        bool nodeToolBar;
        bool roadToolBar;
    };
    // The steps run in order on one window, so each starts from the one before; Node comes back
    // after Road, and the run ends in View.
    const Case cases[] = {
        {217, EditMode::Node, 2, true, false},     {218, EditMode::Road, 5, false, true},
        {217, EditMode::Node, 2, true, false},     {219, EditMode::Cell, 8, false, false},
        {216, EditMode::Terrain, 1, false, false}, {218, EditMode::Road, 5, false, true},
        {215, EditMode::View, 0, false, false},
    };
    for (const Case& c : cases)
    {
        command(c.command);
        SCOPED_TRACE(c.command);
        EXPECT_EQ(view().getEditMode(), c.mode);
        EXPECT_EQ(view().getCurrentTool(), c.tool);
        EXPECT_EQ(hasPane("NodeEditTb"), c.nodeToolBar);
        EXPECT_EQ(hasPane("RoadEditTb"), c.roadToolBar);
        // The File and View Mode bars come back in the top row, an extra one
        // at its end; the Edit Mode bar takes the row below.
        EXPECT_GE(position("FileToolBar"), 0);
        EXPECT_LT(position("FileToolBar"), position("ViewModeTb"));
        EXPECT_GE(position("ToolsetModeTb", 1), 0);
        if (c.nodeToolBar)
        {
            EXPECT_LT(position("ViewModeTb"), position("NodeEditTb"));
        }
        if (c.roadToolBar)
        {
            EXPECT_LT(position("ViewModeTb"), position("RoadEditTb"));
        }
    }
}

// Sizes are read only after the window is shown and settled, once per edit mode command; tool bars
// the mode does not have are skipped.
TEST_F(MainWindowTest, EveryToolOfEachEditModeShowsInTheFrameOfItsFirstSize)
{
    // A tool bar narrower than it wants hides tools behind an arrow.
    window->Show();
    for (int mode : {215, 216, 217, 218, 219})
    {
        command(mode);
        settle();
        SCOPED_TRACE(mode);
        ASSERT_EQ(window->GetSize(), wxSize(1024, 768));
        for (const char* name : {"FileToolBar", "ViewModeTb", "ToolsetModeTb", "NodeEditTb", "RoadEditTb"})
        {
            wxToolBar* bar = toolBarOfPane(name);
            if (!bar)
                continue;
            SCOPED_TRACE(name);
            EXPECT_GE(bar->GetSize().GetWidth(), bar->GetBestSize().GetWidth());
            EXPECT_LE(bar->GetPosition().x + bar->GetSize().GetWidth(), window->GetClientSize().GetWidth());
        }
    }
}

// The test pairs page index mode with command 215 + mode.
TEST_F(MainWindowTest, AtTheFramesFirstSizeEveryInspectorPageReadsWhole)
{
    window->Show();
    settle();
    ASSERT_EQ(window->GetSize(), wxSize(1024, 768));
    wxPropertyGridManager& inspector = *propertyInspector();
    wxPropertyGrid& grid = *inspector.GetGrid();
    for (int mode = 0; mode < 5; ++mode)
    {
        command(215 + mode);
        settle();
        wxPropertyGridPage& page = *inspector.GetPage(mode);
        // Values as wide as the page shows: its widest choices, long numbers.
        for (wxPropertyGridIterator it = page.GetIterator(); !it.AtEnd(); ++it)
        {
            wxPGProperty* property = *it;
            if (dynamic_cast<wxFloatProperty*>(property))
                page.SetPropertyValue(property, -1234567.0);
            else if (dynamic_cast<wxIntProperty*>(property))
                page.SetPropertyValue(property, -2147483647L);
            else if (dynamic_cast<wxEnumProperty*>(property))
            {
                const wxPGChoices& choices = property->GetChoices();
                // The choice whose label the grid draws widest; on a tie the earlier index stays,
                // since the comparison is strict. For labels "A", "Long" and "Mid", index 1 is
                // kept.
                unsigned widest = 0;
                for (unsigned i = 0; i < choices.GetCount(); ++i)
                    if (grid.GetTextExtent(choices.GetLabel(i)).x > grid.GetTextExtent(choices.GetLabel(widest)).x)
                        widest = i;
                page.SetPropertyValue(property, long(choices.GetValue(widest)));
            }
        }
        settle();
        // FitColumns gives the width the columns need with every text whole, and column 0 holds
        // the labels. For example, with a client width of 300 and a splitter at 120, labels of 110
        // and a total of 260 leave values of 150 against 180, so both checks pass.
        const int splitter = page.GetSplitterPosition();
        const int width = grid.GetClientSize().x;
        // The columns at their narrowest with every text whole.
        const int together = page.FitColumns().x;
        const int labels = page.GetStatePtr()->GetColumnWidth(0);
        SCOPED_TRACE(inspector.GetPageName(mode) + wxString::Format(", mode %d", mode));
        EXPECT_LE(labels, splitter) << "labels";
        EXPECT_LE(together - labels, width - splitter) << "values";
    }
}

// Command 217 sets Node mode; the tool commands that follow must change only the tool, leaving the
// mode and the node tool bar as they were.
TEST_F(MainWindowTest, ToolCommandsChangeOnlyTheTool)
{
    command(217);
    command(221);
    EXPECT_EQ(view().getCurrentTool(), 3);
    EXPECT_EQ(view().getEditMode(), EditMode::Node);
    EXPECT_TRUE(hasPane("NodeEditTb"));
    command(225);
    EXPECT_EQ(view().getCurrentTool(), 7);
    EXPECT_EQ(view().getEditMode(), EditMode::Node);
}

TEST_F(MainWindowTest, SelectCellInTheToolMenuShowsRoadsAndKeepsTheTool)
{
    // Once 229 has switched the view mode, tool 4 from command 222 must still be current, and 228
    // and 230 then switch the view mode again.
    command(222);
    command(229);
    EXPECT_EQ(view().getViewMode(), ViewMode::Roads);
    EXPECT_EQ(view().getCurrentTool(), 4);
    command(228);
    EXPECT_EQ(view().getViewMode(), ViewMode::Primary);
    command(230);
    EXPECT_EQ(view().getViewMode(), ViewMode::All);
}

TEST_F(MainWindowTest, OnlyExitAndAboutHaveShortcuts)
{
    // The sets must be equal, so any further accelerator on the frame fails this check.
    EXPECT_EQ(shortcuts(), (std::set<std::string>{"<Alt>x", "F1"}));
    // The items of the standard ids stay, with their labels.
    wxMenuBar* menuBar = window->GetMenuBar();
    ASSERT_NE(menuBar->FindItem(wxID_NEW), nullptr);
    EXPECT_EQ(menuBar->FindItem(wxID_NEW)->GetItemLabel(), "&New...");
    ASSERT_NE(menuBar->FindItem(wxID_SAVEAS), nullptr);
    EXPECT_EQ(menuBar->FindItem(wxID_SAVEAS)->GetItemLabel(), "Save &As...");
}

TEST_F(MainWindowTest, FileItemsWithoutShortcutsShowNoShortcutText)
{
    // The width GTK gives the shortcut text at the right of an item: 0 when
    // there is none ("-/-" for an accelerator that lost its key is not none).
    const auto shortcutTextWidth = [this](int id) {
        // The preferred width is asked for first, so that the label has measured its shortcut text
        // before that width is read.
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(window->GetMenuBar()->FindItem(id)->GetMenuItem()));
        gint natural = 0;
        gtk_widget_get_preferred_width(label, nullptr, &natural);
        return gtk_accel_label_get_accel_width(GTK_ACCEL_LABEL(label));
    };
    for (int id : {wxID_NEW, wxID_OPEN, wxID_CLOSE, wxID_SAVE, wxID_SAVEAS})
        EXPECT_EQ(shortcutTextWidth(id), 0u) << window->GetMenuBar()->FindItem(id)->GetItemLabel();
    EXPECT_GT(shortcutTextWidth(wxID_EXIT), 0u);
}

TEST_F(MainWindowTest, SaveToolFollowsTheModifiedFlag)
{
    // The Save tool of the File bar must follow the flag both ways.
    window->setModified(true);
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(toolBarOfPane("FileTb")->GetToolEnabled(wxID_SAVE));
    window->setModified(false);
    EXPECT_FALSE(toolBarOfPane("FileTb")->GetToolEnabled(wxID_SAVE));
}

TEST_F(MainWindowTest, TitleShowsTheDocumentNameBeforeTheApplicationName)
{
    // Only the file name goes into the title; an empty path brings back the bare application name.
    window->setDocumentPath("some/folder/world.vrx");
    EXPECT_EQ(window->GetTitle(), "world.vrx - vellumar");
    window->setDocumentPath("");
    EXPECT_EQ(window->GetTitle(), "vellumar");
}
}
