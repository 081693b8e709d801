/*
 * The one instance is registered in a static pointer only at the end of construction, so a
 * constructor that throws leaves none registered. The categories map names to lists of engine
 * materials, which are looked up by name.
 */
#include "roadnet/scene/MaterialSet.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

MaterialSet* MaterialSet::instance = nullptr;

MaterialSet::MaterialSet()
{
    if (instance)
        OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "MaterialSet already exists",
                    "MaterialSet::MaterialSet");

    // Indexing the map creates each category empty. walls stays valid because std::map entries
    // never move when later categories are inserted.
    for (const char* category : {"road", "junction", "pavement", "wall", "roof"})
        categories[category];
    walls = &categories["wall"];

    addMaterial("pavement", "tz/Paving");
    addMaterial("wall", "tz/Building1WRelief");
    addMaterial("wall", "tz/Building2WRelief");
    addMaterial("wall", "tz/Building3WRelief");
    addMaterial("wall", "tz/Building4WRelief");
    addMaterial("wall", "tz/Building5WNormalMap");
    addMaterial("junction", "tz/RoadJunction");
    addMaterial("road", "tz/Road");

    instance = this;
}

MaterialSet::~MaterialSet()
{
    if (instance == this)
        instance = nullptr;
}

MaterialSet* MaterialSet::getSingletonPtr()
{
    return instance;
}

void MaterialSet::addMaterial(const std::string& category, const std::string& materialName)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(materialName);
    // A missing material is only logged, and its null pointer is still appended, so code that
    // reads a category must allow for null entries.
    if (!material)
        Ogre::LogManager::getSingleton().logMessage(
            "MaterialSet: no material named " + materialName + " for the category " + category);
    categories[category].push_back(material.get());
}

MaterialSet::MaterialList& MaterialSet::getCategory(const std::string& category)
{
    return categories[category];
}

bool MaterialSet::getTextureScale(const Ogre::Material* material, Ogre::Real& u, Ogre::Real& v)
{
    if (!material || material->getTechniques().empty())
        return false;
    const std::string& name = material->getName();
    if (name.find("Normal") == std::string::npos && name.find("Relief") == std::string::npos)
        return false;

    const Ogre::Technique::Passes& passes = material->getTechniques().front()->getPasses();
    // The passes are searched from the last one, so a later pass's DiffuseMap unit is used before
    // an earlier one's.
    for (auto pass = passes.rbegin(); pass != passes.rend(); ++pass)
    {
        const Ogre::TextureUnitState* unit = (*pass)->getTextureUnitState("DiffuseMap");
        if (unit)
        {
            u = unit->getTextureUScale();
            v = unit->getTextureVScale();
            return true;
        }
    }
    return false;
}
