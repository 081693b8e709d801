// The materials of the exported meshes: a material, an effect and an image
// of its diffuse texture per engine material.

#include "document/ColladaDoc.h"

#include "document/ColladaText.h"
#include "document/XmlElements.h"

#include <OgreLogManager.h>
#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <algorithm>
#include <cmath>

namespace
{
/// The texture unit that holds a material's diffuse texture.
const char* const diffuseUnitName = "DiffuseMap";
/// The texture coordinate channel an effect's diffuse texture reads; the
/// instances of geometries bind it to their texture coordinates.
const char* const diffuseTextureChannel = "CHANNEL0";

/// The diffuse texture of a technique, with the pass that draws it.
struct DiffuseTexture
{
    const Ogre::Pass* pass;
    std::string name;
    Ogre::Real uScale = 1;
    Ogre::Real vScale = 1;
};

void logMessage(const std::string& message)
{
    Ogre::LogManager::getSingleton().logMessage(message);
}

std::string replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

/// The technique to export: the engine's best for the first level of detail,
/// else the first one (a material not yet compiled has no best technique).
const Ogre::Technique* exportedTechnique(Ogre::Material& material)
{
    const Ogre::Technique* technique = material.getBestTechnique(0);
    if (!technique && !material.getTechniques().empty())
        technique = material.getTechniques().front();
    return technique;
}

/// The texture of the last pass that has a named "DiffuseMap" unit, with its
/// scales when keepScales; without one, no name and the first pass.
/// technique must have a pass.
DiffuseTexture findDiffuseTexture(const Ogre::Technique& technique, bool keepScales)
{
    const Ogre::Technique::Passes& passes = technique.getPasses();
    for (size_t i = passes.size(); i-- > 0;)
    {
        const Ogre::TextureUnitState* unit = passes[i]->getTextureUnitState(diffuseUnitName);
        if (!unit || unit->getTextureName().empty())
            continue;
        DiffuseTexture found{passes[i], unit->getTextureName()};
        if (keepScales)
        {
            found.uScale = unit->getTextureUScale();
            found.vScale = unit->getTextureVScale();
        }
        return found;
    }
    return DiffuseTexture{passes.front(), ""};
}

/// How often a texture of the given scale repeats over one unit of texture
/// coordinates; 1 for a scale that gives no finite, non-zero count.
Ogre::Real repeatOf(Ogre::Real scale)
{
    if (!std::isfinite(scale) || scale == 0)
        return 1;
    const Ogre::Real repeat = 1 / scale;
    return std::isfinite(repeat) && repeat != 0 ? repeat : 1;
}

/// Declares, in an effect's profile, the surface made of the image imageId
/// and the sampler that reads it; returns the sampler's sid, which the
/// effect's texture names (COLLADA 1.4.1 textures name a sampler, never an
/// image).
std::string declareSampler(TiXmlElement* profile, const std::string& imageId)
{
    const std::string surfaceSid = imageId + "-surface";
    const std::string samplerSid = imageId + "-sampler";
    TiXmlElement* surfaceParam = appendChildElement(profile, "newparam");
    surfaceParam->SetAttribute("sid", surfaceSid);
    TiXmlElement* surface = appendChildElement(surfaceParam, "surface");
    surface->SetAttribute("type", "2D");
    appendTextElement(surface, "init_from", imageId);
    TiXmlElement* samplerParam = appendChildElement(profile, "newparam");
    samplerParam->SetAttribute("sid", samplerSid);
    appendTextElement(appendChildElement(samplerParam, "sampler2D"), "source", surfaceSid);
    return samplerSid;
}

/// The diffuse parameter that draws through the sampler samplerSid, repeated
/// as the scales say.
TiXmlElement* createTextureDiffuse(const std::string& samplerSid, Ogre::Real uScale, Ogre::Real vScale)
{
    TiXmlElement* diffuse = new TiXmlElement("diffuse");
    TiXmlElement* texture = appendChildElement(diffuse, "texture");
    texture->SetAttribute("texture", samplerSid);
    texture->SetAttribute("texcoord", diffuseTextureChannel);
    TiXmlElement* extra = appendChildElement(texture, "extra");
    TiXmlElement* maya = appendChildElement(extra, "technique");
    maya->SetAttribute("profile", "MAYA");
    const std::pair<const char*, std::string> mayaValues[] = {
        {"mirrorU", "0"}, {"mirrorV", "0"}, {"wrapU", "1"}, {"wrapV", "1"},
        {"repeatU", realText(repeatOf(uScale))}, {"repeatV", realText(repeatOf(vScale))},
        {"offsetU", "0"}, {"offsetV", "0"}, {"rotateUV", "0"}};
    for (const auto& value : mayaValues)
        appendTextElement(maya, value.first, value.second);
    TiXmlElement* max = appendChildElement(extra, "technique");
    max->SetAttribute("profile", "MAX3D");
    appendTextElement(max, "amount", "1");
    return diffuse;
}
} // namespace

