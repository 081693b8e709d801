// The junction corners of every road at a junction, and the junction surface
// that fills the space between the road ends.
#include "world/WorldNode.h"

#include "roadnet/scene/CustomGroup.h"
#include "roadnet/graph/JunctionCorners.h"
#include "roadnet/scene/MeshBuilder.h"
#include "world/MovableText.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

void WorldNode::build()
{
    destroyJunctionMesh();
    label->setVisible(false);
    marker->setVisible(degree > 1 && selected);
    // A junction left without roads keeps the corners of its last build.
    if (degree == 0)
        return;
    const JunctionCorners junction(*graph, vertex, getPosition3D(), degree);
    corners.clear();
    for (const JunctionCorners::Arm& arm : junction.getArms())
        corners[arm.edge] = junction.cornersOf(arm);
    if (junction.getRule() == JunctionCorners::Rule::WALK)
        buildJunctionSurface(junction);
}

void WorldNode::buildJunctionSurface(const JunctionCorners& junction)
{
    junctionVertices.clear();
    junctionIndices.clear();
    // In the junction's own coordinates: its scene node stands at its position.
    junction.appendFan(Ogre::Vector3::ZERO, junctionVertices, junctionIndices);

    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("tz/RoadJunction");
    MeshBuilder builder(meshName(), customGroup, this);
    builder.addGeometry(material.get(), &junctionVertices, &junctionIndices);
    builder.build();
    junctionVertices.clear();
    junctionIndices.clear();
    junctionEntity = sceneNode->getCreator()->createEntity(entityName(), meshName(), customGroup);
    sceneNode->attachObject(junctionEntity);
}
