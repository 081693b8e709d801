// Camera navigation: which drag does what, the arithmetic of turning,
// grabbing, zooming and keys, and what a view of no size or a missing
// terrain leaves alone.
#include "app/tools/ToolView.h"

#include "support/LogCapture.h"
#include "tests/tools/StubView.h"

#include <gtest/gtest.h>

namespace
{
using namespace toolstest;
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

// Every test starts with the tool activated, the camera 1000 from its node, an 800 by 600 view and
// nothing grabbed.
class ToolViewTest : public ::testing::Test
{
protected:
    /// Flat ground over [0, 8000] on both axes.
    worldtest::FunctionTerrain flat{[](Real, Real) { return 100.0f; }};
    worldtest::Network net{flat};
    StubView view{net};
    ToolView tool{&view, NavigationCursors()};

    void SetUp() override { tool.activate(); }

    void move(const Mouse& mouse)
    {
        wxMouseEvent event = mouse.event();
        tool.OnMouseMove(event);
    }

    /// Presses the left button at (x, y); returns the mouse, held down there.
    Mouse pressLeft(int x, int y)
    {
        Mouse drag;
        drag.left = true;
        drag.x = x;
        drag.y = y;
        wxMouseEvent press = drag.event(wxEVT_LEFT_DOWN);
        tool.OnLeftPressed(press);
        return drag;
    }

    /// Lets the left button go where the mouse is.
    void releaseLeft(Mouse mouse)
    {
        mouse.left = false;
        wxMouseEvent release = mouse.event(wxEVT_LEFT_UP);
        tool.OnLeftReleased(release);
    }

