/*
 * Connects the node page's grid to the view's selected junction. Init builds the properties and
 * keeps pointers to the label and the three coordinates, and refreshValues copies the junction
 * into them. The change handler sends an edit of x or z to moveToGridPosition and an edit of the
 * label to takeGridLabel. Every edit it handles ends by reading the junction back into the grid,
 * so a refused move shows the old position again. The four pointers stay null until Init runs.
 */
#include "app/pages/NodePropertyPage.h"

#include "app/pages/EditValues.h"
#include "app/pages/ValidationFailedBox.h"
#include "world/WorldFrame.h"
#include "world/WorldNode.h"
#include "world/properties/RangeMessage.h"

#include <wx/propgrid/advprops.h>

#include <cmath>
#include <utility>

wxIMPLEMENT_CLASS(NodePropertyPage, wxPropertyGridPage);

wxBEGIN_EVENT_TABLE(NodePropertyPage, wxPropertyGridPage)
    EVT_PG_CHANGED(wxID_ANY, NodePropertyPage::OnPropertyGridChange)
wxEND_EVENT_TABLE()

NodePropertyPage::NodePropertyPage(WorldFrame* worldFrame)
    : worldFrame(worldFrame),
      label(nullptr),
      x(nullptr),
      y(nullptr),
      z(nullptr)
{
}

void NodePropertyPage::Init()
{
    Append(new wxPropertyCategory("Main"));
    label = Append(new wxStringProperty("Label", "Name", "Node x"));
    Append(new wxBoolProperty("Selected", wxPG_LABEL, true));
    Append(new wxColourProperty("Node Colour", wxPG_LABEL, wxColour(200, 0, 0)));
    Append(new wxPropertyCategory("Position"));
    x = Append(new wxFloatProperty("x (m)", wxPG_LABEL, 0.0));
    y = Append(new wxFloatProperty("y (m)", wxPG_LABEL, 0.0));
    z = Append(new wxFloatProperty("z (m)", wxPG_LABEL, 0.0));
    Append(new wxPropertyCategory("Extra"));
}

void NodePropertyPage::refreshValues()
{
    const WorldNode* node = worldFrame->getSelectedNode();
    const Ogre::Vector3 position = node ? node->getPosition3D() : Ogre::Vector3::ZERO;
    SetPropertyValue(label, node ? wideText(node->getLabel()) : wxString());
    SetPropertyValue(x, double(position.x));
    SetPropertyValue(y, double(position.y));
    SetPropertyValue(z, double(position.z));
    for (wxPGProperty* property : {label, x, y, z})
        RefreshProperty(property);
}

void NodePropertyPage::OnPropertyGridChange(wxPropertyGridEvent& event)
{
    const wxPGProperty* changed = event.GetProperty();
    // A missing property or a missing selection returns before any refresh, so the grid keeps what
    // was typed.
    if (!worldFrame->getSelectedNode() || !changed)
        return;
    bool modified = false;
    // An edit of y falls through with modified still false, so the refresh below replaces the
    // typed height with the junction's own.
    if (changed == x || changed == z)
        modified = moveToGridPosition();
    else if (changed == label)
        modified = takeGridLabel();
    else if (changed != y)
        return;
    if (modified)
        worldFrame->setModified(true);
    refreshValues();
    worldFrame->Refresh();
}

bool NodePropertyPage::moveToGridPosition()
{
    // Both values are narrowed before the finiteness check, so the check applies to the values the
    // junction would store.
    const float typedX = toReal32(GetPropertyValueAsDouble(x));
    const float typedZ = toReal32(GetPropertyValueAsDouble(z));
    // x is checked before z, so when both are bad only the x message appears and neither is moved.
    for (const auto& [property, value] : {std::make_pair(x, typedX), std::make_pair(z, typedZ)})
    {
        if (!std::isfinite(value))
        {
            showValidationFailed(invalidValueMessage(property->GetLabel(), finiteNumberMessage()));
            return false;
        }
    }
    // Not null here: OnPropertyGridChange returned early without a selection.
    const WorldNode* node = worldFrame->getSelectedNode();
    const Ogre::Vector3 before = node->getPosition3D();
    // The grid shows the junction's own coordinates widened: where neither
    // changed there is nothing to move (a move would only plot the roads again).
    if (typedX == before.x && typedZ == before.z)
        return false;
    worldFrame->moveSelectedNode(Ogre::Vector3(typedX, before.y, typedZ));
    // A move the view refuses leaves the position unchanged, so this returns false and the
    // document is not marked modified.
    return node->getPosition3D() != before;
}

bool NodePropertyPage::takeGridLabel()
{
    WorldNode* node = worldFrame->getSelectedNode();
    const std::string text = narrowText(GetPropertyValueAsString(label));
    // Retyping the same label returns false, so the document is not marked modified.
    if (text == node->getLabel())
        return false;
    node->setLabel(text);
    return true;
}
