#pragma once

#include "app/tools/ToolView.h"

/// The common part of the editing tools: the mouse belongs to camera
/// navigation while yieldToView answers true (the Control key is held), and
/// to the tool otherwise. Middle and right presses only navigate, so without
/// Control they do nothing; releases, the wheel and the focus always
/// navigate.
class ToolEdit : public ToolView
{
public:
    using ToolView::ToolView;

    void OnMiddlePressed(wxMouseEvent& event) override;
    void OnRightPressed(wxMouseEvent& event) override;

protected:
    /// Junction picks of the select and delete tools: 50 units, squared.
    static constexpr float nodePickDistanceSquared = 2500.0f;

    /// A move navigates only while the tool yields to the view.
    bool movesNavigate(const wxMouseEvent& event) override;

    /// Highlights the junction (within nodePickDistanceSquared), road or cell
    /// under the mouse, or none; updates the view when that changes the
    /// highlight.
    void hoverNode(const wxMouseEvent& event);
    void hoverRoad(const wxMouseEvent& event);
    void hoverCell(const wxMouseEvent& event);
};
