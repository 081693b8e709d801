#pragma once

#include <OgreColourValue.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

/// A temporary folder of images a test makes itself, written as binary
/// PGM and PPM files that the engine's image codec reads. Write the images first,
/// then publish the folder: it becomes a location of the world resource group
/// until the folder object goes.
class TestImageFolder
{
public:
    TestImageFolder()
    {
        static int made = 0;
        path = std::filesystem::temp_directory_path()
               / ("vellumar-terrain-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(path);
    }

    ~TestImageFolder()
    {
        if (published)
            Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(path.string(), group());
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    TestImageFolder(const TestImageFolder&) = delete;
    TestImageFolder& operator=(const TestImageFolder&) = delete;

    /// An 8-bit grey image (binary PGM, so name it .pgm) whose pixel (x, y) is grey(x, y).
    void writeGrey(const std::string& name, unsigned width, unsigned height,
                   const std::function<Ogre::uchar(unsigned, unsigned)>& grey)
    {
        std::string pixels;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                pixels.push_back(char(grey(x, y)));
        writeBytes(name, "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + pixels);
    }

    /// A colour image (binary PPM, so name it .ppm) whose pixel (x, y) is colour(x, y).
    void writeColour(const std::string& name, unsigned width, unsigned height,
                     const std::function<Ogre::ColourValue(unsigned, unsigned)>& colour)
    {
        std::string pixels;
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                const Ogre::ColourValue c = colour(x, y);
                for (const float channel : {c.r, c.g, c.b})
                    pixels.push_back(char(Ogre::uchar(std::clamp(channel, 0.0f, 1.0f) * 255 + 0.5f)));
            }
        }
        writeBytes(name, "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + pixels);
    }

    /// A file holding the given bytes.
    void writeBytes(const std::string& name, const std::string& bytes)
    {
        std::ofstream((path / name).string(), std::ios::binary) << bytes;
    }

    /// Makes the images written so far findable in the world resource group.
    void publish()
    {
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(path.string(), "FileSystem", group());
        published = true;
    }

private:
    static const Ogre::String& group()
    {
        return Ogre::ResourceGroupManager::getSingleton().getWorldResourceGroupName();
    }

    std::filesystem::path path;
    bool published = false;
};
