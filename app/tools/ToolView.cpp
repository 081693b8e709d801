/*
 * Turns mouse drags, the wheel and keys into camera moves on the host view. Presses and releases
 * choose a navigation mode through setNavigationMode, which swaps the cursor and, for translation,
 * grabs the terrain point under the mouse. Moves then call navigate, which measures the step from
 * lastX and lastY and hands it to rotate, translate or zoom. Each release first calls
 * followRelease, so a drag's last merged movement still translates. Editing tools derive from this
 * class and pass Control-held events here through yieldToView.
 */
#include "app/tools/ToolView.h"

#include "world/ToolHost.h"

#include <OgreLogManager.h>
#include <OgreStringConverter.h>
#include <wx/event.h>

namespace
{
/// The direction, as seen from the camera, in which a camera key moves it.
bool cameraKeyDirection(int key, Ogre::Vector3& direction)
{
    // The directions are in the camera node's own axes: OnChar turns them into the world by the
    // node's orientation, so 'w' moves along the node's negative Z.
    switch (key)
    {
    case 'w':
    case 'W':
    case WXK_UP:
    case WXK_NUMPAD_UP:
        direction = Ogre::Vector3::NEGATIVE_UNIT_Z;
        return true;
    case 's':
    case 'S':
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        direction = Ogre::Vector3::UNIT_Z;
        return true;
    case 'a':
    case 'A':
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        direction = Ogre::Vector3::NEGATIVE_UNIT_X;
        return true;
    case 'd':
    case 'D':
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        direction = Ogre::Vector3::UNIT_X;
        return true;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        direction = Ogre::Vector3::UNIT_Y;
        return true;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        direction = Ogre::Vector3::NEGATIVE_UNIT_Y;
        return true;
    default:
        return false;
    }
}
}

// Left drags translate, middle drags zoom and right drags rotate; no drag is in progress until a
// button goes down.
ToolView::ToolView(ToolHost* view, const NavigationCursors& cursors)
    : view(view),
      leftMode(NAVIGATE_TRANSLATE),
      middleMode(NAVIGATE_ZOOM),
      rightMode(NAVIGATE_ROTATE),
      navigationMode(NAVIGATE_NONE),
      moveSpeed(1.0f),
      lastX(0),
      lastY(0),
      deltaX(0),
      deltaY(0),
      grabbed(false),
      grabPoint(Ogre::Vector3::ZERO),
      dragPosition(0, 0),
      cursors(cursors)
{
}

void ToolView::activate()
{
    view->setViewCursor(cursors.arrow);
    // The first move after activation measures its step from (0, 0).
    lastX = 0;
    lastY = 0;
    deltaX = 0;
    deltaY = 0;
}

void ToolView::deactivate()
{
    view->setViewCursor(cursors.arrow);
}

void ToolView::setNavigationMode(NavigationMode mode, const wxMouseEvent& event)
{
    // A move with unchanged buttons must not re-enter the mode, or translation would grab the
    // terrain anew on each move and never shift the camera.
    if (mode == navigationMode)
        return;
    switch (mode)
    {
    case NAVIGATE_NONE:
        view->setViewCursor(cursors.arrow);
        break;
    case NAVIGATE_ROTATE:
        view->setViewCursor(cursors.rotate);
        break;
    case NAVIGATE_TRANSLATE:
        // With no terrain under the press, grabbed stays false and translate grabs at a later move
        // instead.
        grabbed = view->pickTerrain(event, grabPoint);
        dragPosition = event.GetPosition();
        view->setViewCursor(cursors.translate);
        break;
    case NAVIGATE_ZOOM:
        view->setViewCursor(cursors.zoom);
        break;
    }
    navigationMode = mode;
}

void ToolView::OnLeftPressed(wxMouseEvent& event)
{
    // Pressing left while right is held switches to the two-button mode, which is also the middle
    // button's mode.
    setNavigationMode(event.RightIsDown() ? middleMode : leftMode, event);
}

void ToolView::OnMiddlePressed(wxMouseEvent& event)
{
    setNavigationMode(middleMode, event);
}

void ToolView::OnRightPressed(wxMouseEvent& event)
{
    setNavigationMode(event.LeftIsDown() ? middleMode : rightMode, event);
}

// The released button reads as up whatever the event says of it.
void ToolView::OnLeftReleased(wxMouseEvent& event)
{
    followRelease(event);
    // followRelease runs first because it acts only while the mode is still translation. For
    // example, releasing left with right still held switches to rotation.
    setNavigationMode(event.RightIsDown() ? rightMode : event.MiddleIsDown() ? middleMode : NAVIGATE_NONE, event);
}

void ToolView::OnMiddleReleased(wxMouseEvent& event)
{
    followRelease(event);
    setNavigationMode(event.LeftIsDown() ? leftMode : event.RightIsDown() ? rightMode : NAVIGATE_NONE, event);
}

void ToolView::OnRightReleased(wxMouseEvent& event)
{
    followRelease(event);
    setNavigationMode(event.LeftIsDown() ? leftMode : event.MiddleIsDown() ? middleMode : NAVIGATE_NONE, event);
}

ToolView::NavigationMode ToolView::modeOfButtonsHeld(const wxMouseEvent& event) const
{
    // This matches the press handlers: both side buttons together, or the middle one, give the
    // zoom mode.
    if ((event.LeftIsDown() && event.RightIsDown()) || event.MiddleIsDown())
        return middleMode;
    if (event.LeftIsDown())
        return leftMode;
    if (event.RightIsDown())
        return rightMode;
    return NAVIGATE_NONE;
}

