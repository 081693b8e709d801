#pragma once

#include "app/tools/ToolEdit.h"

/// Deletes junctions: hovering highlights the junction within 50 units of
/// the terrain point under the mouse, a left press deletes it with its roads
/// (a junction between two roads is dissolved into one road where it can
/// be). A press that picks nothing changes nothing.
class ToolNodeDelete : public ToolEdit
{
public:
    using ToolEdit::ToolEdit;

    void OnMouseMove(wxMouseEvent& event) override;
    void OnLeftPressed(wxMouseEvent& event) override;
    /// With Control held, also clears the junction highlight.
    bool yieldToView(const wxMouseEvent& event) override;
};
