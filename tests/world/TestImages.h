#pragma once

#include <string>

/// A temporary folder of small images, made once per test process and added
/// to the engine's world resource group, so the image validators and the
/// terrain find them by name. Every image is named after what it is:
/// "grey257x257.png", "rgb100x100.png" and so on; "grey8bit257x257.png" and
/// "grey16bit257x257.png" are written byte by byte with that many bits per
/// sample; "grey257x257.tga" is an uncompressed grey TGA image;
/// "header8193x8193.png", "header16385x16385.png" and "header32768x32768.png"
/// are headers of grey PNG images that size, with no pixels;
/// "rgba4x4.dds" is a DDS texture and "header16384x16384.dds" the header of
/// one that size, with no pixels; "terrain1.png" is a grey 1025 x 1025
/// heightmap, "broken.png" holds no image at all and "pipe.png" is a FIFO,
/// which blocks whoever opens it for reading.
class TestImages
{
public:
    /// Starts the headless engine if needed and makes the images.
    static const TestImages& instance();

    const std::string& folder() const { return path; }

private:
    TestImages();
    ~TestImages();

    std::string path;
};
