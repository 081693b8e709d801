#pragma once

#include "app/tools/NavigationCursors.h"
#include "world/Tool.h"

#include <OgreVector.h>

class ToolHost;

/// Camera navigation with the mouse and the keyboard, the tool of the view
/// and terrain edit modes and the base of every editing tool, which hands the
/// mouse to it while the Control key is held (yieldToView).
///
/// Dragging with the left button translates the camera over the terrain (the
/// terrain point grabbed at the press follows the mouse), with the right button rotates it
/// (a drag across the whole width yaws 180 degrees, across the whole height
/// pitches 90), with the middle button, or left and right together, zooms
/// (moving right or down comes nearer, in proportion to the camera's
/// distance). The wheel zooms a tenth of the distance per notch; keys move
/// the camera node forward, back, sideways, up and down as seen from the
/// camera ("w", "s", "a", "d", the arrows, page up and down, and the keypad's
/// own), "+" and "-" change the speed of keys, wheel and zoom by 0.1.
///
/// Each tool object keeps its own navigation state and speed.
class ToolView : public Tool
{
public:
    /// What a drag does.
    enum NavigationMode
    {
        NAVIGATE_NONE = 0,
        NAVIGATE_ROTATE = 1,
        NAVIGATE_TRANSLATE = 2,
        NAVIGATE_ZOOM = 3
    };

    /// The camera never comes nearer to its node than this.
    static constexpr float minimumCameraDistance = 1.0f;

    /// view: the 3D view the tool drives, not owned.
    ToolView(ToolHost* view, const NavigationCursors& cursors);

    /// The arrow cursor; the navigation's positions start again from (0, 0).
    void activate() override;
    /// The arrow cursor.
    void deactivate() override;
    /// The camera keys and the speed keys; other keys are skipped.
    void OnChar(wxKeyEvent& event) override;
    void OnKillFocus(wxFocusEvent& event) override;
    void OnSetFocus(wxFocusEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnLeftPressed(wxMouseEvent& event) override;
    void OnLeftReleased(wxMouseEvent& event) override;
    void OnMiddlePressed(wxMouseEvent& event) override;
    void OnMiddleReleased(wxMouseEvent& event) override;
    void OnRightPressed(wxMouseEvent& event) override;
    void OnRightReleased(wxMouseEvent& event) override;
    /// Zooms for a turn of the vertical wheel, then asks for a repaint; a
    /// turn of 0 or of the horizontal wheel does nothing.
    void OnMouseWheel(wxMouseEvent& event) override;

    /// Whether the mouse event belongs to navigation: the Control key is
    /// held. Editing tools add what they drop when navigation takes over.
    virtual bool yieldToView(const wxMouseEvent& event);

    /// The camera step along its axis that moves it by amount times its
    /// distance towards its node (away for a negative amount), stopping at
    /// minimumCameraDistance so that later steps, which scale with the
    /// distance, can always move it again.
    static float zoomStep(float distance, float amount);

    NavigationMode getNavigationMode() const { return navigationMode; }
    float getMoveSpeed() const { return moveSpeed; }

protected:
    /// Takes the mode and its cursor; entering translation grabs the terrain
    /// point under the mouse of the event that entered it (the press, not
    /// the first move, which may come a slow frame later). Nothing when the
    /// mode is the current one.
    void setNavigationMode(NavigationMode mode, const wxMouseEvent& event);
    /// Notes the mouse movement since the last navigation move and the new
    /// position, as a navigation move does.
    void recordMove(const wxMouseEvent& event);
    /// Moves the camera by the mouse's way from the last position handled,
    /// as the navigation mode says, and notes the new position.
    void navigate(const wxMouseEvent& event);
    /// The release of a translating drag takes one more translation step to
    /// where it came up, when a move there would navigate: the mouse moved
    /// since the drag was last handled (the event that grabbed, or its last
    /// move), the ground lies under it and movesNavigate answers true. The
    /// turn and the zoom stop where the last move left them.
    void followRelease(const wxMouseEvent& event);
    /// Whether a mouse move with the event's keys belongs to navigation:
    /// always in the camera tool; editing tools ask yieldToView.
    virtual bool movesNavigate(const wxMouseEvent& event);

    ToolHost* view;

private:
    /// The mode the buttons held during a move select.
    NavigationMode modeOfButtonsHeld(const wxMouseEvent& event) const;
    void rotate();
    void translate(const wxMouseEvent& event);
    void zoom();
    /// Changes the speed and logs the new one.
    void changeSpeed(float change);

    NavigationMode leftMode;
    NavigationMode middleMode;
    NavigationMode rightMode;
    NavigationMode navigationMode;
    float moveSpeed;
    int lastX;
    int lastY;
    int deltaX;
    int deltaY;
    /// A translate drag holds grabPoint, the terrain point it grabbed.
    bool grabbed;
    Ogre::Vector3 grabPoint;
    /// Where the translate drag was last handled: the event that entered it,
    /// then each of its moves. Unlike lastX and lastY, which only navigating
    /// moves note, it belongs to the drag.
    wxPoint dragPosition;
    NavigationCursors cursors;
};
