#include "world/terrain/TerrainTextureLoader.h"

#include "world/properties/Validators.h"

#include <OgreImage.h>
#include <OgreTexture.h>

TerrainTextureLoader& TerrainTextureLoader::instance()
{
    static TerrainTextureLoader loader;
    return loader;
}

void TerrainTextureLoader::loadResource(Ogre::Resource* resource)
{
    Ogre::Image image;
    decodeWorldImage(image, resource->getName(), MAX_TEXTURE_SIDE);
    // Within the texture's own loading: loadImage would find it loading
    // already and do nothing.
    static_cast<Ogre::Texture*>(resource)->_loadImages({&image});
}
