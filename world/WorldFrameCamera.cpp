// The camera operations of the 3D view: the camera node is the pivot on the
// ground and the camera sits behind it on the node's z axis, looking at it.
#include "world/WorldFrame.h"

namespace
{
const Ogre::Real cameraHeightAboveTerrain = 24.0f;
}

void WorldFrame::translateCameraNode(Ogre::Real dx, Ogre::Real dz)
{
    const Ogre::Vector3& position = cameraNode->getPosition();
    const Ogre::Real x = position.x + dx;
    const Ogre::Real z = position.z + dz;
    Ogre::Real height;
    if (!getTerrainHeight(x, height, z))
        return;
    cameraNode->setPosition(x, height + cameraHeightAboveTerrain, z);
    cameraMoved();
}

void WorldFrame::translateCameraNodeRelative(Ogre::Real x, Ogre::Real y, Ogre::Real z)
{
    cameraNode->translate(Ogre::Vector3(x, y, z), Ogre::Node::TS_PARENT);
    cameraMoved();
}

void WorldFrame::rotateCameraNode(Ogre::Real yawDegrees, Ogre::Real pitchDegrees)
{
    cameraNode->pitch(Ogre::Degree(pitchDegrees), Ogre::Node::TS_LOCAL);
    cameraNode->yaw(Ogre::Degree(yawDegrees), Ogre::Node::TS_WORLD);
    cameraMoved();
}

// The camera keeps a position and orientation of its own relative to its
// node, which the engine marks as its old interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void WorldFrame::zoomCamera(Ogre::Real d)
{
    moveCameraRelative(0.0f, 0.0f, d);
}

void WorldFrame::moveCameraRelative(Ogre::Real x, Ogre::Real y, Ogre::Real z)
{
    camera->moveRelative(Ogre::Vector3(x, y, z));
    cameraMoved();
}

void WorldFrame::rotateCamera(Ogre::Real dx, Ogre::Real dy)
{
    const Ogre::Real fovY = camera->getFOVy().valueRadians();
    camera->yaw(Ogre::Radian(fovY / camera->getAspectRatio() / 320.0f * dx));
    camera->pitch(Ogre::Radian(fovY / 240.0f * dy));
    cameraMoved();
}

Ogre::Vector3 WorldFrame::getCameraOffset() const
{
    return camera->getPosition();
}
#pragma GCC diagnostic pop

Ogre::Quaternion WorldFrame::getCameraNodeOrientation() const
{
    return cameraNode->getOrientation();
}

void WorldFrame::cameraMoved()
{
    setModified(true);
    if (editMode == EditMode::View)
        refreshProperties();
    update();
}
