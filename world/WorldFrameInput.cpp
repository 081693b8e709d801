// Input routing of the 3D view: while a document is open every mouse, wheel,
// key and focus event goes to the current tool. A press first gives the view
// the keyboard focus, so keys reach it after any click into it. What a tool
// lets out is caught and logged here: the toolkit's event loop would end the
// program on it. Tests may have each handled event logged (InputLog).
#include "world/WorldFrame.h"

#include "roadnet/cell/WorldCell.h"
#include "world/Tool.h"
#include "world/WorldRoad.h"

#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <exception>

#include <X11/Xlib.h>

namespace
{
/// Runs call, logging an exception it lets out as source followed by "() "
/// and what is known of it.
template <typename Call>
void guarded(const std::string& source, Call call)
{
    std::string failure;
    try
    {
        call();
        return;
    }
    catch (const Ogre::Exception& e)
    {
        failure = e.getFullDescription();
    }
    catch (const std::exception& e)
    {
        failure = e.what();
    }
    catch (...)
    {
        failure = "unknown exception";
    }
    Ogre::LogManager::getSingleton().logMessage(source + "() " + failure, Ogre::LML_NORMAL);
}

/// What the input log notes of an event besides its handler.
std::string details(const wxMouseEvent& event)
{
    return " " + Ogre::StringConverter::toString(event.GetX()) + " " + Ogre::StringConverter::toString(event.GetY());
}

std::string details(const wxKeyEvent& event)
{
    return " " + Ogre::StringConverter::toString(event.GetKeyCode());
}

std::string details(const wxFocusEvent&)
{
    return "";
}
}

template <typename Event>
void WorldFrame::forwardToTool(const char* handler, void (Tool::*operation)(Event&), Event& event)
{
    if (documentOpen && currentTool >= 0 && size_t(currentTool) < tools.size())
    {
        Tool* tool = tools[size_t(currentTool)];
        guarded(std::string("WorldFrame::") + handler, [&] { (tool->*operation)(event); });
    }
    inputLog.handled(handler, details(event));
}

void WorldFrame::switchCurrentTool(bool active)
{
    if (currentTool < 0 || size_t(currentTool) >= tools.size())
        return;
    Tool* tool = tools[size_t(currentTool)];
    if (active)
        guarded("WorldFrame::activate", [tool] { tool->activate(); });
    else
        guarded("WorldFrame::deactivate", [tool] { tool->deactivate(); });
}

void WorldFrame::copyOrPasteParameters(int key)
{
    if (editMode == EditMode::Road && selectedRoad)
    {
        if (key == ',')
            WorldRoad::setDefaultGenParams(selectedRoad->getGenParams());
        else if (key == '.')
        {
            // The road plots itself again, which marks the document modified.
            selectedRoad->setGenParams(WorldRoad::getDefaultGenParams());
            refreshProperties();
        }
    }
    else if (editMode == EditMode::Cell && selectedCell)
    {
        if (key == ',')
            WorldCell::setDefaultGenParams(selectedCell->getGenParams());
        else if (key == '.')
        {
            selectedCell->setGenParams(WorldCell::getDefaultGenParams());
            setModified(true);
            refreshProperties();
        }
    }
}

void WorldFrame::takeFocus()
{
    SetFocusFromKbd();
    SetFocus();
}

void WorldFrame::OnChar(wxKeyEvent& event)
{
    if (documentOpen)
        guarded("WorldFrame::OnChar", [&] { copyOrPasteParameters(event.GetKeyCode()); });
    forwardToTool("OnChar", &Tool::OnChar, event);
}

void WorldFrame::OnKillFocus(wxFocusEvent& event)
{
    forwardToTool("OnKillFocus", &Tool::OnKillFocus, event);
}

void WorldFrame::OnSetFocus(wxFocusEvent& event)
{
    forwardToTool("OnSetFocus", &Tool::OnSetFocus, event);
}

void WorldFrame::OnMotion(wxMouseEvent& event)
{
    forwardToTool("OnMotion", &Tool::OnMouseMove, event);
}

void WorldFrame::OnLeftDown(wxMouseEvent& event)
{
    if (documentOpen)
        takeFocus();
    forwardToTool("OnLeftDown", &Tool::OnLeftPressed, event);
}

void WorldFrame::OnLeftUp(wxMouseEvent& event)
{
    forwardToTool("OnLeftUp", &Tool::OnLeftReleased, event);
}

void WorldFrame::OnMiddleDown(wxMouseEvent& event)
{
    if (documentOpen)
        takeFocus();
    forwardToTool("OnMiddleDown", &Tool::OnMiddlePressed, event);
}

void WorldFrame::OnMiddleUp(wxMouseEvent& event)
{
    forwardToTool("OnMiddleUp", &Tool::OnMiddleReleased, event);
}

void WorldFrame::OnRightDown(wxMouseEvent& event)
{
    if (documentOpen)
        takeFocus();
    forwardToTool("OnRightDown", &Tool::OnRightPressed, event);
}

void WorldFrame::OnRightUp(wxMouseEvent& event)
{
    forwardToTool("OnRightUp", &Tool::OnRightReleased, event);
}

void WorldFrame::OnMouseWheel(wxMouseEvent& event)
{
    forwardToTool("OnMouseWheel", &Tool::OnMouseWheel, event);
}

void WorldFrame::logCrossing(wxMouseEvent& event)
{
    event.Skip();
    inputLog.handled(event.Entering() ? "OnEnterWindow" : "OnLeaveWindow", details(event));
}

void WorldFrame::logCommand(const std::string& handler)
{
    inputLog.handled(handler, "");
}

void WorldFrame::logIdleRequest(int)
{
    if (instance)
        instance->inputLog.handled("OnIdleRequest", "");
}

// The idle line follows the repaint the handled events asked for, and the
// frames reach the X server before it.
void WorldFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!inputLog.isPending())
        return;
    if (repaintPending && IsShownOnScreen())
    {
        event.RequestMore();
        return;
    }
    Display* display = nullptr;
    if (renderWindow)
        renderWindow->getCustomAttribute("XDISPLAY", &display);
    if (display)
        XSync(display, False);
    inputLog.idle();
}
