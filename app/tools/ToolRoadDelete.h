#pragma once

#include "app/tools/ToolEdit.h"

/// Deletes roads: hovering highlights the road under the mouse (while the
/// camera moves too), a left press deletes it. A press that picks nothing
/// changes nothing.
class ToolRoadDelete : public ToolEdit
{
public:
    using ToolEdit::ToolEdit;

    void OnMouseMove(wxMouseEvent& event) override;
    void OnLeftPressed(wxMouseEvent& event) override;
};
