#pragma once

#include <OgrePrerequisites.h>

/// What the terrain scene manager takes from its configuration text: lines of
/// name=value ("PageSource=Heightmap", "Heightmap.image=...", ...), ended by
/// the text's end or a zero character.
struct TerrainPageSettings
{
    Ogre::String heightmapImage;
    /// Vertices along a side of one tile (2^n+1).
    unsigned tileSize = 0;
    /// Texture stretched once over the whole page; empty for none.
    Ogre::String worldTexture;
    /// Texture repeated detailTile times over the page; empty for none.
    Ogre::String detailTexture;
    unsigned detailTile = 1;
    Ogre::Real pageWorldX = 0;
    Ogre::Real pageWorldZ = 0;
    Ogre::Real maxHeight = 0;

    /// Reads the configuration text. Raises an Ogre::Exception naming the
    /// fault for a line without "=", a missing or unknown page source, a
    /// missing option the page needs, a value that is not a number or out of
    /// range. Level-of-detail options (MaxPixelError, VertexProgramMorph,
    /// LODMorphStart, MaxMipMapLevel) and PageSize are accepted and not used;
    /// unknown names are logged and skipped.
    static TerrainPageSettings parse(const Ogre::String& text);

    /// Whether n is 2^k + 1 for some k >= 0: the sides a page and its tiles may have.
    static bool isPowerOfTwoPlusOne(unsigned n);
};
