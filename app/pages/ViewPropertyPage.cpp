/*
 * Fills the view page's grid from the camera. Init builds the properties and keeps pointers to the
 * seven shown values. refreshValues reads the camera node and the camera again each time it is
 * called. No edit handler is bound, so typed values stay only until the next refresh.
 */
#include "app/pages/ViewPropertyPage.h"

#include "world/WorldFrame.h"

#include <wx/propgrid/advprops.h>

namespace
{

wxPGChoices cameraModels()
{
    wxPGChoices choices;
    choices.Add("World", 0);
    choices.Add("FPS", 1);
    choices.Add("3D Author", 2);
    return choices;
}

}

ViewPropertyPage::ViewPropertyPage(WorldFrame* worldFrame)
    : worldFrame(worldFrame),
      cameraModel(nullptr),
      x(nullptr),
      y(nullptr),
      z(nullptr),
      zoom(nullptr),
      xDir(nullptr),
      yDir(nullptr),
      zDir(nullptr)
{
}

void ViewPropertyPage::Init()
{
    wxPGChoices models = cameraModels();
    cameraModel = Append(new wxEnumProperty("Camera Model", wxPG_LABEL, models, 0));
    Append(new wxPropertyCategory("Camera Target"));
    x = Append(new wxFloatProperty("x", wxPG_LABEL, 0.0));
    y = Append(new wxFloatProperty("y", wxPG_LABEL, 0.0));
    z = Append(new wxFloatProperty("z", wxPG_LABEL, 0.0));
    Append(new wxPropertyCategory("Camera Direction"));
    xDir = Append(new wxFloatProperty("x_dir", wxPG_LABEL, 0.0));
    yDir = Append(new wxFloatProperty("y_dir", wxPG_LABEL, 0.0));
    zDir = Append(new wxFloatProperty("z_dir", wxPG_LABEL, 0.0));
    Append(new wxPropertyCategory("Zoom Distance"));
    zoom = Append(new wxFloatProperty("zoom", wxPG_LABEL, 0.0));
    Append(new wxPropertyCategory("Advanced"));
    Append(new wxCursorProperty("My Cursor", wxPG_LABEL, wxCURSOR_ARROW));
}

void ViewPropertyPage::refreshValues()
{
    Ogre::Camera* camera = worldFrame->getCamera();
    Ogre::SceneNode* cameraNode = worldFrame->getCameraNode();
    // If either pointer is null, the grid keeps the values it last showed.
    if (!camera || !cameraNode)
        return;
    const Ogre::Vector3& target = cameraNode->getPosition();
    // This direction is in world space, so it includes any rotation of the camera's parent nodes.
    const Ogre::Vector3 direction = camera->getDerivedDirection();
    // The camera's world position in the node's local frame; its z is the zoom, so a camera at
    // local (0, 0, 50) shows zoom 50.
    const Ogre::Vector3 fromNode = cameraNode->convertWorldToLocalPosition(camera->getDerivedPosition());
    // Pairing each property with its value lets one loop set and repaint all seven. Camera Model
    // is not in the list, so its choice is left as it is.
    const std::pair<wxPGProperty*, Ogre::Real> values[] = {
        {x, target.x}, {y, target.y}, {z, target.z}, {zoom, fromNode.z},
        {xDir, direction.x}, {yDir, direction.y}, {zDir, direction.z},
    };
    for (const auto& [property, value] : values)
    {
        SetPropertyValue(property, double(value));
        RefreshProperty(property);
    }
}