std::string ColladaDoc::materialSymbol(const std::string& engineName)
{
    if (engineName.empty())
        return "";
    const auto known = exportedMaterials.find(engineName);
    if (known != exportedMaterials.end())
        return known->second;

    const std::string materialId = newId(replaced(engineName, '/', '_') + "-material");
    exportedMaterials.emplace(engineName, materialId);
    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(engineName);
    if (material)
        addMaterial(*material, materialId);
    else
        logMessage("ColladaDoc: the engine knows no material " + engineName + ": triangles name "
                   + materialId + ", which is not written");
    return materialId;
}

void ColladaDoc::addMaterial(Ogre::Material& material, const std::string& materialId)
{
    const std::string name = replaced(material.getName(), '/', '_');
    const Ogre::Technique* technique = exportedTechnique(material);
    if (!technique || technique->getPasses().empty())
    {
        logMessage("ColladaDoc: material " + material.getName() + " has no pass: only its name is written");
        return;
    }
    // Normal and relief mapped walls already count their repeats in their
    // texture coordinates.
    const bool keepScales = name.find("Normal") == std::string::npos && name.find("Relief") == std::string::npos;
    DiffuseTexture diffuse = findDiffuseTexture(*technique, keepScales);
    if (!diffuse.name.empty() && !isPlainFileName(diffuse.name))
    {
        logMessage("ColladaDoc: texture " + diffuse.name + " of material " + material.getName()
                   + " is not a plain file name: the material is written without it");
        diffuse.name.clear();
    }
    const std::string imageId = diffuse.name.empty() ? std::string() : imageFor(diffuse.name);
    const std::string effectId = createEffect(name, *diffuse.pass, imageId, diffuse.uScale, diffuse.vScale);

    TiXmlElement* element = appendChildElement(materialLibrary, "material");
    element->SetAttribute("id", materialId);
    element->SetAttribute("name", materialId);
    appendChildElement(element, "instance_effect")->SetAttribute("url", "#" + effectId);
    writtenMaterials.emplace(materialId, imageId.empty() ? "" : diffuseTextureChannel);
}

std::string ColladaDoc::imageFor(const std::string& textureName)
{
    const auto known = textureNames.find(textureName);
    if (known != textureNames.end())
        return known->second;
    const std::string name = replaced(textureName, '.', '_');
    const std::string imageId = newId(name + "-img");
    TiXmlElement* image = appendChildElement(imageLibrary, "image");
    image->SetAttribute("id", imageId);
    image->SetAttribute("name", colladaName(name));
    appendTextElement(image, "init_from", "./" + uriSegment(textureFolder) + "/" + uriSegment(textureName));
    textureNames.emplace(textureName, imageId);
    return imageId;
}

std::string ColladaDoc::createEffect(const std::string& name, const Ogre::Pass& pass, const std::string& imageId,
                                     Ogre::Real uScale, Ogre::Real vScale)
{
    const std::string effectId = newId(name + "-effect");
    TiXmlElement* effect = appendChildElement(effectLibrary, "effect");
    effect->SetAttribute("id", effectId);
    effect->SetAttribute("name", effectId);
    TiXmlElement* profile = appendChildElement(effect, "profile_COMMON");
    const std::string samplerSid = imageId.empty() ? std::string() : declareSampler(profile, imageId);
    TiXmlElement* technique = appendChildElement(profile, "technique");
    technique->SetAttribute("sid", "standard");
    TiXmlElement* phong = appendChildElement(technique, "phong");
    phong->LinkEndChild(createColourParam("emission", pass.getSelfIllumination()));
    phong->LinkEndChild(createColourParam("ambient", pass.getAmbient()));
    phong->LinkEndChild(imageId.empty() ? createColourParam("diffuse", pass.getDiffuse())
                                        : createTextureDiffuse(samplerSid, uScale, vScale));
    phong->LinkEndChild(createColourParam("specular", pass.getSpecular()));
    phong->LinkEndChild(createFloatParam("shininess", pass.getShininess()));
    phong->LinkEndChild(createColourParam("reflective", Ogre::ColourValue::Black));
    phong->LinkEndChild(createFloatParam("reflectivity", 0));
    return effectId;
}

TiXmlElement* ColladaDoc::createColourParam(const char* name, const Ogre::ColourValue& colour)
{
    TiXmlElement* param = new TiXmlElement(name);
    appendTextElement(param, "color", realsText({colour.r, colour.g, colour.b, colour.a}));
    return param;
}

TiXmlElement* ColladaDoc::createFloatParam(const char* name, Ogre::Real value)
{
    TiXmlElement* param = new TiXmlElement(name);
    appendTextElement(param, "float", realText(value));
    return param;
}
