#pragma once

class wxFocusEvent;
class wxKeyEvent;
class wxMouseEvent;

/// The numbers of the editing tools in the 3D view's list; the main window's
/// edit modes and tool commands select them by these.
enum ToolNumber
{
    /// Camera navigation of the view edit mode.
    TOOL_VIEW = 0,
    /// Camera navigation of the terrain edit mode, a second instance.
    TOOL_TERRAIN_VIEW = 1,
    TOOL_SELECT_NODE = 2,
    TOOL_ADD_NODE = 3,
    TOOL_DELETE_NODE = 4,
    TOOL_SELECT_ROAD = 5,
    TOOL_ADD_ROAD = 6,
    TOOL_DELETE_ROAD = 7,
    TOOL_SELECT_CELL = 8,
    TOOL_COUNT = 9
};

/// An editing tool: the one object the 3D view hands its mouse, wheel, key
/// and focus events to while a document is open. The view owns its tools and
/// keeps one of them current; it activates a tool when it becomes current
/// with a document open (or a document opens under it) and deactivates it
/// when another becomes current or the document closes.
///
/// A handler may raise an engine exception: the view catches and logs it, so
/// a handler that has made temporary objects removes them on the way out.
class Tool
{
public:
    virtual ~Tool() = default;

    virtual void activate() = 0;
    virtual void deactivate() = 0;

    /// A character: letters as their codes (upper and lower case differ),
    /// other keys as the toolkit's key codes.
    virtual void OnChar(wxKeyEvent& event) = 0;
    virtual void OnKillFocus(wxFocusEvent& event) = 0;
    virtual void OnSetFocus(wxFocusEvent& event) = 0;
    virtual void OnMouseMove(wxMouseEvent& event) = 0;
    /// The press handlers also receive the second click of a double click.
    virtual void OnLeftPressed(wxMouseEvent& event) = 0;
    virtual void OnLeftReleased(wxMouseEvent& event) = 0;
    virtual void OnMiddlePressed(wxMouseEvent& event) = 0;
    virtual void OnMiddleReleased(wxMouseEvent& event) = 0;
    virtual void OnRightPressed(wxMouseEvent& event) = 0;
    virtual void OnRightReleased(wxMouseEvent& event) = 0;
    virtual void OnMouseWheel(wxMouseEvent& event) = 0;
};