void ToolView::OnMouseMove(wxMouseEvent& event)
{
    // The mode is taken again from the buttons held, so it follows them even when no press or
    // release event came for them.
    setNavigationMode(modeOfButtonsHeld(event), event);
    // Moves with no button held still pass through navigate, which keeps lastX and lastY current,
    // so a later drag's first step starts from the real last position.
    navigate(event);
}

// Under a slow frame the toolkit merges the last moves of a drag into its
// release: the release takes the one step a move to it would have taken. A
// release where the drag was last handled, a click above all, adds nothing.
void ToolView::followRelease(const wxMouseEvent& event)
{
    // A click released where it was pressed leaves the position unchanged and adds no step.
    if (navigationMode == NAVIGATE_TRANSLATE && event.GetPosition() != dragPosition && movesNavigate(event))
        navigate(event);
}

bool ToolView::movesNavigate(const wxMouseEvent&)
{
    return true;
}

void ToolView::navigate(const wxMouseEvent& event)
{
    deltaX = event.GetX() - lastX;
    deltaY = event.GetY() - lastY;
    switch (navigationMode)
    {
    case NAVIGATE_ROTATE:
        rotate();
        break;
    case NAVIGATE_TRANSLATE:
        translate(event);
        break;
    case NAVIGATE_ZOOM:
        zoom();
        break;
    case NAVIGATE_NONE:
        break;
    }
    lastX = event.GetX();
    lastY = event.GetY();
}

// This keeps the same bookkeeping as navigate without moving the camera, so the next navigating
// step does not include this movement.
void ToolView::recordMove(const wxMouseEvent& event)
{
    deltaX = event.GetX() - lastX;
    deltaY = event.GetY() - lastY;
    lastX = event.GetX();
    lastY = event.GetY();
}

// A view squeezed to no width or height gives no scale: no turn.
void ToolView::rotate()
{
    const wxSize size = view->getViewSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    // For example, a view 800 pixels wide and a deltaX of 400 give a yaw of -90 degrees.
    view->rotateCameraNode(-float(deltaX) / float(size.GetWidth()) * 180.0f,
                           -float(deltaY) / float(size.GetHeight()) * 90.0f);
}

// A press that navigates as a move (Select Cell's with Control) has just
// grabbed the ground under it: a step there would move the camera by nothing.
void ToolView::translate(const wxMouseEvent& event)
{
    // The position is updated before the ButtonDown return, so followRelease measures from the
    // grabbing press.
    dragPosition = event.GetPosition();
    if (event.ButtonDown())
        return;
    if (!grabbed)
    {
        // The first move over terrain only grabs the point; the camera moves from the next move
        // on.
        if (!view->pickTerrain(event, grabPoint))
            return;
        grabbed = true;
    }
    Ogre::Vector3 point;
    if (view->pickTerrain(event, point))
        view->translateCameraNode(grabPoint.x - point.x, grabPoint.z - point.z);
}

void ToolView::zoom()
{
    // For example, deltaX + deltaY = 40 at speed 1 gives 0.1; at a distance of 50, zoomStep
    // returns -5, which brings the camera nearer.
    const float amount = float(deltaX + deltaY) * moveSpeed / 400.0f;
    view->zoomCamera(zoomStep(view->getCameraOffset().z, amount));
}

float ToolView::zoomStep(float distance, float amount)
{
    // For example, at distance 10 an amount of 0.95 would give a step of -9.5, leaving 0.5; that
    // is below the minimum, so the step becomes 1 - 10 = -9.
    const float step = -amount * distance;
    if (distance + step < minimumCameraDistance)
        return minimumCameraDistance - distance;
    return step;
}

void ToolView::OnMouseWheel(wxMouseEvent& event)
{
    const int rotation = event.GetWheelRotation();
    if (rotation == 0 || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return;
    // A wheel rotation of 120 gives 0.1 at speed 1, which moves the camera a tenth of its
    // distance.
    const float amount = float(rotation) * moveSpeed / 1200.0f;
    view->moveCameraRelative(0.0f, 0.0f, zoomStep(view->getCameraOffset().z, amount));
    view->requestRepaint();
}

void ToolView::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    Ogre::Vector3 direction;
    if (cameraKeyDirection(key, direction))
    {
        // The step is scaled by the speed before the node's orientation turns it into the world.
        const Ogre::Vector3 step = view->getCameraNodeOrientation() * (direction * moveSpeed);
        view->translateCameraNodeRelative(step.x, step.y, step.z);
    }
    else if (key == '+' || key == '=')
        changeSpeed(0.1f);
    else if (key == '-' || key == '_')
        changeSpeed(-0.1f);
    else
        event.Skip();
}

void ToolView::changeSpeed(float change)
{
    moveSpeed += change;
    Ogre::LogManager::getSingleton().logMessage("Move Speed: " + Ogre::StringConverter::toString(moveSpeed),
                                                Ogre::LML_CRITICAL);
}

void ToolView::OnKillFocus(wxFocusEvent&)
{
}

void ToolView::OnSetFocus(wxFocusEvent&)
{
}

bool ToolView::yieldToView(const wxMouseEvent& event)
{
    // Control held hands the event to navigation; editing tools may override this to do more.
    return event.ControlDown();
}
