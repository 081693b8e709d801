#pragma once

#include "app/tools/ToolEdit.h"

/// Selects cells: hovering highlights the cell under the mouse, a left press
/// selects it (or clears the selection). A left press with Control held
/// counts as a navigation move, not a navigation press; as it grabs the
/// ground under it, it takes no translation step.
class ToolCellSelect : public ToolEdit
{
public:
    using ToolEdit::ToolEdit;

    void OnMouseMove(wxMouseEvent& event) override;
    void OnLeftPressed(wxMouseEvent& event) override;
};
