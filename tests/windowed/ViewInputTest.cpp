// How the 3D view hands its input to the current tool: only with a document
// open, presses after taking the focus, double clicks as presses, keys with
// the copy and paste of parameters first; tool switches with and without a
// document; what a tool lets out is logged, not passed to the toolkit.
#include "tests/windowed/ViewWindow.h"

#include "app/tools/EditingTools.h"
#include "support/LogCapture.h"
#include "world/Tool.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <OgreException.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace viewtest;

/// Notes every call it receives, by name; can be made to throw.
class RecordingTool : public Tool
{
public:
    // The vector belongs to the fixture's calls array, so it must outlive every use of the tool;
    // TearDown installs other tools before the fixture goes away.
    explicit RecordingTool(std::vector<std::string>& calls) : calls(calls) {}

    void activate() override { note("activate"); }
    void deactivate() override { note("deactivate"); }
    void OnChar(wxKeyEvent&) override { note("char"); }
    void OnKillFocus(wxFocusEvent&) override { note("killFocus"); }
    void OnSetFocus(wxFocusEvent&) override { note("setFocus"); }
    void OnMouseMove(wxMouseEvent&) override { note("move"); }
    void OnLeftPressed(wxMouseEvent&) override { note("leftPressed"); }
    void OnLeftReleased(wxMouseEvent&) override { note("leftReleased"); }
    void OnMiddlePressed(wxMouseEvent&) override { note("middlePressed"); }
    void OnMiddleReleased(wxMouseEvent&) override { note("middleReleased"); }
    void OnRightPressed(wxMouseEvent&) override { note("rightPressed"); }
    void OnRightReleased(wxMouseEvent&) override { note("rightReleased"); }
    void OnMouseWheel(wxMouseEvent&) override { note("wheel"); }

    // A test sets this to make every later call throw an Ogre exception.
    bool throws = false;

private:
    // The call is recorded before the throw, so a call that fails still shows in the list.
    void note(const char* call)
    {
        calls.push_back(call);
        if (throws)
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "tool failure", "RecordingTool");
    }

    std::vector<std::string>& calls;
};

class ViewInputTest : public ::testing::Test
{
protected:
    // One window serves the whole suite, because the view sets up its engine objects only once per
    // process; each test resets its document and tools in SetUp instead.
    static void SetUpTestSuite() { ViewWindow::open(); }
    static void TearDownTestSuite() { ViewWindow::close(); }

    void SetUp() override
    {
        // Each test starts without a document, so no tool is active when the recording tools go
        // in.
        view().closeDocument();
        std::vector<Tool*> recording;
        // Tool number i writes into calls[i], and tool() relies on the same numbering to cast
        // back.
        for (int i = 0; i < TOOL_COUNT; ++i)
            recording.push_back(new RecordingTool(calls[i]));
        view().setTools(recording);
    }

    void TearDown() override
    {
        view().closeDocument();
        // Puts back the application's editing tools and the view mode, so later tests in the same
        // window see the ordinary setup.
        view().setTools(createEditingTools(view()));
        view().setEditMode(EditMode::View);
    }

    static WorldFrame& view() { return ViewWindow::view(); }

    // The cast holds only between SetUp and TearDown, while recording tools are installed.
    RecordingTool& tool(int number) { return *static_cast<RecordingTool*>(view().getTools()[number]); }

    /// Every kind of input event the view routes, in turn.
    void sendEveryInput()
    {
        // The expected list in the second test follows this order: eight plain mouse events, then
        // the three double clicks.
        const wxEventType mouseTypes[] = {wxEVT_MOTION,    wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,    wxEVT_MIDDLE_DOWN,
                                          wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN,  wxEVT_RIGHT_UP,   wxEVT_MOUSEWHEEL,
                                          wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK};
        for (wxEventType type : mouseTypes)
        {
            wxMouseEvent event = ViewWindow::mouseAt(wxPoint(100, 100), type);
            ViewWindow::send(event);
        }
        // The key comes after all mouse events, and the focus pair comes last, set before kill.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = 'w';
        ViewWindow::send(key);
        wxFocusEvent setFocus(wxEVT_SET_FOCUS);
        ViewWindow::send(setFocus);
        wxFocusEvent killFocus(wxEVT_KILL_FOCUS);
        ViewWindow::send(killFocus);
    }

    // One list per tool number, from 0 to TOOL_COUNT - 1.
    std::vector<std::string> calls[TOOL_COUNT];
};

TEST_F(ViewInputTest, WithoutADocumentNoEventReachesATool)
{
    sendEveryInput();
    // Without a document the switch activates nothing, but the current tool number still changes.
    view().setTool(TOOL_ADD_NODE);
    EXPECT_EQ(view().getCurrentTool(), TOOL_ADD_NODE) << "the number is kept";
    for (const std::vector<std::string>& received : calls)
        EXPECT_TRUE(received.empty());
}

