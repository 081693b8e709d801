// Closing the main window while the add-node tool is in the middle of a
// chain: the tool's deactivation removes its preview without updating the
// view or telling the main window, which are being destroyed.
#include "tests/windowed/ViewWindow.h"

#include "support/LogCapture.h"
#include "world/Tool.h"
#include "world/WorldNode.h"

namespace
{
using namespace viewtest;

TEST(ViewShutdownTest, TheClosingWindowRunsNoUpdateFromTheToolsDeactivation)
{
    ViewWindow::open();
    ViewWindow::newDocument();
    WorldFrame& view = ViewWindow::view();
    view.setEditMode(EditMode::Node);
    view.setTool(TOOL_ADD_NODE);
    WorldNode* start = view.createNode();
    ASSERT_TRUE(start->setPosition2D(3950, 3950));
    view.selectNode(start);
    wxMouseEvent move = ViewWindow::mouseAt(ViewWindow::pixelOf(Ogre::Vector3(4050, 100, 4050)));
    ViewWindow::send(move);

    LogCapture log;
    delete ViewWindow::window();
    ViewWindow::window() = nullptr;
    EXPECT_FALSE(log.contains("Roads: "));
    EXPECT_EQ(WorldFrame::getSingletonPtr(), nullptr);
    wxEntryCleanup();
}
}
