#include "world/terrain/TerrainPage.h"

#include "world/properties/Validators.h"
#include "world/terrain/TerrainTextureLoader.h"

#include <OgreException.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreLogManager.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <algorithm>
#include <array>
#include <utility>

namespace {

const char* const source = "TerrainSceneManager::setWorldGeometry";

const Ogre::String& worldGroup()
{
    return Ogre::ResourceGroupManager::getSingleton().getWorldResourceGroupName();
}

/// Raises the heightmap fault named after the image for an engine error e.
[[noreturn]] void heightmapFault(const Ogre::String& name, const Ogre::Exception& e)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND,
                "Could not load the heightmap image '" + name + "': " + e.getDescription(), source);
}

/// Decodes the heightmap file's bytes read from the image called name,
/// refusing one larger than the terrain takes or whose sides are not 2^n+1.
Ogre::Image decodeHeightmap(const Ogre::String& name, const std::string& file)
{
    unsigned width = 0, height = 0;
    std::string reason;
    if (readHeightmapSize(name, width, height, reason) == ImageSizeCheck::TooLarge)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, reason, source);
    Ogre::Image image;
    try {
        decodeImageBytes(image, file, MAX_HEIGHTMAP_SIDE);
    } catch (const Ogre::Exception& e) {
        heightmapFault(name, e);
    }
    width = image.getWidth();
    height = image.getHeight();
    if (!TerrainPageSettings::isPowerOfTwoPlusOne(width) || !TerrainPageSettings::isPowerOfTwoPlusOne(height))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "The heightmap image '" + name + "' is " + std::to_string(width) + " x "
                        + std::to_string(height) + " pixels; each side must be 2^n+1 pixels (65, 129, 257, ...)",
                    source);
    return image;
}

/// Whether the texture called name can go on the page. Its header must tell
/// a size the terrain takes (readTextureSize), so that an image too large is
/// never decoded; then it must decode. The texture manager is given the
/// texture with our loader (TerrainTextureLoader), which decodes it again
/// when the view first draws it. A texture that cannot be used is logged,
/// and the page goes on without it.
bool useTexture(const Ogre::String& name)
{
    unsigned width = 0, height = 0;
    std::string reason;
    if (readTextureSize(name, width, height, reason) != ImageSizeCheck::Read) {
        Ogre::LogManager::getSingleton().logError("Terrain: the page goes on without the texture '" + name
                                                  + "': " + reason);
        return false;
    }
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    if (textures.resourceExists(name, worldGroup()))
        return true;
    try {
        Ogre::Image image;
        decodeWorldImage(image, name, MAX_TEXTURE_SIDE);
        textures.create(name, worldGroup(), true, &TerrainTextureLoader::instance());
        return true;
    } catch (const Ogre::Exception& e) {
        Ogre::LogManager::getSingleton().logError("Terrain: the texture '" + name
                                                  + "' cannot be loaded: " + e.getDescription());
        return false;
    }
}

/// The page's grid: each grid point's height is its pixel's red channel
/// times MaxHeight.
HeightGrid heightGrid(const Ogre::Image& heightmap, const TerrainPageSettings& settings)
{
    const unsigned width = heightmap.getWidth();
    const unsigned height = heightmap.getHeight();
    std::vector<float> heights;
    heights.reserve(size_t(width) * height);
    if (Ogre::PixelUtil::getNumElemBytes(heightmap.getFormat()) != 1) {
        for (unsigned row = 0; row < height; ++row)
            for (unsigned column = 0; column < width; ++column)
                heights.push_back(heightmap.getColourAt(column, row, 0).r * settings.maxHeight);
    } else {
        // A pixel of one byte has one of 256 heights: each is worked out
        // once, from the first pixel that holds it, as that pixel's own would be.
        std::array<float, 256> byteHeight;
        std::array<bool, 256> known{};
        for (unsigned row = 0; row < height; ++row) {
            const Ogre::uchar* pixels = heightmap.getData(0, row);
            for (unsigned column = 0; column < width; ++column) {
                const Ogre::uchar byte = pixels[column];
                if (!known[byte]) {
                    byteHeight[byte] = heightmap.getColourAt(column, row, 0).r * settings.maxHeight;
                    known[byte] = true;
                }
                heights.push_back(byteHeight[byte]);
            }
        }
    }
    return HeightGrid(int(width), int(height), std::move(heights), settings.pageWorldX, settings.pageWorldZ);
}

} // namespace

