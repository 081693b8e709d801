// vellumar-media: draws every run-time image, the junction marker mesh and
// the compiled-in bitmaps of Vellumar. The output is the same, byte for byte,
// on every run: fixed seeds, no clock, one thread.
//
//   vellumar-media [ROOT]
//
// writes under ROOT (default: the current folder) Media/materials/textures/,
// Media/models/node.mesh, resources/*.xpm and tests/data/*.png.

#include "MarkerMesh.h"
#include "SurfaceTextures.h"
#include "TerrainMaps.h"
#include "XpmIcons.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <filesystem>
#include <iostream>
#include <memory>

#ifndef VELLUMAR_OGRE_PLUGIN_DIR
#error "VELLUMAR_OGRE_PLUGIN_DIR must name the engine's plugin folder"
#endif

int main(int argc, char** argv)
{
    if (argc > 2)
    {
        std::cerr << "usage: " << argv[0] << " [output root folder]\n";
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : ".";
    const std::filesystem::path textures = root / "Media" / "materials" / "textures";
    const std::filesystem::path models = root / "Media" / "models";
    const std::filesystem::path resources = root / "resources";
    const std::filesystem::path testData = root / "tests" / "data";
    try
    {
        for (const auto& folder : {textures, models, resources, testData})
            std::filesystem::create_directories(folder);

        // A quiet engine without a render system: enough to encode images and write a mesh.
        auto log = std::make_unique<Ogre::LogManager>();
        log->createLog("vellumar-media.log", true, false, true);
        auto engine = std::make_unique<Ogre::Root>("", "", "");
        engine->loadPlugin(std::string(VELLUMAR_OGRE_PLUGIN_DIR) + "/Codec_STBI");
        auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();

        TerrainMaps::writeDefaultTerrain(textures.string());
        TerrainMaps::writeTestHeightmaps(testData.string());
        SurfaceTextures::writeGroundTextures(textures.string());
        SurfaceTextures::writeFacades(textures.string());
        MarkerMesh::write((models / "node.mesh").string());
        XpmIcons::writeAll(resources.string());

        engine.reset();
        buffers.reset();
    }
    catch (const std::exception& e)
    {
        std::cerr << "vellumar-media: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
