#pragma once

#include "world/terrain/HeightGrid.h"
#include "world/terrain/TerrainPageSettings.h"

#include <OgreManualObject.h>
#include <OgreMaterial.h>

#include <memory>
#include <string>
#include <vector>

/// One page of terrain in a scene: the height grid read from the heightmap
/// image, its material and its tiles, attached to the scene's root node while
/// the page lives.
///
/// Orientation: image column c lies at x = c * PageWorldX / (width - 1) and
/// image row r (row 0 is the image's top row) at z = r * PageWorldZ / (height - 1);
/// the world texture is laid the same way, its top-left corner at the origin.
/// Grey 0 is height 0 and grey 255 is MaxHeight; colour heightmaps are read by
/// their red channel. The material is unlit: the world texture carries the
/// shading, modulated by the detail texture.
class TerrainPage
{
public:
    /// The bytes of settings' heightmap file, read from the world resource
    /// group. Raises an Ogre::Exception naming the fault when it cannot be
    /// read.
    static std::string readHeightmap(const TerrainPageSettings& settings);

    /// Builds the page over the heightmap whose file holds heightmapFile
    /// (read from settings' heightmap), named after pageName, its tiles
    /// attached to the scene's root node. Raises an Ogre::Exception naming
    /// the fault when the image cannot be decoded or its sides are not
    /// 2^n+1; the scene is then untouched.
    TerrainPage(Ogre::SceneManager& scene, const TerrainPageSettings& settings, std::string heightmapFile,
                const Ogre::String& pageName);
    ~TerrainPage();

    TerrainPage(const TerrainPage&) = delete;
    TerrainPage& operator=(const TerrainPage&) = delete;

    const HeightGrid& getHeightGrid() const { return grid; }
    /// The bytes of the heightmap file the page was built from.
    const std::string& getHeightmapFile() const { return heightmapFile; }
    /// Takes the tiles out of the scene, or puts them back into it at its
    /// root node; the page keeps them either way.
    void detachTiles();
    void attachTiles();
    const Ogre::MaterialPtr& getMaterial() const { return material; }
    /// The tiles, row by row from z = 0, each from x = 0 to PageWorldX.
    const std::vector<std::unique_ptr<Ogre::ManualObject>>& getTiles() const { return tiles; }

private:
    void createMaterial(const TerrainPageSettings& settings, const Ogre::String& pageName);
    void createTiles(const TerrainPageSettings& settings, const Ogre::String& pageName);
    std::unique_ptr<Ogre::ManualObject> createTile(int firstColumn, int firstRow, int side, unsigned detailTile,
                                                   const Ogre::String& tileName) const;

    Ogre::SceneManager& scene;
    std::string heightmapFile;
    HeightGrid grid;
    Ogre::MaterialPtr material;
    std::vector<std::unique_ptr<Ogre::ManualObject>> tiles;
};
