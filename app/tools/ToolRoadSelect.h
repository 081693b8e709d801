#pragma once

#include "app/tools/ToolEdit.h"

/// Selects roads: hovering highlights the road under the mouse, a left press
/// selects it (or clears the selection).
class ToolRoadSelect : public ToolEdit
{
public:
    using ToolEdit::ToolEdit;

    void OnMouseMove(wxMouseEvent& event) override;
    void OnLeftPressed(wxMouseEvent& event) override;
};
