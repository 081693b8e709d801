#pragma once

#include <OgreResource.h>

/// Loads the terrain's textures for the engine's texture manager, which
/// would otherwise decode a texture named in a resource group with its own
/// image codec, and could not find one named by its path at all: each is
/// decoded here (decodeWorldImage). The manager calls it when a texture is
/// first needed, and whenever it must load the texture again. One loader
/// serves every terrain texture, for the life of the program.
class TerrainTextureLoader : public Ogre::ManualResourceLoader
{
public:
    static TerrainTextureLoader& instance();

    /// Decodes the texture's image, named by the texture's name, and loads
    /// the texture from it. Throws Ogre::Exception when it cannot be
    /// decoded.
    void loadResource(Ogre::Resource* resource) override;

private:
    TerrainTextureLoader() = default;
};