TEST_F(ViewInputTest, WithADocumentEveryEventReachesTheCurrentToolAndDoubleClicksArePresses)
{
    view().setTool(TOOL_SELECT_ROAD);
    ViewWindow::newDocument();
    ASSERT_TRUE(view().isDocumentOpen());
    // Opening the document sends activate, so the list is cleared to leave only the input events.
    EXPECT_EQ(calls[TOOL_SELECT_ROAD], std::vector<std::string>{"activate"}) << "a new document activates it";
    calls[TOOL_SELECT_ROAD].clear();
    sendEveryInput();
    // A press gives the view the focus, which the toolkit reports as focus
    // events of its own: the order is checked without any focus event.
    std::vector<std::string> received;
    // Focus events are dropped here because the toolkit may add its own in between.
    for (const std::string& call : calls[TOOL_SELECT_ROAD])
        if (call != "setFocus" && call != "killFocus")
            received.push_back(call);
    // The double clicks show up as the three presses after the wheel, and the char comes last.
    const std::vector<std::string> expected = {"move",          "leftPressed",    "leftReleased",  "middlePressed",
                                               "middleReleased", "rightPressed", "rightReleased", "wheel",
                                               "leftPressed",   "middlePressed", "rightPressed",  "char"};
    EXPECT_EQ(received, expected);
    // The kill-focus event sent at the end must still reach the tool.
    EXPECT_NE(std::find(calls[TOOL_SELECT_ROAD].begin(), calls[TOOL_SELECT_ROAD].end(), "killFocus"),
              calls[TOOL_SELECT_ROAD].end());
    for (int other = 0; other < TOOL_COUNT; ++other)
    {
        if (other != TOOL_SELECT_ROAD)
        {
            EXPECT_TRUE(calls[other].empty()) << other;
        }
    }
}

TEST_F(ViewInputTest, APressGivesTheViewTheKeyboardFocus)
{
    ViewWindow::newDocument();
    // The main window takes the focus first, so the check proves that the press moved it to the
    // view.
    ViewWindow::window()->SetFocus();
    ViewWindow::settle();
    wxMouseEvent press = ViewWindow::mouseAt(wxPoint(50, 50), wxEVT_RIGHT_DOWN);
    ViewWindow::send(press);
    ViewWindow::settle();
    EXPECT_EQ(wxWindow::FindFocus(), &view());
}

TEST_F(ViewInputTest, SwitchingToolsDeactivatesTheOldAndActivatesTheNewWhileADocumentIsOpen)
{
    ViewWindow::newDocument();
    // Clears what opening the document sent, leaving only what the switch causes.
    calls[TOOL_VIEW].clear();
    view().setTool(TOOL_ADD_ROAD);
    EXPECT_EQ(calls[TOOL_VIEW], std::vector<std::string>{"deactivate"});
    EXPECT_EQ(calls[TOOL_ADD_ROAD], std::vector<std::string>{"activate"});
    // Closing the document deactivates the current tool.
    view().closeDocument();
    EXPECT_EQ(calls[TOOL_ADD_ROAD], (std::vector<std::string>{"activate", "deactivate"}));
    view().setTool(TOOL_VIEW);
    // Only the earlier deactivate is listed: switching back activates nothing while no document is
    // open.
    EXPECT_EQ(calls[TOOL_VIEW], std::vector<std::string>{"deactivate"}) << "no activation without a document";
}

TEST_F(ViewInputTest, WhatAToolLetsOutIsLoggedWithTheHandlersName)
{
    ViewWindow::newDocument();
    // From here on, every call to the view tool throws once it has been recorded.
    tool(TOOL_VIEW).throws = true;
    LogCapture log;
    wxMouseEvent press = ViewWindow::mouseAt(wxPoint(10, 10), wxEVT_LEFT_DOWN);
    EXPECT_NO_THROW(ViewWindow::send(press));
    // The log line names the view's handler and the exception's type, and the exception stops
    // there.
    EXPECT_TRUE(log.contains("WorldFrame::OnLeftDown() InternalErrorException: tool failure"));
    // A deactivate that throws still lets the switch finish, as the tool number checked below
    // shows.
    EXPECT_NO_THROW(view().setTool(TOOL_SELECT_NODE));
    EXPECT_TRUE(log.contains("WorldFrame::deactivate() InternalErrorException: tool failure"));
    EXPECT_EQ(view().getCurrentTool(), TOOL_SELECT_NODE);
}

TEST_F(ViewInputTest, TheCopyAndPasteKeysCarryRoadParametersInRoadModeOnly)
{
    ViewWindow::newDocument();
    WorldNode* a = view().createNode();
    WorldNode* b = view().createNode();
    WorldNode* c = view().createNode();
    // Three junctions joined into two roads that share b.
    ASSERT_TRUE(a->setPosition2D(3900, 3900));
    ASSERT_TRUE(b->setPosition2D(4100, 3900));
    ASSERT_TRUE(c->setPosition2D(4100, 4100));
    WorldRoad* first = view().createRoad(a, b);
    WorldRoad* second = view().createRoad(b, c);
    RoadGenParams wide = first->getGenParams();
    // A width of 11 marks the first road's parameters, so a paste onto the second road is visible.
    wide.roadWidth = 11.0f;
    first->setGenParams(wide);
    const RoadGenParams defaults = WorldRoad::getDefaultGenParams();

    auto type = [](int code) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        ViewWindow::send(key);
    };
    view().setEditMode(EditMode::Node);
    view().selectRoad(first);
    // In node mode the key changes no parameters.
    type(',');
    EXPECT_EQ(WorldRoad::getDefaultGenParams().roadWidth, defaults.roadWidth) << "not in node mode";
    EXPECT_EQ(calls[TOOL_VIEW].back(), "char") << "the key still reaches the tool";

    view().setEditMode(EditMode::Road);
    type(',');
    view().selectRoad(second);
    type('.');
    EXPECT_EQ(second->getGenParams().roadWidth, 11.0f);
    // The default parameters are shared by every later test, so they are put back here.
    WorldRoad::setDefaultGenParams(defaults);
}
}
