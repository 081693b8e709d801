/*
 * Builds the COLLADA document in memory. The constructor lays down the root, the asset block and
 * every library in a fixed order, and the later calls add entries to those libraries and nodes to
 * the one visual scene. Every id goes through newId, which records it in usedIds, so no two ids
 * repeat and each url can name the id that was actually returned. createNode builds detached node
 * elements that its callers link into the visual scene.
 */
#include "document/ColladaDoc.h"

#include "document/ColladaText.h"
#include "document/XmlElements.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreNode.h>
#include <OgreQuaternion.h>
#include <OgreSceneNode.h>
#include <OgreVector.h>

#include <algorithm>
#include <ctime>

namespace
{
const char* const colladaNamespace = "http://www.collada.org/2005/11/COLLADASchema";
const char* const sceneId = "Scene0";
/// The far distance written for a camera whose far distance is infinite (0).
const Ogre::Real infiniteFarDistance = 10000.0f;

/// The current time in UTC, as COLLADA dates its assets.
std::string utcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r is the POSIX re-entrant form, so no shared static tm is touched. The 32-byte buffer
    // holds the 20-character stamp and its terminator.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
} // namespace

ColladaDoc::ColladaDoc(const std::string& outputPath) : outputPath(outputPath)
{
    // For the output path "out/My City.dae" the base name is "My City", so the folder becomes
    // "My_City_textures". The space is replaced only after the suffix is added.
    textureFolder = getBaseName() + "_textures";
    std::replace(textureFolder.begin(), textureFolder.end(), ' ', '_');

    xmlDocument.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    rootElement = appendChildElement(&xmlDocument, "COLLADA");
    rootElement->SetAttribute("xmlns", colladaNamespace);
    rootElement->SetAttribute("version", "1.4.1");
    // The asset is appended right after the root is made, so it is the root's first child, which
    // the COLLADA schema requires. The libraries follow in this order.
    createAsset();
    cameraLibrary = appendChildElement(rootElement, "library_cameras");
    effectLibrary = appendChildElement(rootElement, "library_effects");
    imageLibrary = appendChildElement(rootElement, "library_images");
    lightLibrary = appendChildElement(rootElement, "library_lights");
    materialLibrary = appendChildElement(rootElement, "library_materials");
    geometryLibrary = appendChildElement(rootElement, "library_geometries");
    visualSceneLibrary = appendChildElement(rootElement, "library_visual_scenes");
    // The scene element is appended after every library, so it stays the root's last child.
    createVisualScene();
}

ColladaDoc::~ColladaDoc() = default;

std::string ColladaDoc::getBaseName() const
{
    const size_t slash = outputPath.rfind('/');
    const std::string fileName = slash == std::string::npos ? outputPath : outputPath.substr(slash + 1);
    // "a/b.c.dae" gives "b.c". "a/plain" has no '.', and substr to npos keeps "plain". "a/.dae"
    // gives an empty base name.
    return fileName.substr(0, fileName.rfind('.'));
}

std::string ColladaDoc::getDirectory() const
{
    const size_t slash = outputPath.rfind('/');
    // "a/b.dae" gives "a/" and "b.dae" gives "". The slash is kept, so a file name can be appended
    // directly.
    return slash == std::string::npos ? std::string() : outputPath.substr(0, slash + 1);
}

void ColladaDoc::createAsset()
{
    TiXmlElement* asset = appendChildElement(rootElement, "asset");
    TiXmlElement* contributor = appendChildElement(asset, "contributor");
    appendTextElement(contributor, "author", "Vellumar Collada exporter");
    appendTextElement(contributor, "authoring_tool",
                      "Vellumar, the interactive procedural city generator");
    appendTextElement(contributor, "comments",
                      "A city generated with Vellumar; the textures are in the folder beside this file.");
    const std::string created = utcNow();
    appendTextElement(asset, "created", created);
    appendTextElement(asset, "modified", created);
    appendTextElement(asset, "up_axis", "Y_UP");
}

void ColladaDoc::createVisualScene()
{
    visualScene = appendChildElement(visualSceneLibrary, "visual_scene");
    // The constructor calls this before any other newId call, because createAsset takes no id, so
    // no earlier id can collide with sceneId. The url below repeats sceneId as written.
    visualScene->SetAttribute("id", newId(sceneId));
    TiXmlElement* scene = appendChildElement(rootElement, "scene");
    appendChildElement(scene, "instance_visual_scene")->SetAttribute("url", std::string("#") + sceneId);
}

