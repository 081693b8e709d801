/*
 * Builds the terrain's property tree, turns its values into the key=value configuration text of
 * the terrain scene manager, and passes that text to the manager as world geometry. Every failure
 * on the way reaches the user through showTerrainError. The heightmap image and page extents are
 * kept as pointers into the tree, so the terrain reads them without a search. toXML and fromXML
 * write and read the same tree.
 */
#include "world/Terrain.h"

#include "world/DisplayText.h"
#include "world/properties/PropertyEnum.h"
#include "world/properties/PropertyImage.h"
#include "world/properties/PropertyReal.h"
#include "world/properties/PropertyUShort.h"
#include "world/properties/RangeMessage.h"
#include "world/properties/Validators.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <tinyxml.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <limits>
#include <typeinfo>

std::function<void(const std::string& text, const wxString& caption)> showTerrainError = showTerrainErrorBox;

void showTerrainErrorBox(const std::string& text, const wxString& caption)
{
    wxMessageBox(displayText(text), caption, wxOK | wxICON_EXCLAMATION);
}

namespace
{

// One line of the configuration, for example "TileSize=65\n" for the default tile size.
std::string configurationLine(const Property& property)
{
    return property.getName() + "=" + property.toString() + "\n";
}

}

// The properties are made in the body, after every validator member has been constructed, so each
// property can take its validator.
Terrain::Terrain()
    : root("Default"),
      textureValidator("The texture image width and height must be a power of 2!"),
      heightmapValidator(""),
      extentValidator(minExtent, maxExtent),
      heightValidator(minHeight, maxHeight),
      finiteValidator(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), finiteNumberMessage())
{
    heightmapImage = new PropertyImage("Heightmap.image", "terrain1.png", heightmapValidator);
    auto* heightmap = new PropertyList("Heightmap");
    heightmap->addProperty(heightmapImage);
    heightmap->addProperty(new PropertyUShort("TileSize", 65, tileSizeValidator));
    heightmap->addProperty(new PropertyUShort("MaxPixelError", 3, ushortRangeValidator));
    root.addProperty(heightmap);

    auto* texture = new PropertyList("Texture");
    texture->addProperty(new PropertyImage("WorldTexture", "terrain_texture1.jpg", textureValidator));
    texture->addProperty(new PropertyImage("DetailTexture", "terrain_detail.jpg", textureValidator));
    texture->addProperty(new PropertyUShort("DetailTile", 3, ushortRangeValidator));
    root.addProperty(texture);

    // Kept for getPageWorldX and getPageWorldZ, which the view uses to start the camera at the
    // centre of the page.
    pageWorldX = new PropertyReal("PageWorldX", 8000.0f, extentValidator);
    pageWorldZ = new PropertyReal("PageWorldZ", 8000.0f, extentValidator);
    auto* scale = new PropertyList("Scale");
    scale->addProperty(pageWorldX);
    scale->addProperty(pageWorldZ);
    scale->addProperty(new PropertyReal("MaxHeight", 1200.0f, heightValidator));
    root.addProperty(scale);

    auto* rendering = new PropertyList("Rendering");
    // Index 1 of the choices makes "yes" the default.
    rendering->addProperty(new PropertyEnum("VertexProgramMorph", {"no", "yes"}, 1, nullValidator));
    rendering->addProperty(new PropertyReal("LODMorphStart", 0.2f, finiteValidator));
    rendering->addProperty(new PropertyUShort("MaxMipMapLevel", 5, nullValidator));
    root.addProperty(rendering);
}

void Terrain::create(Ogre::SceneManager* sceneManager)
{
    std::string text;
    // On failure nothing reaches the scene manager; the message is chosen afterwards from a second
    // reading of the header.
    if (!buildConfiguration(text))
    {
        showTerrainError(heightmapLoadMessage(), _("Heightmap image load error"));
        return;
    }
    // The full configuration is logged before the build, so a failing value can be found in the
    // log.
    Ogre::LogManager::getSingleton().logMessage(text, Ogre::LML_NORMAL);

    // The terminating zero is part of the stream.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(&text[0], text.size() + 1, false));
    // Only engine exceptions are caught and shown; any other exception leaves create.
    try
    {
        sceneManager->setWorldGeometry(stream, Ogre::BLANKSTRING);
    }
    catch (const Ogre::Exception& e)
    {
        showTerrainError(e.getDescription(), _("Terrain load error!"));
    }
}

bool Terrain::buildConfiguration(std::string& text) const
{
    // The page size comes from the image's header; the terrain decodes the
    // image itself.
    unsigned width = 0, height = 0;
    std::string reason;
    // Any outcome but Read fails here, whether the header is unreadable or the image is too large;
    // width and height are then unused.
    if (readHeightmapSize(heightmapImage->getValue(), width, height, reason) != ImageSizeCheck::Read)
        return false;

    std::string configuration = "PageSource=Heightmap\n";
    // Groups are not written themselves, only their members.
    for (const Property* child : root.getProperties())
    {
        // typeid compares exact types, so only a plain PropertyList is expanded, and only one
        // level deep; its members are written as lines whatever their type.
        if (typeid(*child) != typeid(PropertyList))
        {
            configuration += configurationLine(*child);
            continue;
        }
        for (const Property* member : static_cast<const PropertyList*>(child)->getProperties())
            configuration += configurationLine(*member);
    }
    // The smaller side decides: a 513 by 257 image gives PageSize=257.
    const auto pageSize = std::min(height, width);
    text = configuration + "PageSize=" + std::to_string(pageSize) + "\n";
    return true;
}

std::string Terrain::heightmapLoadMessage() const
{
    unsigned width = 0, height = 0;
    std::string reason;
    // Only TooLarge uses the reason from readHeightmapSize; every other outcome, Read included,
    // gets the text about a file that cannot be loaded.
    if (readHeightmapSize(heightmapImage->getValue(), width, height, reason) == ImageSizeCheck::TooLarge)
        return reason + "\n\nPlease choose a smaller image in the Terrain Property Inspector.";
    return "Could not load the image: '" + heightmapImage->getValue()
        + "', specified by the 'Heightmap.image' property of the terrain."
        + "\n\nIf this file has been moved please correct the path in the Terrain Property Inspector.";
}

float Terrain::getPageWorldX() const
{
    return pageWorldX->getValue();
}

float Terrain::getPageWorldZ() const
{
    return pageWorldZ->getValue();
}

TiXmlElement* Terrain::toXML(const std::string& documentPath)
{
    // The root list adds no element of its own: each of its entries writes itself as one child.
    auto* terrain = new TiXmlElement("terrain");
    for (Property* group : root.getProperties())
        terrain->LinkEndChild(group->toXML(documentPath));
    return terrain;
}

bool Terrain::fromXML(const TiXmlHandle& terrain, const std::string& documentPath)
{
    // The root list is read from the same element that toXML fills with its groups.
    return root.fromXML(terrain, documentPath);
}
