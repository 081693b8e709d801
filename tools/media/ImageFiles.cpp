/*
 * Writes image files for the media tools. saveGreyPng hands grey bytes to the engine's image
 * class, which saves them as PNG. saveJpeg writes the raster's RGB bytes as a binary PPM beside
 * the target, has ImageMagick's convert encode the JPEG, then deletes the PPM.
 */
#include "ImageFiles.h"

#include <OgreException.h>
#include <OgreImage.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

void saveGreyPng(const std::vector<std::uint8_t>& grey, int width, int height, const std::string& path)
{
    // loadDynamicImage takes a writable pointer, so the image reads from this copy, which lives
    // until save returns. grey must hold width * height bytes.
    std::vector<std::uint8_t> copy(grey);
    Ogre::Image image;
    image.loadDynamicImage(copy.data(), width, height, Ogre::PF_L8);
    image.save(path);
}

void saveJpeg(const Raster& raster, const std::string& path)
{
    // The engine's image codec only encodes PNG: go through a binary PPM and ImageMagick.
    const std::string ppmPath = path + ".ppm";
    {
        std::ofstream ppm(ppmPath, std::ios::binary);
        ppm << "P6\n" << raster.width() << ' ' << raster.height() << "\n255\n";
        const std::vector<std::uint8_t> bytes = raster.rgbBytes();
        ppm.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!ppm)
            OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "Cannot write " + ppmPath, "saveJpeg");
    }
    const std::string command = "convert '" + ppmPath + "' -strip -quality 85 -sampling-factor 2x2 '" + path + "'";
    const int status = std::system(command.c_str());
    // The PPM is removed whether or not convert succeeded, and only then is the status checked.
    std::remove(ppmPath.c_str());
    if (status != 0)
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "ImageMagick failed: " + command, "saveJpeg");
}