std::string ColladaDoc::newId(const std::string& wanted)
{
    const std::string base = colladaName(wanted);
    std::string id = base;
    // The suffix is always added to the base and never to an earlier attempt. If "Cam" and "Cam-2"
    // are both taken, the loop tries "Cam-2" and then settles on "Cam-3".
    for (unsigned long suffix = 2; !usedIds.insert(id).second; ++suffix)
        id = base + "-" + std::to_string(suffix);
    return id;
}

TiXmlElement* ColladaDoc::createNode(const std::string& name, const Ogre::Vector3& position,
                                     const Ogre::Quaternion& orientation)
{
    // The element is not linked anywhere yet. Linking it with LinkEndChild hands its ownership to
    // the parent.
    TiXmlElement* node = new TiXmlElement("node");
    node->SetAttribute("id", newId(name));
    node->SetAttribute("type", "NODE");
    appendTextElement(node, "translate", realsText({position.x, position.y, position.z}));
    Ogre::Degree angle;
    Ogre::Vector3 axis;
    orientation.ToAngleAxis(angle, axis);
    // The axis comes first and the angle second, in degrees, which is the order COLLADA's rotate
    // element reads.
    appendTextElement(node, "rotate", realsText({axis.x, axis.y, axis.z, angle.valueDegrees()}));
    return node;
}

TiXmlElement* ColladaDoc::createNode(const Ogre::Node* node)
{
    // getPosition and getOrientation are relative to the node's parent. The node's scale is not
    // written.
    return createNode(node->getName(), node->getPosition(), node->getOrientation());
}

// The camera and the light keep a position and orientation of their own (the
// camera's relative to its node), which the engine marks as its old interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void ColladaDoc::addCamera(Ogre::Camera* camera, Ogre::SceneNode* cameraNode)
{
    const std::string& name = camera->getName();
    const std::string cameraId = newId(name + "-obj");
    TiXmlElement* element = appendChildElement(cameraLibrary, "camera");
    element->SetAttribute("id", cameraId);
    element->SetAttribute("name", colladaName(name));
    TiXmlElement* perspective =
        appendChildElement(appendChildElement(appendChildElement(element, "optics"), "technique_common"), "perspective");
    appendTextElement(perspective, "yfov", realText(camera->getFOVy().valueDegrees()));
    appendTextElement(perspective, "aspect_ratio", realText(camera->getAspectRatio()));
    appendTextElement(perspective, "znear", realText(camera->getNearClipDistance()));
    const Ogre::Real farDistance = camera->getFarClipDistance();
    // A far clip distance of 0 means infinite here, which COLLADA cannot express, so it is written
    // as a finite distance.
    appendTextElement(perspective, "zfar", realText(farDistance > 0 ? farDistance : infiniteFarDistance));

    TiXmlElement* node = createNode(cameraNode);
    // This second node is nested inside the scene node's element. The camera's own pose is
    // therefore applied inside its node's pose, and instance_camera sits on the inner node.
    TiXmlElement* cameraPlace = createNode(name + "Node2", camera->getPosition(), camera->getOrientation());
    appendChildElement(cameraPlace, "instance_camera")->SetAttribute("url", "#" + cameraId);
    node->LinkEndChild(cameraPlace);
    visualScene->LinkEndChild(node);
}

void ColladaDoc::addLight(Ogre::Light* light)
{
    const std::string& name = light->getName();
    const std::string lightId = newId(name + "-obj");
    TiXmlElement* element = appendChildElement(lightLibrary, "light");
    element->SetAttribute("id", lightId);
    element->SetAttribute("name", colladaName(name));
    const Ogre::ColourValue& colour = light->getDiffuseColour();
    appendTextElement(appendChildElement(appendChildElement(element, "technique_common"), "point"), "color",
                      realsText({colour.r, colour.g, colour.b}));

    // A point light has no direction, so the node carries no rotation.
    TiXmlElement* node = createNode(name + "-obj-node", light->getPosition(), Ogre::Quaternion::IDENTITY);
    appendChildElement(node, "instance_light")->SetAttribute("url", "#" + lightId);
    visualScene->LinkEndChild(node);
}
#pragma GCC diagnostic pop
