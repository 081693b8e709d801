#pragma once

#include "world/properties/PropertyList.h"
#include "world/properties/ValidatorHeightmap.h"
#include "world/properties/ValidatorRealRange.h"
#include "world/properties/ValidatorTexture.h"
#include "world/properties/ValidatorTileSize.h"

#include <wx/string.h>

#include <functional>
#include <string>

class PropertyImage;
class PropertyReal;
class TiXmlElement;
class TiXmlHandle;

namespace Ogre
{
class SceneManager;
}

/// How the terrain tells the user that it cannot be built: the text and the
/// caption ("Heightmap image load error", "Terrain load error!"). By default
/// showTerrainErrorBox; a test puts a stand-in here to record the text, and
/// restores the default afterwards. Never empty.
extern std::function<void(const std::string& text, const wxString& caption)> showTerrainError;

/// The default of showTerrainError: the toolkit's message box with an OK
/// button and the exclamation icon.
void showTerrainErrorBox(const std::string& text, const wxString& caption);

/// The terrain's parameters as a tree of typed properties, and the terrain
/// scene manager's world geometry built from them.
class Terrain
{
public:
    /// The tree with its default values: the groups "Heightmap", "Texture",
    /// "Scale" and "Rendering". "TileSize" checks with the tile-size
    /// validator, the other 16-bit numbers but "MaxMipMapLevel" with the
    /// 16-bit range. "PageWorldX" and "PageWorldZ" accept extents from
    /// minExtent to maxExtent, "MaxHeight" heights from minHeight to
    /// maxHeight: the terrain build refuses an extent of 0 or less and a
    /// negative height; the bounds lie beyond any real terrain page.
    /// "LODMorphStart" accepts any finite real.
    Terrain();

    static constexpr float minExtent = 1.0f;
    static constexpr float maxExtent = 1e6f;
    static constexpr float minHeight = 1.0f;
    static constexpr float maxHeight = 1e5f;

    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    /// The root list of the tree, named "Default".
    PropertyList& getRoot() { return root; }
    const PropertyList& getRoot() const { return root; }

    /// Builds the scene manager's world geometry from the current values.
    /// Failures are shown to the user through showTerrainError.
    void create(Ogre::SceneManager* sceneManager);

    /// The configuration text for the terrain scene manager: a line
    /// "PageSource=Heightmap", one name=value line per property in tree
    /// order and "PageSize=" with the heightmap's smaller side, read from the
    /// image's header. False, with `text` untouched, when the heightmap's
    /// header cannot be read or the image is larger than the terrain takes
    /// (readHeightmapSize).
    bool buildConfiguration(std::string& text) const;
    /// What the user is told when buildConfiguration fails: that the image
    /// is too large, or that it cannot be loaded.
    std::string heightmapLoadMessage() const;

    /// The page's extent along world x and z.
    float getPageWorldX() const;
    float getPageWorldZ() const;

    /// A new element "terrain" holding one element per group; the caller
    /// owns it. Image paths inside the document's folder are written
    /// relative to it.
    TiXmlElement* toXML(const std::string& documentPath);
    /// Reads the groups of a "terrain" element; properties the element
    /// lacks keep their values. Nothing is validated. Always true.
    bool fromXML(const TiXmlHandle& terrain, const std::string& documentPath);

private:
    PropertyList root;
    ValidatorTexture textureValidator;
    ValidatorHeightmap heightmapValidator;
    ValidatorTileSize tileSizeValidator;
    ValidatorRealRange extentValidator;
    ValidatorRealRange heightValidator;
    ValidatorRealRange finiteValidator;
    // Properties of the tree the terrain reads itself; owned by the tree.
    PropertyImage* heightmapImage;
    PropertyReal* pageWorldX;
    PropertyReal* pageWorldZ;
};