TerrainPage::TerrainPage(Ogre::SceneManager& scene, const TerrainPageSettings& settings,
                         std::string heightmapFile, const Ogre::String& pageName)
    : scene(scene),
      heightmapFile(std::move(heightmapFile)),
      grid(heightGrid(decodeHeightmap(settings.heightmapImage, this->heightmapFile), settings))
{
    createMaterial(settings, pageName);
    createTiles(settings, pageName);
    attachTiles();
}

TerrainPage::~TerrainPage()
{
    detachTiles();
    tiles.clear();
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->remove(material);
}

std::string TerrainPage::readHeightmap(const TerrainPageSettings& settings)
{
    try {
        return readWorldImage(settings.heightmapImage);
    } catch (const Ogre::Exception& e) {
        heightmapFault(settings.heightmapImage, e);
    }
}

void TerrainPage::detachTiles()
{
    for (const auto& tile : tiles)
        tile->detachFromParent();
}

void TerrainPage::attachTiles()
{
    Ogre::SceneNode* root = scene.getRootSceneNode();
    for (const auto& tile : tiles)
        if (!tile->isAttached())
            root->attachObject(tile.get());
}

void TerrainPage::createMaterial(const TerrainPageSettings& settings, const Ogre::String& pageName)
{
    material = Ogre::MaterialManager::getSingleton().create(pageName + "/Material", worldGroup());
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    if (!settings.worldTexture.empty() && useTexture(settings.worldTexture))
        pass->createTextureUnitState(settings.worldTexture, 0)->setTextureAddressingMode(Ogre::TAM_CLAMP);
    if (!settings.detailTexture.empty() && useTexture(settings.detailTexture))
        pass->createTextureUnitState(settings.detailTexture, 1)->setColourOperation(Ogre::LBO_MODULATE);
}

void TerrainPage::createTiles(const TerrainPageSettings& settings, const Ogre::String& pageName)
{
    // Page sides and tile sides are all 2^n+1, so the smallest divides the others.
    const int side = std::min({int(settings.tileSize), grid.getColumns(), grid.getRows()});
    for (int row = 0; row + 1 < grid.getRows(); row += side - 1) {
        for (int column = 0; column + 1 < grid.getColumns(); column += side - 1) {
            const Ogre::String tileName = pageName + "/Tile/" + std::to_string(tiles.size());
            tiles.push_back(createTile(column, row, side, settings.detailTile, tileName));
        }
    }
}

std::unique_ptr<Ogre::ManualObject> TerrainPage::createTile(int firstColumn, int firstRow, int side,
                                                            unsigned detailTile, const Ogre::String& tileName) const
{
    auto tile = std::make_unique<Ogre::ManualObject>(tileName);
    tile->_notifyManager(&scene);
    tile->setRenderQueueGroup(scene.getWorldGeometryRenderQueue());
    tile->estimateVertexCount(size_t(side) * side);
    tile->estimateIndexCount(size_t(side - 1) * (side - 1) * 6);
    tile->begin(material->getName(), Ogre::RenderOperation::OT_TRIANGLE_LIST, material->getGroup());
    const Ogre::Real cellX = grid.getExtentX() / Ogre::Real(grid.getColumns() - 1);
    const Ogre::Real cellZ = grid.getExtentZ() / Ogre::Real(grid.getRows() - 1);
    for (int row = firstRow; row < firstRow + side; ++row) {
        for (int column = firstColumn; column < firstColumn + side; ++column) {
            const Ogre::Real u = Ogre::Real(column) / Ogre::Real(grid.getColumns() - 1);
            const Ogre::Real v = Ogre::Real(row) / Ogre::Real(grid.getRows() - 1);
            tile->position(Ogre::Real(column) * cellX, grid.getGridHeight(column, row), Ogre::Real(row) * cellZ);
            tile->textureCoord(u, v);
            tile->textureCoord(u * Ogre::Real(detailTile), v * Ogre::Real(detailTile));
        }
    }
    // Two triangles per cell, counter-clockwise seen from above.
    for (int row = 0; row + 1 < side; ++row) {
        for (int column = 0; column + 1 < side; ++column) {
            const Ogre::uint32 near = Ogre::uint32(row * side + column);
            const Ogre::uint32 far = near + Ogre::uint32(side);
            tile->triangle(near, far, near + 1);
            tile->triangle(near + 1, far, far + 1);
        }
    }
    tile->end();
    return tile;
}