    const CameraCall& lastCall() const { return view.cameraCalls.back(); }
};

// One row of the button table: the handler to call, the buttons still held once the event is
// handled, and the mode the tool should be in afterwards.
struct ButtonCase
{
    const char* name;
    void (ToolView::*handler)(wxMouseEvent&);
    Mouse buttonsAfter;
    ToolView::NavigationMode expected;
};

class ToolViewButtonTest : public ToolViewTest, public ::testing::WithParamInterface<ButtonCase>
{
};

// The table shows the mode following the buttons the event reports as held, not the button that
// changed. So a release with another button still down switches to that button's mode.
TEST_P(ToolViewButtonTest, SelectsTheModeOfTheButtonsHeldAfterTheEvent)
{
    wxMouseEvent event = GetParam().buttonsAfter.event();
    (tool.*GetParam().handler)(event);
    EXPECT_EQ(tool.getNavigationMode(), GetParam().expected);
}

// Only the button flags are set; the position stays at (0, 0).
Mouse held(bool left, bool middle, bool right)
{
    Mouse mouse;
    mouse.left = left;
    mouse.middle = middle;
    mouse.right = right;
    return mouse;
}

// The rows cover presses, and releases that leave one button down or none; left and right held
// together zoom, whichever of the two was pressed. The last argument turns each row's name into
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ToolViewButtonTest,
    ::testing::Values(
        ButtonCase{"LeftTranslates", &ToolView::OnLeftPressed, held(true, false, false), ToolView::NAVIGATE_TRANSLATE},
        ButtonCase{"LeftWithRightZooms", &ToolView::OnLeftPressed, held(true, false, true), ToolView::NAVIGATE_ZOOM},
        ButtonCase{"MiddleZooms", &ToolView::OnMiddlePressed, held(false, true, false), ToolView::NAVIGATE_ZOOM},
        ButtonCase{"RightRotates", &ToolView::OnRightPressed, held(false, false, true), ToolView::NAVIGATE_ROTATE},
        ButtonCase{"RightWithLeftZooms", &ToolView::OnRightPressed, held(true, false, true), ToolView::NAVIGATE_ZOOM},
        ButtonCase{"LeftUpWithRightRotates", &ToolView::OnLeftReleased, held(false, false, true),
                   ToolView::NAVIGATE_ROTATE},
        ButtonCase{"LeftUpWithMiddleZooms", &ToolView::OnLeftReleased, held(false, true, false),
                   ToolView::NAVIGATE_ZOOM},
        ButtonCase{"LeftUpAloneStops", &ToolView::OnLeftReleased, held(false, false, false), ToolView::NAVIGATE_NONE},
        ButtonCase{"MiddleUpWithLeftTranslates", &ToolView::OnMiddleReleased, held(true, false, false),
                   ToolView::NAVIGATE_TRANSLATE},
        ButtonCase{"MiddleUpWithRightRotates", &ToolView::OnMiddleReleased, held(false, false, true),
                   ToolView::NAVIGATE_ROTATE},
        ButtonCase{"RightUpWithLeftTranslates", &ToolView::OnRightReleased, held(true, false, false),
                   ToolView::NAVIGATE_TRANSLATE},
        ButtonCase{"RightUpWithMiddleZooms", &ToolView::OnRightReleased, held(false, true, false),
                   ToolView::NAVIGATE_ZOOM},
        ButtonCase{"RightUpAloneStops", &ToolView::OnRightReleased, held(false, false, false),
                   ToolView::NAVIGATE_NONE}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// A second press in the same mode changes no cursor; the release switches to no mode, which sets
// the cursor once more.
TEST_F(ToolViewTest, AModeSetsItsCursorOnceAndAPressAndReleaseMoveNothing)
{
    const int before = view.cursorChanges;
    Mouse left;
    left.left = true;
    wxMouseEvent press = left.event(wxEVT_LEFT_DOWN);
    tool.OnLeftPressed(press);
    tool.OnLeftPressed(press);
    EXPECT_EQ(view.cursorChanges, before + 1);
    wxMouseEvent release = Mouse().event(wxEVT_LEFT_UP);
    tool.OnLeftReleased(release);
    EXPECT_EQ(view.cursorChanges, before + 2);
    EXPECT_TRUE(view.cameraCalls.empty());
}

TEST_F(ToolViewTest, ARightDragAcrossTheViewYawsHalfATurnAndPitchesAQuarter)
{
    Mouse drag;
    drag.right = true;
    drag.x = 800;
    drag.y = 600;
    // Activation left the last position at (0, 0), so this first move drags across the whole view:
    // yaw -180 * 800 / 800 and pitch -90 * 600 / 600.
    move(drag);
    ASSERT_EQ(view.cameraCalls.size(), 1u);
    EXPECT_EQ(lastCall().operation, "rotate");
    EXPECT_FLOAT_EQ(lastCall().values.x, -180.0f);
    EXPECT_FLOAT_EQ(lastCall().values.y, -90.0f);
    drag.x = 840;
    drag.y = 570;
    move(drag);
    // A step of (40, -30) gives -180 * 40 / 800 = -9 and -90 * -30 / 600 = 4.5.
    EXPECT_FLOAT_EQ(lastCall().values.x, -9.0f);
    EXPECT_FLOAT_EQ(lastCall().values.y, 4.5f);
}

TEST_F(ToolViewTest, AViewOfNoWidthOrHeightDoesNotTurn)
{
    // The rotation is scaled by both sides of the view, so either side being zero must produce no
    // rotate call at all.
    for (const wxSize size : {wxSize(0, 600), wxSize(800, 0)})
    {
        view.viewSize = size;
        Mouse drag;
        drag.right = true;
        drag.x = 100;
        move(drag);
        drag.x = 0;
        move(drag);
    }
    EXPECT_TRUE(view.cameraCalls.empty());
}

TEST_F(ToolViewTest, TheGrabbedTerrainPointFollowsTheMouse)
{
    Mouse drag;
    drag.left = true;
    drag.x = 1000;
    drag.y = 1000;
    // A left drag's first move grabs the ground under it, (1000, 1000), with a zero step.
    move(drag);
    ASSERT_EQ(view.cameraCalls.size(), 1u);
    EXPECT_EQ(lastCall().operation, "translate");
    EXPECT_EQ(lastCall().values, Vector3::ZERO);
    drag.x = 1030;
    drag.y = 960;
    move(drag);
    // To keep (1000, 1000) under the mouse at (1030, 960), the ground must shift by (-30, 40).
    EXPECT_EQ(lastCall().values, Vector3(-30, 0, 40));
    drag.x = 1050;
    move(drag);
    // At x = 1050 the shift needed is -50, and -30 has been taken already, so the step is -20.
    EXPECT_EQ(lastCall().values, Vector3(-20, 0, 0));
    EXPECT_EQ(view.cameraGround, Vector2(-50, 40));
}

// While a frame renders, the toolkit merges the moves that queue up: the
// first move handled may come far from the press.
TEST_F(ToolViewTest, ATranslateDragGrabsTheTerrainUnderThePressNotUnderItsFirstMove)
{
    // The press grabs (1000, 1000) and moves nothing.
    Mouse drag = pressLeft(1000, 1000);
    EXPECT_TRUE(view.cameraCalls.empty());
    drag.x = 1030;
    drag.y = 960;
    move(drag);
    ASSERT_EQ(view.cameraCalls.size(), 1u);
    EXPECT_EQ(lastCall().values, Vector3(-30, 0, 40));
}

// The last moves of a fast drag may come only with the release: it takes
// the step a move to it would have taken, and no more.
TEST_F(ToolViewTest, ATranslateDragEndsWithTheGrabbedTerrainUnderTheRelease)
{
    Mouse drag = pressLeft(1000, 1000);
    drag.x = 1010;
    drag.y = 990;
    move(drag);
    drag.x = 1030;
    drag.y = 960;
    // The release at (1030, 960) needs a total shift of (-30, 40); the move took (-10, 10), so the
    // release takes (-20, 30).
    releaseLeft(drag);
    ASSERT_EQ(view.cameraCalls.size(), 2u);
    EXPECT_EQ(lastCall().values, Vector3(-20, 0, 30));
    EXPECT_EQ(view.cameraGround, Vector2(-30, 40));
    const size_t calls = view.cameraCalls.size();
    // The drag has ended, so a second release takes no step.
    releaseLeft(drag);
    EXPECT_EQ(view.cameraCalls.size(), calls);
    EXPECT_EQ(tool.getNavigationMode(), ToolView::NAVIGATE_NONE);
}

// A camera that keeps its height above sloping ground covers more or less
// ground than a move asks, so the grabbed point ends beside the mouse: the
// release does not chase it. Where the release adds no way of its own, or
// lies off the terrain, it takes no step at all.
TEST_F(ToolViewTest, TheReleaseOfATranslateDragTakesOneStepAsAMoveWouldOverAnyGround)
{
    // reach is the view's translateReach, (x, y) is the release, and calls is the count expected
    // after it.
    struct Release
    {
        Real reach;
        int x;
        int y;
        size_t calls;
    };
    // Take reach 0.8: the move asks for (-30, 40), but the ground shifts only (-24, 32). A release
    // at (1060, 920) then steps (1000 - 1060 + 24, 1000 - 920 - 32) = (-36, 48). A release at the
    // move's own point takes no step, and (-50, 920) lies off the terrain.
    for (const Release release : {Release{0.8f, 1060, 920, 2u}, Release{1.2f, 1060, 920, 2u},
                                  Release{2.5f, 1060, 920, 2u}, Release{0.8f, 1030, 960, 1u},
                                  Release{0.8f, -50, 920, 1u}})
    {
        SCOPED_TRACE(::testing::Message() << release.reach << " " << release.x << " " << release.y);
        view.cameraCalls.clear();
        // The view's state is reset for each row; the tool's grab ends with each release.
        view.cameraGround = Vector2::ZERO;
        view.translateReach = release.reach;
        Mouse drag = pressLeft(1000, 1000);
        drag.x = 1030;
        drag.y = 960;
        move(drag);
        const Vector2 groundAfterMove = view.cameraGround;
        drag.x = release.x;
        drag.y = release.y;
        releaseLeft(drag);
        ASSERT_EQ(view.cameraCalls.size(), release.calls);
        EXPECT_EQ(tool.getNavigationMode(), ToolView::NAVIGATE_NONE);
        if (release.calls == 2u)
        {
            // Worked from the ground shift the view reports after the move, so the release steps
            // just as a move from there would.
            EXPECT_EQ(lastCall().values, Vector3(1000 - release.x - groundAfterMove.x, 0,
                                                 1000 - release.y - groundAfterMove.y));
        }
    }
}

TEST_F(ToolViewTest, ATranslateDragGrabsTheFirstTerrainItReachesAndWaitsOffTheTerrain)
{
    Mouse drag;
    drag.left = true;
    drag.x = -50;
    drag.y = 100;
    // x = -50 lies off the terrain: nothing is grabbed and no call is made.
    move(drag);
    EXPECT_TRUE(view.cameraCalls.empty());
    drag.x = 20;
    // The first point reached on the terrain, (20, 100), is grabbed with a zero step.
    move(drag);
    drag.x = 60;
    move(drag);
    EXPECT_EQ(lastCall().values, Vector3(-40, 0, 0));
    // The ground under x is now x - 40.
    drag.x = 10;
    // 10 - 40 = -30 lies off the terrain, so this move takes no step.
    move(drag);
    EXPECT_EQ(view.cameraCalls.size(), 2u) << "no move while the mouse is off the terrain";
    drag.x = 70;
    // Back on the terrain at 70, where the ground is 30: keeping 20 under the mouse needs -50, and
    // -40 has been taken, so the step is -10.
    move(drag);
    EXPECT_EQ(lastCall().values, Vector3(-10, 0, 0)) << "the grab point stays";

    // Each drag grabs anew.
    releaseLeft(Mouse());
    // The release with no button held ended the drag, so this move grabs a new point with a zero
    // step.
    drag.x = 500;
    move(drag);
    EXPECT_EQ(lastCall().values, Vector3::ZERO);
}

TEST_F(ToolViewTest, ZoomStepsScaleWithTheDistanceAndStopOneUnitFromTheNode)
{
    Mouse drag;
    drag.middle = true;
    drag.x = 20;
    drag.y = 20;
    // From the corner to (20, 20) at distance 1000, the tool steps in by 100, leaving 900.
    move(drag);
    EXPECT_EQ(lastCall().operation, "zoom");
    EXPECT_FLOAT_EQ(lastCall().values.z, -100.0f);
    EXPECT_FLOAT_EQ(view.cameraOffset.z, 900.0f);
    // A step of more than the whole distance would carry the camera past
    // its node, where no later step could bring it back.
    drag.x = 1000;
    drag.y = 1000;
    // This larger move asks for more than the 900 that is left, so the distance stops at
    // minimumCameraDistance.
    move(drag);
    EXPECT_FLOAT_EQ(view.cameraOffset.z, ToolView::minimumCameraDistance);
    drag.x = 600;
    drag.y = 600;
    // Moving back toward the corner asks for a step outward.
    move(drag);
    EXPECT_GT(view.cameraOffset.z, ToolView::minimumCameraDistance) << "moving back out works again";

    EXPECT_FLOAT_EQ(ToolView::zoomStep(1000.0f, -0.5f), 500.0f);
    EXPECT_FLOAT_EQ(ToolView::zoomStep(0.25f, 0.1f), 0.75f);
}

TEST_F(ToolViewTest, TheVerticalWheelZoomsATenthPerNotch)
{
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // One notch at the usual wheel delta of 120; at distance 1000 a tenth is a step of 100 toward
    // the node.
    wheel.m_wheelRotation = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    tool.OnMouseWheel(wheel);
    ASSERT_EQ(view.cameraCalls.size(), 1u);
    EXPECT_EQ(lastCall().operation, "moveRelative");
    EXPECT_FLOAT_EQ(lastCall().values.z, -100.0f);
    EXPECT_EQ(view.repaints, 1);

    // Zero rotation and a horizontal wheel both do nothing: no camera call and no repaint.
    wheel.m_wheelRotation = 0;
    tool.OnMouseWheel(wheel);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
    tool.OnMouseWheel(wheel);
    EXPECT_EQ(view.cameraCalls.size(), 1u);
    EXPECT_EQ(view.repaints, 1);
}

TEST_F(ToolViewTest, KeysMoveTheNodeAsSeenFromTheCamera)
{
    struct Case
    {
        int code;
        Vector3 step;
    };
    // Both letter cases and the numpad keys move alike; at the starting speed each step is one
    // unit along the camera's own axes.
    const Case cases[] = {{'w', Vector3(0, 0, -1)},     {'W', Vector3(0, 0, -1)},      {WXK_UP, Vector3(0, 0, -1)},
                          {WXK_NUMPAD_UP, Vector3(0, 0, -1)}, {'s', Vector3(0, 0, 1)}, {WXK_DOWN, Vector3(0, 0, 1)},
                          {'a', Vector3(-1, 0, 0)},     {WXK_LEFT, Vector3(-1, 0, 0)}, {'D', Vector3(1, 0, 0)},
                          {WXK_NUMPAD_RIGHT, Vector3(1, 0, 0)}, {WXK_PAGEUP, Vector3(0, 1, 0)},
                          {WXK_NUMPAD_PAGEDOWN, Vector3(0, -1, 0)}};
    for (const Case& c : cases)
    {
        wxKeyEvent event = key(c.code);
        tool.OnChar(event);
        EXPECT_FALSE(event.GetSkipped()) << c.code;
        EXPECT_EQ(lastCall().operation, "translateRelative");
        EXPECT_EQ(lastCall().values, c.step) << c.code;
    }

    // Pitched down by 30 degrees, forward also goes down.
    view.cameraOrientation = Ogre::Quaternion(Ogre::Degree(-30), Vector3::UNIT_X);
    wxKeyEvent forward = key('w');
    tool.OnChar(forward);
    EXPECT_NEAR(lastCall().values.y, -0.5f, 1e-5f);
    EXPECT_NEAR(lastCall().values.z, -0.866025f, 1e-5f);

    wxKeyEvent other = key('q');
    tool.OnChar(other);
    // Keys the tool does not use are skipped, which passes them on.
    EXPECT_TRUE(other.GetSkipped());
}

TEST_F(ToolViewTest, TheSpeedChangesByATenthAndIsLoggedAsCritical)
{
    LogCapture log;
    wxKeyEvent minus = key('-');
    // Nine steps of a tenth down from the starting speed leave 0.0999999 in float arithmetic,
    // logged at critical level.
    for (int i = 0; i < 9; ++i)
        tool.OnChar(minus);
    EXPECT_EQ(log.count("Move Speed: 0.0999999", Ogre::LML_CRITICAL), 1);
    // A tenth step down leaves a float rounding remainder instead of exactly zero.
    tool.OnChar(minus);
    EXPECT_EQ(log.count("Move Speed: -7.45058e-08", Ogre::LML_CRITICAL), 1);
    // '+' and '=' each add a tenth and '_' takes one off, a net rise of a tenth.
    for (int code : {'+', '=', '_'})
    {
        wxKeyEvent change = key(code);
        tool.OnChar(change);
    }
    EXPECT_NEAR(tool.getMoveSpeed(), 0.1f, 1e-6f);

    // A negative speed runs every step the other way.
    for (int i = 0; i < 3; ++i)
        tool.OnChar(minus);
    // Three more steps down have left the speed near -0.2, so forward goes toward positive z.
    wxKeyEvent forward = key('w');
    tool.OnChar(forward);
    EXPECT_GT(lastCall().values.z, 0.0f);
}

TEST_F(ToolViewTest, AfterActivationTheFirstMoveMeasuresFromTheCorner)
{
    Mouse drag;
    drag.right = true;
    drag.x = 80;
    drag.y = 60;
    move(drag);
    // After activation the same point is measured from (0, 0) again: -180 * 80 / 800 = -18 and -90
    // * 60 / 600 = -9.
    tool.activate();
    move(drag);
    EXPECT_FLOAT_EQ(lastCall().values.x, -18.0f);
    EXPECT_FLOAT_EQ(lastCall().values.y, -9.0f);
}
}
