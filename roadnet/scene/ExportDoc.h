#pragma once

#include <OgrePrerequisites.h>

/// What an exporter accepts of the scene, whatever its output format. The
/// 3D view hands over its camera and light, and every junction, primary road
/// and cell its own meshes; the calls come in the order the objects take in
/// the exported scene. The caller keeps every engine object it passes: an
/// exporter keeps no pointer to one after the call returns.
///
/// It lives with its lowest caller, a city cell, which hands over its meshes;
/// the document's exporters implement it.
class ExportDoc
{
public:
    virtual ~ExportDoc() = default;

    /// A mesh whose vertices are already in world coordinates.
    virtual void addMesh(Ogre::MeshPtr mesh) = 0;
    /// A mesh placed by a scene node: its vertices are relative to the node.
    virtual void addSceneNodeMesh(Ogre::SceneNode* node, Ogre::MeshPtr mesh) = 0;
    /// A camera and the scene node that carries it.
    virtual void addCamera(Ogre::Camera* camera, Ogre::SceneNode* cameraNode) = 0;
    /// A light.
    virtual void addLight(Ogre::Light* light) = 0;
};
